#include "OperatorNameDlg.h"

#include "LayoutAnchor.h"
#include "MessageIds.h"
#include "MsgBoxDlg.h"
#include "PPToolTip.h"
#include "PageContext.h"
#include "QtText.h"
#include "SkinBitmapButton.h"
#include "SkinEdit.h"
#include "SkinFonts.h"
#include "SkinLabel.h"
#include "WndSkin.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace {

constexpr int kHintMs = 3000;

} // namespace

COperatorNameDlg::COperatorNameDlg(CPageContext& context, QWidget* parent)
    : CMessageWindow<QDialog>(parent, Qt::Dialog | Qt::FramelessWindowHint |
                                          Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint),
      m_context(context) {
    setModal(true);
    setFont(SkinFontNormal());
    resize(Width, Height);
    m_lblName = new CSkinLabel(QStringLiteral("名称"), this);
    m_lblMark = new CSkinLabel(QStringLiteral("*"), this);
    m_editName = new CSkinEdit(this);
    m_btnOK = new CSkinBitmapButton(QStringLiteral("确定(&O)"), this);
    m_btnCancel = new CSkinBitmapButton(QStringLiteral("取消(&C)"), this);
    m_balloon = new CPPToolTip(this);
    for (CSkinBitmapButton* button : {m_btnOK, m_btnCancel}) {
        button->setAutoDefault(false);
        button->setDefault(false);
        button->installEventFilter(this);
    }
    m_editName->installEventFilter(this);
    connect(m_btnOK, &QPushButton::clicked, this, &COperatorNameDlg::SaveName);
    connect(m_btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

COperatorNameDlg::~COperatorNameDlg() = default;

void COperatorNameDlg::OnInitDialog() {
    setWindowTitle(QStringOf(m_strCaption));
    m_editName->setText(QStringOf(m_strName));
    m_lblName->SetFont(&SkinFontNormal());
    m_editName->setFont(SkinFontNormal());
    m_lblMark->SetTextColor(0x0000FF);
    m_editName->SetMaxLength(MaxNameLength);
    m_editName->setMaxLength(MaxNameLength);
    m_balloon->SetAutoHideTime(kHintMs);
    if (!m_bInitialised) {
        m_bInitialised = true;
        AttachWindowSkin(this, TRUE, FALSE);
        LayoutAttach(this, m_lblName, 10, 60, 38, 84);
        LayoutAttach(this, m_lblMark, 38, 63, 48, 87);
        LayoutAttach(this, m_editName, 53, 62, -15, 82);
        LayoutAttach(this, m_btnOK, -190, -34, -110, -10);
        LayoutAttach(this, m_btnCancel, -95, -34, -15, -10);
    }
    LayoutApply(this);
    m_editName->setFocus();
    m_editName->selectAll();
}

void COperatorNameDlg::ShowHint(const CString& text) {
    const QPoint point = m_editName->mapToGlobal(QPoint(0, 5));
    m_balloon->ShowHint(text, point, kHintMs);
    m_editName->setFocus();
}

void COperatorNameDlg::SaveName() {
    m_balloon->HideHint();
    m_strName = CStringOf(m_editName->text());
    CSysBLL::GetSafeString(m_strName);
    if (m_strName.IsEmpty()) {
        ShowHint(u"请输入用户名称");
        return;
    }
    if (m_strName.GetLength() > MaxNameLength) {
        ShowHint(u"输入的名称长度太长");
        return;
    }
    CString error;
    const int result = m_sysBll.AddUser(m_context.m_db, m_strName, u"", u"", u"", u"", error);
    if (result >= 0) {
        accept();
        return;
    }
    if (result == -2) {
        ShowHint(u"用户已经存在,请确认！");
        return;
    }
    // The service's reason; the name stays in the box for another try.
    if (error.IsEmpty()) {
        error = u"用户新增失败！";
    }
    ShowMsgBox(u"提示信息", error, MSGBOX_ICON_WARNING, MSGBOX_BUTTONS_OK, this);
    m_editName->setFocus();
}

LRESULT COperatorNameDlg::OnMessage(UINT message, WPARAM, LPARAM) {
    // The frame draws the window picture; the labels and boxes are the content.
    return message == WM_SKIN_PAINTCONTENT ? 1 : 0;
}

bool COperatorNameDlg::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == m_btnCancel) {
                reject();
            } else {
                SaveName();
            }
            return true;
        }
    } else if (event->type() == QEvent::MouseButtonPress) {
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            m_balloon->HideHint();
        }
    }
    return CMessageWindow<QDialog>::eventFilter(watched, event);
}

void COperatorNameDlg::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        SaveName();
        return;
    }
    // Esc reaches QDialog: the dialog ends with IDCANCEL and nothing is written.
    CMessageWindow<QDialog>::keyPressEvent(event);
}

void COperatorNameDlg::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        m_balloon->HideHint();
    }
    CMessageWindow<QDialog>::mousePressEvent(event);
}
