/*
 * Stores the unit tables as fixed-size binary files and builds them from a semicolon-separated
 * text source. decodeTables and encodeTables map between UnitTables and a layout of a header
 * followed by fixed-size records. The header holds three per-category arrays, and each record
 * holds its factor in 10-byte extended format through decodeExtended and encodeExtended.
 * readTables loads one file, categoryUnits cuts one category's records out of it, and convert
 * turns a value into one row per unit, with temperatureOffset supplying shifts by unit name.
 * writeUnitTables runs readUnitSource's checks, then buildTables, and writes one file for each
 * sort order.
 */
#include "units/unittables.h"

#include "foundation/cp1254.h"
#include "platform/atomicfile.h"
#include "units/unitformat.h"

#include <QDir>
#include <QFile>
#include <QtEndian>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

using namespace Qt::StringLiterals;

namespace units
{

QString damagedFileReason()
{
    return u"dosya eksik ya da bozuk"_s;
}

const QStringList &categoryNames()
{
    // Category numbers are 1-based positions in this list, as used by categoryUnits,
    // categoryFromText and the error texts.
    static const QStringList names = {u"Uzunluk"_s,       u"Alan"_s,
                                      u"Hacim"_s,         u"Ağırlık"_s,
                                      u"Zaman"_s,         u"Sıcaklık"_s,
                                      u"Radyoaktivite"_s, u"Basınç"_s};
    return names;
}

long double decodeExtended(const char *bytes)
{
    const auto *b = reinterpret_cast<const uchar *>(bytes);
    // Ten little-endian bytes: a 64-bit mantissa with its integer bit stored, then the sign and a
    // 15-bit exponent biased by 16383. The value is mantissa × 2^(exponent − 16383 − 63), so 1.0
    // is mantissa 2^63 with exponent 16383.
    const quint64 mantissa = qFromLittleEndian<quint64>(b);
    const quint16 se = qFromLittleEndian<quint16>(b + 8);
    const bool negative = se & 0x8000;
    const int exponent = se & 0x7FFF;
    long double v;
    if (exponent == 0x7FFF) {
        // The maximal exponent means infinity when the mantissa is zero apart from its integer
        // bit, and NaN otherwise.
        v = (mantissa << 1) == 0 ? HUGE_VALL : std::nanl("");
    } else if (exponent == 0) {
        // Exponent field 0 holds denormals, which are scaled as if the exponent were 1.
        v = std::ldexp(static_cast<long double>(mantissa), 1 - 16383 - 63);
    } else {
        v = std::ldexp(static_cast<long double>(mantissa), exponent - 16383 - 63);
    }
    return negative ? -v : v;
}

void encodeExtended(long double value, char *bytes)
{
    auto *b = reinterpret_cast<uchar *>(bytes);
    quint64 mantissa = 0;
    quint16 se = std::signbit(value) ? 0x8000 : 0;
    const long double a = std::fabs(value);
    if (std::isnan(value)) {
        se |= 0x7FFF;
        // A quiet NaN has the integer bit and the top fraction bit set.
        mantissa = 0xC000000000000000ULL;
    } else if (std::isinf(value)) {
        se |= 0x7FFF;
        mantissa = 0x8000000000000000ULL;
    } else if (a != 0) {
        int e = 0;
        const long double m = std::frexp(a, &e); // a = m × 2^e, 0.5 <= m < 1
        // frexp's mantissa lies in [0.5, 1) while the format's lies in [1, 2), hence e − 1. For
        // 1.0, frexp gives 0.5 and 1, so the biased exponent is 16383 and the mantissa is 0.5 ×
        // 2^64 = 2^63 with its top bit set.
        int biased = e - 1 + 16383;
        if (biased <= 0) {
            // Too small for a normal number: a denormal with exponent field 0.
            mantissa = quint64(std::ldexp(a, 16383 + 63 - 1));
            biased = 0;
        } else {
            mantissa = quint64(std::ldexp(m, 64));
        }
        se |= quint16(biased);
    }
    qToLittleEndian<quint64>(mantissa, b);
    qToLittleEndian<quint16>(se, b + 8);
}

QString tableFileName(SortOrder order)
{
    // One file per sort order, named after the order's number.
    return u"brms%1.dat"_s.arg(int(order));
}

UnitTables decodeTables(const QByteArray &bytes)
{
    // Copying into a zero-filled buffer of the full size lets a short input decode with zeros
    // wherever bytes are missing.
    QByteArray full(TableFileSize, '\0');
    const int n = int(std::min<qsizetype>(bytes.size(), TableFileSize));
    std::memcpy(full.data(), bytes.constData(), size_t(n));
    const auto *d = reinterpret_cast<const uchar *>(full.constData());

    UnitTables t;
    // The header holds each category's first record number, record count and 1-based default unit,
    // as 32-bit ints at offsets 0, 32 and 64.
    for (int c = 0; c < CategoryCount; ++c) {
        t.first[c] = qFromLittleEndian<qint32>(d + 4 * c);
        t.count[c] = qFromLittleEndian<qint32>(d + 32 + 4 * c);
        t.defaultUnit[c] = qFromLittleEndian<qint32>(d + 64 + 4 * c);
    }
    // Only records lying wholly inside the input count; the rest of records keep their default
    // values.
    t.completeRecords = std::max(0, (n - HeaderSize) / RecordSize);
    for (int r = 0; r < t.completeRecords; ++r) {
        const char *rec = full.constData() + HeaderSize + r * RecordSize;
        UnitRecord &u = t.records[r];
        // Record layout: full name in 31 bytes, short name in 25 bytes from offset 31, factor in
        // 10 bytes from 56, and decimals as a 32-bit int at 68, clamped to
        // MinDecimals..MaxDecimals.
        u.fullName = cp1254::decodeShortString(rec, FullNameCapacity);
        u.shortName = cp1254::decodeShortString(rec + 31, ShortNameCapacity);
        u.factor = decodeExtended(rec + 56);
        u.decimals = std::clamp(
            qFromLittleEndian<qint32>(reinterpret_cast<const uchar *>(rec + 68)), MinDecimals,
            MaxDecimals);
    }
    return t;
}

QByteArray encodeTables(const UnitTables &t)
{
    // All RecordCount records are written whatever completeRecords says, and the zero fill leaves
    // bytes 66–67 of each record at zero.
    QByteArray out(TableFileSize, '\0');
    auto *d = reinterpret_cast<uchar *>(out.data());
    for (int c = 0; c < CategoryCount; ++c) {
        qToLittleEndian<qint32>(t.first[c], d + 4 * c);
        qToLittleEndian<qint32>(t.count[c], d + 32 + 4 * c);
        qToLittleEndian<qint32>(t.defaultUnit[c], d + 64 + 4 * c);
    }
    for (int r = 0; r < RecordCount; ++r) {
        char *rec = out.data() + HeaderSize + r * RecordSize;
        const UnitRecord &u = t.records[r];
        const QByteArray full = cp1254::encodeShortString(u.fullName, FullNameCapacity);
        const QByteArray shortName = cp1254::encodeShortString(u.shortName, ShortNameCapacity);
        std::memcpy(rec, full.constData(), 31);
        std::memcpy(rec + 31, shortName.constData(), 25);
        encodeExtended(u.factor, rec + 56);
        qToLittleEndian<qint32>(u.decimals, reinterpret_cast<uchar *>(rec + 68));
    }
    return out;
}

bool readTables(const QString &dataFolder, SortOrder order, UnitTables *tables, QString *error)
{
    const QString name = tableFileName(order);
    QFile file(QDir(dataFolder).filePath(name));
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = name + u" dosyası açılamadı.\r\n"_s + file.errorString();
        return false;
    }
    // One byte more than the table tells a longer file from one of the size.
    const QByteArray bytes = file.read(TableFileSize + 1);
    // Shorter and longer files are both reported as damaged.
    if (bytes.size() != TableFileSize) {
        if (error)
            *error = name + u" dosyası açılamadı.\r\n"_s + damagedFileReason();
        return false;
    }
    *tables = decodeTables(bytes);
    return true;
}

