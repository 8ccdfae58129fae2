/*
 * Checks the question or refusal a user gets before a trading partner is deleted: code 1 asks to
 * confirm, 2 offers to disable the partner instead, and 0 refuses. The table-driven tests create a
 * new Companies row for each case, add the bills and Account rows its flags ask for next to rows
 * that must not count, and compare both the code and the exact text from CSysBLL. A partner
 * without business gets 1 whatever its balance; one with business gets 2 if it is enabled with a
 * zero balance, and 0 otherwise. The last tests cover rows of another kind, absent rows and
 * database errors.
 */
#include "ShopFixture.h"

#include "SysBLL.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class DeleteChecksTest : public ShopFixture {
protected:
    // The id is read right after the insert, because a later insert on the same connection would
    // replace it.
    int AddCompany(int type, double curAmount = 0, int disabled = 0) {
        m_db.execDML(u"insert into Companies (CompanyName, CompanyType, CurAmount, IsDisable) "
                     u"values ('partner', ?, ?, ?)",
                     type, curAmount, disabled);
        return static_cast<int>(m_db.lastRowId());
    }
    // AccountID is 1 throughout, so the checks can tell these rows apart just by company,
    // ProjectType and AccountType. In the cases below, ProjectType 2 is a registered receipt or
    // payment and 3 is a cash-flow row.
    void AddAccount(int companyID, int projectType, const CString& kind) {
        m_db.execDML(u"insert into Account (AccountID, CompanyID, ProjectType, AccountType) "
                     u"values (1, ?, ?, ?)",
                     companyID, projectType, kind);
    }
    // With isSystem set to 1 the bill must not count as business, even in the right table.
    void AddBillOf(const CString& table, int companyID, int isSystem = 0) {
        Bill bill = MakeBill(u"B" + CString::FromUtf8(std::to_string(++m_bills)), companyID,
                             u"partner", u"2013-05-20");
        bill.isSystem = isSystem;
        AddBill(table, bill);
    }

    CSysBLL m_sys;
    // Runs on through all cases of a test, so bill codes do not repeat: B1, B2 and so on.
    int m_bills = 0;
};

// The three flags say which records exist. The partner is blocked when curAmount is not 0 or
// disabled is 1, but that matters only if at least one flag is true.
struct TraderCase {
    bool bills;
    bool cash;
    bool registrations;
    double curAmount;
    int disabled;
    int code;
    const char16_t* text;
};

// Each mix of records appears once blocked and once free. The joining differs and is part of the
// check: bills with registrations are joined by 和 in a refusal but by a comma in the offer to
// disable. A negative balance, -0.5, blocks just as a positive one does. The last row has a
// balance of 9 and is disabled, yet gets code 1 because it has no business.
const std::vector<TraderCase> kCustomerCases = {
    {true, true, true, 5, 0, 0, u"无法删除已经发生业务(销售单，收款登记和资金流水)的客户！"},
    {false, true, true, 0, 1, 0, u"无法删除已经发生业务(收款登记和资金流水)的客户！"},
    {true, false, true, -0.5, 0, 0, u"无法删除已经发生业务(销售单和收款登记)的客户！"},
    {true, true, false, 1, 0, 0, u"无法删除已经发生业务(销售单和资金流水)的客户！"},
    {false, true, false, 1, 1, 0, u"无法删除已经发生业务(资金流水)的客户！"},
    {true, false, false, 2, 0, 0, u"无法删除已经发生业务(销售单)的客户！"},
    {false, false, true, 0, 1, 0, u"无法删除已经发生业务(收款登记)的客户！"},
    {true, true, true, 0, 0, 2,
     u"该客户已经发生业务(销售单，收款登记和资金流水)，无法直接删除，但您可以直接停用该客户，"
     u"确定立即停用吗？"},
    {false, true, true, 0, 0, 2,
     u"该客户已经发生业务(收款登记和资金流水)，无法直接删除，但您可以直接停用该客户，"
     u"确定立即停用吗？"},
    {true, false, true, 0, 0, 2,
     u"该客户已经发生业务(销售单，收款登记)，无法直接删除，但您可以直接停用该客户，"
     u"确定立即停用吗？"},
    {true, true, false, 0, 0, 2,
     u"该客户已经发生业务(销售单，资金流水)，无法直接删除，但您可以直接停用该客户，"
     u"确定立即停用吗？"},
    {false, true, false, 0, 0, 2,
     u"该客户已经发生业务(资金流水)，无法直接删除，但您可以直接停用该客户，确定立即停用吗？"},
    {true, false, false, 0, 0, 2,
     u"该客户已经发生业务(销售单)，无法直接删除，但您可以直接停用该客户，确定立即停用吗？"},
    {false, false, true, 0, 0, 2,
     u"该客户已经发生业务(收款登记)，无法直接删除，但您可以直接停用该客户，确定立即停用吗？"},
    {false, false, false, 0, 0, 1, u"确认删除当前选中的客户吗？"},
    {false, false, false, 9, 1, 1, u"确认删除当前选中的客户吗？"},
};

