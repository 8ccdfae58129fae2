#include "AppStoreMerge.h"

#include "AppItem.h"
#include "CppSQLite3.h"
#include "LogLine.h"
#include "ProgramFolder.h"
#include "SysBLL.h"
#include "XmlDoc.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace {

constexpr const char16_t* kIconFolder = u"\\skin2\\FunIcon\\";
// Longer names are no icon of ours and may not fit the file system.
constexpr int kMaxIconName = 120;

// The figures of the catalogue: plain decimal texts, read as far as they go as numbers
// (as atof and atoi would), within their ranges. An empty text is 0.
constexpr double kMaxPrice = 1000000.0;
constexpr int kMaxGrade = 100;

bool ReadDecimal(const CString& given, double low, double high, double& value) {
    const std::string text = given.ToUtf8();
    std::size_t at = text.find_first_not_of(" \t\r\n");
    value = 0;
    if (at == std::string::npos) {
        return true;
    }
    bool negative = false;
    if (text[at] == '-' || text[at] == '+') {
        negative = text[at] == '-';
        ++at;
    }
    std::string number;
    bool digits = false;
    bool point = false;
    for (; at < text.size(); ++at) {
        const char ch = text[at];
        if (ch >= '0' && ch <= '9') {
            digits = true;
        } else if (ch == '.' && !point) {
            point = true;
        } else {
            break;
        }
        number += ch;
        if (number.size() > 40) {
            return false;
        }
    }
    // "inf", "nan", hexadecimal or exponent forms are no figure of the catalogue.
    if (!digits || (at < text.size() && std::isalnum(static_cast<unsigned char>(text[at])))) {
        return false;
    }
    value = std::strtod(number.c_str(), nullptr);
    if (negative) {
        value = -value;
    }
    return std::isfinite(value) && value >= low && value <= high;
}

bool ReadInteger(const CString& text, int low, int high, int& value) {
    double number = 0;
    if (!ReadDecimal(text, low, static_cast<double>(high) + 0.999, number)) {
        return false;
    }
    value = static_cast<int>(number); // the fraction is dropped, as atoi drops it
    return true;
}

// Whether the text begins as a number does, so that reading it as 0 would be wrong.
bool IsFigureText(const CString& given) {
    const std::string text = given.ToUtf8();
    std::size_t at = text.find_first_not_of(" \t\r\n");
    if (at != std::string::npos && (text[at] == '-' || text[at] == '+')) {
        ++at;
    }
    return at < text.size() &&
           (std::isdigit(static_cast<unsigned char>(text[at])) || text[at] == '.');
}

// A diy integer: a text that is no number reads as 0, as atoi reads it; a number past the
// integers is refused.
bool ReadDiyInteger(const CString& text, int& value) {
    if (ReadInteger(text, INT_MIN, INT_MAX, value)) {
        return true;
    }
    value = 0;
    return !IsFigureText(text);
}

// The next child of that name after the last one found; a missing child leaves the
// reading position where it was.
bool ReadChild(CXmlDoc& doc, const char16_t* name, CString& text) {
    if (!doc.FindChildElement(name)) {
        return false;
    }
    text = doc.GetChildData();
    return true;
}

} // namespace

CAppStoreMerge::CAppStoreMerge(CppSQLite3DB& db, CSysBLL& sysBll, CStringArray& iconUrls)
    : m_db(db), m_sysBll(sysBll), m_arrIconUrls(iconUrls) {}

bool CAppStoreMerge::IconExists(const CString& name) {
    if (!m_bIconsRead) {
        m_bIconsRead = true;
        std::error_code error;
        for (const auto& file :
             std::filesystem::directory_iterator(ResolveProgramPathUtf8(kIconFolder), error)) {
            CString found = CString::FromUtf8(file.path().filename().string());
            m_icons.insert(found.MakeLower().ToUtf8());
        }
    }
    CString lower = name;
    return m_icons.count(lower.MakeLower().ToUtf8()) > 0;
}

