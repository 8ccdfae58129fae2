// The sending side of the SMS window: the modem probe, the balance query and the web send
// on workers, the modem send on the window's thread, and the stop at the exit.

#include "SmsSendDlg.h"

#include "CodePage.h"
#include "GrapChexBox.h"
#include "GrapRadioBox.h"
#include "GsmModem.h"
#include "LogLine.h"
#include "PPToolTip.h"
#include "PageContext.h"
#include "QtText.h"
#include "SkinBtn.h"
#include "SkinEdit.h"
#include "SmsWorkShare.h"
#include "WebSms.h"

#include <QMetaObject>
#include <QPlainTextEdit>
#include <QTimer>

#include <chrono>
#include <cstring>
#include <string>
#include <system_error>
#include <thread>

namespace {

constexpr int kRegisterHintDelayMs = 1000;
// The probe tries COM1 to COM24, each within its port's time-outs.
constexpr int kProbeWaitMs = 60000;
// The modem takes up to 1024 characters of a message, in at most 2047 bytes.
constexpr int kModemChars = 1024;
constexpr std::size_t kModemTextBytes = sizeof(GsmSmsRecord::szText) - 1;
constexpr std::size_t kNumberChars = sizeof(GsmSmsRecord::szPeer) - 1;

std::string ModemText(CString text) {
    text = text.Left(kModemChars);
    std::string bytes = CStringToGbk(text);
    while (bytes.size() > kModemTextBytes) {
        text = text.Left(text.GetLength() - 1);
        bytes = CStringToGbk(text);
    }
    return bytes;
}

void CopyDigits(char* field, const std::string& digits) {
    std::strncpy(field, digits.c_str(), kNumberChars);
    field[kNumberChars] = '\0';
}

} // namespace

struct CSmsSendDlg::WebSendResult {
    bool opened = false;
    bool sent = false;
    CString outcome;
    float balance = 0;
    CString sign;
    bool withSign = false;
};

// ---- The share ----

bool CSmsWorkShare::Start(const std::shared_ptr<CSmsWorkShare>& share, std::function<void()> body,
                          bool probe) {
    {
        std::lock_guard<std::mutex> lock(share->m_mutex);
        if (share->m_closed) {
            return false;
        }
        ++(probe ? share->m_probing : share->m_running);
    }
    try {
        std::thread([share, body = std::move(body), probe] {
            body();
            std::lock_guard<std::mutex> lock(share->m_mutex);
            --(probe ? share->m_probing : share->m_running);
            share->m_idle.notify_all();
        }).detach();
        return true;
    } catch (const std::system_error& error) {
        WriteLogFormat(u"CSmsSendDlg: 无法启动线程 %s", CString(error.what()));
        std::lock_guard<std::mutex> lock(share->m_mutex);
        --(probe ? share->m_probing : share->m_running);
        return false;
    }
}

void CSmsWorkShare::Report(std::function<void()> call) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_closed) {
        QMetaObject::invokeMethod(m_target, std::move(call), Qt::QueuedConnection);
    }
}

void CSmsWorkShare::Close() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_closed = true;
}

bool CSmsWorkShare::WaitIdle(bool probe, int boundMs) {
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_idle.wait_for(lock, std::chrono::milliseconds(boundMs),
                           [this, probe] { return (probe ? m_probing : m_running) == 0; });
}

// ---- Modem probe ----

void CSmsSendDlg::StartDetection() {
    std::memset(m_szSmsc, 0, sizeof(m_szSmsc));
    std::memset(m_szImsi, 0, sizeof(m_szImsi));
    if (m_pModem == nullptr) {
        return;
    }
    CGsmModem* modem = m_pModem;
    std::shared_ptr<CSmsWorkShare> share = m_share;
    CSmsSendDlg* window = this;
    m_bDetecting = CSmsWorkShare::Start(
        share,
        [share, modem, window] {
            char imsi[128] = {};
            char smsc[128] = {};
            char reserved[128] = {};
            const int found = modem->OpenModem(imsi, smsc, reserved);
            const QByteArray smscText(smsc);
            const QByteArray imsiText(imsi);
            share->Report([window, found, smscText, imsiText] {
                window->OnDetectionDone(found, smscText, imsiText);
            });
        },
        true);
}

void CSmsSendDlg::OnDetectionDone(int found, const QByteArray& smsc, const QByteArray& imsi) {
    m_bDetecting = false;
    m_nModemAvailable = found;
    std::strncpy(m_szSmsc, smsc.constData(), sizeof(m_szSmsc) - 1);
    std::strncpy(m_szImsi, imsi.constData(), sizeof(m_szImsi) - 1);
    ApplyChannelView();
}

// ---- Balance ----

void CSmsSendDlg::StartBalanceQuery() {
    if (m_strOnlineUser.IsEmpty()) {
        return;
    }
    ++m_nBusy;
    const CString account = m_strOnlineUser;
    std::shared_ptr<CSmsWorkShare> share = m_share;
    CSmsSendDlg* window = this;
    const bool started = CSmsWorkShare::Start(
        share,
        [share, account, window] {
            float deposit = 0;
            float other = 0;
            GetAccountInfo(account, deposit, other);
            const float balance = deposit + other;
            share->Report([window, balance] { window->OnBalance(balance); });
        },
        false);
    if (!started) {
        --m_nBusy;
    }
}

void CSmsSendDlg::OnBalance(float balance) {
    --m_nBusy;
    ShowBalance(balance);
}

void CSmsSendDlg::ShowBalance(float balance) {
    // A failed query leaves both parts at 0 and so shows "0.00元".
    if (balance >= 0) {
        m_fBalance = balance;
        CString text;
        text.Format(u"%.2f元", static_cast<double>(balance));
        m_btnBalance->setText(QStringOf(text));
    }
}

