#include "BossMobileDlg.h"

#include "LayoutAnchor.h"
#include "NumberEdit.h"
#include "PPToolTip.h"
#include "PageContext.h"
#include "QtText.h"
#include "SkinBitmapButton.h"
#include "SkinBtn.h"
#include "SkinFonts.h"
#include "SkinLabel.h"
#include "SkinPaint.h"
#include "WndSkin.h"

#include <QKeyEvent>

namespace {

constexpr const char16_t* kSettingKey = u"SysSmsMobile";
constexpr int kHintMs = 3000;
constexpr int kMaxDigits = 12;
constexpr int kShortestNumber = 11;

bool AllDigits(const CString& text) {
    for (int i = 0; i < text.GetLength(); ++i) {
        if (text[i] < u'0' || text[i] > u'9') {
            return false;
        }
    }
    return true;
}

} // namespace

CBossMobileDlg::CBossMobileDlg(CPageContext& context, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinMaxButtonsHint),
      m_context(context) {
    setModal(true);
    setFont(SkinFontNormal());
    resize(Width, Height);
    m_btnHeading = new CSkinBtn(this);
    m_btnHeading->setText(QStringLiteral("商铺秘书使用前请输入接收短信的手机号码"));
    m_btnHeading->setFocusPolicy(Qt::NoFocus);
    m_lblNumber = new CSkinLabel(QStringLiteral("老板电话(必填)："), this);
    m_editNumber = new CNumberEdit(this);
    m_lblNotice1 =
        new CSkinLabel(QStringLiteral("温馨提示：每日Tessoro将前一日的店铺收入、支出、应收"), this);
    m_lblNotice2 = new CSkinLabel(
        QStringLiteral("款、应付款、库存情况通过短信发送至您预设的手机号码。"), this);
    m_btnOK = new CSkinBitmapButton(QStringLiteral("确定"), this);
    m_btnClose = new CSkinBtn(this);
    m_btnMin = new CSkinBtn(this);
    m_balloon = new CPPToolTip(this);
    m_btnOK->setDefault(true);
    m_btnClose->setFocusPolicy(Qt::NoFocus);
    connect(m_btnOK, &QPushButton::clicked, this, &CBossMobileDlg::OnOK);
    connect(m_btnClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_btnMin, &QPushButton::clicked, this, &QWidget::showMinimized);
    OnInitDialog();
}

CBossMobileDlg::~CBossMobileDlg() = default;

void CBossMobileDlg::OnInitDialog() {
    setWindowTitle(QStringLiteral("Lumaro-商铺秘书"));
    const CString folder = CSkinPaint::GetAppPath();
    m_btnClose->SetBitmaps(folder + u"\\Skin2\\main\\btn_close_normal.bmp",
                           folder + u"\\Skin2\\main\\btn_close_on.bmp",
                           folder + u"\\Skin2\\main\\btn_close_press.bmp",
                           folder + u"\\Skin2\\main\\btn_close_normal.bmp");
    m_btnMin->SetBitmaps(folder + u"\\Skin2\\main\\btn_min_normal.bmp",
                         folder + u"\\Skin2\\main\\btn_min_on.bmp",
                         folder + u"\\Skin2\\main\\btn_min_press.bmp",
                         folder + u"\\Skin2\\main\\btn_min_normal.bmp");
    m_btnMin->hide();
    m_editNumber->setFont(SkinFontNormal());
    m_btnHeading->SetBtnCursor(nullptr);
    m_lblNotice1->SetMultiLine(TRUE);
    m_balloon->SetAutoHideTime(kHintMs);

    // A telephone number: digits only, so the minus sign is refused too.
    m_editNumber->SetMaxDecimals(0)->SetMaxIntegerDigits(kMaxDigits)->SetRefuseMinus(TRUE);
    if (!m_context.m_bIsAdmin) {
        m_editNumber->setEnabled(false);
    }
    const CString stored = m_sysBll.GetSysSetting(m_context.m_db, kSettingKey);
    if (!stored.IsEmpty() && stored != u"2") {
        m_editNumber->SetValueText(stored);
    }

    AttachWindowSkin(this, TRUE, TRUE);
    LayoutAttach(this, m_btnHeading, 100, 85, 345, 97);
    LayoutAttach(this, m_lblNumber, 107, 115, 207, 139);
    LayoutAttach(this, m_editNumber, 217, 115, 337, 139);
    LayoutAttachBySize(this, m_lblNotice1, 40, 155, 360, 18);
    LayoutAttachBySize(this, m_lblNotice2, 40, 173, 360, 18);
    LayoutAttach(this, m_btnOK, -80, -35, -20, -11);
    LayoutAttachBySize(this, m_btnClose, -34, 0, 34, 24);
    LayoutAttachBySize(this, m_btnMin, -68, 0, 34, 24);
    LayoutApply(this);
    m_editNumber->setFocus();
}

void CBossMobileDlg::ShowHint(const CString& text) {
    const QPoint point = m_editNumber->mapToGlobal(QPoint(10, m_editNumber->height() - 10));
    m_balloon->ShowHint(text, point, kHintMs);
}

void CBossMobileDlg::OnOK() {
    CString number = CStringOf(m_editNumber->text());
    number.Trim();
    if (number.IsEmpty()) {
        ShowHint(u"请输入老板手机号码！");
        return;
    }
    if (number.GetLength() < kShortestNumber || !AllDigits(number)) {
        ShowHint(u"请输入正确的手机号码！");
        return;
    }
    m_sysBll.UpdateSysSetting(m_context.m_db, kSettingKey, number);
    m_context.SendShopDailySms();
    accept();
}

void CBossMobileDlg::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        event->accept(); // Esc does not close the dialog
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        OnOK();
        return;
    }
    QDialog::keyPressEvent(event);
}
