#include "ContactEditDlg.h"

#include "LayoutAnchor.h"
#include "LogLine.h"
#include "NameListPopupDlg.h"
#include "PPToolTip.h"
#include "PageContext.h"
#include "QtText.h"
#include "SQLiteTransaction.h"
#include "SkinBitmapButton.h"
#include "SkinBtn.h"
#include "SkinEdit.h"
#include "SkinFonts.h"
#include "SkinLabel.h"
#include "SkinPaint.h"
#include "SysBLL.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QTableWidget>
#include <QTimer>

namespace {

constexpr int kHintMs = 3000;

bool IsPartnerGroup(const CString& group) {
    return group == u"客户" || group == u"供应商";
}

} // namespace

CContactEditDlg::CContactEditDlg(CPageContext& context, QWidget* parent)
    : CSkinPopupDlg(parent), m_context(context) {
    setModal(true);
    setFont(SkinFontNormal());
    resize(Width, Height);
    m_lblGroup = new CSkinLabel(QStringLiteral("联系人组："), this);
    m_lblName = new CSkinLabel(QStringLiteral("联 系 人："), this);
    m_lblMobile = new CSkinLabel(QStringLiteral("手机号码："), this);
    m_editGroup = new CSkinEdit(this);
    m_btnDrop = new CSkinBtn(this);
    m_editName = new CSkinEdit(this);
    m_editMobile = new CSkinEdit(this);
    m_btnSave = new CSkinBitmapButton(QStringLiteral("保存(&S)"), this);
    m_btnCancel = new CSkinBitmapButton(QStringLiteral("取消(&C)"), this);
    m_btnClose = new CSkinBtn(this);
    m_balloon = new CPPToolTip(this);
    for (QPushButton* button :
         {static_cast<QPushButton*>(m_btnSave), static_cast<QPushButton*>(m_btnCancel),
          static_cast<QPushButton*>(m_btnClose), static_cast<QPushButton*>(m_btnDrop)}) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    m_editGroup->installEventFilter(this);
    connect(m_btnSave, &QPushButton::clicked, this, &CContactEditDlg::OnSave);
    connect(m_btnCancel, &QPushButton::clicked, this, &CContactEditDlg::CloseDialog);
    connect(m_btnClose, &QPushButton::clicked, this, &CContactEditDlg::CloseDialog);
    connect(m_btnDrop, &QPushButton::clicked, this, &CContactEditDlg::ShowGroupList);
}

CContactEditDlg::~CContactEditDlg() = default;

BOOL CContactEditDlg::OnInitDialog() {
    CSkinPopupDlg::OnInitDialog();
    if (m_bInitialised) {
        return TRUE;
    }
    m_bInitialised = true;
    const bool change = m_nContactID > 0;
    setWindowTitle(change ? QStringLiteral("通讯录－修改联系人")
                          : QStringLiteral("通讯录－新增联系人"));
    m_editGroup->setText(QStringOf(m_strGroup));
    m_editName->setText(QStringOf(m_strName));
    m_editMobile->setText(QStringOf(m_strMobile));
    for (CSkinEdit* edit : {m_editGroup, m_editName, m_editMobile}) {
        edit->setFont(SkinFontNormal());
    }
    m_editGroup->SetMaxLength(30);
    m_editName->SetMaxLength(30);
    m_editMobile->SetMaxLength(100);
    for (CSkinLabel* label : {m_lblGroup, m_lblName, m_lblMobile}) {
        label->SetRightAlign(TRUE);
    }
    const CString folder = CSkinPaint::GetAppPath();
    m_btnDrop->SetBitmaps(
        folder + u"\\Skin2\\droparrow_normal.bmp", folder + u"\\Skin2\\droparrow_on.bmp",
        folder + u"\\Skin2\\droparrow_press.bmp", folder + u"\\Skin2\\droparrow_disable.bmp");
    m_btnClose->SetBitmaps(folder + u"\\Skin2\\standard\\close_normal.bmp",
                           folder + u"\\skin2\\standard\\close_over.bmp",
                           folder + u"\\skin2\\standard\\close_down.bmp",
                           folder + u"\\Skin2\\standard\\close_normal.bmp");
    m_balloon->SetAutoHideTime(kHintMs);

    m_nListMode = change ? 0 : 1;
    if (change) {
        int type = 0;
        try {
            CString error;
            CppSQLite3Query query =
                m_customerBll.QueryCompanyByID(m_context.m_db, m_nContactID, error);
            if (!query.eof()) {
                type = query.getIntField(u"CompanyType");
            }
        } catch (const CppSQLite3Exception& e) {
            WriteLogFormat(u"CContactEditDlg::OnInitDialog() %s", e.errorMessage());
        }
        // A customer or supplier stays in its group.
        const bool partner = type == 1 || type == 2;
        m_editGroup->setEnabled(!partner);
        m_btnDrop->setEnabled(!partner);
    }

    LayoutAttach(this, m_lblGroup, 10, 40, 80, 65);
    LayoutAttach(this, m_lblName, 10, 75, 80, 100);
    LayoutAttach(this, m_lblMobile, 10, 110, 80, 135);
    LayoutAttach(this, m_editGroup, 85, 40, -40, 65);
    LayoutAttach(this, m_btnDrop, -40, 40, -15, 65);
    LayoutAttach(this, m_editName, 85, 75, -15, 100);
    LayoutAttach(this, m_editMobile, 85, 110, -15, 135);
    LayoutAttach(this, m_btnCancel, -87, -35, -10, -10);
    LayoutAttach(this, m_btnSave, -174, -35, -97, -10);
    LayoutAttach(this, m_btnClose, -38, 0, 0, 24);
    LayoutApply(this);

    // The first focus, a moment after the dialog shows.
    CSkinEdit* first = nullptr;
    if (m_strGroup.IsEmpty() && !m_strName.IsEmpty()) {
        first = m_editGroup;
    } else if (!m_strGroup.IsEmpty() && m_strName.IsEmpty()) {
        first = m_editName;
    } else if (!m_strGroup.IsEmpty() && !m_strName.IsEmpty()) {
        first = m_editMobile;
    }
    if (first != nullptr) {
        QTimer::singleShot(10, first, [first] { first->setFocus(Qt::TabFocusReason); });
    }
    return TRUE;
}

