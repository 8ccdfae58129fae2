/*
 * Downloads the shop's items in two passes, on sale and then warehouse. Read calls ReadStatus for
 * each; that fetches and parses page after page and goes by the PageResult of ReadReplyItems,
 * which builds the records. StoreRecord writes each one to the database, lets FillLink add the
 * local product and sends the row to the sink. All steps write to m_counts, which Read resets at
 * its start, so Summary speaks of the latest run.
 */
#include "TBItemReader.h"

#include "NetDataBLL.h"
#include "Profile.h"
#include "SuperLog.h"
#include "TBBridge.h"
#include "TBItemRecord.h"
#include "TBJsonText.h"

namespace {

constexpr const char16_t* kNoDataBox = u"程序无法读取到有效的淘宝数据，请检查网络是否畅通!";
constexpr int kIconHint = kTBNoticeIcon;
constexpr int kIconDatabase = 64;

bool IsOnSale(const CString& status) {
    return status == kTBOnSale;
}

} // namespace

int TBReadPageSizeSetting() {
    // The default of 0 makes a missing key look like a stored 0, so one test covers both.
    const int size =
        static_cast<int>(GetPrivateProfileInt(u"SYSCONFIG", u"TBPageSize", 0, u"\\AWMain.ini"));
    if (size == 0) {
        WritePrivateProfileString(u"SYSCONFIG", u"TBPageSize", u"5", u"\\AWMain.ini");
        return 5;
    }
    return size;
}

CTBItemReader::CTBItemReader(CppSQLite3DB& db, const CTBCancelEvent& cancel, ITBClock& clock,
                             ITBItemReaderSink& sink, MakeUrl makeUrl, Fetch fetch)
    : m_db(db), m_cancel(cancel), m_clock(clock), m_sink(sink), m_makeUrl(std::move(makeUrl)),
      m_fetch(std::move(fetch)) {}

void CTBItemReader::Log(const CString& text) {
    CSuperLog::WriteLog(text.GetString(), enLogLevelInfo, true);
}

TBReadCounts CTBItemReader::Read() {
    m_counts = TBReadCounts();
    m_unreadable = false;
    m_sink.OnStatus(u"开始读取销售中的货品...");
    // The setting is kept as it always was; the requests ask for kPageSize items.
    TBReadPageSizeSetting();
    // A cancel skips the passes still to come. What ReadStatus returns is not needed: failures
    // stay in m_counts and m_unreadable, and a failed first pass does not stop the second.
    if (!m_clock.WaitForCancel(m_cancel, 50)) {
        ReadStatus(kTBOnSale);
    }
    if (!m_clock.WaitForCancel(m_cancel, 50)) {
        ReadStatus(kTBInStock);
    }
    // Asked once more because a cancel inside ReadStatus comes back as -1, just like a failure;
    // this sets the two apart.
    m_counts.cancelled = m_clock.WaitForCancel(m_cancel, 50);
    // Held back until both passes are over, so that two unreadable statuses give one box, not two.
    if (m_unreadable && !m_counts.cancelled) {
        // No answer the bridge would give: the platform was not read, which is not "no items".
        m_sink.OnMessage(u"Lumaro", kTBNoData, kIconHint);
    }
    m_sink.OnStatus(Summary());
    return m_counts;
}

CString CTBItemReader::Summary() const {
    // With a failed page and 0 + 0 items the text is kTBNoData; with 3 items on sale and 0 in the
    // warehouse it is the partial text with 3 and 0.
    if (m_counts.failed && !m_counts.cancelled && m_counts.onSale + m_counts.inStock == 0) {
        return kTBNoData;
    }
    CString text;
    text.Format(m_counts.cancelled || m_counts.failed
                    ? u"部分信息已读取！其中销售中的%d条，仓库中%d条。"
                    : u"完成读取！其中销售中的%d条，仓库中%d条。",
                m_counts.onSale, m_counts.inStock);
    return text;
}

