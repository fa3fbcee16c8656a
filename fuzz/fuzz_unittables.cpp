// The unit tables: a table file decoded, every category's units listed and a
// few values converted into all of them, with and without exponents.
#include "fuzztarget.h"
#include "units/unittables.h"

#include <QtEndian>

#include <cstdio>
#include <cstdlib>

using namespace Qt::StringLiterals;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const units::UnitTables t = units::decodeTables(
        QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size)));
    for (int category = 1; category <= units::CategoryCount; ++category) {
        units::CategoryUnits cu;
        QString error;
        if (!units::categoryUnits(t, category, &cu, &error))
            continue;
        // One small value without exponents, one huge with them: each row is
        // formatted, which is most of the time a run takes.
        units::convert(cu, category, cu.defaultIndex, -273.15L, false, QChar(u','));
        units::convert(cu, category, int(cu.units.size()) - 1, 1e300L, true, QChar(u'.'));
    }
    return 0;
}

QList<QByteArray> fuzzSeeds()
{
    QList<units::SourceUnit> rows;
    QString error;
    if (!units::readUnitSource(QString::fromUtf8(ORVAK_SOURCE_DIR "/data/units/units.csv"), &rows,
                               &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        std::abort();
    }
    QList<QByteArray> seeds;
    for (units::SortOrder order : {units::SortOrder::ByUnit, units::SortOrder::BySize})
        seeds << units::encodeTables(units::buildTables(rows, order));
    // A decimals field at its largest, and a file cut short.
    QByteArray decimals = seeds.first();
    qToLittleEndian<qint32>(0x7FFFFFFF,
                            decimals.data() + units::HeaderSize + 169 * units::RecordSize + 68);
    seeds << decimals << seeds.first().left(3000);
    return seeds;
}
