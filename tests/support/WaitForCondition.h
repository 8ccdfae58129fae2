#pragma once

// The wait of the X tests: Qt's own wait for a condition, with one bound for all of them.

#include <QTest>

// Runs the events until the condition holds or 10 s have gone (a bound, not a goal).
template <typename Condition> bool WaitForCondition(Condition condition) {
    return QTest::qWaitFor(condition, 10000);
}
