/*
 * Extends the shared selector with a pump performance chart beside the product page. Each time the
 * selected row changes, rowShown gives the chart the pump's curve and duty point and, when the
 * request carries a system curve, that curve as one of the candidate's parallel pumps sees it
 * together with where the two meet.
 */
#include "poolcalc/ui/pumpselectorwindow.h"

#include "poolcalc/headloss.h"
#include "poolcalc/pumpchart.h"
#include "poolcalc/selection.h"
#include "poolcalc/ui/pumpcurvechart.h"
#include "widgets/htmlviewer.h"

#include <QSplitter>

#include <cmath>

using namespace Qt::StringLiterals;

namespace pool
{

namespace
{

const QStringList kPumpColumns{u"Kod"_s,  u"Pompa"_s,
                               u"mSS"_s,  u"m³/saat"_s,
                               u"Adet"_s, u"Maliyet"_s};

} // namespace

PumpSelectorWindow::PumpSelectorWindow(QWidget *parent)
    : SelectorWindow(u"Pompa Seçimi"_s, kPumpColumns, kPumpColumns, 6, parent),
      m_chart(new PumpCurveChart(this))
{
    setObjectName(u"TFPOMPASEC"_s);
    // The product page and the chart share the lower pane.
    auto *lower = new QSplitter(Qt::Horizontal, this);
    lower->setChildrenCollapsible(false);
    // Index 1 puts the new horizontal pane below the list; adding the page pane to it moves that
    // pane out of the vertical splitter.
    splitter()->insertWidget(1, lower);
    lower->addWidget(pagePane);
    lower->addWidget(m_chart);
    // The product page takes three parts of the width for the chart's two.
    lower->setStretchFactor(0, 3);
    lower->setStretchFactor(1, 2);
}

void PumpSelectorWindow::rowShown(std::optional<int> row)
{
    if (!row) {
        m_chart->clear();
        return;
    }
    const QString code = codeOf(*row);
    QString params;
    // A set curve source wins over the catalogue; a code found in neither leaves an empty text, so
    // the chart shows no curve.
    if (m_curveSource) {
        params = m_curveSource(code);
    } else if (const std::optional<pool::CatalogueProduct> product = pool::findProduct(code)) {
        params = product->params;
    }
    // The head column holds the head of the duty point on the pump's curve.
    const QVariantList sortValues = request().sortValues.value(*row);
    // Column 2 of the sort values is the head column.
    const double head = sortValues.value(2).toDouble();
    const QList<pool::CurvePoint> curve = pool::parsePumpCurve(params);
    m_chart->setPump(code + u" "_s + request().rows.value(*row).value(1), curve,
                     pool::dutyPoint(curve, head));

    // The plant's system curve as one of the candidate's pumps sees it, and
    // where the pump's curve meets it.
    const QList<QPointF> &system = request().systemCurve;
    if (system.isEmpty() || curve.isEmpty())
        return;
    const double count = std::round(sortValues.value(4).toDouble());
    // The count (column 4) is rounded; anything outside 1 to one million counts as one pump, for
    // example 2.4 gives 2.
    const int pumps = count >= 1 && count < 1e6 ? int(count) : 1;
    QList<pool::CurvePoint> total;
    QList<pool::CurvePoint> perPump;
    for (const QPointF &p : system) {
        // System points hold flow in x and head in y, while CurvePoint takes head first; with 2
        // pumps a system point at 40 m³/saat is drawn at 20 for one pump.
        total.append({p.y(), p.x()});
        perPump.append({p.y(), p.x() / pumps});
    }
    const pool::DutyPoint meeting = pool::systemDutyPoint(
        pool::pumpCurveByFlow(curve), pumps,
        [&total](double q) { return pool::headOnCurve(total, q); });
    std::optional<pool::CurvePoint> onePump;
    if (meeting.status == pool::DutyStatus::Met)
        onePump = pool::CurvePoint{meeting.point.head, meeting.point.flow / pumps};
    m_chart->setSystem(perPump, onePump, pumps);
}

} // namespace pool
