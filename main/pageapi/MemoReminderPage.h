#pragma once

// The memo page a reminder opens, modal and in list mode: for one memo, or for the memos due
// at one time. The memos folder registers how it is made (RegisterMemosPages); the main
// window runs it and knows no class of the memos folder.

#include "CTime.h"

#include <functional>

class CPageContext;
class QDialog;
class QWidget;

class CMemoReminderPage {
public:
    enum class Shows {
        OneMemo = 3,   // the memo of reminderId
        MemosDueAt = 4 // the memos due at dueTime
    };
    struct Request {
        Shows shows = Shows::OneMemo;
        int reminderId = 0;
        CTime dueTime;
    };
    // Builds the page, ready to run, as a child of parent; null when it could not be made.
    using Factory =
        std::function<QDialog*(CPageContext& context, const Request& request, QWidget* parent)>;

    // Replaces the factory; an empty one removes it.
    static void Register(Factory factory);
    // Null, with a log line, when no memo page is registered or it could not be made; the
    // caller owns the page.
    static QDialog* Create(CPageContext& context, const Request& request, QWidget* parent);
};
