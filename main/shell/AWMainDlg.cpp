/*
 * Runs the frameless main window from start to end: OnInitDialog opens two databases, takes the
 * login and builds the tab bar and home page, DoModal runs the event loop, and Shutdown stops
 * background work and closes the databases. OpenFunction turns a function name into a message,
 * dialog, free window, web page or tab page. Tab notices return through OnMessage, which shows,
 * hides or deletes the pages, with the home panel filling the same area when none is shown.
 * RecalcLayout places the controls by hand, and PaintFrame draws around them. Both follow
 * m_bLocked and the user's rights.
 */
#include "AWMainDlg.h"

#include "AccountSetDB.h"
#include "AppItem.h"
#include "AutoCompleteEdit.h"
#include "BaseBLL.h"
#include "CommonTool.h"
#include "FunctionPage.h"
#include "FunctionPages.h"
#include "FunctionTable.h"
#include "GlobalHotKeys.h"
#include "HomePage.h"
#include "LockScreenDlg.h"
#include "LogLine.h"
#include "MainHomeHost.h"
#include "MainMenuDlg.h"
#include "MainPickerData.h"
#include "MainTabBar.h"
#include "MainTimers.h"
#include "MainWorkers.h"
#include "MessageIds.h"
#include "MsgBoxDlg.h"
#include "NoticeDlg.h"
#include "PPToolTip.h"
#include "PopupHost.h"
#include "ProdListCache.h"
#include "ProductsBLL.h"
#include "Profile.h"
#include "QtText.h"
#include "RowHeightDelegate.h"
#include "SetupWizardDlg.h"
#include "SkinBtn.h"
#include "SkinDateDrop.h"
#include "SkinFonts.h"
#include "SkinImage.h"
#include "SkinImageCache.h"
#include "SkinPaint.h"
#include "UserDialogs.h"
#include "UserLoginDlg.h"
#include "Util.h"

#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QSessionManager>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

// Set by the constructor and cleared by the destructor only if it still points to that same
// window, so code that uses it must allow for null.
CAWMainDlg* g_pMainDlg = nullptr;

namespace {

const char16_t* const kIniFile = u"\\AWMain.ini";
// A double click in this band at the top toggles the maximised state.
constexpr int kDoubleClickBand = 80;
// The floor for resizing by hand. It replaces the smaller kSmallestWidth and kSmallestHeight, set
// by OnInitDialog, from the first press on a border.
constexpr int kMinimumWidth = 800;
constexpr int kMinimumHeight = 600;
// Smaller than this the home page's shortcuts are cut and the top bar's right-hand buttons
// run into the menu buttons: a page area of 700 by 450, the home page's smallest layout.
constexpr int kSmallestWidth = 711;
// Both sums follow the margins in PageArea: 711 - 6 - 5 = 700 and 560 - 78 - 32 = 450. A change to
// those margins has to be carried over here.
constexpr int kSmallestHeight = 560;

void Place(QWidget* control, int x, int y, int width, int height) {
    control->setGeometry(x, y, width, height);
}

} // namespace

// Prints a startup step to stderr, but only when the environment variable is exactly "1". The
// flush puts each line out at once, so a process that waits for a step sees it without delay.
void TraceStartup(const char* event) {
    const char* trace = std::getenv("LUMARO_TEST_TRACE");
    if (trace != nullptr && std::strcmp(trace, "1") == 0) {
        std::fprintf(stderr, "lumaro: %s\n", event);
        std::fflush(stderr);
    }
}

// Creates the widgets and connects them but reads no database; pictures, texts, tab bar and home
// page wait for OnInitDialog, after the login. Until then m_tabBar and m_pHomeDlg are null, which
// is why many methods test them first.
CAWMainDlg::CAWMainDlg(QWidget* parent) : CMessageWindow<QDialog>(parent) {
    g_pMainDlg = this;
    // The date boxes of every page draw their drop button in the skin.
    CSkinDateDrop::AttachToEveryDateBox();
    m_fonts[0] = SkinFont(12, 400);
    m_fonts[1] = SkinFont(12, 400);
    m_fonts[2] = SkinFont(12, 400, true);
    // The three pointers lead into the m_fonts member array, so they stay valid as long as the
    // window does and must not be deleted.
    m_pFontNormal = &m_fonts[0];
    m_pFontText = &m_fonts[1];
    m_pFontUnderline = &m_fonts[2];
    m_fontBold = SkinFont(13, 700);
    SetRightPrompt([](const CString& caption, const CString& text) {
        ShowMsgBox(caption, text, MSGBOX_ICON_WARNING, MSGBOX_BUTTONS_OK, nullptr);
    });
    SetFeedbackRunner([this] { RunQuestionDlg(); });
    // The program paints its own caption and frame.
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowMinMaxButtonsHint);
    // Qt no longer clears the background before a paint, so paintEvent has to cover every pixel.
    // It does so by copying an image of the whole window.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Without tracking, Qt reports moves only while a button is down, and mouseMoveEvent could not
    // change the cursor as the pointer passes over a border.
    setMouseTracking(true);
    // The workers are handed the addresses of the two flags, not their values. ClearSearchDropList
    // reads m_bBusy before it touches the list.
    m_workers = std::make_unique<CMainWorkers>(this, &m_bBusy, &m_bMsgCountRunning);
    CreateControls();
    CPopupHost::SetMainWindow(this);
    // On the application object, the filter sees the events of all windows, not just this one. It
    // is installed after CreateControls because eventFilter compares the receiver with
    // m_editSearch.
    qApp->installEventFilter(this);
    connect(qApp, &QGuiApplication::commitDataRequest, this,
            [this](QSessionManager&) { OnEndSession(); });
}

// Takes back what the constructor and OnInitDialog registered globally, then frees pages, function
// items and notices while the members are still whole. The window and data source are withdrawn
// only if they are still this window's own, so a successor's registration is left alone.
CAWMainDlg::~CAWMainDlg() {
    // Comes first so that events raised by the deletions below no longer enter eventFilter.
    qApp->removeEventFilter(this);
    if (CPopupHost::MainWindow() == this) {
        CPopupHost::SetMainWindow(nullptr);
    }
    if (m_pickerData != nullptr && CPopupHost::DataSource() == m_pickerData.get()) {
        CPopupHost::SetDataSource(nullptr);
    }
    // Pages first: they may still reach the context while they go.
    delete m_tabBar;
    // The deletion may have side effects that ask for the active page, and FindTabWindow,
    // ActivateTab, OpenFunction and GetActivePage take a null m_tabBar as "no tabs".
    m_tabBar = nullptr;
    ClearFunctionList();
    m_arrIconUrls.RemoveAll();
    // Does nothing when DoModal has already shut down. It does the work here when the start was
    // given up and DoModal never ran.
    Shutdown();
    // The pop-ups still open; each leaves the (already emptied) stack as it goes.
    const std::vector<QPointer<CNoticeDlg>> notices = std::move(m_arrNoticeWnds);
    m_arrNoticeWnds.clear();
    // A QPointer turns null when its notice has already been destroyed, even by an earlier round
    // of this loop, and deleting null is harmless.
    for (const QPointer<CNoticeDlg>& notice : notices) {
        delete notice.data();
    }
    if (g_pMainDlg == this) {
        g_pMainDlg = nullptr;
    }
}