int CContactEditDlg::DoModal() {
    OnInitDialog();
    // Centred over the address book by the program, so that the window manager keeps it
    // where the program (and the group list below its field) expects it.
    if (QWidget* owner = parentWidget()) {
        const QRect area = owner->window()->frameGeometry();
        move(area.center() - QPoint(width() / 2, height() / 2));
    }
    return exec();
}

bool CContactEditDlg::PopupVisible() const {
    return m_popup != nullptr && m_popup->isVisible();
}

void CContactEditDlg::ShowGroupList() {
    if (!m_editGroup->isEnabled()) {
        return;
    }
    std::vector<NameListItem> items;
    try {
        CppSQLite3Query query =
            m_customerBll.GetContactGroup(m_context.m_db, CString(), m_nListMode);
        while (!query.eof()) {
            NameListItem item;
            item.id = query.getIntField(u"ProjectID");
            item.name = query.getStringField(u"ProjectName");
            item.searchCode = query.getStringField(u"SearchCode");
            items.push_back(item);
            query.nextRow();
        }
    } catch (const CppSQLite3Exception& e) {
        WriteLogFormat(u"CContactEditDlg::ShowGroupList() %s", e.errorMessage());
    }
    if (m_popup == nullptr) {
        m_popup = new CNameListPopupDlg(this);
    }
    if (items.empty()) {
        m_popup->hide();
        return;
    }
    m_popup->ShowBelow(m_editGroup, items, 1, TRUE);
}

LRESULT CContactEditDlg::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NAMELIST_PICKED) {
        m_editName->setFocus();
        return 0;
    }
    return CSkinPopupDlg::OnMessage(message, wParam, lParam);
}

bool CContactEditDlg::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_editGroup && event->type() == QEvent::FocusIn) {
        QTimer::singleShot(0, this, [this] {
            if (m_editGroup->hasFocus() && !PopupVisible()) {
                ShowGroupList();
            }
        });
    }
    if (watched == m_editGroup && event->type() == QEvent::Wheel && PopupVisible()) {
        // The wheel goes on in the open list.
        m_popup->FocusList();
        QCoreApplication::sendEvent(m_popup->List()->viewport(), event);
        return true;
    }
    if (watched == m_editGroup && event->type() == QEvent::KeyPress && PopupVisible()) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Down || key->key() == Qt::Key_Up) {
            m_popup->MoveSelection(key->key() == Qt::Key_Down);
            return true;
        }
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            m_popup->ReturnSelection();
            return true;
        }
    }
    return CSkinPopupDlg::eventFilter(watched, event);
}

