#pragma once

// One entry of the small choice lists: a value and the text shown for it. A record never
// filled carries -1, which no list uses as a value.

#include "CString.h"

class CPickItem {
public:
    CPickItem() = default;
    virtual ~CPickItem() = default;

    int m_nID = -1;
    CString m_strText;
};
