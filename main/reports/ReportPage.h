#pragma once

// The base of every report page and ledger page: a child of its container (or a page of
// its own in a tab) that paints the frame, keeps its balloons, and swallows Esc and Enter
// as the pages do.
//
// The interface the containers use, and all they use:
// - a report page: RefreshReport when its ledger goes back (it reruns where data changed)
//   and FocusTarget for the container's focus rule;
// - a ledger page: ReturnToReport sends WM_RPT_SHOWLEDGER (0, 0) to its container. Its
//   report page fills its members, sends WM_RPT_SHOWLEDGER with a non-zero lParam to the
//   container and then has it load its rows (LoadLedger).

#include "CString.h"
#include "ControlId.h"
#include "WindowMessage.h"

#include <QImage>
#include <QWidget>

#include <functional>

class CPPToolTip;
class CSkinBitmapButton;
class CSpreadGrid;
class CPageContext;

class CReportPage : public CMessageWindow<QWidget> {
    Q_OBJECT
public:
    // Not owned: the context.
    CReportPage(CPageContext& context, QWidget* parent);
    ~CReportPage() override;

    // Called by a ledger container when the report is shown again.
    virtual void RefreshReport() {}
    // What a container focuses for "the report page's grid"; the page itself by default.
    virtual QWidget* FocusTarget() { return this; }

    CPageContext& Context() const { return m_context; }
    // The short-message balloon and the run-hint balloon (auto-pop 3000 ms by default).
    CPPToolTip* ShortTip() const { return m_tipShort; }
    CPPToolTip* RunTip() const { return m_tipRun; }
    void HideBalloons();
    // Both balloons hide on any key or press inside the page; call after the controls exist.
    void RelayToBalloons();

protected:
    // A child control of the page with its dialog id; a skinned button with its text.
    template <class T> static T* Control(QWidget* page, int id) {
        auto* control = new T(page);
        SetDlgCtrlID(control, id);
        return control;
    }
    static CSkinBitmapButton* Button(QWidget* page, int id, const char16_t* text);
    // Up and Down on the grid move the active row through move(step) instead of the grid.
    void MoveRowsByArrows(CSpreadGrid* grid, const std::function<void(int step)>& move);

    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

    CPageContext& m_context;
    QImage m_bmpTitle;   // "\Skin2\childtitle.bmp"
    int m_nGridTop = 80; // the frame line lies one pixel above it
    CPPToolTip* m_tipShort;
    CPPToolTip* m_tipRun;
};

class CReportLedgerPage : public CReportPage {
    Q_OBJECT
public:
    using CReportPage::CReportPage;

    // Loads the rows for the members its report page set.
    virtual void LoadLedger() {}
    // "返回": the container shows the report page again.
    void ReturnToReport();
};
