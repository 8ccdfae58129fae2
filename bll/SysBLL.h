#pragma once

#include "COleDateTime.h"
#include "CString.h"
#include "CStringArray.h"
#include "CTime.h"

#include <string>

// System service: settings, the system record, bill numbering, users and permissions, and
// the text, date and number helpers. Stateless: callers build one on the stack (or hold
// one) and pass their own open connection to the members that need one.
//
// Sources: SysBLL.cpp (database members), SysBLLText.cpp (cleaning, codes, money words,
// splitting, program folder), SysBLLDate.cpp (date texts), SysBLLPinyin.cpp (search codes).
class CSysBLL {
public:
    CSysBLL() = default;
    virtual ~CSysBLL() = default;

    // ---- Text, date and number helpers (no database, no log, no exceptions) ----

    // Cleans a text in place before it is stored or compared: trims it, drops ideographic
    // spaces and replaces the characters that SQL texts and our list formats trip over.
    static void GetSafeString(CString& value);

    // Now in local time, "%Y-%m-%d %H:%M:%S" and "%Y-%m-%d".
    CString GetTimeNowLong() const;
    CString GetTimeNowShort() const;
    // "1970-01-01": the lower bound of a date range that means "since the first record".
    CString GetSysStartDate() const;

    // "%d-%02d-%02d" of the local date; an invalid value gives today's date.
    CString CTime2CString(CTime time) const;
    // "year-month-day[anything]" to 00:00:00 local time, the year clamped to 1970..2038.
    CTime CString2CTime(const CString& date) const;
    CString COleDateTime2CString(const COleDateTime& date) const;
    // As CString2CTime, without the year clamp.
    COleDateTime CString2COleDateTime(const CString& date) const;
    // "year-month-day hour:minute": the date from the first 10 characters, the time from
    // the last 5.
    CTime CString2LongCTime(const CString& dateTime) const;
    // "%Y-%m-%d %H:%M".
    CString LongCTime2CString(CTime time) const;
    // Days of the value's month, with the Gregorian leap years.
    int GetMonthDays(CTime time) const;

    // Pinyin initials (search code) of a text: ASCII is copied, each Chinese character
    // gives its upper-case initial, any other character a space. 1 when the text starts
    // with an ASCII character, 0 when it starts otherwise or is empty.
    int GetFirstPY(const std::string& gbkText, std::string& initials) const;
    int GetFirstPY(const std::u16string& text, std::u16string& initials) const;
    // Always 1.
    int GetFirstPY(const CString& text, CString& initials) const;
    // One letter per character from the character lists alone; a space for every character
    // they lack (ASCII included).
    CString GetFirstLetter(const CString& text) const;

    // The next code of a numbered series (SP0009 -> SP0010, A99 -> A100); empty when the
    // code does not end in digits.
    CString GetNewCode(const CString& code) const;
    // An amount in yuan in capital money words (10.5 -> 壹拾元零伍角).
    CString Double2RMB(double amount) const;
    // Splits at every separator; n separators give n + 1 parts, empty ones included.
    int splitString(const CString& text, char separator, CStringArray& parts) const;
    // The program folder, with its trailing separator.
    void GetCurrentDirectoryW(CString& folder) const;

private:
    // The initial of a GB2312 level-1 zone-position code (1601..5589), by the boundaries of
    // that level's pinyin order.
    void FirstLetter(int code, std::string& letter) const;
    // The initial of the first character list that holds the character, or a space.
    char FirstLetter(const CString& character) const;
};
