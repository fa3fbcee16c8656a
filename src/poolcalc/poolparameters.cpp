/*
 * Holds the pool block of a calculation and the rules of the dialog that fills it. PoolGeometry
 * describes one pool and derives its surface, volume and perimeter from width, length and depth.
 * PoolParameters gathers the main, child and massage pools with the chosen options and converts to
 * and from a fixed-size byte block using the shared put/get helpers. The dialog collects a
 * PoolParametersInput, canAccept decides whether that input is complete, and buildPoolParameters
 * turns it into the block with rounded totals. The remaining functions supply option lists,
 * per-shape measure rules, and conversion of the offer date to and from a day count.
 */
#include "poolcalc/poolparameters.h"

#include "foundation/cp1254.h"
#include "foundation/numfmt.h"
#include "poolcalc/recordbytes.h"

#include <QDateTime>
#include <QTimeZone>

#include <cmath>

#include <numbers>

using namespace Qt::StringLiterals;

namespace pool
{

using namespace poolrec;

void PoolGeometry::computeDerived()
{
    // For a rectangle 4 wide, 10 long and 1.5 deep this gives surface 40, volume 60 and perimeter
    // 28; Other and Absent shapes fall to the default and keep the values already stored.
    switch (shape) {
    case Rectangle:
        surface = width * length;
        volume = width * length * depth;
        perimeter = 2 * (width + length);
        break;
    case Circle: {
        // Width holds the diameter, so width 2 gives r = 1, a surface of about 3.14 and a
        // perimeter of about 6.28.
        const double r = width / 2;
        surface = std::numbers::pi * r * r;
        volume = std::numbers::pi * r * r * depth;
        perimeter = std::numbers::pi * width;
        break;
    }
    default:
        break; // typed by the user
    }
}

QByteArray PoolGeometry::toBytes() const
{
    // The shape goes in byte 0 and bytes 1 to 7 stay zero; the six doubles follow at 8-byte steps
    // from offset 8 and end exactly at kSize (56).
    QByteArray buf(kSize, '\0');
    buf[0] = char(shape);
    putDouble(buf, 8, width);
    putDouble(buf, 16, length);
    putDouble(buf, 24, depth);
    putDouble(buf, 32, surface);
    putDouble(buf, 40, volume);
    putDouble(buf, 48, perimeter);
    return buf;
}

PoolGeometry PoolGeometry::fromBytes(const char *data)
{
    // The caller must supply kSize readable bytes at data; the offsets are the same as those
    // written by toBytes.
    PoolGeometry g;
    g.shape = quint8(data[0]);
    g.width = getDouble(data, 8);
    g.length = getDouble(data, 16);
    g.depth = getDouble(data, 24);
    g.surface = getDouble(data, 32);
    g.volume = getDouble(data, 40);
    g.perimeter = getDouble(data, 48);
    return g;
}

const PoolGeometry &PoolParameters::pool(int index) const
{
    // Any index other than 1 or 2, negative ones included, gives the main pool.
    return index == 1 ? childPool : index == 2 ? massagePool : mainPool;
}

QByteArray PoolParameters::toBytes() const
{
    // Bytes 1 to 23 and 237 to 239 stay zero; the three pool records take 56 bytes each from
    // offset 56, up to 224 where the single-byte options begin.
    QByteArray buf(kSize, '\0');
    buf[0] = char(mainShape);
    putDouble(buf, 24, mainDepth);
    putDouble(buf, 32, totalSurface);
    putDouble(buf, 40, totalVolume);
    putDouble(buf, 48, totalPerimeter);
    putBytes(buf, 56, mainPool.toBytes());
    putBytes(buf, 112, childPool.toBytes());
    putBytes(buf, 168, massagePool.toBytes());
    buf[224] = char(calcMethod);
    buf[225] = char(overflowSystem);
    buf[226] = char(overflowKind);
    buf[227] = char(poolConstruction);
    buf[228] = char(filterMediaLayers);
    buf[229] = char(tseDisinfection);
    buf[230] = char(waterKind);
    buf[231] = char(discountApplication);
    putInt32(buf, 232, poolTypeIndex);
    buf[236] = char(hasDrainageManhole);
    putDouble(buf, 240, offerDate);
    // The tracking code is encoded to the fixed length kTrackingCodeLength, starting at offset
    // 248.
    putBytes(buf, 248, cp1254::encodeShortString(trackingCode, kTrackingCodeLength));
    return buf;
}

std::optional<PoolParameters> PoolParameters::fromBytes(const QByteArray &bytes)
{
    // A block longer than kSize is accepted and its extra bytes are ignored; only a shorter one is
    // refused.
    if (bytes.size() < kSize)
        return std::nullopt;
    const char *d = bytes.constData();
    PoolParameters p;
    p.mainShape = quint8(d[0]);
    p.mainDepth = getDouble(d, 24);
    p.totalSurface = getDouble(d, 32);
    p.totalVolume = getDouble(d, 40);
    p.totalPerimeter = getDouble(d, 48);
    p.mainPool = PoolGeometry::fromBytes(d + 56);
    p.childPool = PoolGeometry::fromBytes(d + 112);
    p.massagePool = PoolGeometry::fromBytes(d + 168);
    p.calcMethod = quint8(d[224]);
    p.overflowSystem = quint8(d[225]);
    p.overflowKind = quint8(d[226]);
    p.poolConstruction = quint8(d[227]);
    p.filterMediaLayers = quint8(d[228]);
    p.tseDisinfection = quint8(d[229]);
    p.waterKind = quint8(d[230]);
    p.discountApplication = quint8(d[231]);
    p.poolTypeIndex = getInt32(d, 232);
    p.hasDrainageManhole = quint8(d[236]);
    p.offerDate = getDouble(d, 240);
    p.trackingCode = cp1254::decodeShortString(d + 248, kTrackingCodeLength);
    return p;
}

bool canAccept(const PoolParametersInput &in)
{
    // The main pool must always be complete, because hasMeasures checks only the derived surface,
    // volume and perimeter.
    if (!in.mainPool.hasMeasures())
        return false;
    // Depth is checked on its own: under the TSE method a main pool with zero depth still passes
    // if its derived values are positive.
    if (in.calcMethod != MethodTse && !(in.mainPool.depth > 0))
        return false;
    // Only the pools that are ticked: an unticked pool is dropped when the
    // block is built, whatever its record kept from the time it was ticked.
    if (in.hasChildPool && !in.childPool.hasMeasures())
        return false;
    if (in.hasMassagePool && !in.massagePool.hasMeasures())
        return false;
    return true;
}

PoolParameters buildPoolParameters(const PoolParametersInput &in, QString *typeText)
{
    const auto r2 = [](double x) { return num::roundDecimals(x, 2); };
    PoolParameters p;
    p.mainPool = in.mainPool;
    // An unticked pool is replaced by an empty Absent record, so stale measures never reach the
    // totals.
    p.childPool = in.hasChildPool ? in.childPool : PoolGeometry{Absent};
    p.massagePool = in.hasMassagePool ? in.massagePool : PoolGeometry{Absent};
    // A ticked pool whose record still says Absent becomes a rectangle, so present() is true and
    // its measures are counted.
    if (in.hasChildPool && p.childPool.shape == Absent)
        p.childPool.shape = Rectangle;
    if (in.hasMassagePool && p.massagePool.shape == Absent)
        p.massagePool.shape = Rectangle;
    p.mainShape = p.mainPool.shape;
    p.mainDepth = r2(p.mainPool.depth);
    // Each term is rounded to two decimals before it is added, and the sum is rounded again; for
    // example, a main surface of 40.123 and a child surface of 12.348 give 40.12 + 12.35 = 52.47.
    const auto sum = [&](double PoolGeometry::*field) {
        double total = r2(p.mainPool.*field);
        total += r2(p.childPool.present() ? p.childPool.*field : 0.0);
        total += r2(p.massagePool.present() ? p.massagePool.*field : 0.0);
        return r2(total);
    };
    p.totalSurface = sum(&PoolGeometry::surface);
    p.totalVolume = sum(&PoolGeometry::volume);
    p.totalPerimeter = sum(&PoolGeometry::perimeter);
    p.calcMethod = quint8(in.calcMethod);
    p.overflowSystem = quint8(in.overflowSystem);
    p.overflowKind = quint8(in.overflowKind);
    p.poolConstruction = quint8(in.poolConstruction);
    p.filterMediaLayers = quint8(in.filterMediaLayers);
    p.tseDisinfection = quint8(in.tseDisinfection);
    p.waterKind = quint8(in.waterKind);
    p.poolTypeIndex = in.poolTypeIndex;
    p.hasDrainageManhole = in.hasDrainageManhole ? 1 : 0;
    // The discount application always starts at 0 here; offerDate and trackingCode keep their
    // defaults of zero and empty.
    p.discountApplication = 0;
    // typeText may be null; for an index outside the method's list it receives an empty string.
    if (typeText)
        *typeText = poolTypeText(in.calcMethod, in.poolTypeIndex);
    return p;
}

QStringList poolTypeList(int calcMethod)
{
    // The TSE list has seven entries and the general list nine; a pool type index is a position in
    // the list of its method.
    if (calcMethod == MethodTse)
        return {u"Atlama Havuzları"_s, u"Derin Havuzlar"_s,
                u"Sığ Havuzlar"_s,     u"Çocuk Havuzları"_s,
                u"Masaj Havuzları"_s,  u"Terapi Havuzları"_s,
                u"Şok Havuzları"_s};
    return {u"Olimpik ve Müsabaka Havuzları"_s,
            u"Yarı Olimpik ve Kondisyon Havuzları"_s,
            u"Umuma Ait Havuzlar"_s,
            u"Özel Ev Havuzları"_s,
            u"Çocuk Havuzları"_s,
            u"Masaj Havuzları"_s,
            u"Terapik Havuzlar"_s,
            u"Şok Havuzları"_s,
            u"Ayak Yıkama havuzları"_s};
}

int defaultPoolTypeIndex(int calcMethod)
{
    // Both defaults point into the method's own list: 1 for TSE and 2 for the general method.
    return calcMethod == MethodTse ? 1 : 2;
}

QString poolTypeText(int calcMethod, int poolTypeIndex)
{
    const QStringList list = poolTypeList(calcMethod);
    // A negative or too-large index gives an empty string rather than an error.
    return poolTypeIndex >= 0 && poolTypeIndex < list.size() ? list.at(poolTypeIndex) : QString();
}

QString circulationTimeHint(int poolTypeIndex)
{
    QString hint;
    // Indices 0 and 1 share the same hint; every index from 5 up, and any negative one, falls to
    // the default.
    switch (poolTypeIndex) {
    case 0:
    case 1:
        hint = u"4"_s;
        break;
    case 2:
        hint = u"5-6"_s;
        break;
    case 3:
        hint = u"7-8"_s;
        break;
    case 4:
        hint = u"1-2"_s;
        break;
    default:
        hint = u"1"_s;
    }
    return u"Sirkülasyon Süresi "_s + hint + u" saat olabilir."_s;
}

double defaultCirculationTime(int poolTypeIndex)
{
    // Returns the upper end of the range that circulationTimeHint shows for the same index; for
    // example, 2 gives 6 against "5-6".
    switch (poolTypeIndex) {
    case 0:
    case 1:
        return 4;
    case 2:
        return 6;
    case 3:
        return 8;
    case 4:
        return 2;
    default:
        return 1;
    }
}

QStringList parameterOptions(const QString &name)
{
    // An unknown list name gives an empty list.
    if (name == u"cbHesap"_s)
        return {u"TSE 11899"_s, u"Genel Yöntem"_s};
    if (name == u"cbTSEKO"_s)
        return {u"Klorlu Sistem"_s, u"Ozonlu Sistem"_s};
    if (name == u"cbSu"_s)
        return {u"Tatlı Su"_s, u"Deniz Suyu"_s};
    if (name == u"cbTasma"_s)
        return {u"Taşmalı"_s, u"Skimmerli"_s};
    if (name == u"cbSavak"_s)
        return {u"Yandan Savak"_s, u"Üstten Taşma"_s};
    if (name == u"cbHavuzTur"_s)
        return {u"Beton"_s, u"Liner"_s};
    if (name == u"cbFiltre"_s)
        return {u"Tek Katmanlı Kum Filtresi"_s,
                u"Çok Katmanlı Kum Filtresi"_s};
    return {};
}

MeasureUse measureUse(PoolShape shape, Measure measure)
{
    // Width is unused only for Other, length is typed only for a rectangle, and depth is always
    // typed.
    switch (measure) {
    case Measure::Width:
        return shape == Other ? MeasureUse::Unused : MeasureUse::Typed;
    case Measure::Length:
        return shape == Rectangle ? MeasureUse::Typed : MeasureUse::Unused;
    case Measure::Depth:
        return MeasureUse::Typed;
    case Measure::Surface:
    case Measure::Volume:
    case Measure::Perimeter:
        break;
    }
    // Surface, volume and perimeter are typed for Other and computed for every other shape, Absent
    // included.
    return shape == Other ? MeasureUse::Typed : MeasureUse::Computed;
}

double measureOf(const PoolGeometry &pool, Measure measure)
{
    switch (measure) {
    case Measure::Width:
        return pool.width;
    case Measure::Length:
        return pool.length;
    case Measure::Depth:
        return pool.depth;
    case Measure::Surface:
        return pool.surface;
    case Measure::Volume:
        return pool.volume;
    case Measure::Perimeter:
        break;
    }
    // Perimeter falls through the switch to this return, so every path yields a value.
    return pool.perimeter;
}

double setMeasure(PoolGeometry &pool, Measure measure, double value)
{
    switch (measure) {
    case Measure::Width:
        // The clamped value is both stored and returned, so 6000 becomes 5000 and -3 becomes 0.
        pool.width = value = qBound(0.0, value, kMaxMeasure);
        break;
    case Measure::Length:
        pool.length = value = qBound(0.0, value, kMaxMeasure);
        break;
    case Measure::Depth:
        pool.depth = value = qBound(0.0, value, kMaxMeasure);
        break;
    case Measure::Surface:
        // Derived values are stored as given; for a rectangle or circle the computeDerived call
        // below replaces them, and only Other keeps them, yet the function still returns the value
        // passed in.
        pool.surface = value;
        break;
    case Measure::Volume:
        pool.volume = value;
        break;
    case Measure::Perimeter:
        pool.perimeter = value;
        break;
    }
    // Runs after every write, so the derived values always follow the current dimensions.
    pool.computeDerived();
    return value;
}

bool overflowSystemChoosable(int calcMethod)
{
    return calcMethod != MethodTse;
}

QString registerDimensionsText(const PoolGeometry &g)
{
    // The pattern writes each measure with up to two decimals, joined by "x" in the order width,
    // length, depth.
    const QString pattern = u"0.##"_s;
    return num::formatFloat(pattern, g.width) + QLatin1Char('x') +
           num::formatFloat(pattern, g.length) + QLatin1Char('x') +
           num::formatFloat(pattern, g.depth);
}

static const QDateTime &dayZero()
{
    // Built once on first use and then shared by both conversions.
    static const QDateTime zero(QDate(1899, 12, 30), QTime(0, 0), Qt::UTC);
    return zero;
}

double toDayNumber(const QDateTime &when)
{
    // The date and time fields are reinterpreted as UTC, so neither a zone offset nor daylight
    // saving changes the count; a time of noon adds 0.5 to the day number.
    const QDateTime local(when.date(), when.time(), Qt::UTC);
    return double(dayZero().msecsTo(local)) / 86400000.0;
}

QDateTime fromDayNumber(double days)
{
    // A day number read from a file may be anything; beyond the calendar it
    // gives no date (and no overflow in the conversion to milliseconds).
    if (!std::isfinite(days) || std::fabs(days) > 3.0e6)
        return QDateTime();
    // Rounds to the nearest millisecond, half away from zero for negative days too; the 3.0e6-day
    // bound keeps the product near 2.6e14 ms, well inside qint64.
    const QDateTime utc = dayZero().addMSecs(qint64(days * 86400000.0 + (days < 0 ? -0.5 : 0.5)));
    // Rebuilt from the date and time fields as local time, the reverse of the reinterpretation in
    // toDayNumber.
    return QDateTime(utc.date(), utc.time());
}

} // namespace pool
