/*
 * Builds a program's data folder, plus the picture and text folders beside it, from a source
 * folder. A SHA-1 stamp over all source files decides whether the folder is already current; if it
 * is, only the word index is refreshed. Otherwise readSources reads and cross-checks the catalogue
 * CSV files into Row maps, through readTable and convertValue against the store's table
 * definitions, and test products can be added. Only after all of this succeeds are tables written,
 * files copied and re-encoded to Windows-1254, tree files, pictures and unit tables produced, and
 * warnings collected. The stamp is written last.
 */
#include "datagen.h"

#include "csvreader.h"
#include "gifwriter.h"
#include "pictures.h"

#include "foundation/cp1254.h"
#include "foundation/store/schema.h"
#include "foundation/store/sqlitedb.h"
#include "foundation/store/wordindex.h"
#include "units/unittables.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDate>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImageWriter>
#include <QLocale>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>

#include <algorithm>
#include <iterator>
#include <cstdio>

namespace
{

const char *const kStampFile = "datagen.stamp";
// Files with these suffixes are decoded as UTF-8 and re-encoded to Windows-1254 when copied; all
// others are copied byte for byte.
const QStringList kTextSuffixes = {"txt", "ini", "css", "htm", "html", "lst", "tre", "onl"};

// Always returns false, so callers can end with `return fail(...)`. error may be null.
bool fail(QString *error, const QString &message)
{
    if (error)
        *error = message;
    return false;
}

// `relative` resolved below `base`; false when it is absolute or climbs out of `limit`.
bool resolveInside(const QString &base, const QString &relative, const QString &limit, QString *out)
{
    // Backslashes become slashes, and any colon is refused, so drive-letter paths are rejected on
    // every system. The result must lie strictly below limit. With base /a/b and limit /a, "../x"
    // gives /a/x and is accepted, while "../../x" gives /x and is refused; limit itself fails
    // because of the added slash.
    QString rel = relative.trimmed();
    rel.replace('\\', '/');
    if (rel.isEmpty() || QDir::isAbsolutePath(rel) || rel.contains(':'))
        return false;
    const QString path = QDir::cleanPath(base + '/' + rel);
    const QString top = QDir::cleanPath(limit);
    if (!path.startsWith(top + '/'))
        return false;
    *out = path;
    return true;
}

// Missing parent folders are created first. QSaveFile writes to a temporary file and replaces the
// target only on commit, so a failed write leaves any old file in place.
bool writeFile(const QString &path, const QByteArray &bytes, QString *error)
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return fail(error,
                    QString("%1 klasörü oluşturulamadı.").arg(QFileInfo(path).absolutePath()));
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
        return fail(error, QString("%1 yazılamadı: %2").arg(path, f.errorString()));
    return true;
}

// Text for a file of the data folder: Windows-1254; ".txt" files (loaded into
// memo boxes) keep Windows line ends, the others plain ones.
QByteArray encodeText(QString text, bool crlf, const QString &name, QStringList *warnings)
{
    // Line ends are made plain first, so CRLF input does not become CR CR LF when crlf is set.
    // Only the first character that cp1254::fromUnicode rejects is reported, which keeps it to one
    // warning per file.
    text.replace("\r\n", "\n");
    if (crlf)
        text.replace('\n', "\r\n");
    for (QChar ch : text)
        if (cp1254::fromUnicode(ch) < 0) {
            warnings->append(QString("%1: \"%2\" Windows-1254 ile yazılamıyor, \"?\" yazıldı.")
                                 .arg(name, QString(ch)));
            break;
        }
    return cp1254::encode(text);
}

bool isTextFile(const QString &path)
{
    return kTextSuffixes.contains(QFileInfo(path).suffix().toLower());
}

// ------------------------------------------------------------------ tables

using Row = QHash<QString, QVariant>; // field name -> value as the program sees it

// The six catalogue tables as rows of field values; buildDataFolder writes each list to its
// matching table file.
struct Tables {
    QList<Row> groups, products, links, blocks, pipes, info;
};

