// The product library of one product type: downloaded from the industry library's host,
// unpacked as an upgrade package is (every entry checked, through a staging folder) and
// imported as reference prices.

#include "AWMainDlg.h"
#include "CommonTool.h"
#include "LogLine.h"
#include "ProgramFolder.h"
#include "SafeUnpack.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr const char16_t* kDownloadFolder = u"\\upgrade\\";

bool EndsWithNoCase(const std::string& text, const std::string& end) {
    if (text.size() < end.size()) {
        return false;
    }
    for (std::size_t i = 0; i < end.size(); ++i) {
        const char a = text[text.size() - end.size() + i];
        if ((a >= 'A' && a <= 'Z' ? a - 'A' + 'a' : a) != end[i]) {
            return false;
        }
    }
    return true;
}

} // namespace

bool CAWMainDlg::DownloadNetPriceData(const CString& typeName) {
    try {
        const CString url = m_sysBll.GetIndustryURL(m_db, typeName);
        if (url.IsEmpty()) {
            return false; // logged by the service
        }
        // Only the last piece of the address names the file, inside the download folder.
        CString name = url.Mid(url.ReverseFind(u'/') + 1);
        if (name.IsEmpty() || name == u"." || name == u".." || name.Find(u'\\') >= 0) {
            WriteLogFormat(u"DownloadNetPriceData: 地址无效 %s", url);
            return false;
        }
        CreateDirectoryTree(kDownloadFolder);
        const CString folder = ResolveProgramPath(kDownloadFolder);
        const CString archive = folder + name;
        if (!CCommonTool::DownloadToFile(url, archive)) {
            return false; // logged by the download
        }
        // Into an empty folder of its own, so that no file of the download folder (a kept
        // upgrade package) can be replaced.
        std::string pattern = folder.ToUtf8() + "netprice-XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr) {
            std::remove(archive.ToUtf8().c_str());
            WriteLogFormat(u"DownloadNetPriceData: 无法建立目录 %s", CString::FromUtf8(pattern));
            return false;
        }
        const std::string unpackFolder = pattern;
        std::vector<std::string> placed;
        std::string why;
        const bool unpacked = safe_unpack::UnpackArchiveInto(archive.ToUtf8(), unpackFolder,
                                                             safe_unpack::Limits(), &placed, why);
        std::remove(archive.ToUtf8().c_str());
        CString priceFile;
        for (const std::string& file : placed) {
            if (priceFile.IsEmpty() && EndsWithNoCase(file, ".db")) {
                priceFile = CString::FromUtf8(unpackFolder + "/" + file);
            }
        }
        bool imported = false;
        if (!unpacked) {
            WriteLogFormat(u"DownloadNetPriceData: 产品库文件无法解开 %s: %s", name, CString(why));
        } else if (priceFile.IsEmpty()) {
            WriteLogFormat(u"DownloadNetPriceData: 产品库文件中没有.db文件 %s", name);
        } else if (ImportNetProducts(priceFile)) {
            const CTime today = Now();
            CString date;
            date.Format(u"%d-%02d-%02d", today.GetYear(), today.GetMonth(), today.GetDay());
            m_sysBll.UpdateSysProdNetPriceDate(m_db, m_sysBll.GetSystemInfo(m_db, u"Industry"),
                                               typeName, date);
            imported = true;
        }
        // The unpacked files have served their purpose.
        std::error_code ignored;
        std::filesystem::remove_all(unpackFolder, ignored);
        return imported;
    } catch (const CppSQLite3Exception& e) {
        WriteLogFormat(u"DownloadNetPriceData 异常. %s", CString(e.errorMessage()));
    } catch (const std::exception& e) {
        WriteLogFormat(u"DownloadNetPriceData 异常. %s", CString(e.what()));
    }
    return false;
}
