#pragma once

// The main dialog: the page context of every page, the opening step of the program (both
// databases, schema, login, settings), the frameless main window with its top bar, the
// tab bar and the page area, the function router and the lock screen.

#include "CString.h"
#include "CStringArray.h"
#include "PageContext.h"
#include "WindowDrag.h"
#include "WindowMessage.h"

#include <QDialog>
#include <QFont>
#include <QPointer>
#include <QStringList>

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class CAppItem;
class CAutoCompleteEdit;
class CGlobalHotKeys;
class CHomePage;
class CMainMenuDlg;
class QMenu;
class QSystemTrayIcon;
class CLockScreenDlg;
class CMainPickerData;
class CMainTabBar;
class CMainWorkers;
class CNoticeDlg;
class CWorkerContext;
class CXmlDoc;
class CPPToolTip;
class CProdListCache;
class CSkinBtn;
class CUserLoginDlg;
class CUsageReport;
class QPainter;
struct FunctionEntry;
struct TabRecord;

class CAWMainDlg : public CMessageWindow<QDialog>, public CPageContext {
    Q_OBJECT
signals:
    // A restart is about to start the new instance: the single-instance channel goes now,
    // so that this process's end does not take the new one's with it.
    void restartStarting();

public:
    // Sets g_pMainDlg.
    explicit CAWMainDlg(QWidget* parent = nullptr);
    ~CAWMainDlg() override;

    // Opens the account set, logs the user in, loads the settings and builds the window.
    // False when the program is to end: the account set could not be opened (told to the
    // user), the login was cancelled or the first-run wizard was closed; both databases
    // are closed then.
    bool OnInitDialog();
    // The opening step's test for the first-run wizard: a valid industry is stored. A
    // database error counts as none.
    bool HasIndustry();
    // Shows the window and runs until it is closed.
    int DoModal();

    // Opens data.lmr and web.info of the program folder with the schema pass, the
    // catalogue and the update scripts; false with the reason (already logged).
    bool OpenDataBase(CString& error);
    void CloseDataBases();
    // Brings the program's window (the login while it is open) to the front.
    void RaiseMainWindow();

    // "Lumaro" and the program's version, no separator: the window's caption.
    static CString MainCaption();

    // The login dialog while it is open, else null.
    CUserLoginDlg* LoginDialog() const { return m_pLoginDlg; }

    // ---- Function router ----
    // Opens or activates the page of that name; nSource 1 launcher and home panel, 2 and 7
    // app items, 4 pages linking to pages.
    void OpenFunction(int nSource, CString strName, int nReserved = 0) override;
    QWidget* FindTabWindow(CString name) override;
    void ActivateTab(CString name) override;
    void GetOnlineAccount(CString& strUser, CString& strPassword) override;
    // The bound account read again into m_strOnlineUser and m_strOnlinePwd.
    void RefreshOnlineAccount() override;
    void RemoveMainMenuItem(CString name) override;
    // The member dialog of the online services, in its registration view (1) or its login
    // view (0); without the online services the user is told.
    void RunMemberRegDlg(int showMode);

    // ---- Taobao bridge session ----
    // The bridge account of the Taobao page's login; arms timer 12 (25 minutes), again on
    // every call.
    void SetTBAccount(CString strAccount) override;
    CString GetTBAccount() override { return m_strTBAccount; }
    // Timer 12: the keep-alive request, or the timer's end once the account is empty.
    void TBKeepAlive();
    // At a real exit: ends the bridge session when a shop is linked.
    void TBRemoveSession();
    const CString& TBAccount() const { return m_strTBAccount; }

    // ---- Layout and frame ----
    void RecalcLayout();
    void PositionActivePage();
    QRect PageArea() const;
    QWidget* GetActivePage() const;
    void PostRedrawControl(QWidget* parent, QWidget* control);
    void AddOperateLog(CString code);
    int GetStockWarningCount();

    // Which border a point of a window of that size resizes: a combination of
    // Qt::Edges, none for the inside and for every point while maximised.
    static Qt::Edges HitTestBorder(const QPoint& point, const QSize& size, bool maximized);

