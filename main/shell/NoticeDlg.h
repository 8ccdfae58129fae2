#pragma once

// The notification pop-up above the taskbar: a stock warning, due memos or the upgrade
// offer. One text at a time, paging through several; two buttons whose meaning depends
// on the kind; closes itself after a delay unless the cursor rests on it; reports the
// choice to the main window with a posted message. Frameless and kept on top; it frees
// itself when its window goes. ShowNotice (AWMainDlgNotices.cpp) creates it.

#include "CString.h"
#include "CStringArray.h"
#include "WindowMessage.h"

#include <QDialog>
#include <QPoint>

#include <functional>

class CSkinBtn;
class QPainter;

class CNoticeDlg : public CMessageWindow<QDialog> {
    Q_OBJECT

public:
    // Kinds, chosen from the title.
    static constexpr int KindMemo = 0;
    static constexpr int KindUpgrade = 1;
    static constexpr int KindStock = 3;
    static constexpr UINT_PTR CloseTimer = 3;
    // 120 by 62 dialog units of the System font; the stacking step is the height.
    static constexpr int DefaultWidth = 240;
    static constexpr int DefaultHeight = 124;

    explicit CNoticeDlg(QWidget* parent = nullptr);
    ~CNoticeDlg() override;

    // Sets the title, the kind, the buttons and the timer, attaches the frame skin and
    // joins the main window's stack.
    bool OnInitDialog();
    // Hides the window, leaves the stack and deletes the pop-up from the event loop.
    void DestroyWindow();

    // Timer 3: the automatic closing, put off while the cursor rests on the pop-up.
    void OnTimer(UINT_PTR id) override;
    void OnButtonAction();
    void OnButtonDetail();
    void OnButtonPrev();
    void OnButtonNext();

    // Where the messages go: the main window unless a test set another receiver.
    static void SetMessageTarget(QObject* target);
    // Where the cursor is, in screen coordinates; tests put it where they need it.
    using CursorSource = std::function<QPoint()>;
    static void SetCursorSource(CursorSource source);

    // What the pop-up shows, given by ShowNotice before OnInitDialog.
    CString m_strTitle;
    CStringArray m_arrTexts; // own copy of the caller's texts
    CString m_strText;       // the text shown
    int m_nPage = 1;         // of the text shown, from 1
    BOOL m_bAutoClose = FALSE;
    UINT m_nDelay = 0;
    int m_nKind = KindMemo;
    BOOL m_bTracking = FALSE;
    BOOL m_bClosePending = FALSE;
    CString m_strMemoTime;

    CSkinBtn* m_btnAction; // 2259
    CSkinBtn* m_btnDetail; // 1193
    CSkinBtn* m_btnPrev;   // 1530
    CSkinBtn* m_btnPage;   // 1625
    CSkinBtn* m_btnNext;   // 1531

    // The text drawn: the content piece of a memo, else the whole text.
    CString ShownText() const;

protected:
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void reject() override;
    void closeEvent(QCloseEvent* event) override;

private:
    void OnDrawContent(QPainter& dc, const QRect& content);
    void PlaceControls();
    void ShowPage(int page);
    // The memo ID and time of the text shown; false for a text without the pieces.
    bool ReadMemoPieces(int& memoId);
    bool CursorInside() const;
    void PostMemoAnswer(WPARAM single, WPARAM all);

    bool m_bDestroyed = false;
};
