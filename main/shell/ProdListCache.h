#pragma once

// The product quick-search cache of the main window and the reference-price import.
//
// Two lists of short lines "SearchCode|ProductName|TypeName": the enabled own products and
// the enabled catalogue products. A worker fills them right after start on its own
// connection; the bill pages search them as the user types without touching the database;
// product changes reach them through the change log (table ProdCache).
//
// The window's busy flag keeps the loader and the UI thread apart: the loader takes it by
// one test-and-set through its worker channel; the UI thread waits for it (search) or waits
// and takes it (replay, synchronous reload). A mutex guards the lists as well, so a wait
// that runs out of its bound never reads a list while the loader swaps it.

#include "CString.h"
#include "CStringArray.h"
#include "CppSQLite3.h"
#include "WinTypes.h"

#include <atomic>
#include <functional>
#include <mutex>
#include <vector>

class CWorkerContext;

// The loader to the main window: the lists are in, reload the category list (UI thread).
constexpr UINT WM_PRODCACHE_LOADED = 0x7FB;

class CProdListCache {
public:
    // Not owned: the window's busy flag, read and taken on the UI thread only.
    explicit CProdListCache(std::atomic<bool>& busy);
    CProdListCache(const CProdListCache&) = delete;
    CProdListCache& operator=(const CProdListCache&) = delete;

    // Worker body. Waits for the busy flag (every 100 ms, leaving on a stop request),
    // takes it, reads the lists on a connection of its own to the file at dataPath (no
    // write), releases the flag on every path and posts WM_PRODCACHE_LOADED. Never throws.
    void LoadProdListCache(int mode, const CString& dataPath, CWorkerContext& context);
    // UI thread, on the window's connection: mode 0 both lists, 1 the own list only.
    void ReloadProdListCache(CppSQLite3DB& db, int mode);
    // UI thread. Fills result with at most limit own lines, each followed by "|1". A
    // category "-1", "全部类别" or "" means all; else the category and its direct
    // sub-categories (BaseType 1). An empty cache is reloaded first.
    void SearchProdListCache(CppSQLite3DB& db, CString text, int limit, CStringArray& result,
                             CString category);
    // Orders the candidates by the position of the text in them, earliest first, equal
    // positions in list order. For a text ending in a character above U+00FF the position
    // is taken in the name part; candidates whose name lacks the text then follow the
    // others in list order.
    static void OrderProdMatches(const CStringArray& candidates, CStringArray& result,
                                 CString text);
    // UI thread: applies the change log in its write order and empties it.
    void UpdateProdListCache(CppSQLite3DB& db);
    // UI thread, after a load (WM_PRODCACHE_LOADED) and before a replay: empties the log
    // rows that the loaded lists already hold. False when that failed (logged); they stay.
    bool SettleLoadedLog(CppSQLite3DB& db);
    // Writes OutPrice of every row of the price file's Products as NetPrice of the products
    // of that name, in one transaction. message gets the text that is also logged.
    static bool ImportNetProducts(CppSQLite3DB& db, const CString& path, CString& message);

    // Copies of the lists, for the pages and tests.
    CStringArray LocalList() const;
    CStringArray NetList() const;

    // Test seams: called by the loader once it holds the busy flag, and by the UI thread's
    // wait each time it finds the flag set.
    void SetLoaderHook(std::function<void()> hook) { m_loaderHook = std::move(hook); }
    void SetBusyWaitHook(std::function<void()> hook) { m_busyWaitHook = std::move(hook); }

    // The UI thread gives up waiting after this long (the flag's holder went astray) and
    // goes ahead under the list mutex.
    static constexpr int kUiWaitBoundMs = 30000;
    static constexpr int kLoaderPollMs = 100;
    static constexpr int kUiPollMs = 10;

private:
    // Waits while the flag is set; with take, then sets it by one compare-exchange. True
    // when the flag is held (take) or clear (no take) at the end.
    bool WaitForBusy(bool take);
    void ApplyLogRow(int flag, const CString& value, const CString& oldValue);
    // Puts freshly read lists (and the own list lowered) in place of those the mode reloads.
    void Install(int mode, CStringArray& local, std::vector<CString>& lowerLocal,
                 CStringArray& net);

    std::atomic<bool>& m_busy;
    mutable std::mutex m_mutex;
    CStringArray m_arrLocal;
    // m_arrLocal's lines in lower case, line for line: a keystroke lowers only its text.
    std::vector<CString> m_lowerLocal;
    CStringArray m_arrNet;
    // The log rows up to the mark, read by the loader's last load, wait for the UI thread.
    bool m_bLogPending = false;
    int m_nPendingMode = 0;
    long long m_llPendingMark = 0;
    std::function<void()> m_loaderHook;
    std::function<void()> m_busyWaitHook;
};
