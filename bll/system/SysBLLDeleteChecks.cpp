#include "SysBLL.h"

#include <cmath>

namespace {

constexpr int kRefused = 0;
constexpr int kConfirm = 1;
constexpr int kOffer = 2;

// Texts of one partner kind, in the order of the cases: bills, cash flow and registrations;
// cash flow and registrations; bills and registrations; bills and cash flow; cash flow;
// bills; registrations.
struct PartnerTips {
    const char16_t* refused[7];
    const char16_t* offer[7];
    const char16_t* confirm;
};

const PartnerTips kCustomerTips = {
    {u"无法删除已经发生业务(销售单，收款登记和资金流水)的客户！",
     u"无法删除已经发生业务(收款登记和资金流水)的客户！",
     u"无法删除已经发生业务(销售单和收款登记)的客户！",
     u"无法删除已经发生业务(销售单和资金流水)的客户！", u"无法删除已经发生业务(资金流水)的客户！",
     u"无法删除已经发生业务(销售单)的客户！", u"无法删除已经发生业务(收款登记)的客户！"},
    {u"该客户已经发生业务(销售单，收款登记和资金流水)，无法直接删除，但您可以直接停用该客户，"
     u"确定立即停用吗？",
     u"该客户已经发生业务(收款登记和资金流水)，无法直接删除，但您可以直接停用该客户，"
     u"确定立即停用吗？",
     u"该客户已经发生业务(销售单，收款登记)，无法直接删除，但您可以直接停用该客户，"
     u"确定立即停用吗？",
     u"该客户已经发生业务(销售单，资金流水)，无法直接删除，但您可以直接停用该客户，"
     u"确定立即停用吗？",
     u"该客户已经发生业务(资金流水)，无法直接删除，但您可以直接停用该客户，确定立即停用吗？",
     u"该客户已经发生业务(销售单)，无法直接删除，但您可以直接停用该客户，确定立即停用吗？",
     u"该客户已经发生业务(收款登记)，无法直接删除，但您可以直接停用该客户，确定立即停用吗？"},
    u"确认删除当前选中的客户吗？",
};

const PartnerTips kSupplierTips = {
    {u"无法删除已经发生业务(进货单，付款登记和资金流水)的供应商！",
     u"无法删除已经发生业务(付款登记和资金流水)的供应商！",
     u"无法删除已经发生业务(进货单和付款登记)的供应商！",
     u"无法删除已经发生业务(进货单和资金流水)的供应商！",
     u"无法删除已经发生业务(资金流水)的供应商！", u"无法删除已经发生业务(进货单)的供应商！",
     u"无法删除已经发生业务(付款登记)的供应商！"},
    {u"该供应商已经发生业务(进货单，付款登记和资金流水)，无法直接删除，但您可以直接停用该供应商，"
     u"确定立即停用吗？",
     u"该供应商已经发生业务(付款登记和资金流水)，无法直接删除，但您可以直接停用该供应商，"
     u"确定立即停用吗？",
     u"该供应商已经发生业务(进货单，付款登记)，无法直接删除，但您可以直接停用该供应商，"
     u"确定立即停用吗？",
     u"该供应商已经发生业务(进货单，资金流水)，无法直接删除，但您可以直接停用该供应商，"
     u"确定立即停用吗？",
     u"该供应商已经发生业务(资金流水)，无法直接删除，但您可以直接停用该供应商，"
     u"确定立即停用吗？",
     u"该供应商已经发生业务(进货单)，无法直接删除，但您可以直接停用该供应商，"
     u"确定立即停用吗？",
     u"该供应商已经发生业务(付款登记)，无法直接删除，但您可以直接停用该供应商，"
     u"确定立即停用吗？"},
    u"确认删除当前选中的供应商吗？",
};

// An open balance or the disabled mark blocks the partner; a missing row does not.
bool IsBlocked(CppSQLite3DB& db, int iCompanyID, const CString& typeCondition) {
    CppSQLite3Query query = db.execQuery(
        u"select CurAmount, IsDisable from Companies where CompanyID=? and " + typeCondition,
        iCompanyID);
    if (query.eof()) {
        return false;
    }
    return std::fabs(query.getFloatField(0, 0.0)) > 0 || query.getIntField(1, 0) == 1;
}

int Count(CppSQLite3DB& db, const CString& sql, int iCompanyID) {
    return db.execScalar(sql, iCompanyID);
}

int AccountRows(CppSQLite3DB& db, int iCompanyID, int iProjectType, const CString& kind) {
    return db.execScalar(u"select count(*) from Account where CompanyID=? and ProjectType=? and "
                         u"AccountType=?",
                         iCompanyID, iProjectType, kind);
}

// The check of a customer or supplier.
int TipsByTrader(CppSQLite3DB& db, int iCompanyID, const CString& billTable,
                 const CString& accountKind, int iCompanyType, const PartnerTips& tips,
                 CString& strTips) {
    const bool bills =
        Count(db, u"select count(*) from " + billTable + u" where CompanyID=? and IsSystem=0",
              iCompanyID) > 0;
    const bool cash = AccountRows(db, iCompanyID, 3, accountKind) > 0;
    const bool registrations = AccountRows(db, iCompanyID, 2, accountKind) > 0;
    CString typeCondition;
    typeCondition.Format(u"CompanyType=%d", iCompanyType);
    const bool blocked = IsBlocked(db, iCompanyID, typeCondition);

    int index = -1;
    if (bills && cash && registrations) {
        index = 0;
    } else if (cash && registrations) {
        index = 1;
    } else if (bills && registrations) {
        index = 2;
    } else if (bills && cash) {
        index = 3;
    } else if (cash) {
        index = 4;
    } else if (bills) {
        index = 5;
    } else if (registrations) {
        index = 6;
    }
    if (index < 0) {
        strTips = tips.confirm;
        return kConfirm;
    }
    strTips = blocked ? tips.refused[index] : tips.offer[index];
    return blocked ? kRefused : kOffer;
}

CString Label(bool present, const char16_t* label) {
    return present ? CString(label) : CString();
}

} // namespace

