#pragma once

// A small book of posted sales bills for the query and print tests:
//   A XSD202403050001 2024-03-05 甲客户 "首单": 苹果 2 x 5, 梨 4 x 5 shown in 箱 (line remark
//     "礼盒"); paid 20 of 30.
//   B XSD202404100001 2024-04-10 甲客户 "急单", rate 95: 香蕉 2 x 10; paid 10 of 19.
//   C XSD202404100002 2024-04-10 no partner (零售客户): 苹果 1 x 5, paid.
//   D XSD202405010001 2024-05-01 乙客户, whose partner row is gone afterwards: 苹果 1 x 5, paid.
//   E XSD202405020001 2024-05-02 甲客户 without lines.
//   Purchases from 甲供应商: JHD202403010001 2024-03-01 苹果 10 x 3, 枣 5 x 2 (斤);
//     JHD199912310001 1999-12-31 苹果 1 x 3.
// 甲客户 carries an opening debt of 50 and its opening-debt bill has a line (旧货), so that
// only IsSystem keeps it out of the lists.

#include "LogWatch.h"
#include "ShopFixture.h"

#include "CustomerBLL.h"
#include "ProgramFolder.h"
#include "SaleBLL.h"

#include <fstream>
#include <iterator>
#include <string>

class SalesFixture : public ShopFixture {
protected:
    void SetUp() override {
        ShopFixture::SetUp();
        CString error;
        m_customer = CCustomerBLL().InsertCompany(m_db, u"甲客户", u"甲客户", u"KH001", u"王五",
                                                  u"010", u"011", u"a@b.cn", u"123", u"路2号",
                                                  u"100000", u"50", u"老客", 0, 1, error);
        ASSERT_GT(m_customer, 0) << error;
        const int other = CCustomerBLL().InsertCompany(m_db, u"乙客户", 1, error);
        ASSERT_GT(other, 0) << error;
        ASSERT_GT(CCustomerBLL().InsertCompany(m_db, u"甲供应商", 2, error), 0) << error;
        Product apple;
        apple.name = u"苹果";
        apple.code = u"PG01";
        apple.searchCode = u"PGX";
        apple.curStock = 100;
        m_apple = AddProduct(apple);
        AddAccount(u"工行", u"100");

        const int opening = Int(u"select SaleID from SaleBills where IsSystem=1 and CompanyName="
                                u"'甲客户'");
        AddLine(u"SaleBillItems", u"SaleID", opening,
                Text(u"select BillCode from SaleBills where SaleID=" + Id(opening)), 0, u"旧货", 1,
                1);

        BillInput a = Bill(u"XSD202403050001", u"2024-03-05", u"甲客户", u"20");
        a.remark = u"首单";
        a.lines = {{u"PG01", u"苹果", u"个", 5, 2, u""}, {u"LI01", u"梨", u"个", 5, 4, u"箱"}};
        m_billA = Sale(a);
        m_db.execDML(u"update SaleBillItems set Remark='礼盒' where ProductName='梨'");
        BillInput b = Bill(u"XSD202404100001", u"2024-04-10", u"甲客户", u"10");
        b.remark = u"急单";
        b.rate = u"95";
        b.lines = {{u"XJ01", u"香蕉", u"个", 10, 2, u""}};
        m_billB = Sale(b);
        BillInput c = Bill(u"XSD202404100002", u"2024-04-10", u"", u"5");
        c.lines = {{u"PG01", u"苹果", u"个", 5, 1, u""}};
        Sale(c);
        BillInput d = Bill(u"XSD202405010001", u"2024-05-01", u"乙客户", u"5");
        d.lines = c.lines;
        Sale(d);
        m_db.execDML(u"delete from Companies where CompanyID=?", other);
        m_billE = Sale(Bill(u"XSD202405020001", u"2024-05-02", u"甲客户", u"0"));
        BillInput p = Bill(u"JHD202403010001", u"2024-03-01", u"甲供应商", u"30");
        p.lines = {{u"PG01", u"苹果", u"个", 3, 10, u""}, {u"ZAO01", u"枣", u"斤", 2, 5, u""}};
        Purchase(p);
        BillInput old = Bill(u"JHD199912310001", u"1999-12-31", u"甲供应商", u"3");
        old.lines = {{u"PG01", u"苹果", u"个", 3, 1, u""}};
        Purchase(old);
        ASSERT_FALSE(HasFailure());
    }

    static BillInput Bill(const CString& code, const CString& date, const CString& partner,
                          const CString& paid) {
        BillInput bill;
        bill.code = code;
        bill.account = u"工行";
        bill.date = date;
        bill.partner = partner;
        bill.paid = paid;
        return bill;
    }
    static CString Id(int id) {
        CString text;
        text.Format(u"%d", id);
        return text;
    }

    // Whether the logger wrote the text since the test began.
    bool Logged(const CString& text) const { return m_log.Logged(text); }

    LogWatch m_log;
    CSaleBLL m_sale;
    int m_customer = 0;
    int m_apple = 0;
    int m_billA = 0;
    int m_billB = 0;
    int m_billE = 0;
};
