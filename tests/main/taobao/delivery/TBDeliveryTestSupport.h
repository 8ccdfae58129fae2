/*
 * Supplies the fixture and the input helpers with which tests run the delivery dialog as a user
 * would. SetUp logs in, starts the fake bridge and points the settings at it, fills the tables,
 * opens the hub and sets replies that let a delivery succeed; a test then overrides what it needs.
 * Deliver starts the modal dialog, and a timer hands it to the test's callback from inside the
 * modal loop. Results are read through the small database helpers and the bridge's request log.
 */
#pragma once

// The delivery dialog through the hub of a logged-in main window, against the fake bridge
// on 127.0.0.1: a stored order, the region tree and the companies, real keys and clicks.

#include "FakeBridgeDelivery.h"
#include "FakeTaobaoBridge.h"
#include "MainWindowTestSupport.h"
#include "PPToolTip.h"
#include "QtText.h"
#include "ScriptedMsgBox.h"
#include "SkinBtn.h"
#include "SkinComboBox.h"
#include "SkinEdit.h"
#include "TBDeliveryDlg.h"
#include "TBOrderDelivery.h"
#include "TBOrderRows.h"
#include "TBRegionRows.h"
#include "TBSyncDlg.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace delivery_test {

using namespace FakeBridgeDelivery;

// The keys of a query in their order, each with its decoded value.
inline std::vector<std::pair<std::string, std::string>> QueryPairs(const std::string& query) {
    // A vector rather than a map, so that the order of the keys and any repeated key stay visible
    // to the tests.
    std::vector<std::pair<std::string, std::string>> pairs;
    size_t start = 0;
    // With <= an empty last piece counts too: for "a=1&" the second pass starts at 4, equal to the
    // size, and adds an empty pair. An empty query gives one empty pair.
    while (start <= query.size()) {
        size_t end = query.find('&', start);
        if (end == std::string::npos) {
            end = query.size();
        }
        const std::string piece = query.substr(start, end - start);
        const size_t equals = piece.find('=');
        const std::string key = piece.substr(0, equals);
        // Only the first '=' splits, so "a=b=c" gives the value "b=c"; a piece without '=' becomes
        // a key with an empty value.
        const std::string raw = equals == std::string::npos ? "" : piece.substr(equals + 1);
        // Decoded only after the split, so an escaped %26 inside a value cannot be taken for a
        // separator. A '+' stays a '+'.
        pairs.emplace_back(key,
                           QUrl::fromPercentEncoding(QByteArray::fromStdString(raw)).toStdString());
        start = end + 1;
    }
    return pairs;
}

inline std::vector<std::string> Keys(const std::vector<std::pair<std::string, std::string>>& p) {
    std::vector<std::string> keys;
    for (const auto& pair : p) {
        keys.push_back(pair.first);
    }
    return keys;
}

// Returns the first match; the marker text tells an absent key from one sent with an empty value.
inline std::string ValueOf(const std::vector<std::pair<std::string, std::string>>& pairs,
                           const std::string& key) {
    for (const auto& pair : pairs) {
        if (pair.first == key) {
            return pair.second;
        }
    }
    return "<missing>";
}

inline void Click(QWidget* widget) {
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
}

// Key presses carrying each character, Chinese ones too (as an input method delivers them).
inline void TypeText(QWidget* target, const QString& text) {
    for (const QChar ch : text) {
        // The key code is 0, so the widget has only the text to go by. sendEvent delivers at once,
        // which is why the event can live on the stack.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(target, &release);
    }
}

// Empties the edit and types the text, as the user does.
inline void Retype(QWidget* edit, const QString& text) {
    // The click gives the edit the focus before Ctrl+A and Backspace clear it.
    Click(edit);
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Backspace);
    TypeText(edit, text);
}

// Moves the combo's selection to the item by the arrow keys.
inline bool Pick(QComboBox* combo, const QString& text) {
    // Returns false with no key sent when the text is not listed.
    const int target = combo->findText(text, Qt::MatchExactly);
    if (target < 0) {
        return false;
    }
    // Index -1 means nothing is selected; Home moves to the start of the list, where the counting
    // by arrow keys can begin.
    if (combo->currentIndex() < 0) {
        QTest::keyClick(combo, Qt::Key_Home);
    }
    // Going from index 0 to 2 takes two Down presses. The loops end only on the index, so the
    // combo must be enabled and answer the arrow keys.
    while (combo->currentIndex() < target) {
        QTest::keyClick(combo, Qt::Key_Down);
    }
    while (combo->currentIndex() > target) {
        QTest::keyClick(combo, Qt::Key_Up);
    }
    return combo->currentIndex() == target;
}

inline QStringList Items(const QComboBox* combo) {
    QStringList items;
    for (int i = 0; i < combo->count(); ++i) {
        items << combo->itemText(i);
    }
    return items;
}

