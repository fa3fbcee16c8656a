// The settings record "ayarlar.gms": decoded, written back and decoded again
// to the same values, and its update date shown.
#include "foundation/settings.h"
#include "fuzztarget.h"

#include <cstdlib>

using namespace Qt::StringLiterals;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    AppSettings s;
    if (!decodeSettings(QByteArray::fromRawData(reinterpret_cast<const char *>(data),
                                                qsizetype(size)),
                        s))
        return 0;
    lastUpdateDisplayDate(s.lastUpdateDate);
    AppSettings again;
    if (!decodeSettings(encodeSettings(s), again) || !(again == s))
        std::abort(); // what was read must be written back as it was
    return 0;
}

QList<QByteArray> fuzzSeeds()
{
    AppSettings filled;
    filled.marker = AppSettings::ConfirmedMarker;
    filled.logoFile = u"C:\\ORVAK\\DATA\\logo şirket.bmp"_s;
    filled.topMarginMm = -30;
    filled.bottomMarginMm = 15;
    filled.letterheadMode = 0;
    filled.lastUpdateDate = u"13.12.2026"_s;
    filled.lastNewsNumber = u"2026-17"_s;
    return {encodeSettings(AppSettings()), encodeSettings(filled)};
}
