#pragma once

// The ".hvz" offer file: a pool calculation written whole after the common
// file header, read back into a calculation (versions 15.0, 11.0 and 10.0),
// and the few header fields the register of saved calculations reads.

#include "offers/binaryio.h"
#include "poolcalc/calculationstate.h"

#include <QDate>
#include <QString>

#include <optional>

class MemoryTable;
class StoreTable;

namespace offers
{

// The line tables a calculation saves with it (the program's TBMEKANIK and
// TBELK unless a caller passes others).
struct OfferLineTables {
    MemoryTable *mechanical = nullptr;
    MemoryTable *electrical = nullptr;
    static OfferLineTables program();
};

// --- The body ---------------------------------------------------------------

// The whole file (header and rows 1 to 40, version 15.0) of a calculation.
// The pool block is written with the offer date, the tracking code of
// `edTakip` (at most 25 characters) and the discount target of `cbindtur`.
QByteArray offerFileBytes(const pool::CalculationState &state, const OfferLineTables &tables);

// What reading a file's data gave.
struct OfferReadResult {
    std::optional<FileVersion> version; // none: the header was refused, nothing read
    bool complete = false;              // false: a read error ended the body
    qint64 errorOffset = -1;            // where the failed value starts
};
// Reads header and body into the calculation and the line tables, value by
// value, so that a read error leaves what was read before it. No refresh of
// the window's derived state is made here (see loadOfferFile).
OfferReadResult readOfferData(const QByteArray &data, pool::CalculationState &state,
                              const OfferLineTables &tables);

// --- Label texts ------------------------------------------------------------

// The equipment slot whose caption a product label of the file shows
// ("enhPompa" -> 0, "enhvhc1" -> 88, ...); -1 for an unknown name. The grid
// label "enhIzgara" belongs to the skimmer slot when the pool has skimmers.
int labelSlot(const QString &labelName, const pool::PoolParameters &params);
// Names of every product label the file holds, in file order.
const QStringList &labelNames();
// Numeric boxes the file holds (rows 9, 11, 13, 15 to 21, 24, 26 and 39) and
// the lists of row 10, in file order.
const QStringList &fileBoxNames();
const QStringList &fileListNames();
// A box's value under the name the file uses (matched without case against
// the calculation's boxes).
double fileBoxValue(const pool::CalculationState &state, const QString &fileName);

// --- Save and load ----------------------------------------------------------

struct OfferSaveContext {
    StoreTable *hesap = nullptr; // the register table HESAP
    QString dataFolder;          // ends in a separator
    QDate today = QDate::currentDate();
    QString preparer; // no setting provides one: empty
    OfferLineTables tables = OfferLineTables::program();
};

// "Kaydet": locates (or appends) the calculation's register row, makes sure
// the month folder exists, updates the row, writes the file atomically and
// reports to the user through dialogs(). A failed write leaves the previous
// file as it was. Returns whether the file was written.
bool saveOfferFile(pool::CalculationState &state, const OfferSaveContext &context);

// The opener's checks before a window is made: the file exists ("\"%s\"
// bulunamadı.") and its header is accepted ("Havuz Hesap Dosyasının sürümü
// uygun değil."); the message is shown through dialogs().
bool checkOfferFileForOpening(const QString &path);

enum class LoadResult {
    Loaded,    // the whole file was read
    Refused,   // missing or unreadable file, or a refused header: nothing was loaded
    ReadError, // the body ended early: the calculation shows what was read
};
// Loads a file into a freshly created calculation: builds held back, register
// number, caption, rows 1 to 40 with their version differences, line tables
// refilled without rounding, the 103 fixed slots recreated, optional tabs and
// derived layout refreshed, changed flag cleared and one report build.
LoadResult loadOfferFile(pool::CalculationState &state, const QString &path, int registerNumber,
                         const OfferLineTables &tables = OfferLineTables::program());

// The message of a body that could not be read whole.
QString readErrorMessage(const QString &path);

// --- Header fields for the register -------------------------------------------

struct OfferHeaderFields {
    FileVersion version = FileVersion::V15;
    pool::PoolParameters params; // offer date, tracking code, main pool measures
    QString poolTypeText;
    QString customerName;
};
// Reads the header, the pool block, skips rows 2 to 6 and reads the pool type
// text and the customer name; none for a refused or too short file.
std::optional<OfferHeaderFields> readOfferHeaderFields(const QString &path);

} // namespace offers
