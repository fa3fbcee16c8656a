/*
 * Tests the pool parameter model: how each shape derives surface, volume and perimeter, which
 * inputs can be accepted, and how an input is turned into a parameter block with rounded totals
 * and dropped unticked pools. It also pins the exact byte layouts of the 280-byte parameter block
 * and the 624-byte equipment slot and checks that each reads back equal to what was written. The
 * rest covers pool type lists and hints, the fresh fixed slot list, which measures each shape lets
 * the user type, and the 0..5000 limit on typed lengths. The helpers read raw values at byte
 * offsets and build Rectangle or Other geometries for the cases.
 */
#include "foundation/cp1254.h"
#include "poolcalc/equipmentslot.h"
#include "poolcalc/poolparameters.h"

#include <QTest>

#include <cstring>

using namespace Qt::StringLiterals;

using namespace pool;

namespace
{

// memcpy reads the eight bytes even when the offset is not aligned for a double, which a pointer
// cast would not allow.
double doubleAt(const QByteArray &b, int offset)
{
    double v;
    std::memcpy(&v, b.constData() + offset, sizeof v); // the test machine is little-endian
    return v;
}

// Reads a four-byte integer the same way, for poolTypeIndex at 232 and minimumQuantity at 616.
qint32 intAt(const QByteArray &b, int offset)
{
    qint32 v;
    std::memcpy(&v, b.constData() + offset, sizeof v);
    return v;
}

// computeDerived fills the derived measures, so rect(10, 5, 1.5) carries surface 50, volume 75 and
// perimeter 30.
PoolGeometry rect(double w, double l, double d)
{
    PoolGeometry g;
    g.shape = Rectangle;
    g.width = w;
    g.length = l;
    g.depth = d;
    g.computeDerived();
    return g;
}

// An Other geometry keeps the surface, volume and perimeter it is given. Depth defaults to 0,
// which the general method rejects.
PoolGeometry other(double a, double v, double p, double d = 0)
{
    PoolGeometry g;
    g.shape = Other;
    g.surface = a;
    g.volume = v;
    g.perimeter = p;
    g.depth = d;
    return g;
}

} // namespace

// Needed so PoolParametersInput can be a QTest data column in acceptance_data.
Q_DECLARE_METATYPE(PoolParametersInput)

