/*
 * Ties each exchange kind to its extension, dialog description and filter, and carries out the
 * reads and writes the user starts. Writing builds the bytes with lineFileBytes or itemFileBytes,
 * both starting with headerBytes(), then writeChosen asks for a path and writes atomically.
 * Reading asks for a path and hands it to readChosen, which loads the whole file and parses it
 * with readLineFile or readItemFile. Those two return an ExchangeReadResult without touching any
 * table or list. The read operations then decide what to apply and which messages to show.
 */
#include "offers/exchangefile.h"

#include "foundation/store/memorytable.h"
#include "platform/atomicfile.h"
#include "platform/dialogs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace offers
{

namespace
{

struct KindInfo {
    QString extension;
    QString description;
};

// ProformaItems breaks out of the switch to the final return, which also answers any value outside
// the enumeration.
KindInfo infoOf(ExchangeKind kind)
{
    switch (kind) {
    case ExchangeKind::MechanicalLines:
        return {u"hoe"_s, u"Mekanik Donanım ve İşçilik Dosyaları"_s};
    case ExchangeKind::ElectricalLines:
        return {u"hie"_s, u"Elektrik Tesisatı ve İşçilik Dosyaları"_s};
    case ExchangeKind::ProformaLines:
        return {u"po"_s, u"Proforma Diğer Ekipman Dosyaları"_s};
    case ExchangeKind::CalculationItems:
        return {u"hus"_s, u"Hesap Kullanıcı Tanımlı Elemanlar Dosyaları"_s};
    case ExchangeKind::ProformaItems:
        break;
    }
    return {u"pus"_s, u"Proforma Kullanıcı Tanımlı Elemanlar Dosyaları"_s};
}

std::optional<QByteArray> readWholeFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray data = file.readAll();
    // An error during readAll makes the whole file unreadable, so partly read data is never
    // parsed.
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return data;
}

std::optional<QString> chooseFileToRead(ExchangeKind kind)
{
    return dialogs().openFile(infoOf(kind).description, QString(), exchangeFilter(kind, true));
}

std::optional<QString> chooseFileToWrite(ExchangeKind kind)
{
    const KindInfo info = infoOf(kind);
    return dialogs().saveFile(info.description, QString(), exchangeFilter(kind, false),
                              info.extension);
}

bool writeChosen(ExchangeKind kind, const QByteArray &bytes)
{
    const std::optional<QString> path = chooseFileToWrite(kind);
    // A cancelled dialog, or an empty path, writes nothing and returns false.
    if (!path || path->isEmpty())
        return false;
    QString reason;
    if (!writeFileAtomically(*path, bytes, &reason)) {
        dialogs().showError(exchangeWriteFailedMessage(*path, reason));
        return false;
    }
    return true;
}

// Reads the chosen file; tells the user when it is unreadable or refused.
std::optional<ExchangeReadResult> readChosen(const QString &path, bool lines)
{
    const std::optional<QByteArray> data = readWholeFile(path);
    ExchangeReadResult r;
    // An unreadable file leaves `r` without a version, so it gets the same refusal as a file with
    // a wrong header.
    if (data)
        r = lines ? readLineFile(*data) : readItemFile(*data);
    if (!r.version) {
        dialogs().showInfo(exchangeRefusedMessage(path));
        return std::nullopt;
    }
    return r;
}

} // namespace

QString exchangeExtension(ExchangeKind kind)
{
    return infoOf(kind).extension;
}

std::optional<ExchangeKind> exchangeKindOf(const QString &path)
{
    // suffix() is the text after the last dot, lowered: "a.b.HOE" gives "hoe".
    const QString ext = QFileInfo(path).suffix().toLower();
    for (ExchangeKind k : {ExchangeKind::MechanicalLines, ExchangeKind::ElectricalLines,
                           ExchangeKind::ProformaLines, ExchangeKind::CalculationItems,
                           ExchangeKind::ProformaItems}) {
        if (infoOf(k).extension == ext)
            return k;
    }
    return std::nullopt;
}

bool isLineFile(ExchangeKind kind)
{
    return kind == ExchangeKind::MechanicalLines || kind == ExchangeKind::ElectricalLines ||
           kind == ExchangeKind::ProformaLines;
}

QString exchangeFilter(ExchangeKind kind, bool reading)
{
    const KindInfo info = infoOf(kind);
    // Reading the electrical kind puts two spaces before the parenthesis; every other case puts
    // one.
    const QString gap = reading && kind == ExchangeKind::ElectricalLines ? u"  "_s : u" "_s;
    const QString pattern = u"*."_s + info.extension;
    // For example: the description, a space, then "(*.hoe)|*.hoe".
    return info.description + gap + u"("_s + pattern + u")|"_s + pattern;
}

bool isExchangeItem(const EquipmentSlot &slot)
{
    return slot.kind == EquipmentSlot::kUserItem && slot.groupCode == u"Z"_s;
}

QByteArray lineFileBytes(const QList<QVariantMap> &lines)
{
    QByteArray bytes = headerBytes();
    BinaryWriter out(bytes);
    // The count precedes the lines, and readLineFile reads it back with readCount.
    out.writeInt32(qint32(lines.size()));
    for (const QVariantMap &line : lines)
        writeLineItem(out, line);
    return bytes;
}

QList<QVariantMap> tableLines(const MemoryTable &table)
{
    QList<QVariantMap> lines;
    for (int i = 0; i < table.recordCount(); ++i)
        lines.append(table.rowAt(i));
    return lines;
}

