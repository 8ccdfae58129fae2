/*
 * Holds the single home page factory in a function-local static and builds the page through it,
 * logging a missing factory and a null result with different lines.
 */
#include "HomePage.h"

#include "HomeHost.h"
#include "LogLine.h"

namespace {

CHomePage::Factory& RegisteredFactory() {
    static CHomePage::Factory factory;
    return factory;
}

} // namespace

void CHomePage::Register(Factory factory) {
    RegisteredFactory() = std::move(factory);
}

CHomePage* CHomePage::Create(std::unique_ptr<CHomeHost> host, QWidget* parent) {
    // Calling an empty std::function would throw; on this return the host passed in is destroyed.
    if (!RegisteredFactory()) {
        WriteLogLine(u"CHomePage::Create() 未注册首页");
        return nullptr;
    }
    CHomePage* page = RegisteredFactory()(std::move(host), parent);
    if (page == nullptr) {
        WriteLogLine(u"CHomePage::Create() 首页未能建立");
    }
    return page;
}
