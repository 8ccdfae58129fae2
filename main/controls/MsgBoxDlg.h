#pragma once

// The one message box of the program: a skinned modal box with an icon picture, the text
// and one or two buttons. ShowMsgBox is the entry point; a test hook answers instead of
// showing the box, so that no test blocks.

#include "CString.h"
#include "WinTypes.h"
#include "WindowMessage.h"

#include <QDialog>
#include <QImage>

#include <functional>

class CSkinBitmapButton;
class CSkinBtn;
class QPainter;

// Icon kinds.
constexpr int MSGBOX_ICON_HINT = 96; // also 0
constexpr int MSGBOX_ICON_SUCCESS = 16;
constexpr int MSGBOX_ICON_QUESTION = 32;
constexpr int MSGBOX_ICON_WARNING = 48; // also 64
// Button sets; any other value shows "确定" and "取消".
constexpr int MSGBOX_BUTTONS_OK = 0;
constexpr int MSGBOX_BUTTONS_OKCANCEL = 1;
constexpr int MSGBOX_BUTTONS_YESNO = 4;
// Results.
constexpr int MSGBOX_RESULT_FAILED = 0;
constexpr int MSGBOX_RESULT_OK = 1;     // OK or Yes
constexpr int MSGBOX_RESULT_CANCEL = 2; // Cancel, No or Esc
constexpr int MSGBOX_RESULT_CLOSED = 8; // the close button at the top right

class CMsgBoxDlg : public CMessageWindow<QDialog> {
    Q_OBJECT

public:
    explicit CMsgBoxDlg(QWidget* parent = nullptr);
    ~CMsgBoxDlg() override;

    // Once, before the box is shown. A non-empty caption replaces the title "Lumaro".
    void SetContent(const CString& caption, const CString& text, int iconKind, int buttonSet,
                    int autoCloseMs);
    void SetButtonTexts();
    // Runs the box modally; the result member, not the modal loop's value.
    int DoModal();
    int GetResult() const { return m_nResult; }

    CSkinBitmapButton* OkButton() const { return m_btnOK; }
    CSkinBitmapButton* CancelButton() const { return m_btnCancel; }
    CSkinBtn* CloseButton() const { return m_btnClose; }
    bool HasIcon() const { return !m_icon.isNull(); }
    // Where the last paint put the message text.
    QRect TextRect() const { return m_textRect; }

    static constexpr int DefaultWidth = 360;
    static constexpr int DefaultHeight = 160;

protected:
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnTimer(UINT_PTR id) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void accept() override;
    void reject() override;

private:
    bool OnInitDialog();
    void OnOK();
    void OnCancel();
    void OnCloseButton();
    void OnPaintContent(QPainter& dc, const QRect& client);
    void PlaceButtons();
    QWidget* EnterTarget() const;

    int m_nResult = MSGBOX_RESULT_FAILED;
    CString m_strText;
    CString m_strTitle = u"Lumaro";
    int m_nButtonSet = 0;
    CSkinBitmapButton* m_btnCancel; // Children of the box.
    CSkinBitmapButton* m_btnOK;
    CSkinBtn* m_btnClose;
    QImage m_icon;
    int m_nAutoCloseMs = 0;
    bool m_bInitialised = false;
    QRect m_textRect;
};

// Blocks until the box has ended; returns 1 OK or Yes, 2 Cancel or No, 8 closed, 0 when
// it could not open. A null parent takes the active window as the owner.
int ShowMsgBox(LPCTSTR caption, LPCTSTR text, int iconKind = 0, int buttonSet = 0,
               QWidget* parent = nullptr);
// The same box closing itself after autoCloseMs (0: it stays until answered).
int ShowMsgBoxTimed(LPCTSTR caption, LPCTSTR text, int iconKind, int buttonSet, int autoCloseMs,
                    QWidget* parent = nullptr);

// What a box was asked to show.
struct MsgBoxRequest {
    CString caption;
    CString text;
    int iconKind = 0;
    int buttonSet = 0;
    int autoCloseMs = 0;
};

// With a hook set, ShowMsgBox shows nothing and returns the hook's answer. Returns the
// previous hook. For tests: see CScriptedMsgBox.
using MsgBoxHook = std::function<int(const MsgBoxRequest& request)>;
MsgBoxHook SetMsgBoxHook(MsgBoxHook hook);

// Makes the platform message box of the business logic (AfxMessageBox, MessageBox) show
// this box. The main program calls it once after making the QApplication.
void InstallMsgBoxAsPlatformMessageBox();
