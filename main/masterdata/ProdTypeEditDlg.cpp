#include "ProdTypeEditDlg.h"

#include "CommonTool.h"
#include "MessageBox.h"
#include "MessageIds.h"
#include "PPToolTip.h"
#include "PageContext.h"
#include "QtText.h"
#include "SkinBitmapButton.h"
#include "SkinComboBox.h"
#include "SkinEdit.h"
#include "SkinFonts.h"
#include "SkinLabel.h"
#include "Util.h"
#include "WndSkin.h"

#include <QKeyEvent>

namespace {

constexpr int kCategoryType = 1;
constexpr int kHintMs = 3000;
const char16_t* const kRootName = u"全部类别";

// The entry text without its indentation, cleaned as stored names are.
CString CleanEntry(CString text) {
    CSysBLL::GetSafeString(text);
    text.TrimLeft();
    return text;
}

} // namespace

CProdTypeEditDlg::CProdTypeEditDlg(CPageContext& context, QWidget* parent)
    : CMessageWindow<QDialog>(parent, Qt::Dialog | Qt::FramelessWindowHint |
                                          Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint),
      m_context(context) {
    setModal(true);
    setFont(SkinFontNormal());
    resize(Width, Height);
    m_lblParent = new CSkinLabel(QStringLiteral("上级类别："), this);
    m_cmbParent = new CSkinComboBox(this);
    m_lblName = new CSkinLabel(QStringLiteral("货品类别："), this);
    m_btnOK = new CSkinBitmapButton(QStringLiteral("保存关闭(&O)"), this);
    m_btnCancel = new CSkinBitmapButton(QStringLiteral("取  消(&C)"), this);
    m_editName = new CSkinEdit(this);
    m_tip = new CPPToolTip(this);
    for (CSkinBitmapButton* button : {m_btnOK, m_btnCancel}) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    for (QWidget* child :
         std::initializer_list<QWidget*>{m_cmbParent, m_editName, m_btnOK, m_btnCancel}) {
        child->installEventFilter(this);
    }
    connect(m_btnOK, &QPushButton::clicked, this, &CProdTypeEditDlg::OnOK);
    connect(m_btnCancel, &QPushButton::clicked, this, &CProdTypeEditDlg::OnCancel);
    connect(m_cmbParent, qOverload<int>(&QComboBox::activated), this,
            [this] { OnSelchangeParent(); });
}

CProdTypeEditDlg::~CProdTypeEditDlg() = default;

int CProdTypeEditDlg::DoModal() {
    OnInitDialog();
    return exec() == QDialog::Accepted ? IDOK : IDCANCEL;
}

BOOL CProdTypeEditDlg::OnInitDialog() {
    m_editName->setFont(SkinFontNormal());
    m_cmbParent->setFont(SkinFontNormal());
    const CString appPath = CCommonTool().GetAppPath();
    m_cmbParent->SetButtonBitmaps(appPath + u"\\Skin2\\dropdown.bmp",
                                  appPath + u"\\Skin2\\dropdown_on.bmp", 0xB2B2B2);
    m_editName->SetMaxLength(MaxNameLength);
    m_editName->setMaxLength(MaxNameLength);
    setWindowTitle(m_strTypeName.IsEmpty() ? QStringLiteral("货品类别 - 新增")
                                           : QStringLiteral("货品类别 - 修改"));
    m_editName->SetNumberText(m_strTypeName);
    m_editName->setFocus();
    m_tip->SetAutoHideTime(kHintMs);
    m_tip->SetNotifyWindow(this, WM_TOOLTIP_LINK);
    if (!m_bInitialised) {
        m_bInitialised = true;
        AttachWindowSkin(this, TRUE, FALSE);
    }
    OnLayout(rect());
    FillParentList();
    OnSelchangeParent();
    return TRUE;
}

void CProdTypeEditDlg::FillParentList() {
    m_cmbParent->clear();
    m_cmbParent->AddItem(CString(kRootName), 0);
    CString names;
    try {
        CString error;
        const int rootID = m_bll.GetADBaseDataID(m_context.m_db, kRootName, kCategoryType, error);
        CString ids;
        ids.Format(u"%d", rootID);
        m_bll.GetBaseChildIDsByID(m_context.m_db, ids, kCategoryType, names);
    } catch (const CppSQLite3Exception& e) {
        // The list keeps the root; the user can still cancel.
        ShowHint(e.errorMessage());
    }
    CStringArray pieces;
    CUtil::SplitString(names, u',', pieces);
    for (int i = 0; i < pieces.GetSize(); ++i) {
        if (!pieces[i].IsEmpty()) {
            m_cmbParent->AddItem(pieces[i], 0);
        }
    }
    // A proposal that is not listed falls back to the root like an empty one: a category
    // saved under parent 0 would hang under no node of the tree.
    int selected = 0;
    if (!m_strParentName.IsEmpty()) {
        for (int i = 0; i < m_cmbParent->count(); ++i) {
            if (CleanEntry(CStringOf(m_cmbParent->itemText(i))) == m_strParentName) {
                selected = i;
                break;
            }
        }
    }
    m_cmbParent->setCurrentIndex(selected);
}

