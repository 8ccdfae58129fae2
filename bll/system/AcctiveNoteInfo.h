#pragma once

#include "CString.h"

// One memo row of ActiveNotes, field by field. An id not in the table (the default -1)
// makes CSysBLL::SaveActiveNote insert.
class CAcctiveNoteInfo {
public:
    CAcctiveNoteInfo() = default;
    CAcctiveNoteInfo(const CAcctiveNoteInfo&) = default;
    CAcctiveNoteInfo& operator=(const CAcctiveNoteInfo&) = default;
    virtual ~CAcctiveNoteInfo() = default;

    int ActiveNoteID = -1;
    CString ActiveNoteTime; // "%Y-%m-%d %H:%M"
    CString ActiveContent;
    int ActiveNoteType = 0;
    int IsActive = 0;
    int IsLost = 0;
    int IsCancel = 0;
    int WeekDay = 0;   // 1 Sunday .. 7 Saturday
    int Aheadtime = 0; // minutes before ActiveNoteTime
    int Frequency = 0; // 0 once, 1 daily, 2 weekly, 3 monthly
    int IsRead = 0;
    CString UserName;
    CString CreateDate; // SaveActiveNote stores the current time instead
};
