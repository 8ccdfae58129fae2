#pragma once

// What every page reaches of the main dialog: the two open databases, the logged-in
// user, the shop name, the number formats and switches of the system settings, the busy
// flag and the permission checks. A page's factory is handed it. No widgets: the main
// dialog derives from it and shows what these members need shown.

#include "CString.h"
#include "CStringArray.h"
#include "CTime.h"
#include "CppSQLite3.h"
#include "SysBLL.h"
#include "WinTypes.h"
#include "XmlDoc.h"

#include <atomic>
#include <functional>
#include <vector>

class CFunctionPage;
class QObject;
class QFont;
class QPainter;
class QWidget;

class CPageContext {
public:
    CPageContext();
    virtual ~CPageContext();
    CPageContext(const CPageContext&) = delete;
    CPageContext& operator=(const CPageContext&) = delete;

    // ---- Permission checks (UI thread) ----
    // Administrators and the empty code pass; otherwise the stored document decides,
    // read again on every call.
    bool CheckRight(CString code);
    // As CheckRight; a refusal is told to the user first.
    bool CheckRightWithPrompt(CString code);
    // A "|" list of codes; empty pieces are skipped, so a trailing "|" grants nothing by
    // itself. A list without any code passes, as the empty code does.
    bool CheckAnyRight(CString codes);
    bool CheckAllRights(CString codes);
    // Stores the default document for the logged-in user when none is stored yet.
    void InitRightXml();

    // Reloads decimal places, formats, accounting mode and switches from SysSetting.
    void LoadSysSetting();
    // Decimal places are kept within 2..6 for prices and 0..6 for quantities and money.
    static constexpr int kMaxDecimals = 6;
    // "%.0Nf" for N decimal places.
    static CString MakeNumberFormat(int decimals);
    // An older edition installed in the sub-folder "1.0" of the program folder.
    virtual BOOL IsVersion1Installed();

    // ---- Painting of page controls (UI thread) ----
    // Has the control repainted in its parent a moment later. The main dialog queues it
    // (WM_REDRAW_CONTROL); here the parent is told at once.
    virtual void PostRedrawControl(QWidget* parent, QWidget* control);
    // Draws the control's text into the parent's painter at the control's rectangle on a
    // transparent background and hides the control, so that the parent shows the text.
    virtual void PaintControlText(QPainter* dc, QWidget* parent, QWidget* control,
                                  const QFont* font);

    // ---- Other pages (UI thread) ----
    // The router: opens the page of that name, or activates its tab when it is open. The
    // main dialog routes it; here it is only logged.
    virtual void OpenFunction(int nSource, CString strName, int nReserved = 0);
    // The page of the open tab of that name; null when none is open.
    virtual QWidget* FindTabWindow(CString name);
    // Makes that tab the current one and redraws the tab bar at once.
    virtual void ActivateTab(CString name);

    // Brings the main window's product quick-search lists up to the product change log, so
    // that products a posting created are found at once. Without a main window: nothing.
    virtual void UpdateProdListCache() {}
    // Fills result with at most limit entries "SearchCode|ProductName|TypeName|1" of the
    // shop's own products whose entry contains the text (letter case ignored), within the
    // category ("" or "全部类别": all). Without a main window: none.
    virtual void SearchProdListCache(CString /*text*/, int /*limit*/, CStringArray& result,
                                     CString /*category*/) {
        result.RemoveAll();
    }

    // ---- Figures that postings change (UI thread) ----
    // What a posting, a deletion or an import has changed.
    enum Figures : UINT {
        FiguresStock = 0x1,    // stock quantities and costs
        FiguresAccounts = 0x2, // settlement-account balances and their journal
        FiguresPartners = 0x4, // what partners owe and are owed
        FiguresBills = 0x8,    // the stored bills
        FiguresAll = 0xF,
    };
    // Told by the pages that post, delete or import: every open page that shows one of
    // these figures reads it again, at once when it is shown, else when it is shown next.
    // The page from which it is told has read its own figures again already.
    void NotifyFiguresChanged(UINT figures, const CFunctionPage* from = nullptr);
    // The page shows those figures: changed runs on a change while the page lives, unless
    // the page told it (CFiguresWatch).
    void AddFiguresWatcher(QObject* page, UINT figures, std::function<void()> changed);

    // The shop secretary's daily summary SMS to the boss mobile number. Without a main
    // window: nothing.
    virtual void SendShopDailySms() {}

    // The online account bound to the logged-in user: both outputs written when one is
    // bound, else left as they were. Without a main window: none.
    virtual void GetOnlineAccount(CString& /*strUser*/, CString& /*strPassword*/) {}

    // Empties the candidate list of the product search box unless the busy flag is set.
    // Without a main window: nothing.
    virtual void ClearSearchDropList() {}

    // ---- The bound member account of the web portal (UI thread) ----
    // 1 when an enabled account is bound to the logged-in user, else 0.
    int IsOnlineAccountBound();
    // After a member login or registration: the main window reads the bound account
    // again. Without a main window: nothing.
    virtual void RefreshOnlineAccount() {}
    // Removes that entry from the main-menu panel when the panel exists. Without a main
    // window: nothing.
    virtual void RemoveMainMenuItem(CString /*name*/) {}

    // How a refused right is told; the main dialog shows its message box. Without one the
    // refusal is only logged.
    using RightPrompt = std::function<void(const CString& caption, const CString& text)>;
    void SetRightPrompt(RightPrompt prompt) { m_rightPrompt = std::move(prompt); }

    CppSQLite3DB m_db;    // data.lmr, open for the program's life after the opening step
    CppSQLite3DB m_dbWeb; // web.info (operation log)

    CString m_strUserName;
    CString m_strUserID; // User.ID as decimal text
    BYTE m_bIsAdmin = 0;
    CString m_strShopName;

    int m_nPriceDecimal = 2;
    int m_nMoneyDecimal = 2;
    int m_nCountDecimal = 2;
    CString m_strPriceFmt = u"%.02f";
    CString m_strMoneyFmt = u"%.02f";
    CString m_strCountFmt = u"%.02f";
    int m_nAccountMode = 0;
    BOOL m_bProdCode = FALSE;
    BOOL m_bStockWarning = FALSE;
    BOOL m_bCheckPrice = FALSE;

    // Long database work in progress: workers and timers read it from other threads.
    std::atomic<bool> m_bBusy{false};
    BOOL m_bLocked = FALSE;

    CTime m_timeStart;
    CSysBLL m_sysBll;
    CXmlDoc m_xmlRight; // the last document a check parsed

private:
    struct FiguresWatcher;
    RightPrompt m_rightPrompt;
    std::vector<FiguresWatcher> m_figuresWatchers;

public:
    // ---- The Taobao bridge account (UI thread) ----
    // The main window keeps the account, keeps its login alive and ends it at exit. Without
    // a main window it is only kept here.
    virtual void SetTBAccount(CString strAccount) { m_strTBAccountKept = strAccount; }
    virtual CString GetTBAccount() { return m_strTBAccountKept; }

private:
    CString m_strTBAccountKept;

public:
    // ---- Shop name (UI thread) ----
    // The shop information copy names the shop; the main dialog shows the name at once.
    // Without a main window it is only kept.
    virtual void SetShopName(CString name) { m_strShopName = name; }

    // ---- Taobao items (UI thread) ----
    // Reads the main window's product quick-search lists again (mode 1 after the item sync
    // made products). Without a main window: nothing.
    virtual void ReloadProdListCache(int /*mode*/) {}
};
