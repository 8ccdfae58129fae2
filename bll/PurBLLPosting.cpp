// CPurBLL: posting of a purchase bill with every figure it moves.

#include "PurBLL.h"

#include "AccInfoBLL.h"
#include "AccountBLL.h"
#include "CustomerBLL.h"
#include "ProductsBLL.h"
#include "ServiceSupport.h"
#include "StocksBLL.h"
#include "SysBLL.h"

namespace {

// Posts a purchase bill in one pass: partner, settlement account and bill code are settled first,
// because the header row stores all three, then come the header, the lines with their stock, the
// cash journal, the stock ledger and the partner's debt. InsertBill drives the steps and carries
// their results in a Header; each helper reports failure by its return value and puts the reason
// in strError. Money moves before the header is written and no transaction is opened here, so the
// caller must roll back on a negative result.
constexpr int kSupplierType = 2;
constexpr int kCustomerType = 1;
// Names the number series for both GetBillCode and UpDateBillCode; the two must agree, or the
// series read would not be the one advanced.
const char16_t* const kBillKind = u"JHD";
const char16_t* const kDefaultWarehouse = u"默认仓库";

// The partner found by name, or 0: the database message or the fallback text in strError
// and -1 on a failure.
int FindPartnerByName(CppSQLite3DB& db, const CString& strName, CString& strError) {
    try {
        // No filter on type, IsDisable or IsDelete: a customer or a hidden partner of that name is
        // found too, and ResolveSupplier and PartnerOwe deal with those cases. Of several partners
        // with one name the highest id wins.
        CppSQLite3Query query = db.execQuery(u"select CompanyID from Companies where "
                                             u"CompanyName=? order by CompanyID desc limit 1",
                                             strName);
        return query.eof() ? 0 : query.getIntField(0, 0);
    } catch (const CppSQLite3Exception& e) {
        strError = e.errorMessage();
    } catch (const std::exception&) {
        strError = u"读取供应商资料数据失败！";
    }
    return -1;
}

// The supplier of the bill, found, re-enabled or created: its id and code, or -1 with the
// reason in strError. An empty name means the default supplier and allows no debt.
int ResolveSupplier(CppSQLite3DB& db, CString& strCompanyName, double owe, CString& strCode,
                    CString& strError) {
    if (strCompanyName.IsEmpty()) {
        // Any difference counts, an overpayment too: 100 due and 120 paid gives -20 and is refused
        // just like an open debt.
        if (owe != 0) {
            strError = u"该单存在欠款，必须选择一个确定的供应商!";
            return -1;
        }
        CppSQLite3Query query = db.execQuery(
            u"select CompanyCode, CompanyID, CompanyName from Companies where IsSystem=1 and "
            u"CompanyType=? order by CompanyID desc limit 1",
            kSupplierType);
        if (query.eof()) {
            strError = u"读取默认供应商资料数据失败!";
            return -1;
        }
        // Written back through the reference, so that InsertBill stores the default supplier's
        // name in the header instead of an empty one.
        strCompanyName = query.getStringField(2);
        if (query.getIntField(1, 0) < 1) {
            strError = u"默认供应商资料不存在!";
            return -1;
        }
    }
    int iCompanyID = FindPartnerByName(db, strCompanyName, strError);
    if (iCompanyID < 0) {
        return -1;
    }
    if (iCompanyID >= 1) {
        // A disabled or deleted partner becomes visible again, since a new bill is about to refer
        // to it.
        db.execDML(u"update Companies set IsDisable=0, IsDelete=0 where CompanyID=?", iCompanyID);
    } else {
        iCompanyID = CCustomerBLL().InsertCompany(db, strCompanyName, kSupplierType, strError);
    }
    if (iCompanyID < 1) {
        strError = u"创建供应商资料失败";
        return -1;
    }
    // Read again by id because a partner created just above got its code inside InsertCompany,
    // which returns only the id.
    CppSQLite3Query query = db.execQuery(
        u"select CompanyID, CompanyCode, CompanyName from Companies where CompanyID=?", iCompanyID);
    if (query.eof()) {
        strError = u"读取初始化供应商资料数据失败！";
        return -1;
    }
    strCode = query.getStringField(1);
    return iCompanyID;
}

// The bill's settlement account, made when missing, its balance lowered by the amount paid:
// its id (0 without an account name), or -1 with the reason in strError.
int SettleAccount(CppSQLite3DB& db, const CString& strName, double paid, CString& strError) {
    // 0 is a valid result here: the bill has no account and no balance moves. InsertBill therefore
    // stops only below 0.
    if (strName.IsEmpty()) {
        return 0;
    }
    CAccInfoBLL accounts;
    CString strLocal;
    const int iExists = accounts.IsExistByAcNAme(db, strName, strLocal);
    if (iExists < 0) {
        strError.Format(u"读取结算账户[%s]失败!\r\n%s", strName, strLocal);
        return -1;
    }
    // The account has to exist before its balance can move. Mind the result codes: InsertLIstData
    // succeeds with 0, while UpdateBaseAccount below fails with anything under 1.
    if (iExists == 0 && accounts.InsertLIstData(db, 1, strName, u"", u"", u"0", strLocal) != 0) {
        strError.Format(u"创建结算账户[%s]失败!\r\n%s", strName, strLocal);
        return -1;
    }
    if (paid != 0 && accounts.UpdateBaseAccount(db, strName, paid, strLocal, 1) < 1) {
        strError.Format(u"更新结算账户[%s]余额失败!\r\n%s", strName, strLocal);
        return -1;
    }
    // Neither the check nor the creation yields the id in a form used here, so one lookup by name
    // serves old and new accounts alike.
    CppSQLite3Query query = accounts.GetBaseDataByName(db, strName, strLocal);
    if (query.isNull() || query.eof()) {
        strError.Format(u"读取结算账户[%s]失败!\r\n%s", strName, strLocal);
        return -1;
    }
    return query.getIntField(u"SettleAcctID", 0);
}

// A free bill code: the given one, the next of the month when empty, or the next free one
// after it. Empty with strError set after 100 further tries.
CString FreeBillCode(CppSQLite3DB& db, CPurBLL& pur, CString strCode, const CString& strDate,
                     bool& bNumbered, CString& strError) {
    CSysBLL sys;
    strCode.Trim();
    // Taken after the trim, so a code of blanks counts as empty. The flag tells InsertBill whether
    // the code came from the series and the series must still be advanced.
    bNumbered = strCode.IsEmpty();
    if (bNumbered) {
        strCode = sys.GetBillCode(db, kBillKind, strDate);
    }
    // Ends at the first code no bill uses. The starting code and up to 100 successors are tested;
    // when the last of these is taken too, iTries reaches 101 and the search gives up. Each
    // successor is derived from the code just refused, not read from the series again.
    for (int iTries = 0; pur.CheckBillCode(db, strCode) >= 1;) {
        sys.UpDateBillCode(db, kBillKind, strDate);
        strCode = sys.GetNewCode(strCode);
        if (++iTries > 100) {
            strError = u"生成单据编号错误!err:重新尝试生成新单据编号超过100次!";
            WriteLogLine(strError + u"\r\n");
            return CString();
        }
    }
    return strCode;
}

// What the header row and every line need to know about the bill. InsertBill fills it step by
// step, so InsertHeader and PostLine may run only once partner, account and code are set.
struct Header {
    CString code;
    CString type;
    CString acctName;
    CString date;
    CString companyName;
    CString companyCode;
    CString userName;
    CString remark;
    int companyID = 0;
    int acctID = 0;
    double total = 0;
    // The amount to pay after discount, despite its column name DiscountAmount: with 90 here and
    // 50 paid, owe is 40.
    double due = 0;
    // A fraction, not a percentage: an entered 95 is held and stored as 0.95.
    double rate = 0;
    double paid = 0;
    double owe = 0;
};

// The markers are filled by position from the argument list in InsertHeader. UserID is a literal
// 0, so 18 columns take 17 values; a new column must go to the same place in both lists.
const char16_t* const kInsertHeader =
    u"insert into PurBills (BillCode, CompanyID, CompanyCode, CompanyName, SettleAcctID, "
    u"SettleAcctName, BillAmount, DiscountAmount, DiscountRate, GetAmount, OweAmount, BillDate, "
    u"UserID, UserName, CreateDate, LastUpdateDate, Remark, BillType) values "
    u"(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?, ?, ?, ?)";

// The new PurID, or -1 with the reason in strError.
int InsertHeader(CppSQLite3DB& db, const Header& h, CString& strError) {
    try {
        // Read once, so that CreateDate and LastUpdateDate are equal on a new bill.
        const CString now = CSysBLL().GetTimeNowLong();
        db.execDML(kInsertHeader, h.code, h.companyID, h.companyCode, h.companyName, h.acctID,
                   h.acctName, h.total, h.due, h.rate, h.paid, h.owe, h.date, h.userName, now, now,
                   h.remark, h.type);
        // The row just written, whatever ids earlier bills left behind.
        const long long id = db.lastRowId();
        if (id >= 1) {
            return static_cast<int>(id);
        }
        strError = u"单据新增失败，操作已经终止!";
    } catch (const CppSQLite3Exception& e) {
        strError = e.errorMessage();
    } catch (const std::exception&) {
        strError = u"单据新增失败，操作已经终止!";
        return -1;
    }
    WriteLogLine(strError + u"\r\n" + kInsertHeader);
    return -1;
}

// Filled by position in PostLine: 23 columns but 22 values, as UserID is again a literal 0 between
// Amount and ItemCount.
const char16_t* const kInsertLine =
    u"insert into PurBillItems (PurID, BillCode, ProductCode, ProductName, TypeName, UnitName, "
    u"UserName, CreateDate, LastUpdateDate, Remark, ProductID, TypeID, UnitID, Price, Amount, "
    u"UserID, ItemCount, SearchCode, ShowUnitID, ShowUnitName, Coefficient, ShowItemCount, "
    u"ShowPrice) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?, ?, ?, ?, ?, ?)";

// One line: product resolved, line written, price remembered, stock raised. 1; -2 when the
// code and name belong to different products; -1 on any other failure.
int PostLine(CppSQLite3DB& db, const Header& h, int iPurID, BillItemRow row, CString& strError) {
    using C = BillItemRow;
    const int cleaned[] = {C::ProductCode, C::ProductName,  C::UnitName,
                           C::Remark,      C::ShowUnitName, C::Coefficient};
    for (int column : cleaned) {
        CSysBLL::GetSafeString(row[column]);
    }
    const double price = _tstof(row[C::Price]);
    // Stock moves by this count. ShowItemCount and ShowPrice are only stored with the line and
    // move nothing.
    const double count = _tstof(row[C::Count]);
    CProductsBLL products;
    try {
        // The query has three outcomes: null is a failure, no row means that code and name clash,
        // and a row is the product to post to, whether it was there before or not.
        CppSQLite3Query product = products.AddProducts(db, row[C::ProductName], row[C::ProductCode],
                                                       row[C::UnitName], u"0");
        if (product.isNull()) {
            strError = u"新增货品[" + row[C::ProductName] + u"]失败!";
            return -1;
        }
        if (product.eof()) {
            // For -2 strError holds no message but the pair itself, as code~name, for the caller
            // to work with.
            strError.Format(u"%s~%s", row[C::ProductCode], row[C::ProductName]);
            return -2;
        }
        const int iProductID = product.getIntField(u"ProductID", 0);
        const int iTypeID = product.getIntField(u"TypeID", 0);
        const int iUnitID = product.getIntField(u"UnitID", 0);
        const CString strTypeName = product.getStringField(u"TypeName");
        const CString strSearchCode = product.getStringField(u"SearchCode");
        int iShowUnitID = product.getIntField(u"SecUnitID", 0);
        // The product's own unit and code replace the entered ones, so the line and the warehouse
        // row agree with the product. This must come before the comparison with ShowUnitName
        // below.
        row[C::UnitName] = product.getStringField(u"UnitName");
        row[C::ProductCode] = product.getStringField(u"ProductCode");
        // A line shown in the base unit takes that unit's id and coefficient 1, whatever was
        // entered. With base unit kg, a line shown in kg gets 1, while one shown in box keeps
        // SecUnitID and its given coefficient.
        if (row[C::UnitName] == row[C::ShowUnitName]) {
            iShowUnitID = iUnitID;
            row[C::Coefficient] = u"1";
        }
        const CString now = CSysBLL().GetTimeNowLong();
        // An inner try of its own, so that a failed insert reports the database message and the
        // statement; the outer handler has only a general text.
        try {
            db.execDML(kInsertLine, iPurID, h.code, row[C::ProductCode], row[C::ProductName],
                       strTypeName, row[C::UnitName], h.userName, now, now, row[C::Remark],
                       iProductID, iTypeID, iUnitID, price, _tstof(row[C::Amount]), count,
                       strSearchCode, iShowUnitID, row[C::ShowUnitName], row[C::Coefficient],
                       _tstof(row[C::ShowItemCount]), _tstof(row[C::ShowPrice]));
        } catch (const CppSQLite3Exception& e) {
            strError.Format(u"写入明细失败！\r\n %s \r\n %s", e.errorMessage(), kInsertLine);
            WriteLogLine(strError);
            return -1;
        }
        // Bill kind 2 makes this the product's purchase price. The result is not tested because 0
        // merely says that the price was empty or practically zero, as on a free line.
        products.UpdateProductPrice(db, iProductID, h.companyID, 2, AmountText(price));
        // Every stock move is checked: a lost one would leave the figures out of step.
        if (products.AddProductsStock(db, iProductID, AmountText(count), AmountText(price)) < 0 ||
            !products.AddStockProductsFromBill(db, row[C::ProductName], kDefaultWarehouse,
                                               row[C::UnitName], u"0.0", AmountText(-count))) {
            strError = u"新增货品[" + row[C::ProductName] + u"]失败!";
            return -1;
        }
        return 1;
    } catch (const std::exception&) {
        strError = u"新增货品[" + row[C::ProductName] + u"]失败!";
        return -1;
    }
}

} // namespace