void CProdTypeEditDlg::OnSelchangeParent() {
    m_strParentText = m_cmbParent->currentIndex() < 0
                          ? CString()
                          : CleanEntry(CStringOf(m_cmbParent->currentText()));
    m_nParentID = 0;
    if (m_strParentText.IsEmpty()) {
        return;
    }
    try {
        CString error;
        m_nParentID = m_bll.GetADBaseDataID(m_context.m_db, m_strParentText, kCategoryType, error);
    } catch (const CppSQLite3Exception& e) {
        ShowHint(e.errorMessage());
    }
}

void CProdTypeEditDlg::OnOK() {
    CString name = CStringOf(m_editName->text());
    CSysBLL::GetSafeString(name);
    if (name.IsEmpty()) {
        ShowHint(u"请输入货品类别！");
        m_editName->setFocus();
        return;
    }
    CString error;
    try {
        if (m_strTypeName.IsEmpty()) {
            m_bll.InsertADBaseData(m_context.m_db, name, kCategoryType, m_nParentID, error);
            if (!error.IsEmpty()) {
                ShowHint(error);
                return;
            }
        } else {
            const int id =
                m_bll.GetADBaseDataID(m_context.m_db, m_strTypeName, kCategoryType, error);
            if (id == m_nParentID) {
                ShowHint(u"父类别不能和类别相同！");
                return;
            }
            error.Empty();
            const int result =
                m_bll.UpdateADBaseData(m_context.m_db, kCategoryType, id, m_nParentID, name, error);
            if (result == -2 || result == -3) {
                ShowHint(result == -2 ? CString(u"货品类别已存在，请重新修改！")
                                      : u"[" + m_strParentText + u"]已经是[" + name +
                                            u"]下的类别!不能修改！");
                m_editName->selectAll();
                m_editName->setFocus();
                return;
            }
            if (result != 0) {
                ShowHint(error);
                return;
            }
        }
    } catch (const CppSQLite3Exception& e) {
        ShowHint(e.errorMessage());
        return;
    }
    m_strParentName = name;
    m_strTypeName = name;
    done(QDialog::Accepted);
}

void CProdTypeEditDlg::OnCancel() {
    m_strParentName.Empty();
    done(QDialog::Rejected);
}

void CProdTypeEditDlg::reject() {
    // Esc and the frame's close button end the dialog as Cancel does.
    OnCancel();
}

void CProdTypeEditDlg::ShowHint(const CString& text) {
    const QRect box(m_editName->mapToGlobal(QPoint(0, 0)), m_editName->size());
    m_tip->ShowHelpTooltip(text, QPoint(box.left() + 20, box.top() + box.height() - 10));
}

void CProdTypeEditDlg::OnLayout(const QRect& client) {
    m_lblParent->setGeometry(QRect(QPoint(20, 45), QPoint(80, 68)));
    m_cmbParent->setGeometry(QRect(QPoint(84, 45), QPoint(303, 67)));
    m_lblName->setGeometry(QRect(QPoint(20, 75), QPoint(80, 96)));
    m_editName->setGeometry(QRect(QPoint(84, 75), QPoint(303, 96)));
    const int right = client.x() + client.width() - 10;
    const int bottom = client.y() + client.height() - 10;
    m_btnCancel->setGeometry(right - 77, bottom - 25, 77, 25);
    m_btnOK->setGeometry(right - 77 - 10 - 77, bottom - 25, 77, 25);
}

LRESULT CProdTypeEditDlg::OnMessage(UINT message, WPARAM, LPARAM lParam) {
    if (message == WM_SKIN_PAINTCONTENT) {
        const auto* client = reinterpret_cast<const QRect*>(lParam);
        OnLayout(client != nullptr ? *client : rect());
        return 1;
    }
    return 0;
}

bool CProdTypeEditDlg::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        m_tip->HideHint();
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == m_btnCancel) {
                OnCancel();
            } else {
                OnOK();
            }
            return true;
        }
    }
    return CMessageWindow<QDialog>::eventFilter(watched, event);
}

void CProdTypeEditDlg::keyPressEvent(QKeyEvent* event) {
    m_tip->HideHint();
    const int key = event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        OnOK();
        event->accept();
        return;
    }
    CMessageWindow<QDialog>::keyPressEvent(event);
}
