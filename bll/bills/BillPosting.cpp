// Posting and reversal of a goods bill: partner, settlement account, bill number, header,
// lines with their products, prices and stock, cash journal, stock ledger and debt.

#include "BillPosting.h"
#include "FailWith.h"
#include "NumberInput.h"

#include "AccInfoBLL.h"
#include "AccountBLL.h"
#include "CustomerBLL.h"
#include "ProductsBLL.h"
#include "ServiceSupport.h"
#include "StocksBLL.h"
#include "SysBLL.h"

#include <optional>
#include <vector>

const BillPostingKind kSalePosting = {
    true,
    u"SaleBills",
    u"SaleBillItems",
    u"SaleID",
    u"XSD",
    1,
    u"零售客户",
    u"该单存在欠款，必须选择一个确定的客户！",
    u"读取初始化客户资料数据失败！",
    u"初始化数据[默认客户资料不存在!]",
    u"读取初始化客户资料数据失败！",
    u"创建客户资料失败",
    u"更新客户应收款失败，单据编号:",
};

const BillPostingKind kPurchasePosting = {
    false,
    u"PurBills",
    u"PurBillItems",
    u"PurID",
    u"JHD",
    2,
    nullptr,
    u"该单存在欠款，必须选择一个确定的供应商!",
    u"读取默认供应商资料数据失败!",
    u"默认供应商资料不存在!",
    u"读取初始化供应商资料数据失败！",
    u"创建供应商资料失败",
    u"更新供应商应付款失败，单据编号:",
};

namespace {

const char16_t* const kDefaultWarehouse = u"默认仓库";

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
    double due = 0;
    double rate = 0;
    double paid = 0;
    double owe = 0;
    // The "AccountMode" setting, read by the first line that needs it: once per bill.
    std::optional<int> accountMode;
    // The default warehouse and the units of the stock moves, read once per bill.
    CBillStockCache stock;
};

// The partner found by name, or 0: -1 with the database message (or the kind's text) in
// strError on a failure.
int FindPartnerByName(CppSQLite3DB& db, const BillPostingKind& kind, const CString& strName,
                      CString& strError) {
    try {
        CppSQLite3Query query = db.execQuery(u"select CompanyID from Companies where "
                                             u"CompanyName=? order by CompanyID desc limit 1",
                                             strName);
        return query.eof() ? 0 : query.getIntField(0, 0);
    } catch (const CppSQLite3Exception& e) {
        strError = e.errorMessage();
    } catch (const std::exception&) {
        strError = kind.partnerUnreadable;
    }
    return -1;
}

// The default partner of the kind, taken when the bill names none: its name, or -1 with the
// reason in strError.
int DefaultPartner(CppSQLite3DB& db, const BillPostingKind& kind, CString& strName,
                   CString& strError) {
    CString sql = u"select CompanyID, CompanyName from Companies where IsSystem=1 and "
                  u"CompanyType=?";
    try {
        CppSQLite3Query query =
            kind.defaultPartner
                ? db.execQuery(sql + u" and CompanyName=? order by CompanyID desc limit 1",
                               kind.partnerType, kind.defaultPartner)
                : db.execQuery(sql + u" order by CompanyID desc limit 1", kind.partnerType);
        if (query.eof() || query.getIntField(0, 0) < 1) {
            strError = kind.defaultMissing;
            return -1;
        }
        strName = query.getStringField(1);
        return 1;
    } catch (const CppSQLite3Exception& e) {
        strError = kind.defaultUnreadable;
        WriteLogFormat(u"%s\r\n%s", strError, e.errorMessage());
    }
    return -1;
}