// Gives the debt the sign it has in the partner's CurAmount. Buying on credit for 200 adds 200 to
// a supplier, but -200 to a customer, whose own debt shrinks. A partner that cannot be read counts
// as a supplier. Posting and deletion both go through here, so that one cancels the other.
double CPurBLL::PartnerOwe(CppSQLite3DB& db, int iCompanyID, double owe) {
    CString strError;
    CppSQLite3Query partner = CCustomerBLL().QueryCompanyByID(db, iCompanyID, strError);
    const bool bCustomer = !partner.isNull() && !partner.eof() &&
                           partner.getIntField(u"CompanyType", kSupplierType) == kCustomerType;
    return bCustomer ? -owe : owe;
}

// 1 when a bill has the code, else 0; there is no failure value, as a database error is thrown.
// FreeBillCode relies on this to end its loop.
int CPurBLL::CheckBillCode(CppSQLite3DB& db, CString strBillCode) {
    CppSQLite3Query query =
        db.execQuery(u"select PurID from PurBills where BillCode=? limit 1", strBillCode);
    return query.eof() ? 0 : 1;
}

// Returns the new PurID, -1 on a failure, or -2 when a line's code and name belong to different
// products. Not every database error becomes -1: ResolveSupplier and CheckBillCode, for instance,
// run some statements outside any try, so exceptions can reach the caller.
int CPurBLL::InsertBill(CppSQLite3DB& db, CString strBillCode, CString strBillType,
                        CString strSettleAcctName, CString strBillDate, CString strCompanyName,
                        CString strBillAmount, CString strDiscountAmount, CString strDiscountRate,
                        CString strGetAmount, CString strRemark,
                        std::unique_ptr<BillItemRow[]> pItems, int iItemCount, CString strUserName,
                        CString& strError) {
    // The lines are ours from here on; dropping the pointer releases them on every path.
    std::unique_ptr<BillItemRow[]> items = std::move(pItems);
    CString* cleaned[] = {&strBillCode,       &strBillDate, &strCompanyName,
                          &strBillAmount,     &strRemark,   &strGetAmount,
                          &strDiscountAmount, &strBillType, &strSettleAcctName};
    for (CString* text : cleaned) {
        CSysBLL::GetSafeString(*text);
    }
    // Trimmed before use, so a name of blanks selects the default supplier and does not create a
    // partner with a blank name.
    strCompanyName.Trim();

    Header h;
    h.total = _tstof(strBillAmount);
    h.paid = _tstof(strGetAmount);
    h.due = _tstof(strDiscountAmount);
    h.owe = h.due - h.paid;
    // Rebuilt from the number, so the journal receives the same amount as the header and the
    // account. An empty or non-numeric entry has become 0 by then.
    strGetAmount = AmountText(h.paid);

    // Must run before the name is copied into the header: it may replace an empty strCompanyName,
    // and it fills companyCode.
    h.companyID = ResolveSupplier(db, strCompanyName, h.owe, h.companyCode, strError);
    if (h.companyID < 1) {
        return -1;
    }
    h.companyName = strCompanyName;
    h.acctName = strSettleAcctName;
    h.acctID = SettleAccount(db, strSettleAcctName, h.paid, strError);
    if (h.acctID < 0) {
        WriteLogLine(strError);
        return -1;
    }
    bool bNumbered = false;
    h.code = FreeBillCode(db, *this, strBillCode, strBillDate, bNumbered, strError);
    if (h.code.IsEmpty()) {
        return -1;
    }
    h.type = strBillType;
    h.date = strBillDate;
    h.userName = strUserName;
    h.remark = strRemark;
    h.rate = _tstof(strDiscountRate) * 0.01;

    const int iPurID = InsertHeader(db, h, strError);
    if (iPurID < 1) {
        return -1;
    }
    if (iItemCount > 0 && !items) {
        strError = u"单据新增失败，操作已经终止!";
        return -1;
    }
    for (int i = 0; i < iItemCount; ++i) {
        const int iLine = PostLine(db, h, iPurID, items[i], strError);
        // Passed on unchanged, so the caller can tell the -2 of a product clash from a plain
        // failure. Lines posted before it have already moved stock.
        if (iLine < 0) {
            return iLine;
        }
    }
    items.reset();

    CString strLocal;
    if (CAccountBLL().UpdateAccountByPur(db, h.acctName, h.acctID, h.date, strGetAmount, strLocal) <
        0) {
        strError.Format(u"更新收支帐失败 单据ID=[%s]\r\n%s", h.code, strLocal);
        WriteLogLine(strError);
        return -1;
    }
    // The ledger is handed the bill code alone, the same key by which DeleteBillByID later removes
    // its entries.
    if (CStocksBLL().AddStockIn(db, h.code) < 0) {
        strError = u"写入库存台账失败，单据编号:" + h.code;
        WriteLogLine(strError);
        return -1;
    }
    // A fully paid bill leaves the partner untouched. An overpayment gives a negative owe and
    // lowers a supplier's debt.
    if (h.owe != 0) {
        const double owe = PartnerOwe(db, h.companyID, h.owe);
        if (CCustomerBLL().AddCurrentAmount(db, h.companyID, owe, strLocal) < 1) {
            strError = u"更新供应商应付款失败，单据编号:" + h.code;
            WriteLogLine(strError);
            return -1;
        }
    }
    // Done last, so a bill that failed on the way does not use up a number here. A code entered by
    // the user does not advance the series at this point.
    if (bNumbered) {
        CSysBLL().UpDateBillCode(db, kBillKind, h.date);
    }
    return iPurID;
}
