#pragma once

// The receipt and payment form opened through the router on a real account set, partners
// and accounts made by the business logic, stand-in pages that hand a partner or a stored
// entry over, and the checks of what the database holds: a dump of every table and a
// trigger that makes one kind of statement fail.

#include "AccInfoBLL.h"
#include "BillsTestSupport.h"
#include "CustomerBLL.h"
#include "FunctionPage.h"
#include "MessageBox.h"
#include "ReceiptPaymentDlg.h"
#include "RecPayQuerySource.h"
#include "ScopedPageFactory.h"
#include "SkinBitmapButton.h"
#include "SkinBtn.h"
#include "SkinEdit.h"
#include "SkinLabel.h"

#include <QDateEdit>

#include <memory>
#include <string>

// A page of the customer, supplier or journal kind that hands over what the test set.
struct HandOver {
    CString partner;
    CString amount;
    int accountID = 0;
    CString billCode;
    CString accountName;
};

class CStandInSourcePage : public CFunctionPage, public CRecPayQuerySource {
public:
    CStandInSourcePage(const CString& name, const HandOver* state, QWidget* parent)
        : CFunctionPage(name, parent), m_state(state) {}

    void GetQueryState(CString& partnerName, CString& amount) override {
        partnerName = m_state->partner;
        amount = m_state->amount;
    }
    void GetQueryState(int& accountID, CString& billCode, CString& partnerName, CString& amount,
                       CString& accountName) override {
        accountID = m_state->accountID;
        billCode = m_state->billCode;
        partnerName = m_state->partner;
        amount = m_state->amount;
        accountName = m_state->accountName;
    }

private:
    const HandOver* m_state; // Not owned: the test's.
};

// Records the plain message boxes of the business logic and whether a transaction was
// still open when each came.
class CPlainBoxRecorder {
public:
    explicit CPlainBoxRecorder(CppSQLite3DB& db) {
        m_previous = SetMessageBoxHook([this, &db](const CString& text, const CString&, UINT) {
            texts.push_back(text);
            inTransaction.push_back(db.isInTransaction());
            return IDOK;
        });
    }
    ~CPlainBoxRecorder() { SetMessageBoxHook(std::move(m_previous)); }
    CPlainBoxRecorder(const CPlainBoxRecorder&) = delete;
    CPlainBoxRecorder& operator=(const CPlainBoxRecorder&) = delete;

    std::vector<CString> texts;
    std::vector<bool> inTransaction;

private:
    MessageBoxHook m_previous;
};

class RecPayTest : public BillsTest {
protected:
    void SetUp() override {
        BillsTest::SetUp();
        ASSERT_TRUE(LogIn());
        m_dialog->show();
    }

    CppSQLite3DB& Db() { return m_dialog->m_db; }

    CReceiptPaymentDlg* OpenRecPay(const CString& name) {
        m_dialog->OpenFunction(1, name);
        Flush();
        auto* form = dynamic_cast<CReceiptPaymentDlg*>(m_dialog->m_tabBar->FindTabWindow(name));
        if (form != nullptr) {
            form->resize(900, 600);
            Flush();
        }
        return form;
    }

    // A stand-in page of that name, open in a tab, handing over what state holds.
    void OpenSourcePage(const CString& name, const HandOver* state) {
        m_sources.push_back(std::make_unique<ScopedPageFactory>(
            name, [state](CPageContext&, const FunctionEntry& entry, QWidget* parent) -> QWidget* {
                return new CStandInSourcePage(entry.name, state, parent);
            }));
        m_dialog->OpenFunction(1, name);
        Flush();
    }

    // A customer (1) or supplier (2) with its opening debt.
    int AddPartner(const CString& name, int type, const CString& opening = u"0") {
        CString error;
        const int id = CCustomerBLL().InsertCompany(Db(), name, name, u"", u"", u"", u"", u"", u"",
                                                    u"", u"", opening, u"", 0, type, error);
        EXPECT_GT(id, 0) << error.ToUtf8();
        return id;
    }

    void AddAccount(const CString& name, const CString& bankNo) {
        CString error;
        EXPECT_EQ(0, CAccInfoBLL().InsertLIstData(Db(), 1, name, name, bankNo, u"", error))
            << error.ToUtf8();
    }

    double PartnerDebt(const CString& name) {
        return Number(u"select CurAmount from Companies where CompanyName=?", name);
    }
    double AccountBalance(const CString& name) {
        return Number(u"select CurAmount from SettleAcct where SettleAcctName=?", name);
    }
    double Number(const CString& sql, const CString& value) {
        CppSQLite3Query query = Db().execQuery(sql, value);
        return query.eof() ? -99999 : query.getFloatField(0);
    }
    int Count(const CString& sql) { return Db().execScalar(sql); }
    // The number the next entry of that kind and date would get.
    CString NextCode(const CString& type, const CString& date) {
        return m_dialog->m_sysBll.GetBillCode(Db(), type, date);
    }
    static CString Today() { return CStringOf(QDate::currentDate().toString(Qt::ISODate)); }

    static void SetPartner(CReceiptPaymentDlg* form, const CString& name) {
        form->m_editPartner->SetNumberText(name);
    }
    static void FillRow(CReceiptPaymentDlg* form, int row, const CString& account,
                        const CString& amount, const CString& bankNo = CString()) {
        CSpreadGrid* grid = form->m_pGridAccounts;
        grid->SetText(CReceiptPaymentDlg::ColAccount, row, account);
        grid->SetText(CReceiptPaymentDlg::ColBankNo, row, bankNo);
        grid->SetText(CReceiptPaymentDlg::ColAmount, row, amount);
    }
    static CString Month(const QDate& date) {
        return CStringOf(date.toString(QStringLiteral("yyyyMM")));
    }
    static CString ThisMonth() { return Month(QDate::currentDate()); }

    // Every row of every table, in table and rowid order.
    std::string Dump() {
        std::string dump;
        CppSQLite3Query tables =
            Db().execQuery(u"select name from sqlite_master where type='table' order by name");
        std::vector<CString> names;
        while (!tables.eof()) {
            names.push_back(tables.getStringField(0));
            tables.nextRow();
        }
        tables.finalize();
        for (const CString& name : names) {
            dump += name.ToUtf8() + ":\n";
            CppSQLite3Query rows = Db().execQuery(u"select * from [" + name + u"]");
            while (!rows.eof()) {
                for (int field = 0; field < rows.numFields(); ++field) {
                    dump += CString(rows.getStringField(field, u"<null>")).ToUtf8() + "|";
                }
                dump += "\n";
                rows.nextRow();
            }
        }
        return dump;
    }

    // Every statement of that kind on the table fails while the trigger exists.
    void FailStatements(const CString& event, const CString& table, const CString& when = {}) {
        Db().execDML(u"create trigger fail_injected before " + event + u" on " + table +
                     (when.IsEmpty() ? CString() : u" when " + when) +
                     u" begin select raise(abort, 'injected'); end;");
    }
    void StopFailing() { Db().execDML(u"drop trigger if exists fail_injected"); }

    std::vector<std::unique_ptr<ScopedPageFactory>> m_sources;
};
