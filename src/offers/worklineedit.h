#pragma once

#include "offers/lineedit.h"
#include "offers/lineitems.h"
#include "poolcalc/prices.h"

#include <QString>

class MemoryTable;

namespace offers
{

// The two tables of free work lines of a calculation.
enum class WorkLines { Mechanical, Electrical };

// The dialog's title: "Mekanik Donanım ve İşçilik" or "Elektrik Tesisatı ve
// İşçilik" followed by " (Ekle)" or " (Düzelt)".
QString workLineTitle(WorkLines lines, bool adding);
// "Değişiklik yaptınız.\r\nKaydetmek ister misiniz?"
QString unsavedWorkLineQuestion();

// One line of `TBMEKANIK` or `TBELK` as the line dialog edits it: a new line
// with the table's defaults, or an existing row. The price is shown in the
// report currency and kept in euros; the values reach the table only when
// saved, rounded by the table.
class WorkLineEdit
{
public:
    static constexpr int kDescriptionLength = 250;
    static constexpr int kUnitLength = 10;

    // `row` -1 adds a line; any other row edits it.
    WorkLineEdit(MemoryTable &table, WorkLines lines, int row, const PriceSettings &prices);

    bool adding() const { return m_row < 0; }
    int row() const { return m_row; }
    QString title() const;
    // "Fiyat (€)", "Fiyat ($)" or "Fiyat (" + local symbol + ")".
    QString priceCaption() const;
    // The discount fields are shown only while discounts go on the lines.
    bool discountsShown() const { return m_prices.discountsOnLines(); }

    // The fields: the text (`TANIM`) and the numbers with the price as shown.
    QString description() const { return m_description; }
    LineEditValues values() const { return m_values; }
    // The price in euros the line gets (`FIYAT`).
    double euroPrice() const { return m_euroPrice; }

    // Changes of the fields; each puts the line in edit mode.
    void setDescription(const QString &text);
    void setValues(const LineEditValues &values);
    // A price typed in the report currency: stored divided by the rate. With
    // a zero rate the price cannot be converted: the user is told and the
    // line keeps its price. Returns whether it was taken.
    bool typePrice(double typed);

    bool isModified() const { return m_modified; }

    // "&Kaydet": a negative price, quantity, VAT, weight, volume or discount
    // is named and refused; otherwise the line is posted (appended when new).
    // Returns whether it was posted.
    bool save();
    // "&Vazgeç": the fields go back to the stored line (a new line to the
    // defaults).
    void cancel();
    // Closing ("Çıkış", F8, the window's close): with unsaved changes asks
    // whether to save them. Yes saves (closing only when the save succeeds),
    // No drops them, Cancel stays. Returns whether the dialog may close.
    bool requestClose();

private:
    void load();

    MemoryTable &m_table;
    WorkLines m_lines;
    int m_row;
    PriceSettings m_prices;
    QString m_description;
    LineEditValues m_values;
    double m_euroPrice = 0;
    bool m_modified = false;
};

} // namespace offers