int CTBItemReader::ReadStatus(const CString& status) {
    if (status != kTBOnSale && status != kTBInStock) {
        Log(u"URL Type ERROR!");
        return -1;
    }
    // A reference, so the total that ReadReplyItems takes from each reply is both the limit of the
    // loop and the reported count.
    int& total = IsOnSale(status) ? m_counts.totalOnSale : m_counts.totalInStock;
    total = 0;
    // Pages are read in turn; the retries belong to the page in hand.
    int page = 1;
    int retries = 0;
    for (;;) {
        const CString url = m_makeUrl(status, page, false);
        const CString logUrl = m_makeUrl(status, page, true);
        const CString reply = m_fetch(url);
        const Json::Value root = TBParseReply(reply);
        // A body of "Offline" or "Error" is no JSON object, so it takes this path along with
        // broken replies.
        if (!root.isObject()) {
            // Tested before the retry, so a cancelled request is neither repeated nor marked as
            // failed.
            if (m_cancel.IsSet()) {
                return -1;
            }
            // With kMaxRetries at 3 a page is fetched up to four times: once, then retries 1 to 3.
            if (retries < kMaxRetries) {
                ++retries;
                m_clock.Pause(m_cancel, 1500);
                CString line;
                line.Format(u"第%d重试读取%s", retries, logUrl);
                Log(line);
                m_sink.OnStatus(u"正在同步数据，请稍后...");
                continue;
            }
            retries = 0;
            m_counts.failed = true;
            m_unreadable = true;
            Log(u"Root IS NULL\r\n" + logUrl);
            // A lost page does not end the status while an earlier reply promised more. With a
            // total of 10, losing page 2 (8 < 10) goes on to page 3, and losing page 3 (12) ends
            // it. If page 1 is lost the total is still 0, so there is no next page to try.
            if (page * kPageSize < total) {
                ++page;
                Log(u"尝试读取下一页");
                m_clock.Pause(m_cancel, 1000);
                continue;
            }
            return -1;
        }
        PageResult result = PageFailed;
        // Database exceptions that StoreRecord lets through end this status only; rows already
        // sent to the sink stay.
        try {
            result = ReadReplyItems(status, root, reply, logUrl, total);
        } catch (const CppSQLite3Exception& e) {
            m_sink.OnMessage(u"Lumaro", e.errorMessage(), kIconDatabase);
            Log(reply);
            m_counts.failed = true;
            return -1;
        }
        if (result == PageDone) {
            return 0;
        }
        if (result == PageFailed) {
            m_counts.failed = true;
            return -1;
        }
        // A cancel is no failure, so failed keeps its value; Read sets cancelled afterwards.
        if (result == PageCancelled) {
            return -1;
        }
        if (m_cancel.IsSet()) {
            return -1;
        }
        // With a total of 10 and 4 items a page, pages 1 and 2 reach 4 and 8 and go on; page 3
        // reaches 12 and ends the status.
        if (page * kPageSize >= total) {
            return 0;
        }
        ++page;
        // The page was already raised, so the longer pause comes before pages 10, 20 and so on.
        m_clock.Pause(m_cancel, page % 10 == 0 ? 500 : 100);
        retries = 0;
    }
}

// Checks the reply from the outside in: error, response, total, item list, then each item in turn.
// Items are stored while the loop runs, so a bad item fails the page but leaves those before it
// stored and counted.
CTBItemReader::PageResult CTBItemReader::ReadReplyItems(const CString& status,
                                                        const Json::Value& root,
                                                        const CString& reply, const CString& logUrl,
                                                        int& total) {
    if (root.isMember("error-message")) {
        const Json::Value& error = root["error-message"];
        const CString message = TBJsonText(error, "message");
        const CString code = TBJsonText(error, "code");
        Log(logUrl + u"\r\n" + reply);
        if (code == u"-1") {
            m_sink.OnMessage(u"Lumaro", u"淘宝网账户登录信息失效，请重启程序后重新登录淘宝网！",
                             kIconHint);
        } else {
            m_sink.OnMessage(message, message, kIconHint);
        }
        return PageDone;
    }
    const Json::Value& response = root["item_get_response"];
    if (!response.isObject()) {
        m_sink.OnMessage(u"Lumaro", kNoDataBox, kIconHint);
        Log(u"ERROR: UpdateTBProdData(),items_onsale_get_response.items is NULL\r\n" + reply);
        Log(logUrl);
        Log(reply);
        return PageFailed;
    }
    if (!response.isMember("totalResult")) {
        m_sink.OnMessage(u"Lumaro", kNoDataBox, kIconHint);
        Log(u"ERROR: UpdateTBProdData(),items_onsale_get_response.items.total_results is NULL ");
        Log(logUrl);
        Log(reply);
        Log(u" ");
        return PageFailed;
    }
    const CString totalText = TBJsonText(response, "totalResult");
    if (totalText.IsEmpty()) {
        return PageDone;
    }
    // _ttoi gives 0 for a text that does not start with a number, so such a total ends the status
    // as "no items" does.
    total = _ttoi(totalText);
    if (total <= 0) {
        return PageDone;
    }
    if (!response.isMember("items")) {
        Log(u"！GetTBProdDataByPage(CString strData):item.isNull(\r\n" + reply);
        Log(logUrl + u" " + status);
        return PageFailed;
    }
    const Json::Value& items = response["items"];
    if (!items.isArray()) {
        Log(u"无法读取到淘宝网上有效的商品数据！GetTBProdDataByPage(CString strData):!item.isArray"
            u"\r\n" +
            reply);
        Log(logUrl + u" " + status);
        return PageFailed;
    }
    // An empty list ends the status even when the total promises further pages.
    if (items.empty()) {
        return PageDone;
    }
    int& itemCount = IsOnSale(status) ? m_counts.onSale : m_counts.inStock;
    for (const Json::Value& item : items) {
        if (!item.isObject() || !item.isMember("num_iid")) {
            m_sink.OnMessage(u"Lumaro", kNoDataBox, kIconHint);
            Log(u"无法读取到淘宝网上有效的商品数据！GetTBProdDataByPage(CString strData):"
                u"item[i][num_iid].isNull()\r\n" +
                reply);
            Log(logUrl + u" " + status);
            return PageFailed;
        }
        if (!item.isMember("skus")) {
            m_sink.OnMessage(u"Lumaro", kNoDataBox, kIconHint);
            Log(u"无法读取到淘宝网上有效的商品数据！skus.isNull():\r\n" + reply);
            Log(logUrl + u" " + status);
            return PageFailed;
        }
        const Json::Value& skus = item["skus"];
        if (!skus.isArray()) {
            m_sink.OnMessage(u"Lumaro", kNoDataBox, kIconHint);
            Log(logUrl);
            Log(u"无法读取到淘宝网上有效的商品数据！!skus.isArray():\r\n" + reply);
            return PageFailed;
        }
        // An empty array means an item without variants, which gets one record of its own; a
        // missing "skus" was refused above.
        if (skus.empty()) {
            if (m_clock.WaitForCancel(m_cancel, 50)) {
                return PageCancelled;
            }
            CStringArray record = TBItemRecord(item);
            StoreRecord(record, status);
        } else {
            for (Json::ArrayIndex k = 0; k < skus.size(); ++k) {
                // Tested between records, never within one. A cancel here leaves the item's
                // earlier SKUs stored but the item uncounted.
                if (m_clock.WaitForCancel(m_cancel, 50)) {
                    return PageCancelled;
                }
                // k still moves past a deleted SKU, so the codes of the others keep their numbers:
                // the third SKU of item A stays A-3 when the second is deleted.
                if (TBSkuDeleted(skus[k])) {
                    continue;
                }
                CStringArray record = TBSkuRecord(item, skus[k], static_cast<int>(k));
                StoreRecord(record, status);
            }
        }
        // Items are counted here, not SKUs, and even when every SKU was deleted. The status text
        // then names the item that comes next: after the first it shows 2.
        ++itemCount;
        CString text;
        text.Format(IsOnSale(status) ? u"正在读取销售中的第%d个商品信息..."
                                     : u"正在读取仓库中的第%d个商品信息...",
                    itemCount + 1);
        m_sink.OnStatus(text);
    }
    return PageNext;
}

