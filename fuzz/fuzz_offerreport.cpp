// The offer report of a file as the program loads it: the file loaded into a
// fresh calculation (derived layout refreshed) and the five documents built
// for the screen and for printing.
#include "fuzztarget.h"
#include "offers/report.h"
#include "offerseeds.h"
#include "quietdialogs.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>

using namespace Qt::StringLiterals;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QuietDialogs::install();
    static QTemporaryDir folder;
    const QString path = folder.filePath(u"teklif.hvz"_s);
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) ||
            f.write(reinterpret_cast<const char *>(data), qint64(size)) != qint64(size))
            std::abort();
    }
    MemoryTables tables;
    pool::CalculationState c;
    c.create(QString(), QDate(2026, 12, 13));
    const offers::OfferLineTables lineTables{&tables.TBMEKANIK, &tables.TBELK};
    if (offers::loadOfferFile(c, path, 1, lineTables) == offers::LoadResult::Refused)
        return 0;
    offers::ReportEnvironment env;
    env.mechanical = &tables.TBMEKANIK;
    env.electrical = &tables.TBELK;
    for (bool print : {false, true}) {
        const offers::ReportDocuments docs = offers::buildReport(c, env, print);
        for (int d = offers::Summary; d <= offers::Pipes; ++d)
            offers::documentLines(docs, offers::ReportDocument(d));
    }
    return 0;
}

QList<QByteArray> fuzzSeeds()
{
    return offerFileSeeds();
}
