/*
 * Defines the fixed catalogue of table files and turns each definition into SQLite tables.
 * buildTables lists the tables with their fields and indexes, and catalogueTables keeps them in
 * one static list built once. createStatements produces CREATE TABLE and CREATE INDEX text, which
 * createTableFile runs in a new file. toStored and fromStored are the two halves of value
 * conversion. toStored gives what a column holds (TEXT, REAL, INTEGER or null), and fromStored a
 * typed QVariant, with a typed null for missing values.
 */
#include "foundation/store/schema.h"

#include "foundation/numfmt.h"
#include "foundation/store/sqlitedb.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>

#include <cmath>

namespace store
{

namespace
{

// By default a field is optional, has no length limit and has decimals -1, which means no
// rounding.
FieldDef field(const QString &name, FieldType type, bool required = false, int length = 0,
               int decimals = -1)
{
    FieldDef f;
    f.name = name;
    f.type = type;
    f.required = required;
    f.length = length;
    f.decimals = decimals;
    return f;
}
FieldDef text(const QString &name, int length, bool required = false)
{
    return field(name, FieldType::Text, required, length);
}
FieldDef upper(const QString &name, int length)
{
    FieldDef f = text(name, length);
    f.upperUserText = true;
    return f;
}
FieldDef memo(const QString &name)
{
    return field(name, FieldType::Memo);
}
FieldDef int32(const QString &name, bool required = false)
{
    return field(name, FieldType::Int32, required);
}
FieldDef int16(const QString &name)
{
    return field(name, FieldType::Int16);
}
FieldDef autoInc(const QString &name)
{
    return field(name, FieldType::AutoInc);
}
// decimals defaults to -1, so toStored leaves the value unrounded.
FieldDef dbl(const QString &name, int decimals = -1, bool required = false)
{
    return field(name, FieldType::Double, required, 0, decimals);
}
FieldDef boolean(const QString &name)
{
    return field(name, FieldType::Boolean);
}
FieldDef date(const QString &name, bool required = false)
{
    return field(name, FieldType::Date, required);
}

// Eight tables, in the order catalogueTables and createCatalogueFiles go through them.
QList<TableDef> buildTables()
{
    QList<TableDef> t;
    t.append(
        TableDef{"GRUPLAR",
                 "gruplar.dat",
                 "Ürün Grupları",
                 {autoInc("ID"), int32("PARENTID", true), text("KOD", 10), text("TANIM", 120, true),
                  int16("LEVEL"), int16("TUR"), text("RESIM", 120), int16("YERLESIM"),
                  memo("ACIKLAMA"), memo("NOTLAR"), text("ETANIM", 120), memo("EACK"),
                  memo("ENOTLAR"), text("BROSUR", 150), boolean("TURK"), boolean("ENG")},
                 {{"byParentKod", {"PARENTID", "KOD"}, false}, {"byKod", {"KOD"}, false}},
                 {"ID"}});
    t.append(TableDef{"URUNLER",
                      "urunler.dat",
                      "Ürünler",
                      {text("KOD", 20, true), text("TANIM", 150),  dbl("FIYAT"),
                       dbl("FIYATENG"),       dbl("PAKET"),        dbl("AGIRLIK"),
                       dbl("HACIM"),          memo("ACIKLAMA"),    text("RESIM", 150),
                       int16("YERLESIM"),     int16("TUR"),        dbl("PARAM1"),
                       dbl("PARAM2"),         text("ETANIM", 150), memo("EACK"),
                       memo("PARAMS"),        text("BIRIM", 10),   dbl("KDV"),
                       int32("MINMIKTAR"),    text("EBIRIM", 10),  text("BROSUR", 150)},
                      {{"byKod", {"KOD"}, true}},
                      {"KOD"}});
    t.append(TableDef{"URUNGRP",
                      "urungrp.dat",
                      "Ürün - Grup Bağlantıları",
                      {text("URUN", 20, true), int32("GRUP", true)},
                      {{"byUrunGrup", {"URUN", "GRUP"}, false}, {"byGrup", {"GRUP"}, false}},
                      {"URUN", "GRUP"}});
    t.append(TableDef{"GRUPRSM",
                      "gruprsm.dat",
                      "Grup Resimleri",
                      {int32("ID", true), int32("SUBID", true), text("TANIM", 150),
                       text("RESIM", 150), memo("ACIKLAMA"), text("ETANIM", 150), memo("EACK")},
                      {{"byIdSubId", {"ID", "SUBID"}, false}},
                      {"ID", "SUBID"}});
    // INC is a required double that is never rounded; FIYAT is rounded to 2 decimals when stored.
    t.append(TableDef{"BORU",
                      "boru.dat",
                      "Boru Fiyatları",
                      {int32("CAP", true), dbl("INC", -1, true), dbl("FIYAT", 2)},
                      {{"byCap", {"CAP"}, true}},
                      {"CAP"}});
    // NUM is AutoInc, so createStatements makes it the INTEGER PRIMARY KEY AUTOINCREMENT column.
    t.append(TableDef{"HESAP",
                      "hesap.dat",
                      "Kayıtlı Hesaplamalar",
                      {autoInc("NUM"), date("TARIH", true), upper("ADSOYAD", 50),
                       text("BOYUTLAR", 20), upper("TANIM", 50), upper("HAZIRLAYAN", 30),
                       upper("TAKIPKODU", 25), date("DTARIH"), memo("ACIKLAMA")},
                      {{"byTARIH", {"TARIH"}, false},
                       {"byADSOYAD", {"ADSOYAD"}, false},
                       {"byHAZIRLAYANTARIH", {"HAZIRLAYAN", "TARIH"}, false},
                       {"byTAKIP", {"TAKIPKODU"}, false}},
                      {"NUM"}});
    t.append(TableDef{"PROFORMA",
                      "proforma.dat",
                      "Kayıtlı Proformalar",
                      {autoInc("NUM"), date("TARIH", true), upper("ADSOYAD", 50),
                       upper("TANIM", 50), upper("HAZIRLAYAN", 30), upper("TAKIPKODU", 25),
                       upper("DEZSIS", 40), int32("HESAP"), date("DTARIH"), memo("ACIKLAMA")},
                      {{"byTARIH", {"TARIH"}, false},
                       {"byADSOYAD", {"ADSOYAD"}, false},
                       {"byHAZIRLAYANTARIH", {"HAZIRLAYAN", "TARIH"}, false},
                       {"byTAKIP", {"TAKIPKODU"}, false}},
                      {"NUM"}});
    t.append(TableDef{"ORVAK",
                      "orvak.dat",
                      "Bilgi",
                      {date("Tarih"), text("UPDATEDOSYA", 50), text("UPDATETARIH", 20),
                       text("ONLINE", 10), text("REKLAM", 30)},
                      {},
                      {}});
    return t;
}

// Date is stored as ISO TEXT (see toStored) and Boolean as INTEGER 0 or 1. The final return covers
// values outside the enum.
QString sqlType(FieldType type)
{
    switch (type) {
    case FieldType::Text:
    case FieldType::Memo:
    case FieldType::Date:
        return "TEXT";
    case FieldType::Double:
        return "REAL";
    case FieldType::Int32:
    case FieldType::Int16:
    case FieldType::AutoInc:
    case FieldType::Boolean:
        return "INTEGER";
    }
    return "TEXT";
}

QString quoted(const QString &identifier)
{
    return '"' + identifier + '"';
}

} // namespace

// A case-insensitive search; the first match wins, and -1 means the field is absent.
int TableDef::fieldIndex(const QString &f) const
{
    for (int i = 0; i < fields.size(); ++i)
        if (fields[i].name.compare(f, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

const FieldDef *TableDef::field(const QString &f) const
{
    const int i = fieldIndex(f);
    // Points into the definition's own field list, so it is valid only as long as that TableDef
    // is.
    return i < 0 ? nullptr : &fields[i];
}

QString TableDef::autoIncField() const
{
    // Returns the first AutoInc field; of the catalogue, only GRUPLAR, HESAP and PROFORMA have
    // one, and the others give an empty string.
    for (const FieldDef &f : fields)
        if (f.type == FieldType::AutoInc)
            return f.name;
    return {};
}

const QList<TableDef> &catalogueTables()
{
    // Built on the first call and never changed, so the pointers tableDef returns stay valid.
    static const QList<TableDef> tables = buildTables();
    return tables;
}

const TableDef *tableDef(const QString &nameOrFile)
{
    // Matches the table name or the file name, ignoring case, so both "hesap" and "HESAP.DAT" find
    // HESAP.
    for (const TableDef &t : catalogueTables())
        if (t.name.compare(nameOrFile, Qt::CaseInsensitive) == 0 ||
            t.fileName.compare(nameOrFile, Qt::CaseInsensitive) == 0)
            return &t;
    return nullptr;
}

QStringList createStatements(const TableDef &def, const QString &schema)
{
    // Identifiers come from the fixed table definitions above, never from input.
    QStringList columns;
    for (const FieldDef &f : def.fields) {
        // text("KOD", 10) gives "KOD" TEXT CHECK (length("KOD") <= 10), and the required int32
        // PARENTID gives "PARENTID" INTEGER NOT NULL.
        QString c = quoted(f.name) + ' ' + sqlType(f.type);
        // An AutoInc field gets PRIMARY KEY AUTOINCREMENT instead of NOT NULL.
        if (f.type == FieldType::AutoInc)
            c += " PRIMARY KEY AUTOINCREMENT";
        else if (f.required)
            c += " NOT NULL";
        // Only Text gets a length check; Memo columns have no limit.
        if (f.type == FieldType::Text && f.length > 0)
            c += QString(" CHECK (length(%1) <= %2)").arg(quoted(f.name)).arg(f.length);
        columns << c;
    }
    // With a schema name, table and index names are prefixed, as in "aux"."HESAP". The ON clause
    // names the table without the prefix, since SQLite takes the index's schema for the table.
    const QString prefix = schema.isEmpty() ? QString() : quoted(schema) + '.';
    QStringList out;
    out << QString("CREATE TABLE %1%2 (%3)").arg(prefix, quoted(def.name), columns.join(", "));
    for (const IndexDef &ix : def.indexes) {
        QStringList cols;
        for (const QString &f : ix.fields)
            cols << quoted(f);
        out << QString("CREATE %1INDEX %2%3 ON %4 (%5)")
                   .arg(ix.unique ? "UNIQUE " : "", prefix, quoted(ix.name), quoted(def.name),
                        cols.join(", "));
    }
    return out;
}

bool createTableFile(const TableDef &def, const QString &path, QString *error)
{
    SqliteDb db;
    if (!db.open(path, SqliteDb::Create)) {
        if (error)
            *error = db.lastErrorText();
        return false;
    }
    // A new, empty file: nothing to lose if the machine stops right now.
    bool ok = db.exec("PRAGMA synchronous = OFF") && db.exec("BEGIN");
    // All statements run in one transaction. Once ok is false, the && short-circuit skips the
    // remaining statements and the COMMIT.
    for (const QString &sql : createStatements(def, QString()))
        ok = ok && db.exec(sql);
    ok = ok && db.exec("COMMIT");
    // A failed build removes the partial file, so the next createCatalogueFiles does not skip it
    // as existing.
    if (!ok) {
        if (error)
            *error = db.lastErrorText();
        db.close();
        QFile::remove(path);
        return false;
    }
    db.close();
    return true;
}

bool createCatalogueFiles(const QString &dataFolder, QString *error)
{
    QDir dir(dataFolder);
    if (!dir.exists() && !QDir().mkpath(dataFolder)) {
        if (error)
            *error = QString("Klasör oluşturulamadı: %1").arg(QDir::toNativeSeparators(dataFolder));
        return false;
    }
    for (const TableDef &t : catalogueTables()) {
        const QString path = dir.filePath(t.fileName);
        // Existing files are left untouched whatever their tables hold; only missing ones are
        // created.
        if (QFileInfo::exists(path))
            continue;
        QString e;
        if (!createTableFile(t, path, &e)) {
            if (error)
                *error = QString("%1: %2").arg(QDir::toNativeSeparators(path), e);
            return false;
        }
    }
    return true;
}

QVariant toStored(const FieldDef &field, const QVariant &value)
{
    // Invalid and null values are stored as SQL null for every type.
    if (!value.isValid() || value.isNull())
        return QVariant();
    switch (field.type) {
    case FieldType::Text:
    case FieldType::Memo: {
        QString s = value.toString();
        if (field.length > 0 && s.size() > field.length)
            s.truncate(field.length);
        // Text is cut to length, and an empty string is stored as null, so a required text field
        // refuses it.
        return s.isEmpty() ? QVariant() : QVariant(s);
    }
    case FieldType::Date: {
        // A QDateTime keeps only its date part. Anything else is parsed as ISO text, stored as
        // yyyy-MM-dd, or as null if the parse fails.
        QDate d = value.typeId() == QMetaType::QDate ? value.toDate()
                  : value.typeId() == QMetaType::QDateTime
                      ? value.toDateTime().date()
                      : QDate::fromString(value.toString(), Qt::ISODate);
        return d.isValid() ? QVariant(d.toString(Qt::ISODate)) : QVariant();
    }
    case FieldType::Double: {
        bool ok = false;
        double v = value.toDouble(&ok);
        if (!ok)
            return QVariant();
        // In BORU, FIYAT has 2 decimals, so 3.14159 is stored as roundDecimals(3.14159, 2).
        if (field.decimals >= 0)
            v = num::roundDecimals(v, field.decimals);
        return v;
    }
    case FieldType::Boolean:
        // Any value that toBool reads as true is stored as 1, and everything else as 0.
        return value.toBool() ? 1 : 0;
    case FieldType::Int32:
    case FieldType::Int16:
    case FieldType::AutoInc: {
        bool ok = false;
        // A value that toLongLong cannot convert is stored as null. Int16 and Int32 share this
        // path, with no range check.
        const qlonglong v = value.toLongLong(&ok);
        return ok ? QVariant(v) : QVariant();
    }
    }
    return value;
}

QVariant fromStored(const FieldDef &field, const QVariant &stored)
{
    const bool null = !stored.isValid() || stored.isNull();
    switch (field.type) {
    case FieldType::Text:
    case FieldType::Memo:
        // A null comes back as a null of the field's type rather than an invalid QVariant, so its
        // type can still be read.
        return null ? QVariant(QMetaType::fromType<QString>()) : QVariant(stored.toString());
    case FieldType::Date:
        return null ? QVariant(QMetaType::fromType<QDate>())
                    : QVariant(QDate::fromString(stored.toString(), Qt::ISODate));
    case FieldType::Double:
        return null ? QVariant(QMetaType::fromType<double>()) : QVariant(stored.toDouble());
    case FieldType::Boolean:
        return null ? QVariant(QMetaType::fromType<bool>()) : QVariant(stored.toLongLong() != 0);
    case FieldType::Int32:
    case FieldType::Int16:
    case FieldType::AutoInc:
        // All three integer types come back as int through toInt.
        return null ? QVariant(QMetaType::fromType<int>()) : QVariant(stored.toInt());
    }
    return stored;
}

} // namespace store
