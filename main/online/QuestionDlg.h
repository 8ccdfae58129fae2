#pragma once

// "我要提问题": a question or suggestion posted to the support forum under the member
// account bound to the local user, signed for the forum; the member is also signed in
// to the forum in the desktop's browser. After a post the dialog shows a confirmation
// with a link to the board until "继续提问".

#include "CString.h"
#include "CTime.h"
#include "SysBLL.h"
#include "WinTypes.h"
#include "WindowMessage.h"

#include <QDialog>

#include <functional>

class CPPToolTip;
class CPageContext;
class CSkinBitmapButton;
class CSkinBtn;
class CSkinComboBox;
class CSkinEdit;
class CSkinImage;
class CSkinLabel;
class QPlainTextEdit;

class CQuestionDlg : public CMessageWindow<QDialog> {
    Q_OBJECT
public:
    // Not owned.
    explicit CQuestionDlg(CPageContext& context, QWidget* parent = nullptr);
    ~CQuestionDlg() override;

    void OnInitDialog();
    int DoModal();

    void OnSubmit();
    void OnContentChange();
    void OnVisitForum();
    // The browser sign-on of the member at the portal, then a notice of 10 s.
    void ForumLogin(const CString& account, const CString& password);
    void ShowPostedView();

    // The day and time of the sign-on and of the signature; the current time by default.
    using Clock = std::function<CTime()>;
    void SetClock(Clock clock);

    CSkinEdit* TitleBox() const { return m_editTitle; }
    QPlainTextEdit* ContentBox() const { return m_editContent; }
    CSkinBitmapButton* SubmitButton() const { return m_btnSubmit; }
    CSkinBitmapButton* CancelButton() const { return m_btnCancel; }
    CSkinBtn* ForumLink() const { return m_btnForumLink; }
    CSkinBtn* PostedLine() const { return m_btnPosted; }
    CSkinComboBox* OsList() const { return m_cmbOs; }
    CPPToolTip* Balloon() const { return m_balloon; }

    int m_bPosted = 0;

    static constexpr int Width = 480;
    static constexpr int Height = 315;
    static constexpr int MaxContent = 1024;
    static constexpr int MaxTitle = 80;
    static constexpr int TitleTyping = 50;

protected:
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    LRESULT OnSkinPaint(WPARAM wParam, LPARAM lParam);
    void FillOsList();
    void ShowTip(QWidget* box, const CString& text);
    // Steps of the submit that may fail with an exception.
    void PostQuestion();
    CString ContentText() const;

    CPageContext& m_context;
    CSysBLL m_sysBll;
    Clock m_clock;
    CSkinImage* m_pHeadImage;  // of the picture cache, not owned
    CSkinImage* m_pForumImage; // of the picture cache, not owned
    CSkinBtn* m_btnHello;
    CSkinBtn* m_btnWelcome;
    CSkinBtn* m_btnPromise;
    CSkinLabel* m_lblTitle;
    CSkinEdit* m_editTitle;
    CSkinLabel* m_lblContent;
    QPlainTextEdit* m_editContent;
    CSkinBtn* m_btnPosted;
    CSkinBtn* m_btnPostedHint;
    CSkinBtn* m_btnForumLink;
    CSkinBitmapButton* m_btnSubmit;
    CSkinBitmapButton* m_btnCancel;
    CSkinComboBox* m_cmbOs;
    CSkinLabel* m_lblOs;
    CPPToolTip* m_balloon;
    bool m_bInitialised = false;
};

// The program's message box with the information icon and one button, closing itself
// after the time; its result.
int ShowTimedMessage(const CString& caption, const CString& text, int milliseconds);