// The partner of the bill, found, re-enabled or created: its id and code, or -1 with the
// reason in strError. An empty name means the default partner and allows no debt.
int ResolvePartner(CppSQLite3DB& db, const BillPostingKind& kind, CString& strCompanyName,
                   double owe, CString& strCode, CString& strError) {
    if (strCompanyName.IsEmpty()) {
        if (owe != 0) {
            strError = kind.oweWithoutPartner;
            return -1;
        }
        if (DefaultPartner(db, kind, strCompanyName, strError) < 0) {
            return -1;
        }
    }
    int iCompanyID = FindPartnerByName(db, kind, strCompanyName, strError);
    if (iCompanyID < 0) {
        return -1;
    }
    if (iCompanyID >= 1) {
        db.execDML(u"update Companies set IsDisable=0, IsDelete=0 where CompanyID=?", iCompanyID);
    } else {
        iCompanyID = CCustomerBLL().InsertCompany(db, strCompanyName, kind.partnerType, strError);
    }
    if (iCompanyID < 1) {
        strError = kind.partnerNotMade;
        return -1;
    }
    CppSQLite3Query query =
        db.execQuery(u"select CompanyCode from Companies where CompanyID=?", iCompanyID);
    if (query.eof()) {
        strError = kind.partnerUnreadable;
        return -1;
    }
    strCode = query.getStringField(0);
    return iCompanyID;
}

// The amount that moves the settlement account's balance (UpdateBaseAccount subtracts it):
// a sale's payment raises the balance, a purchase's lowers it.
double AccountMove(const BillPostingKind& kind, double paid) {
    return kind.sale ? -paid : paid;
}

// The bill's settlement account, made when missing, its balance moved by the amount paid:
// its id (0 without an account name), or -1 with the reason in strError.
int SettleAccount(CppSQLite3DB& db, const BillPostingKind& kind, const CString& strName,
                  double paid, CString& strError) {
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
    if (iExists == 0 && accounts.InsertLIstData(db, 1, strName, u"", u"", u"0", strLocal) != 0) {
        strError.Format(u"创建结算账户[%s]失败!\r\n%s", strName, strLocal);
        return -1;
    }
    if (paid != 0 &&
        accounts.UpdateBaseAccount(db, strName, AccountMove(kind, paid), strLocal, 1) < 1) {
        strError.Format(u"更新结算账户[%s]余额失败!\r\n%s", strName, strLocal);
        return -1;
    }
    CppSQLite3Query query = accounts.GetBaseDataByName(db, strName, strLocal);
    if (query.isNull() || query.eof()) {
        strError.Format(u"读取结算账户[%s]失败!\r\n%s", strName, strLocal);
        return -1;
    }
    return query.getIntField(u"SettleAcctID", 0);
}

// A free bill code: the given one, the next of the month when empty, or the next free one
// after it. Empty with strError set after 100 further tries.
CString FreeBillCode(CppSQLite3DB& db, const BillPostingKind& kind, CString strCode,
                     const CString& strDate, bool& bNumbered, CString& strError) {
    CSysBLL sys;
    strCode.Trim();
    bNumbered = strCode.IsEmpty();
    if (bNumbered) {
        strCode = sys.GetBillCode(db, kind.codeKind, strDate);
        // GetBillCode showed the database message; the posting still needs its own text.
        if (strCode.IsEmpty()) {
            FailWith(u"生成单据编号失败，操作已经终止!", strError);
            return CString();
        }
    }
    for (int iTries = 0; GoodsBillCodeUsed(db, kind, strCode) >= 1;) {
        sys.UpDateBillCode(db, kind.codeKind, strDate);
        strCode = sys.GetNewCode(strCode);
        if (++iTries > 100) {
            strError = u"生成单据编号错误!err:重新尝试生成新单据编号超过100次!";
            WriteLogLine(strError + u"\r\n");
            return CString();
        }
    }
    return strCode;
}

