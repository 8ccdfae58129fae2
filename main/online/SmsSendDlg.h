#pragma once

// "短信群发": the one modeless window in which the user writes a text message and sends it
// to mobile numbers through the portal's web SMS service or a GSM modem. Recipients come
// typed or from the address book; a signature in square brackets may follow the text.
// Its workers (the balance query, the web send and the modem probe) touch no widget and no
// connection of the window: they report back by queued calls, which stop once the window
// has stopped its work.

#include "CString.h"
#include "CustomerBLL.h"
#include "SysBLL.h"

#include <QDialog>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

class CGrapChexBox;
class CGrapRadioBox;
class CGsmModem;
class CPPToolTip;
class CPageContext;
class CSkinBitmapButton;
class CSkinBtn;
class CSkinEdit;
class CSkinLabel;
class CSmsWorkShare;
class QPlainTextEdit;

class CSmsSendDlg : public QDialog {
    Q_OBJECT
public:
    // Longest content and signature.
    static constexpr int kMaxContent = 955;
    static constexpr int kMaxSign = 18;
    // Characters of one message in the counter.
    static constexpr int kCharsPerSms = 65;
    // How long StopWork waits for the web workers; the modem probe is always waited for,
    // since the modem may be released right after.
    static constexpr int kStopBoundMs = 2000;

    // Not owned.
    explicit CSmsSendDlg(CPageContext& context, QWidget* parent = nullptr);
    ~CSmsSendDlg() override;

    // Empties recipients, content and signature, ticks "发送签名" and puts the focus into
    // the recipients.
    void ClearInput();
    // "发送" and Ctrl+Enter in the content.
    void OnBtnSend();
    void UpdateCharCount();
    // The exit: no more reports, the workers waited for, the modem's port closed.
    Q_INVOKABLE void StopWork();

    // The member registration and login dialog: true when the user logged in or
    // registered, with that account. It comes with the member services; until then the
    // runner stands in (tests set it) and without one the user is told.
    using MemberRegRunner =
        std::function<bool(CPageContext& context, CString& account, CString& password)>;
    static void SetMemberRegRunner(MemberRegRunner runner);

    // ---- Text rules ----
    // The content, and "[signature]" after it when asked for and not empty.
    static CString ComposeMessage(const CString& content, const CString& sign, bool withSign);
    // The counter's characters: the content, and the signature with its two brackets when
    // it is sent.
    static int CountChars(const CString& content, const CString& sign, bool withSign);
    // The web service's list: no spaces, every separator one ",".
    static CString NormalizeWebNumbers(CString numbers);
    // The modem's pieces: no spaces, split at every separator.
    static std::vector<CString> NormalizeNumbers(CString numbers);
    // 11 digits, the first "1".
    static bool IsMobileNumber(const CString& number);
    // The modem's destination: without a leading "+", "86" in front unless it is there.
    static CString ModemPeerNumber(CString number);
    // The recipients with the address book's numbers added, each once.
    static CString MergeRecipients(const CString& recipients, const CString& picked);