CString CAppStoreMerge::IconFileName(const CString& url) {
    const int slash = std::max(url.ReverseFind(u'/'), url.ReverseFind(u'\\'));
    const CString name = url.Mid(slash + 1);
    if (name.IsEmpty() || name == u"." || name == u".." || name.GetLength() > kMaxIconName) {
        return CString();
    }
    for (int i = 0; i < name.GetLength(); ++i) {
        const char16_t ch = name[i];
        if (ch < 0x20 || ch == 0x7F || ch == u'/' || ch == u'\\') {
            return CString();
        }
    }
    return name;
}

void CAppStoreMerge::Parse(CXmlDoc& catalogue) {
    catalogue.ResetPosition();
    if (!catalogue.FindElement() || !catalogue.EnterElement()) {
        return;
    }
    while (catalogue.FindElement(u"mainServiceList")) {
        catalogue.EnterElement();
        while (catalogue.FindElement(u"mainservice")) {
            CAppItem item;
            CString text;
            ReadChild(catalogue, u"productId", item.FuncCode);
            ReadChild(catalogue, u"productName", item.FuncName);
            ReadChild(catalogue, u"entry", item.FuncURL);
            ReadChild(catalogue, u"lmrStoreUrl", item.m_strLmrStoreUrl);
            ReadChild(catalogue, u"orderUrl", item.m_strOrderUrl);
            ReadChild(catalogue, u"storeUrl", item.m_strStoreUrl);
            ReadChild(catalogue, u"lmrStoreUrl", item.m_strLmrStoreUrl);
            CString image;
            if (ReadChild(catalogue, u"image", image) && item.SmallIcon.IsEmpty() &&
                !image.IsEmpty()) {
                // A name that could leave the icon folder is no icon.
                item.SmallIcon = IconFileName(image);
                if (!item.SmallIcon.IsEmpty() && !IconExists(item.SmallIcon)) {
                    m_arrIconUrls.Add(image);
                }
            }
            if (ReadChild(catalogue, u"groupName", text)) {
                if (text == u"经营报告") {
                    item.FuncType = u"2";
                } else if (text == u"店辅管理") {
                    item.FuncType = u"1";
                } else if (text == u"常用工具" || text.IsEmpty()) {
                    item.FuncType = u"3";
                }
            }
            // A figure that is no number or out of its range refuses the whole entry, so
            // that its row keeps what it had.
            bool figures = true;
            if (ReadChild(catalogue, u"price", text)) {
                double price = 0;
                figures = ReadDecimal(text, 0, kMaxPrice, price) && figures;
                item.Price = static_cast<float>(price);
            }
            ReadChild(catalogue, u"desc", item.Desc);
            ReadChild(catalogue, u"newVersionUrl", text);
            ReadChild(catalogue, u"newVersionDate", item.ReleaseDate);
            if (ReadChild(catalogue, u"salesVolume", text)) {
                figures = ReadInteger(text, 0, INT_MAX, item.TotalUsers) && figures;
            }
            if (ReadChild(catalogue, u"commentCount", text)) {
                figures = ReadInteger(text, 0, INT_MAX, item.TotalComments) && figures;
            }
            if (ReadChild(catalogue, u"grade", text)) {
                int grade = 0;
                figures = ReadInteger(text, 0, kMaxGrade, grade) && figures;
                item.Rating = static_cast<float>(grade);
            }
            CString diy;
            ReadChild(catalogue, u"diy", diy);
            figures = ApplyAppDiyText(&item, diy) && figures;
            if (!figures) {
                WriteLogFormat(u"应用目录中的应用%s数字无效，未更新", item.FuncCode.GetString());
                continue;
            }
            // Without a code the row has no key, without a name the router cannot open it.
            if (!item.FuncCode.IsEmpty() && !item.FuncName.IsEmpty()) {
                SaveAppFuncInfo(&item);
            }
        }
        catalogue.LeaveElement();
    }
}

