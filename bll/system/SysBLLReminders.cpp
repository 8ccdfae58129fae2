#include "SysBLL.h"

#include "ServiceSupport.h"

#include <algorithm>

namespace {

constexpr int kOnce = 0;
constexpr int kDaily = 1;
constexpr int kWeekly = 2;
constexpr int kMonthly = 3;

// The start of the day after now, as stored times are compared: text, ending in 00:00.
CString NextDayStart(const CSysBLL& sys, CTime now) {
    // The next calendar day, found from noon so that a daylight-saving change cannot skip
    // or repeat a day.
    const CTime noon =
        CTime(now.GetYear(), now.GetMonth(), now.GetDay(), 12, 0, 0) + CTimeSpan(1, 0, 0, 0);
    return sys.LongCTime2CString(CTime(noon.GetYear(), noon.GetMonth(), noon.GetDay(), 0, 0, 0));
}

CString ErrorText(const CppSQLite3Exception& e) {
    return CString(e.errorMessage());
}

} // namespace

CTime CSysBLL::NextActiveNoteTime(CTime time, int iFrequency) const {
    int year = time.GetYear();
    int month = time.GetMonth();
    int day = time.GetDay();
    if (iFrequency == kMonthly) {
        if (++month > 12) {
            month = 1;
            ++year;
        }
        // The same day of the next month, or its last day when the month is shorter.
        const int lastDay = GetMonthDays(CTime(year, month, 1, 12, 0, 0));
        day = std::min(day, lastDay);
    } else {
        // Whole calendar days, stepped from noon: the clock time is set again afterwards, so
        // a daylight-saving change does not move it.
        const int days = iFrequency == kWeekly ? 7 : 1;
        const CTime noon = CTime(year, month, day, 12, 0, 0) + CTimeSpan(days, 0, 0, 0);
        year = noon.GetYear();
        month = noon.GetMonth();
        day = noon.GetDay();
    }
    return CTime(year, month, day, time.GetHour(), time.GetMinute(), 0);
}

int CSysBLL::SaveActiveNote(CppSQLite3DB& db, CAcctiveNoteInfo info, CString& strError) {
    try {
        const CString now = LongCTime2CString(CTime::GetCurrentTime());
        const int existing = db.execScalar(u"select count(*) from ActiveNotes where ActiveNoteID=?",
                                           info.ActiveNoteID);
        if (existing == 0) {
            return db.execDML(
                u"insert into ActiveNotes (ActiveNoteTime, ActiveContent, ActiveNoteType, "
                u"IsActive, IsLost, IsCancel, WeekDay, Aheadtime, Frequency, IsRead, UserName, "
                u"CreateDate) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                info.ActiveNoteTime, info.ActiveContent, info.ActiveNoteType, info.IsActive,
                info.IsLost, info.IsCancel, info.WeekDay, info.Aheadtime, info.Frequency,
                info.IsRead, info.UserName, now);
        }
        // Editing a memo makes it remind again.
        return db.execDML(u"update ActiveNotes set ActiveNoteTime=?, ActiveContent=?, "
                          u"ActiveNoteType=?, IsActive=?, IsLost=0, IsCancel=0, WeekDay=?, "
                          u"Aheadtime=?, Frequency=?, IsRead=0, UserName=?, CreateDate=? where "
                          u"ActiveNoteID=?",
                          info.ActiveNoteTime, info.ActiveContent, info.ActiveNoteType,
                          info.IsActive, info.WeekDay, info.Aheadtime, info.Frequency,
                          info.UserName, now, info.ActiveNoteID);
    } catch (const CppSQLite3Exception& e) {
        strError.Format(u"SaveActiveNote Err:%s", ErrorText(e));
        WriteLogLine(strError);
        return -1;
    }
}

int CSysBLL::DeleteActiveNote(CppSQLite3DB& db, int iID) {
    try {
        return db.execDML(u"delete from ActiveNotes where ActiveNoteID=?", iID);
    } catch (const CppSQLite3Exception& e) {
        WriteLogFormat(u"DeleteActiveNote Err:%s", ErrorText(e));
        return -1;
    }
}

CppSQLite3Query CSysBLL::GetActiveNoteByID(CppSQLite3DB& db, int iID) {
    try {
        return db.execQuery(u"select * from ActiveNotes where ActiveNoteID=?", iID);
    } catch (const CppSQLite3Exception& e) {
        WriteLogFormat(u"GetActiveNoteByID Err:%s", ErrorText(e));
        return CppSQLite3Query();
    }
}

