/*
 * Renders the program's generated pictures with QPainter: equipment drawings, pool scenes, flow
 * schemes, a pump performance chart, a banner and small page icons. Each picture is a function of
 * a painter and a target rectangle, stored under a string key in a table that is built once, on
 * first use. The public functions list the keys, test them and render them. Most equipment
 * drawings share a unit u, a tenth of the rectangle's shorter side, and place their shapes as
 * multiples of u around the centre, so they scale with the area and keep their proportions. The
 * helpers set pen and brush and leave them set, so each step sets what it needs before painting.
 * drawPicture picks the background and framing from the key's prefix, adds the caption and sets
 * the image density.
 */
#include "pictures.h"

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>
#include <functional>

namespace
{

// Shared palette. kDark is the outline pen colour that outline() sets, and kSteel is the grey of
// metal parts. kBlue and kWater are the two blues used by the banner gradient, the caption band
// and the stripe on the sand bag.
const QColor kBlue(0, 84, 166);
const QColor kWater(64, 170, 230);
const QColor kSteel(170, 178, 186);
const QColor kDark(52, 58, 64);

using Drawer = std::function<void(QPainter &, const QRectF &)>;

// Builds a shaded metallic fill across r: dark at the near edge, a highlight at 35 % of the span,
// and darker again at the far edge. By default the shading runs left to right; vertical=true
// shades top to bottom, which suits horizontal pipes and motors. The gradient uses absolute
// coordinates, so it only lines up with a shape drawn inside r.
QLinearGradient metal(const QRectF &r, const QColor &base, bool vertical = false)
{
    QLinearGradient g(r.topLeft(), vertical ? r.bottomLeft() : r.topRight());
    g.setColorAt(0, base.darker(140));
    g.setColorAt(0.35, base.lighter(150));
    g.setColorAt(1, base.darker(160));
    return g;
}

// Sets only the pen. The brush stays whatever the caller last set, so callers choose the brush
// themselves, before or after this call.
void outline(QPainter &p, qreal w = 1.5)
{
    p.setPen(QPen(kDark, w));
}

// A horizontal pipe stub with a flange.
void pipe(QPainter &p, const QRectF &r, const QColor &c = QColor(225, 228, 232))
{
    outline(p);
    p.setBrush(metal(r, c, true));
    p.drawRect(r);
}

void motor(QPainter &p, const QRectF &r, const QColor &c)
{
    outline(p);
    p.setBrush(metal(r, c, true));
    p.drawRoundedRect(r, r.height() * 0.18, r.height() * 0.18);
    p.setPen(QPen(c.darker(170), 1));
    for (int i = 1; i < 7; ++i) {
        const qreal x = r.left() + r.width() * (0.25 + i * 0.09);
        p.drawLine(QPointF(x, r.top() + 3), QPointF(x, r.bottom() - 3));
    }
    // The rib pen is thinner and lighter, so the outline pen has to be restored before the
    // terminal box is drawn. The box sits wholly above r, and its height is 18 % of r.height.
    outline(p);
    p.setBrush(c.darker(130));
    p.drawRect(QRectF(r.left() + r.width() * 0.3, r.top() - r.height() * 0.18, r.width() * 0.25,
                      r.height() * 0.18));
}

// Pump drawing laid out in units of u around the centre c; a 200×120 rectangle gives u = 12. Paint
// order matters: the motor is drawn first, so the round body, the ports and the base drawn later
// overlap it. strainer selects a tall rounded housing with a translucent lid on the left; without
// it, a short inlet stub is drawn instead.
void drawPump(QPainter &p, const QRectF &r, const QColor &body, bool strainer)
{
    const qreal u = qMin(r.width(), r.height()) / 10.0;
    const QPointF c = r.center();
    motor(p, QRectF(c.x() - u * 0.5, c.y() - u * 1.6, u * 4.4, u * 3.0), QColor(90, 110, 140));
    outline(p);
    QRadialGradient g(c - QPointF(u * 1.6, u * 0.3), u * 2.2);
    g.setColorAt(0, body.lighter(160));
    g.setColorAt(1, body.darker(120));
    p.setBrush(g);
    // The round body is centred 1.8u left of and 0.2u above the centre, so it overlaps the motor's
    // left end (the motor starts 0.5u left of centre).
    p.drawEllipse(c - QPointF(u * 1.8, u * 0.2), u * 1.7, u * 1.7);
    pipe(p, QRectF(c.x() - u * 2.4, c.y() - u * 3.6, u * 1.2, u * 1.8)); // discharge
    if (strainer) {
        p.setBrush(metal(QRectF(0, 0, u * 2, u * 2), body));
        p.drawRoundedRect(QRectF(c.x() - u * 4.6, c.y() - u * 1.6, u * 1.6, u * 2.8), u * 0.3,
                          u * 0.3);
        p.setBrush(QColor(200, 230, 255, 200));
        p.drawEllipse(QRectF(c.x() - u * 4.5, c.y() - u * 2.2, u * 1.4, u * 0.8));
    } else {
        pipe(p, QRectF(c.x() - u * 4.4, c.y() - u * 0.6, u * 1.0, u * 1.0));
    }
    p.setBrush(kDark);
    // The base is drawn last. It spans from 3.6u left to 4.2u right of the centre, under both the
    // body and the motor.
    p.drawRect(QRectF(c.x() - u * 3.6, c.y() + u * 1.5, u * 7.8, u * 0.35)); // base
}

// Filter vessel, 4.4u wide and 6u tall and centred on r, with a seam band, two legs and one of
// three fittings chosen by valve. Values other than 0 and 1 fall through to the last branch.
void drawFilter(QPainter &p, const QRectF &r, const QColor &body, int valve)
{
    const qreal u = qMin(r.width(), r.height()) / 10.0;
    const QPointF c = r.center();
    const QRectF vessel(c.x() - u * 2.2, c.y() - u * 3.0, u * 4.4, u * 6.0);
    outline(p);
    p.setBrush(metal(vessel, body));
    p.drawRoundedRect(vessel, u * 2.0, u * 1.6);
    p.setBrush(QColor(0, 0, 0, 40));
    // A translucent black band just below the centre gives the vessel a visible seam over the
    // metal shading.
    p.drawRect(QRectF(vessel.left(), c.y() + u * 0.5, vessel.width(), u * 0.25));
    p.setBrush(kDark); // legs
    // The legs start 0.2u above the vessel's bottom edge, so they join the body without a gap.
    p.drawRect(QRectF(vessel.left() + u * 0.6, vessel.bottom() - u * 0.2, u * 0.4, u * 0.9));
    p.drawRect(QRectF(vessel.right() - u * 1.0, vessel.bottom() - u * 0.2, u * 0.4, u * 0.9));
    if (valve == 0) { // top mount multiport valve
        p.setBrush(QColor(40, 40, 45));
        p.drawEllipse(QPointF(c.x(), vessel.top() - u * 0.3), u * 1.1, u * 0.6);
        p.drawRect(QRectF(c.x() - u * 0.15, vessel.top() - u * 1.6, u * 0.3, u * 1.0));
        p.drawEllipse(QPointF(c.x(), vessel.top() - u * 1.6), u * 0.6, u * 0.25);
    } else if (valve == 1) { // side mount
        pipe(p, QRectF(vessel.right() - u * 0.2, c.y() - u * 1.2, u * 1.2, u * 0.6));
        p.setBrush(QColor(40, 40, 45));
        p.drawEllipse(QPointF(vessel.right() + u * 1.5, c.y() - u * 0.9), u * 0.8, u * 0.8);
    } else { // manhole and valve battery
        p.setBrush(body.darker(130));
        p.drawEllipse(QPointF(c.x(), c.y() - u * 1.2), u * 0.9, u * 0.9);
        pipe(p, QRectF(vessel.right() - u * 0.2, c.y() - u * 2.2, u * 1.8, u * 0.5));
        pipe(p, QRectF(vessel.right() - u * 0.2, c.y() + u * 1.6, u * 1.8, u * 0.5));
        p.setBrush(QColor(200, 30, 30));
        p.drawRect(QRectF(vessel.right() + u * 0.7, c.y() - u * 2.6, u * 0.3, u * 1.3));
        p.drawRect(QRectF(vessel.right() + u * 0.7, c.y() + u * 1.2, u * 0.3, u * 1.3));
    }
}

// Rounded panel with horizontal metal shading. radius is in pixels, so callers scale it by u when
// the corners should keep their look at every size.
void drawBox(QPainter &p, const QRectF &r, const QColor &c, qreal radius = 4)
{
    outline(p);
    p.setBrush(metal(r, c));
    p.drawRoundedRect(r, radius, radius);
}

// Green-on-dark readout. The text is centred and its pixel size is 60 % of the box height,
// truncated to an int, so a 20-px box gets 12-px text. Pen, brush and font are all left changed.
void drawDisplay(QPainter &p, const QRectF &r, const QString &text)
{
    p.setPen(QPen(kDark, 1));
    p.setBrush(QColor(20, 60, 40));
    p.drawRect(r);
    p.setPen(QColor(120, 255, 150));
    QFont f("DejaVu Sans Mono");
    f.setPixelSize(int(r.height() * 0.6));
    p.setFont(f);
    p.drawText(r, Qt::AlignCenter, text);
}

// Valve on a horizontal pipe 8.4u long. The pipe is drawn first so the valve body covers its
// middle. kind chooses the branch, and any value other than 0 and 1 falls to the last one.
void drawValveBody(QPainter &p, const QRectF &r, int kind)
{
    const qreal u = qMin(r.width(), r.height()) / 10.0;
    const QPointF c = r.center();
    pipe(p, QRectF(c.x() - u * 4.2, c.y() - u * 0.9, u * 8.4, u * 1.8), QColor(170, 170, 175));
    outline(p);
    if (kind == 0) { // ball valve with lever
        p.setBrush(metal(QRectF(0, 0, u * 3, u * 3), QColor(150, 150, 160)));
        p.drawEllipse(c, u * 1.6, u * 1.6);
        p.setBrush(QColor(220, 40, 40));
        p.drawRect(QRectF(c.x() - u * 0.3, c.y() - u * 3.0, u * 0.6, u * 1.6));
        p.drawRoundedRect(QRectF(c.x() - u * 0.3, c.y() - u * 3.3, u * 4.0, u * 0.6), u * 0.2,
                          u * 0.2);
    } else if (kind == 1) { // butterfly valve with gear box
        p.setBrush(QColor(40, 80, 160));
        p.drawRect(QRectF(c.x() - u * 0.8, c.y() - u * 2.2, u * 1.6, u * 4.4));
        p.setBrush(QColor(60, 60, 65));
        p.drawRect(QRectF(c.x() - u * 0.9, c.y() - u * 3.6, u * 1.8, u * 1.3));
        // This pen width scales with u, unlike the fixed outline, so the hand wheel stays bold at
        // large sizes. NoBrush keeps the wheel hollow.
        p.setPen(QPen(QColor(200, 30, 30), u * 0.35));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(c.x(), c.y() - u * 4.0), u * 1.3, u * 0.4);
    } else { // check valve with arrow
        p.setBrush(metal(QRectF(0, 0, u * 3, u * 3), QColor(120, 130, 140)));
        p.drawRoundedRect(QRectF(c.x() - u * 2.0, c.y() - u * 1.5, u * 4.0, u * 3.0), u * 0.6,
                          u * 0.6);
        // The white arrow points to the right: a shaft plus two barbs meeting at 1.2u right of
        // centre.
        p.setPen(QPen(Qt::white, u * 0.35));
        p.drawLine(QPointF(c.x() - u * 1.2, c.y()), QPointF(c.x() + u * 1.2, c.y()));
        p.drawLine(QPointF(c.x() + u * 1.2, c.y()), QPointF(c.x() + u * 0.5, c.y() - u * 0.6));
        p.drawLine(QPointF(c.x() + u * 1.2, c.y()), QPointF(c.x() + u * 0.5, c.y() + u * 0.6));
    }
}

