#pragma once

// For tests: while one lives, ShowMsgBox shows nothing; it records each request and
// answers with the next scripted result (then with the fallback). Of several alive, the
// newest answers, whatever order they go in (a recorder replaced through a smart pointer
// is made before the old one goes); the hook before the first comes back when the last
// goes.

#include "MsgBoxDlg.h"

#include <algorithm>
#include <deque>
#include <vector>

class CScriptedMsgBox {
public:
    explicit CScriptedMsgBox(std::vector<int> answers = {}, int fallback = MSGBOX_RESULT_OK)
        : m_answers(answers.begin(), answers.end()), m_fallback(fallback) {
        if (Live().empty()) {
            Outer() = SetMsgBoxHook(
                [](const MsgBoxRequest& request) { return Live().back()->Take(request); });
        }
        Live().push_back(this);
    }
    ~CScriptedMsgBox() {
        Live().erase(std::remove(Live().begin(), Live().end(), this), Live().end());
        if (Live().empty()) {
            SetMsgBoxHook(std::move(Outer()));
            Outer() = MsgBoxHook();
        }
    }
    CScriptedMsgBox(const CScriptedMsgBox&) = delete;
    CScriptedMsgBox& operator=(const CScriptedMsgBox&) = delete;

    const std::vector<MsgBoxRequest>& Calls() const { return m_calls; }
    void Answer(int result) { m_answers.push_back(result); }

private:
    int Take(const MsgBoxRequest& request) {
        m_calls.push_back(request);
        if (m_answers.empty()) {
            return m_fallback;
        }
        const int answer = m_answers.front();
        m_answers.pop_front();
        return answer;
    }
    static std::vector<CScriptedMsgBox*>& Live() {
        static std::vector<CScriptedMsgBox*> live;
        return live;
    }
    static MsgBoxHook& Outer() {
        static MsgBoxHook outer;
        return outer;
    }

    std::deque<int> m_answers;
    int m_fallback;
    std::vector<MsgBoxRequest> m_calls;
};