bool categoryUnits(const UnitTables &t, int category, CategoryUnits *out, QString *error)
{
    *out = CategoryUnits();
    if (category < 1 || category > CategoryCount) {
        if (error)
            *error = u"Geçersiz birim grubu: %1."_s.arg(category);
        return false;
    }
    // These are 64-bit so that first + count − 1 cannot overflow for damaged header values.
    const qint64 first = t.first[category - 1];
    const qint64 count = t.count[category - 1];
    // An empty category is not an error; the unit list simply stays empty.
    if (count <= 0)
        return true;
    const qint64 last = first + count - 1;
    // For example, first 5 and count 3 take records 5 to 7, which are copied below from indices 4
    // to 6.
    if (first < 1 || last > RecordCount) {
        if (error)
            *error = u"Birim tablosu bozuk: \"%1\" grubunun kayıtları (%2 - %3) "
                     u"1 ile %4 arasında değil."_s
                         .arg(categoryNames().at(category - 1))
                         .arg(first)
                         .arg(last)
                         .arg(RecordCount);
        return false;
    }
    // Records past completeRecords are left out, so a table decoded from a short input yields
    // fewer units.
    for (qint64 r = first; r <= last && r <= t.completeRecords; ++r)
        out->units.append(t.records[size_t(r - 1)]);
    const int def = t.defaultUnit[category - 1];
    // The stored default is 1-based within the category; a value out of range falls back to the
    // first unit.
    out->defaultIndex = (def >= 1 && def <= out->units.size()) ? def - 1 : 0;
    return true;
}

