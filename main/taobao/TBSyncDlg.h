#pragma once

// "淘宝数据同步": the hub of the Taobao pages. Its four actions (1 shop information,
// 2 items, 3 orders, 4 refunds) each open a modal page, after a login to the bridge when
// the hub has none. Every Taobao page is given the hub and reads the bridge account here.

#include "CString.h"
#include "FunctionPage.h"

class CPageContext;
class CSkinBtn;
class CSkinLabel;
class QPaintEvent;
class QResizeEvent;

class CTBSyncDlg : public CFunctionPage {
    Q_OBJECT
public:
    enum Action { ActionShopInfo = 1, ActionItems = 2, ActionOrders = 3, ActionRefunds = 4 };

    // Not owned.
    CTBSyncDlg(CPageContext& context, const CString& name, QWidget* parent = nullptr);
    ~CTBSyncDlg() override;

    // Takes the main window's bridge account; true when it is not empty.
    bool HasSession();
    // Runs the login dialog modally; a login runs the action from within it.
    void ShowLogin(int action);
    // Keeps the account here and hands it to the main window, which keeps it alive.
    void SetSession(const CString& account);
    // 1 to 4 as if that button had been pressed; other values do nothing.
    void RunAction(int action);
    CString Account() const { return m_strAccount; }

    // Before a page reads from the bridge: true when a session exists. Otherwise asks
    // (caption and text of the page) and, when the user confirms, logs in with action 1;
    // false then, and LastReloginConfirmed tells whether the page should close as cancelled.
    bool CheckSessionOrRelogin(QWidget* page, const CString& caption, const CString& text);
    bool LastReloginConfirmed() const { return m_bReloginConfirmed; }

    // Set by a login through this hub; a later login whose reply lacks its result clears it.
    bool IsLoggedIn() const { return m_bLogin; }
    void SetLoggedIn(bool loggedIn) { m_bLogin = loggedIn; }

    CPageContext& Context() const { return m_context; }

    // The button handlers of the four actions.
    void OnShopInfo();
    void OnItems();
    void OnOrders();
    void OnRefunds();

    CSkinBtn* PictureButton(int action) const;
    CSkinBtn* TextButton(int action) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The page of the action, run modally (TBSyncActions.cpp); returns when it closes.
    void OpenActionPage(int action);
    void LayoutControls();

    CPageContext& m_context;
    CString m_strAccount;
    bool m_bLogin = false;
    bool m_bReloginConfirmed = false;
    CSkinLabel* m_lblTitle = nullptr;
    CSkinBtn* m_btnPicture[4] = {};
    CSkinBtn* m_btnText[4] = {};
};
