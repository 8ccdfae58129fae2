#include "AllPages.h"

#include "AppsPages.h"
#include "BackupPages.h"
#include "BillsPages.h"
#include "CashPages.h"
#include "HomePages.h"
#include "MasterdataPages.h"
#include "MemosPages.h"
#include "OnlinePages.h"
#include "PrintPages.h"
#include "ReportsPages.h"
#include "TaobaoPages.h"
#include "UsersPages.h"

void RegisterAllPages() {
    static const bool registered = [] {
        RegisterHomePages();
        RegisterAppsPages();
        RegisterMemosPages();
        RegisterUsersPages();
        RegisterBillsPages();
        RegisterMasterdataPages();
        RegisterReportsPages();
        RegisterCashPages();
        RegisterPrintPages();
        RegisterOnlinePages();
        RegisterTaobaoPages();
        RegisterBackupPages();
        return true;
    }();
    (void)registered;
}
