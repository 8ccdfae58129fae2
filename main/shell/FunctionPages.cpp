#include "FunctionPages.h"

#include "FunctionPage.h"

#include <map>

namespace {

std::map<CString, CFunctionPages::Factory>& Factories() {
    static std::map<CString, CFunctionPages::Factory> factories;
    return factories;
}

} // namespace

void CFunctionPages::Register(const CString& name, Factory factory) {
    Factories()[name] = std::move(factory);
}

bool CFunctionPages::IsRegistered(const CString& name) {
    return Factories().count(name) != 0;
}

QWidget* CFunctionPages::Create(const FunctionEntry& entry, QWidget* parent) {
    const auto found = Factories().find(CString(entry.name));
    if (found != Factories().end() && found->second) {
        return found->second(entry, parent);
    }
    return new CUnavailablePage(entry.name, parent);
}
