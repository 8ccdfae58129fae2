/*
 * Puts Qt's own widget dialog in place of the system's and shows its file list in Chinese. A proxy
 * over the dialog's file system model supplies the header captions and the type and date texts,
 * and leaves the rest to the base class. DressFileDialog turns the native dialog off first, since
 * the proxy model and the tree view it then adjusts belong to Qt's own dialog.
 */
#include "FileDialogLook.h"

#include <QDateTime>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QTreeView>

#include <algorithm>
#include <utility>

namespace {

// The file system model's columns.
constexpr int kTypeColumn = 2;
constexpr int kDateColumn = 3;

class CChineseFileModel : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role) const override {
        if (role == Qt::DisplayRole &&
            (index.column() == kTypeColumn || index.column() == kDateColumn)) {
            // fileInfo belongs to QFileSystemModel, so with another source, or none, the base
            // class's text is shown.
            const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
            if (files != nullptr) {
                // The index is the proxy's own; the source model can only read it once mapped
                // back.
                const QFileInfo info = files->fileInfo(mapToSource(index));
                if (index.column() == kDateColumn) {
                    return info.lastModified().toString(QStringLiteral("yyyy/MM/dd HH:mm"));
                }
                if (info.isDir()) {
                    return QStringLiteral("文件夹");
                }
                // suffix() is what follows the last dot: "a.tar.gz" gives "GZ 文件", a name without
                // a dot just "文件".
                const QString suffix = info.suffix();
                return suffix.isEmpty() ? QStringLiteral("文件")
                                        : suffix.toUpper() + QStringLiteral(" 文件");
            }
        }
        return QIdentityProxyModel::data(index, role);
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole) {
            switch (section) {
            case 0:
                return QStringLiteral("名称");
            case 1:
                return QStringLiteral("大小");
            case kTypeColumn:
                return QStringLiteral("类型");
            case kDateColumn:
                return QStringLiteral("修改日期");
            default:
                break;
            }
        }
        return QIdentityProxyModel::headerData(section, orientation, role);
    }
};

} // namespace

void DressFileDialog(QFileDialog& dialog) {
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    // The dialog's own widgets (its date texts, its buttons) in Chinese.
    dialog.setLocale(QLocale(QLocale::Chinese, QLocale::China));
    // The dialog is the parent and so deletes the proxy.
    dialog.setProxyModel(new CChineseFileModel(&dialog));
    // The detail view's type and date columns as wide as their texts.
    if (auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"))) {
        const QFontMetrics metrics = view->fontMetrics();
        const std::pair<int, QString> widest[] = {
            {kTypeColumn, QStringLiteral("XLSX 文件")},
            {kDateColumn, QStringLiteral("0000/00/00 00:00")}};
        for (const auto& [column, text] : widest) {
            // The 20 pixels leave room around the text; std::max below keeps a column that is
            // already wider.
            const int width = metrics.horizontalAdvance(text) + 20;
            view->header()->resizeSection(column,
                                          std::max(view->header()->sectionSize(column), width));
        }
    }
}