int CSysBLL::UpdateIsCancelActiveNote(CppSQLite3DB& db, int iID) {
    try {
        CppSQLite3Query query =
            db.execQuery(u"select IsCancel from ActiveNotes where ActiveNoteID=?", iID);
        if (query.eof()) {
            return -1;
        }
        const int cancel = query.getIntField(0, 0) == 0 ? 1 : 0;
        query.finalize();
        return db.execDML(u"update ActiveNotes set IsCancel=? where ActiveNoteID=?", cancel, iID);
    } catch (const CppSQLite3Exception& e) {
        WriteLogFormat(u"UpdateIsCancelActiveNote Err:%s", ErrorText(e));
        return -1;
    }
}

namespace {

// The user's rows from the start of the date text's period (the text as read with the format)
// up to the next period's start, compared as stored texts so that the look-up is an index
// range; with count.
CppSQLite3Query NotesOfPeriod(CppSQLite3DB& db, const char16_t* member, const CString& format,
                              const CString& next, const CString& strDate, const CString& strUser,
                              long& lCount) {
    const CString where = u" from ActiveNotes where UserName=?1 and ActiveNoteTime>=strftime('" +
                          format + u"', ?2) and ActiveNoteTime<strftime('" + format + u"', ?2, " +
                          next + u")";
    CppSQLite3Query query;
    try {
        query = db.execQuery(u"select *" + where + u" order by ActiveNoteTime", strUser, strDate);
        lCount = db.execScalar(u"select count(*)" + where, strUser, strDate);
    } catch (const CppSQLite3Exception& e) {
        WriteLogFormat(u"%s Err:%s", CString(member), ErrorText(e));
    }
    return query;
}

} // namespace

CppSQLite3Query CSysBLL::GetActiveNotesByDate(CppSQLite3DB& db, CString strDate, CString strUser,
                                              long& lCount) {
    return NotesOfPeriod(db, u"GetActiveNotesByDate", u"%Y-%m-%d", u"'+1 day'", strDate, strUser,
                         lCount);
}

CppSQLite3Query CSysBLL::GetCurMonthActiveNotes(CppSQLite3DB& db, CString strDate, CString strUser,
                                                long& lCount) {
    return NotesOfPeriod(db, u"GetCurMonthActiveNotes", u"%Y-%m", u"'start of month', '+1 month'",
                         strDate, strUser, lCount);
}

CppSQLite3Query CSysBLL::GetActiveNotes(CppSQLite3DB& db, CString strUser, CTime tmNow) {
    try {
        return db.execQuery(u"select * from ActiveNotes where UserName=? and ActiveNoteTime<? "
                            u"and IsRead=0 and IsCancel=0 order by ActiveNoteTime",
                            strUser, NextDayStart(*this, tmNow));
    } catch (const CppSQLite3Exception& e) {
        WriteLogFormat(u"CSysBLL::GetActiveNotes Error:%s", ErrorText(e));
        return CppSQLite3Query();
    }
}

int CSysBLL::GetActiveNotes(CppSQLite3DB& db, CString strUser, CTime tmNow,
                            CStringArray& arrNotes) {
    arrNotes.RemoveAll();
    try {
        const CString now = LongCTime2CString(tmNow);
        int count = 0;
        for (CppSQLite3Query query = db.execQuery(
                 u"select ActiveNoteID, ActiveNoteTime, ActiveContent, Aheadtime from "
                 u"ActiveNotes where UserName=? and ActiveNoteTime<? and IsActive=1 and "
                 u"IsRead=0 and IsCancel=0 order by ActiveNoteTime",
                 strUser, NextDayStart(*this, tmNow));
             !query.eof(); query.nextRow()) {
            const CTime remindAt = CString2LongCTime(query.getStringField(1)) -
                                   CTimeSpan(0, 0, query.getIntField(3, 0), 0);
            if ((tmNow - remindAt).GetTimeSpan() >= 0) {
                CString entry;
                entry.Format(u"%d~%s~%s", query.getIntField(0, 0), CString(query.getStringField(2)),
                             now);
                arrNotes.Add(entry);
                ++count;
            }
        }
        return count;
    } catch (const CppSQLite3Exception& e) {
        WriteLogFormat(u"CSysBLL::GetActiveNotes Error:%s", ErrorText(e));
        arrNotes.RemoveAll();
        return 0;
    }
}