CString CAWMainDlg::MainCaption() {
    return CString(u"Lumaro") + CCommonTool::GetFileVersion();
}

bool CAWMainDlg::OpenDataBase(CString& error) {
    CAccountSetDB accountSet(m_db, m_dbWeb);
    return accountSet.OpenDataBase(error);
}

void CAWMainDlg::CloseDataBases() {
    try {
        m_db.close();
        m_dbWeb.close();
    } catch (const CppSQLite3Exception& e) {
        WriteLogLine(e.errorMessage());
    }
}

// Makes the top bar's widgets without pictures, texts or positions; DressTopBar and RecalcLayout
// add those later. The count button shares its slot with the forum button, so a click on either
// does the same. Qt deletes them all with the window, their parent.
void CAWMainDlg::CreateControls() {
    m_btnClose = new CSkinBtn(this);
    m_btnMax = new CSkinBtn(this);
    m_btnMin = new CSkinBtn(this);
    m_btnSetupMenu = new CSkinBtn(this);
    m_btnBusinessMenu = new CSkinBtn(this);
    m_btnReportMenu = new CSkinBtn(this);
    m_editSearch = new CAutoCompleteEdit(this);
    m_btnSearch = new CSkinBtn(this);
    m_btnMainMenu = new CSkinBtn(this);
    m_btnQuestion = new CSkinBtn(this);
    m_btnForum = new CSkinBtn(this);
    m_btnHelp = new CSkinBtn(this);
    m_btnMsgCount = new CSkinBtn(this);
    m_btnOnlineUsers = new CSkinBtn(this);
    m_btnMsgCount->hide();
    m_btnOnlineUsers->hide();
    connect(m_btnClose, &QPushButton::clicked, this, &CAWMainDlg::OnCloseButton);
    connect(m_btnMax, &QPushButton::clicked, this, &CAWMainDlg::OnMaximizeButton);
    connect(m_btnMin, &QPushButton::clicked, this, &CAWMainDlg::OnMinimizeButton);
    connect(m_btnSetupMenu, &QPushButton::clicked, this, &CAWMainDlg::OnSetupMenu);
    connect(m_btnBusinessMenu, &QPushButton::clicked, this, &CAWMainDlg::OnBusinessMenu);
    connect(m_btnReportMenu, &QPushButton::clicked, this, &CAWMainDlg::OnReportMenu);
    connect(m_btnSearch, &QPushButton::clicked, this, &CAWMainDlg::OnPriceSearch);
    connect(m_btnForum, &QPushButton::clicked, this, &CAWMainDlg::OnForumButton);
    connect(m_btnMsgCount, &QPushButton::clicked, this, &CAWMainDlg::OnForumButton);
    connect(m_btnHelp, &QPushButton::clicked, this, &CAWMainDlg::OnButtonHelp);
    connect(m_btnQuestion, &QPushButton::clicked, this, &CAWMainDlg::OnFeedback);
    connect(m_btnMainMenu, &QPushButton::clicked, this, &CAWMainDlg::ShowMainMenu);
}

// Gives the top bar its pictures, texts and tooltips. OnInitDialog calls it once, after the login
// and before the first layout. The count button is left hidden and without text, and as long as
// its text is empty RecalcLayout keeps no room for it.
void CAWMainDlg::DressTopBar() {
    // The window's own buttons take no focus from a click: a focused skinned button is
    // drawn lit, and these would stay lit after the pointer left them.
    for (CSkinBtn* button : {m_btnClose, m_btnMax, m_btnMin}) {
        button->setFocusPolicy(Qt::NoFocus);
    }
    m_btnClose->SetBitmaps(
        u"\\Skin2\\main\\btn_close_normal.bmp", u"\\Skin2\\main\\btn_close_on.bmp",
        u"\\Skin2\\main\\btn_close_press.bmp", u"\\Skin2\\main\\btn_close_normal.bmp");
    m_btnClose->SetToolTipText(u"关闭");
    m_btnMax->SetBitmaps(u"\\Skin2\\main\\btn_max_normal.bmp", u"\\Skin2\\main\\btn_max_on.bmp",
                         u"\\Skin2\\main\\btn_max_press.bmp", u"\\Skin2\\main\\btn_max_on.bmp");
    m_btnMax->SetToolTipText(u"最大化");
    m_btnMin->SetBitmaps(u"\\Skin2\\main\\btn_min_normal.bmp", u"\\Skin2\\main\\btn_min_on.bmp",
                         u"\\Skin2\\main\\btn_min_press.bmp", u"\\Skin2\\main\\btn_min_on.bmp");
    m_btnMin->SetToolTipText(u"最小化");
    for (CSkinBtn* menu : {m_btnSetupMenu, m_btnBusinessMenu, m_btnReportMenu}) {
        menu->SetBitmaps(u"", u"\\skin2\\item.bk.bmp", u"\\skin2\\item.bk.bmp", u"");
    }
    m_editSearch->setFont(*m_pFontText);
    m_editSearch->Init(u"输入货品或拼音首字母");
    m_editSearch->SetOptions(32);
    m_btnSearch->SetBitmaps(u"\\Skin2\\btn_search_normal.bmp", u"\\Skin2\\btn_search_over.bmp",
                            u"\\Skin2\\btn_search_down.bmp", u"\\Skin2\\btn_search_normal.bmp");
    m_btnSearch->SetToolTipText(u"搜索货品价格");
    m_btnMainMenu->SetBitmaps(u"\\Skin2\\btn_mainmenu_normal.bmp",
                              u"\\Skin2\\btn_mainmenu_over.bmp", u"\\Skin2\\btn_mainmenu_down.bmp",
                              u"\\Skin2\\btn_mainmenu_normal.bmp");
    m_btnMainMenu->SetToolTipText(u"系统主菜单");
    // The picture carries the product's mark; the name is written beside it.
    m_btnMainMenu->setText(QStringLiteral("Lumaro"));
    m_btnMainMenu->SetTextLeftAlign(TRUE);
    m_btnMainMenu->SetTextOffset(30, 0);
    m_btnMainMenu->SetFontStyle(700, FALSE);
    m_btnMainMenu->SetFontHeight(14);
    m_btnMainMenu->SetTextColors(RGB(0x1F, 0x4E, 0x96), RGB(0x1F, 0x4E, 0x96));
    m_btnQuestion->SetIconBitmaps(u"\\Skin2\\main\\qa_normal.bmp", u"\\Skin2\\main\\qa_on.bmp", 5,
                                  1);
    m_btnQuestion->SetTextAlignRight(TRUE);
    m_btnQuestion->setText(QStringLiteral("提问"));
    m_btnQuestion->SetToolTipText(u"问题反馈");
    m_btnQuestion->show();
    m_btnForum->SetIconBitmaps(u"\\Skin2\\main\\bbs_normal.bmp", u"\\Skin2\\main\\bbs_On.bmp", 5,
                               1);
    m_btnForum->SetTextAlignRight(TRUE);
    m_btnForum->setText(QStringLiteral("论坛"));
    CString forumTip;
    forumTip.Format(u"进入%s论坛", u"Lumaro");
    m_btnForum->SetToolTipText(forumTip);
    m_btnMsgCount->SetFontStyle(400, TRUE);
    m_btnMsgCount->SetTextColors(0xFF0000, 0xFF0000);
    m_btnMsgCount->SetTextOffset(-3, 0);
    m_btnMsgCount->hide();
    m_btnHelp->SetIconBitmaps(u"\\Skin2\\main\\help_normal.bmp", u"\\Skin2\\main\\help_on.bmp", 5,
                              1);
    m_btnHelp->SetTextAlignRight(TRUE);
    m_btnHelp->setText(QStringLiteral("帮助"));
    m_btnHelp->SetToolTipText(u"在线帮助");
    m_btnSetupMenu->setText(QStringLiteral("设置"));
    m_btnSetupMenu->SetToolTipText(u"系统功能菜单");
    m_btnBusinessMenu->setText(QStringLiteral("业务"));
    m_btnBusinessMenu->SetToolTipText(u"业务功能菜单");
    m_btnReportMenu->setText(QStringLiteral("报表"));
    m_btnReportMenu->SetToolTipText(u"报表功能菜单");
}

