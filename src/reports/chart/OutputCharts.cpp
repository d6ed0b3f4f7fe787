#include "chart/OutputCharts.h"

#include "chartdata/ChartShaping.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QGraphicsSimpleTextItem>
#include <QHorizontalBarSeries>
#include <QLineSeries>
#include <QPointer>
#include <QValueAxis>
#include <algorithm>

namespace output_chart {

namespace {

// Above the bars and the grid.
constexpr qreal BarEndLabelZ = 100;

std::unique_ptr<QChart> plainChart(const QString& title)
{
    auto chart = std::make_unique<QChart>();
    chart->setTitle(title);
    QFont font = chart->titleFont();
    font.setBold(true);
    font.setPointSizeF(11);
    chart->setTitleFont(font);
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->setLocalizeNumbers(true);
    chart->setBackgroundRoundness(0);
    chart->setMargins(QMargins(6, 6, 6, 6));
    return chart;
}

// A value axis from zero to a round number above the largest value; an empty
// chart keeps a scale of 0 to 1.
QValueAxis* valueAxis(QChart& chart, const QString& title, double largest, int ticks = 5)
{
    auto* axis = new QValueAxis(&chart);
    axis->setTitleText(title);
    axis->setRange(0, largest > 0 ? largest : 1);
    axis->setTickCount(ticks);
    axis->applyNiceNumbers();
    axis->setLabelFormat(largest >= 10 ? QStringLiteral("%.0f") : QStringLiteral("%.1f"));
    return axis;
}

// The texts at the ends of the horizontal bars, placed again whenever the
// plot area moves. The bars' own labels print a value only in its shortest
// form ("2100" for 2 100,00).
void labelBarEnds(QChart& chart, QAbstractBarSeries& bars, const QList<qreal>& values,
                  const QStringList& texts)
{
    QList<QGraphicsSimpleTextItem*> labels;
    for (const QString& text : texts) {
        auto* label = new QGraphicsSimpleTextItem(text, &chart);
        label->setBrush(Qt::black);
        label->setZValue(BarEndLabelZ);
        labels << label;
    }
    const auto place = [&chart, series = QPointer<QAbstractBarSeries>(&bars), labels, values] {
        if (!series)
            return;
        for (qsizetype i = 0; i < labels.size() && i < values.size(); ++i) {
            const QPointF end = chart.mapToPosition(QPointF(values[i], qreal(i)), series);
            const QRectF box = labels[i]->boundingRect();
            labels[i]->setPos(end.x() + 4, end.y() - box.height() / 2);
        }
    };
    QObject::connect(&chart, &QChart::plotAreaChanged, &chart, place);
    place();
}

} // namespace

std::unique_ptr<QChart> dayChart(const chart_data::OutputChart& data)
{
    auto chart = plainChart(QStringLiteral("Выработка по дням"));
    auto* money = new QBarSet(QStringLiteral("Сумма"), chart.get());
    money->setColor(MoneyColor);
    money->setBorderColor(MoneyColor);
    auto* quantity = new QLineSeries(chart.get());
    quantity->setName(QStringLiteral("Количество, шт."));
    quantity->setPen(QPen(QuantityColor, 2));
    double largestMoney = 0;
    double largestQuantity = 0;
    for (size_t i = 0; i < data.days.size(); ++i) {
        const chart_data::DayOutput& day = data.days[i];
        money->append(day.money);
        quantity->append(double(i), day.quantity);
        largestMoney = std::max(largestMoney, day.money);
        largestQuantity = std::max(largestQuantity, day.quantity);
    }
    auto* bars = new QBarSeries(chart.get());
    bars->setBarWidth(0.8);
    bars->append(money);
    chart->addSeries(bars);
    chart->addSeries(quantity);

    // Positions rather than categories, so that a long period captions only some days.
    auto* days = new QCategoryAxis(chart.get());
    days->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    days->setRange(-0.5, std::max(double(data.days.size()), 1.0) - 0.5);
    days->setStartValue(-0.5);
    for (const chart_data::DayTick& tick : chart_data::dayTicks(data.days))
        days->append(tick.text, tick.index);
    // Upright captions take the room of a day or a month only in height.
    if (days->count() > 6)
        days->setLabelsAngle(-90);
    chart->addAxis(days, Qt::AlignBottom);
    bars->attachAxis(days);
    quantity->attachAxis(days);

    QValueAxis* moneyAxis = valueAxis(*chart, QStringLiteral("Сумма"), largestMoney);
    moneyAxis->setLabelsColor(MoneyColor.darker(130));
    chart->addAxis(moneyAxis, Qt::AlignLeft);
    bars->attachAxis(moneyAxis);
    QValueAxis* quantityAxis =
        valueAxis(*chart, QStringLiteral("Количество, шт."), largestQuantity);
    quantityAxis->setLabelsColor(QuantityColor.darker(130));
    quantityAxis->setGridLineVisible(false);
    chart->addAxis(quantityAxis, Qt::AlignRight);
    quantity->attachAxis(quantityAxis);

    chart->legend()->setAlignment(Qt::AlignTop);
    return chart;
}

std::unique_ptr<QChart> workerChart(const chart_data::OutputChart& data)
{
    auto chart = plainChart(
        QStringLiteral("Сумма по рабочим: первые %1 и остальные").arg(chart_data::ShownWorkers));
    auto* money = new QBarSet(QStringLiteral("Сумма"), chart.get());
    money->setColor(MoneyColor);
    money->setBorderColor(MoneyColor);
    money->setSelectedColor(RestColor);
    // The axis counts from the bottom: the rest first, the best worker last.
    QStringList captions = chart_data::workerCaptions(data.workers);
    std::reverse(captions.begin(), captions.end());
    QList<qreal> values;
    QStringList sums;
    double largest = 0;
    for (auto it = data.workers.rbegin(); it != data.workers.rend(); ++it) {
        values << chart_data::roundedMoney(it->money);
        sums << chart_data::moneyText(it->money);
        largest = std::max(largest, it->money);
    }
    money->append(values);
    if (!data.workers.empty() && data.workers.back().isRest())
        money->selectBar(0);
    auto* bars = new QHorizontalBarSeries(chart.get());
    bars->setBarWidth(0.7);
    bars->append(money);
    chart->addSeries(bars);

    auto* names = new QBarCategoryAxis(chart.get());
    names->append(captions);
    QFont captionFont = names->labelsFont();
    captionFont.setPointSizeF(8);
    names->setLabelsFont(captionFont);
    chart->addAxis(names, Qt::AlignLeft);
    bars->attachAxis(names);
    // Room on the right for the sum of the longest bar; few steps, since the
    // sums of a year are long numbers.
    QValueAxis* moneyAxis = valueAxis(*chart, QStringLiteral("Сумма"), largest * 1.15, 3);
    chart->addAxis(moneyAxis, Qt::AlignBottom);
    bars->attachAxis(moneyAxis);
    labelBarEnds(*chart, *bars, values, sums);
    chart->legend()->setVisible(false);
    return chart;
}

} // namespace output_chart
