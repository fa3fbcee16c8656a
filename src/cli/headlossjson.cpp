/*
 * Converts a calculation's head loss into JSON and applies a JSON hydraulics object back onto the
 * calculation. headLossJson reads the model and the pump operation computed from that same model.
 * applyHydraulicsJson checks a copy of the current settings field by field and stores it only when
 * every given field passes, so a bad value leaves the calculation unchanged. A failure is thrown
 * as BadValue carrying a Turkish message and caught once at the end.
 */
#include "cli/headlossjson.h"

#include "poolcalc/headloss.h"

#include <QJsonArray>

#include <algorithm>
#include <cmath>

using namespace pool;
using namespace Qt::StringLiterals;

QJsonObject headLossJson(const CalculationState &calc)
{
    const HeadLossModel model = headLossModel(calc);
    QJsonArray runs;
    for (const PipeRunLoss &r : model.runs) {
        runs.append(QJsonObject{{"row", r.row},
                                {"flow", r.flow},
                                {"lines", r.lines},
                                {"outerDiameter", r.outerDiameter},
                                {"innerDiameter", r.innerDiameter},
                                {"length", r.length},
                                {"velocity", r.velocity},
                                {"reynolds", r.reynolds},
                                {"frictionFactor", r.frictionFactor},
                                {"k", r.k},
                                {"loss", r.loss}});
    }
    // pumpOperation takes the same model as the runs above, so the curve and the duty point belong
    // to the figures printed.
    const PumpOperation op = pumpOperation(calc, model);
    QJsonArray curve;
    for (const CurvePoint &p : op.curve)
        curve.append(QJsonArray{p.flow, p.head});
    // The duty point stays null unless its status is Met.
    QJsonValue duty = QJsonValue::Null;
    if (op.duty.status == DutyStatus::Met)
        duty = QJsonObject{{"flow", op.duty.point.flow}, {"head", op.duty.point.head}};
    return QJsonObject{{"waterTemperature", model.settings.waterTemperature},
                       {"kinematicViscosity", model.kinematicViscosity},
                       {"roughness", model.settings.roughness},
                       {"runs", runs},
                       {"filterLoss", model.filterLoss},
                       {"heaterLoss", model.heaterLoss},
                       {"staticLift", model.staticLift},
                       {"requiredHead", model.requiredHead},
                       {"pumpCurve", curve},
                       {"pumps", op.pumps},
                       {"dutyPoint", duty}};
}

namespace
{

// Thrown only within this file, to leave the validation at the first bad field.
struct BadValue {
    QString message;
};

// Accepts only a finite JSON number in the closed range from minimum to maximum, so a string such
// as "25" is not a number. With 0 and 100, a value of 100 passes and 100.5 throws.
double numberIn(const QJsonValue &v, const QString &where, double minimum, double maximum)
{
    if (!v.isDouble() || !std::isfinite(v.toDouble()))
        throw BadValue{u"hydraulics."_s + where + u" bir sayı olmalı."_s};
    const double x = v.toDouble();
    if (x < minimum || x > maximum)
        throw BadValue{u"hydraulics."_s + where + u" "_s + QString::number(minimum) + u" ile "_s +
                       QString::number(maximum) + u" arasında olmalı."_s};
    return x;
}

// An absent key leaves out unchanged. A present one must be an array of exactly three numbers,
// each between 0 and kMaxEquipmentLoss. The index is named in the message, for example
// filterLoss[1].
void threeLosses(const QJsonObject &o, const QString &key, std::array<double, 3> &out)
{
    if (!o.contains(key))
        return;
    const QJsonValue v = o.value(key);
    if (!v.isArray() || v.toArray().size() != 3)
        throw BadValue{u"hydraulics."_s + key + u" üç sayılık bir dizi olmalı."_s};
    for (int i = 0; i < 3; ++i)
        out[size_t(i)] = numberIn(v.toArray().at(i), key + u"["_s + QString::number(i) + u"]"_s,
                                  0, kMaxEquipmentLoss);
}

} // namespace

QString applyHydraulicsJson(CalculationState &calc, const QJsonValue &value)
{
    if (!value.isObject())
        return u"hydraulics bir nesne olmalı."_s;
    const QJsonObject o = value.toObject();
    static const QStringList known{u"waterTemperature"_s, u"pressureClass"_s, u"roughness"_s,
                                   u"elbowsPerMetre"_s,   u"filterLoss"_s,    u"heaterLoss"_s,
                                   u"staticLift"_s};
    HydraulicSettings s = calc.hydraulicSettings();
    try {
        // Every key is checked before any value is read, so a misspelt key is rejected instead of
        // being ignored.
        for (const QString &k : o.keys()) {
            if (!known.contains(k))
                throw BadValue{u"hydraulics: bilinmeyen alan \""_s + k + u"\"."_s};
        }
        if (o.contains(u"waterTemperature"_s))
            s.waterTemperature = numberIn(o.value(u"waterTemperature"_s), u"waterTemperature"_s,
                                          kMinWaterTemperature, kMaxWaterTemperature);
        if (o.contains(u"pressureClass"_s)) {
            const double pn = numberIn(o.value(u"pressureClass"_s), u"pressureClass"_s, 0, 100);
            // Checks both that the truncated value is a listed class and that it has no fraction.
            // So 10 passes, while 10.5 truncates to 10 but fails the floor test.
            if (std::find(kPipePressureClasses.begin(), kPipePressureClasses.end(), int(pn)) ==
                    kPipePressureClasses.end() ||
                pn != std::floor(pn))
                throw BadValue{u"hydraulics.pressureClass 6, 10 ya da 16 olmalı."_s};
            s.pressureClass = int(pn);
        }
        if (o.contains(u"roughness"_s))
            s.roughness = numberIn(o.value(u"roughness"_s), u"roughness"_s, 0, kMaxRoughness);
        if (o.contains(u"elbowsPerMetre"_s))
            s.elbowsPerMetre = numberIn(o.value(u"elbowsPerMetre"_s), u"elbowsPerMetre"_s, 0,
                                        kMaxElbowsPerMetre);
        // These write into the copy s, so a failure on a later element leaves the stored settings
        // untouched.
        threeLosses(o, u"filterLoss"_s, s.filterLoss);
        threeLosses(o, u"heaterLoss"_s, s.heaterLoss);
        if (o.contains(u"staticLift"_s))
            s.staticLift =
                numberIn(o.value(u"staticLift"_s), u"staticLift"_s, 0, kMaxEquipmentLoss);
    } catch (const BadValue &e) {
        return e.message;
    }
    // Reached only when nothing was thrown, so the settings change all at once or not at all.
    calc.setHydraulicSettings(s);
    return QString();
}
