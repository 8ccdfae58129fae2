#pragma once

// The base of the report pages that show their figures as a list or a chart (the stock,
// receivables/payables and profit reports): the controls they all have, the period with its
// pickers, the statistics and output buttons, the grid, the list/chart switch with the
// chart's kind and top N, and the scroll bar's pictures. Each page creates and places them
// from its own table of controls.

#include "ReportPage.h"

class CGrapRadioBox;
class CMSChart;
class CReportPeriod;
class CSkinBitmapButton;
class CSkinBtn;
class CSkinEdit;
class CSkinLabel;
class CSpreadGrid;
class QDateEdit;

// No signals or slots of its own, so no meta-object either.
class CReportChartPage : public CReportPage {
public:
    using CReportPage::CReportPage;

    CSkinBtn* m_btnTitle;
    CSkinEdit* m_editPeriod;
    CSkinBtn* m_btnPeriod;
    QDateEdit* m_dtpFrom;
    CSkinLabel* m_lblTo;
    QDateEdit* m_dtpTo;
    CSkinBitmapButton* m_btnStat;
    CSkinBitmapButton* m_btnExport;
    CSkinBitmapButton* m_btnPrint;
    CSkinBitmapButton* m_btnPreview;
    CSpreadGrid* m_pGrid;
    // List or chart, and the chart's kind and its top N.
    CSkinLabel* m_lblMode;
    CSkinBtn* m_btnChartMode;
    CSkinBtn* m_btnListMode;
    CMSChart* m_chart;
    CGrapRadioBox* m_radBar;
    CGrapRadioBox* m_radPie;
    CSkinLabel* m_lblTopBefore;
    CSkinEdit* m_editTopN;
    CSkinBtn* m_btnTopN;
    CSkinLabel* m_lblTopAfter;
    // The pictures that stand in for the grid's scroll bar.
    CSkinBtn* m_btnBarUp;
    CSkinBtn* m_btnBar;
    CSkinBtn* m_btnBarDown;
    CReportPeriod* m_pPeriod = nullptr;
};
