/*
 * Holds the single factory of the reminder's memo dialog and passes context and request to it
 * unchanged, logging a missing factory and a null result with different lines.
 */
#include "MemoReminderPage.h"

#include "LogLine.h"

namespace {

CMemoReminderPage::Factory& RegisteredFactory() {
    static CMemoReminderPage::Factory factory;
    return factory;
}

} // namespace

void CMemoReminderPage::Register(Factory factory) {
    RegisteredFactory() = std::move(factory);
}

QDialog* CMemoReminderPage::Create(CPageContext& context, const Request& request, QWidget* parent) {
    // An empty std::function would throw when called, so a missing factory ends here.
    if (!RegisteredFactory()) {
        WriteLogLine(u"CMemoReminderPage::Create() 未注册备忘录页面");
        return nullptr;
    }
    QDialog* page = RegisteredFactory()(context, request, parent);
    if (page == nullptr) {
        WriteLogLine(u"CMemoReminderPage::Create() 备忘录页面未能建立");
    }
    return page;
}
