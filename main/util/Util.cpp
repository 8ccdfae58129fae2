#include "Util.h"

#include "CommonTool.h"
#include "SuperLog.h"

#include <json/reader.h>

#include <exception>

int CUtil::SplitString(const CString& text, char16_t separator, CStringArray& pieces) {
    pieces.RemoveAll();
    int start = 0;
    while (true) {
        const int found = text.Find(separator, start);
        if (found < 0) {
            break;
        }
        pieces.Add(text.Mid(start, found - start));
        start = found + 1;
    }
    pieces.Add(text.Mid(start));
    return pieces.GetSize();
}

Json::Value CUtil::ParseJsonData(const CString& text) {
    if (text.IsEmpty()) {
        return Json::Value();
    }
    try {
        const std::string bytes = text.ToUtf8();
        Json::Reader reader;
        Json::Value root;
        if (!reader.parse(bytes.data(), bytes.data() + bytes.size(), root, false)) {
            CSuperLog::WriteLog(u"CUtil::ParseJsonData: 数据格式不正确\r\n", enLogLevelInfo, true);
            return Json::Value();
        }
        return root;
    } catch (const std::exception&) {
        CSuperLog::WriteLog(u"CUtil::ParseJsonData: 解析JSon数据异常", enLogLevelInfo, true);
        return Json::Value();
    }
}
