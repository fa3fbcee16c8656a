#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace pool
{

// Shape of one pool; `Absent` marks a child or massage pool that does not exist.
enum PoolShape : quint8 { Rectangle = 0, Circle = 1, Other = 2, Absent = 3 };

enum CalcMethod : quint8 { MethodTse = 0, MethodGeneral = 1 };

// Two amounts closer than this are equal; dividing by such a near-zero value gives 0.
constexpr double kEpsilon = 0.000001;
inline bool isZero(double x)
{
    return x > -kEpsilon && x < kEpsilon;
}
inline bool nearlyEqual(double a, double b)
{
    return isZero(a - b);
}
inline double safeDiv(double a, double b)
{
    return isZero(b) ? 0.0 : a / b;
}

// One pool's shape and measures (metres, square and cubic metres).
struct PoolGeometry {
    static constexpr int kSize = 56;

    quint8 shape = Rectangle;
    double width = 0;  // "En", or the diameter ("Çap") of a circle
    double length = 0; // "Boy", rectangles only
    double depth = 0;
    double surface = 0;
    double volume = 0;
    double perimeter = 0;

    bool present() const { return shape != Absent; }
    // Surface, volume and perimeter from width, length and depth (rectangle and
    // circle); an `Other` pool keeps the values that were typed.
    void computeDerived();
    // Surface, volume and perimeter are all above zero.
    bool hasMeasures() const { return surface > 0 && volume > 0 && perimeter > 0; }

    QByteArray toBytes() const;
    static PoolGeometry fromBytes(const char *data);
    bool operator==(const PoolGeometry &) const = default;
};

// The pool block a calculation keeps (280 bytes in file form).
struct PoolParameters {
    static constexpr int kSize = 280;
    static constexpr int kTrackingCodeLength = 25;

    quint8 mainShape = Rectangle;
    double mainDepth = 0;
    double totalSurface = 0;
    double totalVolume = 0;
    double totalPerimeter = 0;
    PoolGeometry mainPool;
    PoolGeometry childPool{Absent};
    PoolGeometry massagePool{Absent};
    quint8 calcMethod = MethodGeneral;
    quint8 overflowSystem = 0;    // 0 "Taşmalı", 1 "Skimmerli"
    quint8 overflowKind = 1;      // 0 "Yandan Savak", 1 "Üstten Taşma"
    quint8 poolConstruction = 0;  // 0 "Beton", 1 "Liner"
    quint8 filterMediaLayers = 0; // 0 single layer, 1 multi-layer sand filter
    quint8 tseDisinfection = 0;   // 0 "Klorlu Sistem", 1 "Ozonlu Sistem"
    quint8 waterKind = 0;         // 0 "Tatlı Su", 1 "Deniz Suyu"
    quint8 discountApplication = 0;
    qint32 poolTypeIndex = 2;
    quint8 hasDrainageManhole = 0;
    double offerDate = 0; // days since 30 December 1899, fraction = time of day
    QString trackingCode;

    bool isTse() const { return calcMethod == MethodTse; }
    bool hasSkimmers() const { return overflowSystem == 1; }
    bool hasChild() const { return childPool.present(); }
    bool hasMassage() const { return massagePool.present(); }
    const PoolGeometry &pool(int index) const; // 0 main, 1 child, 2 massage

    QByteArray toBytes() const;
    // Reads a block of exactly kSize bytes; none for a shorter one.
    static std::optional<PoolParameters> fromBytes(const QByteArray &bytes);
    bool operator==(const PoolParameters &) const = default;
};

// What the parameters dialog holds when it is accepted: the three pool records,
// the option lists and the check boxes, with the choices the dialog opens with.
struct PoolParametersInput {
    PoolGeometry mainPool;
    PoolGeometry childPool{Absent};
    PoolGeometry massagePool{Absent};
    bool hasChildPool = false;
    bool hasMassagePool = false;
    int calcMethod = MethodGeneral;
    int tseDisinfection = 0;
    int waterKind = 0;
    int overflowSystem = 0;
    int overflowKind = 1;
    int poolConstruction = 0;
    int filterMediaLayers = 0;
    int poolTypeIndex = 2; // the dialog's initial choice for the method
    bool hasDrainageManhole = false;
};

// --- Rules of the parameters dialog ------------------------------------------

// The measures of one pool record, in the dialog's order.
enum class Measure { Width, Length, Depth, Surface, Volume, Perimeter };
constexpr int kMeasureCount = 6;
// How the dialog shows a measure for a shape: typed, computed from the
// others, or not used.
enum class MeasureUse { Typed, Computed, Unused };
MeasureUse measureUse(PoolShape shape, Measure measure);
// Width, length and depth are limited to 0..kMaxMeasure metres.
constexpr double kMaxMeasure = 5000;
// Writes a typed measure (limited to its range) into the record and computes
// the derived ones; returns the value written.
double setMeasure(PoolGeometry &pool, Measure measure, double value);
double measureOf(const PoolGeometry &pool, Measure measure);
// The TSE method has an overflow arrangement of its own: the overflow
// system is fixed to "Taşmalı" and cannot be chosen.
bool overflowSystemChoosable(int calcMethod);
constexpr int kTseOverflowSystem = 0;

// Whether "Tamam" may be pressed: main pool surface, volume and perimeter above
// zero, a main depth above zero in the general method, and every ticked child
// or massage pool complete (an unticked pool does not count).
bool canAccept(const PoolParametersInput &input);

// The block built on acceptance; `poolTypeText` receives the chosen type's text.
PoolParameters buildPoolParameters(const PoolParametersInput &input, QString *poolTypeText);

// Pool types of a method (0 TSE, 1 general) and the index the list starts at.
QStringList poolTypeList(int calcMethod);
int defaultPoolTypeIndex(int calcMethod);
QString poolTypeText(int calcMethod, int poolTypeIndex);
// The dialog's hint for a general-method pool type: "Sirkülasyon Süresi 5-6 saat olabilir."
QString circulationTimeHint(int poolTypeIndex);
// Default main circulation time of a general-method pool type, hours.
double defaultCirculationTime(int poolTypeIndex);

// Option texts of the dialog's lists, by list name ("cbHesap", "cbTSEKO", "cbSu",
// "cbTasma", "cbSavak", "cbHavuzTur", "cbFiltre").
QStringList parameterOptions(const QString &listName);

// The dimensions a new register row is preset with: En + "x" + Boy + "x" +
// Derinlik of the main pool, each "0.##".
QString registerDimensionsText(const PoolGeometry &mainPool);

// Date-time of the block as days since 30 December 1899 and back; a day
// number that is not finite or lies beyond some 8,000 years gives no date.
double toDayNumber(const QDateTime &when);
QDateTime fromDayNumber(double days);

} // namespace pool