long double temperatureOffset(int category, const QString &fullName)
{
    // Only the temperature category has offsets, chosen by exact full name; a unit's value is base
    // / factor + offset.
    if (category != TemperatureCategory)
        return 0;
    if (fullName == u"fahrenheit"_s)
        return 32;
    if (fullName == u"kelvin"_s)
        return 273.15L;
    return 0;
}

QList<ResultRow> convert(const CategoryUnits &cu, int category, int source, long double value,
                         bool scientific, QChar sep)
{
    QList<ResultRow> rows;
    // An out-of-range source index gives no rows.
    if (source < 0 || source >= cu.units.size())
        return rows;
    const UnitRecord &from = cu.units.at(source);
    // base is the value in the category's base unit: factor × (value − offset). If kelvin and a
    // unit without offset both had factor 1, 300 kelvin would give a base of 26.85 and 26.85 in
    // that unit.
    const long double base = from.factor * (value - temperatureOffset(category, from.fullName));
    for (const UnitRecord &u : cu.units) {
        ResultRow row;
        row.displayName = u.displayName();
        row.fullName = u.fullName;
        // A zero or non-finite factor on either side makes that row "Tanımsız" instead of dividing
        // by it.
        if (u.factor == 0 || !std::isfinite(u.factor) || !std::isfinite(from.factor) ||
            from.factor == 0) {
            row.value = u"Tanımsız"_s;
        } else {
            const long double x = base / u.factor + temperatureOffset(category, u.fullName);
            row.value = formatResult(x, u.decimals, scientific, sep);
        }
        rows.append(row);
    }
    return rows;
}

// ---- The text source of the tables -------------------------------------------------------

namespace
{

bool parseFactor(const QString &text, long double *out)
{
    const QString t = text.trimmed();
    // The text is split at the first slash and each part is parsed recursively. So "1/3" gives a
    // third, "a/b/c" reads as a/(b/c), and a zero divisor fails.
    const qsizetype slash = t.indexOf(QLatin1Char('/'));
    if (slash >= 0) {
        long double a = 0;
        long double b = 0;
        if (!parseFactor(t.left(slash), &a) || !parseFactor(t.mid(slash + 1), &b) || b == 0)
            return false;
        *out = a / b;
        return true;
    }
    const QByteArray bytes = t.toLatin1();
    if (bytes.isEmpty())
        return false;
    long double v = 0;
    // The whole text must be one number; trailing characters fail.
    const auto r = std::from_chars(bytes.constData(), bytes.constData() + bytes.size(), v);
    if (r.ec != std::errc() || r.ptr != bytes.constData() + bytes.size())
        return false;
    *out = v;
    return true;
}

// Accepts either a category number 1..CategoryCount or an exact name from categoryNames; 0 means
// neither.
int categoryFromText(const QString &text)
{
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    if (ok)
        return (n >= 1 && n <= CategoryCount) ? n : 0;
    const int i = int(categoryNames().indexOf(text.trimmed()));
    return i < 0 ? 0 : i + 1;
}

} // namespace

