/*
 * Writes a proforma as the version 15.0 byte layout after the common header, and reads it back
 * from that layout or from older ones, whose local rate is an int32 and whose equipment records
 * have the old size and are converted. Reading never stops at the first bad value: an out-of-range
 * setting is noted and takes 0, and any other problem throws a FileReadError carrying its offset.
 * The earliest noted offset is kept, and whatever was read before it stays in the document.
 * loadProformaFile wraps this for disk files, and proformaLoadMessage turns its result into the
 * user's message.
 */
#include "proforma/proformafile.h"

#include "foundation/text.h"
#include "offers/exchangefile.h"
#include "offers/registers.h"
#include "platform/atomicfile.h"
#include "poolcalc/poolparameters.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cmath>

using namespace Qt::StringLiterals;

namespace proforma
{

namespace
{

// Version 15.0 packs both booleans into one byte, one bit each.
constexpr quint8 kExportPricesFlag = 0x01;
constexpr quint8 kNoVatFlag = 0x02;

// A byte setting inside 0..max; a value out of range takes 0 and marks the
// file damaged.
int rangedByte(offers::BinaryReader &in, int max, ProformaReadResult &r)
{
    // The position is taken before the read so the reported offset points at the bad byte itself.
    const qint64 at = in.position();
    const int v = in.readByte();
    if (v <= max)
        return v;
    // Only the first damage is recorded; a later bad setting does not move the offset, and reading
    // goes on.
    if (r.errorOffset < 0)
        r.errorOffset = at;
    return 0;
}

QDate dateOf(double days)
{
    // 1 January 100 to 31 December 9999; the fraction is the time of day.
    if (!std::isfinite(days) || days < -657434.0 || days >= 2958466.0)
        return {};
    // The whole part is the day and the fraction is the time, which is dropped here.
    return pool::fromDayNumber(days).date();
}

} // namespace

QByteArray proformaFileBytes(const ProformaDocument &doc)
{
    QByteArray bytes = offers::headerBytes();
    offers::BinaryWriter out(bytes);
    // An invalid date is written as day number 0, not as an invalid marker.
    out.writeDouble(doc.date.isValid() ? pool::toDayNumber(doc.date.startOfDay()) : 0);
    out.writeString(doc.trackingCode.left(ProformaDocument::kTrackingCodeLength));
    for (const QString *s : {&doc.customer, &doc.phone, &doc.fax, &doc.address, &doc.firstNote,
                             &doc.lastNote})
        out.writeString(*s);
    out.writeDouble(doc.dollarRate);
    out.writeDouble(doc.discount);
    // Clamping to the same maxima that rangedByte checks on reading (2, 1, 1) keeps a written file
    // from failing those checks.
    out.writeByte(quint8(qBound(0, doc.currency, 2)));
    out.writeByte(quint8(qBound(0, doc.discountMode, 1)));
    out.writeByte(quint8(qBound(0, doc.discountKind, 1)));
    out.writeDouble(doc.localRate);
    out.writeByte((doc.exportPrices ? kExportPricesFlag : 0) | (doc.noVat ? kNoVatFlag : 0));
    out.writeBool(doc.pictures);
    out.writeBool(doc.singleLine);
    // Only the lines carry a count. The items follow with no count, so they must stay last: the
    // reader takes records until too few bytes remain.
    out.writeInt32(qint32(doc.lines.size()));
    for (const QVariantMap &line : doc.lines)
        offers::writeLineItem(out, line);
    for (const EquipmentSlot &s : doc.items)
        out.writeBlock(s.toBytes());
    return bytes;
}

ProformaReadResult readProformaData(const QByteArray &data, ProformaDocument &doc)
{
    using offers::FileVersion;
    ProformaReadResult r;
    r.version = offers::checkHeader(data);
    if (!r.version)
        return r;
    const FileVersion v = *r.version;
    offers::BinaryReader in(data);
    // The fields start right after the common header, which checkHeader has already accepted.
    in.skip(46);
    try {
        const qint64 dateAt = in.position();
        doc.date = dateOf(in.readDouble());
        if (!doc.date.isValid())
            throw offers::FileReadError{dateAt};
        doc.trackingCode = in.readString().left(ProformaDocument::kTrackingCodeLength);
        for (QString *s : {&doc.customer, &doc.phone, &doc.fax, &doc.address, &doc.firstNote,
                           &doc.lastNote})
            *s = in.readString();
        doc.dollarRate = in.readAmount();
        doc.discount = in.readAmount();
        doc.currency = rangedByte(in, 2, r);
        doc.discountMode = rangedByte(in, 1, r);
        doc.discountKind = rangedByte(in, 1, r);
        // Version 15.0 stores the local rate as a double plus the flag byte. Older files have an
        // int32 rate and no flags, so both flags are reset to false rather than kept from the
        // document.
        if (v == FileVersion::V15) {
            doc.localRate = in.readAmount();
            const quint8 flags = in.readByte();
            doc.exportPrices = flags & kExportPricesFlag;
            doc.noVat = flags & kNoVatFlag;
        } else {
            const qint64 rateAt = in.position();
            doc.localRate = in.readInt32();
            if (!offers::isAmount(doc.localRate))
                throw offers::FileReadError{rateAt};
            doc.exportPrices = false;
            doc.noVat = false;
        }
        doc.pictures = in.readBool();
        doc.singleLine = in.readBool();
        const qint32 count = in.readCount();
        // The lists are cleared only when reached, so a damage thrown earlier leaves them as they
        // were in `doc`.
        doc.lines.clear();
        for (qint32 i = 0; i < count; ++i)
            doc.lines.append(offers::readLineItem(in));
        doc.items.clear();
        // The record size depends on the version, and V10 records need their own conversion flag.
        const int size = v == FileVersion::V15 ? EquipmentSlot::kSize : offers::kOldSlotSize;
        // Records are read while a whole one fits. A shorter tail is not read and makes the atEnd
        // check below report damage at its start.
        while (in.remaining() >= size) {
            if (doc.items.size() >= offers::kMaxListCount)
                throw offers::FileReadError{in.position()};
            const qint64 recordAt = in.position();
            const QByteArray record = in.readBlock(size);
            const EquipmentSlot slot = v == FileVersion::V15
                                           ? EquipmentSlot::fromBytes(record.constData())
                                           : offers::slotFromOldRecord(record.constData(),
                                                                       v == FileVersion::V10);
            offers::checkSlotAmounts(slot, recordAt);
            doc.items.append(slot);
        }
        if (!in.atEnd())
            throw offers::FileReadError{in.position()};
        // The file is complete only if nothing threw and no setting was out of range.
        r.complete = r.errorOffset < 0;
    } catch (const offers::FileReadError &e) {
        // An offset recorded earlier by rangedByte wins over the later throw.
        if (r.errorOffset < 0)
            r.errorOffset = e.offset;
    }
    return r;
}

QString proformaFilePath(int number, const QDate &date, const QString &dezsis,
                         const QString &dataFolder)
{
    return offers::registerFile(offers::RegisterKind::Proformas, number, date, dezsis, dataFolder);
}

bool writeProformaFile(const QString &path, const ProformaDocument &doc, QString *error)
{
    if (!ensureFolder(QFileInfo(path).absolutePath())) {
        if (error)
            *error = u"Klasör oluşturma hatası."_s;
        return false;
    }
    return writeFileAtomically(path, proformaFileBytes(doc), error);
}

QString proformaNotFoundMessage(const QString &path)
{
    return QDir::toNativeSeparators(path) + u" bulunamadı."_s;
}

QString proformaVersionMessage()
{
    return u"Proforma Dosyasının sürümü uygun değil."_s;
}

QString proformaDamagedMessage(const QString &path)
{
    return u"\"%1\" dosyası okunurken hata oluştu: dosya eksik ya da bozuk. "
             "Okunabilen kısım yüklendi."_s.arg(QDir::toNativeSeparators(path));
}

ProformaLoad loadProformaFile(const QString &path, ProformaDocument &doc,
                              offers::FileVersion *version)
{
    QFile file(path);
    // A path that is not a regular file and a file that cannot be opened are both reported as
    // Missing.
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return ProformaLoad::Missing;
    const QByteArray data = file.readAll();
    // The header is checked before `doc` is reset, so a refused file leaves the caller's document
    // as it was.
    if (!offers::checkHeader(data))
        return ProformaLoad::Refused;
    // Resetting first means a damaged file leaves defaults in every field the reader never
    // reached.
    doc = ProformaDocument{};
    const ProformaReadResult r = readProformaData(data, doc);
    // The version is set here because the same data passed checkHeader above.
    if (version)
        *version = *r.version;
    return r.complete ? ProformaLoad::Loaded : ProformaLoad::Damaged;
}

QString proformaLoadMessage(ProformaLoad result, const QString &path)
{
    switch (result) {
    case ProformaLoad::Missing:
        return proformaNotFoundMessage(path);
    case ProformaLoad::Refused:
        return proformaVersionMessage();
    case ProformaLoad::Damaged:
        return proformaDamagedMessage(path);
    case ProformaLoad::Loaded:
        break;
    }
    return {};
}

} // namespace proforma
