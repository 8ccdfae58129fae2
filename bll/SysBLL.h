#pragma once

#include "CString.h"

// System service: settings, bill numbering, users, text/date/number helpers.
class CSysBLL {
public:
    CSysBLL() = default;
    virtual ~CSysBLL() = default;
};
