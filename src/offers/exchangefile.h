#pragma once

// The item exchange files: lines a dealer types by hand (".hoe", ".hie",
// ".po") and user-defined items (".hus", ".pus"), written to a file and read
// into another calculation or proforma. Both layouts start with the common
// file header.

#include "offers/binaryio.h"
#include "poolcalc/equipmentslot.h"

#include <QList>
#include <QString>
#include <QVariantMap>

#include <optional>

class MemoryTable;

namespace offers
{

enum class ExchangeKind {
    MechanicalLines, // ".hoe": TBMEKANIK of a calculation
    ElectricalLines, // ".hie": TBELK of a calculation
    ProformaLines,   // ".po": TBPRO of a proforma
    CalculationItems, // ".hus": user-defined items of a calculation
    ProformaItems,    // ".pus": user-defined items of a proforma
};

// "hoe", "hie", "po", "hus", "pus".
QString exchangeExtension(ExchangeKind kind);
// The kind of a file name by its extension (any case); none for another one.
std::optional<ExchangeKind> exchangeKindOf(const QString &path);
// True for the three line-table kinds.
bool isLineFile(ExchangeKind kind);
// The file dialog filter ("Description (*.ext)|*.ext"); the electrical one
// is spelled differently when reading.
QString exchangeFilter(ExchangeKind kind, bool reading);

// Only user items (kind 105 with the group code exactly "Z") travel in item
// files.
bool isExchangeItem(const EquipmentSlot &slot);

// --- Bytes ------------------------------------------------------------------

// Header (15.0), line count, the lines.
QByteArray lineFileBytes(const QList<QVariantMap> &lines);
QList<QVariantMap> tableLines(const MemoryTable &table);
// Header (15.0), then every user item of the list as its 624 bytes.
QByteArray itemFileBytes(const QList<EquipmentSlot> &list);

// What reading an exchange file gave. Nothing is applied by the reader.
struct ExchangeReadResult {
    std::optional<FileVersion> version; // none: not a file of the program, nothing read
    bool complete = false;              // false: the file is damaged after what was read
    qint64 errorOffset = -1;            // where the damage starts
    QList<QVariantMap> lines;           // line files
    QList<EquipmentSlot> items;         // item files: the accepted user items
    int refusedItems = 0;               // item files: records that are not user items
};
ExchangeReadResult readLineFile(const QByteArray &data);
ExchangeReadResult readItemFile(const QByteArray &data);

// --- Messages -----------------------------------------------------------------

QString exchangeRefusedMessage(const QString &path);
QString exchangeDamagedMessage(const QString &path);
QString exchangeItemsRefusedMessage(int count);
QString exchangeWriteFailedMessage(const QString &path, const QString &reason);

// --- Operations with the user ---------------------------------------------------

// Writes the table's lines through the save dialog; true when a file was
// written (atomically: a failed write keeps an older file whole).
bool writeLinesToFile(const MemoryTable &table, ExchangeKind kind);
// Reads a line file through the open dialog. When the table has lines the
// user chooses to replace them, to append, or to stop. The file is checked
// before the table is touched: a refused file changes nothing, a damaged one
// adds the lines read before the damage and says so. True when lines were
// added (the caller marks its document changed and rebuilds its report).
bool readLinesFromFile(MemoryTable &table, ExchangeKind kind);
// Writes the user items of the list through the save dialog.
bool writeItemsToFile(const QList<EquipmentSlot> &list, ExchangeKind kind);
// Reads an item file through the open dialog and appends its user items
// (duplicates included). Records of any other kind are refused and counted in
// a message. True when items were appended.
bool readItemsFromFile(QList<EquipmentSlot> &list, ExchangeKind kind);

} // namespace offers