// Converts one CSV cell into the value stored for field f. On failure, why receives a Turkish
// phrase and out is left untouched. Empty numeric and date cells become 0, 0.0 or an invalid date
// rather than errors. Text is trimmed and its length checked in characters, while memo text keeps
// its inner layout with Windows line ends.
bool convertValue(const store::FieldDef &f, const QString &raw, QVariant *out, QString *why)
{
    const QString t = raw.trimmed();
    switch (f.type) {
    case store::FieldType::Text:
        if (f.length > 0 && t.size() > f.length) {
            *why = QString("en fazla %1 karakter olabilir").arg(f.length);
            return false;
        }
        *out = t;
        return true;
    case store::FieldType::Memo: {
        QString m = raw;
        m.replace("\r\n", "\n");
        m.replace('\n', "\r\n");
        *out = m.trimmed();
        return true;
    }
    case store::FieldType::Int32:
    case store::FieldType::Int16:
    case store::FieldType::AutoInc: {
        if (t.isEmpty()) {
            *out = 0;
            return true;
        }
        bool ok = false;
        const int v = t.toInt(&ok);
        // toInt fails beyond the int range, and Int16 fields are also limited to -32768..32767, so
        // "40000" is refused there but accepted for Int32.
        if (!ok || (f.type == store::FieldType::Int16 && (v < -32768 || v > 32767))) {
            *why = "tamsayı değil";
            return false;
        }
        *out = v;
        return true;
    }
    case store::FieldType::Double: {
        if (t.isEmpty()) {
            *out = 0.0;
            return true;
        }
        bool ok = false;
        // The C locale makes the decimal point fixed: "3.5" parses and "3,5" fails, whatever the
        // system's locale.
        const double v = QLocale::c().toDouble(t, &ok);
        if (!ok) {
            *why = "sayı değil (ondalık ayırıcı nokta olmalı)";
            return false;
        }
        *out = v;
        return true;
    }
    case store::FieldType::Boolean: {
        const QString l = t.toLower();
        // The comparison ignores case and accepts Turkish or English words: "Evet" gives true, "H"
        // gives false, and an empty cell gives false.
        if (l.isEmpty() || l == "0" || l == "h" || l == "false" || l == "hayır") {
            *out = false;
            return true;
        }
        if (l == "1" || l == "e" || l == "true" || l == "evet") {
            *out = true;
            return true;
        }
        *why = "1/0 (evet/hayır) olmalı";
        return false;
    }
    case store::FieldType::Date: {
        if (t.isEmpty()) {
            *out = QDate();
            return true;
        }
        // Tries day.month.year first, then ISO year-month-day.
        QDate d = QDate::fromString(t, "dd.MM.yyyy");
        if (!d.isValid())
            d = QDate::fromString(t, Qt::ISODate);
        if (!d.isValid()) {
            *why = "tarih gg.aa.yyyy biçiminde olmalı";
            return false;
        }
        *out = d;
        return true;
    }
    }
    return false;
}

// Reads SOURCE/catalogue/<file> into rows of `def`. Columns named in `special`
// are taken as text and handled by the caller; `computed` columns may not appear.
bool readTable(const QString &path, const store::TableDef &def, const QStringList &special,
               const QStringList &computed, QList<Row> *rows, QList<int> *lines, QString *error)
{
    CsvTable csv;
    if (!readCsv(path, &csv, error))
        return false;
    const QString name = QFileInfo(path).fileName();
    QList<const store::FieldDef *> fields;
    for (const QString &h : csv.header) {
        if (computed.contains(h, Qt::CaseInsensitive))
            return fail(error,
                        QString("%1: \"%2\" sütunu yazılmaz, program hesaplar.").arg(name, h));
        const bool isSpecial = special.contains(h, Qt::CaseInsensitive);
        const store::FieldDef *f = isSpecial ? nullptr : def.field(h);
        if (!f && !isSpecial)
            return fail(error, QString("%1: bilinmeyen sütun \"%2\".").arg(name, h));
        // fields runs parallel to csv.header; a null entry marks a special column.
        fields << f;
    }
    for (int r = 0; r < csv.rows.size(); ++r) {
        Row row;
        for (int c = 0; c < csv.header.size(); ++c) {
            const QString &raw = csv.rows[r][c];
            if (!fields[c]) {
                row.insert(csv.header[c].toUpper(), raw.trimmed());
                continue;
            }
            QVariant v;
            QString why;
            if (!convertValue(*fields[c], raw, &v, &why))
                return fail(error, QString("%1, satır %2, %3: \"%4\" %5.")
                                       .arg(name)
                                       .arg(csv.lines[r])
                                       .arg(fields[c]->name, raw.trimmed(), why));
            row.insert(fields[c]->name, v);
        }
        rows->append(row);
        lines->append(csv.lines[r]);
    }
    return true;
}

