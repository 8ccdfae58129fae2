/*
 * Builds and runs the small modal dialog in which the user changes further print settings. The
 * constructor creates all controls and records the edits and switches with their ids in fixed
 * arrays, through which Edit and Switch find them again. DoModal copies the public members into
 * the controls and then runs the dialog. Edits and colour return to the members only in OnOK, once
 * copies and rows per page pass their check. The four switches write to their members at each
 * click, even if the dialog is cancelled later, so the opener may use the members only after IDOK.
 */
#include "OtherPrintSetDlg.h"

#include "ColorPaletteButton.h"
#include "ColorPaletteWnd.h"
#include "CommonTool.h"
#include "PPToolTip.h"
#include "QtText.h"
#include "SkinBitmapButton.h"
#include "SkinBtn.h"
#include "SkinEdit.h"
#include "SkinFonts.h"
#include "SkinLabel.h"
#include "WndSkin.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QRegularExpressionValidator>

namespace {

constexpr int kWidth = 480;
constexpr int kHeight = 290;
constexpr int kTipMs = 3000;

// Takes right and bottom as the first pixel outside, while a QRect made from two points includes
// the second one, hence the -1. Span(20, 55, 110, 78) is 90 wide and 23 high.
QRect Span(int left, int top, int right, int bottom) {
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

} // namespace

COtherPrintSetDlg::COtherPrintSetDlg(QWidget* parent)
    : CMessageWindow<QDialog>(parent, Qt::Dialog | Qt::FramelessWindowHint |
                                          Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint) {
    setWindowTitle(QStringLiteral("打印设置-其他设置"));
    resize(kWidth, kHeight);
    // The group boxes keep their places and lose their captions.
    for (const QRect& place : {Span(10, 40, 470, 145), Span(10, 158, 470, 235)}) {
        auto* group = new QGroupBox(this);
        group->setFont(SkinFontNormal());
        group->setGeometry(place);
    }
    AddLabel(u"    打印份数：", Span(20, 55, 110, 78));
    AddEdit(IDC_OTHER_COPIES, 4, Span(110, 55, 200, 78));
    AddLabel(u"每页打印行数：", Span(20, 83, 110, 106));
    AddEdit(IDC_OTHER_ROWS, 2, Span(110, 83, 200, 106));
    AddLabel(u"横向打印起点：", Span(220, 83, 310, 106));
    AddEdit(IDC_OTHER_ORIGIN_X, 3, Span(310, 83, 400, 106));
    AddLabel(u"毫米", Span(401, 83, 451, 106));
    AddLabel(u"活动文本颜色：", Span(20, 111, 110, 134));
    m_btnColor = new CColorPaletteButton(this);
    m_btnColor->SetDlgCtrlID(IDC_OTHER_COLOR);
    m_btnColor->setGeometry(Span(110, 111, 200, 134));
    AddLabel(u"纵向打印起点：", Span(220, 111, 310, 134));
    AddEdit(IDC_OTHER_ORIGIN_Y, 3, Span(310, 111, 400, 134));
    AddLabel(u"毫米", Span(401, 111, 451, 134));
    // The number of entries travels along unseen.
    CSkinEdit* entries = AddEdit(IDC_OTHER_ENTRIES, 0, Span(220, 55, 310, 78));
    entries->hide();
    entries->setEnabled(false);
    AddSwitch(IDC_OTHER_SKIP_BLANK, u"不打印空白行", Span(20, 174, 140, 197));
    AddSwitch(IDC_OTHER_FIXED_TEXT, u"打印固定文本", Span(160, 174, 260, 197));
    AddSwitch(IDC_OTHER_MARGIN_WARNING, u"超出页边距时警告", Span(20, 202, 140, 225));
    AddSwitch(IDC_OTHER_TABLE, u"打印表格", Span(160, 202, 260, 225));
    m_btnOk = new CSkinBitmapButton(QStringLiteral("保存(&R)"), this);
    m_btnCancel = new CSkinBitmapButton(QStringLiteral("取消(&C)"), this);
    m_btnOk->setObjectName(QStringLiteral("button1"));
    m_btnCancel->setObjectName(QStringLiteral("button2"));
    m_btnOk->setGeometry(Span(kWidth - 180, kHeight - 34, kWidth - 100, kHeight - 10));
    m_btnCancel->setGeometry(Span(kWidth - 90, kHeight - 34, kWidth - 10, kHeight - 10));
    // Push buttons in a QDialog are auto-default, so Enter in an edit would press one of them.
    // With both flags off, Enter is left to keyPressEvent.
    for (CSkinBitmapButton* button : {m_btnOk, m_btnCancel}) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    connect(m_btnOk, &QPushButton::clicked, this, [this]() { OnOK(); });
    connect(m_btnCancel, &QPushButton::clicked, this, [this]() { done(IDCANCEL); });
    m_tip = new CPPToolTip(this);
}

COtherPrintSetDlg::~COtherPrintSetDlg() = default;

// Creates an edit for digits only and records it in the next free slot. m_edits and m_editIds have
// five places and the constructor uses all five, so a further edit needs larger arrays first.
CSkinEdit* COtherPrintSetDlg::AddEdit(int id, int maxLength, const QRect& place) {
    auto* edit = new CSkinEdit(this);
    edit->setObjectName(QStringLiteral("edit%1").arg(id));
    edit->SetMaxLength(maxLength);
    // The pattern admits no minus sign but does admit empty text, so a missing number has to be
    // caught later by CheckCount. The edit owns the validator and deletes it.
    edit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
    edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    edit->setFont(SkinFontNormal());
    edit->setGeometry(place);
    m_edits[m_nEdits] = edit;
    m_editIds[m_nEdits++] = id;
    return edit;
}

// Records the switch as AddEdit does an edit. The constructor fills all four places, so a fifth
// switch needs larger arrays.
CSkinBtn* COtherPrintSetDlg::AddSwitch(int id, const char16_t* caption, const QRect& place) {
    auto* box = new CSkinBtn(this);
    box->setObjectName(QStringLiteral("check%1").arg(id));
    box->setText(QStringOf(CString(caption)));
    box->setGeometry(place);
    m_switches[m_nSwitches] = box;
    m_switchIds[m_nSwitches++] = id;
    return box;
}

void COtherPrintSetDlg::AddLabel(const char16_t* caption, const QRect& place) {
    auto* label = new CSkinLabel(QStringOf(CString(caption)), this);
    label->setGeometry(place);
}

// Returns nullptr for an id that AddEdit never recorded. The calls in this class use the result
// unchecked, which holds as long as the constructor creates every id they name.
CSkinEdit* COtherPrintSetDlg::Edit(int id) const {
    for (int i = 0; i < m_nEdits; ++i) {
        if (m_editIds[i] == id) {
            return m_edits[i];
        }
    }
    return nullptr;
}

CSkinBtn* COtherPrintSetDlg::Switch(int id) const {
    for (int i = 0; i < m_nSwitches; ++i) {
        if (m_switchIds[i] == id) {
            return m_switches[i];
        }
    }
    return nullptr;
}

int COtherPrintSetDlg::DoModal() {
    OnInitDialog();
    return exec();
}

// Loads the members into the controls, so the opener must have set them before DoModal.
void COtherPrintSetDlg::OnInitDialog() {
    const CString folder = CCommonTool().GetAppPath();
    const CString ticked = folder + u"\\Skin2\\checkbox2a.bmp";
    const CString unticked = folder + u"\\Skin2\\checkbox1a.bmp";
    const struct {
        int id;
        int* member;
    } switches[] = {{IDC_OTHER_SKIP_BLANK, &m_bSkipBlankRows},
                    {IDC_OTHER_FIXED_TEXT, &m_bPrintFixedText},
                    {IDC_OTHER_MARGIN_WARNING, &m_bMarginWarning},
                    {IDC_OTHER_TABLE, &m_bPrintTable}};
    for (const auto& entry : switches) {
        CSkinBtn* box = Switch(entry.id);
        box->SetCheckBitmaps(ticked, ticked, unticked, unticked, 0);
        // Only 1 shows as ticked; any other value shows unticked, though the member keeps it until
        // the first click.
        box->SetCheck(*entry.member == 1 ? 1 : 0);
        // The pointer is copied out because the table is local and gone by the time of a click,
        // whereas the member it points to lives as long as the dialog.
        int* member = entry.member;
        // Drops the connection of an earlier initialisation. With two of them, one click would
        // toggle twice and the tick would end where it began.
        disconnect(box, &QPushButton::clicked, this, nullptr);
        connect(box, &QPushButton::clicked, this, [box, member]() {
            box->ToggleCheck();
            *member = box->GetCheck() ? 1 : 0;
        });
    }
    Edit(IDC_OTHER_ORIGIN_X)->setText(QStringOf(m_strOriginX));
    Edit(IDC_OTHER_ORIGIN_Y)->setText(QStringOf(m_strOriginY));
    Edit(IDC_OTHER_ROWS)->setText(QStringOf(m_strRowsPerPage));
    Edit(IDC_OTHER_ENTRIES)->setText(QStringOf(m_strEntryCount));
    Edit(IDC_OTHER_COPIES)->setText(QStringOf(m_strCopies));
    m_btnColor->SetColor(static_cast<COLORREF>(m_nTextColor));
    AttachWindowSkin(this, TRUE, FALSE);
}

// Accepts whole numbers from 1 that fit an int. Empty text and "0" fail: toInt reports no number
// for the first and gives 0 for the second. On failure the edit gets the focus and a balloon for
// three seconds, and the dialog stays open.
bool COtherPrintSetDlg::CheckCount(int id) {
    CSkinEdit* edit = Edit(id);
    bool number = false;
    const int value = edit->text().toInt(&number);
    if (number && value >= 1) {
        return true;
    }
    edit->setFocus();
    m_tip->SetAutoHideTime(kTipMs);
    // The tip is placed in screen coordinates, so the centre of the edit is mapped from the edit's
    // own.
    m_tip->ShowTip(CString(), u"请输入大于0的整数！", edit->mapToGlobal(edit->rect().center()));
    return false;
}

bool COtherPrintSetDlg::OnOK() {
    // Copies and entries per page below 1 would print nothing; they are asked again.
    if (!CheckCount(IDC_OTHER_COPIES) || !CheckCount(IDC_OTHER_ROWS)) {
        return false;
    }
    m_strRowsPerPage = CStringOf(Edit(IDC_OTHER_ROWS)->text());
    m_strEntryCount = CStringOf(Edit(IDC_OTHER_ENTRIES)->text());
    m_strCopies = CStringOf(Edit(IDC_OTHER_COPIES)->text());
    m_strOriginX = CStringOf(Edit(IDC_OTHER_ORIGIN_X)->text());
    m_strOriginY = CStringOf(Edit(IDC_OTHER_ORIGIN_Y)->text());
    m_nTextColor = static_cast<int>(m_btnColor->GetColor());
    done(IDOK);
    return true;
}

// Esc is swallowed here, since QDialog would close the dialog on it. Enter acts only when one of
// the two buttons has the focus; in an edit it does nothing. Other keys go on to the base class.
void COtherPrintSetDlg::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Escape:
        event->accept();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (focusWidget() == m_btnCancel) {
            done(IDCANCEL);
        } else if (focusWidget() == m_btnOk) {
            OnOK();
        }
        event->accept();
        return;
    default:
        break;
    }
    CMessageWindow<QDialog>::keyPressEvent(event);
}
