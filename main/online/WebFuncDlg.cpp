#include "WebFuncDlg.h"

#include "CommonTool.h"
#include "ControlId.h"
#include "LogLine.h"
#include "PageContext.h"
#include "QtText.h"
#include "SkinBtn.h"
#include "SkinImage.h"
#include "SkinImageCache.h"
#include "SkinPaint.h"
#include "WebBrowser2.h"
#include "WebSettings.h"
#include "WindowTimer.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QUrl>
#include <QWindow>

#include <exception>

namespace {

constexpr const char16_t* kCalculator = u"计算器";
constexpr const char16_t* kKeepsScrollBars = u"特价机票酒店";
constexpr UINT kVirtualKeyEquals = 187; // VK_OEM_PLUS, the "=" and "+" key
constexpr LRESULT kSkinAnswer = 0x534B0000;
constexpr int kTitleBar = 24;
const QColor kInsideColour(0xF7, 0xFC, 0xFF); // colour reference 0xFFFCF7
const QColor kTitleColour(0x28, 0x32, 0x64);  // colour reference 0x643228

CString UserGuideUrl() {
    return CWebSettings::GetString(u"UserGuideUrl", u"http://www.lumaro.invalid/zhinan/");
}

bool IsWebAddress(const CString& url) {
    const QString scheme = QUrl(QStringOf(url).trimmed()).scheme().toLower();
    return scheme == QStringLiteral("http") || scheme == QStringLiteral("https");
}

} // namespace

CWebFuncDlg::CWebFuncDlg(CPageContext& context, const CString& name)
    : CMessageWindow<QDialog>(nullptr, Qt::Window | Qt::FramelessWindowHint), m_context(context),
      m_strName(name) {
    LoadFuncInfo();
    setAttribute(Qt::WA_NoSystemBackground); // painted whole, never erased
    setFixedSize(m_nWidth, m_nHeight);
    m_browser = CWebBrowser2::Create(this);
    SetDlgCtrlID(m_browser, IDC_BROWSER);
    m_btnMin = new CSkinBtn(this);
    SetDlgCtrlID(m_btnMin, IDC_MIN);
    m_btnClose = new CSkinBtn(this);
    SetDlgCtrlID(m_btnClose, IDC_CLOSE);
    m_btnLoading = new CSkinBtn(this);
    SetDlgCtrlID(m_btnLoading, IDC_LOADING);
    m_btnLoading->setText(QStringLiteral("页面加载中..."));
    m_btnLoading->SetBtnCursor(nullptr);
    m_btnLoading->setFocusPolicy(Qt::NoFocus);
    m_btnLoading->resize(m_btnLoading->fontMetrics().horizontalAdvance(m_btnLoading->text()) + 16,
                         kTitleBar);
    connect(m_btnClose, &QPushButton::clicked, this, &CWebFuncDlg::OnClose);
    connect(m_btnMin, &QPushButton::clicked, this, &CWebFuncDlg::OnMinimize);
    connect(m_browser, &CWebBrowser2::DocumentComplete, this, &CWebFuncDlg::OnDocumentComplete);
    m_browser->SetKeyFilter([this](QKeyEvent& key) { return PreTranslateKey(key); });
    for (QWidget* button : {static_cast<QWidget*>(m_btnMin), static_cast<QWidget*>(m_btnClose)}) {
        button->installEventFilter(this);
    }
    OnInitDialog();
}

CWebFuncDlg::~CWebFuncDlg() {
    m_browser->Quit();
}

void CWebFuncDlg::LoadFuncInfo() {
    m_strUrl.Empty();
    m_nWidth = 0;
    m_nHeight = 0;
    try {
        CppSQLite3Query query = m_context.m_sysBll.GetFuncByName(m_context.m_db, m_strName);
        if (!query.eof()) {
            m_strUrl = query.getStringField(u"FuncURL", u"");
            m_nWidth = query.getIntField(u"Width", 0);
            m_nHeight = query.getIntField(u"Height", 0);
        }
    } catch (const std::exception&) {
        WriteLogLine(u"读取网页功能失败：" + m_strName);
    }
    m_nWidth += 24;
    m_nHeight += 31;
}

void CWebFuncDlg::OnInitDialog() {
    m_browser->setFocus();
    m_browser->put_Silent(TRUE);
    hide();
    LoadSkins();
}

void CWebFuncDlg::LoadSkins() {
    const CString folder = CSkinPaint::GetAppPath() + u"\\Skin2\\main\\";
    m_btnClose->SetBitmaps(folder + u"btn_close_normal.bmp", folder + u"btn_close_on.bmp",
                           folder + u"btn_close_press.bmp", folder + u"btn_close_normal.bmp");
    m_btnMin->SetBitmaps(folder + u"btn_min_normal.bmp", folder + u"btn_min_on.bmp",
                         folder + u"btn_min_press.bmp", folder + u"btn_min_normal.bmp");
    m_pImgBk = CSkinImageCache::GetInstance()->GetImage(u"\\skin2\\standard\\windowbk.bmp");
}

bool CWebFuncDlg::IsCalculator() const {
    return m_strName == kCalculator;
}

void CWebFuncDlg::ShowPage() {
    setWindowTitle(QStringLiteral("Lumaro-") + QStringOf(m_strName));
    showNormal();
    CentreOnScreen();
    raise();
    activateWindow();
    if (m_bNavigate) {
        m_browser->setGeometry(1, kTitleBar, 1, 1);
        // Addresses of the app catalogue: only web pages, never files or scripts.
        if (IsWebAddress(m_strUrl)) {
            m_browser->Navigate(m_strUrl);
        } else if (!m_strUrl.IsEmpty()) {
            WriteLogLine(u"网页功能的地址不是网页，未打开：" + m_strName);
        }
        m_bNavigate = false;
    }
}