// Writes the record first and looks up its local product second. A record that was not stored gets
// no grid row and uses up no row number, so rows run from 1 without gaps across both statuses.
void CTBItemReader::StoreRecord(CStringArray& record, const CString& status) {
    CNetDataBLL netData;
    if (netData.UpdateTBProdData(m_db, record, CString()) < 0) {
        CString line;
        line.Format(u"UpdateProdData(CStringArray &strProdData) err:%s", record[TBItemNumIid]);
        Log(line);
        return;
    }
    const int row = ++m_counts.rows;
    CTBGridRows::Row cells;
    cells[TBColNumIid] = record[TBItemNumIid];
    cells[TBColState] = status;
    cells[TBColOuterId] = record[TBItemOuterId];
    cells[TBColTitle] = record[TBItemTitle];
    cells[TBColSkuID] = record[TBItemSkuId];
    // The lookup has its own handler because an exception passed on to ReadStatus would end the
    // whole status.
    try {
        CppSQLite3Query link = netData.GetTPProdToQTV(
            m_db, record[TBItemNumIid], record[TBItemSkuId], record[TBItemSkuOuterId]);
        FillLink(link, cells);
    } catch (const CppSQLite3Exception& e) {
        // The record is stored; the row shows it without its local product.
        Log(CString(u"UpdateProdData(CStringArray &strProdData) err:") + e.errorMessage());
    }
    m_sink.OnRow(row, cells);
}

// Fills the row from the first product that may be taken for it. When the query has no rows, or
// each is refused, the cells stay empty and the row counts as unlinked.
void CTBItemReader::FillLink(CppSQLite3Query& link, CTBGridRows::Row& cells) {
    if (link.isNull()) {
        return;
    }
    // A product found only by the item's outer id belongs to the item, not to one variant:
    // a SKU row takes it only when it bears that row's own name.
    const bool skuRow = !cells[TBColSkuID].IsEmpty();
    // The title of a SKU row carries the SKU's properties, as TBSkuRecord builds it, and so tells
    // one variant from another.
    CString rowName = cells[TBColTitle];
    rowName.Trim();
    for (; !link.eof(); link.nextRow()) {
        CString code = link.getStringField(u"ProductCode");
        CString name = link.getStringField(u"ProductName");
        code.TrimRight();
        name.TrimRight();
        const bool linked = CString(link.getStringField(u"Status")) == u"1";
        CString bareName = name;
        bareName.Trim();
        // A linked product is taken whatever its name. An unlinked "Shirt" is passed over for the
        // SKU row "Shirt red 123", but an item without SKUs takes it.
        if (!linked && skuRow && bareName != rowName) {
            continue;
        }
        cells[TBColCode] = code;
        cells[TBColName] = name;
        cells[TBColSync] = linked ? kTBLinked : kTBUnlinked;
        cells[TBColProdID] = link.getStringField(u"ProductID");
        cells[TBColValue] = code + name;
        return;
    }
    ++m_counts.unlinked;
}
