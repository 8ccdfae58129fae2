#include "SetCenterDlg.h"

#include "AccessibleNames.h"
#include "ChangePasswordDlg.h"
#include "DataBackupDlg.h"
#include "LayoutAnchor.h"
#include "MessageIds.h"
#include "PageContext.h"
#include "QtText.h"
#include "SkinBitmapButton.h"
#include "SkinFonts.h"
#include "SkinImage.h"
#include "SkinImageCache.h"
#include "SpreadGrid.h"
#include "SysSettingDlg.h"
#include "UserManageDlg.h"
#include "UserRightDlg.h"
#include "WndSkin.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

namespace {

constexpr int kEntryHeight = 23;

struct TaskRow {
    const char16_t* name;
    bool adminOnly;
    const char16_t* operation; // written when shown; empty for none
    // 保存, 确定, 取消 for an administrator, then for another user.
    bool admin[3];
    bool other[3];
};

const TaskRow kTasks[CSetCenterDlg::EntryCount] = {
    {u"店铺信息", false, u"", {true, true, true}, {false, false, true}},
    {u"系统设置", false, u"341", {true, true, true}, {false, false, true}},
    {u"用户管理", true, u"340", {false, false, true}, {false, false, true}},
    {u"权限设置", true, u"340", {true, true, true}, {false, false, true}},
    {u"修改用户密码", false, u"", {true, false, true}, {true, false, true}},
    {u"数据备份与恢复", true, u"", {false, true, false}, {false, false, true}},
};

} // namespace

CSetCenterDlg::CSetCenterDlg(CPageContext& context, int entry, QWidget* parent)
    : CMessageWindow<QDialog>(parent,
                              Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowSystemMenuHint),
      m_context(context), m_pMainWnd(parent), m_nCurTask(entry), m_fontTask(SkinFont(12, 400)),
      m_fontTaskBold(SkinFont(12, 700)) {
    setModal(true);
    setFont(SkinFontNormal());
    m_pImgTask = CSkinImageCache::GetInstance()->GetImage(u"\\skin2\\setcenter_task_item.bmp");
    m_pImgTaskChecked =
        CSkinImageCache::GetInstance()->GetImage(u"\\skin2\\setcenter_task_item_checked.bmp");
    m_btnSave = new CSkinBitmapButton(QStringLiteral("保存"), this);
    m_btnOK = new CSkinBitmapButton(QStringLiteral("确定"), this);
    m_btnCancel = new CSkinBitmapButton(QStringLiteral("取消"), this);
    for (CSkinBitmapButton* button : {m_btnSave, m_btnOK, m_btnCancel}) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    connect(m_btnSave, &QPushButton::clicked, this, [this] { SaveTaskPage(); });
    connect(m_btnOK, &QPushButton::clicked, this, &CSetCenterDlg::OnOK);
    connect(m_btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    OnInitDialog();
}

CSetCenterDlg::~CSetCenterDlg() = default;

void CSetCenterDlg::OnInitDialog() {
    setWindowTitle(QStringLiteral("设置中心"));
    // The task column is painted: its entries read as tabs, the open one selected.
    SetAccessibleItems(this, QAccessible::PageTab, [this] {
        std::vector<AccessibleItem> items;
        for (int i = 0; i < EntryCount; ++i) {
            if (!m_arrTaskName[i].IsEmpty() && !m_rcTask[i].isEmpty()) {
                items.push_back({QStringOf(m_arrTaskName[i]), m_rcTask[i], i == m_nCurTask});
            }
        }
        return items;
    });
    AttachWindowSkin(this, TRUE, FALSE);
    LayoutAttachBySize(this, m_btnCancel, -90, -34, 80, 24);
    LayoutAttachBySize(this, m_btnOK, -180, -34, 80, 24);
    LayoutAttachBySize(this, m_btnSave, -270, -34, 80, 24);
    resize(Width, Height);
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        move(screen->availableGeometry().center() - QPoint(Width / 2, Height / 2));
    }
    const bool admin = m_context.m_bIsAdmin != 0;
    for (int i = 0; i < EntryCount; ++i) {
        m_arrTaskName[i] = (kTasks[i].adminOnly && !admin) ? CString() : CString(kTasks[i].name);
    }
    LayoutApply(this);
    ShowTaskPage();
}

QRect CSetCenterDlg::PageArea() const {
    const QRect client = rect();
    return QRect(QPoint(client.left() + 130, client.top() + 32),
                 QPoint(client.right() - 5, client.bottom() - 48));
}

void CSetCenterDlg::PlacePage(QWidget* page) {
    page->setGeometry(PageArea());
}

void CSetCenterDlg::ShowPage(QWidget* page) {
    if (m_pCurPage != nullptr && m_pCurPage != page) {
        m_pCurPage->hide();
    }
    PlacePage(page);
    page->show();
    m_pCurPage = page;
}