// The new bill id, or -1 with the reason in strError.
int InsertHeader(CppSQLite3DB& db, const BillPostingKind& kind, const Header& h,
                 CString& strError) {
    const CString sql = CString(u"insert into ") + kind.headerTable +
                        u" (BillCode, CompanyID, CompanyCode, CompanyName, SettleAcctID, "
                        u"SettleAcctName, BillAmount, DiscountAmount, DiscountRate, GetAmount, "
                        u"OweAmount, BillDate, UserID, UserName, CreateDate, LastUpdateDate, "
                        u"Remark, BillType) values "
                        u"(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?, ?, ?, ?)";
    try {
        const CString now = CSysBLL().GetTimeNowLong();
        db.execDML(sql, h.code, h.companyID, h.companyCode, h.companyName, h.acctID, h.acctName,
                   AmountText(h.total), AmountText(h.due), AmountText(h.rate), AmountText(h.paid),
                   AmountText(h.owe), h.date, h.userName, now, now, h.remark, h.type);
        // The row just written, whatever ids earlier bills left behind.
        const long long id = db.lastRowId();
        if (id >= 1) {
            return static_cast<int>(id);
        }
        strError = u"单据新增失败，操作已经终止!";
    } catch (const CppSQLite3Exception& e) {
        strError = e.errorMessage();
    }
    WriteLogLine(strError + u"\r\n" + sql);
    return -1;
}

// A sale remembers the customer's price of the line (for a partner of its own, a bill of the
// form and the customer-price account mode). The price memory never stops the posting; its
// failure is logged.
void RememberCustomerPrice(CppSQLite3DB& db, Header& h, const CString& strProductName,
                           const CString& strUnitName, double showPrice) {
    if (h.companyID <= 3 || h.type == u"3" || h.type == u"4") {
        return;
    }
    if (!h.accountMode) {
        h.accountMode = CSysBLL().GetSysSettingForint(db, u"AccountMode", 0);
    }
    if (*h.accountMode != 1) {
        return;
    }
    CString strLocal;
    if (CProductsBLL().UpdateCompPrice(db, 0, h.companyName, strProductName, strUnitName,
                                       AmountText(showPrice), strLocal, false) < 0) {
        WriteLogLine(strLocal);
    }
}

// What a line reads of its product's row before it writes anything.
struct StoredFigures {
    double stock;
    double price;
    double wholesalePrice;
};

// Moves the product's stock figure (a sale from the stock its line read, as DecProductsStock
// would read it again) and its default-warehouse stock by the line: false on a reported
// failure.
bool MoveStock(CppSQLite3DB& db, const BillPostingKind& kind, Header& h, int iProductID,
               double storedStock, const CString& strProductName, const CString& strUnitName,
               double count, double price) {
    CProductsBLL products;
    int iMoved = 1;
    if (kind.sale) {
        db.execDML(u"update Products set CurStock=? where ProductID=?",
                   AmountText(storedStock - _tstof(AmountText(count))), iProductID);
    } else {
        iMoved = products.AddProductsStock(db, iProductID, AmountText(count), AmountText(price));
    }
    return iMoved >= 0 && products.AddStockProductsFromBill(
                              db, strProductName, kDefaultWarehouse, strUnitName, u"0.0",
                              AmountText(kind.sale ? count : -count), h.stock);
}

// The figures of one line, read before anything is written.
struct LineFigures {
    double price = 0;
    double count = 0;
    double amount = 0;
    double showCount = 0;
    double showPrice = 0;
    double coefficient = 0; // only checked: the line keeps the text
};