// Takes the start through its steps in order: databases, login, wizard, settings, then the visible
// parts. False means the start was given up, and the databases are closed again on each of those
// paths. True leaves the window laid out but not shown; DoModal shows it.
bool CAWMainDlg::OnInitDialog() {
    CString error;
    if (!OpenDataBase(error)) {
        // Going on would run every page on a missing or half-made account set.
        CloseDataBases();
        ShowMsgBox(u"错误", CString(u"打开账套失败：") + error, MSGBOX_ICON_WARNING,
                   MSGBOX_BUTTONS_OK, nullptr);
        return false;
    }
    TraceStartup("databases open");
    CheckChartControl();

    {
        CUserLoginDlg login(m_db, m_dbWeb, this);
        // RaiseMainWindow reads this pointer while the login is up. The dialog lives on the stack,
        // so the pointer is reset as soon as DoModal returns, before the object goes out of scope.
        m_pLoginDlg = &login;
        TraceStartup("login shown");
        const int result = login.DoModal();
        m_pLoginDlg = nullptr;
        if (result != QDialog::Accepted) {
            TraceStartup("login cancelled");
            CloseDataBases();
            return false;
        }
        m_strUserName = login.m_strUserName;
        m_strUserID = login.m_strUserID;
        m_bIsAdmin = login.m_bIsAdmin ? 1 : 0;
    }
    TraceStartup("logged in");
    m_pickerData = std::make_unique<CMainPickerData>(m_db);
    // The pop-ups get a plain pointer while m_pickerData keeps ownership, so the destructor has to
    // withdraw it before the object goes.
    CPopupHost::SetDataSource(m_pickerData.get());
    AddOperateLog(u"111");
    if (!HasIndustry()) {
        TraceStartup("wizard shown");
        // A runner given to SetSetupWizardRunner takes the place of the built-in wizard, but only
        // if it was set before this point. Either one returns false when the user gives up.
        const bool finished =
            m_wizardRunner ? m_wizardRunner(*this, this) : RunSetupWizard(*this, this);
        if (!finished) {
            TraceStartup("wizard cancelled");
            CloseDataBases();
            return false;
        }
    }

    try {
        // Writes the default only when the setting is missing, so a stored choice is kept, and
        // does it before LoadSysSetting runs. A database error is logged and the start goes on.
        if (!m_sysBll.HasSysSetting(m_db, u"IsProdCode")) {
            m_sysBll.UpdateSysSetting(m_db, u"IsProdCode", u"1");
        }
    } catch (const CppSQLite3Exception& e) {
        WriteLogFormat(u"CAWMainDlg::OnInitDialog() %s", e.errorMessage());
    }
    LoadSysSetting();
    m_strShopName = m_sysBll.GetSystemInfo(m_db, u"CompanyName");
    InitRightXml();
    LoadFunctionList();

    const QImage* icon = CSkinImageCache::GetInstance()->GetBitmap(u"\\Skin2\\logo_64.bmp");
    if (icon != nullptr && !icon->isNull()) {
        // The picture's key colour is its background: the taskbar and the tray show the
        // logo alone.
        setWindowIcon(QIcon(QPixmap::fromImage(CSkinPaint::KeyOut(*icon, SKIN_KEY_COLOR))));
    }
    m_strSkinRoot = CCommonTool().GetAppPath(FALSE);
    setWindowTitle(QStringOf(MainCaption()));
    DressTopBar();

    // The bar has to exist before m_pHomeDlg is set: RecalcLayout tests only m_pHomeDlg and then
    // uses both.
    m_tabBar = new CMainTabBar(this);
    m_tabBar->Create(QRect(0, 50, 102, 30), this, CMainTabBar::kControlId);
    m_pHomePage = CHomePage::Create(std::make_unique<CMainHomeHost>(*this), this);
    if (m_pHomePage != nullptr) {
        m_pHomeDlg = m_pHomePage->Widget();
        m_pHomeDlg->show();
    }
    ShowStockNotice();
    StartMainTimers();

    m_toolTip = new CPPToolTip(this);
    m_toolTip->SetAutoHideTime(3000);
    m_toolTip->SetNotifyWindow(this, WM_UPGRADE_PROMPT);

    AddTrayIcon();
    RegisterHotKeys();
    m_bHotkeysOn = TRUE;
    const CString flag = GetPrivateProfileString(u"SYSCONFIG", u"VersionFlag", u"", kIniFile);
    m_sysBll.GetUserGUID(m_db, m_strUserGUID, flag.Left(255));
    m_bShowOnlineUsers = GetPrivateProfileInt(u"USERDATA", u"ShowOnLineUser", 0, kIniFile) != 0;
    m_btnOnlineUsers->SetTextLeftAlign(TRUE);
    m_btnOnlineUsers->setVisible(m_bShowOnlineUsers);
    if (m_bShowOnlineUsers) {
        m_btnOnlineUsers->SetBtnCursor(nullptr);
    }

    setMinimumSize(kSmallestWidth, kSmallestHeight);
    resize(DefaultWidth, DefaultHeight);
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        move(screen->availableGeometry().center() - QPoint(DefaultWidth / 2, DefaultHeight / 2));
    }
    if (GetPrivateProfileInt(u"SYSCONFIG", u"AUTOMAX", 0, kIniFile) != 0) {
        MaximizeToWorkArea(); // the restore goes back to the centred default
    }
    GetOnlineAccount(m_strOnlineUser, m_strOnlinePwd);
    ArmTimer(main_timer::AppStore, main_timer::AppStoreMs);
    // Qt holds back the resize event of a hidden window until it is shown, so the controls are
    // placed here without waiting for resizeEvent.
    RecalcLayout();
    m_editSearch->setFocus();
    return true;
}

bool CAWMainDlg::HasIndustry() {
    try {
        return m_sysBll.IsSelectIndustry(m_db);
    } catch (const CppSQLite3Exception& e) {
        // The wizard then asks again; it stores what it is told.
        WriteLogFormat(u"CAWMainDlg::OnInitDialog() %s", e.errorMessage());
        return false;
    }
}

void CAWMainDlg::SetSetupWizardRunner(SetupWizardRunner runner) {
    m_wizardRunner = std::move(runner);
}

// Shows the window and blocks until its finished signal arrives, then shuts down and returns the
// dialog's result. The databases are closed by the time the caller goes on.
int CAWMainDlg::DoModal() {
    QEventLoop loop;
    connect(this, &QDialog::finished, &loop, &QEventLoop::quit);
    show(); // the window keeps its own maximised rectangle
    TraceStartup("main window shown");
    // If the window was shut down before the loop starts, finished may already have been sent, and
    // exec() would wait for a signal that does not come again.
    if (!m_bShutDown) {
        loop.exec();
    }
    Shutdown();
    return result();
}

