// The proforma file reader: the bytes of a ".prf" file read into a proforma
// document, and what was read written back and read again.
#include "fuzztarget.h"
#include "proforma/proformafile.h"
#include "proforma/proformafixture.h"

#include <cstdlib>

using namespace Qt::StringLiterals;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Wrapped without copying; the fuzzer's buffer outlives this call.
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data),
                                                     qsizetype(size));
    proforma::ProformaDocument doc;
    // The reader fills doc; a zero version means the header was rejected and there is nothing to
    // round-trip.
    const proforma::ProformaReadResult read = proforma::readProformaData(bytes, doc);
    if (!read.version)
        return 0;
    // Whatever was read must make a file that reads back whole.
    proforma::ProformaDocument again;
    // A fresh document, so the counts compared below come only from the reread.
    const proforma::ProformaReadResult reread =
        proforma::readProformaData(proforma::proformaFileBytes(doc), again);
    // The first read may stop early, but the file written from it must read back complete, with
    // the same line and item counts.
    if (!reread.version || !reread.complete || again.lines.size() != doc.lines.size() ||
        again.items.size() != doc.items.size())
        std::abort();
    return 0;
}

QList<QByteArray> fuzzSeeds()
{
    // A document with every field set, so the writer emits each part.
    proforma::ProformaDocument doc;
    doc.date = QDate(2026, 12, 13);
    doc.trackingCode = u"TK-2026/7"_s;
    doc.customer = u"Çağla Şimşek İnşaat"_s;
    doc.address = u"Bağdat Cad. 5\r\nÜsküdar"_s;
    doc.discount = 7.5;
    doc.discountMode = 1;
    doc.localRate = 38.25;
    doc.exportPrices = true;
    // One line with description, unit and quantity, and one with only a description.
    doc.lines = {{{u"TANIM"_s, u"Montaj"_s}, {u"BIRIM"_s, u"Adet"_s}, {u"MIKTAR"_s, 2}},
                 {{u"TANIM"_s, u"Nakliye"_s}}};
    EquipmentSlot pump;
    pump.kind = EquipmentSlot::kFinderItem;
    pump.productCode = u"P-7"_s;
    pump.quantity = 2;
    pump.unitPrice = 410.5;
    EquipmentSlot user;
    user.kind = EquipmentSlot::kUserItem;
    user.groupCode = u"Z"_s;
    user.description = u"Kullanıcı kalemi"_s;
    // One catalogue item and one user item, the two kinds the file stores.
    doc.items = {pump, user};
    const QByteArray written = proforma::proformaFileBytes(doc);

    QList<QByteArray> seeds{written, proforma::proformaFileBytes(proforma::ProformaDocument())};
    // The test builder's files for three header versions, each carrying a catalogue item and a
    // user entry.
    for (const char *version : {"15.0", "11.0", "10.0"}) {
        fixture::ProformaBytes b;
        b.version = version;
        b.items = {fixture::catalogueItem("P-1", 1, 100), fixture::userEntry("Kendi", 2, 5)};
        seeds << b.bytes();
    }
    fixture::ProformaBytes negative;
    // A negative line count.
    negative.lineCount = -3;
    // Also the written file cut in half and with bytes after its end.
    seeds << negative.bytes() << written.left(written.size() / 2) << written + "xyz";
    return seeds;
}
