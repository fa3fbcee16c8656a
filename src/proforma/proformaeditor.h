#pragma once

// The proforma being edited: the document with the editor's state (register
// number, never-saved and modified flags, file, report language) and the
// operations of the editor window, so that every rule is kept and tested
// without a window. The window shows this model and turns user events into
// these calls; questions and messages go through dialogs().

#include "catalogue/cataloguelines.h"
#include "foundation/store/schema.h"
#include "offers/lineedit.h"
#include "offers/report.h"
#include "poolcalc/pricechange.h"
#include "proforma/proformadocument.h"
#include "proforma/proformafile.h"
#include "proforma/proformareport.h"

#include <QDate>
#include <QObject>
#include <QList>
#include <QString>

#include <functional>

class CatalogueStore;
class StoreTable;

namespace proforma
{

// Catalogue products, the tables they are read from and the group a product
// is listed under: shared with the calculation's product lists.
using catalogue::CatalogueLine;
using catalogue::CatalogueTablesScope;
using catalogue::catalogueLine;
using catalogue::catalogueLines;
using catalogue::productGroupCode;

// The answers of the price raise/lower dialog.
using PriceChange = offers::PriceChange;

class ProformaEditor : public QObject
{
    Q_OBJECT
public:
    explicit ProformaEditor(const QString &dataFolder, QObject *parent = nullptr);

    ProformaDocument &document() { return m_doc; }
    const ProformaDocument &document() const { return m_doc; }
    const LocalCurrency &local() const { return m_local; }
    const QString &dataFolder() const { return m_dataFolder; }

    // --- State -----------------------------------------------------------------
    int registerNumber() const { return m_number; }
    bool neverSaved() const { return m_neverSaved; }
    bool isModified() const { return m_modified; }
    void setModified(bool modified);
    const QString &filePath() const { return m_file; }
    // "PROFORMA (Yeni)" or "PROFORMA (" + file + ")".
    QString caption() const;

    // --- The report ---------------------------------------------------------------
    // What a build reads besides the document (catalogue, letterhead, names).
    void setReportEnvironment(const offers::ReportEnvironment &env) { m_env = env; }
    const offers::ReportEnvironment &reportEnvironment() const { return m_env; }
    bool english() const { return m_english; }
    // Sets the report language; the total in words follows it (the report's
    // link switches the words alone).
    void setEnglish(bool english);
    bool wordsTurkish() const { return m_wordsTurkish; }
    void toggleWords() { m_wordsTurkish = !m_wordsTurkish; }
    // Builds the screen report (unless held back) and announces it.
    void rebuild();
    // The report of the last screen build.
    const ProformaReport &report() const { return m_report; }
    // A build in print mode for printing, preview and export (not kept).
    ProformaReport printReport() const;

    // Holds rebuilds back while alive; the outermost one rebuilds once at its
    // end when a rebuild was asked for.
    class RebuildGuard
    {
    public:
        explicit RebuildGuard(ProformaEditor &editor);
        ~RebuildGuard();
        RebuildGuard(const RebuildGuard &) = delete;
        RebuildGuard &operator=(const RebuildGuard &) = delete;

    private:
        ProformaEditor &m_editor;
    };

    // --- Opening and saving ---------------------------------------------------------
    // A new proforma for the register table's current row.
    void fillFromRegisterRow(const StoreTable &row);
    // Loads a file for the register row `number`; tells the user about a
    // missing, refused or damaged file. A missing or refused file changes
    // nothing. Returns whether anything was loaded.
    bool loadFile(const QString &path, int number);
    // "Kaydet" into the register table: row (appended when missing), folder,
    // row fields, file written atomically, flags cleared, message. Returns
    // whether the file was written.
    bool save(StoreTable &table, const QDate &today = QDate::currentDate(),
              const QString &preparer = {});
    // Before the proforma is left (closing, "Yeni", "Yükle"): asks when
    // modified; Yes saves (a failed save keeps the proforma), No drops the
    // changes and removes the register row of a never-saved proforma. Returns
    // whether the proforma may be left.
    bool confirmLeave(StoreTable &table);
    // "Export": the print report written as HTML beside the file.
    bool exportReport();
    QString exportPath() const;

    // --- Entries ------------------------------------------------------------------
    // "EKLE" of the product list: a new entry of kind 'g', or when the product
    // is listed already (after the question and the group name) a re-grouped
    // copy. Returns whether an entry was added.
    bool addProduct(const CatalogueLine &product, double quantity, const QString &groupCode);
    // An entry of kind 'h' from the group tree's pending product.
    bool addGroupItem(const CatalogueLine &product, double quantity, const QString &unit,
                      double vatRate);
    // Whether a product code is listed already.
    bool hasProduct(const QString &code) const;
    // Whether a step of the step list (1..5) is done: the header always; the
    // product list, the group tree and the user items when the list holds an
    // entry each of them made; the other lines when there are any.
    bool stepDone(int step) const;
    // A user item; the price is typed in the display currency. With a zero
    // rate the user is told and the item gets the price 0.
    bool addUserItem(const QString &description, double quantity, const QString &unit,
                     double typedPrice, double vatRate);
    // The values the line dialog edits, in the display currency.
    using EntryValues = offers::LineEditValues;
    EntryValues entryValues(int index) const;
    // Stores the dialog's values; a price that cannot be converted (zero rate)
    // is told and the old price kept.
    void setEntryValues(int index, const EntryValues &values);
    // Removes an entry after the question; true when removed.
    bool deleteEntry(int index);
    void togglePageBreak(int index);

    // --- Other lines ------------------------------------------------------------------
    // The price of a line in the display currency.
    double displayPrice(double euroPrice) const;
    // The line dialog's fields of other line `row`, or of a new line with the
    // table's defaults when `row` is not a line; the price in the display
    // currency.
    struct LineFields {
        QString description;
        EntryValues values;
    };
    LineFields lineFields(int row) const;
    // Stores the dialog's fields into other line `row`, or appends a new line
    // when `row` is not a line. A price that cannot be converted (zero rate)
    // is told: an existing line keeps its price, a new one gets 0. Marks the
    // proforma modified and rebuilds.
    void storeLine(int row, const QString &description, const EntryValues &values);

    // --- Pricing ----------------------------------------------------------------------
    // The caption of a price typed in the display currency.
    QString priceCaption() const;
    // Raises or lowers every priced entry and other line that qualifies (kept
    // at 0 or above, rounded to 2 decimals); marks modified and rebuilds when
    // any qualified. Returns the number of changed prices.
    int changePrices(const PriceChange &change);

    // --- Report links ---------------------------------------------------------------
    // Handles a click on a report link except "N", "D" and "U", which need a
    // window (dialog, catalogue page). Returns the anchor to return to.
    QString handleLink(const ReportLink &link);

Q_SIGNALS:
    void reportChanged();
    void modifiedChanged(bool modified);
    void captionChanged(const QString &caption);

private:
    EquipmentSlot entryFrom(const CatalogueLine &product, double quantity) const;

    QString m_dataFolder;
    LocalCurrency m_local;
    ProformaDocument m_doc;
    offers::ReportEnvironment m_env;
    ProformaReport m_report;
    int m_number = 0;
    bool m_neverSaved = false;
    bool m_modified = false;
    QString m_file;
    bool m_english = false;
    bool m_wordsTurkish = true;
    int m_guards = 0;
    bool m_pending = false;
};

} // namespace proforma
