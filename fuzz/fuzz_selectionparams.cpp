// The selection parameters "secim.ini": the text read as the program reads
// it and every key of the calculation taken.
#include "fuzztarget.h"
#include "poolcalc/selectionparams.h"

#include <QFile>

#include <cstdlib>

using namespace Qt::StringLiterals;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    SelectionParameters p;
    // The raw bytes go straight to setText, with no file between.
    p.setText(QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size)));
    // Every result is discarded; each getter is called only so its parsing runs over the text.
    p.currencyCode();
    p.currencyName();
    p.currencyNameEnglish();
    p.currencyDecimals();
    p.maxDosingPumpCapacity();
    p.disinfectionKinds();
    for (const QString &key : {u"RAPOR_POMPA"_s, u"RAPOR_DEZSIS"_s})
        p.reportText(key);
    return 0;
}

QList<QByteArray> fuzzSeeds()
{
    // ORVAK_SOURCE_DIR is fixed at build time; a missing demo file aborts instead of leaving the
    // seeds short.
    QFile demo(QString::fromUtf8(ORVAK_SOURCE_DIR "/data/files/secim.ini"));
    if (!demo.open(QIODevice::ReadOnly))
        std::abort();
    // A second seed uses a comma as decimal separator.
    return {demo.readAll(), QByteArray("TL=EUR\r\nTL_ONDALIK=2\r\n_DEZSISADET=2\r\n_DEZSIS0=Tuz\r\n"
                                       "_DEZSIS1=Klor\r\nMAX_DOZAJ_POMPA_KAPASITE=12,5\r\n")};
}
