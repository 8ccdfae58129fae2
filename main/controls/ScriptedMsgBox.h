#pragma once

// For tests: while one lives, ShowMsgBox shows nothing; it records each request and
// answers with the next scripted result (then with the fallback). The previous hook comes
// back when it goes.

#include "MsgBoxDlg.h"

#include <deque>
#include <vector>

class CScriptedMsgBox {
public:
    explicit CScriptedMsgBox(std::vector<int> answers = {}, int fallback = MSGBOX_RESULT_OK)
        : m_answers(answers.begin(), answers.end()), m_fallback(fallback) {
        m_previous = SetMsgBoxHook([this](const MsgBoxRequest& request) {
            m_calls.push_back(request);
            if (m_answers.empty()) {
                return m_fallback;
            }
            const int answer = m_answers.front();
            m_answers.pop_front();
            return answer;
        });
    }
    ~CScriptedMsgBox() { SetMsgBoxHook(std::move(m_previous)); }
    CScriptedMsgBox(const CScriptedMsgBox&) = delete;
    CScriptedMsgBox& operator=(const CScriptedMsgBox&) = delete;

    const std::vector<MsgBoxRequest>& Calls() const { return m_calls; }
    void Answer(int result) { m_answers.push_back(result); }

private:
    std::deque<int> m_answers;
    int m_fallback;
    std::vector<MsgBoxRequest> m_calls;
    MsgBoxHook m_previous;
};
