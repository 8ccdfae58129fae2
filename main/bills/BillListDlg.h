#pragma once

// The bill page's list of stored bills. Until the list itself is built it shows nothing;
// the page already asks it to reload whenever it is shown.

#include "CString.h"
#include "WindowMessage.h"

#include <QWidget>

class CPageContext;

class CBillListDlg : public CMessageWindow<QWidget> {
    Q_OBJECT
public:
    // Not owned.
    CBillListDlg(CPageContext& context, QWidget* parent);
    ~CBillListDlg() override;

    bool OnInitDialog();
    // Reads the bills again with the current filter.
    void QueryBills();
    int QueryCount() const { return m_nQueries; }

    CString m_strKind = u"单据类型";

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CPageContext& m_context;
    int m_nQueries = 0;
};