// Fills r with a light-to-deep vertical gradient, then draws six translucent white wave lines at
// 15 %, 29 % … 85 % of the height.
void drawWater(QPainter &p, const QRectF &r)
{
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, QColor(120, 210, 250));
    g.setColorAt(1, QColor(0, 110, 190));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawRect(r);
    p.setPen(QPen(QColor(255, 255, 255, 110), 2));
    for (int i = 0; i < 6; ++i) {
        const qreal y = r.top() + r.height() * (0.15 + i * 0.14);
        QPainterPath w;
        w.moveTo(r.left(), y);
        // Each step adds a quadratic segment that starts at the path's current end point, so every
        // wave stays one continuous path. The control point is 3 px above the line whatever the
        // size, so larger pictures get relatively flatter waves.
        for (qreal x = r.left(); x <= r.right(); x += r.width() / 12)
            w.quadTo(x + r.width() / 48, y - 3, x + r.width() / 24, y);
        p.drawPath(w);
    }
}

// Water fills the area from 1u below the centre down to the bottom. Two mirrored rails (s = −1 and
// +1) rise from 4.2u below the centre, curve outward over the top and hang down at ±3.4u. Four
// rungs 1.3u apart start 1u above the centre.
void drawLadder(QPainter &p, const QRectF &r)
{
    const qreal u = qMin(r.width(), r.height()) / 10.0;
    const QPointF c = r.center();
    drawWater(p, QRectF(r.left(), c.y() + u * 1.0, r.width(), r.bottom() - c.y() - u * 1.0));
    p.setPen(QPen(QColor(230, 230, 235), u * 0.8, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    for (int s = -1; s <= 1; s += 2) {
        QPainterPath rail;
        rail.moveTo(c.x() + s * u * 1.5, c.y() + u * 4.2);
        rail.lineTo(c.x() + s * u * 1.5, c.y() - u * 2.0);
        rail.quadTo(c.x() + s * u * 1.5, c.y() - u * 3.8, c.x() + s * u * 3.4, c.y() - u * 3.2);
        rail.lineTo(c.x() + s * u * 3.4, c.y() - u * 1.2);
        p.drawPath(rail);
    }
    p.setPen(QPen(QColor(190, 190, 200), u * 0.5));
    for (int i = 0; i < 4; ++i) {
        const qreal y = c.y() - u * 1.0 + i * u * 1.3;
        p.drawLine(QPointF(c.x() - u * 1.5, y), QPointF(c.x() + u * 1.5, y));
    }
}

// Pool scene covering the whole rectangle. variant drives three choices. Odd variants get the warm
// sky. variant % 3 sets the pool inset. Remainder 1 (variants 1 and 4) adds the palm. The pool is
// a trapezoid, narrower at the top.
void drawPoolScene(QPainter &p, const QRectF &r, int variant)
{
    QLinearGradient sky(r.topLeft(), r.bottomLeft());
    sky.setColorAt(0, variant % 2 ? QColor(250, 180, 120) : QColor(90, 170, 240));
    sky.setColorAt(1, QColor(230, 245, 255));
    // fillRect takes the gradient directly and ignores the pen, so the sky needs no outline reset.
    p.fillRect(r, sky);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 230, 120));
    p.drawEllipse(QPointF(r.right() - r.width() * 0.15, r.top() + r.height() * 0.18),
                  r.height() * 0.08, r.height() * 0.08);
    // deck and pool in perspective
    const qreal h = r.height();
    p.setBrush(QColor(225, 215, 195));
    p.drawRect(QRectF(r.left(), r.top() + h * 0.45, r.width(), h * 0.55));
    QPolygonF pool;
    // The top corners sit 2.2 insets in from each side and the bottom corners 0.6 insets in. For a
    // 600-wide scene with variant 2 the inset is 96, so the top edge spans 211 to 389 and the
    // bottom edge 58 to 542 from the left.
    const qreal inset = r.width() * (0.08 + 0.04 * (variant % 3));
    pool << QPointF(r.left() + inset * 2.2, r.top() + h * 0.52)
         << QPointF(r.right() - inset * 2.2, r.top() + h * 0.52)
         << QPointF(r.right() - inset * 0.6, r.bottom() - h * 0.08)
         << QPointF(r.left() + inset * 0.6, r.bottom() - h * 0.08);
    // The water gradient spans the polygon's bounding box, so it runs light at the top edge to
    // deep at the bottom edge, whatever the inset.
    QLinearGradient water(pool.boundingRect().topLeft(), pool.boundingRect().bottomLeft());
    water.setColorAt(0, QColor(90, 200, 240));
    water.setColorAt(1, QColor(0, 120, 200));
    p.setBrush(water);
    p.setPen(QPen(Qt::white, h * 0.012));
    p.drawPolygon(pool);
    p.setPen(QPen(QColor(255, 255, 255, 90), h * 0.006));
    for (int i = 1; i < 6; ++i) { // lane lines
        // Five lane lines at sixths of each edge. Each joins the same fraction along the top edge
        // (pool[0]→pool[1]) and the bottom edge (pool[3]→pool[2]), so the lanes fan out with the
        // trapezoid.
        const qreal t = i / 6.0;
        p.drawLine(QPointF(pool[0].x() + (pool[1].x() - pool[0].x()) * t, pool[0].y()),
                   QPointF(pool[3].x() + (pool[2].x() - pool[3].x()) * t, pool[3].y()));
    }
    if (variant % 3 == 1) { // palm tree
        p.setPen(QPen(QColor(120, 80, 40), h * 0.025));
        const QPointF base(r.left() + r.width() * 0.08, r.top() + h * 0.6);
        const QPointF top(r.left() + r.width() * 0.12, r.top() + h * 0.2);
        p.drawLine(base, top);
        p.setPen(QPen(QColor(30, 140, 60), h * 0.02));
        for (int a = 0; a < 6; ++a) {
            // Six fronds 60° apart leave the top of the trunk. Their horizontal reach is 0.12h but
            // their vertical reach only 0.05h, lifted by 0.01h, so the crown comes out flattened.
            const qreal ang = a * M_PI / 3;
            p.drawLine(
                top, top + QPointF(std::cos(ang) * h * 0.12, std::sin(ang) * h * 0.05 - h * 0.01));
        }
    }
    // ladder rails at the near right corner
    p.setPen(QPen(QColor(240, 240, 245), h * 0.012));
    // The two rails are placed relative to the near right corner pool[2], so they follow the
    // pool's width in every variant.
    const QPointF lad(pool[2].x() - r.width() * 0.12, pool[2].y() - h * 0.32);
    // drawArc takes angles in sixteenths of a degree. 180 * 16 is a half turn starting at three
    // o'clock and sweeping over the top.
    p.drawArc(QRectF(lad.x(), lad.y() - h * 0.05, r.width() * 0.05, h * 0.1), 0, 180 * 16);
    p.drawArc(QRectF(lad.x() + r.width() * 0.04, lad.y() - h * 0.05, r.width() * 0.05, h * 0.1), 0,
              180 * 16);
}