    // ---- Lock screen ----
    void LockScreen();
    void NotifyLocked();
    void OnUnlocked();

    // ---- Function list and services ----
    void LoadFunctionList();
    void ClearFunctionList();
    void AddAppTile(int kind);
    void SetShopName(CString name) override;
    static BOOL IsInCommaList(CString list, CString entry);
    void LoadCategoryList();
    void ClearSearchDropList();
    // The search box's type-ahead list: the products of the quick-search cache that hold
    // the typed text (code or name), refilled on every change of the text.
    void FillSearchDropList();
    static constexpr int kSearchDropListLines = 50;
    int GetOnlineUserCount(int* current, int* maximum);
    void CheckChartControl();
    LRESULT OnTabActivated(TabRecord* record);
    LRESULT OnTabClosed(TabRecord* record);
    LRESULT OnTabHidden(TabRecord* record);

    // ---- Notices (AWMainDlgNotices.cpp) ----
    // Stacks the pop-ups at the right edge, the first just above the taskbar.
    void PositionNoticeWnds();
    void RemoveNoticeWnd(QWidget* window);
    // Step 20 of the opening: the stock warning when products are beyond their limits.
    void ShowStockNotice();
    // 0x3F3: the answers of a memo notice.
    LRESULT OnReminderAction(WPARAM wParam, LPARAM lParam);
    std::vector<QPointer<CNoticeDlg>> m_arrNoticeWnds;
    QPointer<CNoticeDlg> m_pMemoNotice; // the memo pop-up still open

    // ---- Timers (AWMainDlgTimers.cpp) ----
    // Every branch runs guarded: a failure is logged once with the timer's text.
    void OnTimer(UINT_PTR id) override;
    // Told the id of every timer branch as it starts (tests follow them and make them fail).
    using TimerObserver = std::function<void(UINT_PTR id)>;
    void SetTimerObserver(TimerObserver observer);
    // Step 21 of the opening: timers 2, 3, 7, 8 and 10.
    void StartMainTimers();
    // Books the whole minutes since m_timeStart when they make more than 0.1 h.
    void AddUsedHour();
    void CheckMemoReminders(CString user);
    LRESULT OnMemoReminder(WPARAM wParam, LPARAM lParam);
    // The clock of the timers, the memo check and the usage hours; tests set their own.
    using Clock = std::function<CTime()>;
    void SetClock(Clock clock);
    CTime Now() const;
    // Arms and kills a timer of this window and keeps the table of armed ones.
    void ArmTimer(UINT_PTR id, UINT periodMs);
    void DisarmTimer(UINT_PTR id);
    // The period of an armed timer, 0 when it is not armed.
    UINT TimerPeriod(UINT_PTR id) const;
    int m_nUsageSeconds = 0;
    int m_bMonthReportArmed = 0;
    CStringArray m_arrDueMemos;
    CString m_strOnlineLocUser;

    // ---- Workers (AWMainDlgWorkers.cpp) ----
    // On the message-count worker: reaches the window only through the context.
    static void LoadMsgCount(CString account, CWorkerContext& context);
    // On the upgrade-check worker: reads the version file and reports it by value.
    static void UpGradeCheckMT(CString url, CString guid, CWorkerContext& context);
    void OpenSmsGroupSend();
    void StopSmsWork();
    // Stops every worker and waits at most boundMs; true when all have ended.
    bool StopWorkers(int boundMs);
    CMainWorkers& Workers() { return *m_workers; }
    std::atomic<bool> m_bMsgCountRunning{false};