void CWebFuncDlg::OnClose() {
    hide();
}

void CWebFuncDlg::OnMinimize() {
    showMinimized();
}

void CWebFuncDlg::OnDocumentComplete() {
    m_btnLoading->hide();
    m_browser->setGeometry(1, kTitleBar, width() - 2, height() - kTitleBar - 2);
    if (!m_browser->HasDocument()) {
        return;
    }
    if (isVisible()) {
        m_browser->show();
        m_browser->setFocus();
    } else {
        m_browser->hide();
    }
    PrepareDocument();
    if (IsCalculator()) {
        SetTimer(this, TimerClick, TimerClickMs);
    }
}

void CWebFuncDlg::PrepareDocument() {
    if (!m_browser->HasBody()) {
        return;
    }
    show();
    if (m_strName != kKeepsScrollBars) {
        m_browser->put_BodyScroll(u"no");
    }
}

void CWebFuncDlg::OnHelp() {
    CCommonTool::OpenUrl(UserGuideUrl());
}

void CWebFuncDlg::OnTimer(UINT_PTR id) {
    if (id != TimerClick) {
        return;
    }
    KillTimer(this, TimerClick);
    // A click into the page without moving the cursor: a synthetic press and release.
    const QRect screen(m_browser->mapToGlobal(QPoint(0, 0)), m_browser->size());
    if (screen.left() > 0 && screen.top() + screen.height() > 0) {
        m_browser->SendClick(QPoint(40, 50));
    }
}

LRESULT CWebFuncDlg::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_USER) {
        return kSkinAnswer;
    }
    return CMessageReceiver::OnMessage(message, wParam, lParam);
}

bool CWebFuncDlg::PreTranslateKey(QKeyEvent& key) {
    switch (key.key()) {
    case Qt::Key_Escape:
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (focusWidget() == m_btnClose) {
            OnClose();
        }
        if (IsCalculator()) {
            m_browser->SendVirtualKey(kVirtualKeyEquals);
        }
        return true;
    case Qt::Key_Tab:
        focusNextChild();
        return true;
    case Qt::Key_F1:
        OnHelp();
        return true;
    default:
        return false;
    }
}

bool CWebFuncDlg::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && PreTranslateKey(*static_cast<QKeyEvent*>(event))) {
        return true;
    }
    return CMessageWindow<QDialog>::eventFilter(watched, event);
}

void CWebFuncDlg::keyPressEvent(QKeyEvent* event) {
    if (PreTranslateKey(*event)) {
        event->accept();
        return;
    }
    CMessageWindow<QDialog>::keyPressEvent(event);
}

void CWebFuncDlg::mousePressEvent(QMouseEvent* event) {
    // A press anywhere on the window's own surface drags it.
    if (event->button() == Qt::LeftButton && windowHandle() != nullptr) {
        windowHandle()->startSystemMove();
    }
    CMessageWindow<QDialog>::mousePressEvent(event);
}

void CWebFuncDlg::resizeEvent(QResizeEvent* event) {
    CMessageWindow<QDialog>::resizeEvent(event);
    CentreOnScreen();
}

void CWebFuncDlg::CentreOnScreen() {
    const QScreen* where = screen() != nullptr ? screen() : QGuiApplication::primaryScreen();
    if (where == nullptr) {
        return;
    }
    const QRect area = where->geometry();
    const QPoint place(area.left() + (area.width() - m_nWidth) / 2,
                       area.top() + (area.height() - m_nHeight) / 2);
    if (pos() != place) {
        move(place);
    }
}

void CWebFuncDlg::PlaceControls() {
    const int w = width();
    const int h = height();
    m_btnClose->setGeometry(w - 36, 0, 36, kTitleBar);
    m_btnMin->setGeometry(w - 64, 0, 28, kTitleBar);
    m_browser->setGeometry(1, kTitleBar, w - 2, h - kTitleBar - 2);
    const int noticeWidth = m_btnLoading->width();
    m_btnLoading->setGeometry(m_nWidth / 2 - noticeWidth / 2, m_nHeight / 2 - 12, noticeWidth,
                              kTitleBar);
}

void CWebFuncDlg::paintEvent(QPaintEvent*) {
    const int w = width();
    const int h = height();
    QImage buffer(size(), QImage::Format_RGB32);
    {
        QPainter dc(&buffer);
        dc.fillRect(buffer.rect(), ToQColor(SKIN_KEY_COLOR));
        dc.fillRect(QRect(1, 10, w - 2, h - 20), kInsideColour);
        if (m_pImgBk != nullptr && m_pImgBk->GetHBitmap() != nullptr) {
            m_pImgBk->DrawNineGrid(&dc, 0, 0, w, h, 25, 40, 10, 50);
        }
        const QString title = windowTitle();
        if (!title.isEmpty()) {
            QFont font(QStringLiteral("宋体"));
            font.setPointSize(10);
            dc.setFont(font);
            dc.setPen(kTitleColour);
            const QRect box(QPoint(32, 7), QPoint(w - 60 - 1, 27 - 1));
            dc.drawText(box, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                        QFontMetrics(font).elidedText(title, Qt::ElideRight, box.width()));
        }
    }
    CCommonTool::SetWindowRegionFromCorners(this, buffer, SKIN_KEY_COLOR, 0);
    QPainter(this).drawImage(0, 0, buffer);
    PlaceControls();
    if (IsCalculator()) {
        SetTimer(this, TimerClick, TimerClickMs);
    }
}
