/*
 * Decides whether a user's permission document grants a right code. WalkRightDocument parses the
 * text into the caller's CXmlDoc and shows a visitor those elements that the table of rights
 * names. CheckRightInDocument is such a visitor: it looks for the id equal to the code and lets
 * RightValueGranted judge the value.
 */
#include "PermissionDoc.h"

#include "RightTable.h"
#include "SysBLL.h"
#include "Util.h"
#include "XmlDoc.h"

bool RightValueGranted(const CString& value) {
    const std::u16string& text = value.str();
    size_t at = 0;
    while (at < text.size() && (text[at] == u' ' || (text[at] >= u'\t' && text[at] <= u'\r'))) {
        ++at;
    }
    bool negative = false;
    if (at < text.size() && (text[at] == u'+' || text[at] == u'-')) {
        negative = text[at] == u'-';
        ++at;
    }
    long number = 0;
    bool anyDigit = false;
    while (at < text.size() && text[at] >= u'0' && text[at] <= u'9') {
        anyDigit = true;
        // For "012" the number goes 0, 1, 12 and is refused below, while "001" stays at 1 and
        // grants. Leaving as soon as it exceeds 1 also keeps a long row of digits from
        // overflowing.
        number = number * 10 + (text[at] - u'0');
        if (number > 1) {
            return false; // Only exactly 1 grants; no need to read further.
        }
        ++at;
    }
    return anyDigit && !negative && number == 1;
}

bool WalkRightDocument(CXmlDoc& xml, const CString& document, const RightElementVisitor& visit) {
    xml.SetText(document); // A broken text simply has no item root.
    xml.ResetPosition();
    if (!xml.FindElement(u"item")) {
        return false;
    }
    xml.EnterElement();
    for (const RightFunction& function : RightTable()) {
        // Each name is searched from the first element of the level, so a document whose
        // functions stand out of code order still answers for every one of them.
        xml.ResetMainPosition();
        // A function missing from the document takes its actions with it, since they are searched
        // inside its element.
        if (!xml.FindElement(function.name)) {
            continue;
        }
        if (visit(function, nullptr, xml.GetAttrib(u"id"), xml.GetAttrib(u"value"))) {
            xml.LeaveElement();
            return true;
        }
        const int parent = xml.GetParentPosition();
        const int current = xml.GetCurrentPosition();
        for (const RightAction& action : function.actions) {
            // Child position 0 restarts the search at the function's first child, so actions are
            // found in whatever order they stand.
            xml.SetPosition(parent, current, 0);
            if (!xml.FindChildElement(action.name)) {
                continue;
            }
            if (visit(function, &action, xml.GetChildAttrib(u"id"), xml.GetChildAttrib(u"value"))) {
                xml.LeaveElement();
                return true;
            }
        }
    }
    xml.LeaveElement();
    return true;
}

bool CheckRightInDocument(CXmlDoc& xml, const CString& document, const CString& code) {
    bool granted = false;
    WalkRightDocument(
        xml, document,
        [&](const RightFunction&, const RightAction*, const CString& id, const CString& value) {
            // The id compared is the document's own, not the table's code. The first match ends
            // the walk even when its value refuses, so a later element with the same id is not
            // consulted; without a match the answer stays false.
            if (id != code) {
                return false;
            }
            granted = RightValueGranted(value);
            return true;
        });
    return granted;
}

std::vector<CString> SplitRightCodes(const CString& codes) {
    CStringArray pieces;
    CUtil::SplitString(codes, u'|', pieces);
    std::vector<CString> result;
    for (int i = 0; i < pieces.GetSize(); ++i) {
        // "a||b|" gives "a" and "b"; an empty piece kept here would pass CheckRight and so grant
        // the whole list in CheckAnyRight.
        if (!pieces[i].IsEmpty()) {
            result.push_back(pieces[i]);
        }
    }
    return result;
}

CString BuildResourceTreeXml(CppSQLite3DB& db, const CString& userID) {
    return CUtil::BuildResourceTreeXml(db, userID);
}
