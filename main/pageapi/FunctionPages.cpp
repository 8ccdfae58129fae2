/*
 * Keeps one map from page name to factory, reached by all the registry's methods through
 * Factories(). Register adds, replaces or removes an entry, and Create finds the entry's name in
 * the map and lets that factory build the page.
 */
#include "FunctionPages.h"

#include "FunctionPage.h"
#include "SuperLog.h"

#include <map>

namespace {

std::map<CString, CFunctionPages::Factory>& Factories() {
    // Built on the first call, so a registration made during static initialisation already finds
    // the map.
    static std::map<CString, CFunctionPages::Factory> factories;
    return factories;
}

} // namespace

void CFunctionPages::Register(const CString& name, Factory factory) {
    // A stored empty function would make IsRegistered answer true and Create throw
    // std::bad_function_call.
    if (factory) {
        Factories()[name] = std::move(factory);
    } else {
        Factories().erase(name);
    }
}

void CFunctionPages::RegisterStandIn(const CString& name) {
    Register(name, [](CPageContext&, const FunctionEntry& entry, QWidget* parent) {
        return new CUnavailablePage(entry.name, parent);
    });
}

bool CFunctionPages::IsRegistered(const CString& name) {
    return Factories().count(name) != 0;
}

CFunctionPages::Factory CFunctionPages::Registered(const CString& name) {
    const auto found = Factories().find(name);
    return found != Factories().end() ? found->second : Factory();
}

QWidget* CFunctionPages::Create(const FunctionEntry& entry, CPageContext& context,
                                QWidget* parent) {
    const auto found = Factories().find(CString(entry.name));
    if (found == Factories().end()) {
        // A function of the table whose folder registered no page: a build fault.
        CString line;
        line.Format(u"CFunctionPages::Create() 未注册页面 %s", entry.name);
        CSuperLog::WriteLog(line, enLogLevelInfo, true);
        return nullptr;
    }
    // A null from the factory is passed on without a log line; the line above is for an unknown
    // name.
    return found->second(context, entry, parent);
}
