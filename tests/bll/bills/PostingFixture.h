#pragma once

// The shop fixture with the inner steps of a goods-bill posting and reversal, each made to
// fail in turn, for the all-or-nothing checks of the bill services.

#include "ShopFixture.h"

#include <algorithm>
#include <string>
#include <vector>

class PostingFixture : public ShopFixture {
protected:
    // The statements of a posting that fail one at a time: "insert"/"update"/"delete" (or
    // "update of Column") on a table.
    struct FailingStep {
        const char16_t* event;
        const char16_t* table;
    };
    // The inner steps of a goods-bill posting on the bill's two tables.
    static std::vector<FailingStep> PostingSteps(const char16_t* header, const char16_t* lines) {
        return {{u"insert", header},
                {u"insert", lines},
                {u"insert", u"Products"},
                {u"update", u"Products"},
                {u"insert", u"ProductStock"},
                {u"update of CurAmount", u"SettleAcct"},
                {u"insert", u"SettleAcct"},
                {u"insert", u"Account"},
                {u"insert", u"AccountMonth"},
                {u"insert", u"Stocks"},
                {u"update of CurAmount", u"Companies"}};
    }
    // The inner steps of a goods-bill deletion.
    static std::vector<FailingStep> ReversalSteps(const char16_t* header, const char16_t* lines) {
        return {{u"update", u"Products"},  {u"update", u"ProductStock"},
                {u"update", u"Account"},   {u"update of CurAmount", u"SettleAcct"},
                {u"update", u"Companies"}, {u"delete", u"Stocks"},
                {u"delete", lines},        {u"delete", header}};
    }
    // Each step made to fail in turn: the call (run like the bill form, with its rollback)
    // reports -1 with a text and leaves every table as it was.
    template <typename Call>
    void ExpectEachFailureRollsBack(const std::vector<FailingStep>& steps, Call call) {
        for (const FailingStep& step : steps) {
            SCOPED_TRACE(CString(step.event).ToUtf8() + " " + CString(step.table).ToUtf8());
            const std::string before = Dump();
            FailOn(step.event, step.table);
            CString error;
            EXPECT_EQ(-1, call(error));
            EXPECT_FALSE(error.IsEmpty());
            StopFailing();
            EXPECT_EQ("", Diff(before, Dump()));
        }
    }
    // The posting steps made to fail in turn with a new account (failing at its creation)
    // and with an existing one (reaching the balance step, never inserted).
    template <typename Post>
    void ExpectEachPostingFailureRollsBack(const char16_t* header, const char16_t* lines,
                                           const CString& existingAccount, Post post) {
        for (const CString& account : {CString(u"新账户"), existingAccount}) {
            SCOPED_TRACE(account.ToUtf8());
            std::vector<FailingStep> steps = PostingSteps(header, lines);
            if (account == existingAccount) {
                steps.erase(std::remove_if(steps.begin(), steps.end(),
                                           [](const FailingStep& s) {
                                               return CString(s.table) == u"SettleAcct" &&
                                                      CString(s.event) == u"insert";
                                           }),
                            steps.end());
            }
            ExpectEachFailureRollsBack(steps, [&](CString& error) { return post(account, error); });
        }
    }
};