// ---- Sending ----

void CSmsSendDlg::OnBtnSend() {
    const CString recipients = Recipients();
    if (recipients.Find(u'"') >= 0 || recipients.GetLength() < 11) {
        ShowHint(m_editRecipients, u"请正确填写接收短信的手机号码!");
        return;
    }
    if (Content().IsEmpty()) {
        ShowHint(m_editContent, u"请填写短信内容，1~1024个字符!");
        m_editContent->setFocus();
        return;
    }
    if (m_nModemAvailable != 0 && m_radioModem->GetCheck() != 0) {
        SendByModem();
        return;
    }
    if (m_strOnlineUser.IsEmpty()) {
        QTimer::singleShot(kRegisterHintDelayMs, this, &CSmsSendDlg::ShowRegisterHint);
        return;
    }
    if (!m_bSending) {
        StartWebSend();
    }
}

void CSmsSendDlg::FinishSend(const CString& status) {
    m_editContent->setFocus();
    m_btnSend->setEnabled(true);
    SetStatus(status);
}

void CSmsSendDlg::StartWebSend() {
    m_bSending = true;
    ++m_nBusy;
    m_btnSend->setEnabled(false);
    SetStatus(u"发送中...");
    const bool withSign = m_chkSign->GetCheck() != 0;
    WebSendResult start;
    start.sign = Sign();
    start.withSign = withSign && !start.sign.IsEmpty();
    const CString message = ComposeMessage(Content(), start.sign, withSign);
    const CString numbers = NormalizeWebNumbers(Recipients());
    const CString account = m_strOnlineUser;
    const CString password = m_strOnlinePwd;
    std::shared_ptr<CSmsWorkShare> share = m_share;
    CSmsSendDlg* window = this;
    const bool started = CSmsWorkShare::Start(
        share,
        [share, window, start, account, password, numbers, message] {
            WebSendResult result = start;
            result.opened = OpenCommService(account, password) == 1;
            if (result.opened) {
                result.sent = SendSmsOpen(account, password, CString(), numbers, message,
                                          result.outcome) == 1;
            }
            if (result.sent) {
                float deposit = 0;
                float other = 0;
                GetAccountInfo(account, deposit, other);
                result.balance = deposit + other;
            }
            share->Report([window, result] { window->OnWebSendDone(result); });
        },
        false);
    if (!started) {
        --m_nBusy;
        m_bSending = false;
        ShowHint(m_editContent, u"短信发送失败!请稍候重试!");
        FinishSend(u"发送失败!");
    }
}

void CSmsSendDlg::OnWebSendDone(const WebSendResult& result) {
    --m_nBusy;
    m_bSending = false;
    if (result.opened && result.withSign) {
        m_sysBll.SaveSMSSign(m_context.m_db, result.sign);
    }
    ShowKeepingChannel(); // it may have been hidden meanwhile
    if (!result.opened) {
        ShowHint(m_editContent, u"短信发送失败!");
        FinishSend(u"发送失败!");
        return;
    }
    if (!result.sent) {
        CString reason = u"请稍候重试!";
        if (result.outcome == u"-1008") {
            reason = u"手机号码错误!";
        } else if (result.outcome == u"-1005") {
            reason = u"通讯中心连接失败!";
        }
        ShowHint(m_editContent, CString(u"短信发送失败!") + reason);
        FinishSend(u"发送失败!");
        return;
    }
    ShowHint(m_editContent, u"短信发送成功!");
    FinishSend(u"发送成功!");
    m_sysBll.AddOperateInfo(m_context.m_dbWeb, u"415");
    ShowBalance(result.balance);
}

void CSmsSendDlg::SendByModem() {
    const std::string text =
        ModemText(ComposeMessage(Content(), Sign(), m_chkSign->GetCheck() != 0));
    const std::vector<CString> numbers = NormalizeNumbers(Recipients());
    m_btnSend->setEnabled(false);
    SetStatus(u"发送中...");
    int valid = 0;
    bool refused = false;
    for (const CString& number : numbers) {
        if (!IsMobileNumber(number)) {
            continue; // skipped without a word, as typed numbers often carry stray pieces
        }
        ++valid;
        GsmSmsRecord record{};
        CopyDigits(record.szSmsc, m_szSmsc);
        CopyDigits(record.szPeer, ModemPeerNumber(number).ToUtf8());
        record.pid = 0;
        record.dcs = 8;
        std::memcpy(record.szText, text.data(), text.size());
        if (m_pModem == nullptr || !m_pModem->QueueSms(record)) {
            refused = true;
            WriteLogFormat(u"CSmsSendDlg::SendByModem() 短信未能排队");
            break;
        }
    }
    if (valid == 0) {
        m_btnSend->setEnabled(true);
        UpdateCharCount();
        ShowHint(m_editRecipients, u"请正确填写接收短信的手机号码!");
        return;
    }
    if (refused) {
        ShowHint(m_editContent, u"短信发送失败!请稍候重试!");
        FinishSend(u"发送失败!");
        return;
    }
    ShowHint(m_editContent, u"短信发送成功!");
    FinishSend(u"发送成功!");
}

void CSmsSendDlg::StopWork() {
    if (m_bStopped) {
        return;
    }
    m_bStopped = true;
    m_share->Close();
    if (!m_share->WaitIdle(false, kStopBoundMs)) {
        WriteLogFormat(u"CSmsSendDlg::StopWork() 短信线程未在%d毫秒内结束", kStopBoundMs);
    }
    // The modem is released right after the exit's stop: its probe must have ended.
    m_share->WaitIdle(true, kProbeWaitMs);
    if (m_pModem != nullptr) {
        m_pModem->ClosePort();
        m_pModem = nullptr;
    }
}