    // ---- App-store catalogue (AWMainDlgAppStore.cpp) ----
    // On the catalogue worker: stores a catalogue with returnCode "0" as
    // \upgrade\appstoreInfo_new.xml; nothing else.
    static void AppStoreThreadProc(CWorkerContext& context);
    // On the icon worker: downloads each address of its own copy of the list into
    // Skin2/FunIcon under its sanitised file name, skipping icons already there.
    static void AppIconThreadProc(CStringArray urls, CWorkerContext& context);
    // 0x7F6: merges a newly downloaded catalogue into table Func, then reloads the function
    // list and the home panel.
    LRESULT OnAppStoreUpdate(WPARAM wParam, LPARAM lParam);
    void ParseAppStoreCatalogue(CXmlDoc& catalogue);
    void ApplyAppDiyText(CAppItem* item, CString diy);
    CString GetDiyValue(CString key, CStringArray& pieces);
    int SaveAppFuncInfo(CAppItem* item);
    // The file name of an icon address: its last path piece; empty when that piece is
    // empty, "." or "..", or holds a separator or a control character.
    static CString IconFileName(const CString& url);
    // Catalogues above this many characters are refused.
    static constexpr int kMaxCatalogueChars = 8 * 1024 * 1024;
    CStringArray m_arrIconUrls;

    // ---- Product quick-search cache (AWMainDlgProdCache.cpp, ProdListCache.h) ----
    // Starts the loader worker (timer 3); false when it was not started (logged).
    bool LoadProdListCache(int mode);
    void ReloadProdListCache(int mode) override;
    void SearchProdListCache(CString text, int limit, CStringArray& result,
                             CString category) override;
    void OrderProdMatches(const CStringArray& candidates, CStringArray& result, CString text);
    void UpdateProdListCache() override;
    bool ImportNetProducts(CString path);
    // The product library of a chosen type: downloads the type's address into "\upgrade\",
    // unpacks it through the checked unpacking of upgrade packages, imports its .db with
    // ImportNetProducts and records today as the type's price date. False (logged) on any
    // failure; a refused archive writes nothing. (AWMainDlgNetPrice.cpp)
    bool DownloadNetPriceData(const CString& typeName);
    CProdListCache& ProdListCache() { return *m_prodListCache; }
    // Shared with the loader, which may outlive the window's bounded wait.
    std::shared_ptr<CProdListCache> m_prodListCache = NewProdListCache(m_bBusy);
    static std::shared_ptr<CProdListCache> NewProdListCache(std::atomic<bool>& busy);

    // ---- Upgrade (AWMainDlgUpgrade.cpp) ----
    LRESULT OnUpGradeCheckDone(WPARAM wParam, LPARAM lParam);
    int IsInstallerDownloaded(CString fileName);
    LRESULT OnUpgradePrompt(WPARAM wParam, LPARAM lParam);
    // Starts a program of the installation folder with one argument; tests record.
    using ProcessStarter = std::function<bool(const CString& program, const CString& argument)>;
    void SetProcessStarter(ProcessStarter starter);
    // The publisher key of stored archives: AWMain.ini [UPGRADE] PublisherKey.
    static CString GetPublisherKey();
    CString m_strVersionUrl;
    CString m_strVersionReply;
    CString m_strUpgradeArg;
    BYTE m_bAskOnExit = 1;

    // ---- Close, exit backup and restart (AWMainDlgClose.cpp) ----
    // Hides the program in the tray or exits it, as the user chose.
    void OnClose();
    // OnClose would ask a question of its own now: the lock prompt.
    bool CloseAsksItself() const;
    // [SYSCONFIG] ExitMode and ExitValue of AWMain.ini, 0 when absent.
    static int GetExitMode();
    static int GetExitValue();
    // The end of the desktop session: the exit sequence without hiding or asking.
    void OnEndSession();
    // The upgrade program's close request: the user's exit (offline report, end of the
    // bridge login, exit sequence) without the exit question.
    void CloseForUpgrade();
    // The clean-up of the exit-backup folder: ".db" files older than 7 days.
    void DeleteOldExitBackups();
    // Ends this instance through the whole exit sequence and starts a new one last; the
    // caller has set m_bRestarting and written RESTART=1.
    void RestartProgram(BOOL closeThis);
    LRESULT OnRestartRequest(WPARAM wParam, LPARAM lParam);