void CContactEditDlg::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        QWidget* focused = focusWidget();
        if (focused == m_btnCancel || focused == m_btnClose) {
            CloseDialog();
        } else if (focused == m_btnDrop) {
            ShowGroupList();
        } else if (focused == m_editName || focused == m_editMobile || focused == m_editGroup) {
            OnSave();
        }
        return;
    }
    CSkinPopupDlg::keyPressEvent(event);
}

void CContactEditDlg::mousePressEvent(QMouseEvent* event) {
    if (m_popup != nullptr) {
        m_popup->hide();
    }
    CSkinPopupDlg::mousePressEvent(event);
}

void CContactEditDlg::ShowHint(CSkinEdit* box, const CString& text, bool select) {
    box->setFocus();
    if (select) {
        box->selectAll();
    }
    const QPoint point = box->mapToGlobal(QPoint(10, box->height() - 10));
    m_balloon->ShowHint(text, point, kHintMs);
}

void CContactEditDlg::OnSave() {
    CString group = CStringOf(m_editGroup->text());
    CString name = CStringOf(m_editName->text());
    CString mobile = CStringOf(m_editMobile->text());
    CSysBLL::GetSafeString(group);
    CSysBLL::GetSafeString(name);
    CSysBLL::GetSafeString(mobile);
    if (group.IsEmpty()) {
        ShowHint(m_editGroup, u"组名不能为空！");
        return;
    }
    if (name.IsEmpty()) {
        ShowHint(m_editName, u"姓名不可以为空！");
        return;
    }
    if (mobile.IsEmpty()) {
        ShowHint(m_editMobile, u"手机号码不可以为空！");
        return;
    }
    if (m_nContactID <= 0) {
        if (SaveNew(group, name, mobile)) {
            m_editName->clear();
            m_editMobile->clear();
            m_editName->setFocus();
            if (m_reloadOwner) {
                m_reloadOwner();
            }
            m_nChanged = 0;
        }
        return;
    }
    if (SaveChange(group, name, mobile)) {
        m_nContactID = 0;
        m_editName->clear();
        m_editMobile->clear();
        m_editName->setFocus();
        m_nChanged = (group != m_strGroup || name != m_strName || mobile != m_strMobile) ? 1 : 0;
        accept();
    }
}

bool CContactEditDlg::SaveNew(const CString& group, const CString& name, const CString& mobile) {
    try {
        CSQLiteTransaction transaction(m_context.m_db);
        if (IsPartnerGroup(group)) {
            CString error;
            bool exists = false;
            {
                CppSQLite3Query query =
                    m_customerBll.QueryCompanyByName(m_context.m_db, name, error);
                exists = !query.eof() && query.getIntField(u"CompanyID") > 0;
            }
            if (exists) {
                ShowHint(m_editName, u"您增加的联系人已经在客户或者供应商中存在，请重新输入姓名！",
                         true);
                return false;
            }
            const int type = group == u"客户" ? 1 : 2;
            const int result = m_customerBll.InsertCompany(
                m_context.m_db, name, name, CString(), CString(), mobile, CString(), CString(),
                CString(), CString(), CString(), u"0", CString(), 0, type, error);
            if (result < 0) {
                ShowHint(m_editName, error);
                return false;
            }
        } else {
            const int result = m_customerBll.AddContacts(m_context.m_db, group, name, mobile);
            if (result > 0) {
                ShowHint(m_editName, u"您增加的联系人已经存在，请重新输入姓名！", true);
                return false;
            }
            if (result == -1) {
                return false;
            }
        }
        transaction.commit();
        return true;
    } catch (const CppSQLite3Exception& e) {
        WriteLogFormat(u"CContactEditDlg::OnSave() %s", e.errorMessage());
        return false;
    }
}

bool CContactEditDlg::SaveChange(const CString& group, const CString& name, const CString& mobile) {
    try {
        CSQLiteTransaction transaction(m_context.m_db);
        const int result =
            m_customerBll.UpdateContactByID(m_context.m_db, group, name, mobile, m_nContactID);
        if (result == 1) {
            ShowHint(m_editName, u"您修改的联系人已经存在，请重新输入姓名！", true);
            return false;
        }
        if (result < 0) {
            ShowHint(m_editName, u"修改失败！");
            return false;
        }
        transaction.commit();
        return true;
    } catch (const CppSQLite3Exception& e) {
        // Nothing was stored: the dialog stays open with what was typed.
        WriteLogFormat(u"CContactEditDlg::OnSave() %s", e.errorMessage());
        ShowHint(m_editName, u"修改失败！");
        return false;
    }
}

void CContactEditDlg::CloseDialog() {
    delete m_popup;
    m_popup = nullptr;
    reject();
}
