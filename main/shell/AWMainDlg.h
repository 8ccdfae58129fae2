#pragma once

// The main dialog: the page context of every page, the opening step of the program (both
// databases, schema, login, settings) and, for now, a plain skinned window with the shop
// name; the tab bar and the function pages come with the full main window.

#include "CString.h"
#include "PageContext.h"
#include "WindowMessage.h"

#include <QDialog>
#include <QFont>

class CUserLoginDlg;
class QPainter;

class CAWMainDlg : public CMessageWindow<QDialog>, public CPageContext {
    Q_OBJECT
public:
    // Sets g_pMainDlg.
    explicit CAWMainDlg(QWidget* parent = nullptr);
    ~CAWMainDlg() override;

    // Opens the account set, logs the user in and loads the settings. False when the
    // program is to end: the account set could not be opened (told to the user) or the
    // login was cancelled; both databases are closed then.
    bool OnInitDialog();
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

    // The shared fonts of the pages (宋体).
    QFont* m_pFontNormal; // 12 px, 400
    QFont* m_pFontText;   // 12 px, 400
    QFont* m_pFontUnderline;
    QFont m_fontBold; // 13 px, 700

    static constexpr int DefaultWidth = 860;
    static constexpr int DefaultHeight = 590;

protected:
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void OnPaintContent(QPainter& dc, const QRect& client);
    void Shutdown();

    QFont m_fonts[3];
    CUserLoginDlg* m_pLoginDlg = nullptr; // while the login runs
    bool m_bShutDown = false;
};

// The one main dialog, valid from its construction for the rest of the run.
extern CAWMainDlg* g_pMainDlg;

// With LUMARO_TEST_TRACE=1 in the environment, one line "lumaro: <event>" on standard
// error per start-up event, so that tests driving the real program can follow it.
void TraceStartup(const char* event);