// Quantity and price are required; the amount and the shown figures are informative and an
// empty one reads 0. False with the reason, naming the line's product.
bool ReadLineFigures(const BillItemRow& row, LineFigures& figures, CString& strReason) {
    using C = BillItemRow;
    CString name(row[C::ProductName]);
    name.Trim();
    const CString product = u"货品[" + name + u"]的";
    struct Field {
        int column;
        const char16_t* what;
        EmptyNumber empty;
        double* value;
    };
    const Field fields[] = {
        {C::Count, u"数量", EmptyNumber::Refused, &figures.count},
        {C::Price, u"单价", EmptyNumber::Refused, &figures.price},
        {C::Amount, u"金额", EmptyNumber::Zero, &figures.amount},
        {C::ShowItemCount, u"录入数量", EmptyNumber::Zero, &figures.showCount},
        {C::ShowPrice, u"录入单价", EmptyNumber::Zero, &figures.showPrice},
        {C::Coefficient, u"换算系数", EmptyNumber::Zero, &figures.coefficient},
    };
    for (const Field& field : fields) {
        if (!ReadNumberInput(row[field.column], product + field.what, *field.value, strReason,
                             field.empty)) {
            return false;
        }
    }
    return true;
}

// The head's figures: all four required.
bool ReadHeadFigures(const BillPostingKind& kind, const BillPostingInput& in, Header& h,
                     double& ratePercent, CString& strReason) {
    return ReadNumberInput(in.billAmount, u"单据金额", h.total, strReason) &&
           ReadNumberInput(in.discountAmount, u"折后金额", h.due, strReason) &&
           ReadNumberInput(in.discountRate, u"折扣率", ratePercent, strReason) &&
           ReadNumberInput(in.getAmount, kind.sale ? u"实收金额" : u"实付金额", h.paid, strReason);
}

// One line: product resolved, line written, price remembered, stock moved. 1; -2 when the
// code and name belong to different products; -1 on any other failure.
int PostLine(CppSQLite3DB& db, const BillPostingKind& kind, Header& h, int iBillID, BillItemRow row,
             const LineFigures& figures, CString& strError) {
    using C = BillItemRow;
    const int cleaned[] = {C::ProductCode, C::ProductName,  C::UnitName,
                           C::Remark,      C::ShowUnitName, C::Coefficient};
    for (int column : cleaned) {
        CSysBLL::GetSafeString(row[column]);
    }
    const double price = figures.price;
    const double count = figures.count;
    const double showPrice = figures.showPrice;
    const CString lineFailed = u"新增货品[" + row[C::ProductName] + u"]失败!";
    CProductsBLL products;
    try {
        CppSQLite3Query product = products.AddProducts(db, row[C::ProductName], row[C::ProductCode],
                                                       row[C::UnitName], u"0");
        if (product.isNull()) {
            strError = lineFailed;
            return -1;
        }
        if (product.eof()) {
            strError.Format(u"%s~%s", row[C::ProductCode], row[C::ProductName]);
            return -2;
        }
        const int iProductID = product.getIntField(u"ProductID", 0);
        const int iTypeID = product.getIntField(u"TypeID", 0);
        const int iUnitID = product.getIntField(u"UnitID", 0);
        const CString strTypeName = product.getStringField(u"TypeName");
        const CString strSearchCode = product.getStringField(u"SearchCode");
        // The row as the line finds it: the price the sale may fill, the stock it moves.
        const StoredFigures stored{product.getFloatField(u"CurStock", 0.0),
                                   product.getFloatField(u"Price", 0.0),
                                   product.getFloatField(u"WholesalePrice", 0.0)};
        int iShowUnitID = product.getIntField(u"SecUnitID", 0);
        row[C::UnitName] = product.getStringField(u"UnitName");
        row[C::ProductCode] = product.getStringField(u"ProductCode");
        if (row[C::UnitName] == row[C::ShowUnitName]) {
            iShowUnitID = iUnitID;
            row[C::Coefficient] = u"1";
        }
        const CString sql = CString(u"insert into ") + kind.lineTable + u" (" + kind.idColumn +
                            u", BillCode, ProductCode, ProductName, TypeName, UnitName, "
                            u"UserName, CreateDate, LastUpdateDate, Remark, ProductID, TypeID, "
                            u"UnitID, Price, Amount, UserID, ItemCount, SearchCode, ShowUnitID, "
                            u"ShowUnitName, Coefficient, ShowItemCount, ShowPrice) values "
                            u"(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?, ?, ?, ?, "
                            u"?, ?)";
        const CString now = CSysBLL().GetTimeNowLong();
        try {
            db.execDML(sql, iBillID, h.code, row[C::ProductCode], row[C::ProductName], strTypeName,
                       row[C::UnitName], h.userName, now, now, row[C::Remark], iProductID, iTypeID,
                       iUnitID, AmountText(price), AmountText(figures.amount), AmountText(count),
                       strSearchCode, iShowUnitID, row[C::ShowUnitName], row[C::Coefficient],
                       AmountText(figures.showCount), AmountText(showPrice));
        } catch (const CppSQLite3Exception& e) {
            strError.Format(u"写入明细失败！\r\n %s \r\n %s", e.errorMessage(), sql);
            WriteLogLine(strError);
            return -1;
        }
        if (kind.sale) {
            // A sale only fills a price that is still zero: with the price set, nothing to do.
            const double filled = h.companyID <= 2 ? stored.price : stored.wholesalePrice;
            if (filled < 1e-10) {
                products.UpdateProductPrice(db, iProductID, h.companyID, 1, AmountText(showPrice));
            }
            RememberCustomerPrice(db, h, row[C::ProductName],
                                  iShowUnitID == iUnitID ? row[C::UnitName] : row[C::ShowUnitName],
                                  showPrice);
        } else {
            products.UpdateProductPrice(db, iProductID, h.companyID, 2, AmountText(price));
        }
        // Every stock move is checked: a lost one would leave the figures out of step.
        if (!MoveStock(db, kind, h, iProductID, stored.stock, row[C::ProductName], row[C::UnitName],
                       count, price)) {
            strError = lineFailed;
            return -1;
        }
        return 1;
    } catch (const CppSQLite3Exception& e) {
        return FailWith(lineFailed + u"\r\n" + e.errorMessage(), strError);
    } catch (const std::exception&) {
        return FailWith(lineFailed, strError);
    }
}