// Every CSV file is optional, and a missing one leaves its list empty. The shared lines list is
// cleared before each read, so `at` maps a row index to the source line of the file just read.
bool readSources(const QString &catalogueDir, Tables *t, QString *error)
{
    auto file = [&](const QString &n) { return catalogueDir + '/' + n; };
    auto exists = [&](const QString &n) { return QFile::exists(file(n)); };
    QList<int> lines;
    auto at = [&](const QString &n, int i) { return QString("%1, satır %2").arg(n).arg(lines[i]); };

    // Groups: the id is the row number, the parent follows from the code.
    if (exists("gruplar.csv")) {
        lines.clear();
        // ID, PARENTID and LEVEL are computed here, so the file may not contain them.
        if (!readTable(file("gruplar.csv"), *store::tableDef("GRUPLAR"), {},
                       {"ID", "PARENTID", "LEVEL"}, &t->groups, &lines, error))
            return false;
        QHash<QString, int> ids;
        for (int i = 0; i < t->groups.size(); ++i) {
            Row &g = t->groups[i];
            const QString code = g.value("KOD").toString();
            // Codes use two characters per level: "0102" has level 2 and parent "01".
            if (code.isEmpty() || code.size() % 2 != 0)
                return fail(error, at("gruplar.csv", i) +
                                       QString(": grup kodu \"%1\" her düzeyde iki karakter "
                                               "olmalı.")
                                           .arg(code));
            if (g.value("TANIM").toString().isEmpty())
                return fail(error, at("gruplar.csv", i) + ": TANIM boş olamaz.");
            if (ids.contains(code))
                return fail(error, at("gruplar.csv", i) +
                                       QString(": grup kodu \"%1\" iki kez var.").arg(code));
            // IDs are the 1-based row order. 0 stays free, so ids.value returning 0 below means no
            // such group and PARENTID 0 means a top group.
            ids.insert(code, i + 1);
            g.insert("ID", i + 1);
            g.insert("LEVEL", code.size() / 2);
            // The defaults apply only when the column is missing from the file; an empty cell in a
            // present column converts to false.
            if (!g.contains("TURK"))
                g.insert("TURK", true);
            if (!g.contains("ENG"))
                g.insert("ENG", true);
        }
        // A second pass is needed because a child may come before its parent in the file.
        for (int i = 0; i < t->groups.size(); ++i) {
            Row &g = t->groups[i];
            const QString code = g.value("KOD").toString();
            int parent = 0;
            if (code.size() > 2) {
                parent = ids.value(code.left(code.size() - 2));
                if (!parent)
                    return fail(error, at("gruplar.csv", i) +
                                           QString(": \"%1\" grubunun üst grubu \"%2\" yok.")
                                               .arg(code, code.left(code.size() - 2)));
            }
            g.insert("PARENTID", parent);
        }
    }
    // Built from whatever groups were read, so without gruplar.csv any group referenced by the
    // files below is an error.
    QHash<QString, int> groupIds;
    for (const Row &g : t->groups)
        groupIds.insert(g.value("KOD").toString(), g.value("ID").toInt());

    if (exists("urunler.csv")) {
        lines.clear();
        if (!readTable(file("urunler.csv"), *store::tableDef("URUNLER"), {}, {}, &t->products,
                       &lines, error))
            return false;
        QSet<QString> seen;
        for (int i = 0; i < t->products.size(); ++i) {
            const QString code = t->products[i].value("KOD").toString();
            if (code.isEmpty())
                return fail(error, at("urunler.csv", i) + ": KOD boş olamaz.");
            if (seen.contains(code))
                return fail(error, at("urunler.csv", i) +
                                       QString(": ürün kodu \"%1\" iki kez var.").arg(code));
            seen.insert(code);
        }
    }
    QSet<QString> productCodes;
    for (const Row &p : t->products)
        productCodes.insert(p.value("KOD").toString());

    // GRUP arrives as text, because it is a special column in both link files, and is replaced by
    // the numeric ID of the group with that code.
    auto groupId = [&](Row &row, const QString &name, int i) -> bool {
        const QString code = row.value("GRUP").toString();
        if (!groupIds.contains(code))
            return fail(error, at(name, i) + QString(": grup \"%1\" yok.").arg(code));
        row.insert("GRUP", groupIds.value(code));
        return true;
    };
    if (exists("urungrp.csv")) {
        lines.clear();
        if (!readTable(file("urungrp.csv"), *store::tableDef("URUNGRP"), {"GRUP"}, {}, &t->links,
                       &lines, error))
            return false;
        QSet<QString> pairs;
        for (int i = 0; i < t->links.size(); ++i) {
            Row &l = t->links[i];
            const QString code = l.value("URUN").toString();
            if (!productCodes.contains(code))
                return fail(error, at("urungrp.csv", i) + QString(": ürün \"%1\" yok.").arg(code));
            // Duplicates are detected on the product code and group code text before GRUP is
            // converted.
            const QString pair = code + '\n' + l.value("GRUP").toString();
            if (pairs.contains(pair))
                return fail(error, at("urungrp.csv", i) + ": aynı bağlantı iki kez var.");
            pairs.insert(pair);
            if (!groupId(l, "urungrp.csv", i))
                return false;
        }
    }
    if (exists("gruprsm.csv")) {
        lines.clear();
        if (!readTable(file("gruprsm.csv"), *store::tableDef("GRUPRSM"), {"GRUP"}, {"ID"},
                       &t->blocks, &lines, error))
            return false;
        for (int i = 0; i < t->blocks.size(); ++i) {
            Row &b = t->blocks[i];
            if (!groupId(b, "gruprsm.csv", i))
                return false;
            // Block rows are keyed by the group's ID. take removes GRUP and stores its value under
            // ID, which the file itself may not supply.
            b.insert("ID", b.take("GRUP"));
        }
    }
    if (exists("boru.csv")) {
        lines.clear();
        if (!readTable(file("boru.csv"), *store::tableDef("BORU"), {}, {}, &t->pipes, &lines,
                       error))
            return false;
        // An empty diameter converts to 0 and is refused, as is any diameter already seen.
        QSet<int> caps;
        for (int i = 0; i < t->pipes.size(); ++i) {
            const int cap = t->pipes[i].value("CAP").toInt();
            if (cap <= 0 || caps.contains(cap))
                return fail(error, at("boru.csv", i) +
                                       QString(": çap %1 geçersiz ya da iki kez var.").arg(cap));
            caps.insert(cap);
        }
    }
    if (exists("orvak.csv")) {
        lines.clear();
        if (!readTable(file("orvak.csv"), *store::tableDef("ORVAK"), {}, {}, &t->info, &lines,
                       error))
            return false;
    }
    return true;
}

