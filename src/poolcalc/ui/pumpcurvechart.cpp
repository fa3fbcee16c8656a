/*
 * Draws a pump's head-against-flow curve on a white widget with grid lines, scale values, axis
 * titles, an optional duty point, an optional system curve with the point where the pump meets it,
 * and a legend above the plot. setPump stores the curve and duty point and drops any system data,
 * so setSystem has to follow it; setSystem is ignored while no curve is held. Both end in fitAxes,
 * which sizes the two scales and schedules a repaint. paintEvent maps every point through pointAt,
 * which depends on plotArea, whose top margin in turn depends on how many legend lines there are.
 */
#include "poolcalc/ui/pumpcurvechart.h"

#include "foundation/numfmt.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace
{

// The duty point is red, while the system curve and its meeting point share the green colour (the
// meeting square uses a darker outline).
const QColor kCurveColour(0, 83, 159);
const QColor kDutyColour(192, 0, 0);
const QColor kSystemColour(0, 128, 64);
const QColor kGridColour(218, 224, 232);
const QColor kTextColour(26, 26, 26);

} // namespace

PumpCurveChart::PumpCurveChart(QWidget *parent) : QWidget(parent)
{
    setObjectName(u"pumpCurve"_s);
    // Auto-filled background with a white Window colour gives the chart a white ground whatever
    // the style's palette is.
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
}

QString PumpCurveChart::flowTitle()
{
    return u"Debi (m³/saat)"_s;
}

QString PumpCurveChart::headTitle()
{
    return u"Basma Yüksekliği (mSS)"_s;
}

void PumpCurveChart::setPump(const QString &name, const QList<pool::CurvePoint> &curve,
                             std::optional<pool::CurvePoint> duty)
{
    m_name = name;
    m_curve = curve;
    // A duty point without a curve is dropped, so the legend and the drawing never show a point
    // with no curve behind it.
    m_duty = curve.isEmpty() ? std::nullopt : duty;
    // Showing another pump forgets the previous system curve, meeting point and pump count.
    m_system.clear();
    m_meeting.reset();
    m_pumps = 1;
    fitAxes();
}

void PumpCurveChart::setSystem(const QList<pool::CurvePoint> &perPump,
                               std::optional<pool::CurvePoint> meeting, int pumps)
{
    // Without a pump curve the chart keeps its "Pompa eğrisi yok" text and takes no system data.
    if (m_curve.isEmpty())
        return;
    m_system = perPump;
    m_meeting = meeting;
    // A count below 1 is stored as 1; the legend names parallel pumps only from 2 up.
    m_pumps = std::max(pumps, 1);
    fitAxes();
}

void PumpCurveChart::fitAxes()
{
    // The pump's curve and its points set the scales; the system curve is
    // drawn as far as they reach.
    double maxFlow = 0, maxHead = 0;
    // Only the curve, duty point and meeting point set the maxima; system points beyond them are
    // cut off by the clip in paintEvent.
    for (const pool::CurvePoint &p : m_curve) {
        maxFlow = std::max(maxFlow, p.flow);
        maxHead = std::max(maxHead, p.head);
    }
    for (const std::optional<pool::CurvePoint> &p : {m_duty, m_meeting}) {
        if (p) {
            maxFlow = std::max(maxFlow, p->flow);
            maxHead = std::max(maxHead, p->head);
        }
    }
    m_flowAxis = pool::chartAxis(maxFlow);
    m_headAxis = pool::chartAxis(maxHead, 6);
    // Schedules a repaint so the new scales are used.
    update();
}

void PumpCurveChart::clear()
{
    // An empty curve makes setPump drop the duty point too and reset the system data and pump
    // count.
    setPump(QString(), {}, std::nullopt);
}

