#pragma once

// The home tab's panel: the shop's everyday functions and the apps of the function list,
// each opened through the router.

#include "CString.h"

#include <QWidget>

#include <vector>

class CAWMainDlg;
class QPushButton;

class CHomePanel : public QWidget {
    Q_OBJECT
public:
    CHomePanel(CAWMainDlg& mainDlg, QWidget* parent);
    ~CHomePanel() override;

    // Rebuilds the app row from the main dialog's function list.
    void Refresh();
    void SetGroup(int group);
    int Group() const { return m_nGroup; }

    static const std::vector<CString>& QuickFunctions();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void LayoutButtons();
    QPushButton* MakeButton(const CString& name);

    CAWMainDlg& m_mainDlg;
    std::vector<QPushButton*> m_quick;
    std::vector<QPushButton*> m_apps;
    int m_nGroup = 0;
};