// The same rules with purchase bills and payments in place of sales and receipts. The second row
// is blocked by being disabled alone, the third by its balance of -3 alone.
const std::vector<TraderCase> kSupplierCases = {
    {true, true, true, 5, 0, 0, u"无法删除已经发生业务(进货单，付款登记和资金流水)的供应商！"},
    {false, true, true, 0, 1, 0, u"无法删除已经发生业务(付款登记和资金流水)的供应商！"},
    {true, false, true, -3, 0, 0, u"无法删除已经发生业务(进货单和付款登记)的供应商！"},
    {true, true, false, 1, 0, 0, u"无法删除已经发生业务(进货单和资金流水)的供应商！"},
    {false, true, false, 0, 1, 0, u"无法删除已经发生业务(资金流水)的供应商！"},
    {true, false, false, 1, 0, 0, u"无法删除已经发生业务(进货单)的供应商！"},
    {false, false, true, 1, 0, 0, u"无法删除已经发生业务(付款登记)的供应商！"},
    {true, true, true, 0, 0, 2,
     u"该供应商已经发生业务(进货单，付款登记和资金流水)，无法直接删除，但您可以直接停用该供应商，"
     u"确定立即停用吗？"},
    {false, true, true, 0, 0, 2,
     u"该供应商已经发生业务(付款登记和资金流水)，无法直接删除，但您可以直接停用该供应商，"
     u"确定立即停用吗？"},
    {true, false, true, 0, 0, 2,
     u"该供应商已经发生业务(进货单，付款登记)，无法直接删除，但您可以直接停用该供应商，"
     u"确定立即停用吗？"},
    {true, true, false, 0, 0, 2,
     u"该供应商已经发生业务(进货单，资金流水)，无法直接删除，但您可以直接停用该供应商，"
     u"确定立即停用吗？"},
    {false, true, false, 0, 0, 2,
     u"该供应商已经发生业务(资金流水)，无法直接删除，但您可以直接停用该供应商，"
     u"确定立即停用吗？"},
    {true, false, false, 0, 0, 2,
     u"该供应商已经发生业务(进货单)，无法直接删除，但您可以直接停用该供应商，"
     u"确定立即停用吗？"},
    {false, false, true, 0, 0, 2,
     u"该供应商已经发生业务(付款登记)，无法直接删除，但您可以直接停用该供应商，"
     u"确定立即停用吗？"},
    {false, false, false, 0, 0, 1, u"确认删除当前选中的供应商吗？"},
    {false, false, false, 9, 1, 1, u"确认删除当前选中的供应商吗？"},
};

TEST_F(DeleteChecksTest, CustomerTextsAndCodes) {
    for (std::size_t i = 0; i < kCustomerCases.size(); ++i) {
        const TraderCase& c = kCustomerCases[i];
        SCOPED_TRACE(i);
        // A new id for each case keeps the records of earlier cases out of the count.
        const int id = AddCompany(1, c.curAmount, c.disabled);
        // Never counted for a customer.
        AddBillOf(u"PurBills", id);
        AddBillOf(u"SaleBills", id, 1);
        // These rows have a counted ProjectType but the outgoing direction; the one with
        // ProjectType 1 below has the right direction but a type that is not counted.
        AddAccount(id, 2, u"支出");
        AddAccount(id, 3, u"支出");
        AddAccount(id, 1, u"收入");
        if (c.bills) {
            AddBillOf(u"SaleBills", id);
        }
        if (c.cash) {
            AddAccount(id, 3, u"收入");
        }
        if (c.registrations) {
            AddAccount(id, 2, u"收入");
        }
        CString text;
        EXPECT_EQ(c.code, m_sys.GetTipsByCust(m_db, id, text));
        EXPECT_EQ(CString(c.text), text);
        CString viaType;
        // Type 1 must lead to the customer check, so the general entry has to give the same code
        // and text as the direct call.
        EXPECT_EQ(c.code, m_sys.GetTipsMsgByCompanies(m_db, 1, id, viaType));
        EXPECT_EQ(text, viaType);
    }
}

