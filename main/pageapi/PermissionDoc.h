#pragma once

// The per-user permission document (table UserResourceNew) and the check of one right
// code against it. No widgets: the page context asks these for every check.

#include "CString.h"
#include "CppSQLite3.h"

#include <functional>
#include <vector>

class CXmlDoc;
struct RightAction;
struct RightFunction;

// A value attribute grants when its text reads as the integer 1 (leading blanks skipped,
// reading stops at the first non-digit): "1", "01", "1x" grant; "2", "x1", "" refuse.
bool RightValueGranted(const CString& value);

// Whether the document grants the code. Walks the functions and actions of the table of
// rights; an element is found wherever it stands among its siblings, and only elements of
// the table are consulted. A text without an item root grants nothing. xml keeps the
// parsed document afterwards.
bool CheckRightInDocument(CXmlDoc& xml, const CString& document, const CString& code);

// The walk of the check: every element of the table of rights that the document holds,
// function first, then its actions (action null for the function itself), with its id and
// value texts. The visitor returns true to stop the walk. False when the text has no item
// root (nothing is visited). xml keeps the parsed document afterwards.
using RightElementVisitor =
    std::function<bool(const RightFunction& function, const RightAction* action, const CString& id,
                       const CString& value)>;
bool WalkRightDocument(CXmlDoc& xml, const CString& document, const RightElementVisitor& visit);

// The pieces of a "|" list of codes, empty pieces left out.
std::vector<CString> SplitRightCodes(const CString& codes);

// The default document of a user from the catalogue Resource and the user's older grants
// (UserResource): every function in code order followed by its actions, value "1" where
// the user holds the code. Throws CppSQLite3Exception on a database error.
CString BuildResourceTreeXml(CppSQLite3DB& db, const CString& userID);