bool readUnitSource(const QString &csvPath, QList<SourceUnit> *out, QString *error)
{
    out->clear();
    QFile file(csvPath);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = csvPath + u" dosyası açılamadı.\r\n"_s + file.errorString();
        return false;
    }
    // Lines are split on '\n' and a trailing '\r' is removed below, so both line endings work. i +
    // 1 is the 1-based line number in the file.
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    auto fail = [&](int lineNo, const QString &why) {
        if (error)
            *error = u"%1, satır %2: %3"_s.arg(csvPath).arg(lineNo).arg(why);
        return false;
    };
    bool header = true;
    for (int i = 0; i < lines.size(); ++i) {
        QString line = lines.at(i);
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        // Blank lines and lines starting with '#' are skipped, and the first remaining line is the
        // column header.
        if (line.trimmed().isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        if (header) { // the column names
            header = false;
            continue;
        }
        // The fields are category, full name, short name, factor, offset, default mark "*" and
        // decimals.
        const QStringList f = line.split(QLatin1Char(';'));
        if (f.size() != 7)
            return fail(i + 1, u"7 alan bekleniyordu, %1 alan var."_s.arg(f.size()));
        SourceUnit s;
        s.category = categoryFromText(f.at(0));
        if (s.category == 0)
            return fail(i + 1, u"bilinmeyen birim grubu \"%1\"."_s.arg(f.at(0)));
        s.unit.fullName = f.at(1).trimmed();
        s.unit.shortName = f.at(2).trimmed();
        if (s.unit.fullName.isEmpty() || s.unit.fullName.size() > FullNameCapacity)
            return fail(
                i + 1,
                u"birimin adı boş ya da %1 karakterden uzun."_s.arg(FullNameCapacity));
        if (s.unit.shortName.size() > ShortNameCapacity)
            return fail(i + 1,
                        u"kısa ad %1 karakterden uzun."_s.arg(ShortNameCapacity));
        // Every character must exist in code page 1254, since the table stores names in it.
        for (const QString &name : {s.unit.fullName, s.unit.shortName}) {
            for (QChar ch : name) {
                if (cp1254::fromUnicode(ch) < 0)
                    return fail(
                        i + 1,
                        u"\"%1\" Türkçe kod sayfasında yazılamıyor."_s.arg(name));
            }
        }
        // The factor must be positive and finite; fraction forms such as "1/3" are allowed.
        if (!parseFactor(f.at(3), &s.unit.factor) || !(s.unit.factor > 0) ||
            !std::isfinite(s.unit.factor))
            return fail(i + 1, u"geçersiz katsayı \"%1\"."_s.arg(f.at(3)));
        long double offset = 0;
        if (!f.at(4).trimmed().isEmpty() && !parseFactor(f.at(4), &offset))
            return fail(i + 1, u"geçersiz öteleme \"%1\"."_s.arg(f.at(4)));
        // Offsets are applied by unit name; a row whose offset the names do not
        // give would convert wrongly.
        if (std::fabs(offset - temperatureOffset(s.category, s.unit.fullName)) > 1e-9L)
            return fail(i + 1, u"\"%1\" biriminin ötelemesi adından çıkmıyor."_s
                                   .arg(s.unit.fullName));
        const QString mark = f.at(5).trimmed();
        if (!mark.isEmpty() && mark != u"*"_s)
            return fail(i + 1, u"varsayılan birim işareti \"*\" olmalı."_s);
        s.isDefault = !mark.isEmpty();
        bool ok = true;
        // An empty decimals field means -1; toInt sets ok only when some text is given.
        s.unit.decimals = f.at(6).trimmed().isEmpty() ? -1 : f.at(6).trimmed().toInt(&ok);
        if (!ok || s.unit.decimals < MinDecimals || s.unit.decimals > MaxDecimals)
            return fail(i + 1, u"ondalık sayısı -1 ile 18 arasında olmalı."_s);
        // Full names must be unique within a category; the scan runs over all rows read so far.
        for (const SourceUnit &o : *out) {
            if (o.category == s.category && o.unit.fullName == s.unit.fullName)
                return fail(i + 1,
                            u"\"%1\" birimi iki kez var."_s.arg(s.unit.fullName));
        }
        out->append(s);
    }
    // This is checked after all rows are read, so a source that is too long reports its total
    // count.
    if (out->size() > RecordCount) {
        if (error)
            *error = u"%1: %2 birim var, en çok %3 olabilir."_s
                         .arg(csvPath)
                         .arg(out->size())
                         .arg(RecordCount);
        return false;
    }
    for (int c = 1; c <= CategoryCount; ++c) {
        int defaults = 0;
        int units = 0;
        for (const SourceUnit &s : *out) {
            if (s.category == c) {
                ++units;
                defaults += s.isDefault ? 1 : 0;
            }
        }
        // A category with units needs exactly one "*" row; an empty category needs none.
        if (units > 0 && defaults != 1) {
            if (error)
                *error = u"%1: \"%2\" grubunda bir varsayılan birim olmalı."_s
                             .arg(csvPath, categoryNames().at(c - 1));
            return false;
        }
    }
    return true;
}