TEST_F(DeleteChecksTest, SupplierTextsAndCodes) {
    for (std::size_t i = 0; i < kSupplierCases.size(); ++i) {
        const TraderCase& c = kSupplierCases[i];
        SCOPED_TRACE(i);
        const int id = AddCompany(2, c.curAmount, c.disabled);
        // The uncounted rows mirror the customer test: a sale bill, a system purchase bill and
        // incoming account rows must all be ignored for a supplier.
        AddBillOf(u"SaleBills", id);
        AddBillOf(u"PurBills", id, 1);
        AddAccount(id, 2, u"收入");
        AddAccount(id, 3, u"收入");
        if (c.bills) {
            AddBillOf(u"PurBills", id);
        }
        if (c.cash) {
            AddAccount(id, 3, u"支出");
        }
        if (c.registrations) {
            AddAccount(id, 2, u"支出");
        }
        CString text;
        EXPECT_EQ(c.code, m_sys.GetTipsMsgByCompanies(m_db, 2, id, text));
        EXPECT_EQ(CString(c.text), text);
    }
}

TEST_F(DeleteChecksTest, BlockedOnlyByTheRowOfTheSameKind) {
    // The customer check reads the row as a customer: a supplier row of that id with a
    // balance does not block, and neither does a missing row.
    const int supplier = AddCompany(2, 100, 1);
    // The sale gives the id some business, so the answer depends on whether the supplier's balance
    // of 100 and its disabled state are read.
    AddBillOf(u"SaleBills", supplier);
    CString text;
    EXPECT_EQ(2, m_sys.GetTipsByCust(m_db, supplier, text));
    // Without a partner row or any record the answer is the plain confirmation. Adding one bill
    // for the same id turns it into 2, not 0, as there is no row that could block.
    EXPECT_EQ(1, m_sys.GetTipsByCust(m_db, 9999, text));
    AddBillOf(u"SaleBills", 9999);
    EXPECT_EQ(2, m_sys.GetTipsByCust(m_db, 9999, text));
}

TEST_F(DeleteChecksTest, OtherPartners) {
    struct Case {
        bool sales, purchases, receipts, payments;
        // Any AccountType makes the cash-flow row count here; the cases use 收入, 支出 and 其他.
        const char16_t* cashKind; // nullptr: no cash-flow row
        double curAmount;
        int disabled;
        int code;
        const char16_t* text;
    };
    // The text has five places with one space between them, and an absent record leaves its place
    // empty but keeps the space. Purchases with cash flow thus give one space, 进货单, three spaces
    // and 资金流水. Trimming or merging spaces would break the match.
    const std::vector<Case> cases = {
        {false, false, false, false, nullptr, 5, 1, 1, u"确认删除当前选中的项吗？"},
        {true, true, true, true, u"收入", 0, 0, 2,
         u"已经发生业务(销售单 进货单 收款登记 付款登记 资金流水)，无法直接删除，但您可以直接停用"
         u"它，确定立即停用吗？"},
        {false, true, false, false, u"其他", 0, 0, 2,
         u"已经发生业务( 进货单   资金流水)，无法直接删除，但您可以直接停用它，确定立即停用吗？"},
        {false, false, false, true, nullptr, 0, 0, 2,
         u"已经发生业务(   付款登记 )，无法直接删除，但您可以直接停用它，确定立即停用吗？"},
        // A blocked partner is refused with code 0, never offered the disabling.
        {true, false, true, false, nullptr, 3, 0, 0,
         u"无法删除已经发生业务(销售单  收款登记  )的项！"},
        {false, false, false, false, u"支出", 0, 1, 0, u"无法删除已经发生业务(    资金流水)的项！"},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(i);
        const int id = AddCompany(3, c.curAmount, c.disabled);
        // Both bill tables and both directions count for this kind of partner, so just system
        // bills and ProjectType 1 are left as rows to ignore.
        AddBillOf(u"SaleBills", id, 1);
        AddBillOf(u"PurBills", id, 1);
        AddAccount(id, 1, u"收入");
        if (c.sales) {
            AddBillOf(u"SaleBills", id);
        }
        if (c.purchases) {
            AddBillOf(u"PurBills", id);
        }
        if (c.receipts) {
            AddAccount(id, 2, u"收入");
        }
        if (c.payments) {
            AddAccount(id, 2, u"支出");
        }
        if (c.cashKind) {
            AddAccount(id, 3, c.cashKind);
        }
        CString text;
        EXPECT_EQ(c.code, m_sys.GetTipsMsgByCompanies(m_db, 3, id, text));
        EXPECT_EQ(CString(c.text), text);
    }
}

TEST_F(DeleteChecksTest, DatabaseErrorReachesTheCallerAndKeepsTheText) {
    // Without the table the account lookup fails inside SQLite, whatever the id.
    m_db.execDML(u"drop table Account");
    CString text = u"before";
    EXPECT_THROW(m_sys.GetTipsByCust(m_db, 4, text), CppSQLite3Exception);
    EXPECT_THROW(m_sys.GetTipsByOther(m_db, 4, text), CppSQLite3Exception);
    // The text may be written only after all reads have succeeded, so a caller that catches the
    // exception still has its old value.
    EXPECT_EQ(CString(u"before"), text);
}

} // namespace
