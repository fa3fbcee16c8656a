#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

// The stored tables of the catalogue: one SQLite database file per table in the
// data folder (`gruplar.dat`, `urunler.dat`, ...). Each file holds one table of
// the same name and its named indexes.
namespace store
{

enum class FieldType { Text, Int32, Int16, AutoInc, Double, Boolean, Date, Memo };

struct FieldDef {
    QString name;
    FieldType type = FieldType::Text;
    int length = 0;             // capacity in characters of a Text field
    bool required = false;      // NOT NULL in the stored table
    QString description;        // shown in messages; the name when empty
    int decimals = -1;          // rounding applied on save, -1 for none
    bool upperUserText = false; // text typed by the user is stored upper-cased (Turkish)

    QString caption() const { return description.isEmpty() ? name : description; }
};

struct IndexDef {
    QString name;
    QStringList fields;
    bool unique = false;
};

struct TableDef {
    QString name;        // "GRUPLAR"
    QString fileName;    // "gruplar.dat"
    QString description; // Turkish description, shown with the table name
    QList<FieldDef> fields;
    QList<IndexDef> indexes;
    QStringList primaryOrder; // default order (key fields)

    // Name under which the file is attached to the store's connection.
    QString schemaName() const { return name.toLower(); }
    int fieldIndex(const QString &field) const; // case-insensitive, -1 when unknown
    const FieldDef *field(const QString &field) const;
    // The integer key that is also the row id (ID of GRUPLAR, NUM of HESAP), or empty.
    QString autoIncField() const;
};

// All stored tables, in the order the catalogue opens them.
const QList<TableDef> &catalogueTables();
// Looks a table up by name ("GRUPLAR", case-insensitive) or by file name ("gruplar.dat").
const TableDef *tableDef(const QString &nameOrFile);

// Statements creating the table and its indexes inside the attached schema `schema`.
QStringList createStatements(const TableDef &def, const QString &schema);

// Creates an empty table file with the full schema at `path` (which must not exist).
bool createTableFile(const TableDef &def, const QString &path, QString *error);

// Creates the empty table files of a data folder (the folder is created when
// missing). Existing table files are left alone. Returns false with a message
// in `error` when a file cannot be created.
bool createCatalogueFiles(const QString &dataFolder, QString *error);

// A value as it is written to the stored table: text cut to capacity, empty
// text stored as NULL, dates as ISO text, booleans as 0/1, rounding applied.
QVariant toStored(const FieldDef &field, const QVariant &value);
// A stored value as the program sees it (QDate, bool, int, double, QString);
// NULL gives a null QVariant of the field's type.
QVariant fromStored(const FieldDef &field, const QVariant &stored);

} // namespace store
