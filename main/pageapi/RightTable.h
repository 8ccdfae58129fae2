#pragma once

// The table of rights: the functions of the program in code order, each with its actions
// in the order of the permission document. Names are the document's element names (the
// catalogue's "/" already written as "和").

#include <vector>

struct RightAction {
    const char16_t* code;
    const char16_t* name;
};

struct RightFunction {
    const char16_t* code;
    const char16_t* name;
    std::vector<RightAction> actions;
};

// The 24 functions with their 74 actions.
const std::vector<RightFunction>& RightTable();