// Writes a whole table file: built beside the old one and moved over it.
bool writeTable(const store::TableDef &def, const QList<Row> &rows, const QString &path,
                QString *error)
{
    const QString tmp = path + ".new";
    QFile::remove(tmp);
    if (!store::createTableFile(def, tmp, error))
        return false;
    {
        store::SqliteDb db;
        if (!db.open(tmp, store::SqliteDb::ReadWrite))
            return fail(error, QString("%1: %2").arg(tmp, db.lastErrorText()));
        QStringList cols, marks;
        for (const store::FieldDef &f : def.fields) {
            cols << '"' + f.name + '"';
            marks << "?";
        }
        bool ok = db.exec("BEGIN");
        {
            store::Statement ins(db, QString("INSERT INTO \"%1\" (%2) VALUES (%3)")
                                         .arg(def.name, cols.join(", "), marks.join(", ")));
            ok = ok && ins.isValid();
            for (const Row &row : rows) {
                if (!ok)
                    break;
                for (int i = 0; i < def.fields.size(); ++i) {
                    const store::FieldDef &f = def.fields[i];
                    ins.bind(i + 1, store::toStored(f, row.value(f.name)));
                }
                ok = ins.run();
                ins.reset();
            }
        }
        ok = ok && db.exec("COMMIT");
        if (!ok) {
            const QString why = db.lastErrorText();
            db.close();
            QFile::remove(tmp);
            return fail(error, QString("%1 yazılamadı: %2").arg(def.fileName, why));
        }
    }
    // If std::rename cannot move the new file over the old one, the old file is removed and
    // QFile::rename is tried instead.
    if (std::rename(QFile::encodeName(tmp).constData(), QFile::encodeName(path).constData()) != 0) {
        QFile::remove(path);
        if (!QFile::rename(tmp, path))
            return fail(error, QString("%1 yerine yazılamadı.").arg(path));
    }
    return true;
}

