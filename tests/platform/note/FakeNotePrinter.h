#pragma once

// A printer access for tests: names a printer (or none), answers the printer and page setup
// dialogs with a scripted change, and records every printed and previewed document. While a
// CFakeNotePrinterScope lives, every new note uses its fake.

#include "NotePrinterAccess.h"

#include <functional>
#include <memory>
#include <vector>

class CFakeNotePrinter : public CNotePrinterAccess {
public:
    QString m_printer = QStringLiteral("测试打印机"); // empty: the system has none
    // Each answers its dialog: changes the setup and says whether the user accepted.
    std::function<bool(CNotePageSetup&)> m_printSetupAnswer = [](CNotePageSetup&) { return true; };
    std::function<bool(CNotePageSetup&)> m_pageSetupAnswer = [](CNotePageSetup&) { return true; };
    int m_printSetupRuns = 0;
    int m_pageSetupRuns = 0;
    std::vector<CNoteDocument> m_printed;
    std::vector<CNoteDocument> m_previewed;

    QString PrinterName(const CNotePageSetup&) override { return m_printer; }
    bool RunPrintSetup(QWidget*, CNotePageSetup& setup) override {
        ++m_printSetupRuns;
        return m_printSetupAnswer(setup);
    }
    bool RunPageSetup(QWidget*, CNotePageSetup& setup) override {
        ++m_pageSetupRuns;
        return m_pageSetupAnswer(setup);
    }
    bool Print(const CNoteDocument& document) override {
        m_printed.push_back(document);
        return true;
    }
    void Preview(QWidget*, const CNoteDocument& document) override {
        m_previewed.push_back(document);
    }
};

class CFakeNotePrinterScope {
public:
    CFakeNotePrinterScope() : m_fake(std::make_shared<CFakeNotePrinter>()) {
        SetNotePrinterAccess(m_fake);
    }
    ~CFakeNotePrinterScope() { SetNotePrinterAccess(nullptr); }
    CFakeNotePrinterScope(const CFakeNotePrinterScope&) = delete;
    CFakeNotePrinterScope& operator=(const CFakeNotePrinterScope&) = delete;

    CFakeNotePrinter& operator*() const { return *m_fake; }
    CFakeNotePrinter* operator->() const { return m_fake.get(); }

private:
    std::shared_ptr<CFakeNotePrinter> m_fake;
};
