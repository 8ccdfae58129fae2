#pragma once

// The base of every function page shown in a tab: a modeless child of the main window
// that keeps Esc from closing anything and lets Enter click the focused button.

#include "CString.h"
#include "WindowMessage.h"

#include <QWidget>

class CPageContext;
class QKeyEvent;

// Esc is used up without closing anything; Enter clicks the focused button of the window
// and is used up. False for every other key.
bool SwallowDialogKey(QWidget* window, QKeyEvent* event);

class CFunctionPage : public CMessageWindow<QWidget> {
    Q_OBJECT
public:
    explicit CFunctionPage(const CString& name, QWidget* parent = nullptr);
    ~CFunctionPage() override;

    const CString& PageName() const { return m_strName; }

    // The page shows these figures of the context (CPageContext::Figures): when a posting
    // changes them, RefreshFigures reads them again, right away on a shown page, else as
    // soon as the page is shown again (a CFiguresWatch of the page).
    void WatchFigures(CPageContext& context, UINT figures);

protected:
    // Reads the watched figures again, with the page's last query.
    virtual void RefreshFigures() {}
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    CString m_strName;
};

// The page of a function whose part of the program is not in this build yet.
class CUnavailablePage : public CFunctionPage {
    Q_OBJECT
public:
    explicit CUnavailablePage(const CString& name, QWidget* parent = nullptr);

    static constexpr const char16_t* kText = u"该功能尚未提供";

protected:
    void paintEvent(QPaintEvent* event) override;
};
