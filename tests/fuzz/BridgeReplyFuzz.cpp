// Fuzzes the reading of the shop bridge's replies: the input is a reply body. The one JSON
// reader refuses or reads it and never throws; the refund reader and the item reader then
// walk whatever it yields on a real account set, never throw, and store no refund whose
// figures would take money in or return a negative line. Each input runs inside a
// savepoint that is rolled back, so every input meets the same account set.

#include "AccountSetDB.h"
#include "FuzzCheck.h"
#include "FuzzTempFolder.h"
#include "JsonReply.h"
#include "ProgramFolder.h"
#include "TBFigureCheck.h"
#include "TBItemReader.h"
#include "TBJsonText.h"
#include "TBRefundReader.h"

#include <cstdint>
#include <cstdlib>
#include <exception>
#include <string>

namespace {

CppSQLite3DB* g_db = nullptr;

class NoClock : public ITBClock {
public:
    bool WaitForCancel(const CTBCancelEvent& cancel, int) override { return cancel.IsSet(); }
    void Pause(const CTBCancelEvent&, int) override {}
};

class QuietRefundSink : public ITBRefundSink {
public:
    void OnStatus(const CString&) override {}
    void OnMessage(const CString&, const CString&, int) override {}
    void OnRefund(int, const CStringArray&) override {}
    void OnBatchEnabled(bool) override {}
};

class QuietItemSink : public ITBItemReaderSink {
public:
    void OnStatus(const CString&) override {}
    void OnMessage(const CString&, const CString&, int) override {}
    void OnRow(int, const CTBGridRows::Row&) override {}
};

// Reads the reply with both readers; the item reader is stopped after its first request.
void ReadWithReaders(CppSQLite3DB& db, const CString& reply) {
    NoClock clock;
    CTBCancelEvent never;
    QuietRefundSink refunds;
    CTBRefundReader refundReader(
        db, never, clock, refunds, [](int, int, bool) { return CString(u"r"); },
        [&](const CString&) { return reply; });
    refundReader.ParseRefundReply(reply);

    CTBCancelEvent stop;
    QuietItemSink items;
    CTBItemReader itemReader(
        db, stop, clock, items, [](const CString&, int, bool) { return CString(u"i"); },
        [&](const CString&) {
            stop.Set();
            return reply;
        });
    itemReader.Read();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setenv("LUMARO_HOME", FuzzTempFolder().c_str(), 1);
    SetProgramFolder(CString::FromUtf8(FuzzTempFolder()));
    static CppSQLite3DB db;
    static CppSQLite3DB dbWeb;
    CAccountSetDB accountSet(db, dbWeb, CString::FromUtf8(FuzzTempFolder()));
    CString error;
    Check(accountSet.OpenDataBase(error), "account set");
    g_db = &db;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    Json::Value root;
    const JsonRefusal refusal = ReadJsonReply(bytes, root);
    Check(refusal == JsonRefusal::None || root.isNull(), "a refused reply yields nothing");
    Check(refusal != JsonRefusal::None || !bytes.empty(), "an empty reply is refused");

    CppSQLite3DB& db = *g_db;
    db.execDML(u"savepoint fuzz");
    try {
        ReadWithReaders(db, CString::FromUtf8(bytes));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        Check(false, "a reader let an exception out");
    }
    // A refund stored is one whose figures are sound.
    for (CppSQLite3Query stored = db.execQuery(u"select refund_fee, price, num from net_tbrefund");
         !stored.eof(); stored.nextRow()) {
        Check(TBRefundFault(stored.getStringField(0), stored.getStringField(1),
                            stored.getStringField(2))
                  .IsEmpty(),
              "a refund of the wrong sign was stored");
    }
    db.execDML(u"rollback to fuzz");
    db.execDML(u"release fuzz");
    return 0;
}