    // ---- What tests reach ----
    CGrapRadioBox* ModemRadio() const { return m_radioModem; }
    CGrapRadioBox* WebRadio() const { return m_radioWeb; }
    CSkinBtn* BalanceCaption() const { return m_btnBalanceCaption; }
    CSkinBtn* BalanceValue() const { return m_btnBalance; }
    CSkinBtn* ModemNote1() const { return m_btnModemNote1; }
    CSkinBtn* ModemNote2() const { return m_btnModemNote2; }
    CSkinBtn* WebNote() const { return m_btnWebNote; }
    CSkinBtn* AgreementLink() const { return m_btnAgreement; }
    CSkinEdit* RecipientsBox() const { return m_editRecipients; }
    CSkinBitmapButton* AddressBookButton() const { return m_btnAddressBook; }
    QPlainTextEdit* ContentBox() const { return m_editContent; }
    CSkinBtn* StatusLine() const { return m_btnStatus; }
    CSkinEdit* SignBox() const { return m_editSign; }
    CGrapChexBox* SignCheck() const { return m_chkSign; }
    CSkinBtn* SendButton() const { return m_btnSend; }
    CSkinBtn* MinimizeButton() const { return m_btnMin; }
    CSkinBtn* CloseButton() const { return m_btnClose; }
    CPPToolTip* Balloon() const { return m_balloon; }
    // Set once the modem probe has reported.
    bool DetectionDone() const { return !m_bDetectPending && !m_bDetecting; }
    int ModemAvailable() const { return m_nModemAvailable; }
    bool IsBusy() const { return m_nBusy.load() > 0; }
    float Balance() const { return m_fBalance; }
    const CString& OnlineAccount() const { return m_strOnlineUser; }

    static constexpr int Width = 560;
    static constexpr int Height = 420;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    struct WebSendResult;
    void OnInitDialog();
    void CreateLayout();
    void ShowAccountState(bool newLogin);
    void ApplyChannelView();
    void StartDetection();
    void OnDetectionDone(int found, const QByteArray& smsc, const QByteArray& imsi);
    void ChooseChannel(bool modem);
    // Shows the window again after the window itself hid it: the channel the user chose
    // stays.
    void ShowKeepingChannel();
    void OnContentChanged();
    void OnSignCheck();
    void OnAddressBook();
    void OnRegister();
    void OnAgreement();
    void OnHide();
    void ShowRegisterHint();
    void StartBalanceQuery();
    void OnBalance(float balance);
    void ShowBalance(float balance);
    void StartWebSend();
    void OnWebSendDone(const WebSendResult& result);
    void SendByModem();
    void ShowHint(QWidget* control, const CString& text, int dx = 10, int dy = 5);
    void SetStatus(const CString& text);
    void FinishSend(const CString& status);
    CString Recipients() const;
    CString Content() const;
    CString Sign() const;

    CPageContext& m_context;
    CSysBLL m_sysBll;
    CCustomerBLL m_customerBll;
    CString m_strOnlineUser;
    CString m_strOnlinePwd;
    float m_fBalance = 0;
    // Workers running now (the balance query and the web send); 0 when idle.
    std::atomic<int> m_nBusy{0};
    bool m_bSending = false;
    CGsmModem* m_pModem = nullptr; // the process's one modem, not owned
    int m_nModemAvailable = 0;
    bool m_bDetectPending = true;
    bool m_bKeepChannel = false;
    bool m_bDetecting = false;
    char m_szSmsc[128] = {};
    char m_szImsi[128] = {};
    std::shared_ptr<CSmsWorkShare> m_share;
    bool m_bStopped = false;
    QPoint m_dragOffset;
    bool m_bDragging = false;
    QImage m_imgFrame;
    QImage m_imgPhone;

    CGrapRadioBox* m_radioModem;
    CGrapRadioBox* m_radioWeb;
    CSkinBtn* m_btnBalanceCaption;
    CSkinBtn* m_btnBalance;
    CSkinBtn* m_btnModemNote1;
    CSkinBtn* m_btnModemNote2;
    CSkinBtn* m_btnWebNote;
    CSkinBtn* m_btnAgreement;
    CSkinLabel* m_lblRecipients;
    CSkinEdit* m_editRecipients;
    CSkinBitmapButton* m_btnAddressBook;
    CSkinLabel* m_lblContent;
    QPlainTextEdit* m_editContent;
    CSkinBtn* m_btnStatus;
    CSkinLabel* m_lblSign;
    CSkinEdit* m_editSign;
    CGrapChexBox* m_chkSign;
    CSkinBtn* m_btnSend;
    CSkinBtn* m_btnMin;
    CSkinBtn* m_btnClose;
    CPPToolTip* m_balloon;
};
