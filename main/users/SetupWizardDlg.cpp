#include "SetupWizardDlg.h"

#include "CommonTool.h"
#include "PageContext.h"
#include "ProgramFolder.h"
#include "QtText.h"
#include "SkinBitmapButton.h"
#include "SkinBtn.h"
#include "SkinFonts.h"
#include "SkinImage.h"
#include "SkinImageCache.h"
#include "TrayMenuHook.h"
#include "WizardPages.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

#include <algorithm>
#include <cstdio>

namespace {

constexpr COLORREF kKey = 0xFF00FF;
constexpr int kCorner = 3;

CString SkinPath(const char16_t* relative) {
    CCommonTool tool;
    return tool.GetAppPath() + relative;
}

} // namespace

CSetupWizardDlg::CSetupWizardDlg(CPageContext& context, QWidget* parent)
    : CMessageWindow<QDialog>(parent,
                              Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      m_context(context) {
    setModal(true);
    setFont(SkinFontNormal());
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_pImgBk = CSkinImageCache::GetInstance()->GetImage(u"\\skin2\\wizard_bk.bmp");
    m_btnPrev = new CSkinBitmapButton(QStringLiteral("上一步(&B)"), this);
    m_btnFinish = new CSkinBitmapButton(QStringLiteral("确定(&O)"), this);
    m_btnNext = new CSkinBitmapButton(QStringLiteral("下一步(&N)"), this);
    m_btnClose = new CSkinBtn(this);
    m_btnMin = new CSkinBtn(this);
    for (CSkinBitmapButton* button : {m_btnPrev, m_btnFinish, m_btnNext}) {
        button->setAutoDefault(false);
        button->setDefault(false);
        button->installEventFilter(this);
    }
    for (CSkinBtn* button : {m_btnClose, m_btnMin}) {
        button->setFocusPolicy(Qt::NoFocus);
    }
    connect(m_btnNext, &QPushButton::clicked, this, &CSetupWizardDlg::OnNext);
    connect(m_btnPrev, &QPushButton::clicked, this, &CSetupWizardDlg::OnPrev);
    connect(m_btnFinish, &QPushButton::clicked, this, &CSetupWizardDlg::OnFinish);
    connect(m_btnClose, &QPushButton::clicked, this, &CSetupWizardDlg::OnCloseWizard);
    connect(m_btnMin, &QPushButton::clicked, this, &CSetupWizardDlg::MinimizeToTray);
    OnInitDialog();
}

CSetupWizardDlg::~CSetupWizardDlg() {
    RemoveTrayIcon();
}

void CSetupWizardDlg::OnInitDialog() {
    setWindowTitle(QStringLiteral("欢迎登录Lumaro"));
    m_btnClose->SetBitmaps(SkinPath(u"\\Skin2\\login\\login_btn_close_normal.bmp"),
                           SkinPath(u"\\Skin2\\login\\login_btn_close_over.bmp"),
                           SkinPath(u"\\Skin2\\login\\login_btn_close_down.bmp"),
                           SkinPath(u"\\Skin2\\login\\login_btn_close_normal.bmp"));
    m_btnMin->SetBitmaps(SkinPath(u"\\Skin2\\login\\login_btn_min-normal.bmp"),
                         SkinPath(u"\\Skin2\\login\\login_btn_min-over.bmp"),
                         SkinPath(u"\\Skin2\\login\\login_btn_min-down.bmp"),
                         SkinPath(u"\\Skin2\\login\\login_btn_min-normal.bmp"));
    m_btnPrev->hide();
    m_btnFinish->hide();
    m_btnNext->show();
    m_pModePage = new CWizardModePage(m_context, this);
    m_pIndustryPage = new CWizardIndustryPage(m_context, this);
    m_pAccountPage = new CWizardAccountPage(m_context, this);
    m_pShopInfoPage = new CWizardShopInfoPage(m_context, this);
    m_pIndustryPage->hide();
    m_pAccountPage->hide();
    m_pShopInfoPage->hide();
    resize(Width, Height);
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        move(screen->availableGeometry().center() - QPoint(Width / 2, Height / 2));
    }
    PlaceControls();
}