// The owed amount as it moves the partner's debt: negated when the partner is of the other
// side (a sale to a supplier lowers what is owed to it). A partner that cannot be read
// counts as the bill's own side.
double PartnerOwe(CppSQLite3DB& db, const BillPostingKind& kind, int iCompanyID, double owe) {
    CString strError;
    CppSQLite3Query partner = CCustomerBLL().QueryCompanyByID(db, iCompanyID, strError);
    const int iType = partner.isNull() || partner.eof()
                          ? kind.partnerType
                          : partner.getIntField(u"CompanyType", kind.partnerType);
    const int iOtherSide = kind.partnerType == 1 ? 2 : 1;
    return iType == iOtherSide ? -owe : owe;
}

int MoveJournal(CppSQLite3DB& db, const BillPostingKind& kind, const Header& h,
                const CString& strAmount, CString& strError) {
    CAccountBLL journal;
    return kind.sale
               ? journal.UpdateAccountBySale(db, h.acctName, h.acctID, h.date, strAmount, strError)
               : journal.UpdateAccountByPur(db, h.acctName, h.acctID, h.date, strAmount, strError);
}

// The journal, the stock ledger and the debt of a stored bill. 1, or -1 with the reason.
int PostBillFigures(CppSQLite3DB& db, const BillPostingKind& kind, const Header& h,
                    CString& strError) {
    CString strLocal;
    if (MoveJournal(db, kind, h, AmountText(h.paid), strLocal) < 0) {
        // The journal logged its failure; the text is only passed on.
        strError.Format(u"更新收支帐失败 单据ID=[%s]\r\n%s", h.code, strLocal);
        return -1;
    }
    CStocksBLL stocks;
    if ((kind.sale ? stocks.AddStockOut(db, h.code) : stocks.AddStockIn(db, h.code)) < 0) {
        return FailWith(u"写入库存台账失败，单据编号:" + h.code, strError);
    }
    strError.Empty();
    if (h.owe != 0) {
        const double owe = PartnerOwe(db, kind, h.companyID, h.owe);
        if (CCustomerBLL().AddCurrentAmount(db, h.companyID, owe, strLocal) < 1) {
            return FailWith(kind.debtFailed + h.code, strError);
        }
    }
    return 1;
}

