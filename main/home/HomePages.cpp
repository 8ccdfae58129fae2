/*
 * Gives CHomePage a factory that builds a CHomePanelDlg and runs its OnInitDialog before returning
 * it.
 */
#include "HomePages.h"

#include "HomeHost.h"
#include "HomePage.h"
#include "HomePanelDlg.h"

void RegisterHomePages() {
    CHomePage::Register([](std::unique_ptr<CHomeHost> host, QWidget* parent) -> CHomePage* {
        auto* home = new CHomePanelDlg(std::move(host), parent);
        home->OnInitDialog();
        return home;
    });
}
