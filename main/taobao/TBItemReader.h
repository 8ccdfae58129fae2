#pragma once

// The download of the shop's items: the items on sale, then those in the warehouse, page by
// page; each item (or each SKU) becomes a record in net_tbprod and a grid row with what the
// account set knows of its local product. Runs on the reading worker with the worker's own
// connection; everything for the page goes through the sink.

#include "CString.h"
#include "CStringArray.h"
#include "CppSQLite3.h"
#include "TBClock.h"
#include "TBLinkGrid.h"

#include <json/value.h>

#include <functional>

class ITBItemReaderSink {
public:
    virtual ~ITBItemReaderSink() = default;
    virtual void OnStatus(const CString& text) = 0;
    // A message box for the user; the reader does not wait for it.
    virtual void OnMessage(const CString& caption, const CString& text, int iconKind) = 0;
    // Grid row `row` as written by the read (columns 1 to 11).
    virtual void OnRow(int row, const CTBGridRows::Row& cells) = 0;
};

struct TBReadCounts {
    int rows = 0;   // grid rows written
    int onSale = 0; // items read per status
    int inStock = 0;
    int totalOnSale = 0; // totals the bridge reported
    int totalInStock = 0;
    int unlinked = 0; // rows with neither a link nor a product of the item's code
    bool cancelled = false;
    // A page was given up: no answer or no JSON after its retries, or no usable data.
    bool failed = false;
};

class CTBItemReader {
public:
    // The request of a page of a status ("销售中" or "仓库中"); forLog leaves the bridge
    // account out.
    using MakeUrl = std::function<CString(const CString& status, int page, bool forLog)>;
    // A GET: the body, "Offline" or "Error".
    using Fetch = std::function<CString(const CString& url)>;

    // Items on each page asked for.
    static constexpr int kPageSize = 4;
    static constexpr int kMaxRetries = 3;

    // Not owned; all outlive the reader.
    CTBItemReader(CppSQLite3DB& db, const CTBCancelEvent& cancel, ITBClock& clock,
                  ITBItemReaderSink& sink, MakeUrl makeUrl, Fetch fetch);

    // Both statuses; the summary goes to the sink.
    TBReadCounts Read();
    // One status from page 1: 0 done, -1 ended early (cancelled, bad data, unusable pages).
    int ReadStatus(const CString& status);

    const TBReadCounts& Counts() const { return m_counts; }
    // "完成读取！…" or "部分信息已读取！…" with the counts; the no-data text when a page
    // failed before any item was read.
    CString Summary() const;

private:
    enum PageResult { PageNext, PageDone, PageFailed, PageCancelled };
    // The items of one usable reply.
    PageResult ReadReplyItems(const CString& status, const Json::Value& root, const CString& reply,
                              const CString& logUrl, int& total);
    void StoreRecord(CStringArray& record, const CString& status);
    void FillLink(CppSQLite3Query& link, CTBGridRows::Row& cells);
    void Log(const CString& text);

    CppSQLite3DB& m_db;
    const CTBCancelEvent& m_cancel;
    ITBClock& m_clock;
    ITBItemReaderSink& m_sink;
    MakeUrl m_makeUrl;
    Fetch m_fetch;
    TBReadCounts m_counts;
    bool m_unreadable = false; // a page had no JSON answer after its retries
};

// [SYSCONFIG] TBPageSize of AWMain.ini, "5" written when it is missing or 0.
int TBReadPageSizeSetting();
