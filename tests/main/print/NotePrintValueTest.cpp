// The values the dialog hands the control: caption with or without "@", the last matching
// row, no match, note and entry fields, and the money, price and quantity formats.

#include "NotePrintFixture.h"

namespace {

// Writes rows straight into SysPrintData, so a test decides exactly which values the dialog can
// find.
class NotePrintValueTest : public NotePrintTest {
protected:
    // Entry -1 is used here for values of the whole bill, 1 and up for its single entries. The
    // bill type is fixed to 销售单, the type the dialogs of these tests are opened with.
    void Stage(long entry, const char16_t* keyword, const char16_t* value, const char16_t* type) {
        m_ctx.m_db.execDML(u"insert into SysPrintData (EntryNo, KeyWordName, KeyWordValue, "
                           u"BillType, KeyWordType) values (?, ?, ?, '销售单', ?)",
                           entry, keyword, value, type);
    }
};

} // namespace

TEST_F(NotePrintValueTest, ValuesFollowTheStagedRowsAndTheirTypes) {
    // Two, three and no decimals: the printed text alone shows which format was applied, as 2.5
    // becomes 2.500 only with the price format.
    m_ctx.m_strMoneyFmt = u"%.02f";
    m_ctx.m_strPriceFmt = u"%.03f";
    m_ctx.m_strCountFmt = u"%.0f";
    Stage(-1, u"CompanyName", u"甲", u"varchar");
    Stage(-1, u"CompanyName", u"乙", u"varchar"); // the later row wins
    // Entries 1 to 5 get 10 to 50, so 30.00 can only be entry 3 and 50.00 only the last one.
    for (int entry = 1; entry <= 5; ++entry) {
        CString amount;
        amount.Format(u"%d.00000000", entry * 10);
        Stage(entry, u"Amount", amount, u"varMoneyfloat");
    }
    // The same 1234.5 is stored under three types, so only the type can explain ￥1234.50 in one
    // case and the stored text in the other two.
    Stage(-1, u"GetAmount", u"1234.5", u"varMoneyfloat");
    Stage(-1, u"BillAmount", u"1234.5", u"varchar");
    Stage(2, u"Price", u"2.5", u"varPricefloat");
    Stage(2, u"ItemCount", u"3.00000000", u"varCountfloat");
    Stage(-1, u"Remark", u"1234.5", u"varUnknown");

    struct Row {
        const char* name;
        const char16_t* caption;
        long entry;
        const char* value;
    };
    const std::vector<Row> rows = {
        {"caption without @", u"客户", -1, "乙"},
        {"caption with @", u"@客户", -1, "乙"},
        {"no match leaves the value", u"不存在的字段", -1, "原值"},
        {"entry 3 only", u"@金额", 3, "￥30.00"},
        {"entry -1 on an entry field takes the last", u"@金额", -1, "￥50.00"},
        {"entry 6 of five", u"@金额", 6, "原值"},
        {"money of a money field", u"@本次收款", -1, "￥1234.50"},
        {"varchar prints as stored", u"@金额合计", -1, "1234.5"},
        {"price format, no sign", u"@单价", 2, "2.500"},
        {"quantity format", u"@数量", 2, "3"},
        {"another type as stored", u"@单据说明", -1, "1234.5"},
    };
    auto dialog = Dialog(NOTEPRINT_DESIGN_EMPTY, 5, u"销售单", u"SaleBill.ndf");
    // Asked one by one, and while a print lays out (the values read at once).
    for (const char16_t* phase : {u"", u"PrePrint"}) {
        QVariant none;
        dialog->OnControlNotify(phase, QVariant(), QVariant(), none);
        for (const Row& row : rows) {
            SCOPED_TRACE(std::string(row.name) + (*phase ? " in a print" : ""));
            // Set afresh for each row: a lookup without a match leaves the variable alone, and 原值
            // must then still be in it.
            CString value = u"原值";
            dialog->GetFieldValue(row.caption, 2, row.entry, value);
            EXPECT_EQ(row.value, value.ToUtf8());
        }
    }
    QVariant none;
    dialog->OnControlNotify(u"EndPrint", QVariant(), QVariant(), none);
    // The record takes no part: every copy prints the same.
    CString first, third;
    dialog->GetFieldValue(u"@金额", 1, 3, first);
    dialog->GetFieldValue(u"@金额", 3, 3, third);
    EXPECT_EQ(first, third);
    EXPECT_TRUE(m_box.Calls().empty());
}

TEST_F(NotePrintValueTest, SampleDataComesFromTheDesignersRows) {
    auto dialog = Dialog(NOTEPRINT_DESIGN, 1, u"销售单", u"SaleBill.ndf");
    // With this flag the lookup reads the designer's sample rows; the test itself stages none.
    dialog->m_bUseSampleData = 1;
    CString customer;
    dialog->GetFieldValue(u"@客户", 1, -1, customer);
    EXPECT_EQ(CString(u"零售客户"), customer);
    CString amount;
    dialog->GetFieldValue(u"@金额", 1, 1, amount);
    EXPECT_EQ(CString(u"￥1.00"), amount);
}

TEST_F(NotePrintValueTest, AFailingQueryIsToldOnceAndGivesNoValue) {
    // Without the table each lookup below fails in the database.
    m_ctx.m_db.execDML(u"drop table SysPrintData");
    auto dialog = Dialog(NOTEPRINT_DESIGN, 1, u"销售单", u"SaleBill.ndf");
    for (int i = 0; i < 3; ++i) {
        CString value = u"原值";
        dialog->GetFieldValue(u"@客户", 1, -1, value);
        EXPECT_EQ(CString(u"原值"), value);
    }
    // Three failed lookups give one message. It names the missing table, and no error text stays
    // behind in the dialog.
    ASSERT_EQ(1u, m_box.Calls().size());
    EXPECT_NE(std::string::npos, m_box.Calls()[0].text.ToUtf8().find("SysPrintData"));
    EXPECT_EQ(MSGBOX_ICON_WARNING, m_box.Calls()[0].iconKind);
    EXPECT_TRUE(dialog->m_strError.IsEmpty());
}
