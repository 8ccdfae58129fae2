#include "ContactGroupDlg.h"

#include "LayoutAnchor.h"
#include "PPToolTip.h"
#include "PageContext.h"
#include "QtText.h"
#include "SkinBitmapButton.h"
#include "SkinBtn.h"
#include "SkinEdit.h"
#include "SkinFonts.h"
#include "SkinLabel.h"
#include "SkinPaint.h"
#include "SysBLL.h"
#include "WndSkin.h"

#include <QKeyEvent>

namespace {

constexpr int kHintMs = 3000;
constexpr int kMaxName = 30;

} // namespace

CContactGroupDlg::CContactGroupDlg(CPageContext& context, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), m_context(context) {
    setModal(true);
    setFont(SkinFontNormal());
    resize(Width, Height);
    m_lblName = new CSkinLabel(QStringLiteral("联系人组名称："), this);
    m_editName = new CSkinEdit(this);
    m_btnSave = new CSkinBitmapButton(QStringLiteral("保存(&S)"), this);
    m_btnCancel = new CSkinBitmapButton(QStringLiteral("取消(&C)"), this);
    m_btnClose = new CSkinBtn(this);
    m_balloon = new CPPToolTip(this);
    for (QPushButton* button :
         {static_cast<QPushButton*>(m_btnSave), static_cast<QPushButton*>(m_btnCancel),
          static_cast<QPushButton*>(m_btnClose)}) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    connect(m_btnSave, &QPushButton::clicked, this, &CContactGroupDlg::OnBtnSave);
    connect(m_btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_btnClose, &QPushButton::clicked, this, &QDialog::reject);
}

CContactGroupDlg::~CContactGroupDlg() = default;

void CContactGroupDlg::OnInitDialog() {
    setWindowTitle(QStringLiteral("通讯录-新增联系人组"));
    m_strOldName = m_strGroupName;
    m_editName->SetMaxLength(kMaxName);
    m_editName->setFont(SkinFontNormal());
    m_editName->clear();
    const CString folder = CSkinPaint::GetAppPath();
    m_btnClose->SetBitmaps(folder + u"\\Skin2\\standard\\close_normal.bmp",
                           folder + u"\\skin2\\standard\\close_over.bmp",
                           folder + u"\\skin2\\standard\\close_down.bmp",
                           folder + u"\\Skin2\\standard\\close_normal.bmp");
    m_balloon->SetAutoHideTime(kHintMs);
    AttachWindowSkin(this, TRUE, TRUE);
    LayoutAttach(this, m_lblName, 10, 70, 95, 95);
    LayoutAttach(this, m_editName, 95, 70, -10, 95);
    LayoutAttach(this, m_btnCancel, -87, -35, -10, -10);
    LayoutAttach(this, m_btnSave, -174, -35, -97, -10);
    LayoutAttach(this, m_btnClose, -38, 0, 0, 24);
    LayoutApply(this);
    m_editName->setFocus();
}

int CContactGroupDlg::DoModal() {
    OnInitDialog();
    return exec();
}

void CContactGroupDlg::ShowHint(const CString& text) {
    const QPoint point = m_editName->mapToGlobal(QPoint(10, m_editName->height() - 10));
    m_balloon->ShowHint(text, point, kHintMs);
    m_editName->setFocus();
}

void CContactGroupDlg::OnBtnSave() {
    CString name = CStringOf(m_editName->text());
    CSysBLL::GetSafeString(name);
    if (name.IsEmpty()) {
        ShowHint(u"组名不可以为空！");
        return;
    }
    if (name == u"全部") {
        ShowHint(u"组名已经存在，请重新输入！");
        return;
    }
    const int result = m_strOldName.IsEmpty()
                           ? m_customerBll.AddContactsGroup(m_context.m_db, name)
                           : m_customerBll.UpdateContactsGroup(m_context.m_db, m_strOldName, name);
    if (result == 1) {
        ShowHint(u"组名已经存在，请重新输入！");
        m_editName->selectAll();
        return;
    }
    if (result < 0) {
        // The business logic has logged the database error; the name stays for a retry.
        ShowHint(u"联系人组保存失败，请重试！");
        return;
    }
    if (m_strOldName.IsEmpty()) {
        m_editName->clear();
        m_editName->setFocus();
        if (m_reloadOwner) {
            m_reloadOwner();
        }
        return;
    }
    m_strGroupName = name;
    accept();
}

void CContactGroupDlg::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        QWidget* focused = focusWidget();
        if (focused == m_btnCancel || focused == m_btnClose) {
            reject();
        } else if (focused == m_editName || focused == m_btnSave) {
            OnBtnSave();
        }
        return;
    }
    QDialog::keyPressEvent(event);
}