// ------------------------------------------------------------------ tree files

QByteArray treeFile(const QList<Row> &groups, bool english, QStringList *warnings)
{
    QList<const Row *> sorted;
    for (const Row &g : groups)
        sorted << &g;
    std::sort(sorted.begin(), sorted.end(), [](const Row *a, const Row *b) {
        return a->value("KOD").toString() < b->value("KOD").toString();
    });
    QStringList lines;
    lines << QString(QChar(1)) + (english ? "ORVAK Product Groups" : "ORVAK Ürün Grupları");
    QString dropped;
    for (const Row *g : sorted) {
        const QString code = g->value("KOD").toString();
        if (!dropped.isEmpty() && code.startsWith(dropped))
            continue;
        dropped.clear();
        if (!g->value(english ? "ENG" : "TURK").toBool()) {
            dropped = code;
            continue;
        }
        QString caption = g->value(english ? "ETANIM" : "TANIM").toString();
        if (caption.isEmpty())
            caption = g->value("TANIM").toString();
        lines << QString(code.size() / 2, '\t') + code + QChar(1) + caption;
    }
    // Tree files get plain newlines and Windows-1254 text.
    return encodeText(lines.join('\n') + '\n', false, english ? "grupeng.tre" : "grup.tre",
                      warnings);
}

// ------------------------------------------------------------------ files

bool copyTree(const QString &from, const QString &to, int *count, QStringList *warnings,
              QString *error)
{
    if (!QFileInfo(from).isDir())
        return true;
    QDirIterator it(from, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString rel = QDir(from).relativeFilePath(path);
        QFile in(path);
        if (!in.open(QIODevice::ReadOnly))
            return fail(error, QString("%1 okunamadı: %2").arg(path, in.errorString()));
        QByteArray bytes = in.readAll();
        if (isTextFile(path)) {
            if (bytes.startsWith("\xEF\xBB\xBF"))
                bytes.remove(0, 3);
            bytes = encodeText(QString::fromUtf8(bytes),
                               QFileInfo(path).suffix().toLower() == "txt", rel, warnings);
        }
        if (!writeFile(to + '/' + rel, bytes, error))
            return false;
        ++*count;
    }
    return true;
}

// Columns are found by name, and YAZI is optional. Each target path must resolve below the folder
// that holds the data folder. The suffix picks the encoder: gif goes to encodeGif, and any other
// suffix goes to QImageWriter, with "jpeg" mapped to "jpg" and JPEG written at quality 88. The
// image is encoded in memory first, then written through writeFile.
bool drawPictures(const QString &listPath, const QString &target, const QString &parent, int *count,
                  QString *error)
{
    CsvTable csv;
    if (!readCsv(listPath, &csv, error))
        return false;
    const QString name = QFileInfo(listPath).fileName();
    const int cFile = csv.column("DOSYA"), cKind = csv.column("TUR"), cW = csv.column("GENISLIK"),
              cH = csv.column("YUKSEKLIK"), cText = csv.column("YAZI");
    if (cFile < 0 || cKind < 0 || cW < 0 || cH < 0)
        return fail(error, name + ": DOSYA, TUR, GENISLIK ve YUKSEKLIK sütunları gerekli.");
    for (int r = 0; r < csv.rows.size(); ++r) {
        const QStringList &row = csv.rows[r];
        const QString where = QString("%1, satır %2").arg(name).arg(csv.lines[r]);
        QString path;
        if (!resolveInside(target, row[cFile], parent, &path))
            return fail(
                error,
                where + QString(": \"%1\" veri klasörünün yanında bir yol değil.").arg(row[cFile]));
        const QString kind = row[cKind].trimmed();
        if (!isPictureKind(kind))
            return fail(error, where + QString(": bilinmeyen resim türü \"%1\" (türler: %2).")
                                           .arg(kind, pictureKinds().join(", ")));
        // toInt gives 0 for text that is not a number, so such sizes fail the range check.
        const int w = row[cW].trimmed().toInt(), h = row[cH].trimmed().toInt();
        if (w < 8 || h < 8 || w > 4000 || h > 4000)
            return fail(error, where + ": resim boyutu 8 ile 4000 arasında olmalı.");
        const QImage img =
            drawPicture(kind, QSize(w, h), cText < 0 ? QString() : row[cText].trimmed());
        const QString suffix = QFileInfo(path).suffix().toLower();
        QByteArray bytes;
        if (suffix == "gif") {
            bytes = encodeGif(img);
        } else {
            QBuffer buf(&bytes);
            buf.open(QIODevice::WriteOnly);
            const QByteArray format = suffix == "jpeg" ? QByteArray("jpg") : suffix.toLatin1();
            if (!QImageWriter::supportedImageFormats().contains(format))
                return fail(error,
                            where + QString(": \"%1\" biçiminde resim yazılamıyor.").arg(suffix));
            QImageWriter writer(&buf, format);
            if (format == "jpg")
                writer.setQuality(88);
            if (!writer.write(img))
                return fail(error, where + ": " + writer.errorString());
        }
        if (!writeFile(path, bytes, error))
            return false;
        ++*count;
    }
    return true;
}

