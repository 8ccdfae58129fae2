#include "ProdListCache.h"

#include "BaseBLL.h"
#include "LogLine.h"
#include "MainWorkers.h"
#include "ProductsBLL.h"
#include "ProgramFolder.h"
#include "SQLiteTransaction.h"
#include "SysBLL.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QThread>

#include <algorithm>
#include <chrono>
#include <exception>
#include <stdexcept>
#include <thread>
#include <utility>
#include <vector>

namespace {

const char16_t* const kAllCategories = u"全部类别";

// The part of a cache line after its second "|", up to the next one.
CString TypeNameOf(const CString& line) {
    const int first = line.Find(u'|');
    const int second = first < 0 ? -1 : line.Find(u'|', first + 1);
    if (second < 0) {
        return CString();
    }
    const int end = line.Find(u'|', second + 1);
    return end < 0 ? line.Mid(second + 1) : line.Mid(second + 1, end - second - 1);
}

// The part between the first and the second "|".
CString NamePartOf(const CString& line) {
    const int first = line.Find(u'|');
    if (first < 0) {
        return CString();
    }
    const int second = line.Find(u'|', first + 1);
    return second < 0 ? line.Mid(first + 1) : line.Mid(first + 1, second - first - 1);
}

CString Lower(CString text) {
    text.MakeLower();
    return text;
}

std::vector<CString> LowerLines(const CStringArray& lines) {
    std::vector<CString> lower;
    lower.reserve(lines.GetSize());
    for (int i = 0; i < lines.GetSize(); ++i) {
        lower.push_back(Lower(lines[i]));
    }
    return lower;
}

// The candidates (with their lower-case forms) ordered by the position of the lowered text
// in them, as OrderProdMatches says.
void OrderLoweredMatches(const CStringArray& candidates, const std::vector<CString>& lowered,
                         CStringArray& result, const CString& text) {
    result.RemoveAll();
    const bool inName = !text.IsEmpty() && text[text.GetLength() - 1] > 0xFF;
    std::vector<std::pair<int, int>> matched;
    std::vector<int> others;
    for (int i = 0; i < candidates.GetSize(); ++i) {
        const CString& lower = lowered[i];
        const int position = inName ? NamePartOf(lower).Find(text) : lower.Find(text);
        if (position < 0) {
            others.push_back(i);
        } else {
            matched.emplace_back(position, i);
        }
    }
    std::stable_sort(matched.begin(), matched.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& match : matched) {
        result.Add(candidates[match.second]);
    }
    for (int index : others) {
        result.Add(candidates[index]);
    }
}

int IndexOf(const CStringArray& list, const CString& line) {
    for (int i = 0; i < list.GetSize(); ++i) {
        if (list[i] == line) {
            return i;
        }
    }
    return -1;
}

// The wait cursor while the UI thread waits; only where a GUI application runs.
class WaitCursor {
public:
    void Show() {
        if (!m_shown && qobject_cast<QGuiApplication*>(QCoreApplication::instance()) &&
            QCoreApplication::instance()->thread() == QThread::currentThread()) {
            QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
            m_shown = true;
        }
    }
    ~WaitCursor() {
        if (m_shown) {
            QGuiApplication::restoreOverrideCursor();
        }
    }

private:
    bool m_shown = false;
};

struct LogRow {
    int flag;
    CString value;
    CString oldValue;
};

} // namespace

CProdListCache::CProdListCache(std::atomic<bool>& busy) : m_busy(busy) {}

CStringArray CProdListCache::LocalList() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_arrLocal;
}

CStringArray CProdListCache::NetList() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_arrNet;
}

bool CProdListCache::WaitForBusy(bool take) {
    const auto start = std::chrono::steady_clock::now();
    WaitCursor cursor;
    for (;;) {
        if (take) {
            bool expected = false;
            if (m_busy.compare_exchange_strong(expected, true)) {
                return true;
            }
        } else if (!m_busy.load()) {
            return true;
        }
        cursor.Show();
        if (m_busyWaitHook) {
            m_busyWaitHook();
        }
        if (std::chrono::steady_clock::now() - start >= std::chrono::milliseconds(kUiWaitBoundMs)) {
            WriteLogLine(u"等待快速查询数据加载超时");
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(kUiPollMs));
    }
}