struct PostedLine {
    int productID;
    double count;
    CString priceText;
};

// Takes back the stock, journal, account and debt moves of a stored bill: 1, or -1 with the
// reason in strError.
int ReverseFigures(CppSQLite3DB& db, const BillPostingKind& kind,
                   const std::vector<PostedLine>& lines, const Header& h, CString& strError) {
    CProductsBLL products;
    for (const PostedLine& line : lines) {
        const CString back = AmountText(-line.count);
        const CString price = line.priceText.IsEmpty() ? CString(u"0") : line.priceText;
        const int iMoved = kind.sale ? products.DecProductsStock(db, line.productID, back, price)
                                     : products.AddProductsStock(db, line.productID, back, price);
        if (iMoved < 0 || products.DecStockProductsFromBill(
                              db, line.productID, kind.sale ? back : AmountText(line.count)) < 0) {
            CString text;
            text.Format(u"冲回货品库存失败，单据编号:%s", h.code);
            return FailWith(text, strError);
        }
    }
    CString strLocal;
    if (MoveJournal(db, kind, h, AmountText(-h.paid), strLocal) < 0 || !strLocal.IsEmpty()) {
        strError.Format(u"更新收支帐失败 单据ID=[%s]\r\n%s", h.code, strLocal);
        return -1;
    }
    if (h.paid != 0 && CAccInfoBLL().UpdateBaseAccount(db, h.acctName, -AccountMove(kind, h.paid),
                                                       strLocal, 1) < 1) {
        strError.Format(u"更新结算账户[%s]余额失败!\r\n%s", h.acctName, strLocal);
        return -1;
    }
    if (CCustomerBLL().DecCurrentAmount(db, h.companyID, PartnerOwe(db, kind, h.companyID, h.owe),
                                        strLocal) < 1) {
        return FailWith(kind.debtFailed + h.code, strError);
    }
    return 1;
}

} // namespace

int GoodsBillCodeUsed(CppSQLite3DB& db, const BillPostingKind& kind, const CString& strCode) {
    CppSQLite3Query query = db.execQuery(
        CString(u"select 1 from ") + kind.headerTable + u" where BillCode=? limit 1", strCode);
    return query.eof() ? 0 : 1;
}