class TestPoolParameters : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Shapes 0, 1 and 2 are Rectangle, Circle and Other, matching the shape bytes in
    // blockByteLayout.
    void geometry_data()
    {
        QTest::addColumn<int>("shape");
        QTest::addColumn<double>("w");
        QTest::addColumn<double>("l");
        QTest::addColumn<double>("d");
        QTest::addColumn<double>("surface");
        QTest::addColumn<double>("volume");
        QTest::addColumn<double>("perimeter");
        QTest::newRow("rectangle") << 0 << 10.0 << 5.0 << 1.5 << 50.0 << 75.0 << 30.0;
        const double pi4 = 12.566370614359172;
        // A circle takes the width as its diameter: surface π × 2² = 4π, volume 4π × 1, perimeter
        // π × 4 = 4π, so all three equal pi4 and length 9 plays no part.
        QTest::newRow("circle ignores length") << 1 << 4.0 << 9.0 << 1.0 << pi4 << pi4 << pi4;
        QTest::newRow("other keeps typed values") << 2 << 3.0 << 3.0 << 2.0 << 7.0 << 8.0 << 9.0;
    }
    void geometry()
    {
        QFETCH(int, shape);
        QFETCH(double, w);
        QFETCH(double, l);
        QFETCH(double, d);
        PoolGeometry g;
        g.shape = quint8(shape);
        g.width = w;
        g.length = l;
        g.depth = d;
        // The presets 7, 8 and 9 are overwritten by shapes that compute their measures, and show
        // through for Other, which keeps them.
        g.surface = 7;
        g.volume = 8;
        g.perimeter = 9;
        g.computeDerived();
        QTEST(g.surface, "surface");
        QTEST(g.volume, "volume");
        QTEST(g.perimeter, "perimeter");
    }

    void acceptance_data()
    {
        QTest::addColumn<PoolParametersInput>("input");
        QTest::addColumn<bool>("accepted");
        PoolParametersInput ok;
        ok.mainPool = rect(10, 5, 1.5);
        QTest::newRow("complete main pool") << ok << true;

        PoolParametersInput flat = ok;
        // Depth 0 separates the methods: the general method rejects it and TSE accepts it.
        flat.mainPool = other(50, 75, 30, 0);
        QTest::newRow("general method needs a depth") << flat << false;
        flat.calcMethod = MethodTse;
        QTest::newRow("TSE accepts depth 0") << flat << true;

        PoolParametersInput noWidth = ok;
        noWidth.mainPool = rect(0, 5, 1.5);
        QTest::newRow("zero width") << noWidth << false;

        PoolParametersInput child = ok;
        child.hasChildPool = true;
        child.childPool = rect(0, 0, 0);
        QTest::newRow("ticked child pool without measures") << child << false;
        child.childPool = rect(5, 2, 0.5);
        QTest::newRow("ticked child pool with measures") << child << true;
        child.hasChildPool = false;
        // An unticked child pool is not checked, so a zero length in its record is accepted.
        child.childPool = rect(5, 0, 0.5);
        QTest::newRow("unticked child pool does not count, whatever its record holds")
            << child << true;

        PoolParametersInput massage = ok;
        massage.hasMassagePool = true;
        // other(4, 0, 8) has a surface and perimeter but no volume.
        massage.massagePool = other(4, 0, 8);
        QTest::newRow("massage pool with zero volume") << massage << false;
    }
    void acceptance()
    {
        QFETCH(PoolParametersInput, input);
        QTEST(canAccept(input), "accepted");
    }

    // An unticked pool is dropped, present pools are rounded one by one
    // before they are summed, and the option lists are copied.
    void buildBlock()
    {
        PoolParametersInput in;
        // Rounding to two decimals happens per pool before summing: surfaces 10.004 and 0.004
        // become 10.00 and 0.00, giving 10.0. Summing first would give 10.008, which rounds to
        // 10.01. Volumes give 20.01 + 1 = 21.01, and the depth 1.234 gives 1.23.
        in.mainPool = other(10.004, 20.006, 12.345, 1.234);
        in.childPool = other(0.004, 1, 1);
        in.hasChildPool = true;
        in.massagePool = rect(3, 3, 1); // typed, but the box is not ticked
        in.calcMethod = MethodTse;
        in.poolTypeIndex = 2;
        in.tseDisinfection = 1;
        in.waterKind = 1;
        in.overflowKind = 0;
        in.poolConstruction = 1;
        in.filterMediaLayers = 1;
        in.hasDrainageManhole = true;
        // buildPoolParameters writes the pool type text through this pointer.
        QString text;
        const PoolParameters p = buildPoolParameters(in, &text);
        QCOMPARE(text, u"Sığ Havuzlar"_s);
        QCOMPARE(p.mainShape, quint8(Other));
        QCOMPARE(p.mainDepth, 1.23);
        QCOMPARE(p.totalSurface, 10.0); // 10.00 + 0.00, not 10.008 rounded
        QCOMPARE(p.totalVolume, 21.01);
        QCOMPARE(p.totalPerimeter, 13.35); // 12.35 + 1.00
        // The massage record is replaced by an Absent one, while the child record keeps its
        // unrounded 0.004. Only the totals are rounded.
        QCOMPARE(p.massagePool.shape, quint8(Absent));
        QCOMPARE(p.childPool.surface, 0.004);
        QCOMPARE(p.calcMethod, quint8(0));
        QCOMPARE(p.tseDisinfection, quint8(1));
        QCOMPARE(p.waterKind, quint8(1));
        QCOMPARE(p.overflowKind, quint8(0));
        QCOMPARE(p.poolConstruction, quint8(1));
        QCOMPARE(p.filterMediaLayers, quint8(1));
        QCOMPARE(p.hasDrainageManhole, quint8(1));
        // The input sets no discount application, and the block holds 0 for it.
        QCOMPARE(p.discountApplication, quint8(0));
    }

    void poolTypesAndHints()
    {
        // The general method has 9 pool types and TSE has 7. Asking for index 9 of the general
        // list, one past its end, gives an empty text.
        QCOMPARE(poolTypeList(MethodGeneral).size(), 9);
        QCOMPARE(poolTypeList(MethodTse).size(), 7);
        QCOMPARE(defaultPoolTypeIndex(MethodGeneral), 2);
        QCOMPARE(defaultPoolTypeIndex(MethodTse), 1);
        QCOMPARE(poolTypeText(MethodGeneral, 8), u"Ayak Yıkama havuzları"_s);
        QCOMPARE(poolTypeText(MethodGeneral, 9), QString());
        const double times[] = {4, 4, 6, 8, 2, 1, 1, 1, 1};
        const char *hints[] = {"4", "4", "5-6", "7-8", "1-2", "1", "1", "1", "1"};
        for (int i = 0; i < 9; ++i) {
            QCOMPARE(defaultCirculationTime(i), times[i]);
            // Each hint is the same prefix and suffix around the range for that pool type.
            QCOMPARE(circulationTimeHint(i), u"Sirkülasyon Süresi "_s +
                                                 QString::fromUtf8(hints[i]) +
                                                 u" saat olabilir."_s);
        }
    }

    void blockByteLayout()
    {
        PoolParameters p;
        p.mainShape = Circle;
        p.mainDepth = 1.25;
        p.totalSurface = 2.5;
        p.totalVolume = 3.5;
        p.totalPerimeter = 4.5;
        p.mainPool = rect(10, 5, 1.5);
        p.childPool = other(1, 2, 3, 0.5);
        // Braced initialisation sets only the shape; the other fields keep their defaults.
        p.massagePool = PoolGeometry{Absent};
        p.calcMethod = 0;
        p.overflowSystem = 1;
        p.overflowKind = 0;
        p.poolConstruction = 1;
        p.filterMediaLayers = 1;
        p.tseDisinfection = 1;
        p.waterKind = 1;
        p.discountApplication = 1;
        p.poolTypeIndex = -2;
        p.hasDrainageManhole = 1;
        p.offerDate = 46000.5;
        // The 28-character code is cut to 25 in the block, as the check at 848 expects.
        p.trackingCode = u"Şİ-1234567890123456789012345"_s; // 28 characters
        const QByteArray b = p.toBytes();
        QCOMPARE(b.size(), 280);
        QCOMPARE(quint8(b[0]), quint8(1));
        // Byte 0 holds the main shape and bytes 1..23 are zero, so the four totals start at 24,
        // the first offset aligned for a double.
        QCOMPARE(b.mid(1, 23), QByteArray(23, '\0'));
        QCOMPARE(doubleAt(b, 24), 1.25);
        QCOMPARE(doubleAt(b, 32), 2.5);
        QCOMPARE(doubleAt(b, 40), 3.5);
        QCOMPARE(doubleAt(b, 48), 4.5);
        // Pool records: shape byte, 7 bytes of padding, six doubles.
        QCOMPARE(quint8(b[56]), quint8(0));
        QCOMPARE(b.mid(57, 7), QByteArray(7, '\0'));
        QCOMPARE(doubleAt(b, 64), 10.0);
        QCOMPARE(doubleAt(b, 72), 5.0);
        QCOMPARE(doubleAt(b, 80), 1.5);
        QCOMPARE(doubleAt(b, 88), 50.0);
        QCOMPARE(doubleAt(b, 96), 75.0);
        QCOMPARE(doubleAt(b, 104), 30.0);
        // Each pool record takes 56 bytes, so the child starts at 112 and the massage pool at 168.
        // Offset 112 + 32 is the child's surface, 1 from other(1, 2, 3, 0.5).
        QCOMPARE(quint8(b[112]), quint8(2));
        QCOMPARE(doubleAt(b, 112 + 32), 1.0);
        QCOMPARE(quint8(b[168]), quint8(3));
        // Eight one-byte options at 224..231 follow the three records, then poolTypeIndex as a
        // 32-bit int at 232.
        QCOMPARE(b.mid(224, 8), QByteArray("\x00\x01\x00\x01\x01\x01\x01\x01", 8));
        QCOMPARE(intAt(b, 232), -2);
        QCOMPARE(quint8(b[236]), quint8(1));
        // Bytes 237..239 pad the drainage manhole flag so that offerDate sits at 240.
        QCOMPARE(b.mid(237, 3), QByteArray(3, '\0'));
        QCOMPARE(doubleAt(b, 240), 46000.5);
        // Tracking code: length byte, at most 25 Windows-1254 characters.
        QCOMPARE(quint8(b[248]), quint8(25));
        // Each character of the code is stored as one Windows-1254 byte, given here as its value.
        QCOMPARE(quint8(b[249]), quint8(0xDE)); // Ş
        QCOMPARE(quint8(b[250]), quint8(0xDD)); // İ
        // The code's length byte and 25 characters end at 273, and bytes 274..279 are zero.
        QCOMPARE(b.mid(274), QByteArray(6, '\0'));

        const std::optional<PoolParameters> back = PoolParameters::fromBytes(b);
        QVERIFY(back);
        PoolParameters expected = p;
        expected.trackingCode = p.trackingCode.left(25);
        QVERIFY(*back == expected);
        // A block one byte short is refused rather than partly read.
        QVERIFY(!PoolParameters::fromBytes(b.left(279)));
    }

    void slotByteLayout()
    {
        EquipmentSlot s;
        s.kind = 84;
        s.groupCode = u"VANA01"_s;
        s.groupName = u"Vanalar"_s;
        s.subgroupName = u"Küresel"_s;
        s.productCode = u"KV-63"_s;
        s.parameter = 63;
        s.quantity = 10;
        s.unit = u"Adet"_s;
        s.description = u"Küresel vana Ø 63"_s;
        s.unitPrice = 12.75;
        s.discount = 5;
        s.vatRate = 18;
        s.discountKind = 1;
        s.volume = 0.002;
        s.weight = 1.5;
        s.minimumQuantity = 4;
        s.pageBreak = 1;
        // Each string is a length byte followed by a fixed capacity. groupCode fills 1..11,
        // groupName 12..132, subgroupName 133..253 and productCode 254..279, so the doubles start
        // at 280.
        const QByteArray b = s.toBytes();
        QCOMPARE(b.size(), 624);
        QCOMPARE(quint8(b[0]), quint8(84));
        QCOMPARE(cp1254::decodeShortString(b.constData() + 1, 10), s.groupCode);
        QCOMPARE(cp1254::decodeShortString(b.constData() + 12, 120), s.groupName);
        QCOMPARE(cp1254::decodeShortString(b.constData() + 133, 120), s.subgroupName);
        QCOMPARE(cp1254::decodeShortString(b.constData() + 254, 25), s.productCode);
        QCOMPARE(doubleAt(b, 280), 63.0);
        QCOMPARE(doubleAt(b, 288), 10.0);
        QCOMPARE(cp1254::decodeShortString(b.constData() + 296, 10), s.unit);
        QCOMPARE(cp1254::decodeShortString(b.constData() + 307, 255), s.description);
        // The description ends at 562, and 563..567 pad unitPrice to 568.
        QCOMPARE(b.mid(563, 5), QByteArray(5, '\0'));
        QCOMPARE(doubleAt(b, 568), 12.75);
        QCOMPARE(doubleAt(b, 576), 5.0);
        QCOMPARE(doubleAt(b, 584), 18.0);
        QCOMPARE(quint8(b[592]), quint8(1));
        QCOMPARE(doubleAt(b, 600), 0.002);
        QCOMPARE(doubleAt(b, 608), 1.5);
        // After the discountKind byte at 592, volume and weight sit at 600 and 608,
        // minimumQuantity at 616 and pageBreak at 620, with padding to 624.
        QCOMPARE(intAt(b, 616), 4);
        QCOMPARE(quint8(b[620]), quint8(1));
        // fromBytes takes only a pointer, so the caller must supply all 624 bytes.
        QVERIFY(EquipmentSlot::fromBytes(b.constData()) == s);
    }

    void freshSlots()
    {
        // Each of the 103 slots has its index as its kind, is not chosen and has quantity 0. The
        // unit is "m" for slots 5, 53 and 98, "Kg" for slots 11, 12, 14 and 15, and "Adet"
        // otherwise.
        const QList<EquipmentSlot> fresh = EquipmentSlot::freshFixedSlots();
        QCOMPARE(fresh.size(), 103);
        for (int i = 0; i < 103; ++i) {
            QCOMPARE(int(fresh.at(i).kind), i);
            QVERIFY(!fresh.at(i).isChosen());
            QCOMPARE(fresh.at(i).quantity, 0.0);
            const char *unit = (i == 5 || i == 53 || i == 98)               ? "m"
                               : (i == 11 || i == 12 || i == 14 || i == 15) ? "Kg"
                                                                            : "Adet";
            QCOMPARE(fresh.at(i).unit, QString::fromLatin1(unit));
        }
    }
    // Which measures a shape lets the user type; the others are computed or
    // unused.
    void measureUses_data()
    {
        QTest::addColumn<int>("shape");
        // The columns follow the Measure order: width, length, depth, surface, volume, perimeter.
        QTest::addColumn<QList<int>>("uses"); // width .. perimeter
        constexpr int T = int(MeasureUse::Typed), C = int(MeasureUse::Computed),
                      U = int(MeasureUse::Unused);
        QTest::newRow("rectangle") << int(Rectangle) << QList<int>{T, T, T, C, C, C};
        // A circle uses no length; Other has no width or length and types everything else.
        QTest::newRow("circle") << int(Circle) << QList<int>{T, U, T, C, C, C};
        QTest::newRow("other") << int(Other) << QList<int>{U, U, T, T, T, T};
    }
    void measureUses()
    {
        QFETCH(int, shape);
        QFETCH(QList<int>, uses);
        // kMeasureCount measures are compared, so each list must hold that many entries.
        for (int m = 0; m < kMeasureCount; ++m)
            QCOMPARE(int(measureUse(PoolShape(shape), Measure(m))), uses.at(m));
    }

    // Typed lengths are limited to 0..5000 m; the derived measures follow.
    void typedMeasuresAreLimited_data()
    {
        QTest::addColumn<int>("measure");
        QTest::addColumn<double>("typed");
        QTest::addColumn<double>("kept");
        QTest::newRow("width above") << int(Measure::Width) << 5001.0 << 5000.0;
        QTest::newRow("length below") << int(Measure::Length) << -3.0 << 0.0;
        QTest::newRow("depth inside") << int(Measure::Depth) << 2.5 << 2.5;
        QTest::newRow("volume unlimited") << int(Measure::Volume) << 9000.0 << 9000.0;
    }
    void typedMeasuresAreLimited()
    {
        QFETCH(int, measure);
        QFETCH(double, typed);
        QFETCH(double, kept);
        PoolGeometry g;
        g.shape = Other;
        g.width = g.length = g.depth = 2;
        // setMeasure returns the value it kept, and measureOf reads back the same value.
        QCOMPARE(setMeasure(g, Measure(measure), typed), kept);
        QCOMPARE(measureOf(g, Measure(measure)), kept);
        PoolGeometry r;
        r.width = 4;
        // The length of 6000 is cut to kMaxMeasure, and the surface follows: 4 × 5000.
        setMeasure(r, Measure::Length, 6000);
        setMeasure(r, Measure::Depth, 1);
        QCOMPARE(r.surface, 4 * kMaxMeasure);
    }

    // The TSE method fixes the overflow system.
    void overflowSystemChoice()
    {
        // The overflow system can be chosen only under the general method.
        QVERIFY(!overflowSystemChoosable(MethodTse));
        QVERIFY(overflowSystemChoosable(MethodGeneral));
    }
};

QTEST_GUILESS_MAIN(TestPoolParameters)
#include "test_poolparameters.moc"
