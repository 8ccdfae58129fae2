#pragma once

// The names under which the online services register their member dialogs, so that the
// main window runs them through the page registry. The member dialog's entry kind is its
// first view: "1" registration, "0" login.

constexpr const char16_t* kMemberRegDialog = u"会员注册与登录";
constexpr const char16_t* kQuestionDialog = u"我要提问题";
