#pragma once

// The registers of saved calculations (HESAP, ".hvz" files) and proformas
// (PROFORMA, ".prf" files): where a row's file lives, and the operations that
// keep rows and files together (delete, import, duplicate).

#include <QDate>
#include <QList>
#include <QString>

class StoreTable;

namespace offers
{

enum class RegisterKind { Calculations, Proformas };

// "__hesaplar" or "__proformalar", the folder beside the data folder.
QString registerRootName(RegisterKind kind);
// "hvz" or "prf".
QString registerExtension(RegisterKind kind);

// The month folder of a date: dataFolder + "../__hesaplar/yyyy-mm/" (ends in
// a separator).
QString registerFolder(RegisterKind kind, const QDate &date, const QString &dataFolder);
// The file of a row: NUM + ".hvz"; a proforma with a non-blank DEZSIS is
// NUM + "-" + the trimmed DEZSIS upper-cased + ".prf" (characters that cannot
// stand in a file name, path separators among them, become "_").
QString registerFile(RegisterKind kind, int number, const QDate &date, const QString &dezsis,
                     const QString &dataFolder);
// The file of the table's current row; empty when there is none.
QString registerFile(RegisterKind kind, const StoreTable &table, const QString &dataFolder);
// The order file of a proforma file: "-sip.html" in place of ".prf" (added
// when the name has no ".prf"); empty for an empty name.
QString orderFileFor(const QString &proformaFile);
// The order file of the current proforma row; empty when there is none.
QString orderFile(const StoreTable &proformas, const QString &dataFolder);

// The highest number a document file of the register's folder tree carries
// (NUM.hvz, NUM.prf or NUM-....prf in any month folder); 0 when there is none.
int highestFileNumber(RegisterKind kind, const QString &dataFolder);
// Appends a row whose number, once posted, neither the register nor a file of
// its folders holds: a register that was emptied or rebuilt never hands out
// the number of a saved document again. False when the row could not be made.
bool appendRegisterRow(RegisterKind kind, StoreTable &table, const QString &dataFolder);

// Whether a document may be written to `path`: yes when no file is there or
// the file is the document's own (`ownPath`, where it was opened or last
// saved); otherwise the user is asked before another document is replaced.
bool mayWriteRegisterFile(const QString &path, const QString &ownPath);

// The find fields of a register window.
enum class RegisterFindField { Number, Date, TrackingCode, Customer };
// The first of `rows` (table rows in the order the window lists them) that
// matches what was typed into a find field: Number compares the digits of the
// text with NUM, Date the text as dd.MM.yyyy with TARIH; TrackingCode and
// Customer look for TAKIPKODU / ADSOYAD beginning with the text upper-cased
// the Turkish way. -1 when no row matches, or the text holds no number or no
// whole date yet.
int findRegisterRow(const StoreTable &table, const QList<int> &rows, RegisterFindField field,
                    const QString &typed);

// Deletes the current row, and its file first when it exists (the order file
// of a proforma stays). Returns whether the row was deleted.
bool deleteRow(RegisterKind kind, StoreTable &table, const QString &dataFolder);

// Whether a path (a file, or a folder) lies in the register's own folder tree:
// the path upper-cased contains "/__HESAPLAR/" ("/__PROFORMALAR/").
bool isInRegisterTree(RegisterKind kind, const QString &path, bool isFolder);

// Adds a row for a document file and moves the file to the row's file. A
// file that is missing or has no known header is ignored; a month folder that
// cannot be created gives "Klasör oluşturulamadı."; when the copy fails the
// new row is removed again and the source stays. Returns whether it was
// imported; the new row is current.
bool importFile(RegisterKind kind, StoreTable &table, const QString &path,
                const QString &dataFolder, const QDate &today = QDate::currentDate());

// "Dosyadan Ekle" for a chosen path: refuses a file inside the register's own
// tree ("Bu klasörden dosya seçemezsiniz."), else imports it.
bool importChosenFile(RegisterKind kind, StoreTable &table, const QString &path,
                      const QString &dataFolder, const QDate &today = QDate::currentDate());
// "Klasörden Ekle" for a chosen folder: refuses a folder of the register's own
// tree ("Bu klasör üzerinde işlem yapamazsınız."), else imports every
// document file directly in it. Returns the number of files imported.
int importFolder(RegisterKind kind, StoreTable &table, const QString &folder,
                 const QString &dataFolder, const QDate &today = QDate::currentDate());

// The two commands with their dialogs: the open dialog or the folder browser
// starts at `lastFolder`, which then remembers the chosen folder.
void addFromFileDialog(RegisterKind kind, StoreTable &table, QString &lastFolder,
                       const QString &dataFolder);
void addFromFolderDialog(RegisterKind kind, StoreTable &table, QString &lastFolder,
                         const QString &dataFolder);

// "Çoğalt": copies the current row (TAKIPKODU, ACIKLAMA, TANIM, ADSOYAD,
// DTARIH; TARIH = today) and its file into the new row's month folder. Nothing
// happens when the source file is missing; when the folder cannot be made
// or the copy fails the new row is removed and the source row is current
// again. Returns whether a copy was made; the new row is current then.
bool duplicateRow(RegisterKind kind, StoreTable &table, const QString &dataFolder,
                  const QDate &today = QDate::currentDate());

} // namespace offers