void CProdListCache::Install(int mode, CStringArray& local, std::vector<CString>& lowerLocal,
                             CStringArray& net) {
    switch (mode) {
    case 0:
        std::swap(m_arrLocal, local);
        std::swap(m_lowerLocal, lowerLocal);
        std::swap(m_arrNet, net);
        break;
    case 1:
    case 9:
        std::swap(m_arrLocal, local);
        std::swap(m_lowerLocal, lowerLocal);
        break;
    case 2:
        std::swap(m_arrNet, net);
        break;
    default:
        break;
    }
}

void CProdListCache::LoadProdListCache(int mode, const CString& dataPath, CWorkerContext& context) {
    CWorkerChannel& channel = context.Channel();
    while (!channel.TryTakeBusy()) {
        for (int waited = 0; waited < kLoaderPollMs; waited += kUiPollMs) {
            if (context.StopRequested()) {
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(kUiPollMs));
        }
    }
    bool loaded = false;
    try {
        if (m_loaderHook) {
            m_loaderHook();
        }
        CStringArray local;
        CStringArray net;
        long long mark = 0;
        {
            // Reads only: a write lock here could make a write of the UI thread fail at
            // once instead of waiting. The UI thread empties the log up to the mark.
            CppSQLite3DB db;
            db.open(dataPath);
            CProductsBLL().ReadProdListCache(db, local, net, mode, mark);
            db.close();
        }
        std::vector<CString> lowerLocal = LowerLines(local);
        std::lock_guard<std::mutex> lock(m_mutex);
        Install(mode, local, lowerLocal, net);
        m_bLogPending = true;
        m_nPendingMode = mode;
        m_llPendingMark = mark;
        loaded = true;
    } catch (const CppSQLite3Exception& e) {
        WriteLogLine(CString(u"线程加载快速查询数据时有异常！") + e.errorMessage());
    } catch (...) {
        WriteLogLine(u"线程加载快速查询数据时有异常！");
    }
    channel.ReleaseBusy();
    if (loaded) {
        channel.Post(WM_PRODCACHE_LOADED);
    }
}

void CProdListCache::ReloadProdListCache(CppSQLite3DB& db, int mode) {
    const bool held = WaitForBusy(true);
    CStringArray local;
    CStringArray net;
    CProductsBLL().GetProdListCache(db, local, net, mode);
    std::vector<CString> lowerLocal = LowerLines(local);
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        Install(mode, local, lowerLocal, net);
    }
    if (held) {
        m_busy = false;
    }
}

void CProdListCache::SearchProdListCache(CppSQLite3DB& db, CString text, int limit,
                                         CStringArray& result, CString category) {
    WaitForBusy(false);
    result.RemoveAll();
    bool empty = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        empty = m_arrLocal.IsEmpty() && m_arrNet.IsEmpty();
    }
    if (empty) {
        ReloadProdListCache(db, 0);
    }
    const bool allCategories =
        category.IsEmpty() || category == u"-1" || category == kAllCategories;
    CSysBLL::GetSafeString(text);
    text.MakeLower();

    // The category and its direct sub-categories; a name that is no category brings the
    // top-level ones.
    std::vector<CString> names;
    CString joinedNames;
    if (!allCategories) {
        names.push_back(category);
        joinedNames = category;
        CString error;
        CppSQLite3Query children = CBaseBLL().GetADBaseChildDataByName(db, category, 1, error);
        for (; !children.eof(); children.nextRow()) {
            const CString name = children.getStringField(u"BaseName");
            names.push_back(name);
            joinedNames += u",";
            joinedNames += name;
        }
    }

    CStringArray candidates;
    std::vector<CString> lowered;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (int i = 0; i < m_arrLocal.GetSize() && candidates.GetSize() < limit; ++i) {
            const CString& line = m_arrLocal[i];
            if (!allCategories) {
                const CString typeName = TypeNameOf(line);
                if (text.IsEmpty()) {
                    if (std::find(names.begin(), names.end(), typeName) == names.end()) {
                        continue;
                    }
                } else if (typeName.IsEmpty() || joinedNames.Find(typeName) < 0) {
                    continue;
                }
            }
            if (!text.IsEmpty() && m_lowerLocal[i].Find(text) < 0) {
                continue;
            }
            candidates.Add(line + u"|1");
            if (!text.IsEmpty()) {
                lowered.push_back(m_lowerLocal[i]);
            }
        }
    }
    if (text.IsEmpty()) {
        result.Copy(candidates);
    } else {
        OrderLoweredMatches(candidates, lowered, result, text);
    }
}