QStringList PumpCurveChart::legend() const
{
    QStringList lines;
    // With no curve the legend is empty, which plotArea still treats as two rows.
    if (m_curve.isEmpty())
        return lines;
    lines << m_name;
    if (m_duty)
        lines << u"Çalışma noktası: "_s + num::formatFloat(u"#,##0.##"_s, m_duty->head) +
                     u" mSS, "_s + num::formatFloat(u"#,##0.##"_s, m_duty->flow) +
                     u" m³/saat"_s;
    // The two system lines appear only after setSystem; the second one either gives the meeting
    // point or says the curves do not cross.
    if (!m_system.isEmpty()) {
        lines << (m_pumps > 1 ? u"Sistem eğrisi ("_s + QString::number(m_pumps) +
                                    u" pompa paralel, pompa başına debi)"_s
                              : u"Sistem eğrisi"_s);
        // paintEvent chooses each legend marker by the start of these texts, so rewording them
        // changes which marker is drawn.
        lines << (m_meeting ? u"Sistemde çalışma noktası: "_s +
                                  num::formatFloat(u"#,##0.##"_s, m_meeting->head) + u" mSS, "_s +
                                  num::formatFloat(u"#,##0.##"_s, m_meeting->flow) +
                                  u" m³/saat"_s
                            : u"Pompa eğrisi sistem eğrisini kesmiyor"_s);
    }
    return lines;
}

QRectF PumpCurveChart::plotArea() const
{
    const QFontMetrics fm = fontMetrics();
    // Room for four-digit scale values plus one text row for the rotated head title and 10 pixels.
    const qreal left = fm.horizontalAdvance(u"0000"_s) + fm.height() + 10;
    // Two text rows below the plot: the flow scale values and the flow title.
    const qreal bottom = 2 * fm.height() + 10;
    // The legend stands above the plot, one line for the curve and one for
    // the duty point (two more with the system curve), so it never hides a
    // part of the curve.
    const qreal top = qreal(std::max<qsizetype>(2, legend().size())) * (fm.height() + 2) + 12;
    const qreal right = fm.horizontalAdvance(u"00"_s) + 4;
    // Width and height never fall below 10, so a very small widget still gets a usable rectangle.
    return QRectF(left, top, std::max<qreal>(width() - left - right, 10),
                  std::max<qreal>(height() - top - bottom, 10));
}

QPointF PumpCurveChart::pointAt(const pool::CurvePoint &p) const
{
    const QRectF area = plotArea();
    // Each value becomes a fraction of its axis top: flow 30 on a top of 60 lands halfway across.
    // A zero top puts every point on the left or bottom edge, and y is measured up from the bottom
    // because widget y grows downward. Each call recomputes plotArea.
    const qreal x = m_flowAxis.top > 0 ? p.flow / m_flowAxis.top : 0;
    const qreal y = m_headAxis.top > 0 ? p.head / m_headAxis.top : 0;
    return {area.left() + x * area.width(), area.bottom() - y * area.height()};
}

