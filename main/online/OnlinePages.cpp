#include "OnlinePages.h"

#include "BossMobileDlg.h"
#include "FunctionPages.h"
#include "MemberDialogs.h"
#include "MemberRegDlg.h"
#include "PriceQueryDlg.h"
#include "QuestionDlg.h"

void RegisterOnlinePages() {
    CFunctionPages::Register(
        u"报价",
        [](CPageContext& context, const FunctionEntry& entry, QWidget* parent) -> QWidget* {
            auto* page = new CPriceQueryDlg(context, entry.name, parent);
            page->OnInitDialog();
            return page;
        });
    // A modal dialog without a parent; it makes no page.
    CFunctionPages::Register(u"商铺秘书",
                             [](CPageContext& context, const FunctionEntry&, QWidget*) -> QWidget* {
                                 CBossMobileDlg dialog(context, nullptr);
                                 dialog.exec();
                                 return nullptr;
                             });
    // The member dialog in the view that the entry's kind names ("0" login).
    CFunctionPages::Register(
        kMemberRegDialog,
        [](CPageContext& context, const FunctionEntry& entry, QWidget* parent) -> QWidget* {
            CMemberRegDlg dialog(context, parent);
            const CString kind(entry.kind != nullptr ? entry.kind : u"");
            dialog.m_nShowMode = kind == u"0" ? 0 : 1;
            dialog.DoModal();
            return nullptr;
        });
    CFunctionPages::Register(
        kQuestionDialog,
        [](CPageContext& context, const FunctionEntry&, QWidget* parent) -> QWidget* {
            CQuestionDlg dialog(context, parent);
            dialog.DoModal();
            return nullptr;
        });
}