// Brings the program to the front. While the login is up it raises that dialog instead, since the
// main window is not shown yet. showNormal also brings back a minimised window.
void CAWMainDlg::RaiseMainWindow() {
    TraceStartup("raise requested");
    QWidget* window = m_pLoginDlg != nullptr ? static_cast<QWidget*>(m_pLoginDlg) : this;
    if (!window->isVisible() && window == this) {
        return; // not up yet: nothing to raise
    }
    window->showNormal();
    window->raise();
    window->activateWindow();
}

// ---- Function router ----

QWidget* CAWMainDlg::FindTabWindow(CString name) {
    return m_tabBar != nullptr ? m_tabBar->FindTabWindow(name) : nullptr;
}

void CAWMainDlg::ActivateTab(CString name) {
    if (m_tabBar == nullptr) {
        return;
    }
    m_tabBar->ActivateTab(name);
    m_tabBar->repaint();
}

// The order of the tests matters: the admin check comes first so that it covers every kind of
// entry, then notices, then web functions, and only then the table's own dialog, window or tab. A
// name found neither in the table nor as a web function is ignored. nSource has an effect only on
// tab pages that take a category.
void CAWMainDlg::OpenFunction(int nSource, CString strName, int /*nReserved*/) {
    if (m_tabBar == nullptr) {
        return;
    }
    const FunctionEntry* entry = CFunctionTable::Find(strName);
    if (entry != nullptr && entry->adminOnly && !m_bIsAdmin) {
        ShowMsgBox(u"提示信息", u"您没有相应的权限！", MSGBOX_ICON_WARNING, MSGBOX_BUTTONS_OK,
                   nullptr);
        return;
    }
    if (entry != nullptr && entry->shownAs == FunctionKind::Notice) {
        AddOperateLog(entry->op);
        TellNotAvailable(strName);
        return;
    }
    // Names the table does not know may still be app-centre functions of table Func.
    if ((entry == nullptr || entry->funcTable) &&
        IsWebFunction(strName, entry == nullptr || entry->funcCode)) {
        OpenWebFuncPage(strName);
        return;
    }
    if (entry == nullptr) {
        return;
    }
    if (entry->shownAs == FunctionKind::Dialog) {
        AddOperateLog(entry->op);
        CFunctionPages::Create(*entry, *this, this);
    } else if (entry->shownAs == FunctionKind::Window) {
        OpenWindowPage(*entry);
    } else {
        OpenTabPage(*entry, nSource);
    }
}

// True only for a row whose FuncStyle is 3. A missing row or a database error gives false, so
// OpenFunction falls back to its table entry. The use is logged before the style is judged, so an
// entry can be written even when the answer is false.
bool CAWMainDlg::IsWebFunction(const CString& name, bool recordFuncId) {
    CString funcId;
    CString funcStyle;
    try {
        CppSQLite3Query query = m_sysBll.GetFuncByName(m_db, name);
        if (query.eof()) {
            return false;
        }
        funcId = query.getStringField(u"FuncId");
        funcStyle = query.getStringField(u"FuncStyle");
    } catch (const CppSQLite3Exception& e) {
        WriteLogFormat(u"CAWMainDlg::OpenFunction() %s", e.errorMessage());
        return false;
    }
    if (recordFuncId && !funcId.IsEmpty()) {
        AddOperateLog(funcId);
    }
    return funcStyle == u"3";
}

// Only one such window is open at a time: a second call brings the open one to the front and
// neither creates a page nor writes a log entry.
void CAWMainDlg::OpenWindowPage(const FunctionEntry& entry) {
    // The memo is the one free window.
    if (m_pMemoDlg != nullptr) {
        m_pMemoDlg->show();
        m_pMemoDlg->raise();
        return;
    }
    AddOperateLog(entry.op);
    QWidget* page = CFunctionPages::Create(entry, *this, this);
    if (page == nullptr) {
        return;
    }
    // The page keeps its own frame (a skinned one draws its caption itself).
    if (!page->isWindow()) {
        // A plain child widget would be drawn inside the main window. The flag makes it a window
        // of its own, still owned by this one. Qt hides a widget whose flags change, so this has
        // to come before show().
        page->setWindowFlags(page->windowFlags() | Qt::Window);
    }
    page->setAttribute(Qt::WA_DeleteOnClose);
    page->resize(entry.windowWidth, entry.windowHeight);
    // The sum uses the page's size, so it runs after resize(), and before show() so that the page
    // does not jump on the screen.
    CentreWindowPage(page);
    m_pMemoDlg = page;
    page->show();
}

void CAWMainDlg::CentreWindowPage(QWidget* page) {
    // The screen that holds most of the main window; a window dragged off every screen
    // leaves the primary one.
    QScreen* screen = isVisible() ? QGuiApplication::screenAt(frameGeometry().center()) : nullptr;
    if (screen == nullptr) {
        screen = QGuiApplication::primaryScreen();
    }
    const QRect area = screen != nullptr ? screen->availableGeometry() : QRect();
    // Over the main window while it is on show, else on the screen; always inside the screen.
    const QRect over = isVisible() ? frameGeometry() : area;
    QRect placed(QPoint(0, 0), page->size());
    placed.moveCenter(over.center());
    if (area.isValid()) {
        // QRect::right() is the last pixel inside, hence the + 1. On a screen 1920 wide, a page
        // 900 wide centred at 1800 would start near 1350 and is pulled back to 1920 - 900 = 1020.
        // The outer max wins when the page is larger than the screen, so its top left corner stays
        // visible.
        placed.moveLeft(
            std::max(area.left(), std::min(placed.left(), area.right() + 1 - placed.width())));
        placed.moveTop(
            std::max(area.top(), std::min(placed.top(), area.bottom() + 1 - placed.height())));
    }
    page->move(placed.topLeft());
}

// Opens the tab or goes back to it if it exists. The right is checked and the log written only
// when a page has to be created; a page already open is just activated.
void CAWMainDlg::OpenTabPage(const FunctionEntry& entry, int nSource) {
    const CString name = entry.name;
    if (entry.ownerMessage != 0) {
        // Posted, so it is handled after this method has returned to the event loop, unlike
        // afterMessage below, which the page handles before it joins the bar.
        PostMessage(this, entry.ownerMessage, 0, 0);
    }
    if (m_tabBar->FindTabWindow(name) == nullptr) {
        if (!CheckRightWithPrompt(entry.right)) {
            return;
        }
        AddOperateLog(entry.op);
        QWidget* page = CFunctionPages::Create(entry, *this, this);
        if (page != nullptr) {
            // Kept out of sight until the tab's activation notice reaches OnTabActivated, which
            // shows it and gives it the focus.
            page->hide();
            if (entry.afterMessage != 0) {
                SendMessage(page, entry.afterMessage, entry.afterWParam, entry.afterLParam);
            }
            if (!m_tabBar->AddTab(name, u"", page, 0)) {
                delete page; // a page without a tab would never be shown nor freed
            }
        }
    }
    if (entry.sourceCategory) {
        // Looked up again because creation above may have failed, and so that a page open from
        // before also gets the category.
        if (QWidget* page = m_tabBar->FindTabWindow(name)) {
            // Cleared first, so that the same category is handed again on every opening.
            const CString category = nSource == 1 ? u"3" : nSource == 2 ? u"2" : u"1";
            page->setProperty("category", QVariant());
            page->setProperty("category", QStringOf(category));
        }
    }
    PositionActivePage();
    m_tabBar->ActivateTab(name);
    RecalcLayout();
    m_tabBar->update();
}

