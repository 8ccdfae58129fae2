#include "ProdTypeTreeDlg.h"

#include "BaseBLL.h"
#include "MsgBoxDlg.h"
#include "PageContext.h"
#include "QtText.h"
#include "RowHeightDelegate.h"
#include "SkinFonts.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTreeWidget>

#include <algorithm>

namespace {

constexpr int kCategoryType = 1;
const char16_t* const kRootName = u"全部类别";

} // namespace

CProdTypeTreeDlg::CProdTypeTreeDlg(CPageContext& context, QWidget* parent)
    : CDropDownPopup(parent), m_context(context), m_tree(new QTreeWidget(this)) {
    m_tree->setHeaderHidden(true);
    m_tree->setColumnCount(1);
    m_tree->setRootIsDecorated(true);
    m_tree->setFocusPolicy(Qt::NoFocus);
    m_tree->setFont(SkinFontNormal());
    FitRowsToFont(m_tree, 18);
    m_tree->setExpandsOnDoubleClick(false);
    m_tree->viewport()->installEventFilter(this);
    LoadFramePictures();
    resize(Width, Height);
    BuildTree();
}

CProdTypeTreeDlg::~CProdTypeTreeDlg() = default;

void CProdTypeTreeDlg::BuildTree() {
    m_tree->clear();
    m_hRoot = new QTreeWidgetItem(m_tree, QStringList(QStringOf(CString(kRootName))));
    std::vector<CString> path{CString(kRootName)};
    FillChildren(kRootName, m_hRoot, path);
    m_hRoot->setExpanded(true);
    m_tree->setCurrentItem(m_hRoot);
}

void CProdTypeTreeDlg::FillChildren(const CString& name, QTreeWidgetItem* parent,
                                    std::vector<CString>& path) {
    CBaseBLL bll;
    CString error;
    try {
        CppSQLite3Query query =
            bll.GetADBaseChildDataByName(m_context.m_db, name, kCategoryType, error);
        // An SQL error was logged by the service: the node stays a leaf.
        while (!query.eof()) {
            const CString child = query.getStringField(u"BaseName");
            query.nextRow();
            if (std::find(path.begin(), path.end(), child) != path.end()) {
                continue; // a cycle in the stored parents
            }
            auto* item = new QTreeWidgetItem(parent, QStringList(QStringOf(child)));
            path.push_back(child);
            FillChildren(child, item, path);
            path.pop_back();
            item->setExpanded(true);
        }
    } catch (const CppSQLite3Exception& e) {
        ShowMsgBox(u"货品", CString(e.errorMessage()), MSGBOX_ICON_WARNING, MSGBOX_BUTTONS_OK);
    }
}

void CProdTypeTreeDlg::ShowBelow(QWidget* anchor) {
    BuildTree();
    if (anchor == nullptr) {
        return;
    }
    const QRect anchorRect = ScreenRectOf(anchor);
    ShowUnder(anchor, anchorRect, Width, Height, Height);
    update();
}

void CProdTypeTreeDlg::ReturnSelection() {
    QTreeWidgetItem* item = m_tree->currentItem();
    QWidget* anchor = AnchorWidget();
    if (item != nullptr && anchor != nullptr) {
        CString text = CStringOf(item->text(0));
        if (text == kRootName) {
            text.Empty();
        }
        SetAnchorText(anchor, text);
    }
    hide();
}

bool CProdTypeTreeDlg::OnAnchorKey(int key) {
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        ReturnSelection();
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down: {
        QTreeWidgetItem* current = m_tree->currentItem();
        QTreeWidgetItem* next = current == nullptr    ? m_hRoot
                                : key == Qt::Key_Down ? m_tree->itemBelow(current)
                                                      : m_tree->itemAbove(current);
        if (next != nullptr) {
            m_tree->setCurrentItem(next);
        }
        return true;
    }
    default:
        return CDropDownPopup::OnAnchorKey(key);
    }
}

QAbstractScrollArea* CProdTypeTreeDlg::ScrollArea() const {
    return m_tree;
}

bool CProdTypeTreeDlg::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_tree->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
        if (QTreeWidgetItem* item = m_tree->itemAt(at)) {
            m_tree->setCurrentItem(item);
            ReturnSelection();
            return true;
        }
    }
    // The tree never takes the focus, so Enter and Esc reach it only when it was clicked.
    if (watched == m_tree->viewport() && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
            OnAnchorKey(key);
            return true;
        }
    }
    return CDropDownPopup::eventFilter(watched, event);
}

void CProdTypeTreeDlg::paintEvent(QPaintEvent* /*event*/) {
    QPainter dc(this);
    PaintFrame(dc, palette().color(QPalette::Base));
}

void CProdTypeTreeDlg::resizeEvent(QResizeEvent* event) {
    CDropDownPopup::resizeEvent(event);
    m_tree->setGeometry(rect().adjusted(2, 2, -2, -2));
}
