#include "AboutDlg.h"

#include "CommonTool.h"

#include <QLabel>
#include <QPixmap>
#include <QPushButton>

namespace {

// Dialog units at 宋体 9 point: 1.5 pixels each way.
QRect DuRect(int x, int y, int width, int height) {
    return QRect(x * 3 / 2, y * 3 / 2, width * 3 / 2, height * 3 / 2);
}

} // namespace

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("关于 upgrade"));
    setFixedSize(235 * 3 / 2, 55 * 3 / 2);
    CCommonTool tool;
    const QImage icon = CCommonTool::LoadImageAsBitmap(tool.GetAppPath() + u"\\Skin2\\logo_64.bmp");
    auto* picture = new QLabel(this);
    picture->setGeometry(DuRect(11, 17, 21, 21));
    if (!icon.isNull()) {
        picture->setPixmap(QPixmap::fromImage(icon).scaled(picture->size(), Qt::KeepAspectRatio,
                                                           Qt::SmoothTransformation));
    }
    auto* name = new QLabel(QStringLiteral("upgrade 1.0 版"), this);
    name->setGeometry(DuRect(40, 10, 119, 10));
    auto* line = new QLabel(QStringLiteral("Lumaro 在线升级程序"), this);
    line->setGeometry(DuRect(40, 25, 119, 10));
    auto* ok = new QPushButton(QStringLiteral("确定"), this);
    ok->setGeometry(DuRect(178, 7, 50, 14));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}
