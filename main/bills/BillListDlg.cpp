#include "BillListDlg.h"

#include <QPainter>

CBillListDlg::CBillListDlg(CPageContext& context, QWidget* parent)
    : CMessageWindow<QWidget>(parent), m_context(context) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
}

CBillListDlg::~CBillListDlg() = default;

bool CBillListDlg::OnInitDialog() {
    return true;
}

void CBillListDlg::QueryBills() {
    ++m_nQueries;
}

void CBillListDlg::paintEvent(QPaintEvent*) {
    QPainter dc(this);
    dc.fillRect(rect(), Qt::white);
}
