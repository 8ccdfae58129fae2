#include "TBSyncDlg.h"

#include "ColorRef.h"
#include "CommonTool.h"
#include "MsgBoxDlg.h"
#include "PageContext.h"
#include "QtText.h"
#include "SkinBtn.h"
#include "SkinFonts.h"
#include "SkinImageCache.h"
#include "SkinLabel.h"
#include "SkinPaint.h"
#include "TBLoginDlg.h"

#include <QKeyEvent>
#include <QPainter>

namespace {

constexpr COLORREF kKey = RGB(255, 0, 255);
constexpr int kTitleHeight = 33;
constexpr int kPictureSize = 64;
constexpr int kRowGap = 90;

struct ActionLook {
    int pictureId;
    const char16_t* picture;
    int textId;
    const char16_t* text;
};

// In action order: shop information, items, orders, refunds.
constexpr ActionLook kActions[4] = {
    {2290, u"tbshop", 2325, u"同步店铺信息"},
    {1587, u"tbprod", 1588, u"同步商品信息"},
    {2291, u"tbbill", 2292, u"同步订单信息"},
    {2324, u"tbrefund", 2326, u"同步退款信息"},
};

} // namespace

CTBSyncDlg::CTBSyncDlg(CPageContext& context, const CString& name, QWidget* parent)
    : CFunctionPage(name, parent), m_context(context) {
    setFont(SkinFontNormal());
    m_lblTitle = new CSkinLabel(QStringLiteral("淘宝数据同步"), this);
    m_lblTitle->setFont(SkinFont(12, 800));
    m_lblTitle->SetTextColor(0x3C3C3C);
    const CString folder = CSkinPaint::GetAppPath() + u"\\Skin2\\dialog\\";
    for (int i = 0; i < 4; ++i) {
        const ActionLook& look = kActions[i];
        CSkinBtn* picture = new CSkinBtn(this);
        const CString base = folder + look.picture;
        picture->SetBitmaps(base + u"_normal.bmp", base + u"_on.bmp", base + u"_press.bmp",
                            base + u"_disable.bmp");
        picture->setObjectName(QString::number(look.pictureId));
        picture->setFocusPolicy(Qt::NoFocus);
        CSkinBtn* text = new CSkinBtn(this);
        text->setText(QStringOf(look.text));
        text->setObjectName(QString::number(look.textId));
        text->setFocusPolicy(Qt::NoFocus);
        m_btnPicture[i] = picture;
        m_btnText[i] = text;
        const int action = i + 1;
        connect(picture, &QPushButton::clicked, this, [this, action] { RunAction(action); });
        connect(text, &QPushButton::clicked, this, [this, action] { RunAction(action); });
    }
    // The other pictures of the page's skin, loaded once with it.
    for (const char16_t* path :
         {u"\\Skin2\\bgline.bmp", u"\\Skin2\\topbgR.jpg", u"\\Skin2\\elseoprate.bmp"}) {
        CSkinImageCache::GetInstance()->GetBitmap(path);
    }
    m_strAccount.Empty();
}

CTBSyncDlg::~CTBSyncDlg() = default;

CSkinBtn* CTBSyncDlg::PictureButton(int action) const {
    return action >= 1 && action <= 4 ? m_btnPicture[action - 1] : nullptr;
}

CSkinBtn* CTBSyncDlg::TextButton(int action) const {
    return action >= 1 && action <= 4 ? m_btnText[action - 1] : nullptr;
}

bool CTBSyncDlg::HasSession() {
    m_strAccount = m_context.GetTBAccount();
    return !m_strAccount.IsEmpty();
}

void CTBSyncDlg::ShowLogin(int action) {
    CTBLoginDlg login(this, action, window());
    login.exec();
}

void CTBSyncDlg::SetSession(const CString& account) {
    m_strAccount = account;
    m_context.SetTBAccount(account);
}

void CTBSyncDlg::RunAction(int action) {
    switch (action) {
    case ActionShopInfo:
        OnShopInfo();
        break;
    case ActionItems:
        OnItems();
        break;
    case ActionOrders:
        OnOrders();
        break;
    case ActionRefunds:
        OnRefunds();
        break;
    default:
        break;
    }
}

void CTBSyncDlg::OnShopInfo() {
    if (m_bLogin) {
        OpenActionPage(ActionShopInfo);
    } else {
        ShowLogin(ActionShopInfo);
    }
}

void CTBSyncDlg::OnItems() {
    if (m_bLogin) {
        OpenActionPage(ActionItems);
    } else {
        ShowLogin(ActionItems);
    }
}

void CTBSyncDlg::OnOrders() {
    if (m_bLogin) {
        OpenActionPage(ActionOrders);
    } else {
        ShowLogin(ActionOrders);
    }
}

void CTBSyncDlg::OnRefunds() {
    // Refunds go by the main window's account, not by this hub's own login.
    if (HasSession()) {
        OpenActionPage(ActionRefunds);
    } else {
        ShowLogin(ActionRefunds);
    }
}

bool CTBSyncDlg::CheckSessionOrRelogin(QWidget* page, const CString& caption, const CString& text) {
    m_bReloginConfirmed = false;
    if (HasSession()) {
        return true;
    }
    if (ShowMsgBox(caption, text, 16, 0, page) == MSGBOX_RESULT_OK) {
        m_bReloginConfirmed = true;
        ShowLogin(ActionShopInfo);
    }
    return false;
}

void CTBSyncDlg::LayoutControls() {
    if (m_lblTitle == nullptr) {
        return;
    }
    const int W = width();
    const int H = height();
    m_lblTitle->setGeometry(QRect(QPoint(20, 5), QPoint(120 - 1, 29 - 1)));
    const int top = (H - 210) / 2;
    for (int i = 0; i < 4; ++i) {
        const int left = i % 2 == 0 ? W / 2 - 100 : W / 2 + 36;
        const int y = top + (i / 2) * kRowGap;
        m_btnPicture[i]->setGeometry(left, y, kPictureSize, kPictureSize);
        m_btnText[i]->setGeometry(left - 20, y + kPictureSize + 2, kPictureSize + 40, 20);
    }
}

void CTBSyncDlg::resizeEvent(QResizeEvent* event) {
    CFunctionPage::resizeEvent(event);
    LayoutControls();
    const QImage* title = CSkinImageCache::GetInstance()->GetBitmap(u"\\Skin2\\childtitle.bmp");
    if (title != nullptr) {
        CCommonTool::CutTitleBandCorners(this, *title, kTitleHeight, kKey);
    }
}

void CTBSyncDlg::paintEvent(QPaintEvent*) {
    QPainter dc(this);
    dc.fillRect(rect(), Qt::white);
    if (const QImage* title =
            CSkinImageCache::GetInstance()->GetBitmap(u"\\Skin2\\childtitle.bmp")) {
        CSkinPaint::DrawBitmapHorz3Alpha(dc, *title, QRect(0, 0, width(), kTitleHeight), kKey, 255,
                                         4);
    }
}

void CTBSyncDlg::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
        event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    CFunctionPage::keyPressEvent(event);
}