    // ---- Usage counts, shop profile and online state (AWMainDlgUsage.cpp) ----
    // shortWait: the 3000 ms request instead of the time-outs of the settings.
    BOOL PostWedServiceData(BOOL shortWait);
    BOOL PostWedUserData(BOOL shortWait);
    BOOL SendOnlineStatus();
    void SendOfflineStatus(BOOL shortWait);
    // The same on the upgrade-check worker, with connections of its own.
    static BOOL SendOnlineStatusMT(const CString& guid, CWorkerContext& context);
    static BOOL PostWedUserDataMT(const CString& guid, CWorkerContext& context);
    CUsageReport UsageReport();
    // ---- Web function pages (AWMainDlgWebPages.cpp) ----
    // The window of one web function; the window itself comes with the member services,
    // until then a factory stands in (tests set it) and without one the user is told.
    class CWebFuncPage {
    public:
        virtual ~CWebFuncPage() = default;
        // Caption, restore, and on the first showing the function's address.
        virtual void ShowPage() = 0;
        // The page's window is on show; a page the user closed is not.
        virtual bool IsPageVisible() const = 0;
    };
    using WebFuncPageFactory = std::function<std::unique_ptr<CWebFuncPage>(const CString&)>;
    void SetWebFuncPageFactory(WebFuncPageFactory factory);
    void OpenWebFuncPage(CString name);
    void CloseWebFuncPages();
    // Destroys the last page of that name, or every page for an empty name; an unknown
    // name changes nothing.
    void CloseWebPage(CString name);
    // Destroys every web function page that is not on show (timer 10).
    void PurgeHiddenWebPages();
    // F1 runs the help command; false for other keys.
    bool OnHelpKey(QKeyEvent* event);
    WebFuncPageFactory m_webFuncPageFactory;
    CStringArray m_arrWebFuncNames;
    std::vector<std::unique_ptr<CWebFuncPage>> m_vecWebFuncPages;

    // Yesterday's shop summary to the owner's number, at most once a day.
    void SendShopSummarySms();
    void SendShopDailySms() override;
    // Command 1786, the top bar's feedback button: counts itself, then runs the feedback
    // runner (the question dialog unless a test sets another) with the hot keys paused;
    // without one the user is told.
    void OnFeedback();
    // The question dialog of the online services, the feedback runner set at construction.
    void RunQuestionDlg();
    // The lock screen's "忘记解锁密码": the password retrieval of the users folder.
    void RunUnlockRetrievalDlg();
    // A modal dialog a page folder registered under that name, owned by no window; without
    // one the user is told "<caption>：该功能尚未提供".
    void RunRegisteredDialog(const char16_t* name, const char16_t* kind, int templateId,
                             const CString& caption);
    // "<name>：该功能尚未提供" in a hint box.
    static void TellNotAvailable(const CString& name);
    using FeedbackRunner = std::function<void()>;
    void SetFeedbackRunner(FeedbackRunner runner);
    FeedbackRunner m_feedbackRunner;
    // The daily re-announce: usage upload, offline report, online again in 10 s.
    void ReAnnounce();
    // The process's exit code: -1 when a restart could not start the new instance.
    int ExitCode() const { return m_nExitCode; }
    bool HasExited() const { return m_bShutDown; }
    // Starts the new instance of a restart; tests record instead.
    using RestartStarter = std::function<bool(const QString& program, const QStringList& args)>;
    void SetRestartStarter(RestartStarter starter);
    // Told the name of every step of the exit sequence as it runs (tests follow the order).
    using ExitStepObserver = std::function<void(const char* step)>;
    void SetExitStepObserver(ExitStepObserver observer);
    BOOL m_bExitNoAsk = FALSE;
    BOOL m_bRestarting = FALSE;
    // A restart after a restore keeps a backup already taken today: it holds the data from
    // before the restore.
    BOOL m_bKeepTodaysBackup = FALSE;

