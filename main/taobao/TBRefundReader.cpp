#include "TBRefundReader.h"

#include "NetDataBLL.h"
#include "SuperLog.h"
#include "SysBLL.h"
#include "TBBridge.h"
#include "TBFigureCheck.h"
#include "TBJsonText.h"

namespace {

constexpr const char16_t* kLapsedLogin = u"淘宝网账户登录信息失效，请重启Lumaro后重新登录淘宝网！";
constexpr int kIconStop = 16;
// Positions of the record.
constexpr int kRefundFee = 2;
constexpr int kRefundNum = 12;
constexpr int kRefundPrice = 23;
constexpr int kIconHint = kTBNoticeIcon;
constexpr int kIconDatabase = 64;

struct RecordField {
    const char* key;
    const char16_t* fallback;
};

// The record's order; sku_props goes into the column sku_val.
const RecordField kFields[kTBRefundTexts] = {
    {"refund_id", u""},
    {"sid", u""},
    {"refund_fee", u""},
    {"desc", u"0"},
    {"payment", u""},
    {"status", u""},
    {"reason", u""},
    {"good_status", u""},
    {"order_status", u""},
    {"modified", u""},
    {"has_good_return", u""},
    {"title", u""},
    {"num", u""},
    {"created", u""},
    {"company_name", u"false"},
    {"oid", u"false"},
    {"total_fee", u"false"},
    {"num_iid", u"false"},
    {"sku_id", u"false"},
    {"sku_props", u"false"},
    {"tid", u"false"},
    {"seller_nick", u"false"},
    {"buyer_nick", u"false"},
    {"price", u"false"},
    {"address", u"false"},
    {"alipay_no", u"false"},
    {"outer_id", u""},
};

} // namespace

CStringArray TBRefundRecord(const Json::Value& refund) {
    CStringArray record;
    for (const RecordField& field : kFields) {
        CString text = TBJsonText(refund, field.key, field.fallback);
        CSysBLL::GetSafeString(text);
        record.Add(text);
    }
    return record;
}

CTBRefundReader::CTBRefundReader(CppSQLite3DB& db, const CTBCancelEvent& cancel, ITBClock& clock,
                                 ITBRefundSink& sink, MakeUrl makeUrl, Fetch fetch)
    : m_db(db), m_cancel(cancel), m_clock(clock), m_sink(sink), m_makeUrl(std::move(makeUrl)),
      m_fetch(std::move(fetch)) {}

void CTBRefundReader::Log(const CString& text) {
    CSuperLog::WriteLog(text.GetString(), enLogLevelInfo, true);
}

CString CTBRefundReader::Summary() const {
    if (m_failed && m_stored == 0) {
        return kTBNoData;
    }
    CString text;
    text.Format(m_completed && !m_failed ? u"完成读取！已读取%d条“已完成”退款单"
                                         : u"部分信息已读取！已读取%d条“已完成”退款单",
                m_stored);
    return text;
}

void CTBRefundReader::Read() {
    m_page = 1;
    m_total = 0;
    m_stored = 0;
    m_block = 1;
    m_completed = true;
    m_failed = false;
    m_toldUnreadable = false;
    ReadRefundPage();
}

void CTBRefundReader::ReadRefundPage() {
    for (;;) {
        // A cancellation is honoured between requests, never during one.
        if (m_clock.WaitForCancel(m_cancel, kCancelWaitMs)) {
            m_completed = false;
            m_sink.OnStatus(Summary());
            return;
        }
        const CString reply = m_fetch(m_makeUrl(m_page, kPageSize, false));
        if (reply.IsEmpty()) {
            m_sink.OnStatus(u"没有退款订单!");
        } else {
            const Json::Value root = TBParseReply(reply);
            if (root.isNull()) {
                Unreadable(reply);
                m_sink.OnBatchEnabled(false);
            } else {
                m_sink.OnBatchEnabled(ParseRefundRoot(root, reply) >= 1);
            }
        }
        if (m_page * kPageSize >= m_total) {
            return;
        }
        ++m_page;
        m_clock.Pause(m_cancel, kPauseMs);
    }
}

void CTBRefundReader::NoData(const CString& reply) {
    m_failed = true;
    m_sink.OnMessage(u"Lumaro", kTBNoData, kIconHint);
    Log(reply);
}

void CTBRefundReader::Unreadable(const CString& reply) {
    // "Offline", "Error" or garbage: the platform was not read, which is not "no refunds".
    m_failed = true;
    Log(CString(u"退款单读取失败：") + reply.Left(200));
    if (!m_toldUnreadable) {
        m_toldUnreadable = true;
        m_sink.OnMessage(u"Lumaro", kTBNoData, kIconHint);
    }
}

int CTBRefundReader::ParseRefundReply(const CString& text) {
    const Json::Value root = TBParseReply(text);
    return root.isNull() ? -1 : ParseRefundRoot(root, text);
}

int CTBRefundReader::ParseRefundRoot(const Json::Value& root, const CString& text) {
    if (root.isObject() && root.isMember("error-message")) {
        const Json::Value& error = root["error-message"];
        const CString code = TBJsonText(error, "code");
        const CString message = TBJsonText(error, "message");
        Log(text);
        if (code == u"-1") {
            m_sink.OnMessage(u"Lumaro", kLapsedLogin, kIconHint);
        } else {
            m_sink.OnMessage(message, message, kIconHint);
        }
        return -1;
    }
    const Json::Value response =
        root.isObject() ? root.get("refunds_receive_get_response", Json::Value()) : Json::Value();
    if (!response.isObject() || !response.isMember("total_results")) {
        NoData(text);
        return -1;
    }
    const int total = _ttoi(TBJsonText(response, "total_results"));
    m_total = total;
    if (total <= 0) {
        m_sink.OnMessage(u"Lumaro", u"没有退货单!", kIconStop);
        return 0;
    }
    const Json::Value& refunds = response["refunds"];
    if (!refunds.isArray() || refunds.empty()) {
        NoData(text);
        return -1;
    }
    try {
        for (const Json::Value& refund : refunds) {
            if (!refund.isObject() || !refund.isMember("refund_id")) {
                NoData(text);
                return -1;
            }
            if (TBJsonText(refund, "has_good_return") != u"true") {
                Log(u"退款单 has_good_return=false ，忽略");
                continue;
            }
            CStringArray record = TBRefundRecord(refund);
            // A refund that would take money in or return a negative line is not listed.
            const CString fault =
                TBRefundFault(record[kRefundFee], record[kRefundPrice], record[kRefundNum]);
            if (!fault.IsEmpty()) {
                CString message;
                message.Format(u"退款单%s的数据有误：%s该退款单没有读取。", record[0], fault);
                Log(message);
                m_sink.OnMessage(u"Lumaro", message, kIconHint);
                continue;
            }
            AddRefund(record);
        }
    } catch (const CppSQLite3Exception& e) {
        m_sink.OnMessage(CString(), e.errorMessage(), kIconDatabase);
    }
    return total;
}

void CTBRefundReader::AddRefund(CStringArray& record) {
    if (CNetDataBLL().UpdateTBRefund(m_db, record, CString()) <= 0) {
        return;
    }
    ++m_stored;
    CString status;
    status.Format(u"正在读取“已完成”退款单，正在读取第%d条...", m_stored);
    m_sink.OnStatus(status);
    m_sink.OnRefund(m_block++, record);
}
