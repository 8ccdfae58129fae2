#pragma once

// The chart control of the report pages, over Qt Charts: a bar chart (type 1) or a pie
// chart (type 14) of (label, value) rows, one bar or slice per row, with the values shown
// at the points in the money format ("0." and one "0" per money decimal).

#include "CString.h"

#include <QRectF>
#include <QWidget>

#include <vector>

class QChart;
class QChartView;
class QGraphicsLineItem;
class QGraphicsSimpleTextItem;
class QLabel;
class QPieSeries;

class CMSChart : public QWidget {
    Q_OBJECT

public:
    static constexpr int ChartTypeBar = 1;
    static constexpr int ChartTypePie = 14;

    struct DataPoint {
        CString label;
        double value = 0.0;
    };

    explicit CMSChart(QWidget* parent = nullptr);
    ~CMSChart() override;

    // The rows of the chart; shown on the next Refresh.
    void SetChartData(const std::vector<DataPoint>& rows);
    const std::vector<DataPoint>& GetChartData() const { return m_rows; }
    // 1 bar, 14 pie; any other type draws bars.
    void SetChartType(int type);
    int GetChartType() const { return m_nType; }
    // Decimals of the point labels: "0" at 0, "0.00" at 2.
    void SetLabelDecimals(int decimals);
    CString GetLabelFormat() const;
    void SetTitleText(const CString& text);
    void SetCategoryAxisTitle(const CString& text);
    void SetFootnoteText(const CString& text);
    CString GetTitleText() const { return m_strTitle; }
    CString GetCategoryAxisTitle() const { return m_strAxisTitle; }
    CString GetFootnoteText() const { return m_strFootnote; }

    // Rebuilds the chart from the data, type and texts.
    void Refresh();
    // The text shown at a point: the value in the label format.
    CString PointLabel(int row) const;
    // The series the chart shows now: its points, as Refresh built them.
    int ShownPointCount() const { return m_nShownPoints; }

    // The point labels' rectangles in the chart's coordinates, as last placed.
    std::vector<QRectF> ShownLabelRects() const;
    // The bar chart's value axis: its range and the distance of its ticks.
    double AxisMin() const { return m_dAxisMin; }
    double AxisMax() const { return m_dAxisMax; }
    double AxisStep() const { return m_dAxisStep; }

    // The round step (1, 2 or 5 times a power of ten) that cuts the span into at most
    // that many intervals; 1 for an empty span.
    static double RoundAxisStep(double span, int maxIntervals);

    QChartView* View() const { return m_view; }

private:
    void BuildBars(QChart* chart);
    void BuildPie(QChart* chart);
    void PlacePieLabels(QChart* chart, QPieSeries* series);

    std::vector<DataPoint> m_rows;
    int m_nType = ChartTypeBar;
    int m_nDecimals = 2;
    int m_nShownPoints = 0;
    double m_dAxisMin = 0.0;
    double m_dAxisMax = 0.0;
    double m_dAxisStep = 0.0;
    std::vector<QGraphicsSimpleTextItem*> m_labels; // owned by the chart
    std::vector<QGraphicsLineItem*> m_leaders;      // owned by the chart
    CString m_strTitle;
    CString m_strAxisTitle;
    CString m_strFootnote;
    QChartView* m_view = nullptr; // child
    QLabel* m_footnote = nullptr; // child
};