void CSetupWizardDlg::PlaceControls() {
    const int l = 0;
    const int t = 0;
    const int r = width();
    const int b = height();
    auto span = [](QWidget* widget, int left, int top, int right, int bottom) {
        widget->setGeometry(QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)));
    };
    span(m_btnClose, r - 35, t, r, t + 24);
    span(m_btnMin, r - 67, t, r - 35, t + 24);
    span(m_btnNext, r - 95, b - 34, r - 15, b - 10);
    span(m_btnFinish, r - 95, b - 34, r - 15, b - 10);
    span(m_btnPrev, l + 15, b - 34, l + 95, b - 10);
    for (QWidget* page :
         {static_cast<QWidget*>(m_pModePage), static_cast<QWidget*>(m_pIndustryPage),
          static_cast<QWidget*>(m_pAccountPage), static_cast<QWidget*>(m_pShopInfoPage)}) {
        span(page, l + 1, t + 94, r - 1, b - 45);
    }
}

void CSetupWizardDlg::resizeEvent(QResizeEvent* event) {
    CMessageWindow<QDialog>::resizeEvent(event);
    PlaceControls();
    CutRegion();
}

void CSetupWizardDlg::CutRegion() {
    QImage drawn(size(), QImage::Format_RGB32);
    drawn.fill(QColor(0xFF, 0x00, 0xFF));
    if (m_pImgBk != nullptr) {
        QPainter dc(&drawn);
        m_pImgBk->Draw(&dc, 0, 0);
    }
    CCommonTool::SetWindowRegionFromCorners(this, drawn, kKey, kCorner);
}

void CSetupWizardDlg::paintEvent(QPaintEvent*) {
    QPainter dc(this);
    dc.fillRect(rect(), QColor(0xFF, 0x00, 0xFF));
    if (m_pImgBk != nullptr) {
        m_pImgBk->Draw(&dc, 0, 0);
    }
}

CWizardPage* CSetupWizardDlg::PageOfStep(int step) const {
    switch (step) {
    case 1:
        return m_pModePage;
    case 2:
        return m_pIndustryPage;
    case 3:
        return m_pAccountPage;
    default:
        return m_pShopInfoPage;
    }
}

void CSetupWizardDlg::ShowStep(int step) {
    step = std::clamp(step, 1, 4);
    if (step == 3) {
        step = 4; // the accounting page is never shown
    }
    m_nStep = step;
    m_pModePage->setVisible(step == 1);
    m_pIndustryPage->setVisible(step == 2);
    m_pAccountPage->hide();
    m_pShopInfoPage->setVisible(step == 4);
    m_btnPrev->setVisible(step != 1);
    m_btnFinish->setVisible(step == 4);
    m_btnNext->setVisible(step != 4);
}

void CSetupWizardDlg::OnNext() {
    if (m_nStep < 1 || m_nStep > 3) {
        return;
    }
    if (m_nStep == 2) {
        // The accounting page has nothing to ask: it is stored on the way past it.
        if (m_pIndustryPage->CheckAndSave() && m_pAccountPage->CheckAndSave()) {
            ShowStep(4);
        }
        return;
    }
    if (PageOfStep(m_nStep)->CheckAndSave()) {
        ShowStep(m_nStep + 1);
    }
}

void CSetupWizardDlg::OnPrev() {
    // From the shop page back past the page that is never shown.
    ShowStep(m_nStep == 4 ? 2 : m_nStep - 1);
}

void CSetupWizardDlg::OnFinish() {
    for (int step = 1; step <= 4; ++step) {
        if (!PageOfStep(step)->CheckAndSave()) {
            ShowStep(step);
            return;
        }
    }
    m_bEnding = true;
    RemoveTrayIcon();
    accept();
}

void CSetupWizardDlg::OnCloseWizard() {
    // An emptied industry makes the wizard run again at the next start.
    m_sysBll.SaveSystemInfo(m_context.m_db, u"Industry", u"");
    m_bEnding = true;
    RemoveTrayIcon();
    reject();
}

void CSetupWizardDlg::closeEvent(QCloseEvent* event) {
    if (!m_bEnding) {
        event->ignore();
        OnCloseWizard();
        return;
    }
    CMessageWindow<QDialog>::closeEvent(event);
}