void CSetCenterDlg::ShowTaskPage() {
    switch (m_nCurTask) {
    case ShopInfo:
    case SystemSettings:
        if (m_pSysSettingDlg == nullptr) {
            m_pSysSettingDlg = new CSysSettingDlg(m_context, m_pMainWnd, this);
            m_pSysSettingDlg->hide();
            // The restart follows at once: nothing is left to do here.
            m_pSysSettingDlg->SetOnRestart([this] { reject(); });
        }
        m_pSysSettingDlg->ShowMode(m_nCurTask == ShopInfo ? CSysSettingDlg::ShopInfoMode
                                                          : CSysSettingDlg::SystemMode);
        ShowPage(m_pSysSettingDlg);
        break;
    case UserManage:
        if (m_pUserManageDlg == nullptr) {
            m_pUserManageDlg = new CUserManageDlg(m_context, this);
        } else {
            m_pUserManageDlg->LoadUsers();
        }
        ShowPage(m_pUserManageDlg);
        break;
    case UserRights: {
        if (m_pUserRightDlg == nullptr) {
            m_pUserRightDlg = new CUserRightDlg(m_context, this);
        } else {
            m_pUserRightDlg->LoadUsers();
        }
        const int row = m_pUserManageDlg != nullptr ? m_pUserManageDlg->Grid()->GetActiveRow() : 0;
        ShowPage(m_pUserRightDlg);
        m_pUserRightDlg->SelectUserRow(row);
        break;
    }
    case ChangePassword:
        if (m_pChangePasswordDlg == nullptr) {
            m_pChangePasswordDlg = new CChangePasswordDlg(m_context, this);
        }
        m_pChangePasswordDlg->m_strUserName = m_context.m_strUserName;
        ShowPage(m_pChangePasswordDlg);
        break;
    case DataBackup:
        if (m_pDataBackupDlg == nullptr) {
            m_pDataBackupDlg = new CDataBackupDlg(m_context, m_pMainWnd, this);
        }
        ShowPage(m_pDataBackupDlg);
        break;
    default:
        return;
    }
    const TaskRow& task = kTasks[m_nCurTask];
    const bool* states = m_context.m_bIsAdmin != 0 ? task.admin : task.other;
    m_btnSave->setEnabled(states[0]);
    m_btnOK->setEnabled(states[1]);
    m_btnCancel->setEnabled(states[2]);
    if (task.operation[0] != 0) {
        m_sysBll.AddOperateInfo(m_context.m_dbWeb, task.operation);
    }
}

bool CSetCenterDlg::SaveTaskPage() {
    switch (m_nCurTask) {
    case ShopInfo:
    case SystemSettings:
        return m_pSysSettingDlg == nullptr || m_pSysSettingDlg->SaveSettings();
    case UserRights:
        return m_pUserRightDlg == nullptr || m_pUserRightDlg->Save();
    case ChangePassword:
        return m_pChangePasswordDlg == nullptr || m_pChangePasswordDlg->ChangePassword();
    default:
        return true;
    }
}

void CSetCenterDlg::OnOK() {
    // A failed save keeps the centre open with the edits, so the user can correct them.
    if (SaveTaskPage()) {
        accept();
    }
}

int CSetCenterDlg::TaskAt(const QPoint& point) const {
    for (int i = 0; i < EntryCount; ++i) {
        if (!m_rcTask[i].isNull() && m_rcTask[i].contains(point)) {
            return i;
        }
    }
    return -1;
}

void CSetCenterDlg::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        m_nDownTask = TaskAt(event->position().toPoint());
    }
    CMessageWindow<QDialog>::mousePressEvent(event);
}

void CSetCenterDlg::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        const int task = TaskAt(event->position().toPoint());
        if (task != -1 && task == m_nDownTask && task != m_nCurTask) {
            m_nCurTask = task;
            update();
            ShowTaskPage();
        }
    }
    CMessageWindow<QDialog>::mouseReleaseEvent(event);
}

int CSetCenterDlg::PaintTaskColumn(QPainter& dc, const QRect& client) {
    const int l = client.left();
    const int t = client.top();
    const int b = client.bottom() + 1;
    dc.setPen(QColor(0xC4, 0xC4, 0xC4));
    dc.setBrush(QColor(0xF2, 0xF2, 0xF2));
    dc.drawRect(QRect(QPoint(l + 5, t + 32), QPoint(l + 122, b - 44)));
    bool any = false;
    for (const CString& name : m_arrTaskName) {
        any = any || !name.IsEmpty();
    }
    if (!any) {
        return 0;
    }
    int y = t + 32;
    for (int i = 0; i < EntryCount; ++i) {
        m_rcTask[i] = QRect();
        if (m_arrTaskName[i].IsEmpty()) {
            continue;
        }
        // Neighbouring entries share one pixel row.
        const QRect entry(QPoint(l + 5, y - 1), QPoint(l + 122, y + 22));
        m_rcTask[i] = entry;
        y += kEntryHeight;
        const bool current = i == m_nCurTask;
        CSkinImage* picture = current ? m_pImgTaskChecked : m_pImgTask;
        if (picture != nullptr && picture->GetHBitmap() != nullptr) {
            picture->DrawNineGridOpaque(&dc, entry.left(), entry.top(), entry.right() + 1,
                                        entry.bottom() + 1, 10, 5, 10, 5);
        }
        dc.setFont(current ? m_fontTaskBold : m_fontTask);
        dc.setPen(QColor(0x5C, 0x5C, 0x5C));
        dc.drawText(entry.adjusted(10, 0, 0, 0),
                    Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                    QStringOf(m_arrTaskName[i]));
    }
    return 1;
}

LRESULT CSetCenterDlg::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_SKIN_PAINTCONTENT) {
        auto* dc = reinterpret_cast<QPainter*>(wParam);
        const auto* client = reinterpret_cast<const QRect*>(lParam);
        return dc != nullptr ? PaintTaskColumn(*dc, client != nullptr ? *client : rect()) : 0;
    }
    if (message == WM_SHOW_USER_RIGHTS) {
        m_nCurTask = UserRights;
        ShowTaskPage();
        update();
        return 1;
    }
    return 0;
}

void CSetCenterDlg::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
        event->accept(); // neither closes the centre nor presses a button
        return;
    }
    CMessageWindow<QDialog>::keyPressEvent(event);
}

int RunSetCenter(CPageContext& context, int entry, QWidget* parent) {
    CSetCenterDlg dialog(context, entry, parent);
    return dialog.exec();
}