int CSysBLL::GetTipsMsgByCompanies(CppSQLite3DB& db, int iType, int iCompanyID, CString& strTips) {
    if (iType == 1) {
        return GetTipsByCust(db, iCompanyID, strTips);
    }
    if (iType == 2) {
        return GetTipsBySuply(db, iCompanyID, strTips);
    }
    return GetTipsByOther(db, iCompanyID, strTips);
}

int CSysBLL::GetTipsByCust(CppSQLite3DB& db, int iCompanyID, CString& strTips) {
    return TipsByTrader(db, iCompanyID, u"SaleBills", u"收入", 1, kCustomerTips, strTips);
}

int CSysBLL::GetTipsBySuply(CppSQLite3DB& db, int iCompanyID, CString& strTips) {
    return TipsByTrader(db, iCompanyID, u"PurBills", u"支出", 2, kSupplierTips, strTips);
}

int CSysBLL::GetTipsByOther(CppSQLite3DB& db, int iCompanyID, CString& strTips) {
    const CString sales =
        Label(Count(db, u"select count(*) from SaleBills where CompanyID=? and IsSystem=0",
                    iCompanyID) > 0,
              u"销售单");
    const CString purchases =
        Label(Count(db, u"select count(*) from PurBills where CompanyID=? and IsSystem=0",
                    iCompanyID) > 0,
              u"进货单");
    const CString receipts = Label(AccountRows(db, iCompanyID, 2, u"收入") > 0, u"收款登记");
    const CString payments = Label(AccountRows(db, iCompanyID, 2, u"支出") > 0, u"付款登记");
    const CString cash =
        Label(Count(db, u"select count(*) from Account where CompanyID=? and ProjectType=3",
                    iCompanyID) > 0,
              u"资金流水");
    const bool blocked = IsBlocked(db, iCompanyID, u"CompanyType>2");

    if (sales.IsEmpty() && purchases.IsEmpty() && receipts.IsEmpty() && payments.IsEmpty() &&
        cash.IsEmpty()) {
        strTips = u"确认删除当前选中的项吗？";
        return kConfirm;
    }
    // A blocked partner is refused outright, as customers and suppliers are.
    if (blocked) {
        strTips.Format(u"无法删除已经发生业务(%s %s %s %s %s)的项！", sales, purchases, receipts,
                       payments, cash);
        return kRefused;
    }
    strTips.Format(u"已经发生业务(%s %s %s %s %s)，无法直接删除，但您可以直接停用它，"
                   u"确定立即停用吗？",
                   sales, purchases, receipts, payments, cash);
    return kOffer;
}