// Selection keys of "secim.ini" whose entries match no group code: the pool
// calculation would then find nothing for that role.
void checkSelectionKeys(const QString &iniPath, const QList<Row> &groups, QStringList *warnings)
{
    QFile f(iniPath);
    if (!f.open(QIODevice::ReadOnly))
        return;
    QStringList codes;
    for (const Row &g : groups)
        codes << g.value("KOD").toString();
    const QStringList notSelection = {"_", "TL", "RAPOR_", "BASLIK_", "MAX_"};
    for (const QString &line : QString::fromUtf8(f.readAll()).split('\n')) {
        const int eq = line.indexOf('=');
        const QString key = line.left(eq).trimmed();
        if (eq <= 0 || std::any_of(notSelection.begin(), notSelection.end(),
                                   [&](const QString &p) { return key.startsWith(p); }))
            continue;
        for (const QString &part : line.mid(eq + 1).split(',')) {
            const QString entry = part.trimmed();
            if (entry.isEmpty())
                continue;
            QString pattern; // SQL LIKE: "%" any text, "_" any character
            for (const QChar ch : entry)
                pattern += ch == '%'   ? QString(".*")
                           : ch == '_' ? QString(".")
                                       : QRegularExpression::escape(ch);
            // Anchoring makes the whole code match the pattern, as LIKE does, not just a part of
            // it.
            const QRegularExpression re(QRegularExpression::anchoredPattern(pattern));
            if (std::none_of(codes.begin(), codes.end(),
                             [&](const QString &c) { return re.match(c).hasMatch(); }))
                warnings->append(
                    QString("secim.ini: %1=%2 hiçbir grup koduna uymuyor.").arg(key, entry));
        }
    }
}

// ------------------------------------------------------------------ stamp

QByteArray sourceStamp(const QString &source, const QString &builderStamp)
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    hash.addData(builderStamp.toUtf8());
    QStringList files;
    QDirIterator it(source, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(source).relativeFilePath(it.next());
    files.sort();
    for (const QString &rel : files) {
        hash.addData(rel.toUtf8());
        QFile f(source + '/' + rel);
        if (f.open(QIODevice::ReadOnly))
            hash.addData(&f);
    }
    return hash.result().toHex();
}