namespace {

// Closes one occurrence; a repeating memo continues in a new row at its next time, and the
// old row is closed only once that row is saved.
int CloseOccurrence(CSysBLL& sys, CppSQLite3DB& db, int iID, bool bIgnore) {
    const char16_t* member = bIgnore ? u"IgnoreActiveNoteByID" : u"ReadActiveNoteByID";
    try {
        CppSQLite3Query row = db.execQuery(u"select * from ActiveNotes where ActiveNoteID=?", iID);
        if (row.eof()) {
            return 0;
        }
        CAcctiveNoteInfo next;
        next.ActiveNoteID = 0;
        next.ActiveContent = row.getStringField(u"ActiveContent");
        next.ActiveNoteType = row.getIntField(u"ActiveNoteType", 0);
        next.IsActive = row.getIntField(u"IsActive", 0);
        next.Aheadtime = row.getIntField(u"Aheadtime", 0);
        next.Frequency = row.getIntField(u"Frequency", 0);
        next.UserName = row.getStringField(u"UserName");
        const CTime time = sys.CString2LongCTime(row.getStringField(u"ActiveNoteTime"));
        row.finalize();

        if (next.Frequency == kOnce) {
            return db.execDML(bIgnore ? u"update ActiveNotes set IsLost=1, IsCancel=1 where "
                                        u"ActiveNoteID=?"
                                      : u"update ActiveNotes set IsLost=1, IsRead=1 where "
                                        u"ActiveNoteID=?",
                              iID);
        }
        if (next.Frequency != kDaily && next.Frequency != kWeekly && next.Frequency != kMonthly) {
            return -1;
        }
        const CTime nextTime = sys.NextActiveNoteTime(time, next.Frequency);
        next.ActiveNoteTime = sys.LongCTime2CString(nextTime);
        next.WeekDay = nextTime.GetDayOfWeek();
        CString error;
        if (sys.SaveActiveNote(db, next, error) != 1) {
            // The occurrence stays open, so the reminder is not lost.
            WriteLogFormat(u"%s Err:%s", CString(member), error);
            return -1;
        }
        return db.execDML(u"update ActiveNotes set IsLost=1, IsRead=1 where ActiveNoteID=?", iID);
    } catch (const CppSQLite3Exception& e) {
        WriteLogFormat(u"%s Err:%s", CString(member), ErrorText(e));
        return -1;
    }
}

int CloseAllDue(CSysBLL& sys, CppSQLite3DB& db, CTime tmNow, const CString& strUser, bool bIgnore) {
    try {
        CStringArray entries;
        sys.GetActiveNotes(db, strUser, tmNow, entries);
        int result = 0;
        for (int i = 0; i < entries.GetSize(); ++i) {
            const CString& entry = entries[i];
            const int tilde = entry.Find(u'~');
            const int id = _ttoi(tilde < 0 ? entry : entry.Left(tilde));
            result = bIgnore ? sys.IgnoreActiveNoteByID(db, id) : sys.ReadActiveNoteByID(db, id);
            if (result < 0) {
                WriteLogFormat(bIgnore ? u"IgnoreAllActiveNote Err:ID%d,忽略备忘失败！"
                                       : u"ReadAllActiveNote Err:ID%d,已读备忘失败！",
                               id);
                break;
            }
        }
        return result;
    } catch (const CppSQLite3Exception& e) {
        WriteLogFormat(bIgnore ? u"IgnoreAllActiveNote Err:%s" : u"ReadAllActiveNote Err:%s",
                       ErrorText(e));
        return -1;
    }
}

} // namespace

int CSysBLL::IgnoreActiveNoteByID(CppSQLite3DB& db, int iID) {
    return CloseOccurrence(*this, db, iID, true);
}

int CSysBLL::ReadActiveNoteByID(CppSQLite3DB& db, int iID) {
    return CloseOccurrence(*this, db, iID, false);
}

int CSysBLL::IgnoreAllActiveNote(CppSQLite3DB& db, CTime tmNow, CString strUser) {
    return CloseAllDue(*this, db, tmNow, strUser, true);
}

int CSysBLL::ReadAllActiveNote(CppSQLite3DB& db, CTime tmNow, CString strUser) {
    return CloseAllDue(*this, db, tmNow, strUser, false);
}