// The curves of four pumps of the demo catalogue (their PARAMS in
// data/catalogue/urunler.csv), with scales, units and a legend.
void drawCurves(QPainter &p, const QRectF &r)
{
    // One catalogue curve: the legend name, its colour, and (flow, head) points listed from the
    // largest flow down to flow 0.
    struct Pump {
        const char *name;
        QList<QPointF> points; // flow (m³/saat), head (mSS)
        QColor colour;
    };
    const QList<Pump> pumps{
        {"MP-075 0,75 HP",
         {{15.3, 4}, {13.7, 6}, {12, 8}, {10, 10}, {7.5, 12}, {3.3, 14}, {0, 14.5}},
         QColor(0, 83, 159)},
        {"MP-100 1 HP",
         {{17, 4}, {15.5, 6}, {13.9, 8}, {12, 10}, {9.8, 12}, {6.9, 14}, {0, 16}},
         QColor(192, 32, 32)},
        {"MP-150 1,5 HP",
         {{20.1, 4}, {18.6, 6}, {16.9, 8}, {15, 10}, {12.8, 12}, {10.2, 14}, {6.7, 16}, {0, 17.5}},
         QColor(30, 120, 50)},
        {"MP-200 2 HP",
         {{23.2, 4}, {21.6, 6}, {19.9, 8}, {18, 10}, {15.9, 12}, {13.4, 14}, {10.4, 16}, {6, 18},
          {0, 19}},
         QColor(120, 40, 150)},
    };
    // Fixed axis ranges: flow 0–25 with ticks every 5, head 0–20 with ticks every 4. These cover
    // every listed point (largest flow 23.2, largest head 19). The steps are exact in binary
    // floating point, so the tick loops reach 25 and 20 exactly.
    const qreal maxFlow = 25, flowStep = 5, maxHead = 20, headStep = 4;
    QFont f("DejaVu Sans");
    // The font pixel size is 4.5 % of the height, with a floor of 9, so a 400-px-tall chart gets
    // 18-px text.
    f.setPixelSize(qMax(9, int(r.height() * 0.045)));
    p.setFont(f);
    const QFontMetricsF fm(f);
    // The widest legend name sets the right margin, so every name fits to the right of the plot.
    qreal legendWidth = 0;
    for (const Pump &pump : pumps)
        legendWidth = qMax(legendWidth, fm.horizontalAdvance(QString::fromUtf8(pump.name)));
    // Left margin: room for the rotated axis title (1.5 line heights), the widest head label "20"
    // and 6 px. Right margin: 40 px for the swatch and gaps, plus the widest name. Bottom margin:
    // 2.6 line heights for the tick labels and the flow title.
    const QRectF plot = r.adjusted(fm.height() * 1.5 + fm.horizontalAdvance("20") + 6,
                                   fm.height() * 0.8, -legendWidth - 40, -fm.height() * 2.6);
    // Maps chart units to pixels, with head growing upward. With a 500×300 plot, flow 10 lands 200
    // px right of the left edge and head 10 lands 150 px above the bottom.
    auto at = [&](qreal flow, qreal head) {
        return QPointF(plot.left() + plot.width() * flow / maxFlow,
                       plot.bottom() - plot.height() * head / maxHead);
    };
    // The chart paints its own white background, so as a non-scene kind it appears as a white
    // panel inset on the gradient that drawPicture lays down.
    p.fillRect(r, Qt::white);
    p.setPen(QPen(QColor(218, 224, 232), 1));
    // Only the inner grid is drawn here: four lines each way (flow 5–20, head 4–16). The frame
    // drawn next covers 0 and the maxima.
    for (qreal q = flowStep; q < maxFlow; q += flowStep)
        p.drawLine(at(q, 0), at(q, maxHead));
    for (qreal h = headStep; h < maxHead; h += headStep)
        p.drawLine(at(0, h), at(maxFlow, h));
    p.setPen(QPen(kDark, 1));
    p.drawRect(plot);
    // The tick labels include both ends, six per axis. Each flow label sits in a 40-px box centred
    // under its tick. Each head label is right-aligned, ending 4 px left of the plot.
    for (qreal q = 0; q <= maxFlow; q += flowStep)
        p.drawText(QRectF(at(q, 0).x() - 20, plot.bottom() + 2, 40, fm.height()),
                   Qt::AlignHCenter | Qt::AlignTop, QString::number(q));
    for (qreal h = 0; h <= maxHead; h += headStep)
        p.drawText(QRectF(plot.left() - 44, at(0, h).y() - fm.height() / 2, 40, fm.height()),
                   Qt::AlignRight | Qt::AlignVCenter, QString::number(h));
    p.drawText(QRectF(plot.left(), plot.bottom() + fm.height() + 2, plot.width(), fm.height() + 2),
               Qt::AlignCenter, "Debi (m³/saat)");
    // Rotating by −90° about a point in the left margin at plot mid-height turns the head title
    // vertical. save/restore returns the later curves and legend to unrotated coordinates.
    p.save();
    p.translate(r.left() + fm.height() * 0.7, plot.center().y());
    p.rotate(-90);
    // After the rotation, the text box is centred on the origin and is as long as the plot is
    // tall, so the title centres along the axis.
    p.drawText(QRectF(-plot.height() / 2, -fm.height() / 2, plot.height(), fm.height()),
               Qt::AlignCenter, "Basma Yüksekliği (mSS)");
    p.restore();
    for (int k = 0; k < pumps.size(); ++k) {
        const Pump &pump = pumps.at(k);
        QPainterPath c;
        for (int i = 0; i < pump.points.size(); ++i) {
            const QPointF pt = at(pump.points.at(i).x(), pump.points.at(i).y());
            // The first point starts the subpath and each later point extends it. Points are
            // joined in list order, so they have to be listed along the curve.
            i ? c.lineTo(pt) : c.moveTo(pt);
        }
        p.setPen(QPen(pump.colour, 2));
        p.drawPath(c);
        // Legend rows stack down from the plot's top, one line height plus 4 px apart. Each has an
        // 18-px line in the curve colour, and the name starts 30 px right of the plot.
        const qreal y = plot.top() + 4 + k * (fm.height() + 4) + fm.height() / 2;
        p.drawLine(QPointF(plot.right() + 8, y), QPointF(plot.right() + 26, y));
        p.setPen(kDark);
        p.drawText(QRectF(plot.right() + 30, y - fm.height() / 2, r.right() - plot.right() - 30,
                          fm.height()),
                   Qt::AlignLeft | Qt::AlignVCenter, QString::fromUtf8(pump.name));
    }
}