void CAWMainDlg::RefreshOnlineAccount() {
    GetOnlineAccount(m_strOnlineUser, m_strOnlinePwd);
}

// Both results are left as they were when the user has no registration, no account name is found,
// or an error comes before they are set. Callers must therefore not take the return as a sign of
// success.
void CAWMainDlg::GetOnlineAccount(CString& strUser, CString& strPassword) {
    try {
        if (m_sysBll.isRegisterBondLocal(m_db, m_strUserName) == 0) {
            return;
        }
        CString user;
        CppSQLite3Query query = m_sysBll.GetOnlineLocUser(m_db, m_strUserName);
        if (!query.eof()) {
            user = query.getStringField(u"UserName");
        }
        // Ends this statement before the same connection is used for the password query.
        query.finalize();
        if (!user.IsEmpty()) {
            // The query leaves the sealed password out; it is opened only here.
            strUser = user;
            strPassword = m_sysBll.GetOnlineUserPassword(m_db, user);
        }
    } catch (const CppSQLite3Exception& e) {
        WriteLogFormat(u"CAWMainDlg::GetOnlineAccount() %s", e.errorMessage());
    }
}

// ---- Tab notifications ----

LRESULT CAWMainDlg::OnTabActivated(TabRecord* record) {
    CPopupHost::HideAllPopups();
    if (record != nullptr && !m_tabBar->Contains(record)) {
        return 0; // closed since the notice was posted; a later notice tells the state
    }
    if (record == nullptr || record->page == nullptr) {
        ShowHomePanel();
        return record == nullptr ? 0 : 1;
    }
    m_pHomeDlg->hide();
    record->page->show();
    record->page->update();
    RecalcLayout();
    record->page->setFocus();
    return 1;
}

// The page is deleted here, not by the tab bar. record->page is set to null so that nobody reaches
// the deleted widget through the record.
LRESULT CAWMainDlg::OnTabClosed(TabRecord* record) {
    CPopupHost::HideAllPopups();
    if (record == nullptr) {
        return 0;
    }
    if (record->page != nullptr) {
        // A page may be closed while the screen is locked. With the pointer cleared, OnUnlocked
        // shows the home panel instead of a deleted page.
        if (record->page == m_pLockedPage) {
            m_pLockedPage = nullptr;
        }
        delete record->page;
        record->page = nullptr;
    }
    m_tabBar->update();
    return 1;
}

// Puts the home panel where the page was. If another tab is then activated, OnTabActivated hides
// the panel again.
LRESULT CAWMainDlg::OnTabHidden(TabRecord* record) {
    CPopupHost::HideAllPopups();
    if (record != nullptr && record->page != nullptr) {
        record->page->hide();
        ShowHomePanel();
    }
    m_tabBar->update();
    return 0;
}

// Does nothing while locked, or tab notices would bring the panel back during the lock; OnUnlocked
// restores it. LoadFunctionList deletes the old CAppItem objects, so Refresh follows it, and
// pointers taken from m_vecApps earlier must no longer be used.
void CAWMainDlg::ShowHomePanel() {
    if (m_pHomeDlg == nullptr || m_bLocked) {
        return;
    }
    m_pHomeDlg->show();
    LoadFunctionList();
    m_pHomePage->Refresh();
}

// ---- Layout and frame ----

QRect CAWMainDlg::PageArea() const {
    return rect().adjusted(6, 78, -5, -32);
}

QWidget* CAWMainDlg::GetActivePage() const {
    return m_tabBar != nullptr ? m_tabBar->GetActiveTabWindow() : nullptr;
}

// Places each control from the window's present width, counting most positions back from the right
// edge. It runs on resizing, tab changes and unlocking, and does nothing until the home page
// exists.
void CAWMainDlg::RecalcLayout() {
    if (m_pHomeDlg == nullptr) {
        return;
    }
    const int L = 0;
    const int T = 0;
    const int R = width();
    Place(m_btnMainMenu, L, T, 154, 27);
    Place(m_btnSetupMenu, L + 169, T + 5, 40, 20);
    Place(m_btnBusinessMenu, L + 214, T + 5, 40, 20);
    Place(m_btnReportMenu, L + 259, T + 5, 40, 20);
    // A QRect made from two points includes the second one, hence the - 1 on both axes. At width
    // 800 the bar runs from 6 to 599, which is 594 pixels, and is 25 high.
    m_tabBar->setGeometry(QRect(QPoint(L + 6, T + 46), QPoint(R - 200 - 1, T + 71 - 1)));
    Place(m_btnSearch, R - 28, T + 47, 22, 20);
    // As high as a line of its font needs (its hint is cut otherwise), centred where the
    // 16-pixel box would be.
    const int searchHeight = std::max(16, FontLineHeight(m_editSearch->font()) + 2);
    // With a line height of 20 the box is 22 high and moves up 3 pixels to y 47, so its middle
    // stays at 58, as for a 16-pixel box at 50.
    Place(m_editSearch, R - 180, T + 50 - (searchHeight - 16) / 2, 150, searchHeight);
    Place(m_btnClose, R - 34, T, 34, 24);
    Place(m_btnMax, R - 65, T, 31, 24);
    Place(m_btnMin, R - 95, T, 30, 24);
    Place(m_btnHelp, R - 171, T + 5, 52, 20);
    Place(m_btnQuestion, R - 226, T + 5, 52, 20);
    // Text on the count button is what makes room for it. At width 800 the forum button starts at
    // 519 without a count and at 489 with one.
    const bool hasCount = !m_btnMsgCount->text().isEmpty();
    if (hasCount) {
        Place(m_btnMsgCount, R - 261, T + 5, 35, 20);
    }
    Place(m_btnForum, hasCount ? R - 311 : R - 281, T + 5, 52, 20);
    // Hangs on the forum button, so it must be placed after it. PaintFrame in turn ends the shop
    // name 10 pixels before this button.
    Place(m_btnOnlineUsers, m_btnForum->x() - 140, T + 5, 140, 20);
    const QRect area = PageArea();
    m_pHomeDlg->setGeometry(area);
    PositionActivePage();
    if (m_pLockDlg != nullptr) {
        // Reaches slightly past the page area on three sides to cover its border. At 800 by 600
        // the lock screen is 798 by 496 pixels from (1, 72).
        m_pLockDlg->setGeometry(area.adjusted(-5, -6, 4, 0));
    }
    // PaintFrame draws the search box's background under this same condition. The two must stay
    // alike, or the picture would show without the box or the box without its picture.
    const bool search = !m_bLocked && CheckRight(u"0200");
    m_editSearch->setVisible(search);
    m_btnSearch->setVisible(search);
}

void CAWMainDlg::PositionActivePage() {
    if (QWidget* page = GetActivePage()) {
        page->setGeometry(PageArea());
    }
}