CString CAppStoreMerge::GetDiyValue(CString key, CStringArray& pieces) {
    for (int i = 0; i + 1 < pieces.GetSize(); ++i) {
        if (pieces[i].Find(key) >= 0) {
            return pieces[i + 1];
        }
    }
    return CString();
}

bool CAppStoreMerge::ApplyAppDiyText(CAppItem* item, CString diy) {
    if (item == nullptr || diy.IsEmpty()) {
        return true;
    }
    CStringArray pieces;
    int start = 0;
    for (;;) {
        const int colon = diy.Find(u':', start);
        if (colon < 0) {
            pieces.Add(diy.Mid(start));
            break;
        }
        pieces.Add(diy.Mid(start, colon - start));
        start = colon + 1;
    }
    if (pieces.GetSize() < 2) {
        return true;
    }
    struct IntKey {
        const char16_t* key;
        int CAppItem::*field;
    };
    static const IntKey numbers[] = {
        {u"AppType", &CAppItem::FuncStyle},   {u"Mode", &CAppItem::IsNormal},
        {u"IsNetApp", &CAppItem::IsNetStore}, {u"IsRecommentApp", &CAppItem::IsRecommend},
        {u"Width", &CAppItem::Width},         {u"Height", &CAppItem::Height},
    };
    bool figures = true;
    for (const IntKey& number : numbers) {
        const CString value = GetDiyValue(number.key, pieces);
        if (!value.IsEmpty()) {
            figures = ReadDiyInteger(value, item->*number.field) && figures;
        }
    }
    const CString rights = GetDiyValue(u"LocaleRes", pieces);
    if (!rights.IsEmpty()) {
        item->ResCode = rights;
    }
    const CString funcId = GetDiyValue(u"FuncId", pieces);
    if (!funcId.IsEmpty()) {
        int id = 0;
        figures = ReadDiyInteger(funcId, id) && figures;
        item->FuncId.Format(u"%d", id);
    }
    return figures;
}

int CAppStoreMerge::SaveAppFuncInfo(CAppItem* item) {
    if (item == nullptr) {
        return 0;
    }
    CString funcId = item->FuncId;
    if (funcId.IsEmpty()) {
        // An entry without a number of its own keeps the one its row has.
        try {
            CppSQLite3Query row = m_sysBll.GetFuncByCode(m_db, item->FuncCode);
            if (!row.eof()) {
                funcId = row.getStringField(u"FuncId");
            }
        } catch (const CppSQLite3Exception& e) {
            WriteLogFormat(u"CAppStoreMerge::SaveAppFuncInfo() %s", e.errorMessage());
        }
    }
    auto number = [](int value) {
        CString text;
        text.Format(u"%d", value);
        return text;
    };
    auto real = [](float value) {
        CString text;
        text.Format(u"%.02lf", static_cast<double>(value));
        return text;
    };
    CStringArray fields;
    for (const CString& field : {item->FuncCode,
                                 item->FuncName,
                                 item->FuncType,
                                 item->Desc,
                                 item->SmallIcon,
                                 item->BigIcon,
                                 number(item->FuncStyle),
                                 item->FuncURL,
                                 number(item->Width),
                                 number(item->Height),
                                 item->ResCode,
                                 number(item->IsNormal),
                                 number(item->IsNetStore),
                                 number(item->IsApply),
                                 number(item->IsUse),
                                 item->OrderNo,
                                 real(item->Price),
                                 item->ReleaseDate,
                                 item->StartDate,
                                 item->ExpireDate,
                                 item->LimitVersion,
                                 number(item->IsRecommend),
                                 number(item->TotalUsers),
                                 number(item->TotalComments),
                                 real(item->Rating),
                                 item->Version,
                                 item->Remark,
                                 funcId}) {
        fields.Add(field);
    }
    return m_sysBll.UpdateFunc(m_db, fields);
}
