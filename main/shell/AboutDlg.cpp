/*
 * Shows a modal box of title, version, web link and two notice lines over a skin picture. The
 * constructor only creates and connects the controls; OnInitDialog loads the picture, fills in the
 * texts and sets the size and positions, so it has to run before the box appears, and DoModal sees
 * to that. paintEvent then builds the whole surface in memory and takes the window's shape from
 * the same image.
 */
#include "AboutDlg.h"

#include "CommonTool.h"
#include "Profile.h"
#include "QtText.h"
#include "ShellModal.h"
#include "SkinBitmapButton.h"
#include "SkinBtn.h"
#include "SkinFonts.h"
#include "SkinImage.h"
#include "SkinImageCache.h"
#include "SkinLabel.h"
#include "WebServiceHosts.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

namespace {

constexpr const char16_t* kIniFile = u"\\AWMain.ini";
constexpr const char16_t* kBackground = u"\\skin2\\about_bk.bmp";

} // namespace

CAboutDlg::CAboutDlg(QWidget* parent)
    : CMessageWindow<QDialog>(parent, Qt::Dialog | Qt::FramelessWindowHint) {
    setModal(true);
    // Qt no longer clears the widget before painting, so paintEvent has to cover every pixel
    // itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFont(SkinFontNormal());
    m_hFontTitle = SkinFont(12, 700);
    m_btnClose = new CSkinBtn(this);
    m_btnLink = new CSkinBtn(this);
    m_btnOK = new CSkinBitmapButton(QStringLiteral("确定"), this);
    m_lblVersion = new CSkinLabel(this);
    m_lblNotice1 = new CSkinLabel(this);
    m_lblNotice2 = new CSkinLabel(this);
    for (QPushButton* button :
         std::initializer_list<QPushButton*>{m_btnClose, m_btnLink, m_btnOK}) {
        // Inside a QDialog push buttons are auto-default; with that off, QDialog has no button to
        // click when Return is pressed.
        button->setAutoDefault(false);
    }
    // The result 2 keeps this button apart from QDialog's own Accepted (1) and Rejected (0).
    connect(m_btnClose, &QPushButton::clicked, this, [this]() { done(2); });
    connect(m_btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_btnLink, &QPushButton::clicked, this,
            []() { CCommonTool::OpenUrl(CWebServiceHosts::GetMakerWebHost()); });
}

CAboutDlg::~CAboutDlg() {
    // The pointer is null until OnInitDialog has run, so a box that was built but never prepared
    // gives nothing back to the cache.
    if (m_pImgBk != nullptr) {
        CSkinImageCache::GetInstance()->RemoveImage(kBackground);
    }
}

QString CAboutDlg::VersionText() {
    CString text;
    text.Format(u"%s V%s", u"Lumaro", CCommonTool::GetFileVersion());
    return QStringOf(text);
}

void CAboutDlg::OnInitDialog() {
    setWindowTitle(QStringLiteral("关于"));
    m_pImgBk = CSkinImageCache::GetInstance()->GetImage(kBackground);
    m_btnLink->setText(QStringOf(CWebServiceHosts::GetMakerWebHost()));
    m_btnLink->SetTextColors(RGB(0, 0, 0), RGB(0, 0, 200));
    m_btnLink->SetFontStyle(400, TRUE);
    m_btnLink->SetTextLeftAlign(TRUE);
    m_btnLink->SetBtnCursor(nullptr);
    m_btnClose->SetBitmaps(
        u"\\Skin2\\login\\login_btn_close_normal.bmp", u"\\Skin2\\login\\login_btn_close_over.bmp",
        u"\\Skin2\\login\\login_btn_close_down.bmp", u"\\Skin2\\login\\login_btn_close_normal.bmp");
    m_lblVersion->setText(VersionText());
    m_lblNotice1->setText(QStringOf(GetPrivateProfileString(
        u"ABOUT", u"Notice1", u"本软件为小商铺的进销存与记账软件。", kIniFile)));
    m_lblNotice2->setText(QStringOf(GetPrivateProfileString(
        u"ABOUT", u"Notice2", u"版权所有，未经许可不得复制或传播。", kIniFile)));
    resize(Width, Height);
    const QRect client = rect();
    // QRect::right() is x + width - 1, hence the + 1: at 380 wide the close button starts at 380 -
    // 35 = 345 and ends flush with the edge. The OK button below spans x 280 to 364 and y 234 to
    // 257, which makes it 85 by 24.
    m_btnClose->setGeometry(client.right() + 1 - 35, client.top(), 35, 24);
    m_btnOK->setGeometry(QRect(QPoint(client.right() + 1 - 100, client.bottom() + 1 - 34),
                               QPoint(client.right() - 15, client.bottom() - 10)));
    m_lblVersion->setGeometry(30, 120, 320, 18);
    m_btnLink->setGeometry(30, 144, 240, 18);
    m_lblNotice1->setGeometry(30, 176, 330, 18);
    m_lblNotice2->setGeometry(30, 196, 330, 18);
}

int CAboutDlg::DoModal() {
    OnInitDialog();
    return RunShellModal(*this);
}

void CAboutDlg::paintEvent(QPaintEvent*) {
    QImage memory(size(), QImage::Format_RGB32);
    {
        // The inner block ends this painter before the finished image is read for the window
        // region and copied to the screen.
        QPainter dc(&memory);
        dc.fillRect(rect(), QColor(0xFF, 0x00, 0xFF));
        if (m_pImgBk != nullptr) {
            m_pImgBk->Draw(&dc, 0, 0);
        }
        dc.setFont(m_hFontTitle);
        dc.setPen(QColor(250, 250, 250));
        CString title;
        title.Format(u"关于%s", u"Lumaro");
        dc.drawText(QPoint(12, 8 + dc.fontMetrics().ascent()), QStringOf(title));
    }
    CCommonTool::SetWindowRegionFromCorners(this, memory, 0xFF00FF, 3);
    QPainter screen(this);
    screen.drawImage(0, 0, memory);
}

void CAboutDlg::mousePressEvent(QMouseEvent* event) {
    // Any free point drags the box.
    if (event->button() == Qt::LeftButton && windowHandle() != nullptr) {
        // The window system carries out the move from here; windowHandle() is null as long as the
        // box has no native window.
        windowHandle()->startSystemMove();
    }
    CMessageWindow<QDialog>::mousePressEvent(event);
}