// Only the two addresses travel in the message. The WM_REDRAW_CONTROL case looks them up among the
// living widgets, so either one may be deleted before the message arrives.
void CAWMainDlg::PostRedrawControl(QWidget* parent, QWidget* control) {
    PostMessage(this, WM_REDRAW_CONTROL, reinterpret_cast<WPARAM>(parent),
                reinterpret_cast<LPARAM>(control));
}

// Written to m_dbWeb, not to m_db. A database error ends in the log file, so a failed entry does
// not keep the function from opening.
void CAWMainDlg::AddOperateLog(CString code) {
    try {
        m_sysBll.AddOperateInfo(m_dbWeb, code);
    } catch (const CppSQLite3Exception& e) {
        WriteLogFormat(u"CAWMainDlg::AddOperateLog() %s", e.errorMessage());
    }
}

int CAWMainDlg::GetStockWarningCount() {
    CProductsBLL products;
    return products.GetCustProductForWaringCount(m_db);
}

// Tells which edges a drag at this point would move; none means the point is not on the border. In
// a window of 800 by 600, (1, 5) is the top left corner, but (799, 5) is only the right edge,
// because the upper right corner takes just y 0 to 2. A maximised window has no border to drag.
Qt::Edges CAWMainDlg::HitTestBorder(const QPoint& point, const QSize& size, bool maximized) {
    if (maximized) {
        return {};
    }
    const int x = point.x();
    const int y = point.y();
    const int right = size.width();
    const int bottom = size.height();
    if (x <= 2) {
        if (y <= 6) {
            return Qt::TopEdge | Qt::LeftEdge;
        }
        return y < bottom - 6 ? Qt::Edges(Qt::LeftEdge) : (Qt::BottomEdge | Qt::LeftEdge);
    }
    if (x >= right - 2) {
        if (y <= 2) {
            return Qt::TopEdge | Qt::RightEdge;
        }
        return y < bottom - 6 ? Qt::Edges(Qt::RightEdge) : (Qt::BottomEdge | Qt::RightEdge);
    }
    if (y <= 2) {
        return Qt::TopEdge;
    }
    if (y >= bottom - 2) {
        return Qt::BottomEdge;
    }
    return {};
}

// Paints the whole window into dc. paintEvent asks for content; UpdateWindowRegion passes false,
// as it needs only the frame's outline. The controls must have been placed, because the search
// background and the shop name take their positions from them.
void CAWMainDlg::PaintFrame(QPainter& dc, const QRect& client, int rightBorder, bool content) {
    // The key colour under the frame's corners is cut away by the window region; a
    // maximised window has none, so white shows there instead.
    const bool squared = m_bMaximized || isMaximized();
    dc.fillRect(client, squared ? QColor(Qt::white) : QColor(0xFF, 0x00, 0xFF));
    dc.fillRect(client.adjusted(6, 6, -6, -6), Qt::white);
    CSkinImage* frame = CSkinImageCache::GetInstance()->GetImage(u"\\skin2\\main\\mainFrame.bmp");
    if (frame != nullptr && frame->GetWidth() > 0) {
        frame->DrawNineGrid(&dc, 0, 0, client.width(), client.height(), 10, 80, rightBorder, 48);
    }
    if (!content) {
        return;
    }
    if (!m_bLocked && CheckRight(u"0200")) {
        const QImage* bar = CSkinImageCache::GetInstance()->GetBitmap(u"\\Skin2\\seach_price.bmp");
        if (bar != nullptr && !bar->isNull()) {
            const QRect box = m_editSearch->geometry();
            // Takes out the shift that RecalcLayout gave the box for its font. With a box 22 high
            // at y 47 this gives 47 + 3 - 4 = 46, the same as for one 16 high at y 50, so the
            // picture does not move with the font.
            const QRect dest(client.right() + 1 - 5 - 181, box.top() + (box.height() - 16) / 2 - 4,
                             181, 22);
            CSkinPaint::DrawBitmapHorz3Alpha(dc, *bar, dest, 0xFF00FF, 255, 30);
        }
    }
    dc.setFont(m_fontBold);
    dc.setPen(QColor(0x1F, 0x4E, 0x96));
    // Runs from x 310 to 10 pixels before the online user button. At width 800 without a count
    // that button is at 379, which leaves 59 pixels. In a narrow window the sum turns negative and
    // is held at 0.
    dc.drawText(QRect(310, 5, std::max(0, m_btnOnlineUsers->x() - 320), 20),
                Qt::AlignLeft | Qt::AlignVCenter, QStringOf(m_strShopName));
    CString status;
    status.Format(u"%s，您正在使用%sV%s正式版！", m_strUserName, u"Lumaro",
                  CCommonTool::GetFileVersion().Left(3));
    dc.setFont(*m_pFontNormal);
    dc.setPen(QColor(0x5A, 0x5A, 0x5A));
    // Drawing at a point sets the baseline, so the ascent is added to put the top of the text 25
    // pixels above the bottom edge.
    dc.drawText(QPoint(15, client.bottom() + 1 - 25 + dc.fontMetrics().ascent()),
                QStringOf(status));
}

// Rounds the corners: the bare frame is painted into memory, and the corner pixels still in the
// key colour are cut from the window's shape. A maximised window drops the mask and is a full
// rectangle. The test for that must match the one in PaintFrame, or the key colour could become
// visible.
void CAWMainDlg::UpdateWindowRegion() {
    if (m_bMaximized || isMaximized()) {
        clearMask();
        return;
    }
    QImage memory(size(), QImage::Format_RGB32);
    {
        QPainter dc(&memory);
        PaintFrame(dc, rect(), 100, false);
    }
    setMask(CSkinPaint::CornerRegion(memory, 6, qRgb(255, 0, 255)));
}

// Draws everything into an image first and copies it in one step, which avoids flicker and covers
// the full area that WA_OpaquePaintEvent demands.
void CAWMainDlg::paintEvent(QPaintEvent*) {
    if (width() <= 0 || height() <= 0) {
        return;
    }
    QImage memory(size(), QImage::Format_RGB32);
    {
        QPainter dc(&memory);
        PaintFrame(dc, rect(), 240, true);
    }
    QPainter screen(this);
    screen.drawImage(0, 0, memory);
}

// The layout comes first because the paint queued by update() reads the controls' positions. The
// mask follows because it must have the new size.
void CAWMainDlg::resizeEvent(QResizeEvent* event) {
    CMessageWindow<QDialog>::resizeEvent(event);
    RecalcLayout();
    UpdateWindowRegion();
    update();
}

void CAWMainDlg::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ActivationChange || event->type() == QEvent::WindowStateChange) {
        UpdateWindowRegion();
    }
    CMessageWindow<QDialog>::changeEvent(event);
}

// Only arms a drag; nothing moves until mouseMoveEvent. A border press starts a resize, and a
// press outside the page area starts a move, unless the window is maximised.
void CAWMainDlg::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        return;
    }
    const QPoint point = event->position().toPoint();
    const Qt::Edges edges = HitTestBorder(point, size(), m_bMaximized);
    if (edges != Qt::Edges()) {
        // The smallest size applies to the user's resizing, not to the first size.
        setMinimumSize(kMinimumWidth, kMinimumHeight);
        m_drag.Press(event->globalPosition().toPoint(), geometry(), edges, minimumSize());
    } else if (!m_bMaximized && !PageArea().contains(point)) {
        // The frame, the top bar and the status line drag the window; a press that a page
        // or the home panel let through does not.
        m_drag.Press(event->globalPosition().toPoint(), geometry(), edges, minimumSize());
    }
}