class TBDeliveryTest : public MainWindowTest {
public:
    using Dlg = CTBDeliveryDlg;

protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        ASSERT_TRUE(LogIn());
        ASSERT_TRUE(m_bridge.Start());
        // Follows Start and precedes the hub, so whatever the hub asks goes to the fake bridge.
        m_bridge.PointSettingsAtMe();
        FillTBTestRegions(Db());
        // A filled company list keeps the dialog from downloading one at opening, so the request
        // log starts with the delivery itself.
        StoreCompanies({{u"SF", u"1", u"顺丰速运"}, {u"YTO", u"2", u"圆通速递"}});
        CNetDataBLL().UpdateSenderAddr(Db(), u"好运小店", u"13800000000", u"518000", u"广东省",
                                       u"深圳市", u"南山区", u"科技园1号");
        StoreOrder(TwoLineTBOrder());
        m_dialog->OpenFunction(1, u"淘宝数据同步");
        m_hub = qobject_cast<CTBSyncDlg*>(m_dialog->FindTabWindow(u"淘宝数据同步"));
        ASSERT_NE(nullptr, m_hub);
        // The '&' in the session is deliberate: put into a query unescaped, it would split the
        // value into two pairs.
        m_hub->SetSession(u"acct&1");
        m_bridge.SetReply(kReceiverPath, ReceiverUpdated("1001"));
        m_bridge.SetReply(kDeliveryPath, Delivered(false));
    }

public:
    CppSQLite3DB& Db() { return m_dialog->m_db; }
    int Int(const CString& sql) { return Db().execScalar(sql); }
    CString Text(const CString& sql) { return Db().execScalarStr(sql); }

    void StoreOrder(const TBTestOrder& order) {
        CString error;
        // A failed ASSERT leaves only this helper; the calling test goes on with the failure
        // recorded.
        ASSERT_EQ(1, StoreTBTestOrder(Db(), order, error)) << error.ToUtf8();
    }
    void StoreCompanies(const std::vector<std::vector<CString>>& companies) {
        // The spare row keeps the array non-empty for an empty list; the count passed below leaves
        // it out.
        std::unique_ptr<LogisticsCompanyRow[]> rows(new LogisticsCompanyRow[companies.size() + 1]);
        for (size_t i = 0; i < companies.size(); ++i) {
            // Each company must bring three values: code, id and name, in that order.
            for (int j = 0; j < 3; ++j) {
                rows[i][j] = companies[i][static_cast<size_t>(j)];
            }
        }
        CString error;
        ASSERT_EQ(0, CNetDataBLL().UpdateCompany(Db(), rows.get(),
                                                 static_cast<int>(companies.size()), error));
    }
    int Counter(const char16_t* type) {
        // The coalesce turns the NULL sum of a type without rows into 0, so a counter not yet used
        // can be compared too.
        return Int(CString(u"select coalesce(sum(LastNO), 0) from BillCode where BillType='") +
                   type + u"'");
    }
    // The orders the orders page would list for the shop.
    long Listed() {
        // Filled by the call below through its parameter; the query it returns is not needed.
        long count = 0;
        CString error;
        CNetDataBLL().GetOrderBillsData(Db(), u"好运小店", u"", u"", u"", count, error);
        return count;
    }
    std::vector<std::string> Paths() {
        std::vector<std::string> paths;
        for (const auto& request : m_bridge.Requests()) {
            paths.push_back(request.path);
        }
        return paths;
    }

protected:
    // The company, the waybill number: what the stored order leaves to the user.
    static void CompleteLogistics(Dlg& dlg) {
        // Static, so that lambdas without a capture can call this helper.
        EXPECT_TRUE(Pick(dlg.Combo(Dlg::IDC_COMPANY), QStringLiteral("顺丰速运")));
        Retype(dlg.Edit(Dlg::IDC_WAYBILL), QStringLiteral("SF1234567"));
    }

    struct Outcome {
        bool billed = false;   // RunOrderDelivery's answer
        bool leftOpen = false; // still open after drive (then closed with 取消)
        // Stays false when no dialog came up, which the other two flags alone would not tell.
        bool driven = false;
    };
    // Runs the delivery of the order; drive works in the open dialog.
    Outcome Deliver(const std::function<void(Dlg&)>& drive, const CString& tid = u"1001") {
        Outcome outcome;
        // RunOrderDelivery blocks in the dialog's own event loop, so the callback can reach the
        // dialog only from a timer that fires in that loop.
        auto* poll = new QTimer(m_dialog.get());
        poll->setInterval(10);
        // Captures outcome and drive by reference; both outlive the timer, which is deleted before
        // this function returns.
        QObject::connect(poll, &QTimer::timeout, [&, poll]() {
            auto* dlg = qobject_cast<Dlg*>(QApplication::activeModalWidget());
            if (dlg == nullptr || !dlg->isVisible()) {
                return;
            }
            if (dlg->IsOpening()) {
                return; // the company list of the opening is still downloaded
            }
            // Stopped first, because drive processes events and another tick would start it again
            // on the same dialog.
            poll->stop();
            outcome.driven = true;
            drive(*dlg);
            // Gives a dialog that is closing 10 ms to disappear before its state is read.
            QTest::qWait(10);
            outcome.leftOpen = dlg->isVisible();
            if (outcome.leftOpen) {
                // A dialog left open would keep RunOrderDelivery from returning.
                Click(dlg->Button(Dlg::IDC_CANCEL));
            }
        });
        poll->start();
        outcome.billed = RunOrderDelivery(m_hub, m_dialog.get(), tid);
        // Also ends a timer that never met a dialog, before its references go out of scope.
        delete poll;
        return outcome;
    }

    // A new bridge for each test, as the framework builds the fixture anew, so the request log
    // starts empty.
    FakeTaobaoBridge m_bridge;
    // Not owned: it points to the tab page that the main window holds.
    CTBSyncDlg* m_hub = nullptr;
};

} // namespace delivery_test
