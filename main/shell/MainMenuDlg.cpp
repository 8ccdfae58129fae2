#include "MainMenuDlg.h"

#include "CommonTool.h"
#include "MessageIds.h"
#include "PageContext.h"
#include "QtText.h"
#include "SkinFonts.h"
#include "SkinImage.h"
#include "SkinImageCache.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

constexpr int kFirstRowTop = 100;
constexpr int kRowHeight = 20;
constexpr int kRowPitch = 25;
constexpr int kRowInset = 10;
constexpr int kIconSize = 16; // the part of an icon picture drawn before the text
constexpr int kMaxIconSize = 24;

} // namespace

CMainMenuDlg::CMainMenuDlg(CPageContext& context, QObject* target, QWidget* parent)
    : CMessageWindow<QDialog>(parent, Qt::Popup | Qt::FramelessWindowHint), m_context(context),
      m_target(target) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    m_font = SkinFont(13, 400);
    m_pImgBk = CSkinImageCache::GetInstance()->GetImage(u"\\skin2\\mainmenu_bk.bmp");
    m_pImgItemBk = CSkinImageCache::GetInstance()->GetImage(u"\\skin2\\item.bk.bmp");
    resize(Width, PanelHeight(0));
}

CMainMenuDlg::~CMainMenuDlg() = default;

void CMainMenuDlg::BuildItems() {
    ClearItems();
    const bool bound =
        m_context.m_sysBll.isRegisterBondLocal(m_context.m_db, m_context.m_strUserName) != 0;
    AddItem(bound ? u"重新登录Ardnet" : u"注册与登录",
            u"\\skin2\\mainMenu\\register_account_over.bmp");
    AddItem(u"关于Lumaro", u"\\skin2\\mainMenu\\lmr_about_over.bmp");
    AddItem(u"更改用户", u"\\skin2\\mainMenu\\update_account_over.bmp");
    AddItem(u"退出系统", u"\\skin2\\mainMenu\\lmr_exit_over.bmp");
    resize(width(), PanelHeight(static_cast<int>(m_listItems.size())));
    UpdateRowRects();
}

BOOL CMainMenuDlg::AddItem(const CString& name, const CString& iconPath) {
    for (const CMainMenuItem& item : m_listItems) {
        if (item.m_strName == name) {
            return FALSE;
        }
    }
    CMainMenuItem item;
    item.m_strName = name;
    item.m_pIcon = CSkinImageCache::GetInstance()->GetImage(iconPath);
    m_listItems.push_back(item);
    UpdateRowRects();
    return TRUE;
}

BOOL CMainMenuDlg::RemoveItem(const CString& name) {
    for (auto it = m_listItems.begin(); it != m_listItems.end(); ++it) {
        if (it->m_strName == name) {
            if (m_pHoverItem == &*it) {
                m_pHoverItem = nullptr;
            }
            m_listItems.erase(it);
            break;
        }
    }
    UpdateRowRects();
    update();
    return TRUE;
}

void CMainMenuDlg::ClearItems() {
    m_pHoverItem = nullptr;
    m_listItems.clear();
}

QRect CMainMenuDlg::RowRect(const QRect& client, int index) {
    const int top = client.top() + kFirstRowTop + index * kRowPitch;
    return QRect(QPoint(client.left() + kRowInset, top),
                 QPoint(client.right() + 1 - kRowInset - 1, top + kRowHeight - 1));
}

int CMainMenuDlg::PanelHeight(int rows) {
    return 105 + kRowPitch * rows;
}

void CMainMenuDlg::ShowAt(const QPoint& topLeft) {
    move(topLeft);
    show();
    raise();
}

void CMainMenuDlg::UpdateRowRects() {
    int index = 0;
    for (CMainMenuItem& item : m_listItems) {
        item.m_rc = RowRect(rect(), index++);
    }
}

const CMainMenuItem* CMainMenuDlg::ItemAt(const QPoint& point) const {
    for (const CMainMenuItem& item : m_listItems) {
        if (item.m_rc.contains(point)) {
            return &item;
        }
    }
    return nullptr;
}

void CMainMenuDlg::paintEvent(QPaintEvent*) {
    QImage memory(size(), QImage::Format_RGB32);
    {
        QPainter dc(&memory);
        const QRect client = rect();
        dc.fillRect(client, Qt::white);
        if (m_pImgBk != nullptr) {
            m_pImgBk->DrawNineGrid(&dc, 0, 0, client.width(), client.height(), 10, 150, 10, 10);
        }
        dc.setFont(m_font);
        dc.setPen(QColor(39, 60, 4));
        UpdateRowRects();
        for (const CMainMenuItem& item : m_listItems) {
            const QRect& row = item.m_rc;
            if (&item == m_pHoverItem && m_pImgItemBk != nullptr) {
                m_pImgItemBk->DrawNineGrid(&dc, row.left(), row.top(), row.right() + 1,
                                           row.bottom() + 1, 10, 10, 10, 10);
            }
            // A picture larger than an icon would cover the row: the row shows its text.
            if (item.m_pIcon != nullptr && item.m_pIcon->GetWidth() <= kMaxIconSize &&
                item.m_pIcon->GetHeight() <= kMaxIconSize) {
                item.m_pIcon->DrawTransparent(&dc, row.left() + 2, row.top() + 2, kIconSize,
                                              kIconSize, 0, 0);
            }
            const QRect text(QPoint(row.left() + 28, row.top()), row.bottomRight());
            dc.drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                        QStringOf(item.m_strName));
        }
    }
    CCommonTool::SetWindowRegionFromCorners(this, memory, 0xFF00FF, 3);
    QPainter screen(this);
    screen.drawImage(0, 0, memory);
}

void CMainMenuDlg::mouseMoveEvent(QMouseEvent* event) {
    m_bTracking = true; // Qt reports the leave without being asked
    const CMainMenuItem* item = ItemAt(event->position().toPoint());
    if (item != m_pHoverItem) {
        m_pHoverItem = item;
        update();
    }
    CMessageWindow<QDialog>::mouseMoveEvent(event);
}

void CMainMenuDlg::leaveEvent(QEvent* event) {
    m_pHoverItem = nullptr;
    m_bTracking = false;
    update();
    CMessageWindow<QDialog>::leaveEvent(event);
}

void CMainMenuDlg::mouseReleaseEvent(QMouseEvent* event) {
    const CMainMenuItem* item =
        event->button() == Qt::LeftButton ? ItemAt(event->position().toPoint()) : nullptr;
    if (item == nullptr) {
        return; // a click beside the rows leaves the panel open
    }
    hide();
    // A copy: the handler may rebuild the rows (the member login removes one).
    CMainMenuItem chosen = *item;
    m_pHoverItem = nullptr;
    SendMessage(m_target, WM_MAINMENU_ITEM, reinterpret_cast<WPARAM>(&chosen), 0);
}

void CMainMenuDlg::resizeEvent(QResizeEvent* event) {
    CMessageWindow<QDialog>::resizeEvent(event);
    const int height = PanelHeight(static_cast<int>(m_listItems.size()));
    if (this->height() != height) {
        resize(width(), height);
    }
    UpdateRowRects();
}

bool CMainMenuDlg::event(QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) {
        auto* press = static_cast<QMouseEvent*>(event);
        // A press outside the panel closes a pop-up; one inside does nothing by itself.
        if (rect().contains(press->position().toPoint())) {
            return true;
        }
    }
    return CMessageWindow<QDialog>::event(event);
}
