#pragma once

// The download of the shop's completed refunds with goods returned, two a page: each is
// stored in net_tbrefund and, when stored, handed to the dialog as the next refund block.
// Runs on the reading worker with the worker's own connection; everything for the dialog
// goes through the sink.

#include "CString.h"
#include "CStringArray.h"
#include "CppSQLite3.h"
#include "TBClock.h"

#include <json/value.h>

#include <functional>

constexpr int kTBRefundTexts = 27;

// Positions of the refund record used outside the reader.
enum TBRefundText {
    TBRefundID = 0,
    TBRefundFee = 2,
    TBRefundModified = 9,
    TBRefundTitle = 11,
    TBRefundNum = 12,
    TBRefundCompany = 14,
    TBRefundSkuVal = 19,
    TBRefundTid = 20,
    TBRefundBuyer = 22,
    TBRefundPrice = 23,
};

// The request of a page of completed refunds (all of them: no time range); forLog leaves
// the bridge account out.
CString TBRefundPageUrl(const CString& account, int page, int pageSize, bool forLog);

// The 27 texts of a refund object, missing members by their defaults, every text cleaned.
CStringArray TBRefundRecord(const Json::Value& refund);

class ITBRefundSink {
public:
    virtual ~ITBRefundSink() = default;
    virtual void OnStatus(const CString& text) = 0;
    // A message box for the user; the reader does not wait for it.
    virtual void OnMessage(const CString& caption, const CString& text, int iconKind) = 0;
    // A stored refund as block `block` (from 1).
    virtual void OnRefund(int block, const CStringArray& record) = 0;
    // 批量退货 follows each page that was parsed.
    virtual void OnBatchEnabled(bool enabled) = 0;
};

class CTBRefundReader {
public:
    // The request of a page; forLog leaves the bridge account out.
    using MakeUrl = std::function<CString(int page, int pageSize, bool forLog)>;
    // A GET: the body, "Offline" or "Error".
    using Fetch = std::function<CString(const CString& url)>;

    static constexpr int kPageSize = 2;
    static constexpr int kCancelWaitMs = 50;
    static constexpr int kPauseMs = 200;

    // Not owned; all outlive the reader.
    CTBRefundReader(CppSQLite3DB& db, const CTBCancelEvent& cancel, ITBClock& clock,
                    ITBRefundSink& sink, MakeUrl makeUrl, Fetch fetch);

    // Every page from 1, until the last, a cancellation or an unusable page.
    void Read();
    // total_results (at least 1 when refunds exist), 0 for none, -1 for an unusable reply.
    int ParseRefundReply(const CString& text);

    int Stored() const { return m_stored; }
    int Total() const { return m_total; }
    bool Completed() const { return m_completed; }
    // Whether a page could not be read (no answer, no JSON or no usable data).
    bool Failed() const { return m_failed; }
    // "完成读取！…" or "部分信息已读取！…" with the stored count; the no-data text when a
    // page failed before any refund was stored.
    CString Summary() const;

private:
    void ReadRefundPage();
    // ParseRefundReply of the reply already parsed; text is what gets logged.
    int ParseRefundRoot(const Json::Value& root, const CString& text);
    void AddRefund(CStringArray& record);
    void NoData(const CString& reply);
    // A reply that is no JSON at all: told once a reading.
    void Unreadable(const CString& reply);
    static void Log(const CString& text);

    CppSQLite3DB& m_db;
    const CTBCancelEvent& m_cancel;
    ITBClock& m_clock;
    ITBRefundSink& m_sink;
    MakeUrl m_makeUrl;
    Fetch m_fetch;
    int m_page = 1;
    int m_total = 0;
    int m_stored = 0;
    int m_block = 1;
    bool m_completed = true;
    bool m_failed = false;
    bool m_toldUnreadable = false;
};
