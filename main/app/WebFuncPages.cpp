#include "WebFuncPages.h"

#include "AWMainDlg.h"
#include "WebFuncDlg.h"

#include <memory>

namespace {

// One function's window as the main window's list holds it.
class CWebFuncPageWindow : public CAWMainDlg::CWebFuncPage {
public:
    CWebFuncPageWindow(CPageContext& context, const CString& name) : m_dialog(context, name) {}
    void ShowPage() override { m_dialog.ShowPage(); }
    bool IsPageVisible() const override { return m_dialog.isVisible(); }

private:
    CWebFuncDlg m_dialog;
};

} // namespace

void InstallWebFuncPages(CAWMainDlg& dialog) {
    CPageContext& context = dialog;
    dialog.SetWebFuncPageFactory([&context](const CString& name) {
        return std::make_unique<CWebFuncPageWindow>(context, name);
    });
}