// Flow scheme in units u = min(h/20, w/39), which fits a layout 39u wide and 20u tall; 780×400
// gives u = 20. From left to right: the pool, a tank when variant > 1, the pump, one or two
// filters, the heater, and the dosing box above the heater. In variant 3 the heater's right edge
// falls at 37.5u, inside the 39u width.
void drawScheme(QPainter &p, const QRectF &r, int variant)
{
    p.fillRect(r, Qt::white);
    QFont f("DejaVu Sans");
    // The font pixel size follows the image height, not u, so very wide images get text that is
    // small relative to the boxes.
    f.setPixelSize(int(r.height() * 0.028));
    f.setBold(true);
    p.setFont(f);
    const qreal u = qMin(r.height() / 20.0, r.width() / 39.0);
    // Each label is centred under its box in a strip 4u wider than the box, so names longer than
    // the box still fit.
    auto label = [&](const QRectF &box, const QString &t) {
        p.setPen(kDark);
        p.drawText(QRectF(box.left() - u * 2, box.bottom() + u * 0.2, box.width() + u * 4, u * 1.2),
                   Qt::AlignHCenter | Qt::AlignTop, t);
    };
    // Round caps let consecutive segments meet without gaps or notches at the corners.
    auto line = [&](QPointF a, QPointF b, const QColor &c) {
        p.setPen(QPen(c, u * 0.25, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(a, b);
    };
    // Red marks water running from the pool to the filters; blue marks filtered water returning
    // through the heater and dosing box.
    const QColor dirty(200, 60, 40), clean(0, 110, 210);
    // pool
    const QRectF pool(r.left() + u * 1.5, r.top() + u * 3, u * 8, u * 7);
    drawWater(p, pool);
    p.setPen(QPen(kDark, 2));
    p.setBrush(Qt::NoBrush);
    p.drawRect(pool);
    label(pool, "HAVUZ");
    qreal x = pool.right() + u * 2.5;
    // balance tank (public pools)
    QRectF tank;
    if (variant > 1) {
        tank = QRectF(x, r.top() + u * 11, u * 4, u * 3.5);
        drawWater(p, tank);
        p.setPen(QPen(kDark, 2));
        p.drawRect(tank);
        label(tank, "DENGE TANKI");
        line(QPointF(pool.right(), pool.top() + u * 0.5),
             QPointF(tank.center().x(), pool.top() + u * 0.5), dirty);
        line(QPointF(tank.center().x(), pool.top() + u * 0.5),
             QPointF(tank.center().x(), tank.top()), dirty);
        // With a tank, every later box shifts 6u to the right: the tank's 4u width plus a 2u gap.
        x = tank.right() + u * 2;
    }
    const QRectF pumpBox(x, r.top() + u * 11, u * 4, u * 3.5);
    // The drawing gets the slot enlarged by u on every side. Its own unit is a tenth of the
    // shorter side, here 0.55u, so the pump fills the labelled slot.
    drawPump(p, pumpBox.adjusted(-u, -u, u, u), QColor(70, 110, 200), true);
    label(pumpBox, "POMPA");
    const QRectF filterBox(pumpBox.right() + u * 2, r.top() + u * 9, u * 4, u * 5.5);
    // Variant 3 draws a second filter 4.5u to the right. Variant 1 uses fitting form 0; the other
    // variants use the last form.
    const int filters = variant == 3 ? 2 : 1;
    for (int i = 0; i < filters; ++i)
        drawFilter(p, filterBox.translated(i * u * 4.5, 0).adjusted(-u, -u * 0.5, u, u * 0.5),
                   QColor(60, 120, 190), variant == 1 ? 0 : 2);
    // Shifting the label by half of 4.5u centres it under both filters when there are two.
    label(filterBox.translated((filters - 1) * u * 2.25, 0), filters > 1 ? "FİLTRELER" : "FİLTRE");
    // The heater starts 2u after the right edge of the last filter.
    const QRectF heater(filterBox.right() + (filters - 1) * u * 4.5 + u * 2, r.top() + u * 10,
                        u * 3, u * 4);
    drawBox(p, heater, QColor(210, 80, 60));
    label(heater, "ISITICI");
    const QRectF dosing(heater.left(), r.top() + u * 3.5, u * 3, u * 3);
    drawBox(p, dosing, QColor(240, 240, 240));
    drawDisplay(p, dosing.adjusted(u * 0.4, u * 0.4, -u * 0.4, -u * 1.6), "7.2");
    label(dosing, "DOZAJ");
    // suction line
    const qreal bottom = r.top() + u * 17;
    if (variant > 1) {
        line(QPointF(tank.left() + u, tank.bottom()), QPointF(tank.left() + u, bottom), dirty);
        line(QPointF(tank.left() + u, bottom), QPointF(pumpBox.left(), bottom), dirty);
    } else {
        line(QPointF(pool.left() + u * 2, pool.top() + u),
             QPointF(pool.left() + u * 0.5, pool.top() + u), dirty);
    }
    // The pool's bottom outlet joins the same run in every variant. The run then rises into the
    // pump's left side.
    line(QPointF(pool.center().x(), pool.bottom()), QPointF(pool.center().x(), bottom), dirty);
    line(QPointF(pool.center().x(), bottom), QPointF(pumpBox.left(), bottom), dirty);
    line(QPointF(pumpBox.left(), bottom), QPointF(pumpBox.left(), pumpBox.center().y()), dirty);
    // The pump feeds the filter along the pump's top edge. The outlet of the last filter leads
    // into the heater in the clean colour.
    line(QPointF(pumpBox.right(), pumpBox.top()), QPointF(filterBox.left(), pumpBox.top()), dirty);
    line(QPointF(filterBox.right() + (filters - 1) * u * 4.5, filterBox.top() + u),
         QPointF(heater.left(), filterBox.top() + u), clean);
    // The return run lies 1.5u from the top. It goes from the heater up into the dosing box, from
    // the dosing box up to the return height, across to the pool's centre and down into the pool.
    const qreal ret = r.top() + u * 1.5;
    line(QPointF(heater.center().x(), heater.top()), QPointF(heater.center().x(), dosing.bottom()),
         clean);
    line(QPointF(dosing.center().x(), dosing.top()), QPointF(dosing.center().x(), ret), clean);
    line(QPointF(dosing.center().x(), ret), QPointF(pool.center().x(), ret), clean);
    line(QPointF(pool.center().x(), ret), QPointF(pool.center().x(), pool.top()), clean);
    // Variant 3 adds a dashed line beneath both filters, with its caption just below the line.
    if (variant == 3) {
        p.setPen(QPen(QColor(0, 150, 80), u * 0.15, Qt::DashLine));
        p.drawLine(QPointF(filterBox.left(), filterBox.bottom() + u * 1.6),
                   QPointF(filterBox.right() + u * 4.5, filterBox.bottom() + u * 1.6));
        p.setPen(QColor(0, 120, 60));
        p.drawText(QRectF(filterBox.left() - u, filterBox.bottom() + u * 1.8, u * 12, u),
                   Qt::AlignLeft, "Bağımsız ters yıkama hattı");
    }
}

// Builds the key → drawer table. Most keys are literal; havuz1–havuz6 and akis1–akis3 are
// generated in loops. Assigning to a key that is already present replaces the earlier drawer.
QHash<QString, Drawer> drawers()
{
    QHash<QString, Drawer> d;
    d["pompa"] = [](QPainter &p, const QRectF &r) { drawPump(p, r, QColor(30, 110, 210), true); };
    d["pompa_bronz"] = [](QPainter &p, const QRectF &r) {
        drawPump(p, r, QColor(190, 130, 60), true);
    };
    d["pompa_monoblok"] = [](QPainter &p, const QRectF &r) {
        drawPump(p, r, QColor(60, 90, 160), false);
    };
    // Drawn inline: a tall rounded body, a dark band below it, a top outlet stub, and a slanted
    // line ending in a yellow ellipse on the right.
    d["pompa_dalgic"] = [](QPainter &p, const QRectF &r) {
        const qreal u = qMin(r.width(), r.height()) / 10.0;
        const QPointF c = r.center();
        drawBox(p, QRectF(c.x() - u * 1.6, c.y() - u * 3.5, u * 3.2, u * 5.5),
                QColor(150, 160, 170), u * 1.2);
        p.setBrush(QColor(30, 30, 30));
        p.drawRect(QRectF(c.x() - u * 2.0, c.y() + u * 2.0, u * 4.0, u * 1.2));
        pipe(p, QRectF(c.x() - u * 0.4, c.y() - u * 4.6, u * 0.8, u * 1.2));
        p.setPen(QPen(Qt::black, u * 0.2));
        p.drawLine(QPointF(c.x() + u * 1.6, c.y() - u * 1.0),
                   QPointF(c.x() + u * 3.0, c.y() + u * 1.0));
        p.setBrush(QColor(240, 200, 0));
        p.drawEllipse(QPointF(c.x() + u * 3.2, c.y() + u * 1.4), u * 0.6, u * 0.4);
    };
    d["filtre_ust"] = [](QPainter &p, const QRectF &r) {
        drawFilter(p, r, QColor(40, 110, 190), 0);
    };
    d["filtre_yan"] = [](QPainter &p, const QRectF &r) {
        drawFilter(p, r, QColor(40, 110, 190), 1);
    };
    d["filtre_ticari"] = [](QPainter &p, const QRectF &r) {
        drawFilter(p, r, QColor(30, 90, 160), 2);
    };
    d["filtre_celik"] = [](QPainter &p, const QRectF &r) {
        drawFilter(p, r, QColor(150, 155, 160), 2);
    };
    d["cokyollu"] = [](QPainter &p, const QRectF &r) {
        const qreal u = qMin(r.width(), r.height()) / 10.0;
        const QPointF c = r.center();
        p.setBrush(QColor(40, 40, 45));
        outline(p);
        p.drawEllipse(c, u * 2.6, u * 2.6);
        // Three ports under the body, with centres at −1.8u, 0 and +1.8u from the centre.
        for (int i = 0; i < 3; ++i)
            pipe(p, QRectF(c.x() - u * 0.6 + (i - 1) * u * 1.8, c.y() + u * 2.0, u * 1.2, u * 1.6),
                 QColor(60, 60, 60));
        p.setBrush(QColor(230, 230, 230));
        p.drawRect(QRectF(c.x() - u * 0.3, c.y() - u * 4.0, u * 0.6, u * 3.0));
        p.drawEllipse(QPointF(c.x(), c.y() - u * 4.0), u * 0.8, u * 0.5);
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(c.x() + u * 1.5, c.y() - u * 1.5), u * 0.6, u * 0.6); // gauge
    };
    d["kum"] = [](QPainter &p, const QRectF &r) {
        const qreal u = qMin(r.width(), r.height()) / 10.0;
        const QPointF c = r.center();
        QPainterPath bag;
        bag.moveTo(c.x() - u * 2.6, c.y() - u * 3.2);
        bag.quadTo(c.x(), c.y() - u * 3.8, c.x() + u * 2.6, c.y() - u * 3.2);
        bag.quadTo(c.x() + u * 3.4, c.y(), c.x() + u * 2.8, c.y() + u * 3.4);
        bag.quadTo(c.x(), c.y() + u * 3.9, c.x() - u * 2.8, c.y() + u * 3.4);
        bag.quadTo(c.x() - u * 3.4, c.y(), c.x() - u * 2.6, c.y() - u * 3.2);
        outline(p);
        p.setBrush(QColor(236, 232, 220));
        p.drawPath(bag);
        p.setBrush(QColor(210, 180, 120));
        p.drawEllipse(QPointF(c.x(), c.y() + u * 0.8), u * 1.6, u * 1.2);
        p.setPen(QColor(170, 140, 90));
        // Forty dots placed with sine and cosine at different rates spread over the inner ellipse
        // without a random generator, so the picture is identical on every run.
        for (int i = 0; i < 40; ++i)
            p.drawPoint(QPointF(c.x() + std::sin(i * 2.3) * u * 1.3,
                                c.y() + u * 0.8 + std::cos(i * 1.7) * u * 0.9));
        p.setPen(QPen(kBlue, u * 0.3));
        p.drawLine(QPointF(c.x() - u * 2, c.y() - u * 1.6),
                   QPointF(c.x() + u * 2, c.y() - u * 1.6));
    };
    d["isitici_elk"] = [](QPainter &p, const QRectF &r) {
        const qreal u = qMin(r.width(), r.height()) / 10.0;
        const QPointF c = r.center();
        pipe(p, QRectF(c.x() - u * 4.0, c.y() - u * 0.5, u * 8.0, u * 1.0));
        drawBox(p, QRectF(c.x() - u * 2.8, c.y() - u * 1.4, u * 5.6, u * 2.8),
                QColor(200, 205, 210), u * 1.2);
        drawBox(p, QRectF(c.x() - u * 1.4, c.y() - u * 3.6, u * 2.8, u * 2.2),
                QColor(230, 230, 230));
        // The bolt is an open four-point polyline in a thick yellow pen, drawn over the top box.
        p.setPen(QPen(QColor(240, 180, 0), u * 0.35));
        QPolygonF bolt;
        bolt << QPointF(c.x() + u * 0.2, c.y() - u * 3.3)
             << QPointF(c.x() - u * 0.4, c.y() - u * 2.4)
             << QPointF(c.x() + u * 0.3, c.y() - u * 2.4)
             << QPointF(c.x() - u * 0.3, c.y() - u * 1.6);
        p.drawPolyline(bolt);
    };
    d["esanjor_serp"] = [](QPainter &p, const QRectF &r) {
        const qreal u = qMin(r.width(), r.height()) / 10.0;
        const QPointF c = r.center();
        drawBox(p, QRectF(c.x() - u * 3.6, c.y() - u * 1.6, u * 7.2, u * 3.2), kSteel, u * 1.5);
        p.setPen(QPen(QColor(210, 90, 40), u * 0.35));
        // Six narrow ellipses 0.95u apart, drawn with a thick pen and the box brush, form the coil
        // across the housing.
        for (int i = 0; i < 6; ++i)
            p.drawEllipse(QPointF(c.x() - u * 2.4 + i * u * 0.95, c.y()), u * 0.45, u * 1.1);
        pipe(p, QRectF(c.x() - u * 2.8, c.y() - u * 2.8, u * 0.8, u * 1.2));
        pipe(p, QRectF(c.x() + u * 2.0, c.y() - u * 2.8, u * 0.8, u * 1.2));
    };
    d["esanjor_plaka"] = [](QPainter &p, const QRectF &r) {
        const qreal u = qMin(r.width(), r.height()) / 10.0;
        const QPointF c = r.center();
        p.setBrush(QColor(30, 60, 120));
        outline(p);
        p.drawRect(QRectF(c.x() - u * 3.4, c.y() - u * 3.4, u * 1.0, u * 6.8));
        p.drawRect(QRectF(c.x() + u * 2.4, c.y() - u * 3.4, u * 1.0, u * 6.8));
        p.setBrush(kSteel);
        // Fourteen plates 0.33u apart fill the gap between the two dark end frames.
        for (int i = 0; i < 14; ++i)
            p.drawRect(QRectF(c.x() - u * 2.3 + i * u * 0.33, c.y() - u * 3.0, u * 0.28, u * 6.0));
        for (int i = 0; i < 4; ++i)
            pipe(p, QRectF(c.x() - u * 4.6, c.y() - u * 2.6 + (i % 2) * u * 4.2, u * 1.2, u * 0.8));
    };
    d["nozul"] = [](QPainter &p, const QRectF &r) {
        const qreal u = qMin(r.width(), r.height()) / 10.0;
        const QPointF c = r.center();
        outline(p);
        p.setBrush(QColor(235, 235, 238));
        p.drawEllipse(c, u * 3.2, u * 3.2);
        p.setBrush(QColor(210, 212, 216));
        p.drawEllipse(c, u * 2.0, u * 2.0);
        p.setBrush(QColor(60, 60, 70));
        p.drawEllipse(c + QPointF(u * 0.4, u * 0.3), u * 0.9, u * 0.9);
        p.setBrush(Qt::white);
        p.drawEllipse(c + QPointF(u * 0.1, 0), u * 0.6, u * 0.6);
    };
    d["dipsuz"] = [](QPainter &p, const QRectF &r) {
        const qreal u = qMin(r.width(), r.height()) / 10.0;
        const QRectF sq(r.center().x() - u * 3.4, r.center().y() - u * 3.4, u * 6.8, u * 6.8);
        outline(p);
        p.setBrush(QColor(240, 240, 242));
        p.drawRoundedRect(sq, u * 0.5, u * 0.5);
        p.setBrush(QColor(70, 80, 90));
        // Eight rounded slats, 0.68u apart, start 0.8u inside the square.
        for (int i = 0; i < 8; ++i)
            p.drawRoundedRect(
                QRectF(sq.left() + u * 0.8, sq.top() + u * 0.8 + i * u * 0.68, u * 5.2, u * 0.32),
                u * 0.15, u * 0.15);
    };
    d["skimmer"] = [](QPainter &p, const QRectF &r) {
        const qreal u = qMin(r.width(), r.height()) / 10.0;
        const QPointF c = r.center();
        outline(p);
        p.setBrush(QColor(240, 240, 240));
        p.drawRect(QRectF(c.x() - u * 2.6, c.y() - u * 1.8, u * 5.2, u * 4.6));
        p.setBrush(QColor(30, 30, 30));
        p.drawRect(QRectF(c.x() - u * 3.6, c.y() - u * 1.2, u * 1.4, u * 2.0)); // mouth
        p.setBrush(QColor(225, 225, 225));
        p.drawEllipse(QPointF(c.x(), c.y() - u * 2.2), u * 2.4, u * 0.8); // lid
        pipe(p, QRectF(c.x() - u * 0.6, c.y() + u * 2.8, u * 1.2, u * 1.2));
    };
    d["sevreg"] = [](QPainter &p, const QRectF &r) {
        const qreal u = qMin(r.width(), r.height()) / 10.0;
        const QPointF c = r.center();
        drawWater(p, QRectF(r.left(), c.y(), r.width(), r.bottom() - c.y()));
        drawBox(p, QRectF(c.x() - u * 1.6, c.y() - u * 3.6, u * 3.2, u * 3.0),
                QColor(230, 230, 230));
        p.setPen(QPen(kDark, u * 0.3));
        p.drawLine(QPointF(c.x(), c.y() - u * 0.6), QPointF(c.x() + u * 1.8, c.y() + u * 0.6));
        p.setBrush(QColor(240, 120, 0));
        p.drawEllipse(QPointF(c.x() + u * 2.2, c.y() + u * 0.6), u * 0.9, u * 0.9);
    };
    d["izgara"] = [](QPainter &p, const QRectF &r) {
        const qreal u = qMin(r.width(), r.height()) / 10.0;
        const QRectF g(r.left() + u * 0.5, r.center().y() - u * 1.6, r.width() - u, u * 3.2);
        outline(p);
        p.setBrush(Qt::white);
        p.drawRect(g);
        p.setPen(QPen(QColor(120, 130, 140), u * 0.18));
        // Grate bars every 0.55u up to the right edge. The water is drawn below the grate, 0.4u
        // lower.
        for (qreal x = g.left() + u * 0.4; x < g.right(); x += u * 0.55)
            p.drawLine(QPointF(x, g.top() + u * 0.2), QPointF(x, g.bottom() - u * 0.2));
        drawWater(p, QRectF(r.left(), g.bottom() + u * 0.4, r.width(), r.bottom() - g.bottom()));
    };
    d["kose"] = [](QPainter &p, const QRectF &r) {
        const qreal u = qMin(r.width(), r.height()) / 10.0;
        QPainterPath arc;
        arc.moveTo(r.left() + u, r.bottom() - u);
        arc.lineTo(r.left() + u, r.top() + u * 4);
        arc.quadTo(r.left() + u, r.top() + u, r.left() + u * 4, r.top() + u);
        arc.lineTo(r.right() - u, r.top() + u);
        // The path is stroked three times: wide and dark, then slightly narrower and white, then a
        // dotted grey centre line. The result is a white band with dark borders 0.2u wide on each
        // side.
        p.setPen(QPen(kDark, u * 2.4, Qt::SolidLine, Qt::FlatCap));
        p.drawPath(arc);
        p.setPen(QPen(Qt::white, u * 2.0, Qt::SolidLine, Qt::FlatCap));
        p.drawPath(arc);
        p.setPen(QPen(QColor(120, 130, 140), u * 0.15, Qt::DotLine));
        p.drawPath(arc);
    };
    d["lamba"] = [](QPainter &p, const QRectF &r) {
        const qreal u = qMin(r.width(), r.height()) / 10.0;
        const QPointF c = r.center();
        // The glow fades from nearly opaque at the centre to transparent at 5u. It is painted
        // before the housing, so the lamp sits on its halo.
        QRadialGradient glow(c, u * 5);
        glow.setColorAt(0, QColor(255, 255, 200, 220));
        glow.setColorAt(1, QColor(255, 255, 200, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(glow);
        p.drawEllipse(c, u * 5, u * 5);
        outline(p);
        p.setBrush(kSteel);
        p.drawEllipse(c, u * 3.0, u * 3.0);
        QRadialGradient lens(c, u * 2.4);
        lens.setColorAt(0, Qt::white);
        lens.setColorAt(1, QColor(255, 230, 120));
        p.setBrush(lens);
        p.drawEllipse(c, u * 2.3, u * 2.3);
    };
    d["trafo"] = [](QPainter &p, const QRectF &r) {
        const qreal u = qMin(r.width(), r.height()) / 10.0;
        const QRectF box(r.center().x() - u * 3, r.center().y() - u * 3, u * 6, u * 6);
        drawBox(p, box, QColor(120, 120, 125));
        p.setBrush(QColor(180, 100, 40));
        p.drawEllipse(box.center() - QPointF(u * 1.2, 0), u * 1.1, u * 1.6);
        p.drawEllipse(box.center() + QPointF(u * 1.2, 0), u * 1.1, u * 1.6);
        p.setPen(QPen(QColor(240, 200, 0), u * 0.3));
        p.drawText(box.adjusted(0, 0, 0, -u * 0.2), Qt::AlignBottom | Qt::AlignHCenter, "12V");
    };
    d["dezenfeksiyon"] = [](QPainter &p, const QRectF &r) {
        const qreal u = qMin(r.width(), r.height()) / 10.0;
        const QRectF box(r.center().x() - u * 3.4, r.center().y() - u * 3.6, u * 6.8, u * 7.2);
        drawBox(p, box, QColor(235, 238, 240));
        // The two readouts sit side by side, 3u apart, above two translucent columns. A pipe runs
        // along the bottom of the box.
        drawDisplay(p, QRectF(box.left() + u * 0.6, box.top() + u * 0.6, u * 2.6, u * 1.2), "7.2");
        drawDisplay(p, QRectF(box.left() + u * 3.6, box.top() + u * 0.6, u * 2.6, u * 1.2), "720");
        p.setBrush(QColor(40, 160, 200, 160));
        p.drawRect(QRectF(box.left() + u * 1.0, box.top() + u * 2.6, u * 0.9, u * 3.8));
        p.drawRect(QRectF(box.left() + u * 2.4, box.top() + u * 2.6, u * 0.9, u * 3.8));
        pipe(p, QRectF(box.left() + u * 0.5, box.bottom() - u * 0.8, box.width() - u, u * 0.5));
    };
    d["dozaj"] = [](QPainter &p, const QRectF &r) {
        const qreal u = qMin(r.width(), r.height()) / 10.0;
        const QPointF c = r.center();
        drawBox(p, QRectF(c.x() - u * 2.8, c.y() - u * 2.2, u * 5.6, u * 4.4),
                QColor(240, 240, 240));
        p.setBrush(QColor(30, 90, 180));
        p.drawEllipse(QPointF(c.x() - u * 3.2, c.y()), u * 1.2, u * 1.4);
        // The readout covers the upper middle of the box. The blue ellipse at the left edge and
        // the red knob at the lower right are drawn over the box's outline colour.
        drawDisplay(p, QRectF(c.x() - u * 1.2, c.y() - u * 1.6, u * 3.2, u * 1.2), "5.0");
        p.setBrush(QColor(220, 40, 40));
        p.drawEllipse(QPointF(c.x() + u * 1.4, c.y() + u * 1.0), u * 0.5, u * 0.5);
    };
    d["uv"] = [](QPainter &p, const QRectF &r) {
        const qreal u = qMin(r.width(), r.height()) / 10.0;
        const QPointF c = r.center();
        const QRectF tube(c.x() - u * 4.2, c.y() - u * 1.0, u * 8.4, u * 2.0);
        p.setBrush(metal(tube, kSteel, true));
        outline(p);
        p.drawRoundedRect(tube, u, u);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(150, 90, 255, 150));
        p.drawRoundedRect(tube.adjusted(u * 1.5, u * 0.6, -u * 1.5, -u * 0.6), u * 0.3, u * 0.3);
        pipe(p, QRectF(c.x() - u * 3.2, c.y() - u * 2.4, u * 0.8, u * 1.4));
        pipe(p, QRectF(c.x() + u * 2.4, c.y() - u * 2.4, u * 0.8, u * 1.4));
        drawBox(p, QRectF(c.x() - u * 1.5, c.y() + u * 1.6, u * 3.0, u * 2.0),
                QColor(230, 230, 230));
    };
    d["ozon"] = [](QPainter &p, const QRectF &r) {
        const qreal u = qMin(r.width(), r.height()) / 10.0;
        // The font for the large label is set here and stays on the painter, but drawDisplay
        // replaces it for the readout below.
        const QRectF box(r.center().x() - u * 3, r.center().y() - u * 3.8, u * 6, u * 7.6);
        drawBox(p, box, QColor(225, 230, 235));
        p.setPen(QPen(QColor(0, 120, 200), u * 0.2));
        QFont f("DejaVu Sans");
        f.setPixelSize(int(u * 1.8));
        f.setBold(true);
        p.setFont(f);
        p.drawText(box.adjusted(0, u, 0, -u * 3), Qt::AlignCenter, "O₃");
        drawDisplay(p, QRectF(box.left() + u, box.bottom() - u * 2.6, box.width() - u * 2, u * 1.2),
                    "ON");
    };
    d["vana_kuresel"] = [](QPainter &p, const QRectF &r) { drawValveBody(p, r, 0); };
    d["vana_kelebek"] = [](QPainter &p, const QRectF &r) { drawValveBody(p, r, 1); };
    d["cekvalf"] = [](QPainter &p, const QRectF &r) { drawValveBody(p, r, 2); };
    // drawLadder and drawCurves already match the Drawer signature, so they are stored directly
    // without a lambda.
    d["merdiven"] = drawLadder;
    d["supurge"] = [](QPainter &p, const QRectF &r) {
        const qreal u = qMin(r.width(), r.height()) / 10.0;
        const QPointF c = r.center();
        outline(p);
        p.setBrush(QColor(40, 90, 180));
        p.drawRoundedRect(QRectF(c.x() - u * 4, c.y() + u * 0.8, u * 8, u * 1.6), u * 0.6, u * 0.6);
        p.setBrush(QColor(30, 30, 30));
        for (int i = 0; i < 4; ++i)
            p.drawEllipse(QPointF(c.x() - u * 3 + i * u * 2, c.y() + u * 2.6), u * 0.5, u * 0.5);
        p.setPen(QPen(QColor(150, 150, 160), u * 0.5));
        p.drawLine(QPointF(c.x(), c.y() + u * 0.8), QPointF(c.x() + u * 2.5, c.y() - u * 4));
    };
    d["hortum"] = [](QPainter &p, const QRectF &r) {
        const qreal u = qMin(r.width(), r.height()) / 10.0;
        const QPointF c = r.center();
        p.setPen(QPen(QColor(30, 80, 170), u * 0.9));
        p.setBrush(Qt::NoBrush);
        // The four coils are drawn twice: first in a thick blue pen, then in a thin translucent
        // white pen that adds a highlight along each loop.
        for (int i = 0; i < 4; ++i)
            p.drawEllipse(c, u * (1.2 + i * 0.8), u * (1.0 + i * 0.7));
        p.setPen(QPen(QColor(255, 255, 255, 120), u * 0.15));
        for (int i = 0; i < 4; ++i)
            p.drawEllipse(c, u * (1.2 + i * 0.8), u * (1.0 + i * 0.7));
    };
    d["firca"] = [](QPainter &p, const QRectF &r) {
        const qreal u = qMin(r.width(), r.height()) / 10.0;
        const QPointF c = r.center();
        outline(p);
        p.setBrush(QColor(30, 110, 200));
        p.drawRect(QRectF(c.x() - u * 4, c.y() - u * 0.6, u * 8, u * 1.4));
        p.setPen(QPen(QColor(60, 60, 60), u * 0.2));
        for (qreal x = c.x() - u * 3.8; x < c.x() + u * 4; x += u * 0.4)
            p.drawLine(QPointF(x, c.y() + u * 0.8), QPointF(x, c.y() + u * 2.2));
        p.setPen(QPen(QColor(150, 150, 160), u * 0.5));
        p.drawLine(QPointF(c.x(), c.y() - u * 0.6), QPointF(c.x() + u * 1.5, c.y() - u * 4.5));
    };
    d["kepce"] = [](QPainter &p, const QRectF &r) {
        const qreal u = qMin(r.width(), r.height()) / 10.0;
        const QPointF c = r.center() + QPointF(-u, u * 0.5);
        outline(p);
        p.setBrush(QColor(240, 240, 240));
        p.drawEllipse(c, u * 3, u * 2.2);
        p.setPen(QPen(QColor(120, 120, 120), 0.8));
        // The mesh lines run every 0.5u across the ellipse and extend past its rim, so the scoop
        // shows a grid.
        for (qreal x = -u * 2.8; x < u * 3; x += u * 0.5)
            p.drawLine(c + QPointF(x, -u * 2), c + QPointF(x, u * 2));
        p.setPen(QPen(QColor(150, 150, 160), u * 0.5));
        p.drawLine(c + QPointF(u * 2.9, -u * 0.5), c + QPointF(u * 5.2, -u * 3.8));
    };
    d["sap"] = [](QPainter &p, const QRectF &r) {
        const qreal u = qMin(r.width(), r.height()) / 10.0;
        p.setPen(QPen(QColor(170, 175, 185), u * 0.9, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(r.left() + u, r.bottom() - u * 2),
                   QPointF(r.right() - u * 4, r.top() + u * 4));
        p.setPen(QPen(QColor(200, 205, 212), u * 0.6, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(r.right() - u * 4, r.top() + u * 4),
                   QPointF(r.right() - u, r.top() + u));
        p.setPen(QPen(QColor(30, 90, 180), u * 1.1));
        p.drawLine(QPointF(r.right() - u * 4.3, r.top() + u * 4.3),
                   QPointF(r.right() - u * 3.7, r.top() + u * 3.7));
    };
    d["robot"] = [](QPainter &p, const QRectF &r) {
        const qreal u = qMin(r.width(), r.height()) / 10.0;
        const QPointF c = r.center();
        outline(p);
        p.setBrush(QColor(30, 30, 35));
        p.drawRoundedRect(QRectF(c.x() - u * 4, c.y() + u * 0.6, u * 8, u * 1.8), u * 0.9, u * 0.9);
        p.setBrush(QColor(240, 240, 245));
        p.drawRoundedRect(QRectF(c.x() - u * 3.4, c.y() - u * 2.6, u * 6.8, u * 3.6), u * 1.4,
                          u * 1.4);
        p.setBrush(QColor(0, 150, 220));
        p.drawRoundedRect(QRectF(c.x() - u * 2.2, c.y() - u * 1.8, u * 4.4, u * 1.2), u * 0.4,
                          u * 0.4);
        p.setPen(QPen(kDark, u * 0.3));
        p.drawLine(QPointF(c.x(), c.y() - u * 2.6), QPointF(c.x() + u * 1.0, c.y() - u * 4.4));
    };
    d["bidon"] = [](QPainter &p, const QRectF &r) {
        const qreal u = qMin(r.width(), r.height()) / 10.0;
        const QRectF b(r.center().x() - u * 2.6, r.center().y() - u * 3.4, u * 5.2, u * 7.0);
        outline(p);
        p.setBrush(QColor(245, 245, 240, 235));
        p.drawRoundedRect(b, u * 0.8, u * 0.8);
        p.setBrush(QColor(120, 190, 120, 160));
        p.drawRect(QRectF(b.left() + u * 0.2, b.top() + u * 2.5, b.width() - u * 0.4,
                          b.height() - u * 2.8));
        p.setBrush(QColor(30, 90, 180));
        p.drawRect(QRectF(b.center().x() - u * 0.8, b.top() - u * 0.8, u * 1.6, u * 0.9));
        p.setPen(QPen(QColor(80, 80, 80), 1));
        // Four tick marks 1.4u apart along the left edge, drawn over the translucent fill level.
        for (int i = 1; i < 5; ++i)
            p.drawLine(QPointF(b.left(), b.top() + i * u * 1.4),
                       QPointF(b.left() + u * 0.8, b.top() + i * u * 1.4));
    };
    d["karistirici"] = [](QPainter &p, const QRectF &r) {
        const qreal u = qMin(r.width(), r.height()) / 10.0;
        const QPointF c = r.center();
        motor(p, QRectF(c.x() - u * 1.4, c.y() - u * 4.4, u * 2.8, u * 2.2), QColor(60, 80, 120));
        p.setPen(QPen(kSteel.darker(120), u * 0.4));
        p.drawLine(QPointF(c.x(), c.y() - u * 2.2), QPointF(c.x(), c.y() + u * 3.4));
        p.setBrush(kSteel);
        outline(p);
        p.drawEllipse(QPointF(c.x() - u * 1.0, c.y() + u * 3.4), u * 1.0, u * 0.35);
        p.drawEllipse(QPointF(c.x() + u * 1.0, c.y() + u * 3.4), u * 1.0, u * 0.35);
    };
    d["test"] = [](QPainter &p, const QRectF &r) {
        const qreal u = qMin(r.width(), r.height()) / 10.0;
        const QPointF c = r.center();
        const QColor tints[] = {QColor(250, 240, 120), QColor(250, 170, 90), QColor(230, 80, 80),
                                QColor(240, 150, 200), QColor(200, 60, 150)};
        for (int i = 0; i < 5; ++i) {
            outline(p);
            p.setBrush(tints[i]);
            p.drawRect(QRectF(c.x() - u * 4 + i * u * 1.6, c.y() - u * 3.2, u * 1.2, u * 1.2));
        }
        for (int i = 0; i < 2; ++i) {
            const QRectF tube(c.x() - u * 2.4 + i * u * 3.2, c.y() - u * 1.4, u * 1.6, u * 4.8);
            p.setBrush(QColor(255, 255, 255, 200));
            p.drawRoundedRect(tube, u * 0.6, u * 0.6);
            p.setBrush(i ? QColor(240, 150, 200) : QColor(250, 200, 80));
            p.drawRoundedRect(tube.adjusted(u * 0.15, u * 2.2, -u * 0.15, -u * 0.15), u * 0.5,
                              u * 0.5);
        }
    };
    d["pano"] = [](QPainter &p, const QRectF &r) {
        const qreal u = qMin(r.width(), r.height()) / 10.0;
        const QRectF box(r.center().x() - u * 3.2, r.center().y() - u * 4.0, u * 6.4, u * 8.0);
        drawBox(p, box, QColor(225, 225, 220), u * 0.3);
        const QColor lamps[] = {QColor(40, 180, 60), QColor(230, 40, 40), QColor(240, 190, 0)};
        // Three lamps and three knobs share columns 1.8u apart; the readout sits below them.
        for (int i = 0; i < 3; ++i) {
            p.setBrush(lamps[i]);
            p.drawEllipse(QPointF(box.left() + u * 1.4 + i * u * 1.8, box.top() + u * 1.4), u * 0.6,
                          u * 0.6);
            p.setBrush(QColor(60, 60, 60));
            p.drawEllipse(QPointF(box.left() + u * 1.4 + i * u * 1.8, box.top() + u * 3.2), u * 0.7,
                          u * 0.7);
        }
        drawDisplay(p, QRectF(box.left() + u, box.top() + u * 4.6, box.width() - u * 2, u * 1.4),
                    "08:30");
    };
    d["set"] = [](QPainter &p, const QRectF &r) {
        const qreal u = qMin(r.width(), r.height()) / 10.0;
        const QPointF c = r.center();
        p.setBrush(QColor(190, 140, 80));
        outline(p);
        p.drawRect(QRectF(c.x() - u * 4.4, c.y() + u * 2.6, u * 8.8, u * 1.0)); // pallet
        drawBox(p, QRectF(c.x() - u * 4.2, c.y() - u * 1.6, u * 4.0, u * 4.2),
                QColor(200, 170, 120), 1);
        drawBox(p, QRectF(c.x(), c.y() - u * 0.4, u * 4.2, u * 3.0), QColor(200, 170, 120), 1);
        // The filter is drawn last, above the two cartons and centred over the left one, so it
        // overlaps them.
        drawFilter(p, QRectF(c.x() - u * 3.0, c.y() - u * 5.2, u * 5, u * 5), QColor(40, 110, 190),
                   0);
    };
    d["logo"] = [](QPainter &p, const QRectF &r) {
        QLinearGradient g(r.topLeft(), r.topRight());
        g.setColorAt(0, kBlue);
        g.setColorAt(1, kWater);
        p.fillRect(r, g);
        QFont f("DejaVu Sans");
        f.setBold(true);
        f.setPixelSize(int(r.height() * 0.55));
        p.setFont(f);
        p.setPen(Qt::white);
        // The text starts 0.4 heights from the left. The three cubic waves start 2.2 heights and
        // end 0.4 heights from the right edge, stacked at 30 %, 50 % and 70 % of the height.
        p.drawText(r.adjusted(r.height() * 0.4, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft,
                   "ORVAK");
        p.setPen(QPen(QColor(255, 255, 255, 160), r.height() * 0.06));
        for (int i = 0; i < 3; ++i) {
            QPainterPath w;
            const qreal y = r.top() + r.height() * (0.3 + i * 0.2);
            w.moveTo(r.right() - r.height() * 2.2, y);
            w.cubicTo(r.right() - r.height() * 1.8, y - r.height() * 0.12,
                      r.right() - r.height() * 1.4, y + r.height() * 0.12,
                      r.right() - r.height() * 0.4, y);
            p.drawPath(w);
        }
    };
    d["egri"] = drawCurves;
    // Each generated lambda captures v by value, so each key keeps its own variant after the loop
    // ends.
    for (int v = 1; v <= 6; ++v)
        d[QString("havuz%1").arg(v)] = [v](QPainter &p, const QRectF &r) {
            drawPoolScene(p, r, v);
        };
    for (int v = 1; v <= 3; ++v)
        d[QString("akis%1").arg(v)] = [v](QPainter &p, const QRectF &r) { drawScheme(p, r, v); };
    // Small icons of the pages.
    d["ikon_grup"] = [](QPainter &p, const QRectF &r) { // a folder
        p.setPen(QPen(QColor(150, 110, 20), 1));
        p.setBrush(QColor(250, 210, 90));
        p.drawRect(r.adjusted(1, r.height() * 0.3, -1, -1));
        p.drawRect(
            QRectF(r.left() + 1, r.top() + r.height() * 0.15, r.width() * 0.45, r.height() * 0.18));
    };
    d["ikon_urun"] = [](QPainter &p, const QRectF &r) { // a sheet with lines
        p.setPen(QPen(QColor(60, 70, 90), 1));
        p.setBrush(Qt::white);
        p.drawRect(r.adjusted(r.width() * 0.18, 1, -r.width() * 0.18, -1));
        p.setPen(QPen(kBlue, 1));
        for (int i = 1; i < 5; ++i)
            p.drawLine(QPointF(r.left() + r.width() * 0.3, r.top() + r.height() * i / 5.5),
                       QPointF(r.right() - r.width() * 0.3, r.top() + r.height() * i / 5.5));
    };
    d["ikon_sayfa0"] = [](QPainter &p, const QRectF &r) { // a page
        p.setPen(QPen(QColor(90, 90, 90), 1));
        p.setBrush(Qt::white);
        p.drawRect(r.adjusted(r.width() * 0.2, 1, -r.width() * 0.2, -1));
    };
    d["ikon_sayfa1"] = [](QPainter &p, const QRectF &r) { // a page cut by a break line
        p.setPen(QPen(QColor(90, 90, 90), 1));
        p.setBrush(Qt::white);
        p.drawRect(r.adjusted(r.width() * 0.2, 1, -r.width() * 0.2, -1));
        p.setPen(QPen(QColor(220, 0, 0), 2, Qt::DashLine));
        p.drawLine(QPointF(r.left(), r.center().y()), QPointF(r.right(), r.center().y()));
    };
    d["ikon_sil"] = [](QPainter &p, const QRectF &r) { // a red cross
        // The stroke width is a sixth of the icon width but at least 2 px, so small icons still
        // show the cross.
        p.setPen(
            QPen(QColor(210, 0, 0), qMax<qreal>(2, r.width() / 6), Qt::SolidLine, Qt::RoundCap));
        const QRectF a =
            r.adjusted(r.width() * 0.22, r.height() * 0.22, -r.width() * 0.22, -r.height() * 0.22);
        p.drawLine(a.topLeft(), a.bottomRight());
        p.drawLine(a.topRight(), a.bottomLeft());
    };
    d["ikon_yazi"] = [](QPainter &p, const QRectF &r) { // a pencil over a line
        p.setPen(QPen(QColor(40, 40, 40), 1));
        p.drawLine(QPointF(r.left() + 1, r.bottom() - 2), QPointF(r.right() - 1, r.bottom() - 2));
        // The pencil is a single thick line whose width scales with the icon but stays at least 2
        // px.
        p.setPen(QPen(QColor(230, 160, 0), qMax<qreal>(2, r.width() / 5)));
        p.drawLine(QPointF(r.left() + r.width() * 0.25, r.bottom() - r.height() * 0.25),
                   QPointF(r.right() - r.width() * 0.15, r.top() + r.height() * 0.15));
    };
    return d;
}

// Builds the table on the first call and returns the same instance afterwards. The function-local
// static is initialised once, and the language serialises concurrent first calls.
const QHash<QString, Drawer> &allDrawers()
{
    static const QHash<QString, Drawer> d = drawers();
    return d;
}

} // namespace

QStringList pictureKinds()
{
    // QHash iteration order is unspecified, so the keys are sorted to give callers a stable list.
    QStringList k = allDrawers().keys();
    k.sort();
    return k;
}

bool isPictureKind(const QString &kind)
{
    return allDrawers().contains(kind);
}

// Returns a null QImage when the kind is unknown or when either dimension is zero or negative.
// Scenes (havuz*, akis*, logo) and icons (ikon_*) are drawn over the whole image on white. Every
// other kind is drawn inset on a white-to-pale-blue gradient, with a caption band when a caption
// is given.
QImage drawPicture(const QString &kind, const QSize &size, const QString &caption)
{
    const auto it = allDrawers().constFind(kind);
    if (it == allDrawers().constEnd() || size.isEmpty())
        return {};
    // Format_RGB32 has no alpha, and a new QImage's pixels are not initialised, so each branch
    // below fills the whole image before drawing.
    QImage img(size, QImage::Format_RGB32);
    // egri does not match these prefixes, so the chart takes the inset path with the gradient and
    // the caption band.
    const bool scene = kind.startsWith("havuz") || kind.startsWith("akis") || kind == "logo";
    const bool icon = kind.startsWith("ikon_");
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    if (scene || icon) {
        img.fill(Qt::white);
        it.value()(p, QRectF(QPointF(0, 0), QSizeF(size)));
    } else {
        QLinearGradient bg(0, 0, 0, size.height());
        bg.setColorAt(0, Qt::white);
        bg.setColorAt(1, QColor(224, 236, 248));
        p.fillRect(img.rect(), bg);
        // The band is 14 % of the image height, with a minimum of 14 px, or absent when there is
        // no caption. At 300 px tall the band is 42 px and the text 26 px.
        const qreal captionH = caption.isEmpty() ? 0 : qMax(14.0, size.height() * 0.14);
        // The drawing area keeps 6 % side margins and a 5 % top margin, and ends 5 % above the
        // band. For a 400×300 image with a caption it spans x 24–376 and y 15–243, and the band
        // starts at y 258.
        const QRectF area(size.width() * 0.06, size.height() * 0.05, size.width() * 0.88,
                          size.height() * 0.9 - captionH);
        it.value()(p, area);
        if (captionH > 0) {
            const QRectF band(0, size.height() - captionH, size.width(), captionH);
            p.fillRect(band, kBlue);
            QFont f("DejaVu Sans");
            f.setBold(true);
            f.setPixelSize(int(captionH * 0.62));
            p.setFont(f);
            p.setPen(Qt::white);
            p.drawText(band, Qt::AlignCenter, caption);
        }
    }
    // Scenes of these two prefixes get the caption as an overlay instead: a translucent black copy
    // offset 2 px right and down as a shadow, then white text. The font is 1/16 of the height, at
    // least 12 px. The logo and icons ignore the caption.
    if (!caption.isEmpty() && (kind.startsWith("havuz") || kind.startsWith("akis"))) {
        QFont f("DejaVu Sans");
        f.setBold(true);
        f.setPixelSize(qMax(12, size.height() / 16));
        p.setFont(f);
        p.setPen(QColor(0, 0, 0, 120));
        p.drawText(QRectF(img.rect()).adjusted(12, 12, -10, -10), Qt::AlignLeft | Qt::AlignTop,
                   caption);
        p.setPen(Qt::white);
        p.drawText(QRectF(img.rect()).adjusted(10, 10, -12, -12), Qt::AlignLeft | Qt::AlignTop,
                   caption);
    }
    // The painter is bound to img, so painting is ended before the image is returned.
    p.end();
    img.setDotsPerMeterX(3780); // 96 dpi, written as the JFIF density
    img.setDotsPerMeterY(3780);
    return img;
}
