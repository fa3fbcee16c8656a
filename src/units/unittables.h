#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>

// The unit tables of the conversion tool: two files of the data folder,
// "brms1.dat" (units in the order of the "Birime göre" choice) and "brms2.dat"
// (the same units in the order of the "Büyüklüğe göre" choice). Both are 12840
// bytes, little-endian: three arrays of eight 32-bit integers (first record,
// unit count and default source unit of each category) and 177 unit records of
// 72 bytes.
namespace units
{

constexpr int CategoryCount = 8;
constexpr int RecordCount = 177;
constexpr int RecordSize = 72;
constexpr int HeaderSize = 96;
constexpr int TableFileSize = HeaderSize + RecordCount * RecordSize; // 12840
constexpr int FullNameCapacity = 30;
constexpr int ShortNameCapacity = 24;
constexpr int TemperatureCategory = 6;

// Decimals a unit may ask for: -1 (the default pattern) to 18.
constexpr qint32 MinDecimals = -1;
constexpr qint32 MaxDecimals = 18;

enum class SortOrder { ByUnit = 1, BySize = 2 };

// "Uzunluk", "Alan", ... "Basınç": category c (1 to 8) is entry c - 1.
const QStringList &categoryNames();

struct UnitRecord {
    QString fullName;
    QString shortName;
    long double factor = 0; // size of one such unit in the category's base unit
    qint32 decimals = -1;   // decimals shown for results in this unit, -1 for the default pattern

    // The short name when it is not empty, else the full name.
    QString displayName() const { return shortName.isEmpty() ? fullName : shortName; }
};

struct UnitTables {
    std::array<qint32, CategoryCount> first{};       // record number (from 1) of the first unit
    std::array<qint32, CategoryCount> count{};       // number of units
    std::array<qint32, CategoryCount> defaultUnit{}; // from 1, within the category
    std::array<UnitRecord, RecordCount> records;
    int completeRecords = 0; // records present in full in the file that was read
};

// 80-bit extended floating point, little-endian, read and written without
// relying on the host's long double layout.
long double decodeExtended(const char *bytes);
void encodeExtended(long double value, char *bytes);

// "brms1.dat" or "brms2.dat".
QString tableFileName(SortOrder order);

// Decodes a table file. A shorter file fills the arrays as far as it goes; what
// it does not reach stays zero, and a record cut in the middle is not used.
// Decimals outside MinDecimals to MaxDecimals are brought to the nearer one.
UnitTables decodeTables(const QByteArray &bytes);
QByteArray encodeTables(const UnitTables &tables);

// Reads "brms<digit>.dat" of the data folder. When the file cannot be opened,
// `*error` gets "brms<digit>.dat dosyası açılamadı.\r\n" and the system's
// text; a file that is not exactly TableFileSize bytes gets the same start and
// damagedFileReason(). On failure `*tables` is left as it was.
QString damagedFileReason();
bool readTables(const QString &dataFolder, SortOrder order, UnitTables *tables, QString *error);

// The units of category c (1 to 8) in record order, and the index of its
// default source unit (0 when the stored default is outside the category). A
// record reference outside 1 to 177 is an error with a Turkish message; units
// whose records the file did not hold in full are left out.
struct CategoryUnits {
    QList<UnitRecord> units;
    int defaultIndex = 0;
};
bool categoryUnits(const UnitTables &tables, int category, CategoryUnits *out, QString *error);

// The temperature offset of a unit, chosen by its full name compared exactly:
// "fahrenheit" 32, "kelvin" 273.15, any other 0; 0 outside the temperature
// category.
long double temperatureOffset(int category, const QString &fullName);

struct ResultRow {
    QString value;
    QString displayName;
    QString fullName;
};

// One row per unit of the category: the value given in unit `source` converted
// into each unit and formatted with `decimalSeparator`.
QList<ResultRow> convert(const CategoryUnits &units, int category, int source, long double value,
                         bool scientific, QChar decimalSeparator);

// Writes "brms1.dat" (units in the order of the source file) and "brms2.dat"
// (the same units ordered by size within each category) into `dataFolder`
// from the text table `csvPath` (UTF-8, ";" separated, see data/units/units.csv).
bool writeUnitTables(const QString &csvPath, const QString &dataFolder, QString *error);

// Reads the text table into records per category (used by writeUnitTables).
struct SourceUnit {
    int category = 0;
    UnitRecord unit;
    bool isDefault = false;
};
bool readUnitSource(const QString &csvPath, QList<SourceUnit> *out, QString *error);

// Builds the tables of one order from the source rows.
UnitTables buildTables(const QList<SourceUnit> &rows, SortOrder order);

} // namespace units
