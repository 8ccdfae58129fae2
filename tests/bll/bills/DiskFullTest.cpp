// A bill saved on a full disk: the posting reports the shop's own text for it, never SQLite's
// English one, which goes to the log instead, and the account set keeps what it held.

#include "CustomerBLL.h"
#include "LogWatch.h"
#include "PurBLL.h"
#include "SaleBLL.h"
#include "ShopFixture.h"

#include <sqlite3.h>

#include <functional>
#include <string>
#include <vector>

namespace {

class DiskFullTest : public ShopFixture {
protected:
    void SetUp() override {
        ShopFixture::SetUp();
        CString error;
        ASSERT_GT(CCustomerBLL().InsertCompany(m_db, u"甲客户", 1, error), 0) << error.ToUtf8();
        ASSERT_GT(CCustomerBLL().InsertCompany(m_db, u"甲供应商", 2, error), 0) << error.ToUtf8();
        Product apple;
        apple.name = u"苹果";
        apple.code = u"PG01";
        apple.curStock = 10;
        AddProduct(apple);
        AddAccount(u"农行", u"100");
    }

    // The file may not grow from now on: a write that needs a new page finds the disk full.
    void FillDisk() {
        m_db.execDML(u"pragma max_page_count = " +
                     CString::FromUtf8(std::to_string(m_db.execScalar(u"pragma page_count"))));
    }

    static BillInput Bill(bool sale) {
        BillInput b;
        b.account = u"农行";
        b.partner = sale ? u"甲客户" : u"甲供应商";
        b.paid = u"3";
        // More than a page: the bill cannot fit in the space left.
        b.remark = CString(std::u16string(6000, u'备'));
        b.lines = {{u"PG01", u"苹果", u"个", 5, 2, u""}};
        return b;
    }

    // As the bill form: inside a transaction, which SQLite may already have ended itself.
    int Save(const std::function<int(CString&)>& post, CString& error) {
        m_db.execDML(u"begin transaction;");
        int result = -100;
        try {
            result = post(error);
        } catch (const CppSQLite3Exception& e) {
            ADD_FAILURE() << "exception out of a call that returns its failure: "
                          << e.errorMessage().ToUtf8();
        }
        if (sqlite3_get_autocommit(m_db.handle()) == 0) {
            m_db.execDML(result < 0 ? u"rollback transaction;" : u"commit transaction;");
        }
        return result;
    }
};

TEST_F(DiskFullTest, ABillSavedOnAFullDiskSaysSoInChineseAndLogsSqlitesText) {
    struct Case {
        const char* name;
        bool sale;
    };
    const Case cases[] = {{"sale", true}, {"purchase", false}};
    FillDisk();
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        const std::string before = Dump();
        const LogWatch log;
        CString error;
        const BillInput b = Completed(Bill(row.sale));
        const int result = Save(
            [&](CString& e) {
                return row.sale
                           ? CSaleBLL().InsertBill(m_db, b.code, b.account, b.date, b.partner,
                                                   b.total, b.due, b.rate, b.paid, b.remark,
                                                   BillRows(b.lines), 1, u"操作员", e, b.kind)
                           : CPurBLL().InsertBill(m_db, b.code, b.kind, b.account, b.date,
                                                  b.partner, b.total, b.due, b.rate, b.paid,
                                                  b.remark, BillRows(b.lines), 1, u"操作员", e);
            },
            error);
        EXPECT_LT(result, 0);
        EXPECT_EQ(error, CString(u"磁盘空间不足，单据未保存。"));
        EXPECT_TRUE(log.Logged(u"database or disk is full"));
        EXPECT_EQ("", Diff(before, Dump()));
    }
}

} // namespace