void CAWMainDlg::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        m_drag.Release();
    }
    CMessageWindow<QDialog>::mouseReleaseEvent(event);
}

// Carries on an armed drag, or else picks the cursor for the border under the pointer. The cursor
// is set on each such move, so it turns back to the arrow when the pointer leaves the border.
void CAWMainDlg::mouseMoveEvent(QMouseEvent* event) {
    if (m_drag.Armed()) {
        // The first step of a drag asks the display whether the button is still down: the
        // release of a tap may be queued behind this move.
        const bool held = (event->buttons() & Qt::LeftButton) != 0 &&
                          (m_drag.Dragging() || CWindowDrag::LeftButtonDownNow());
        const std::optional<QRect> frame =
            m_drag.Move(event->globalPosition().toPoint(), held, QApplication::startDragDistance());
        if (frame.has_value()) {
            setGeometry(*frame);
            return;
        }
        // A running drag leaves the cursor alone. A press that has not yet become a drag goes on
        // to the cursor choice below.
        if (m_drag.Dragging()) {
            return;
        }
    }
    const Qt::Edges edges = HitTestBorder(event->position().toPoint(), size(), m_bMaximized);
    Qt::CursorShape shape = Qt::ArrowCursor;
    if (edges == (Qt::TopEdge | Qt::LeftEdge) || edges == (Qt::BottomEdge | Qt::RightEdge)) {
        shape = Qt::SizeFDiagCursor;
    } else if (edges == (Qt::TopEdge | Qt::RightEdge) || edges == (Qt::BottomEdge | Qt::LeftEdge)) {
        shape = Qt::SizeBDiagCursor;
    } else if (edges == Qt::LeftEdge || edges == Qt::RightEdge) {
        shape = Qt::SizeHorCursor;
    } else if (edges == Qt::TopEdge || edges == Qt::BottomEdge) {
        shape = Qt::SizeVerCursor;
    }
    setCursor(shape);
}

void CAWMainDlg::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && event->position().y() < kDoubleClickBand) {
        OnMaximizeButton();
    }
}

void CAWMainDlg::keyPressEvent(QKeyEvent* event) {
    // Esc never ends the program; Enter acts as a click on the focused button.
    if (!OnHelpKey(event) && !SwallowDialogKey(this, event)) {
        CMessageWindow<QDialog>::keyPressEvent(event);
    }
}

// Sees the events of the whole program. True stops the event here; the rest go on to their
// receiver, including the mouse press that closes the pop-ups.
bool CAWMainDlg::eventFilter(QObject* watched, QEvent* event) {
    // Qt hands a key first to the native window object and then to the focused widget. Taking only
    // widgets keeps one key press from running a hot key twice.
    if (event->type() == QEvent::KeyPress && m_bHotkeysRegistered && watched->isWidgetType()) {
        // The hot keys work in every window of the program, modal dialogs included.
        const int id = HotKeyId(*static_cast<QKeyEvent*>(event));
        if (id != 0) {
            OnHotKey(id);
            return true;
        }
    }
    if (event->type() == QEvent::KeyPress && watched == m_editSearch) {
        // Enter in the search box runs the price search, its list open or not.
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            m_editSearch->HandleKey(Qt::Key_Return, FALSE);
            OnPriceSearch();
            return true;
        }
    }
    if (event->type() == QEvent::MouseButtonPress) {
        auto* widget = qobject_cast<QWidget*>(watched);
        // The window() test leaves out presses in other top-level windows, such as a dialog.
        if (widget != nullptr && widget->window() == this &&
            static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            CPopupHost::HideAllPopups();
        }
    }
    return CMessageWindow<QDialog>::eventFilter(watched, event);
}

// ---- Lock screen ----

void CAWMainDlg::LockScreen() {
    if (m_pLockDlg == nullptr) {
        m_pLockDlg = new CLockScreenDlg(*this, this);
        m_pLockDlg->m_onFindPassword = [this] { RunUnlockRetrievalDlg(); };
        // RecalcLayout gives the lock dialog its place only once m_pLockDlg is set, so a new
        // dialog needs this call before it is shown.
        RecalcLayout();
    }
    m_pLockDlg->ShowLocked();
    m_pLockDlg->show();
    m_pLockDlg->raise();
    // Remembered for OnUnlocked. Null means that the home panel was on show.
    m_pLockedPage = GetActivePage();
    if (m_pLockedPage != nullptr) {
        m_pLockedPage->hide();
    } else if (m_pHomeDlg != nullptr) {
        m_pHomeDlg->hide();
    }
    for (QWidget* control :
         std::initializer_list<QWidget*>{m_tabBar, m_btnSetupMenu, m_btnBusinessMenu,
                                         m_btnReportMenu, m_editSearch, m_btnSearch}) {
        if (control != nullptr) {
            control->hide();
        }
    }
    update();
}

void CAWMainDlg::TellNotAvailable(const CString& name) {
    ShowMsgBox(u"提示", name + u"：该功能尚未提供", MSGBOX_ICON_HINT, MSGBOX_BUTTONS_OK, nullptr);
}

void CAWMainDlg::RunUnlockRetrievalDlg() {
    RunRegisteredDialog(kUnlockRetrievalDialog, u"", 0, u"找回密码");
}

// Runs a dialog by its registered name without going through OpenFunction, so neither the table
// nor its rights and log steps are involved. If nothing is registered under the name, the user
// gets the "not available" message with the caption.
void CAWMainDlg::RunRegisteredDialog(const char16_t* name, const char16_t* kind, int templateId,
                                     const CString& caption) {
    const CFunctionPages::Factory factory = CFunctionPages::Registered(name);
    if (!factory) {
        TellNotAvailable(caption);
        return;
    }
    // Stands in for a row of the function table. It lives on the stack, so the factory may use it
    // only during the call.
    FunctionEntry entry{name, u"", u"", kind, templateId};
    entry.shownAs = FunctionKind::Dialog;
    entry.funcTable = false;
    // Owned by no window: the lock screen covers the main window.
    factory(*this, entry, nullptr);
}

void CAWMainDlg::NotifyLocked() {
    if (m_pLockDlg != nullptr) {
        m_pLockDlg->ShowLockedTip();
    }
}

void CAWMainDlg::OnUnlocked() {
    // Cleared before the rest, because RecalcLayout and PaintFrame read it to decide whether the
    // search box is shown.
    m_bLocked = FALSE;
    if (m_pLockDlg != nullptr) {
        m_pLockDlg->hide();
    }
    if (m_pLockedPage != nullptr) {
        m_pLockedPage->show();
        m_pLockedPage->update();
    } else if (m_pHomeDlg != nullptr) {
        m_pHomeDlg->show();
        m_pHomePage->Refresh(m_nHomeGroup);
    }
    for (QWidget* control :
         std::initializer_list<QWidget*>{m_tabBar, m_btnSetupMenu, m_btnBusinessMenu,
                                         m_btnReportMenu, m_editSearch, m_btnSearch}) {
        if (control != nullptr) {
            control->show();
        }
    }
    // Has to follow the loop, which shows the search controls without asking for the right. The
    // layout hides them again for a user who lacks it.
    RecalcLayout();
    update();
    m_bHotkeysOn = TRUE;
}

// ---- Function list and services ----

