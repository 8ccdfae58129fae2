#include "Util.h"

#include "CommonTool.h"
#include "JsonReply.h"
#include "SuperLog.h"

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
    Json::Value root;
    const JsonRefusal refusal = ReadJsonReply(text.ToUtf8(), root);
    if (refusal == JsonRefusal::NotJson) {
        CSuperLog::WriteLog(u"CUtil::ParseJsonData: 数据格式不正确\r\n", enLogLevelInfo, true);
    } else if (refusal != JsonRefusal::None) {
        CSuperLog::WriteLog(CString(u"CUtil::ParseJsonData: ") + JsonRefusalText(refusal),
                            enLogLevelInfo, true);
    }
    return root;
}
