// The app-store catalogue: downloaded once per run by a worker into a file, merged into
// table Func on the UI thread when the app centre opens, and the icons it names fetched
// by a second worker. What comes from the net is data only: texts stored as they are,
// pictures saved under Skin2/FunIcon by a name that cannot leave that folder.

#include "AWMainDlg.h"
#include "AppItem.h"
#include "AppStoreMerge.h"
#include "CommonTool.h"
#include "CppSQLite3.h"
#include "HomePage.h"
#include "LogLine.h"
#include "MainWorkers.h"
#include "ProgramFolder.h"
#include "SQLiteTransaction.h"
#include "WebServiceHosts.h"
#include "XmlDoc.h"

#include <QFileInfo>

#include <cstdio>

namespace {

constexpr const char16_t* kNewCatalogue = u"\\upgrade\\appstoreInfo_new.xml";
constexpr const char16_t* kCatalogue = u"\\upgrade\\appstoreInfo.xml";
constexpr const char16_t* kIconFolder = u"\\skin2\\FunIcon\\";

bool IsWebAddress(const CString& url) {
    CString lower = url.Left(8);
    lower.MakeLower();
    return lower.Left(7) == u"http://" || lower == u"https://";
}

} // namespace

void CAWMainDlg::AppStoreThreadProc(CWorkerContext& context) {
    CString reply;
    if (!GetAppStoreInfo(reply, context.Tool()) || context.StopRequested()) {
        return;
    }
    if (reply.GetLength() > kMaxCatalogueChars) {
        WriteLogFormat(u"应用商店信息过大，已忽略 (%d)", reply.GetLength());
        return;
    }
    CXmlDoc catalogue;
    catalogue.SetDocText(reply);
    CreateDirectoryTree(u"\\upgrade");
    if (!catalogue.SaveFile(kNewCatalogue)) {
        WriteLogLine(u"保存应用商店信息失败！");
    }
}

void CAWMainDlg::AppIconThreadProc(CStringArray urls, CWorkerContext& context) {
    CreateDirectoryTree(kIconFolder);
    for (int i = 0; i < urls.GetSize() && !context.StopRequested(); ++i) {
        const CString& url = urls[i];
        const CString name = IconFileName(url);
        if (name.IsEmpty() || !IsWebAddress(url)) {
            continue;
        }
        const CString path = CString(kIconFolder) + name;
        if (PathFileExists(path)) {
            continue;
        }
        // A failed download leaves no file and is not retried.
        CCommonTool::DownloadToFile(url, path);
    }
}

LRESULT CAWMainDlg::OnAppStoreUpdate(WPARAM, LPARAM) {
    const QFileInfo file(QString::fromStdString(ResolveProgramPathUtf8(kNewCatalogue)));
    if (!file.isFile()) {
        return 0;
    }
    // A catalogue is a few hundred kilobytes; anything far beyond is no catalogue of ours.
    if (file.size() > 4LL * kMaxCatalogueChars) {
        WriteLogFormat(u"应用商店信息过大，已忽略 (%d KB)", static_cast<int>(file.size() / 1024));
        return 0;
    }
    CXmlDoc catalogue;
    if (!catalogue.LoadFile(kNewCatalogue)) {
        return 0;
    }
    try {
        CSQLiteTransaction transaction(m_db);
        ParseAppStoreCatalogue(catalogue);
        transaction.commit();
    } catch (const CppSQLite3Exception& e) {
        WriteLogFormat(u"CAWMainDlg::OnAppStoreUpdate() %s", e.errorMessage());
        return 0;
    }
    catalogue.SaveFile(kCatalogue);
    ::remove(ResolveProgramPathUtf8(kNewCatalogue).c_str());
    LoadFunctionList();
    if (m_pHomePage != nullptr) {
        m_pHomePage->Refresh();
    }
    return 0;
}

CString CAWMainDlg::IconFileName(const CString& url) {
    return CAppStoreMerge::IconFileName(url);
}

void CAWMainDlg::ParseAppStoreCatalogue(CXmlDoc& catalogue) {
    CAppStoreMerge(m_db, m_sysBll, m_arrIconUrls).Parse(catalogue);
    if (m_arrIconUrls.GetSize() > 0) {
        // The worker gets its own copy: this list is the window's.
        CStringArray urls;
        urls.Append(m_arrIconUrls);
        m_workers->Start("AppIconThreadProc",
                         [urls](CWorkerContext& context) { AppIconThreadProc(urls, context); });
    }
}

CString CAWMainDlg::GetDiyValue(CString key, CStringArray& pieces) {
    return CAppStoreMerge::GetDiyValue(key, pieces);
}

void CAWMainDlg::ApplyAppDiyText(CAppItem* item, CString diy) {
    CAppStoreMerge::ApplyAppDiyText(item, diy);
}

int CAWMainDlg::SaveAppFuncInfo(CAppItem* item) {
    return CAppStoreMerge(m_db, m_sysBll, m_arrIconUrls).SaveAppFuncInfo(item);
}
