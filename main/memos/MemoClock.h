#pragma once

// The clock of the memo page and its dialogs: "now" and "today". Tests set their own.

#include "CTime.h"

#include <functional>

using MemoClock = std::function<CTime()>;

// Returns the clock it replaces; an empty clock brings back the system clock.
MemoClock SetMemoClock(MemoClock clock);
CTime MemoNow();
