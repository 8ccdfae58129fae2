#pragma once

// The merge of an app-store catalogue into table Func: every mainservice entry read in
// its forward order into an app item and stored by CSysBLL::UpdateFunc, the addresses of
// icons not yet in Skin2/FunIcon collected. No windows: the main window runs it on its
// own connection and starts the icon worker afterwards.

#include "CString.h"
#include "CStringArray.h"

#include <set>
#include <string>

class CAppItem;
class CppSQLite3DB;
class CSysBLL;
class CXmlDoc;

class CAppStoreMerge {
public:
    // Not owned: the connection, its service and the list the icon addresses go to.
    CAppStoreMerge(CppSQLite3DB& db, CSysBLL& sysBll, CStringArray& iconUrls);

    void Parse(CXmlDoc& catalogue);
    int SaveAppFuncInfo(CAppItem* item);
    // False when a figure of the text is past the integers; the item is then not to be kept.
    static bool ApplyAppDiyText(CAppItem* item, CString diy);
    // The piece after the first piece holding the key; empty when there is none.
    static CString GetDiyValue(CString key, CStringArray& pieces);
    // The last path piece of an icon address; empty when it is empty, "." or "..", too
    // long, or holds a separator or a control character.
    static CString IconFileName(const CString& url);

private:
    // Whether Skin2/FunIcon holds a file of that name (letter case ignored, as the path
    // helper finds files); the folder is read once per merge.
    bool IconExists(const CString& name);

    CppSQLite3DB& m_db;
    CSysBLL& m_sysBll;
    CStringArray& m_arrIconUrls;
    bool m_bIconsRead = false;
    std::set<std::string> m_icons; // lower-case names
};