int PostGoodsBill(CppSQLite3DB& db, const BillPostingKind& kind, BillPostingInput in,
                  std::unique_ptr<BillItemRow[]> items, int iItemCount, CString& strError) {
    if (iItemCount > 0 && !items) {
        return FailWith(u"单据新增失败，操作已经终止!", strError);
    }
    // Every figure is read from the texts as given, before anything is written: a refused one
    // leaves the database as it was.
    Header h;
    double ratePercent = 0;
    CString strReason;
    if (!ReadHeadFigures(kind, in, h, ratePercent, strReason)) {
        return FailWith(strReason, strError);
    }
    std::vector<LineFigures> figures(iItemCount > 0 ? iItemCount : 0);
    for (int i = 0; i < iItemCount; ++i) {
        if (!ReadLineFigures(items[i], figures[i], strReason)) {
            return FailWith(strReason, strError);
        }
    }
    CString* cleaned[] = {&in.code,           &in.date,   &in.companyName,
                          &in.billAmount,     &in.remark, &in.getAmount,
                          &in.discountAmount, &in.type,   &in.acctName};
    for (CString* text : cleaned) {
        CSysBLL::GetSafeString(*text);
    }
    in.companyName.Trim();
    h.owe = h.due - h.paid;

    // The steps report their own failures; a database error that one lets through fails the
    // posting the same way, with its text, and the caller rolls back.
    try {
        h.companyID = ResolvePartner(db, kind, in.companyName, h.owe, h.companyCode, strError);
        if (h.companyID < 1) {
            return -1;
        }
        h.companyName = in.companyName;
        h.acctName = in.acctName;
        // The account service logged its failure; SettleAccount only passes the text on.
        h.acctID = SettleAccount(db, kind, in.acctName, h.paid, strError);
        if (h.acctID < 0) {
            return -1;
        }
        bool bNumbered = false;
        h.code = FreeBillCode(db, kind, in.code, in.date, bNumbered, strError);
        if (h.code.IsEmpty()) {
            return -1;
        }
        h.type = in.type;
        h.date = in.date;
        h.userName = in.userName;
        h.remark = in.remark;
        h.rate = ratePercent * 0.01;

        const int iBillID = InsertHeader(db, kind, h, strError);
        if (iBillID < 1) {
            return -1;
        }
        for (int i = 0; i < iItemCount; ++i) {
            const int iLine = PostLine(db, kind, h, iBillID, items[i], figures[i], strError);
            if (iLine < 0) {
                return iLine;
            }
        }
        items.reset();

        if (PostBillFigures(db, kind, h, strError) < 0) {
            return -1;
        }
        if (bNumbered) {
            CSysBLL().UpDateBillCode(db, kind.codeKind, h.date);
        }
        return iBillID;
    } catch (const CppSQLite3Exception& e) {
        return FailWith(u"单据新增失败，操作已经终止!\r\n" + e.errorMessage(), strError);
    }
}

int DeleteGoodsBill(CppSQLite3DB& db, const BillPostingKind& kind, int iBillID, CString& strError) {
    try {
        Header h;
        {
            CppSQLite3Query query =
                db.execQuery(CString(u"select OweAmount, GetAmount, BillCode, CompanyID, BillDate, "
                                     u"SettleAcctID, SettleAcctName from ") +
                                 kind.headerTable + u" where " + kind.idColumn + u"=?",
                             iBillID);
            // Reversing a bill that is not there would move figures that no posting moved.
            if (query.eof()) {
                strError.Format(u"单据不存在，单据ID=[%d]", iBillID);
                return -1;
            }
            h.owe = query.getFloatField(0);
            h.paid = query.getFloatField(1);
            h.code = query.getStringField(2);
            h.companyID = query.getIntField(3, 0);
            h.date = query.getStringField(4);
            h.acctID = query.getIntField(5, 0);
            h.acctName = query.getStringField(6);
        }
        std::vector<PostedLine> lines;
        for (CppSQLite3Query query =
                 db.execQuery(CString(u"select ProductID, ItemCount, Price "
                                      u"from ") +
                                  kind.lineTable + u" where " + kind.idColumn + u"=?",
                              iBillID);
             !query.eof(); query.nextRow()) {
            lines.push_back(
                {query.getIntField(0, 0), query.getFloatField(1), query.getStringField(2)});
        }
        // A reversal that throws fails the deletion like one that reports its failure.
        // ReverseFigures logged its own failures; the journal and account texts it passes
        // on were logged by their services.
        if (ReverseFigures(db, kind, lines, h, strError) < 0) {
            return -1;
        }
        CStocksBLL stocks;
        if ((kind.sale ? stocks.DeleteStockOut(db, h.code) : stocks.DeleteStockIn(db, h.code)) <
            0) {
            return FailWith(u"删除库存台账失败，单据编号:" + h.code, strError);
        }
        db.execDML(CString(u"delete from ") + kind.lineTable + u" where " + kind.idColumn + u"=?",
                   iBillID);
        db.execDML(CString(u"delete from ") + kind.headerTable + u" where " + kind.idColumn + u"=?",
                   iBillID);
    } catch (const CppSQLite3Exception& e) {
        return FailWith(e, strError);
    }
    return 1;
}
