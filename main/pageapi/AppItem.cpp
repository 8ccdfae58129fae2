#include "AppItem.h"

#include "CppSQLite3.h"

#include <cstdlib>

namespace {

double NumberOf(const CppSQLite3Query& query, int column) {
    return std::atof(CString(query.getStringField(column)).ToUtf8().c_str());
}

} // namespace

void CAppItem::ReadFuncRecord(const CppSQLite3Query& query) {
    struct TextField {
        const char16_t* name;
        CString CAppItem::*field;
    };
    struct IntField {
        const char16_t* name;
        int CAppItem::*field;
    };
    struct FloatField {
        const char16_t* name;
        float CAppItem::*field;
    };
    static const TextField texts[] = {
        {u"FuncId", &CAppItem::FuncId},           {u"FuncType", &CAppItem::FuncType},
        {u"FuncName", &CAppItem::FuncName},       {u"Desc", &CAppItem::Desc},
        {u"SmallIcon", &CAppItem::SmallIcon},     {u"BigIcon", &CAppItem::BigIcon},
        {u"FuncURL", &CAppItem::FuncURL},         {u"FuncCode", &CAppItem::FuncCode},
        {u"ResCode", &CAppItem::ResCode},         {u"OrderNo", &CAppItem::OrderNo},
        {u"ReleaseDate", &CAppItem::ReleaseDate}, {u"StartDate", &CAppItem::StartDate},
        {u"ExpireDate", &CAppItem::ExpireDate},   {u"LimitVersion", &CAppItem::LimitVersion},
        {u"Version", &CAppItem::Version},         {u"Remark", &CAppItem::Remark},
    };
    static const IntField numbers[] = {
        {u"ID", &CAppItem::ID},
        {u"FuncStyle", &CAppItem::FuncStyle},
        {u"Width", &CAppItem::Width},
        {u"Height", &CAppItem::Height},
        {u"IsNormal", &CAppItem::IsNormal},
        {u"IsNetStore", &CAppItem::IsNetStore},
        {u"IsApply", &CAppItem::IsApply},
        {u"IsUse", &CAppItem::IsUse},
        {u"IsRecommend", &CAppItem::IsRecommend},
        {u"TotalUsers", &CAppItem::TotalUsers},
        {u"TotalComments", &CAppItem::TotalComments},
    };
    static const FloatField reals[] = {
        {u"Price", &CAppItem::Price},
        {u"Rating", &CAppItem::Rating},
    };
    for (int column = 0; column < query.numFields(); ++column) {
        const CString name = query.fieldName(column);
        for (const TextField& text : texts) {
            if (name == text.name) {
                this->*text.field = query.getStringField(column);
            }
        }
        for (const IntField& number : numbers) {
            if (name == number.name) {
                this->*number.field = query.getIntField(column);
            }
        }
        for (const FloatField& real : reals) {
            if (name == real.name) {
                this->*real.field = static_cast<float>(NumberOf(query, column));
            }
        }
    }
}