QByteArray itemFileBytes(const QList<EquipmentSlot> &list)
{
    QByteArray bytes = headerBytes();
    for (const EquipmentSlot &s : list) {
        // Other slots are skipped. No count is written: a reader finds the records by dividing the
        // rest of the file into kSize blocks.
        if (isExchangeItem(s))
            bytes += s.toBytes();
    }
    return bytes;
}

ExchangeReadResult readLineFile(const QByteArray &data)
{
    ExchangeReadResult r;
    r.version = checkHeader(data);
    if (!r.version)
        return r;
    BinaryReader in(data);
    // 46 is the header length (int32 42 plus 42 bytes). checkHeader has already required the
    // header, so this skip stays inside the data.
    in.skip(46);
    try {
        const qint32 count = in.readCount();
        for (qint32 i = 0; i < count; ++i)
            r.lines.append(readLineItem(in));
        // Bytes left after the counted lines make the file damaged at the position where they
        // start.
        if (!in.atEnd())
            throw FileReadError{in.position()};
        r.complete = true;
    } catch (const FileReadError &e) {
        r.errorOffset = e.offset;
    }
    return r;
}

ExchangeReadResult readItemFile(const QByteArray &data)
{
    ExchangeReadResult r;
    r.version = checkHeader(data);
    if (!r.version)
        return r;
    qint64 pos = 46;
    // Reading stops when less than one whole record remains, or after kMaxListCount records
    // counting accepted and refused ones. With the header plus two records, the loop runs twice
    // and pos ends at data.size().
    for (; pos + EquipmentSlot::kSize <= data.size() && r.items.size() + r.refusedItems < kMaxListCount;
         pos += EquipmentSlot::kSize) {
        const EquipmentSlot s = EquipmentSlot::fromBytes(data.constData() + pos);
        try {
            // Amounts are checked before the kind, so a damaged record stops reading even if it
            // would have been refused.
            checkSlotAmounts(s, pos);
        } catch (const FileReadError &e) {
            r.errorOffset = e.offset;
            return r; // the items before the damage are kept
        }
        if (isExchangeItem(s))
            r.items.append(s);
        else
            ++r.refusedItems;
    }
    // With 10 bytes after the last whole record, or records beyond the limit, the read is
    // incomplete and errorOffset is where the unread part starts.
    r.complete = pos == data.size();
    if (!r.complete)
        r.errorOffset = pos;
    return r;
}

QString exchangeRefusedMessage(const QString &path)
{
    return u"\"%1\" dosyası okunamadı ya da bu programın bir dosyası değil. Hiçbir kayıt alınmadı."_s
        .arg(QDir::toNativeSeparators(path));
}

QString exchangeDamagedMessage(const QString &path)
{
    return u"\"%1\" dosyası okunurken hata oluştu: dosya eksik ya da bozuk. "
             "Okunabilen kısım alındı."_s.arg(QDir::toNativeSeparators(path));
}

QString exchangeItemsRefusedMessage(int count)
{
    return u"Dosyadaki %1 kayıt kullanıcı tanımlı eleman olmadığı için alınmadı."_s.arg(count);
}

QString exchangeWriteFailedMessage(const QString &path, const QString &reason)
{
    return u"\"%1\" dosyası yazılamadı.\r\n\r\n%2"_s.arg(QDir::toNativeSeparators(path), reason);
}

bool writeLinesToFile(const MemoryTable &table, ExchangeKind kind)
{
    return writeChosen(kind, lineFileBytes(tableLines(table)));
}

bool readLinesFromFile(MemoryTable &table, ExchangeKind kind)
{
    const std::optional<QString> path = chooseFileToRead(kind);
    if (!path || path->isEmpty())
        return false;
    bool replace = false;
    // Only a table that already has rows raises the question; an empty table is simply appended
    // to.
    if (!table.isEmpty()) {
        const Dialogs::Answer a =
            dialogs().askYesNoCancel(u"Mecvut kayıtları silmek istiyor musunuz?"_s);
        // Cancel returns before the file is opened, so nothing is read or changed.
        if (a == Dialogs::Answer::Cancel)
            return false;
        replace = a == Dialogs::Answer::Yes;
    }
    const std::optional<ExchangeReadResult> r = readChosen(*path, true);
    if (!r)
        return false;
    if (!r->complete)
        dialogs().showError(exchangeDamagedMessage(*path));
    // The table is cleared only after readChosen accepted the file, so a refused file leaves it
    // whole.
    if (replace)
        table.clear();
    // A file with no lines still reports true when the table was cleared, because the table
    // changed.
    if (r->lines.isEmpty())
        return replace;
    table.appendRowsAsRead(r->lines);
    return true;
}

bool writeItemsToFile(const QList<EquipmentSlot> &list, ExchangeKind kind)
{
    return writeChosen(kind, itemFileBytes(list));
}

bool readItemsFromFile(QList<EquipmentSlot> &list, ExchangeKind kind)
{
    const std::optional<QString> path = chooseFileToRead(kind);
    if (!path || path->isEmpty())
        return false;
    const std::optional<ExchangeReadResult> r = readChosen(*path, false);
    if (!r)
        return false;
    // The count of refused records is shown before any damage message.
    if (r->refusedItems > 0)
        dialogs().showInfo(exchangeItemsRefusedMessage(r->refusedItems));
    if (!r->complete)
        dialogs().showError(exchangeDamagedMessage(*path));
    list.append(r->items);
    // Only appended items count, so a file holding nothing but refused records returns false.
    return !r->items.isEmpty();
}

} // namespace offers