void CSetupWizardDlg::MinimizeToTray() {
    if (!QSystemTrayIcon::isSystemTrayAvailable()) {
        showMinimized(); // no tray on this desktop
        return;
    }
    if (m_trayIcon == nullptr) {
        m_trayIcon = new QSystemTrayIcon(this);
        QIcon icon = QApplication::windowIcon();
        if (icon.isNull() && m_pImgBk != nullptr && m_pImgBk->GetHBitmap() != nullptr) {
            icon = QIcon(QPixmap::fromImage(m_pImgBk->GetHBitmap()->scaled(16, 16)));
        }
        m_trayIcon->setIcon(icon);
        m_trayIcon->setToolTip(QStringLiteral("Lumaro"));
        auto* menu = new QMenu(this);
        QAction* show = menu->addAction(QStringLiteral("显示主界面"));
        menu->addSeparator();
        QAction* quit = menu->addAction(QStringLiteral("退    出"));
        connect(menu, &QMenu::aboutToShow, this, [this, show, quit]() {
            show->setEnabled(!isVisible() || isMinimized());
            QWidget* modal = QApplication::activeModalWidget();
            quit->setEnabled(modal == nullptr || modal == this || modal->parentWidget() != this);
        });
        connect(show, &QAction::triggered, this, &CSetupWizardDlg::ShowFromTray);
        connect(quit, &QAction::triggered, this, &CSetupWizardDlg::OnCloseWizard);
        m_trayMenu = menu; // tracked with the mouse hook, see OnTrayMenu
        connect(m_trayIcon, &QSystemTrayIcon::activated, this, &CSetupWizardDlg::OnTrayActivated);
    }
    m_trayIcon->show();
    hide();
}

void CSetupWizardDlg::RemoveTrayIcon() {
    if (m_trayIcon != nullptr) {
        m_trayIcon->hide();
        m_trayIcon->deleteLater();
        m_trayIcon = nullptr;
    }
}

void CSetupWizardDlg::OnTrayMenu() {
    if (m_trayMenu != nullptr) {
        TrackTrayMenu(*m_trayMenu, QCursor::pos(), this);
    }
}

void CSetupWizardDlg::ShowFromTray() {
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
    RemoveTrayIcon();
}

void CSetupWizardDlg::OnTrayActivated(QSystemTrayIcon::ActivationReason reason) {
    if (reason == QSystemTrayIcon::Context) {
        OnTrayMenu();
        return;
    }
    if (reason != QSystemTrayIcon::DoubleClick) {
        return;
    }
    if (!isVisible()) {
        ShowFromTray();
    } else if (isMinimized()) {
        showNormal();
        raise();
        activateWindow();
        RemoveTrayIcon();
    } else {
        if (QWidget* popup = QApplication::activeModalWidget(); popup != nullptr && popup != this) {
            popup->hide();
        }
        hide();
    }
}

bool CSetupWizardDlg::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (auto* button = qobject_cast<QPushButton*>(watched); button != nullptr) {
                button->click();
            }
            return true;
        }
        if (key == Qt::Key_Escape) {
            return true;
        }
    }
    return CMessageWindow<QDialog>::eventFilter(watched, event);
}

void CSetupWizardDlg::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
        event->accept();
        return;
    }
    CMessageWindow<QDialog>::keyPressEvent(event);
}

void CSetupWizardDlg::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && event->position().y() < 94) {
        m_bDragging = true;
        m_dragOffset = event->globalPosition().toPoint() - frameGeometry().topLeft();
    }
    CMessageWindow<QDialog>::mousePressEvent(event);
}

void CSetupWizardDlg::mouseMoveEvent(QMouseEvent* event) {
    if (m_bDragging && (event->buttons() & Qt::LeftButton)) {
        move(event->globalPosition().toPoint() - m_dragOffset);
    }
    CMessageWindow<QDialog>::mouseMoveEvent(event);
}

void CSetupWizardDlg::mouseReleaseEvent(QMouseEvent* event) {
    m_bDragging = false;
    CMessageWindow<QDialog>::mouseReleaseEvent(event);
}

bool RunSetupWizard(CPageContext& context, QWidget* parent) {
    CSetupWizardDlg wizard(context, parent);
    if (wizard.exec() != QDialog::Accepted) {
        return false;
    }
    // The app list of the former industry no longer fits.
    const CString path = ResolveProgramPath(u"\\upgrade\\appstoreUser.xml");
    std::remove(path.ToUtf8().c_str());
    return true;
}
