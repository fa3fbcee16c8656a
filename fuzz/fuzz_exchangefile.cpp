// The exchange file readers: the bytes of a line file (".hoe", ".hie", ".po")
// and of an item file (".hus", ".pus") read, and what was read written back
// and read again.
#include "fuzztarget.h"
#include "offers/exchangefile.h"

#include <cstdlib>

using namespace Qt::StringLiterals;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // fromRawData wraps the fuzzer's buffer without copying; it stays valid for the whole call.
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data),
                                                     qsizetype(size));
    // The same bytes are tried as both kinds of file, and a non-zero version means the reader
    // accepted the header.
    const offers::ExchangeReadResult lines = offers::readLineFile(bytes);
    if (lines.version) {
        // What was read, written back by the program's writer, must read back complete with the
        // same number of rows.
        const offers::ExchangeReadResult again =
            offers::readLineFile(offers::lineFileBytes(lines.lines));
        if (!again.complete || again.lines.size() != lines.lines.size())
            std::abort();
    }
    const offers::ExchangeReadResult items = offers::readItemFile(bytes);
    if (items.version) {
        const offers::ExchangeReadResult again =
            offers::readItemFile(offers::itemFileBytes(items.items));
        // The reread must refuse no item, because every item written came from the first read.
        if (!again.complete || again.items.size() != items.items.size() || again.refusedItems)
            std::abort();
    }
    return 0;
}

QList<QByteArray> fuzzSeeds()
{
    // One row with all four fields and one with only a description.
    const QList<QVariantMap> lines{
        {{u"TANIM"_s, u"Kazı ve döküm"_s}, {u"BIRIM"_s, u"m³"_s}, {u"MIKTAR"_s, 12.5},
         {u"FIYAT"_s, 40.0}},
        {{u"TANIM"_s, u"İşçilik"_s}},
    };
    EquipmentSlot user;
    user.kind = EquipmentSlot::kUserItem;
    user.groupCode = u"Z"_s;
    user.description = u"Özel kapak"_s;
    user.unit = u"Adet"_s;
    user.quantity = 3;
    user.unitPrice = 12.75;
    EquipmentSlot other = user;
    other.groupCode = u"01"_s; // refused by the reader
    const QByteArray lineFile = offers::lineFileBytes(lines);
    // Two copies of the accepted user item; mixed then appends the refused one after them.
    const QByteArray itemFile = offers::itemFileBytes({user, user});
    QByteArray mixed = itemFile;
    mixed.append(other.toBytes());
    QByteArray olderHeader = lineFile;
    // The header's version text lowered while the body stays as written.
    olderHeader.replace(olderHeader.indexOf("15.0"), 4, "11.0");
    // Also an empty line file and two copies cut short.
    return {lineFile, offers::lineFileBytes({}), itemFile, mixed, olderHeader,
            lineFile.left(lineFile.size() - 5), itemFile.left(itemFile.size() - 100)};
}
