#pragma once

// Shared by the edit and picker tests: a page that records the numbered messages its
// children send, a picker data source with fixed rows, and a shown, active window.

#include "ControlsTestSupport.h"
#include "QtText.h"
#include "PickerDataSource.h"
#include "PopupHost.h"
#include "WindowMessage.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

#include <ostream>
#include <vector>

struct RecordedMessage {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    CString text; // Read during the call for the pickers' text messages.
};

class RecordingPage : public CMessageWindow<QWidget> {
public:
    RecordingPage() { resize(400, 300); }

    std::vector<RecordedMessage> messages;
    // Which messages carry a text in lParam: 2327 as characters, 2331 as a CString.
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
        RecordedMessage record{message, wParam, lParam, CString()};
        if (message == 2327) {
            record.text = CString(reinterpret_cast<const char16_t*>(lParam));
        } else if (message == 2331) {
            record.text = *reinterpret_cast<const CString*>(lParam);
        }
        messages.push_back(record);
        return 0;
    }
    std::vector<RecordedMessage> Of(UINT message) const {
        std::vector<RecordedMessage> found;
        for (const auto& record : messages) {
            if (record.message == message) {
                found.push_back(record);
            }
        }
        return found;
    }
};

class FakePickerData : public CPickerDataSource {
public:
    std::vector<PickRow> types;
    std::vector<PickRow> accounts;
    std::vector<PickRow> partners;
    CString lastAccountText;
    bool lastFiltered = false;
    CString lastPartnerFilter;
    int lastKind = -1;

    std::vector<PickRow> ProductTypes() override { return types; }
    std::vector<PickRow> Accounts(const CString& text, bool filtered) override {
        lastAccountText = text;
        lastFiltered = filtered;
        return accounts;
    }
    std::vector<PickRow> Partners(const CString& filter, int kind, bool, bool) override {
        lastPartnerFilter = filter;
        lastKind = kind;
        return partners;
    }
};

inline PickRow Row(const char* code, const char* name, const char* bank = "",
                   const char* bankNo = "") {
    return PickRow{CString(code), CString(name), CString(bank), CString(bankNo)};
}

// Shows the page at a place on the screen and makes it the active window.
inline void ShowActive(QWidget& page, const QPoint& at = QPoint(100, 100)) {
    page.move(at);
    page.show();
    page.activateWindow();
    QApplication::setActiveWindow(&page);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&page));
}

// Readable failures.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

inline QString Text(const char* utf8) {
    return QString::fromUtf8(utf8);
}