void CProdListCache::OrderProdMatches(const CStringArray& candidates, CStringArray& result,
                                      CString text) {
    text.MakeLower();
    OrderLoweredMatches(candidates, LowerLines(candidates), result, text);
}

void CProdListCache::ApplyLogRow(int flag, const CString& value, const CString& oldValue) {
    switch (flag) {
    case 1:
        m_arrLocal.Add(value);
        m_lowerLocal.push_back(Lower(value));
        break;
    case 2: {
        const int index = IndexOf(m_arrLocal, oldValue);
        if (index >= 0) {
            m_arrLocal[index] = value;
            m_lowerLocal[index] = Lower(value);
        }
        break;
    }
    case 3: {
        const int index = IndexOf(m_arrLocal, value);
        if (index >= 0) {
            m_arrLocal.RemoveAt(index);
            m_lowerLocal.erase(m_lowerLocal.begin() + index);
        }
        break;
    }
    case 5: {
        const int index = IndexOf(m_arrNet, value);
        if (index >= 0) {
            m_arrNet.RemoveAt(index);
        }
        break;
    }
    default:
        break;
    }
}

bool CProdListCache::SettleLoadedLog(CppSQLite3DB& db) {
    int mode = 0;
    long long mark = 0;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_bLogPending) {
            return true;
        }
        mode = m_nPendingMode;
        mark = m_llPendingMark;
    }
    try {
        CProductsBLL().ClearProdListCacheUpTo(db, mode, mark);
    } catch (const CppSQLite3Exception& e) {
        WriteLogLine(CString(u"清除快速查询数据更新记录时有异常！") + e.errorMessage());
        return false;
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_llPendingMark == mark && m_nPendingMode == mode) {
        m_bLogPending = false;
    }
    return true;
}

void CProdListCache::UpdateProdListCache(CppSQLite3DB& db) {
    const bool held = WaitForBusy(true);
    // Rows the last load already holds must not be applied once more.
    try {
        if (!SettleLoadedLog(db)) {
            throw std::runtime_error("change log not settled");
        }
        CProductsBLL products;
        std::vector<LogRow> rows;
        {
            CppSQLite3Query query = products.GetProdListCachUpdate(db);
            for (; !query.eof(); query.nextRow()) {
                rows.push_back({query.getIntField(u"Flag", 0), query.getStringField(u"UpdateValue"),
                                query.getStringField(u"OldValue")});
            }
        }
        // Emptied before the rows go in: a log that cannot be emptied is applied by the
        // next replay, never twice.
        products.ClearProdListCache(db);
        std::lock_guard<std::mutex> lock(m_mutex);
        for (const LogRow& row : rows) {
            ApplyLogRow(row.flag, row.value, row.oldValue);
        }
    } catch (const CppSQLite3Exception& e) {
        WriteLogLine(CString(u"更新快速查询数据时有异常！") + e.errorMessage());
    } catch (const std::exception&) {
        // Logged by the settling; the log stays for the next replay.
    }
    if (held) {
        m_busy = false;
    }
}

bool CProdListCache::ImportNetProducts(CppSQLite3DB& db, const CString& path, CString& message) {
    bool ok = false;
    if (!PathFileExists(path)) {
        message.Format(u"不能打开%s，请确认指定的文件是否存在？", path);
    } else {
        CppSQLite3DB priceDb;
        try {
            const auto start = std::chrono::steady_clock::now();
            priceDb.open(ResolveProgramPath(path));
            CProductsBLL products;
            int count = 0;
            {
                CppSQLite3Query rows = products.GetNetPriceFileRows(priceDb);
                CSQLiteTransaction transaction(db);
                for (; !rows.eof(); rows.nextRow()) {
                    products.UpdateNetPrice(db, rows.getStringField(u"ProductName"),
                                            rows.getStringField(u"OutPrice"));
                    ++count;
                }
                transaction.commit();
            }
            const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
            message.Format(u"本次共导入 %d 个货品，执行时间：%f秒", count, elapsed.count());
            ok = true;
        } catch (const CppSQLite3Exception& e) {
            message.Format(u"Error:%s", e.errorMessage());
        } catch (const std::exception&) {
            message = u"Improt NetProduct Error!";
        }
        try {
            priceDb.close();
        } catch (const CppSQLite3Exception& e) {
            WriteLogLine(e.errorMessage());
        }
    }
    WriteLogLine(message);
    return ok;
}