void PumpCurveChart::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QFontMetrics fm = fontMetrics();
    if (m_curve.isEmpty()) {
        p.setPen(kTextColour);
        p.drawText(rect(), Qt::AlignCenter, u"Pompa eğrisi yok"_s);
        return;
    }
    const QRectF area = plotArea();

    // Grid lines and scale values.
    const QStringList flowLabels = pool::axisLabels(m_flowAxis);
    const QStringList headLabels = pool::axisLabels(m_headAxis);
    p.setPen(QPen(kGridColour, 1));
    // CurvePoint lists head before flow, so {0, x} is a point on the flow axis; steps() + 1 lines
    // cover both zero and the axis top.
    for (int i = 0; i <= m_flowAxis.steps(); ++i) {
        const qreal x = pointAt({0, i * m_flowAxis.step}).x();
        p.drawLine(QPointF(x, area.top()), QPointF(x, area.bottom()));
    }
    for (int i = 0; i <= m_headAxis.steps(); ++i) {
        const qreal y = pointAt({i * m_headAxis.step, 0}).y();
        p.drawLine(QPointF(area.left(), y), QPointF(area.right(), y));
    }
    p.setPen(kTextColour);
    for (int i = 0; i < flowLabels.size(); ++i) {
        const qreal x = pointAt({0, i * m_flowAxis.step}).x();
        // Each flow value is centred in an 80-pixel box just below its grid line.
        p.drawText(QRectF(x - 40, area.bottom() + 3, 80, fm.height()), Qt::AlignHCenter | Qt::AlignTop,
                   flowLabels.at(i));
    }
    for (int i = 0; i < headLabels.size(); ++i) {
        const qreal y = pointAt({i * m_headAxis.step, 0}).y();
        // Head values are right-aligned in an 80-pixel box ending 4 pixels left of the plot.
        p.drawText(QRectF(area.left() - 84, y - fm.height() / 2.0, 80, fm.height()),
                   Qt::AlignRight | Qt::AlignVCenter, headLabels.at(i));
    }
    p.drawRect(area);

    // Axis titles with their units.
    p.drawText(QRectF(area.left(), area.bottom() + fm.height() + 6, area.width(), fm.height()),
               Qt::AlignHCenter | Qt::AlignTop, flowTitle());
    p.save();
    // The origin moves to the middle of the left margin and turns a quarter turn back, so the head
    // title reads upward centred on the plot's height.
    p.translate(fm.height() / 2.0 + 2, area.center().y());
    p.rotate(-90);
    p.drawText(QRectF(-area.height() / 2, -fm.height() / 2.0, area.height(), fm.height()),
               Qt::AlignCenter, headTitle());
    p.restore();

    // The curve.
    QPainterPath path;
    for (int i = 0; i < m_curve.size(); ++i)
        i ? path.lineTo(pointAt(m_curve.at(i))) : path.moveTo(pointAt(m_curve.at(i)));
    p.setPen(QPen(kCurveColour, 2));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);

    // The system curve, inside the plot only.
    if (!m_system.isEmpty()) {
        QPainterPath system;
        for (int i = 0; i < m_system.size(); ++i)
            i ? system.lineTo(pointAt(m_system.at(i))) : system.moveTo(pointAt(m_system.at(i)));
        p.save();
        // The clip keeps system curve parts that lie beyond the scales out of the margins and
        // legend.
        p.setClipRect(area);
        p.setPen(QPen(kSystemColour, 2, Qt::DashLine));
        p.setBrush(Qt::NoBrush);
        p.drawPath(system);
        p.restore();
    }

    // The duty point, with its lines to the scales.
    if (m_duty) {
        const QPointF at = pointAt(*m_duty);
        p.setPen(QPen(kDutyColour, 1, Qt::DashLine));
        // Dashed guides run from the duty point across to the head scale and down to the flow
        // scale.
        p.drawLine(QPointF(area.left(), at.y()), at);
        p.drawLine(QPointF(at.x(), area.bottom()), at);
        p.setPen(QPen(kDutyColour, 1));
        p.setBrush(kDutyColour);
        p.drawEllipse(at, 4, 4);
    }
    // Where the pump meets the system: a square on the curve.
    if (m_meeting) {
        const QPointF at = pointAt(*m_meeting);
        p.setPen(QPen(kSystemColour, 1, Qt::DotLine));
        p.drawLine(QPointF(area.left(), at.y()), at);
        p.drawLine(QPointF(at.x(), area.bottom()), at);
        p.setPen(QPen(kSystemColour.darker(), 1));
        p.setBrush(kSystemColour);
        // A 9-pixel square centred on the meeting point, told apart from the round duty marker.
        p.drawRect(QRectF(at.x() - 4.5, at.y() - 4.5, 9, 9));
    }

    // The legend, above the plot.
    const QStringList lines = legend();
    const qreal rowHeight = fm.height() + 2;
    for (int i = 0; i < lines.size(); ++i) {
        // Rows start 4 pixels from the top; y is the centre of row i.
        const qreal y = 4 + rowHeight * i + rowHeight / 2;
        // The first line is always the pump name, marked with a short solid stretch of the curve's
        // pen.
        if (i == 0) {
            p.setPen(QPen(kCurveColour, 2));
            p.drawLine(QPointF(area.left(), y), QPointF(area.left() + 18, y));
        } else if (lines.at(i).startsWith(u"Sistem eğrisi"_s)) {
            p.setPen(QPen(kSystemColour, 2, Qt::DashLine));
            p.drawLine(QPointF(area.left(), y), QPointF(area.left() + 18, y));
        } else if (lines.at(i).startsWith(u"Sistemde"_s)) {
            p.setPen(QPen(kSystemColour.darker(), 1));
            p.setBrush(kSystemColour);
            p.drawRect(QRectF(area.left() + 4.5, y - 4.5, 9, 9));
        } else if (m_duty && i == 1) {
            p.setPen(QPen(kDutyColour, 1));
            p.setBrush(kDutyColour);
            p.drawEllipse(QPointF(area.left() + 9, y), 4, 4);
        }
        p.setPen(kTextColour);
        // Text starts 24 pixels right of the plot's left edge, after the marker.
        p.drawText(QRectF(area.left() + 24, y - rowHeight / 2, width() - area.left() - 24, rowHeight),
                   Qt::AlignLeft | Qt::AlignVCenter, lines.at(i));
    }
}