    // ---- Launcher commands, menus and top-bar buttons (AWMainDlgLauncher.cpp) ----
    void OnLauncherCommand(UINT id);
    void OnSetupMenu();
    void OnBusinessMenu();
    void OnReportMenu();
    // The drop-down menu of a top-bar button, as it is shown (the caller owns it).
    QMenu* BuildTopMenu(int buttonId);
    void OnCloseButton();
    void OnMinimizeButton();
    void OnMaximizeButton();
    void MaximizeToWorkArea();
    void RestoreFromMaximize();
    void OnPriceSearch();
    void OnForumButton();
    void OnButtonHelp();
    void ClosePriceQueryPopups();
    // Shows the drop-down of a top-bar button; tests take the menu instead.
    using MenuRunner = std::function<QAction*(QMenu& menu, const QPoint& at)>;
    void SetMenuRunner(MenuRunner runner);
    // Runs the first-run wizard of the opening step; true when it was finished. Tests
    // answer it instead; the default is RunSetupWizard.
    using SetupWizardRunner = std::function<bool(CPageContext& context, QWidget* parent)>;
    void SetSetupWizardRunner(SetupWizardRunner runner);
    // Hides the window in the tray; without a tray it is minimised.
    void HideToTray();
    QRect m_rcRestore;

    // ---- Tray icon and hot keys (AWMainDlgTray.cpp) ----
    void AddTrayIcon();
    void RemoveTrayIcon();
    // The tray menu with its greying, as a right click shows it (the caller owns it).
    QMenu* BuildTrayMenu();
    LRESULT OnTrayNotify(WPARAM wParam, LPARAM lParam);
    LRESULT OnHookClick(WPARAM wParam, LPARAM lParam);
    void OnHotKey(int id);
    // The hot-key id of a key press, 0 for other keys.
    static int HotKeyId(const QKeyEvent& event);
    // The hot keys grabbed for the whole X11 display; null before the opening step's
    // registration. Without X11 nothing is grabbed and the keys work inside the program.
    CGlobalHotKeys* GlobalHotKeys() const { return m_globalHotKeys.get(); }
    // The desktop has a tray (hiding means hiding); tests set it.
    void SetTrayAvailable(bool available) { m_bTrayAvailable = available; }
    bool TrayAvailable() const { return m_bTrayAvailable; }
    QSystemTrayIcon* TrayIcon() const { return m_trayIcon; }
    QPointer<QWidget> m_pHiddenPopup;
    QPointer<QMenu> m_pTrayMenu; // while the tray menu is open

    // ---- Main-menu panel (AWMainDlgMainMenu.cpp) ----
    void ShowMainMenu();
    LRESULT OnMainMenuItem(WPARAM wParam, LPARAM lParam);
    CMainMenuDlg* MainMenu() const { return m_pMainMenuDlg; }

    // The shared fonts of the pages (宋体).
    QFont* m_pFontNormal; // 12 px, 400
    QFont* m_pFontText;   // 12 px, 400
    QFont* m_pFontUnderline;
    QFont m_fontBold; // 13 px, 700

    CMainTabBar* m_tabBar = nullptr;
    // Balloon tips of the main window; a link in a tip sends WM_UPGRADE_PROMPT here.
    CPPToolTip* m_toolTip = nullptr;
    CHomePage* m_pHomePage = nullptr; // null when no home page is registered
    QWidget* m_pHomeDlg = nullptr;    // its window
    CLockScreenDlg* m_pLockDlg = nullptr;
    QPointer<QWidget> m_pLockedPage;
    QPointer<QWidget> m_pMemoDlg; // the memo page, the one free window
    std::vector<CAppItem*> m_vecApps;
    std::vector<CString> m_arrCategories;
    CString m_strUserGUID;
    CString m_strOnlineUser;
    CString m_strOnlinePwd;
    CString m_strTBAccount; // the Taobao bridge account; empty while no shop is linked
    CString m_strSkinRoot;
    BOOL m_bMaximized = FALSE;
    BOOL m_bHotkeysOn = FALSE;
    BOOL m_bShowOnlineUsers = FALSE;
    int m_nHomeGroup = 0;

