/*
 * Maps register rows to document files in a tree of month folders beside the data folder, and
 * keeps rows and files in step. Every operation finds a row's file through registerFolder and
 * registerFile. highestFileNumber scans that tree so appendRegisterRow can lift the table's
 * counter past numbers already used by files. Imports read the date, tracking code and customer
 * from a file, post a new row, then copy the file to the row's path and remove the source;
 * duplicateRow copies a row and its file the same way. A failure after a row is posted takes the
 * new row out again.
 */
#include "offers/registers.h"

#include "foundation/store/store.h"
#include "foundation/text.h"
#include "offers/binaryio.h"
#include "offers/offerfile.h"
#include "platform/atomicfile.h"
#include "platform/dialogs.h"
#include "poolcalc/poolparameters.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cmath>
#include <functional>
#include <optional>

using namespace Qt::StringLiterals;

namespace offers
{

namespace
{

// What an import takes from a document file.
struct ImportFields {
    // Day number as stored in the file; importFile turns it into a month folder through
    // dateOfDayNumber and falls back to today.
    double date = 0;
    QString trackingCode;
    QString customerName;
    QString dimensions; // calculations only
};

// Calculations are read by readOfferHeaderFields. Proformas are read here: a header check, a fixed
// skip of 46 bytes, then the date, the tracking code and the customer in that order. A short or
// malformed file gives nullopt rather than a partial record, because BinaryReader's FileReadError
// is caught.
std::optional<ImportFields> readImportFields(RegisterKind kind, const QString &path)
{
    if (kind == RegisterKind::Calculations) {
        const auto h = readOfferHeaderFields(path);
        if (!h)
            return std::nullopt;
        // Dimensions are filled only for calculations, from the main pool's parameters.
        return ImportFields{h->params.offerDate, h->params.trackingCode, h->customerName,
                            pool::registerDimensionsText(h->params.mainPool)};
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray data = file.readAll();
    if (!checkHeader(data))
        return std::nullopt;
    try {
        BinaryReader r(data);
        r.skip(46);
        ImportFields f;
        f.date = r.readDouble();
        f.trackingCode = r.readString();
        f.customerName = r.readString();
        return f;
    } catch (const FileReadError &) {
        return std::nullopt;
    }
}

// A text made fit to be part of a file name: path separators, characters
// file systems refuse and control characters become "_".
QString fileNamePart(QString text)
{
    // Each character below 32 or in the listed set becomes '_': "A/B:C" gives "A_B_C". Letters,
    // digits and spaces pass unchanged.
    for (QChar &c : text) {
        if (c.unicode() < 32 || QStringView(u"/\\:*?\"<>|").contains(c))
            c = QLatin1Char('_');
    }
    return text;
}

// The date of a day number; none when it is no storable date.
std::optional<QDate> dateOfDayNumber(double days)
{
    // 1 January 100 to 31 December 9999.
    if (!std::isfinite(days) || days < -657434.0 || days >= 2958466.0)
        return std::nullopt;
    // NaN, infinities and days outside the range never reach fromDayNumber; an invalid date that
    // comes back from it is refused as well.
    const QDate d = pool::fromDayNumber(days).date();
    if (!d.isValid())
        return std::nullopt;
    return d;
}

// Writes a copy of `source` at `target` (replacing it whole).
bool copyWhole(const QString &source, const QString &target)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    // The whole file is held in memory, so writeFileAtomically replaces the target in one step. A
    // read error stops here, before the target is touched.
    const QByteArray data = in.readAll();
    if (in.error() != QFileDevice::NoError)
        return false;
    return writeFileAtomically(target, data);
}

// Removes the current row without a file of its own yet.
void dropNewRow(StoreTable &table)
{
    // A row still in edit was never posted and only needs cancelling; a posted row has to be
    // removed.
    if (table.isEditing())
        table.cancel();
    else
        table.remove();
}

QString fileFilter(RegisterKind kind)
{
    // Filter in "description|pattern" form, as handed to dialogs().openFile.
    return kind == RegisterKind::Calculations ? u"Havuz Hesap Dosyaları (*.hvz)|*.hvz"_s
                                              : u"Proforma Dosyaları (*.prf)|*.prf"_s;
}

} // namespace

QString registerRootName(RegisterKind kind)
{
    return kind == RegisterKind::Calculations ? u"__hesaplar"_s : u"__proformalar"_s;
}

QString registerExtension(RegisterKind kind)
{
    return kind == RegisterKind::Calculations ? u"hvz"_s : u"prf"_s;
}

QString registerFolder(RegisterKind kind, const QDate &date, const QString &dataFolder)
{
    // cleanPath folds the "../". With a dataFolder of "/d/data/" the result is
    // "/d/__hesaplar/yyyy-MM/". The plain concatenation expects dataFolder to end in a separator.
    const QString path =
        dataFolder + u"../"_s + registerRootName(kind) + u"/"_s + date.toString(u"yyyy-MM"_s);
    return QDir::cleanPath(path) + u"/"_s;
}

int highestFileNumber(RegisterKind kind, const QString &dataFolder)
{
    // The same root that registerFolder builds, without the month part.
    const QDir root(QDir::cleanPath(dataFolder + u"../"_s + registerRootName(kind)));
    if (!root.exists())
        return 0;
    // At most nine digits are taken, so captured(1).toInt() always fits an int (999999999 < 2^31);
    // longer names are not counted. A proforma may carry a suffix: "12-KLOR.prf" counts as 12.
    static const QRegularExpression calculation(u"^(\\d{1,9})\\.hvz$"_s,
                                                QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression proforma(u"^(\\d{1,9})(-.*)?\\.prf$"_s,
                                             QRegularExpression::CaseInsensitiveOption);
    const QRegularExpression &pattern = kind == RegisterKind::Calculations ? calculation : proforma;
    int highest = 0;
    // Only one level is scanned: the month folders, then the files directly in them. Files at the
    // root or deeper down are not counted.
    const QStringList months = root.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &month : months) {
        const QStringList files = QDir(root.filePath(month)).entryList(QDir::Files);
        for (const QString &file : files) {
            const QRegularExpressionMatch m = pattern.match(file);
            if (m.hasMatch())
                highest = qMax(highest, m.captured(1).toInt());
        }
    }
    return highest;
}

bool appendRegisterRow(RegisterKind kind, StoreTable &table, const QString &dataFolder)
{
    // Only a positive file number lifts the table's counter. An empty or missing tree leaves the
    // table's own numbering as it is.
    if (const int highest = highestFileNumber(kind, dataFolder); highest > 0)
        table.raiseAutoIncrement(highest);
    return table.append();
}

bool mayWriteRegisterFile(const QString &path, const QString &ownPath)
{
    // The target exists past the check above, so its canonical path is not empty. An ownPath that
    // no longer exists gives an empty canonical path, does not match, and leads to the question.
    const QFileInfo target(path);
    if (!target.exists())
        return true;
    if (!ownPath.isEmpty() && target.canonicalFilePath() == QFileInfo(ownPath).canonicalFilePath())
        return true;
    return dialogs().askYesNo(
        u"\"%1\" dosyası başka bir belgeye ait olarak zaten var.\r\n\r\nÜzerine yazılsın mı?"_s.arg(
            QDir::toNativeSeparators(path)));
}

QString registerFile(RegisterKind kind, int number, const QDate &date, const QString &dezsis,
                     const QString &dataFolder)
{
    QString name = QString::number(number);
    // Number 12 with DEZSIS " klor " gives "12-KLOR.prf". A blank DEZSIS gives "12.prf", and a
    // calculation gives "12.hvz" whatever DEZSIS holds.
    if (kind == RegisterKind::Proformas && !dezsis.trimmed().isEmpty())
        name += u"-"_s + fileNamePart(toTurkishUpper(dezsis.trimmed()));
    return registerFolder(kind, date, dataFolder) + name + u"."_s + registerExtension(kind);
}

QString registerFile(RegisterKind kind, const StoreTable &table, const QString &dataFolder)
{
    // recNo below 0 means the table has no current row.
    if (table.isEmpty() || table.recNo() < 0)
        return {};
    // DEZSIS is read only for proformas, so a calculation's name never depends on that column.
    const QString dezsis =
        kind == RegisterKind::Proformas ? table.value(u"DEZSIS"_s).toString() : QString();
    return registerFile(kind, table.value(u"NUM"_s).toInt(), table.value(u"TARIH"_s).toDate(),
                        dezsis, dataFolder);
}

QString orderFileFor(const QString &proformaFile)
{
    if (proformaFile.isEmpty())
        return {};
    QString file = proformaFile;
    // chop(4) drops ".prf" in any letter case: "12-KLOR.prf" gives "12-KLOR-sip.html". A name
    // without it just gets the suffix appended.
    if (file.endsWith(u"."_s + registerExtension(RegisterKind::Proformas), Qt::CaseInsensitive))
        file.chop(4);
    return file + u"-sip.html"_s;
}

QString orderFile(const StoreTable &proformas, const QString &dataFolder)
{
    return orderFileFor(registerFile(RegisterKind::Proformas, proformas, dataFolder));
}

int findRegisterRow(const StoreTable &table, const QList<int> &rows, RegisterFindField field,
                    const QString &typed)
{
    // Each field builds its own match test; the loop over the rows below is shared.
    std::function<bool(int)> matches;
    switch (field) {
    case RegisterFindField::Number: {
        QString digits = typed;
        // Non-digits are stripped, so "No 1a2" searches for 12. Text with no digit at all fails
        // toLongLong and gives -1.
        digits.remove(QRegularExpression(u"[^0-9]"_s));
        bool ok = false;
        const qlonglong wanted = digits.toLongLong(&ok);
        if (!ok)
            return -1;
        matches = [&table, wanted](int row) {
            const QVariant v = table.valueAt(row, u"NUM"_s);
            // A null NUM never matches, even when 0 was typed.
            return !v.isNull() && v.toLongLong() == wanted;
        };
        break;
    }
    case RegisterFindField::Date: {
        // Only a complete dd.MM.yyyy parses; text typed part of the way gives an invalid date and
        // so -1.
        const QDate wanted = QDate::fromString(typed, u"dd.MM.yyyy"_s);
        if (!wanted.isValid())
            return -1;
        matches = [&table, wanted](int row) {
            return table.valueAt(row, u"TARIH"_s).toDate() == wanted;
        };
        break;
    }
    case RegisterFindField::TrackingCode:
    case RegisterFindField::Customer: {
        const QString column =
            field == RegisterFindField::TrackingCode ? u"TAKIPKODU"_s : u"ADSOYAD"_s;
        // The upper-cased text is compared case-sensitively with the stored value. An empty text
        // matches the first listed row.
        const QString wanted = toTurkishUpper(typed);
        matches = [&table, column, wanted](int row) {
            return table.valueAt(row, column).toString().startsWith(wanted);
        };
        break;
    }
    }
    // Rows are tried in window order, so the hit is the topmost listed match.
    for (int row : rows)
        if (matches(row))
            return row;
    return -1;
}

bool deleteRow(RegisterKind kind, StoreTable &table, const QString &dataFolder)
{
    if (table.isEmpty() || table.recNo() < 0)
        return false;
    // The path is built while the row is still current, before remove moves the current row.
    const QString file = registerFile(kind, table, dataFolder);
    if (!file.isEmpty() && QFileInfo(file).isFile())
        QFile::remove(file);
    return table.remove();
}

bool isInRegisterTree(RegisterKind kind, const QString &path, bool isFolder)
{
    // Native separators become "/" and a folder gets a trailing one. A chosen folder ending in
    // "\__hesaplar" then matches "/__HESAPLAR/" itself, not only its subfolders.
    QString p = QDir::fromNativeSeparators(path);
    if (isFolder && !p.endsWith(u"/"_s))
        p += u"/"_s;
    return toTurkishUpper(p).contains(u"/"_s + toTurkishUpper(registerRootName(kind)) + u"/"_s);
}

bool importFile(RegisterKind kind, StoreTable &table, const QString &path,
                const QString &dataFolder, const QDate &today)
{
    // 1-2. A document file of the register's kind.
    if (!QFileInfo(path).isFile())
        return false;
    const std::optional<ImportFields> fields = readImportFields(kind, path);
    if (!fields)
        return false;
    // 3. The month folder of its date.
    const QDate date = dateOfDayNumber(fields->date).value_or(today);
    if (!ensureFolder(registerFolder(kind, date, dataFolder))) {
        dialogs().showInfo(u"Klasör oluşturulamadı."_s);
        return false;
    }
    // 4. The row, with the values as they come.
    if (!table.isOpen() && !table.open())
        return false;
    // The table must be open before appendRegisterRow adds the row.
    if (!appendRegisterRow(kind, table, dataFolder))
        return false;
    table.setValue(u"ADSOYAD"_s, fields->customerName);
    table.setValue(u"TAKIPKODU"_s, fields->trackingCode);
    // TANIM is the source name without its extension: importing "123.hvz" gives "123".
    table.setValue(u"TANIM"_s, QFileInfo(path).completeBaseName());
    table.setValue(u"TARIH"_s, date);
    table.setValue(u"DTARIH"_s, date);
    table.setValue(u"HAZIRLAYAN"_s, QString());
    if (kind == RegisterKind::Calculations)
        table.setValue(u"BOYUTLAR"_s, fields->dimensions);
    // NUM is final only after post, so the target path is built after it. A failed post is
    // cancelled and leaves no row behind.
    if (!table.post()) {
        table.cancel();
        return false;
    }
    // 5. The file moves to the row's file.
    const QString target = registerFile(kind, table, dataFolder);
    // The copy comes before the source is removed. If the copy fails, the posted row is taken out
    // again and the source stays.
    if (!copyWhole(path, target)) {
        table.remove();
        return false;
    }
    // Absolute paths are compared, so a file that is already at its target is not deleted after
    // being copied onto itself.
    if (QFileInfo(path).absoluteFilePath() != QFileInfo(target).absoluteFilePath())
        QFile::remove(path);
    return true;
}

bool importChosenFile(RegisterKind kind, StoreTable &table, const QString &path,
                      const QString &dataFolder, const QDate &today)
{
    // A file inside the register's own tree is refused before anything is read.
    if (isInRegisterTree(kind, path, false)) {
        dialogs().showInfo(u"Bu klasörden dosya seçemezsiniz."_s);
        return false;
    }
    return importFile(kind, table, path, dataFolder, today);
}

int importFolder(RegisterKind kind, StoreTable &table, const QString &folder,
                 const QString &dataFolder, const QDate &today)
{
    if (isInRegisterTree(kind, folder, true)) {
        dialogs().showInfo(u"Bu klasör üzerinde işlem yapamazsınız."_s);
        return 0;
    }
    const QDir dir(folder);
    // Only files directly in the folder with the register's extension are taken, hidden ones
    // included, in case-insensitive name order. Each file is imported on its own, so one failure
    // does not stop the rest.
    const QStringList files =
        dir.entryList({u"*."_s + registerExtension(kind)}, QDir::Files | QDir::Hidden,
                      QDir::Name | QDir::IgnoreCase);
    int imported = 0;
    for (const QString &name : files) {
        if (importFile(kind, table, dir.absoluteFilePath(name), dataFolder, today))
            ++imported;
    }
    return imported;
}

void addFromFileDialog(RegisterKind kind, StoreTable &table, QString &lastFolder,
                       const QString &dataFolder)
{
    const std::optional<QString> path =
        dialogs().openFile(u"Dosyadan Ekle"_s, lastFolder, fileFilter(kind));
    // A cancelled dialog (nullopt or an empty path) does nothing.
    if (!path || path->isEmpty())
        return;
    if (isInRegisterTree(kind, *path, false)) {
        dialogs().showInfo(u"Bu klasörden dosya seçemezsiniz."_s);
        return;
    }
    // lastFolder changes only after the tree check passes, and it always ends in "/".
    lastFolder = QFileInfo(*path).absolutePath() + u"/"_s;
    // The result is not used; importFile shows its own folder error.
    importFile(kind, table, *path, dataFolder);
}

void addFromFolderDialog(RegisterKind kind, StoreTable &table, QString &lastFolder,
                         const QString &dataFolder)
{
    const std::optional<QString> folder =
        dialogs().chooseFolder(u"Klasörü seçiniz"_s, u"Klasörü seçiniz"_s, lastFolder);
    if (!folder || folder->isEmpty())
        return;
    lastFolder = *folder;
    // The trailing "/" gives lastFolder the same form the file dialog leaves.
    if (!lastFolder.endsWith(u"/"_s))
        lastFolder += u"/"_s;
    // importFolder checks the folder against the register tree itself.
    importFolder(kind, table, lastFolder, dataFolder);
}

bool duplicateRow(RegisterKind kind, StoreTable &table, const QString &dataFolder,
                  const QDate &today)
{
    // 1. The source row and its file.
    if (table.isEmpty() || table.recNo() < 0)
        return false;
    // The source's number and file are taken while it is still current, because append moves the
    // current row.
    const int sourceNumber = table.value(u"NUM"_s).toInt();
    const QString source = registerFile(kind, table, dataFolder);
    if (!QFileInfo(source).isFile())
        return false;
    // The whole source row is kept now, because its values are read after the current row has
    // moved.
    const QVariantMap from = table.currentRow();
    // 2. The new row.
    if (!appendRegisterRow(kind, table, dataFolder))
        return false;
    // TARIH is today, so registerFile puts the copy in today's month folder, the one ensured
    // below.
    table.setValue(u"TARIH"_s, today);
    for (const char *f : {"TAKIPKODU", "ACIKLAMA", "TANIM", "ADSOYAD", "DTARIH"})
        table.setValue(u(f), from.value(u(f)));
    // A failed post is cancelled, and the source row is found again by its number.
    if (!table.post()) {
        table.cancel();
        table.locate(u"NUM"_s, sourceNumber);
        return false;
    }
    // 3. Its folder and the copy of the file.
    const int newNumber = table.value(u"NUM"_s).toInt();
    const QString target = registerFile(kind, table, dataFolder);
    // The folder is made only now. On either failure the new row is located to drop it, and then
    // the source row becomes current again.
    if (!ensureFolder(registerFolder(kind, today, dataFolder)) || !copyWhole(source, target)) {
        if (table.locate(u"NUM"_s, newNumber))
            dropNewRow(table);
        table.locate(u"NUM"_s, sourceNumber);
        return false;
    }
    return true;
}

} // namespace offers
