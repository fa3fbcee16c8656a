/*
 * The editable state of one work line between the dialog and its table. load() fills the
 * description, the shown values and the euro price from a row, or from the defaults when adding,
 * and clears the modified flag. The setters and typePrice mark the line modified only when
 * something really changes. save() checks the values, writes them to the table and reloads, and
 * requestClose() uses the flag to decide whether to ask before closing.
 */
#include "offers/worklineedit.h"

#include "foundation/store/memorytable.h"
#include "platform/dialogs.h"

using namespace Qt::StringLiterals;

namespace offers
{

QString workLineTitle(WorkLines lines, bool adding)
{
    return (lines == WorkLines::Mechanical ? mechanicalTitle() : electricalTitle()) +
           (adding ? u" (Ekle)"_s : u" (Düzelt)"_s);
}

QString unsavedWorkLineQuestion()
{
    return u"Değişiklik yaptınız.\r\nKaydetmek ister misiniz?"_s;
}

WorkLineEdit::WorkLineEdit(MemoryTable &table, WorkLines lines, int row,
                           const PriceSettings &prices)
    : m_table(table), m_lines(lines), m_row(row >= 0 && row < table.recordCount() ? row : -1),
      m_prices(prices)
{
    load();
}

QString WorkLineEdit::title() const
{
    return workLineTitle(m_lines, adding());
}

QString WorkLineEdit::priceCaption() const
{
    return offers::priceCaption(m_prices);
}

void WorkLineEdit::load()
{
    const LineItem line = adding() ? lineItemOf(lineItemDefaults()) : lineItemAt(m_table, m_row);
    m_description = line.description;
    m_euroPrice = line.unitPrice;
    // The table keeps euros; the shown price is derived from them by the price settings.
    m_values = lineEditValuesOf(line, m_prices.displayPrice(line.unitPrice));
    m_modified = false;
}

void WorkLineEdit::setDescription(const QString &text)
{
    // The text is cut before the comparison, so an over-long text whose first 250 characters match
    // the stored one does not mark the line modified.
    const QString cut = text.left(kDescriptionLength);
    if (cut == m_description)
        return;
    m_description = cut;
    m_modified = true;
}

void WorkLineEdit::setValues(const LineEditValues &values)
{
    LineEditValues v = values;
    v.unit = v.unit.left(kUnitLength);
    // Any discount kind other than 1 counts as 0 (percent).
    v.discountKind = v.discountKind == 1 ? 1 : 0;
    // The price goes through typePrice: only its conversion decides it.
    v.price = m_values.price;
    if (v == m_values)
        return;
    m_values = v;
    m_modified = true;
}

bool WorkLineEdit::typePrice(double typed)
{
    // An unchanged price is taken without converting, so a zero rate does not block a line whose
    // price was not touched.
    if (isEqual(typed, m_values.price))
        return true;
    bool converted = false;
    const double euros = m_prices.euroPrice(typed, &converted);
    if (!converted) {
        dialogs().showInfo(conversionRateMessage());
        return false;
    }
    m_values.price = typed;
    m_euroPrice = euros;
    m_modified = true;
    return true;
}

bool WorkLineEdit::save()
{
    // Negative fields are reported first; the discount limit is checked only when none is
    // negative.
    QString refused = negativeFieldsMessage(m_values);
    if (refused.isEmpty())
        refused = discountAboveLineMessage(m_values, m_prices.decimals());
    if (!refused.isEmpty()) {
        dialogs().showInfo(refused);
        return false;
    }
    // A new line is appended; an existing one is selected and put in edit mode. A failure there
    // returns false without a message.
    if (adding() ? !m_table.append() : !(m_table.setRecNo(m_row) && m_table.edit()))
        return false;
    m_table.setValue(u"TANIM"_s, m_description);
    m_table.setValue(u"MIKTAR"_s, m_values.quantity);
    m_table.setValue(u"BIRIM"_s, m_values.unit);
    m_table.setValue(u"FIYAT"_s, m_euroPrice);
    m_table.setValue(u"KDV"_s, m_values.vatRate);
    m_table.setValue(u"INDIRIM"_s, m_values.discount);
    m_table.setValue(u"INDTUR"_s, m_values.discountKind);
    m_table.setValue(u"AGIRLIK"_s, m_values.weight);
    m_table.setValue(u"HACIM"_s, m_values.volume);
    // A failed post cancels the pending edit, so the table is not left in edit mode.
    if (!m_table.post()) {
        m_table.cancel();
        return false;
    }
    // The row is taken from the table, so after appending, the edit works on the new row and a
    // later save edits it instead of adding again.
    m_row = m_table.recNo();
    load();
    return true;
}

void WorkLineEdit::cancel()
{
    load();
}

bool WorkLineEdit::requestClose()
{
    if (!m_modified)
        return true;
    // Yes returns the save's result, so a refused save keeps the dialog open.
    switch (dialogs().askYesNoCancel(unsavedWorkLineQuestion())) {
    case Dialogs::Answer::Yes:
        return save();
    case Dialogs::Answer::No:
        cancel();
        return true;
    case Dialogs::Answer::Cancel:
        break;
    }
    return false;
}

} // namespace offers