void CAWMainDlg::LoadFunctionList() {
    ClearFunctionList();
    try {
        CppSQLite3Query query = m_sysBll.GetFuncList(m_db, u"", u"", false);
        while (!query.eof()) {
            auto* item = new CAppItem;
            item->ReadFuncRecord(query);
            if (CheckRight(item->ResCode)) {
                m_vecApps.push_back(item);
            } else {
                delete item;
            }
            query.nextRow();
        }
    } catch (const CppSQLite3Exception& e) {
        WriteLogFormat(u"CAWMainDlg::LoadFunctionList() %s", e.errorMessage());
    }
    if (m_vecApps.empty()) {
        AddAppTile(3);
    }
}

void CAWMainDlg::ClearFunctionList() {
    for (CAppItem* item : m_vecApps) {
        delete item;
    }
    m_vecApps.clear();
}

// Builds the fixed tile for adding functions. Only kind 3, the one LoadFunctionList passes, puts
// it into m_vecApps; for any other value the item is freed again.
void CAWMainDlg::AddAppTile(int kind) {
    auto* item = new CAppItem;
    item->ID = 0;
    item->FuncType = u"0";
    item->FuncName = u"添加应用";
    item->Desc = u"添加应用";
    item->SmallIcon = u"add_func_S.bmp";
    item->BigIcon = u"add_func_B.bmp";
    item->FuncCode = u"F0000";
    item->IsNormal = 2;
    item->IsNetStore = 0;
    item->IsApply = 1;
    item->IsUse = 1;
    item->OrderNo = u"1";
    item->Price = 0;
    item->ReleaseDate = u"ReleaseDate";
    item->StartDate = u"StartDate";
    item->ExpireDate = u"ExpireDate";
    item->LimitVersion = u"2.0.0.0";
    item->Rating = 5;
    item->Version = u"2.0.0.0";
    if (kind == 3) {
        m_vecApps.push_back(item);
    } else {
        delete item;
    }
}

void CAWMainDlg::SetShopName(CString name) {
    m_strShopName = name;
    update(0, 0, width(), 32);
}

// Compares whole pieces, not parts of the text: in "0200,0300" the entry "0200" is found but "020"
// is not.
BOOL CAWMainDlg::IsInCommaList(CString list, CString entry) {
    CStringArray pieces;
    CUtil::SplitString(list, u',', pieces);
    for (int i = 0; i < pieces.GetSize(); ++i) {
        if (pieces.GetAt(i) == entry) {
            return TRUE;
        }
    }
    return FALSE;
}

// Reads the categories as "name|search code" lines. It runs again whenever the product cache
// reports that it is loaded. After a database error the list holds just the lines read before it.
void CAWMainDlg::LoadCategoryList() {
    m_arrCategories.clear();
    try {
        CppSQLite3Query query = CBaseBLL().GetAllBaseData(m_db, 2);
        while (!query.eof()) {
            CString line;
            line.Format(u"%s|%s", query.getStringField(u"BaseName"),
                        query.getStringField(u"SearchCode"));
            m_arrCategories.push_back(line);
            query.nextRow();
        }
    } catch (const CppSQLite3Exception& e) {
        WriteLogFormat(u"CAWMainDlg::LoadCategoryList() %s", e.errorMessage());
    }
}

// Leaves the entries alone while m_bBusy is set, the flag whose address the workers hold.
void CAWMainDlg::ClearSearchDropList() {
    if (!m_bBusy) {
        m_editSearch->ClearEntries();
    }
}

int CAWMainDlg::GetOnlineUserCount(int* /*current*/, int* /*maximum*/) {
    return 0;
}

void CAWMainDlg::CheckChartControl() {
    // The chart control is linked into the program: there is nothing to register.
}

// Receives the window's messages, posted or sent, and passes each to its method. Tab records and
// widgets arrive as bare pointers in wParam and lParam. What is not listed goes to
// OnBackgroundMessage.
LRESULT CAWMainDlg::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_TAB_ACTIVATED:
        return OnTabActivated(reinterpret_cast<TabRecord*>(wParam));
    case WM_TAB_CLOSED:
        return OnTabClosed(reinterpret_cast<TabRecord*>(wParam));
    case WM_TAB_HIDDEN:
        return OnTabHidden(reinterpret_cast<TabRecord*>(wParam));
    case WM_REDRAW_CONTROL: {
        // The pointers were taken when the message was posted; a tab closed since then has
        // taken its page with it. Only widgets still alive are touched.
        const QWidget* parent = reinterpret_cast<QWidget*>(wParam);
        const QWidget* control = reinterpret_cast<QWidget*>(lParam);
        if (parent == nullptr || control == nullptr) {
            return 0;
        }
        // The window itself is tested apart because findChildren returns only what lies below it.
        // The search compares addresses alone and does not follow the posted pointers.
        QWidget* liveParent = parent == this ? this : nullptr;
        QWidget* liveControl = nullptr;
        for (QWidget* widget : findChildren<QWidget*>()) {
            if (widget == parent) {
                liveParent = widget;
            } else if (widget == control) {
                liveControl = widget;
            }
        }
        // geometry() is in the coordinates of the direct parent, so it marks the right area only
        // there. The check also drops a message whose address has since gone to a widget
        // elsewhere.
        if (liveParent == nullptr || liveControl == nullptr ||
            liveControl->parentWidget() != liveParent) {
            return 0;
        }
        liveParent->update(liveControl->geometry());
        return 1;
    }
    case WM_AUTOCOMPLETE_NOTIFY:
        // When the box itself puts a chosen match into the text, the change must not fill the list
        // again.
        if (wParam == AUTOCOMPLETE_TEXT_CHANGED && m_editSearch != nullptr &&
            !m_editSearch->TakingMatch()) {
            FillSearchDropList();
        }
        return 0;
    case WM_PRODCACHE_LOADED:
        // The loader's last steps, on this thread and connection.
        m_prodListCache->SettleLoadedLog(m_db);
        LoadCategoryList();
        return 1;
    case WM_APPSTORE_UPDATE:
        return OnAppStoreUpdate(wParam, lParam);
    case WM_OPEN_STOCK_WARNING:
        OpenFunction(1, u"库存预警报告");
        return 1;
    case WM_COMMAND:
        if (wParam >= 1020 && wParam <= 1065) {
            OnLauncherCommand(static_cast<UINT>(wParam));
            return 1;
        }
        return 0;
    case WM_RESTART_REQUEST:
        return OnRestartRequest(wParam, lParam);
    case WM_MAINMENU_ITEM:
        return OnMainMenuItem(wParam, lParam);
    case WM_TRAYNOTIFY:
        return OnTrayNotify(wParam, lParam);
    case WM_MOUSEHOOK_CLICK:
        return OnHookClick(wParam, lParam);
    default:
        return OnBackgroundMessage(message, wParam, lParam);
    }
}

// Runs its steps once, however often it is called. The flag is set first, so a call made during
// the steps below returns at once.
void CAWMainDlg::Shutdown() {
    if (m_bShutDown) {
        return;
    }
    m_bShutDown = true;
    // The background work ends before the databases close, so that it does not meet a closed
    // connection. The used time is booked in between, while m_db is still open; after a start that
    // was given up it is closed already and the booking is skipped.
    StopBackgroundWork();
    if (m_db.isOpen()) {
        AddUsedHour(); // only what timer 8 has not booked yet
    }
    CloseDataBases();
}
