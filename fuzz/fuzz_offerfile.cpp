// The offer file reader: the bytes of a ".hvz" file read into a calculation
// and its line tables, and the calculation written back.
#include "fuzztarget.h"
#include "offerseeds.h"
#include "quietdialogs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QuietDialogs::install();
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data),
                                                     qsizetype(size));
    MemoryTables tables;
    pool::CalculationState c;
    c.create(QString(), QDate(2026, 12, 13));
    const offers::OfferLineTables lineTables{&tables.TBMEKANIK, &tables.TBELK};
    const offers::OfferReadResult read = offers::readOfferData(bytes, c, lineTables);
    if (read.version)
        offers::offerFileBytes(c, lineTables);
    return 0;
}

QList<QByteArray> fuzzSeeds()
{
    return offerFileSeeds();
}