// Adds `products` generated products to the tables: ten top groups "Y0" to
// "Y9", nine groups below each and as many below those as give about twenty
// products a group. Names and descriptions draw on a few pool words, so that
// searches find many of them.
void addGeneratedCatalogue(Tables *t, int products)
{
    static const char *const words[] = {"havuz",  "filtre",  "vana",  "paslanmaz", "çelik",
                                        "hortum", "ısıtıcı", "lamba", "merdiven",  "klor",
                                        "dozaj",  "skimmer", "nozul", "ızgara",    "pano"};
    constexpr int kWords = int(std::size(words));
    auto word = [](int i) { return QString::fromUtf8(words[i % kWords]); };
    const int perChild = std::max(1, products / 1800);
    QList<int> leaves;
    auto addGroup = [&](int parent, const QString &code) {
        const int id = int(t->groups.size()) + 1;
        const int n = id;
        Row g;
        g.insert("ID", id);
        g.insert("PARENTID", parent);
        g.insert("KOD", code);
        g.insert("LEVEL", int(code.size() / 2));
        g.insert("TANIM", QString("Deneme Grubu %1 (%2)").arg(code, word(n)));
        g.insert("ETANIM", QString("Test Group %1").arg(code));
        g.insert("ACIKLAMA", QString("%1 ve %2 ürünleri").arg(word(n), word(n / 3)));
        g.insert("YERLESIM", n % 5);
        g.insert("TURK", true);
        g.insert("ENG", true);
        t->groups.append(g);
        return id;
    };
    for (int top = 0; top < 10; ++top) {
        const QString topCode = QString("Y%1").arg(top);
        const int topId = addGroup(0, topCode);
        for (int child = 0; child < 9; ++child) {
            const QString childCode = topCode + QString("%1").arg(child + 10);
            const int childId = addGroup(topId, childCode);
            for (int leaf = 0; leaf < perChild; ++leaf) {
                QString leafCode = childCode + QString("%1").arg(leaf, 2, 36, QChar('0')).toUpper();
                leaves << addGroup(childId, leafCode);
            }
        }
    }
    for (int p = 0; p < products; ++p) {
        // Six zero-padded digits: p = 42 gives "Y000042".
        const QString code = QString("Y%1").arg(p, 6, 10, QChar('0'));
        Row r;
        r.insert("KOD", code);
        // Every tenth product is named "pompa", so a search for that word finds many rows.
        r.insert("TANIM", p % 10 == 0 ? QString("Deneme pompa %1").arg(p)
                                      : QString("Deneme %1 %2").arg(word(p)).arg(p));
        r.insert("ETANIM", QString("Test product %1").arg(p));
        r.insert("ACIKLAMA",
                 QString("%1 %2 için %3 parça").arg(word(p / 3), word(p / 7)).arg(p));
        r.insert("FIYAT", 10.0 + p * 1.25);
        r.insert("FIYATENG", p % 50 == 0 ? 0.0 : 12.0 + p);
        r.insert("PAKET", double(p % 4));
        r.insert("AGIRLIK", p * 0.1);
        r.insert("HACIM", p * 0.001);
        r.insert("KDV", 18.0);
        r.insert("BIRIM", QString("Adet"));
        r.insert("EBIRIM", QString("Pcs"));
        r.insert("YERLESIM", p % 4);
        t->products.append(r);
        Row l;
        l.insert("URUN", code);
        l.insert("GRUP", leaves.at(p % leaves.size()));
        t->links.append(l);
    }
}

} // namespace

