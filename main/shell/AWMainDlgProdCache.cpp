// The main window's product quick-search cache and reference-price import: thin members
// over CProdListCache on the window's connection, and the start of the loader worker.

#include "AWMainDlg.h"
#include "AutoCompleteEdit.h"
#include "AutoCompleteList.h"
#include "LogLine.h"
#include "MainWorkers.h"
#include "ProdListCache.h"
#include "ProgramFolder.h"
#include "QtText.h"

std::shared_ptr<CProdListCache> CAWMainDlg::NewProdListCache(std::atomic<bool>& busy) {
    return std::make_shared<CProdListCache>(busy);
}

bool CAWMainDlg::LoadProdListCache(int mode) {
    // The message-count worker holds the flag for its request; the first search loads.
    if (m_bMsgCountRunning) {
        return false;
    }
    // The worker holds the cache and the path, never the window.
    std::shared_ptr<CProdListCache> cache = m_prodListCache;
    const CString path = GetProgramFolder() + u"data.lmr";
    const bool started =
        m_workers->Start("ProdListCacheThreadProc", [cache, path, mode](CWorkerContext& context) {
            cache->LoadProdListCache(mode, path, context);
        });
    if (!started) {
        WriteLogLine(u"启动加载快速查询数据线程失败！");
    }
    return started;
}

void CAWMainDlg::ReloadProdListCache(int mode) {
    m_prodListCache->ReloadProdListCache(m_db, mode);
}

void CAWMainDlg::SearchProdListCache(CString text, int limit, CStringArray& result,
                                     CString category) {
    m_prodListCache->SearchProdListCache(m_db, text, limit, result, category);
}

void CAWMainDlg::OrderProdMatches(const CStringArray& candidates, CStringArray& result,
                                  CString text) {
    CProdListCache::OrderProdMatches(candidates, result, text);
}

void CAWMainDlg::UpdateProdListCache() {
    m_prodListCache->UpdateProdListCache(m_db);
}

bool CAWMainDlg::ImportNetProducts(CString path) {
    CString message;
    return CProdListCache::ImportNetProducts(m_db, path, message);
}

void CAWMainDlg::FillSearchDropList() {
    // While the loader holds the lists the box offers nothing; the next key asks again.
    if (m_bBusy || m_editSearch == nullptr || m_editSearch->List() == nullptr) {
        return;
    }
    const CString text = CStringOf(m_editSearch->text().trimmed());
    m_editSearch->ClearEntries();
    if (text.IsEmpty()) {
        m_editSearch->List()->hide();
        return;
    }
    // "SearchCode|ProductName|TypeName" lines: the list matches code and name, shows the name.
    CStringArray lines;
    SearchProdListCache(text, kSearchDropListLines, lines, u"全部类别");
    for (int i = 0; i < lines.GetSize(); ++i) {
        m_editSearch->AddEntry(lines[i].GetString());
    }
    m_editSearch->List()->FindString(-1, text);
}