UnitTables buildTables(const QList<SourceUnit> &rows, SortOrder order)
{
    UnitTables t;
    int next = 1;
    for (int c = 1; c <= CategoryCount; ++c) {
        QList<SourceUnit> units;
        for (const SourceUnit &s : rows) {
            if (s.category == c)
                units.append(s);
        }
        // BySize orders units by ascending factor, and stable_sort keeps source order for equal
        // factors.
        if (order == SortOrder::BySize) {
            std::stable_sort(units.begin(), units.end(),
                             [](const SourceUnit &a, const SourceUnit &b) {
                                 return a.unit.factor < b.unit.factor;
                             });
        }
        // Records are packed category after category, so 3 units in category 1 and 2 in category 2
        // give first values 1 and 4. An empty category gets first 1, count 0 and default 0.
        t.first[c - 1] = units.isEmpty() ? 1 : next;
        t.count[c - 1] = qint32(units.size());
        t.defaultUnit[c - 1] = units.isEmpty() ? 0 : 1;
        for (int i = 0; i < units.size(); ++i) {
            t.records[size_t(next - 1 + i)] = units.at(i).unit;
            if (units.at(i).isDefault)
                t.defaultUnit[c - 1] = i + 1;
        }
        next += int(units.size());
    }
    // Every slot counts as complete, and slots after the last unit keep default records.
    t.completeRecords = RecordCount;
    return t;
}

bool writeUnitTables(const QString &csvPath, const QString &dataFolder, QString *error)
{
    QList<SourceUnit> rows;
    if (!readUnitSource(csvPath, &rows, error))
        return false;
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(dataFolder)) {
        if (error)
            *error = dataFolder + u" klasörü oluşturulamadı."_s;
        return false;
    }
    // The two files are written in turn, so a failure on the second leaves the first already
    // written.
    for (SortOrder order : {SortOrder::ByUnit, SortOrder::BySize}) {
        const QString path = QDir(dataFolder).filePath(tableFileName(order));
        QString reason;
        if (!writeFileAtomically(path, encodeTables(buildTables(rows, order)), &reason)) {
            if (error)
                *error = path + u" dosyası yazılamadı.\r\n"_s + reason;
            return false;
        }
    }
    return true;
}

} // namespace units
