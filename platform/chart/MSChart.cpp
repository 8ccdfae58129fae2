/*
 * Draws labelled values as a bar or pie chart in a Qt Charts view with a footnote line beneath.
 * The setters only store rows, type and texts; the picture changes when Refresh builds a new
 * QChart, fills it through BuildBars or BuildPie and deletes the one before. The text at each
 * point is a graphics item created and positioned here, not by Qt, and the positioning hangs on
 * the chart's plotAreaChanged signal because pixel positions depend on the laid-out plot area.
 * m_labels and m_leaders point to items owned by the current chart, so they must be emptied before
 * that chart goes.
 */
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

#include <QGraphicsLineItem>
#include <QPen>

#include <algorithm>
#include <cmath>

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
    // An unknown type is stored as the bar type, so GetChartType then gives 1 and not the number
    // passed in.
    m_nType = type == ChartTypePie ? ChartTypePie : ChartTypeBar;
}

void CMSChart::SetLabelDecimals(int decimals) {
    // The count is a repeat length in GetLabelFormat and a precision in PointLabel, so a negative
    // one must not get through.
    m_nDecimals = std::clamp(decimals, 0, 8);
}

CString CMSChart::GetLabelFormat() const {
    // Without this case the text below would be "0." with a bare decimal point.
    if (m_nDecimals == 0) {
        return u"0";
    }
    // QString(count, char) repeats the character: 2 decimals give "0." and "00", so "0.00".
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

// Divides the span into raw steps, takes the power of ten at or below that and returns the first
// of 1, 2, 5 or 10 times it that reaches the raw step. For a span of 110 and 6 intervals, raw is
// 18.3 and the power 10; 10 is too small, so the step is 20.
double CMSChart::RoundAxisStep(double span, int maxIntervals) {
    // Written as a negated comparison so that NaN, which fails every comparison, also ends here;
    // log10 below needs a positive finite number.
    if (!(span > 0.0) || !std::isfinite(span)) {
        return 1.0;
    }
    const double raw = span / std::max(1, maxIntervals);
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    for (const double factor : {1.0, 2.0, 5.0, 10.0}) {
        // A little slack, so 0.3 / 3 takes 0.1 and not 0.2.
        if (factor * magnitude >= raw * (1.0 - 1e-9)) {
            return factor * magnitude;
        }
    }
    return 10.0 * magnitude;
}

std::vector<QRectF> CMSChart::ShownLabelRects() const {
    std::vector<QRectF> rects;
    for (const QGraphicsSimpleTextItem* label : m_labels) {
        if (label->isVisible()) {
            // The labels are direct children of the chart, so mapping to the parent gives chart
            // coordinates.
            rects.push_back(label->mapRectToParent(label->boundingRect()));
        }
    }
    return rects;
}

void CMSChart::Refresh() {
    // These items die with the old chart below, so the pointers are dropped first; the builders
    // fill the lists again for the new chart.
    m_labels.clear();
    m_leaders.clear();
    m_dAxisMin = m_dAxisMax = m_dAxisStep = 0.0;
    auto* chart = new QChart();
    chart->setTitle(QStringOf(m_strTitle));
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->setBackgroundRoundness(0);
    if (m_nType == ChartTypePie) {
        BuildPie(chart);
    } else {
        BuildBars(chart);
    }
    // QChartView does not delete the chart it is relieved of, so the old one is kept here and
    // deleted once the view has let go of it.
    QChart* old = m_view->chart();
    m_view->setChart(chart);
    delete old;
    m_footnote->setText(QStringOf(m_strFootnote));
    m_footnote->setVisible(!m_strFootnote.IsEmpty());
}

void CMSChart::BuildBars(QChart* chart) {
    auto* set = new QBarSet(QStringOf(m_strAxisTitle));
    QStringList categories;
    // Both ends start at 0 so that the axis includes the base line of the bars, even when the
    // values are all positive, all negative or absent.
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
    // Round steps that cover the bars, with room beyond the longest for its label.
    const double span = high - low;
    // Ten percent is added to the span before it is cut into at most 6 steps. With no rows or only
    // zeros the span is taken as 1, which gives a step of 0.2 and an axis from 0 to 0.2.
    const double step = RoundAxisStep(span > 0 ? span * 1.1 : 1.0, 6);
    double top = high > 0 ? std::ceil(high / step) * step : step;
    // The top is a multiple of the step; when less than a fifth of a step is left above the
    // highest bar, one more step makes room for its label. With values up to 98 the step is 20 and
    // the top 100, leaving 2, which is under 4, so the top becomes 120.
    if (high > 0 && top - high < step * 0.2) {
        top += step;
    }
    // The same rule mirrored for negative values, whose labels hang below their bars.
    double bottom = low < 0 ? std::floor(low / step) * step : 0.0;
    if (low < 0 && low - bottom < step * 0.2) {
        bottom -= step;
    }
    axisY->setRange(bottom, top);
    axisY->setTickType(QValueAxis::TicksDynamic);
    // Ticks are counted from 0, and both ends of the range are multiples of the step, so zero and
    // the ends fall on ticks.
    axisY->setTickAnchor(0.0);
    axisY->setTickInterval(step);
    // Gives just the decimals the step needs: 0.2 gives 1 and 0.05 gives 2. The tiny subtraction
    // keeps a step such as 0.1 from being pushed to 2 decimals by rounding in the logarithm.
    const int stepDecimals =
        step >= 1.0 ? 0 : static_cast<int>(std::ceil(-std::log10(step) - 1e-9));
    axisY->setLabelFormat(QStringLiteral("%.%1f").arg(std::clamp(stepDecimals, 0, 8)));
    m_dAxisMin = bottom;
    m_dAxisMax = top;
    m_dAxisStep = step;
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
    m_labels = labels;
    // The lambda works on copies of the rows and label pointers, so a later SetChartData cannot
    // change the values it indexes before Refresh builds a new chart.
    const std::vector<DataPoint> rows = m_rows;
    const auto place = [chart, series, labels, rows](const QRectF&) {
        for (size_t row = 0; row < labels.size(); ++row) {
            // On a category axis bar number n is centred at x = n, so this maps to the middle of
            // the bar's free end.
            const QPointF top =
                chart->mapToPosition(QPointF(static_cast<qreal>(row), rows[row].value), series);
            const QRectF box = labels[row]->boundingRect();
            // Pixels count downwards: a positive bar has its label 2 pixels above the end, a
            // negative one 2 pixels below.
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
        // The legend takes its text from the slice label. PointLabel reads the row itself, so a
        // negative value is still written as it is although its slice is empty.
        slice->setLabel(QStringOf(m_rows[row].label) + QLatin1Char(' ') +
                        QStringOf(PointLabel(row)));
        // Qt places its own labels at the slices, where small neighbours collide; ours
        // are stacked apart beside the pie (PlacePieLabels).
        slice->setLabelVisible(false);
    }
    series->setPieSize(0.55);
    chart->addSeries(series);
    chart->legend()->setVisible(true);
    chart->legend()->setAlignment(Qt::AlignRight);
    m_nShownPoints = series->count();

    QPen leaderPen(QColor(0x80, 0x80, 0x80));
    leaderPen.setWidth(0);
    // Labels and leaders are added in slice order, so one index serves all three lists in
    // PlacePieLabels.
    for (QPieSlice* slice : series->slices()) {
        auto* label = new QGraphicsSimpleTextItem(slice->label(), chart);
        label->setZValue(10);
        m_labels.push_back(label);
        auto* leader = new QGraphicsLineItem(chart);
        leader->setPen(leaderPen);
        leader->setZValue(9);
        m_leaders.push_back(leader);
    }
    QObject::connect(chart, &QChart::plotAreaChanged, chart, [this, chart, series](const QRectF&) {
        // A chart on its way out keeps no claim on the labels.
        if (m_view->chart() == chart) {
            PlacePieLabels(chart, series);
        }
    });
}

// Puts each label in a column right or left of the pie, near the height of its slice, pushes the
// labels of a column apart and draws a line from the slice to its label.
void CMSChart::PlacePieLabels(QChart* chart, QPieSeries* series) {
    const QRectF plot = chart->plotArea();
    const QRectF bounds = chart->rect();
    const QPointF centre(plot.left() + plot.width() * series->horizontalPosition(),
                         plot.top() + plot.height() * series->verticalPosition());
    // The pie size is a fraction of the shorter side of the plot: 0.55 in a plot of 400 by 300
    // gives a radius of 82.5.
    const qreal radius = series->pieSize() * std::min(plot.width(), plot.height()) / 2;
    constexpr qreal kGap = 2.0;
    struct Placed {
        size_t index;
        QPointF edge; // where the leader leaves the pie
        qreal y;      // the label's top
        qreal height;
    };
    std::vector<Placed> sides[2]; // right, left
    const QList<QPieSlice*> slices = series->slices();
    for (size_t i = 0; i < m_labels.size() && i < static_cast<size_t>(slices.size()); ++i) {
        // Angles run clockwise from twelve o'clock.
        const qreal middle =
            qDegreesToRadians(slices[i]->startAngle() + slices[i]->angleSpan() / 2);
        const QPointF edge(centre.x() + radius * std::sin(middle),
                           centre.y() - radius * std::cos(middle));
        const qreal height = m_labels[i]->boundingRect().height();
        // The label wants to be centred on a point a little outside the pie at its slice's angle;
        // the passes below may move it.
        const qreal wanted = centre.y() - radius * 1.15 * std::cos(middle) - height / 2;
        // A sine of zero or more means the slice's middle lies in the right half.
        sides[std::sin(middle) >= 0 ? 0 : 1].push_back({i, edge, wanted, height});
    }
    for (int side = 0; side < 2; ++side) {
        std::vector<Placed>& column = sides[side];
        std::stable_sort(column.begin(), column.end(),
                         [](const Placed& a, const Placed& b) { return a.y < b.y; });
        // Down from the top, then back up from the bottom edge: no two labels overlap.
        for (size_t k = 0; k < column.size(); ++k) {
            column[k].y = std::max(column[k].y, bounds.top() + kGap);
            if (k > 0) {
                column[k].y = std::max(column[k].y, column[k - 1].y + column[k - 1].height + kGap);
            }
        }
        // The counter is unsigned, so it is tested before it is lowered; an empty column runs no
        // round.
        for (size_t k = column.size(); k-- > 0;) {
            const qreal limit =
                k + 1 < column.size() ? column[k + 1].y - kGap : bounds.bottom() - kGap;
            column[k].y = std::min(column[k].y, limit - column[k].height);
        }
        for (const Placed& placed : column) {
            QGraphicsSimpleTextItem* label = m_labels[placed.index];
            const qreal width = label->boundingRect().width();
            // The right column starts 14 pixels from the pie; the left one ends there, so each
            // label's own width is taken off.
            const qreal x = side == 0 ? centre.x() + radius + 14 : centre.x() - radius - 14 - width;
            label->setPos(x, placed.y);
            const QPointF end(side == 0 ? x - 2 : x + width + 2, placed.y + placed.height / 2);
            m_leaders[placed.index]->setLine(QLineF(placed.edge, end));
        }
    }
}
