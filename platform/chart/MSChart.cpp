#include "MSChart.h"

#include "QtText.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QGraphicsSimpleTextItem>
#include <QLabel>
#include <QPieSeries>
#include <QPieSlice>
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>

CMSChart::CMSChart(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_view = new QChartView(new QChart(), this);
    m_view->setRenderHint(QPainter::Antialiasing);
    m_view->setFrameShape(QFrame::NoFrame);
    layout->addWidget(m_view, 1);
    m_footnote = new QLabel(this);
    m_footnote->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_footnote->setContentsMargins(4, 0, 8, 2);
    m_footnote->hide();
    layout->addWidget(m_footnote);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
}

CMSChart::~CMSChart() = default;

void CMSChart::SetChartData(const std::vector<DataPoint>& rows) {
    m_rows = rows;
}

void CMSChart::SetChartType(int type) {
    m_nType = type == ChartTypePie ? ChartTypePie : ChartTypeBar;
}

void CMSChart::SetLabelDecimals(int decimals) {
    m_nDecimals = std::clamp(decimals, 0, 8);
}

CString CMSChart::GetLabelFormat() const {
    if (m_nDecimals == 0) {
        return u"0";
    }
    return CString(u"0.") + CStringOf(QString(m_nDecimals, QLatin1Char('0')));
}

void CMSChart::SetTitleText(const CString& text) {
    m_strTitle = text;
}

void CMSChart::SetCategoryAxisTitle(const CString& text) {
    m_strAxisTitle = text;
}

void CMSChart::SetFootnoteText(const CString& text) {
    m_strFootnote = text;
}

CString CMSChart::PointLabel(int row) const {
    if (row < 0 || row >= static_cast<int>(m_rows.size())) {
        return CString();
    }
    return CStringOf(QString::number(m_rows[row].value, 'f', m_nDecimals));
}

void CMSChart::Refresh() {
    auto* chart = new QChart();
    chart->setTitle(QStringOf(m_strTitle));
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->setBackgroundRoundness(0);
    if (m_nType == ChartTypePie) {
        BuildPie(chart);
    } else {
        BuildBars(chart);
    }
    QChart* old = m_view->chart();
    m_view->setChart(chart);
    delete old;
    m_footnote->setText(QStringOf(m_strFootnote));
    m_footnote->setVisible(!m_strFootnote.IsEmpty());
}

void CMSChart::BuildBars(QChart* chart) {
    auto* set = new QBarSet(QStringOf(m_strAxisTitle));
    QStringList categories;
    double low = 0.0;
    double high = 0.0;
    for (const DataPoint& row : m_rows) {
        *set << row.value;
        categories << QStringOf(row.label);
        low = std::min(low, row.value);
        high = std::max(high, row.value);
    }
    auto* series = new QBarSeries();
    series->append(set);
    // Qt's own bar labels format with 'g'; the point labels keep the money decimals.
    series->setLabelsVisible(false);
    chart->addSeries(series);
    auto* axisX = new QBarCategoryAxis();
    axisX->append(categories);
    axisX->setTitleText(QStringOf(m_strAxisTitle));
    chart->addAxis(axisX, Qt::AlignBottom);
    series->attachAxis(axisX);
    auto* axisY = new QValueAxis();
    // Room above the highest bar for its label.
    const double span = high - low;
    axisY->setRange(low < 0 ? low - span * 0.1 : 0.0, high > 0 ? high + span * 0.12 : 1.0);
    axisY->setLabelFormat(QStringLiteral("%.%1f").arg(m_nDecimals));
    chart->addAxis(axisY, Qt::AlignLeft);
    series->attachAxis(axisY);
    chart->legend()->setVisible(false);
    m_nShownPoints = set->count();

    std::vector<QGraphicsSimpleTextItem*> labels;
    for (int row = 0; row < static_cast<int>(m_rows.size()); ++row) {
        auto* label = new QGraphicsSimpleTextItem(QStringOf(PointLabel(row)), chart);
        label->setZValue(10);
        labels.push_back(label);
    }
    const std::vector<DataPoint> rows = m_rows;
    const auto place = [chart, series, labels, rows](const QRectF&) {
        for (size_t row = 0; row < labels.size(); ++row) {
            const QPointF top =
                chart->mapToPosition(QPointF(static_cast<qreal>(row), rows[row].value), series);
            const QRectF box = labels[row]->boundingRect();
            const qreal y = rows[row].value < 0 ? top.y() + 2 : top.y() - box.height() - 2;
            labels[row]->setPos(top.x() - box.width() / 2, y);
        }
    };
    QObject::connect(chart, &QChart::plotAreaChanged, chart, place);
}

void CMSChart::BuildPie(QChart* chart) {
    auto* series = new QPieSeries();
    for (int row = 0; row < static_cast<int>(m_rows.size()); ++row) {
        // A slice cannot be negative; it shows as empty but keeps its label.
        const double value = std::max(0.0, m_rows[row].value);
        QPieSlice* slice = series->append(QStringOf(m_rows[row].label), value);
        slice->setLabel(QStringOf(m_rows[row].label) + QLatin1Char(' ') +
                        QStringOf(PointLabel(row)));
        slice->setLabelVisible(true);
    }
    series->setPieSize(0.6);
    chart->addSeries(series);
    chart->legend()->setVisible(true);
    chart->legend()->setAlignment(Qt::AlignRight);
    m_nShownPoints = series->count();
}