bool buildDataFolder(const QString &sourceIn, const QString &targetIn,
                     const DatagenOptions &options, DatagenReport *report, QString *error)
{
    DatagenReport local;
    // report may be null; local then receives the results. The report is reset on every call.
    DatagenReport &rep = report ? *report : local;
    rep = DatagenReport();
    const QString source = QDir::cleanPath(QDir(sourceIn).absolutePath());
    const QString target = QDir::cleanPath(QDir(targetIn).absolutePath());
    const QString parent = QFileInfo(target).absolutePath();
    if (!QFileInfo(source).isDir())
        return fail(error, QString("Kaynak klasör bulunamadı: %1").arg(source));
    // A target that is its own parent, a filesystem root, is refused, because DATARSM, datatxt and
    // other folders are created beside it.
    if (target == parent)
        return fail(error, "Hedef klasörün bir üst klasörü olmalı.");

    // The generated product count is part of the stamp, so a build with a different count is not
    // mistaken for being up to date.
    const QByteArray stamp =
        sourceStamp(source, options.builderStamp +
                                (options.generatedProducts > 0
                                     ? QString(" +%1").arg(options.generatedProducts)
                                     : QString()));
    if (!options.force) {
        QFile f(target + '/' + kStampFile);
        // The folder counts as current only if the stamp matches and the four main table files
        // exist; even then the word index is refreshed. force skips this check.
        bool complete = f.open(QIODevice::ReadOnly) && f.readAll().trimmed() == stamp;
        for (const char *t : {"urunler.dat", "urungrp.dat", "gruplar.dat", "gruprsm.dat"})
            complete = complete && QFile::exists(target + '/' + t);
        if (complete) {
            rep.upToDate = true;
            return store::refreshWordIndex(target, error);
        }
    }

    // Everything is read and checked before the first file is written.
    Tables tables;
    if (!readSources(source + "/catalogue", &tables, error))
        return false;
    if (options.generatedProducts > 0)
        addGeneratedCatalogue(&tables, options.generatedProducts);
    if (!QDir().mkpath(target))
        return fail(error, QString("%1 klasörü oluşturulamadı.").arg(target));

    // Every catalogue table is rewritten, with no rows when its CSV is missing, so a table removed
    // from the source becomes empty.
    const QList<QPair<QString, const QList<Row> *>> catalogue = {
        {"GRUPLAR", &tables.groups}, {"URUNLER", &tables.products}, {"URUNGRP", &tables.links},
        {"GRUPRSM", &tables.blocks}, {"BORU", &tables.pipes},       {"ORVAK", &tables.info}};
    for (const auto &[name, rows] : catalogue) {
        const store::TableDef *def = store::tableDef(name);
        if (!writeTable(*def, *rows, target + '/' + def->fileName, error))
            return false;
    }
    for (const char *name : {"HESAP", "PROFORMA"}) { // the dealer's registers are kept
        const store::TableDef *def = store::tableDef(name);
        const QString path = target + '/' + def->fileName;
        // Created only when missing, so existing register contents survive a rebuild.
        if (!QFile::exists(path) && !store::createTableFile(*def, path, error))
            return false;
    }
    rep.groups = tables.groups.size();
    rep.products = tables.products.size();
    rep.links = tables.links.size();

    // files goes into the data folder, while DATARSM and datatxt go beside it; all three add to
    // the same file count.
    if (!copyTree(source + "/files", target, &rep.files, &rep.warnings, error) ||
        !copyTree(source + "/DATARSM", parent + "/DATARSM", &rep.files, &rep.warnings, error) ||
        !copyTree(source + "/datatxt", parent + "/datatxt", &rep.files, &rep.warnings, error))
        return false;
    if (!tables.groups.isEmpty()) {
        // A tree file supplied in source/files wins: it has already been copied and is not
        // overwritten.
        if (!QFile::exists(source + "/files/grup.tre") &&
            !writeFile(target + "/grup.tre", treeFile(tables.groups, false, &rep.warnings), error))
            return false;
        if (!QFile::exists(source + "/files/grupeng.tre") &&
            !writeFile(target + "/grupeng.tre", treeFile(tables.groups, true, &rep.warnings),
                       error))
            return false;
    }
    if (QFile::exists(source + "/pictures.csv") &&
        !drawPictures(source + "/pictures.csv", target, parent, &rep.pictures, error))
        return false;
    if (QFile::exists(source + "/units/units.csv")) {
        QString why;
        if (!units::writeUnitTables(source + "/units/units.csv", target, &why))
            return fail(error, QString("Birim tabloları yazılamadı: %1").arg(why));
    }
    // Empty working folders beside the data folder, made with mkpath so existing ones are left as
    // they are.
    for (const char *folder : {"__hesaplar", "__proformalar"})
        if (!QDir().mkpath(parent + '/' + folder))
            return fail(error, QString("%1/%2 oluşturulamadı.").arg(parent, folder));

    checkSelectionKeys(source + "/files/secim.ini", tables.groups, &rep.warnings);

    // Pictures the tables name but nobody supplied.
    QSet<QString> grouped;
    // Products with no group link only produce a warning, not an error.
    for (const Row &l : tables.links)
        grouped.insert(l.value("URUN").toString());
    for (const Row &p : tables.products) {
        const QString code = p.value("KOD").toString();
        if (!grouped.contains(code))
            rep.warnings << QString("Ürün \"%1\" hiçbir grupta değil.").arg(code);
    }
    // Pictures are looked up in DATARSM beside the data folder after copying, so both copied and
    // already present files count. Empty names are ignored.
    auto checkPicture = [&](const QString &what, const QString &name) {
        if (!name.isEmpty() && !QFile::exists(parent + "/DATARSM/" + name))
            rep.warnings << QString("%1: resim \"%2\" DATARSM klasöründe yok.").arg(what, name);
    };
    for (const Row &p : tables.products)
        checkPicture("Ürün " + p.value("KOD").toString(), p.value("RESIM").toString());
    for (const Row &g : tables.groups)
        checkPicture("Grup " + g.value("KOD").toString(), g.value("RESIM").toString());
    for (const Row &b : tables.blocks)
        checkPicture("Grup resmi", b.value("RESIM").toString());

    // The search's word index ships with the catalogue it was made from.
    if (!store::refreshWordIndex(target, error))
        return false;
    // The stamp is written last, so if any earlier step fails the old stamp no longer matches or
    // the stamp is missing, and the next run rebuilds everything.
    return writeFile(target + '/' + kStampFile, stamp + '\n', error);
}
