#pragma once

#include "poolcalc/pumpchart.h"

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QWidget>

#include <optional>

// The performance chart of the pump chosen in the pump selector: head (mSS)
// against flow (m³/saat) with scales, grid lines and a legend, and the duty
// point of the calculation marked on the curve.
class PumpCurveChart : public QWidget
{
    Q_OBJECT
public:
    explicit PumpCurveChart(QWidget *parent = nullptr);

    // Shows a pump's curve (the points as the catalogue gives them) and its
    // duty point; an empty curve clears the chart.
    void setPump(const QString &name, const QList<pool::CurvePoint> &curve,
                 std::optional<pool::CurvePoint> duty);
    void clear();
    // The plant's system curve as one of `pumps` pumps in parallel sees it
    // (head against the flow of one pump) and where the pump's curve meets it;
    // set after setPump, cleared by it.
    void setSystem(const QList<pool::CurvePoint> &perPump, std::optional<pool::CurvePoint> meeting,
                   int pumps);
    const QList<pool::CurvePoint> &systemCurve() const { return m_system; }
    std::optional<pool::CurvePoint> meeting() const { return m_meeting; }

    const QList<pool::CurvePoint> &curve() const { return m_curve; }
    std::optional<pool::CurvePoint> duty() const { return m_duty; }
    const pool::ChartAxis &flowAxis() const { return m_flowAxis; }
    const pool::ChartAxis &headAxis() const { return m_headAxis; }
    // The legend lines: the pump, the duty point, then the system curve and
    // where the pump meets it.
    QStringList legend() const;
    // Where a point of the curve is drawn, in widget coordinates.
    QPointF pointAt(const pool::CurvePoint &p) const;
    QRectF plotArea() const;

    QSize sizeHint() const override { return {360, 260}; }
    QSize minimumSizeHint() const override { return {240, 180}; }

    static QString flowTitle();
    static QString headTitle();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_name;
    QList<pool::CurvePoint> m_curve;
    std::optional<pool::CurvePoint> m_duty;
    pool::ChartAxis m_flowAxis;
    pool::ChartAxis m_headAxis;
    QList<pool::CurvePoint> m_system;
    std::optional<pool::CurvePoint> m_meeting;
    int m_pumps = 1;

    void fitAxes();
};
