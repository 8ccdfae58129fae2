#include "UsageReport.h"

#include "CommonTool.h"
#include "LogLine.h"
#include "SysBLL.h"

#include <exception>
#include <utility>
#include <vector>

namespace {

const char16_t* const kXmlHead = u"<?xml version='1.0' encoding='utf-8' ?>\r\n<CATALOG>\r\n";
const char16_t* const kXmlTail = u"</CATALOG>\r\n";

// The flag given back however the work ends; only a taker releases it.
class BusyTaken {
public:
    explicit BusyTaken(const CUsageReport::Busy& busy) : m_busy(busy) {
        m_taken = m_busy.tryTake && m_busy.tryTake();
    }
    ~BusyTaken() { Release(); }
    BusyTaken(const BusyTaken&) = delete;
    BusyTaken& operator=(const BusyTaken&) = delete;
    bool Taken() const { return m_taken; }
    void Release() {
        if (m_taken) {
            m_taken = false;
            m_busy.release();
        }
    }

private:
    const CUsageReport::Busy& m_busy;
    bool m_taken = false;
};

} // namespace

CUsageReport::CUsageReport(CString host, CString guid, Busy busy, Fetch fetch)
    : m_strHost(std::move(host)), m_strGUID(std::move(guid)), m_busy(std::move(busy)),
      m_fetch(std::move(fetch)) {
    m_strHost.TrimRight(u'/');
}

CString CUsageReport::Url(const char16_t* path, const CString& value) const {
    CString query;
    query.Format(path, value);
    return m_strHost + query;
}

CString CUsageReport::EncodeDocument(const CString& document) {
    return CCommonTool::UrlEncodeA(CCommonTool::WideToUtf8(document));
}

CString CUsageReport::BuildUsageDocument(const CString& guid, CppSQLite3Query& rows) {
    struct Row {
        CString date, code, times;
    };
    std::vector<Row> list;
    for (; !rows.eof(); rows.nextRow()) {
        list.push_back({rows.getStringField(u"UseDate"), rows.getStringField(u"FunNo"),
                        rows.getStringField(u"UseTimes")});
    }
    CString doc = kXmlHead;
    CString part;
    part.Format(u"<ID>%s</ID>\r\n", guid);
    doc += part;
    for (const Row& row : list) {
        if (row.code == u"00" || row.code == u"111") {
            part.Format(u"<ACTIVE>\r\n<COUNT>%s</COUNT>\r\n<DATE>%s</DATE>\r\n</ACTIVE>\r\n",
                        row.times, row.date);
            doc += part;
        }
    }
    for (const Row& row : list) {
        part.Format(u"<FUNC>\r\n<FUNCID>%s</FUNCID>\r\n<COUNT>%s</COUNT>\r\n<DATE>%s</DATE>\r\n"
                    u"</FUNC>\r\n",
                    row.code, row.times, row.date);
        doc += part;
    }
    return doc + kXmlTail;
}

CString CUsageReport::PrepareProfileValue(CString value, bool types) {
    if (types) {
        value.Replace(u"-", u"_");
    }
    if (value.GetLength() % 2 != 0) {
        value += u"_";
    }
    return value;
}

CString CUsageReport::BuildProfileDocument(const CString& guid, const CString& mode,
                                           const CString& profile, const CString& types) {
    CString doc = kXmlHead;
    CString part;
    part.Format(u"<ID>%s</ID>\r\n", guid);
    doc += part;
    part.Format(u"<JYFS>%s</JYFS>\r\n<HYFW>%s</HYFW>\r\n<JYCP>%s</JYCP>\r\n",
                PrepareProfileValue(mode, false), PrepareProfileValue(profile, false),
                PrepareProfileValue(types, true));
    doc += part;
    return doc + kXmlTail;
}

BOOL CUsageReport::PostServiceData(CppSQLite3DB& web, BOOL shortWait) {
    BusyTaken busy(m_busy);
    if (!busy.Taken()) {
        return FALSE;
    }
    try {
        CSysBLL sys;
        CStringArray months;
        sys.GetOperateInfoDateList(web, months);
        for (int i = 0; i < months.GetSize() && i < kMonthsPerRun; ++i) {
            CppSQLite3Query rows = sys.QueryOperateInfo(web, months[i]);
            const CString doc = BuildUsageDocument(m_strGUID, rows);
            rows.finalize();
            if (m_fetch(Url(kUploadPath, EncodeDocument(doc)), shortWait) != u"1") {
                WriteLogLine(u"PostWedServiceData() 提交数据失败!");
                return FALSE;
            }
            sys.ClearOperateInfo(web, months[i]);
        }
        return TRUE;
    } catch (...) {
        WriteLogLine(u"PostWedServiceData() 异常.");
        return FALSE;
    }
}

BOOL CUsageReport::PostUserData(CppSQLite3DB& data, BOOL shortWait) {
    try {
        CString profile;
        CString mode;
        CString types;
        {
            BusyTaken busy(m_busy);
            if (!busy.Taken()) {
                return FALSE; // never sent empty: the next run sends it
            }
            CSysBLL sys;
            sys.GetStoreInfo(data, profile, mode, types);
        }
        const CString doc = BuildProfileDocument(m_strGUID, mode, profile, types);
        if (m_fetch(Url(kUploadPath, EncodeDocument(doc)), shortWait) == u"1") {
            return TRUE;
        }
        WriteLogLine(u"PostWebUserData() 失败!");
    } catch (...) {
        WriteLogLine(u"PostWedUserData() 异常.");
    }
    return FALSE;
}

BOOL CUsageReport::SendOnline(CppSQLite3DB& web) {
    if (m_strGUID.IsEmpty()) {
        return FALSE;
    }
    PostServiceData(web, FALSE);
    const CString url = Url(kOnlinePath, CCommonTool::UrlEncodeW(m_strGUID));
    try {
        if (m_fetch(url, FALSE) == u"1" || m_fetch(url, TRUE) == u"1") {
            return TRUE;
        }
    } catch (const std::exception&) {
    }
    WriteLogLine(u"SendOnlineStatus() 上线失败.");
    return FALSE;
}

void CUsageReport::SendOffline(BOOL shortWait) {
    try {
        m_fetch(Url(kOfflinePath, CCommonTool::UrlEncodeW(m_strGUID)), shortWait);
    } catch (...) {
        WriteLogLine(u"CAWMainDlg::SendOfflineStatus 异常.");
    }
}