    // Top bar.
    CSkinBtn* m_btnClose;
    CSkinBtn* m_btnMax;
    CSkinBtn* m_btnMin;
    CSkinBtn* m_btnSetupMenu;
    CSkinBtn* m_btnBusinessMenu;
    CSkinBtn* m_btnReportMenu;
    CAutoCompleteEdit* m_editSearch;
    CSkinBtn* m_btnSearch;
    CSkinBtn* m_btnMainMenu;
    CSkinBtn* m_btnQuestion;
    CSkinBtn* m_btnForum;
    CSkinBtn* m_btnHelp;
    CSkinBtn* m_btnMsgCount;
    CSkinBtn* m_btnOnlineUsers;

    static constexpr int DefaultWidth = 860;
    static constexpr int DefaultHeight = 590;

protected:
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void changeEvent(QEvent* event) override;
    // Every left press inside the main window closes the picker pop-ups.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The window's own move and resize by the left button (never a press already released).
    CWindowDrag m_drag;

    void CreateControls();
    void DressTopBar();
    void PaintFrame(QPainter& dc, const QRect& client, int rightBorder, bool content);
    void UpdateWindowRegion();
    // The router's steps. True when the name is a web function of table Func (its FuncId
    // recorded first when asked): those pages are not in this build.
    bool IsWebFunction(const CString& name, bool recordFuncId);
    void OpenWindowPage(const FunctionEntry& entry);
    // Centres a free window page over the main window, inside the screen.
    void CentreWindowPage(QWidget* page);
    void OpenTabPage(const FunctionEntry& entry, int nSource);
    void ShowHomePanel();
    void Shutdown();
    void closeEvent(QCloseEvent* event) override;
    // The exit sequence: services stopped in order, the databases closed, the backup.
    void ExitSequence();
    void ExitStep(const char* step);
    void TakeExitBackup();
    void StartRestartedInstance();
    // A window of the main window (its modal dialog) is open over it.
    bool IsOwnDialogOpen() const;
    static bool TopWindowTitled(const CString& title);
    void BringForward();
    void RegisterHotKeys();
    // The messages of the timers, workers and notices.
    LRESULT OnBackgroundMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void RunTimerBranch(UINT_PTR id);
    void OnUpgradeCheckTimer();
    void OnUsageTimer();
    void OnMsgCountTimer();
    bool UpgradeWindowRaised();
    bool StartUpgradeProgram(const CString& argument);
    void OfferStoredArchive(const CString& fileName);
    // The close path's part: every timer killed, the workers stopped within their bound.
    void StopBackgroundWork();

    QFont m_fonts[3];
    CUserLoginDlg* m_pLoginDlg = nullptr;          // while the login runs
    std::unique_ptr<CMainPickerData> m_pickerData; // rows of the pickers, after login
    bool m_bShutDown = false;
    Clock m_clock;
    std::map<UINT_PTR, UINT> m_armedTimers;
    ProcessStarter m_startProcess;
    std::unique_ptr<CMainWorkers> m_workers;
    RestartStarter m_startRestart;
    ExitStepObserver m_exitObserver;
    TimerObserver m_timerObserver;
    MenuRunner m_menuRunner;
    SetupWizardRunner m_wizardRunner;
    bool m_bRestartPending = false;
    bool m_bExiting = false;
    int m_nExitCode = 0;
    bool m_bTrayAvailable = false;
    bool m_bHotkeysRegistered = false;
    std::unique_ptr<CGlobalHotKeys> m_globalHotKeys;
    QSystemTrayIcon* m_trayIcon = nullptr;
    CMainMenuDlg* m_pMainMenuDlg = nullptr;
};

// The one main dialog, valid from its construction for the rest of the run.
extern CAWMainDlg* g_pMainDlg;

// With LUMARO_TEST_TRACE=1 in the environment, one line "lumaro: <event>" on standard
// error per start-up event, so that tests driving the real program can follow it.
void TraceStartup(const char* event);
