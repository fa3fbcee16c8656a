/*
 * Builds the proforma's HTML report as a list of lines in one pass. Builder::run writes the head,
 * the customer block and the table header, then one row per priced equipment slot, then the other
 * lines (one row each, or folded into one row), then the totals, the last note and the footer.
 * Every amount row goes through amountCells, which also adds a TotalsEntry to m_totals, so the
 * totals, weight and volume come from exactly the rows written. In screen mode cells carry link
 * targets that parseReportLink turns back into ReportLink values, and ReportLink::anchor rebuilds
 * the anchor names those cells carry.
 */
#include "proforma/proformareport.h"

#include "catalogue/cataloguesource.h"
#include "catalogue/documentpicture.h"
#include "foundation/numfmt.h"
#include "platform/pathcase.h"
#include "foundation/text.h"
#include "offers/amountwords.h"
#include "offers/sidedocs.h"

#include <QFileInfo>

#include <optional>

using namespace Qt::StringLiterals;

namespace proforma
{

namespace
{

// The start of the spare pump's description in a proforma made from a calculation.
const QString kSparePumpMark = u"(Yedek Pompa) "_s;

// What a row shows of an entry besides its own fields.
struct EntryTexts {
    QString name;
    QString unit;
    // Per-unit values; amountCells multiplies them by the packed quantity.
    double unitWeight = 0;
    double unitVolume = 0;
};

// Holds the document, options and environment by reference, so it must not outlive them. One
// Builder makes one report, because run keeps appending to m_out and m_totals.
class Builder
{
public:
    // m_totals is built from m_prices, which works only because m_prices is declared before
    // m_totals.
    Builder(const ProformaDocument &doc, const ProformaReportOptions &options,
            const offers::ReportEnvironment &env)
        : m_doc(doc), m_opt(options), m_env(env), m_print(options.printMode),
          m_prices(doc.priceSettings(options.local)), m_totals(m_prices)
    {
    }

    ProformaReport run();

private:
    // The decimals and symbol are set at the start of run; called earlier, this would give 2
    // decimals and no symbol.
    QString money(double value) const
    {
        return num::formatN(value, m_decimals) + u"&nbsp;"_s + m_symbol;
    }
    EntryTexts entryTexts(const EquipmentSlot &s) const;
    void writeHead();
    void writeCustomer();
    void writeEntry(const EquipmentSlot &s, int index);
    void amountCells(const QString &link, double quantity, const QString &unit, double price,
                     double unitWeight, double unitVolume, double vatRate, double discount,
                     int discountKind, int minimumQuantity);
    void writeOtherLines();
    void writeTotals();

    const ProformaDocument &m_doc;
    const ProformaReportOptions &m_opt;
    const offers::ReportEnvironment &m_env;
    bool m_print;
    offers::PriceSettings m_prices;
    offers::TotalsBuilder m_totals;
    // Replaced by the price settings' decimals in run before any row is written.
    int m_decimals = 2;
    QString m_symbol;
    // One picture document is shared by all entries; run sets its data folder and resolution.
    catalogue::PictureDocument m_pictures;
    // Everything written is appended here and returned whole by run.
    ProformaReport m_out;
    // Price cells with the note of a discount on the total, and their text without it.
    QList<std::pair<int, QString>> m_totalNoteLines;
};

// Starts from the stored description, unit, weight and volume, and keeps them when there is no
// catalogue, no code or no product. Otherwise, for non-user items, it replaces the name and unit
// from the catalogue in the report's language. It always replaces the weight and volume with the
// product's per-unit values.
EntryTexts Builder::entryTexts(const EquipmentSlot &s) const
{
    // The stored values stand wherever the catalogue has nothing: a user item
    // keeps its own name, unit, weight and volume; a catalogue line keeps an
    // edited description and a product gone from the catalogue keeps its name.
    // The spare pump's line keeps its mark in every language, before the
    // name the pump has there.
    const bool spare = s.kind != EquipmentSlot::kUserItem && s.description.startsWith(kSparePumpMark);
    const QString mark = spare ? kSparePumpMark : QString();
    // For a line that is not a spare pump, the mark is empty and mid(0) keeps the whole
    // description.
    EntryTexts t{s.description.mid(mark.size()).trimmed(), s.unit.trimmed(), s.weight, s.volume};
    const auto marked = [&mark](EntryTexts e) {
        e.name = mark + e.name;
        return e;
    };
    if (!m_env.catalogue || s.productCode.isEmpty())
        return marked(t);
    const std::optional<catalogue::Product> p = m_env.catalogue->product(s.productCode);
    if (!p)
        return marked(t);
    // A user item keeps its own name and unit; one that is a catalogue
    // product put into a group of the user's weighs what the product weighs.
    if (s.kind != EquipmentSlot::kUserItem) {
        // Index 1 of the product's name and unit arrays is read for English, index 0 for Turkish.
        const int lang = m_opt.english ? 1 : 0;
        const QString name = p->name[lang].trimmed();
        const QString unit = p->unit[lang].trimmed();
        // In English the catalogue's texts come first; in Turkish the stored ones.
        if (m_opt.english || t.name.isEmpty())
            t.name = name.isEmpty() ? t.name : name;
        if (m_opt.english || t.unit.isEmpty())
            t.unit = unit.isEmpty() ? t.unit : unit;
    }
    // The catalogue's weight and volume are per package and are divided down to one unit; for
    // example, weight 20 with package 4 gives 5. A zero package gives 0, even for a user item that
    // had its own weight.
    if (!offers::isZero(p->package)) {
        t.unitWeight = p->weight / p->package;
        t.unitVolume = p->volume / p->package;
    } else {
        t.unitWeight = 0;
        t.unitVolume = 0;
    }
    return marked(t);
}

void Builder::writeHead()
{
    m_out.lines << u"<HTML>"_s << u"<HEAD>"_s
                << u"<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1254\">"_s
                << u"<STYLE>"_s
                << u"body {margin-left:10px; background:white; font-family:\"Verdana,Arial,Tahoma\"; font-size:x-small; color:#000000;}"_s
                << u"A:LINK, A:VISITED {font-size: x-small; color:green; font-weight: bold; text-decoration: none; cursor: hand; }"_s
                << u"A:HOVER {color:red; TEXT-DECORATION: underline;}"_s
                << u"table {width:100%;}"_s
                << u"TH     {text-align:left; font-family:\"Verdana,Arial,Tahoma\";font-weight:bold; vertical-align:top; font-size:small;}"_s
                << u"TH.THL {text-align:left; font-family:\"Verdana,Arial,Tahoma\";font-weight:bold; vertical-align:top; font-size:small;}"_s
                << u"TH.THR {text-align:right; font-family:\"Verdana,Arial,Tahoma\";font-weight:bold; vertical-align:top; font-size:small;}"_s
                << u"TD     {text-align:Left;vertical-align:top;}"_s
                << u"TD.TDL {text-align:Left;vertical-align:top;}"_s
                << u"TD.TDR {text-align:right;vertical-align:top;}"_s
                << u"TD.TDC {text-align:center;vertical-align:top;}"_s
                << u"</STYLE>"_s << u"</HEAD>"_s << u"<BODY>"_s;
    // The logo is shown only on screen, with letterhead mode 0, and only when the file exists.
    if (!m_print && m_env.letterheadMode == 0 && !m_env.logoFile.isEmpty() &&
        QFileInfo::exists(m_env.logoFile))
        m_out.lines << u"<img src=\""_s + m_env.logoFile + u"\" border=\"0\" alt=\"\"><br><br>"_s;
    m_out.lines << u"<p></p>"_s
                << (m_opt.english
                        ? u"<p align=\"center\"><font size=\"+2\"><b>PROFORMA INVOICE</b></font></p><br>"_s
                        : u"<p align=\"center\"><font size=\"+2\"><b>PROFORMA FATURA</b></font></p><br>"_s);
}

// The phone and fax lines appear only when they are not blank after trimming. The right-hand cell
// shows the date as dd.MM.yyyy above the tracking code.
void Builder::writeCustomer()
{
    QString cell = u"<TD width=\"50%\"><b>"_s + htmlText(m_doc.customer) + u"</b><br>"_s +
                   htmlText(m_doc.address) + u"<br>"_s;
    if (!m_doc.phone.trimmed().isEmpty())
        cell += u"Tel : "_s + htmlText(m_doc.phone) + u"<br>"_s;
    if (!m_doc.fax.trimmed().isEmpty())
        cell += (m_opt.english ? u"Fax : "_s : u"Faks : "_s) + htmlText(m_doc.fax) + u"<br>"_s;
    m_out.lines << u"<TABLE BORDER=\"0\" CELLSPACING=\"0\" CELLPADDING=\"5\">"_s << u"<TR>"_s
                << cell << u"</TD>"_s
                << u"<td class=\"TDR\"><b>"_s + m_doc.date.toString(u"dd.MM.yyyy"_s) +
                       u"<br><br>"_s + htmlText(m_doc.trackingCode) + u"</b></td>"_s
                << u"</TR>"_s << u"</TABLE>"_s << u"<br><br>"_s;
    if (!m_doc.firstNote.trimmed().isEmpty())
        m_out.lines << u"<p>"_s + htmlText(m_doc.firstNote) + u"</p><br><br>"_s;
}

// Writes the quantity, unit, price, weight, volume and amount cells of a row and adds the row to
// the totals. The quantity is first packed by minimumQuantity, and every value after that uses the
// packed quantity.
void Builder::amountCells(const QString &link, double quantity, const QString &unit, double price,
                          double unitWeight, double unitVolume, double vatRate, double discount,
                          int discountKind, int minimumQuantity)
{
    QStringList &o = m_out.lines;
    const double q = offers::packedQuantity(quantity, minimumQuantity);
    // The quantity is shown with the decimals the amount is worked with.
    o << u"<td class=\"TDR\">"_s + num::formatFloat(u"0.##"_s, q) + u"</td>"_s;
    o << u"<td class=\"TDL\">"_s + (unit.isEmpty() ? u"&nbsp;"_s : htmlName(unit)) + u"</td>"_s;
    // In print mode, or without a link, the price is always a plain formatted number, even when it
    // is zero.
    if (m_print || link.isEmpty()) {
        o << u"<td class=\"TDR\">"_s + num::formatN(price, m_decimals) + u"</td>"_s;
    } else {
        // On screen, a zero price is shown as "SOR" instead of a number.
        const QString shown = offers::isZero(price) ? u"SOR"_s : num::formatN(price, m_decimals);
        const QString note = m_prices.discountedPriceNote(price, discountKind, discount, q);
        const QString cell = u"<td class=\"TDR\"><a name=\"%1\" href=\"%1\">%2%3</a></td>"_s;
        // A discount on the total that the totals refuse takes its notes back.
        if (!note.isEmpty() && !m_prices.discountsOnLines())
            m_totalNoteLines.append({int(o.size()), cell.arg(link, shown, QString())});
        // o.size() is read before this append, so the stored index points at this very cell.
        o << cell.arg(link, shown, note);
    }
    // Rounded to three decimals; for example, 4 × 1.2345 = 4.938. The amounts that are shown and
    // the ones that are summed are the same.
    const double weight = offers::roundDecimals(q * unitWeight, 3);
    const double volume = offers::roundDecimals(q * unitVolume, 3);
    // A zero weight or volume gets an empty cell instead of 0.000.
    for (double v : {weight, volume})
        o << (offers::isZero(v) ? u"<td>&nbsp;</td>"_s
                                : u"<td class=\"TDR\">"_s + num::formatN(v, 3) + u"</td>"_s);
    const double amount = offers::lineAmount(price, q, m_decimals);
    o << u"<td class=\"TDR\">"_s + money(amount) + u"</td>"_s;
    offers::TotalsEntry e;
    e.amount = amount;
    // The line goes in undiscounted, with its own discount and kind passed on for the totals to
    // apply.
    e.discounted = amount;
    e.vatRate = vatRate;
    e.discount = discount;
    e.discountKind = discountKind;
    e.weight = weight;
    e.volume = volume;
    m_totals.add(e);
}

// Writes one row for an equipment slot. `index` is the slot's position in m_doc.items, with
// unpriced slots counted, so every link leads back to the right slot. A page break comes before
// the row: a CSS page break in print, a thin red row on screen.
void Builder::writeEntry(const EquipmentSlot &s, int index)
{
    const EntryTexts t = entryTexts(s);
    QStringList &o = m_out.lines;
    if (s.pageBreak)
        o << (m_print ? u"<tr style=\"page-break-before:always\"></tr>"_s
                      : u"<tr border=\"0\" height=\"1px\" bgcolor=\"#ff0000\"><td colspan=8></td></tr>"_s);
    o << u"<TR>"_s;
    const QString &code = s.productCode;
    if (code.isEmpty())
        o << u"<TD class=\"TDR\">&nbsp;</td>"_s;
    else if (m_print)
        o << u"<TD class=\"TDR\"><b>"_s + code + u"</b></td>"_s;
    else
        o << u"<TD class=\"TDR\"><a href=\"U%1\">%1</a></td>"_s.arg(code);
    // A picture is looked up only when the document wants pictures and there is a catalogue and a
    // code.
    catalogue::DocumentPicture pic;
    if (m_doc.pictures && m_env.catalogue && !code.isEmpty())
        pic = catalogue::documentPicture(*m_env.catalogue, m_pictures, m_print, code, s.groupCode,
                                         m_env.pageWidth);
    QString icons;
    if (!m_print) {
        // The page-break link uses -(index + 1), so slot 0 gives -1 and never collides with the
        // delete link's non-negative index.
        const QString n = QString::number(-(index + 1));
        icons = u"<a name=\"P"_s + n + u"\" href=\""_s + n + u"\"><img src=\""_s +
                m_env.dataFolder + u"sayfa"_s + (s.pageBreak ? u"1"_s : u"0"_s) +
                u".gif\" Border=\"0\" alt=\"\"></a>&nbsp;"_s + u"<a href=\""_s +
                QString::number(index) + u"\"><img src=\""_s + m_env.dataFolder +
                u"sil.gif\" Border=\"0\" alt=\"\"></a>&nbsp;"_s;
    }
    if (pic.path.isEmpty())
        o << u"<TD class=\"TDL\">"_s + icons + htmlName(t.name) + u"</TD>"_s;
    else
        o << u"<TD class=\"TDL\">"_s + icons + htmlName(t.name) + u"<br><br><img src=\""_s +
                 pic.path + u"\" border=\"0\" alt=\"\" "_s + pic.sizeText + u"></TD>"_s;
    amountCells(u"N"_s + QString::number(index), s.quantity, t.unit,
                m_prices.displayPrice(s.unitPrice), t.unitWeight, t.unitVolume, s.vatRate,
                s.discount, s.discountKind, s.minimumQuantity);
    o << u"</TR>"_s;
}

// Lines are maps read by field name; a field that is missing reads as 0 or as empty text.
void Builder::writeOtherLines()
{
    QStringList &o = m_out.lines;
    const auto number = [](const QVariantMap &l, const char *f) {
        return l.value(QLatin1String(f)).toDouble();
    };
    // With separate rows, each line gets its own "D" link counted from 1, and no minimum-quantity
    // packing (0).
    if (!m_doc.singleLine) {
        for (int i = 0; i < m_doc.lines.size(); ++i) {
            const QVariantMap &l = m_doc.lines.at(i);
            o << u"<TR>"_s
              << u"<td>&nbsp;</td><TD class=\"TDL\">"_s + htmlText(l.value(u"TANIM"_s).toString()) +
                     u"</TD>"_s;
            amountCells(u"D"_s + QString::number(i + 1), number(l, "MIKTAR"),
                        l.value(u"BIRIM"_s).toString().trimmed(),
                        m_prices.displayPrice(number(l, "FIYAT")), number(l, "AGIRLIK"),
                        number(l, "HACIM"), number(l, "KDV"), number(l, "INDIRIM"),
                        l.value(u"INDTUR"_s).toInt(), 0);
            o << u"</TR>"_s;
        }
        return;
    }
    // In single-line mode, all lines share one row: their names joined, five blank cells and the
    // sum of their amounts. Each line is still added to the totals on its own, with its VAT and
    // discount, but without price links or discount notes.
    QStringList names;
    double sum = 0;
    for (const QVariantMap &l : m_doc.lines) {
        const double q = number(l, "MIKTAR");
        offers::TotalsEntry e;
        e.amount = offers::lineAmount(m_prices.displayPrice(number(l, "FIYAT")), q, m_decimals);
        e.discounted = e.amount;
        e.vatRate = number(l, "KDV");
        e.discount = number(l, "INDIRIM");
        e.discountKind = l.value(u"INDTUR"_s).toInt();
        e.weight = offers::roundDecimals(number(l, "AGIRLIK") * q, 3);
        e.volume = offers::roundDecimals(number(l, "HACIM") * q, 3);
        m_totals.add(e);
        sum += e.amount;
        names << htmlText(l.value(u"TANIM"_s).toString());
    }
    o << u"<TR>"_s << u"<td>&nbsp;</td><TD class=\"TDL\">"_s + names.join(u"<br><BR>"_s) + u"</TD>"_s;
    // The five blanks fill the quantity, unit, price, weight and volume columns, so the sum lands
    // under Amount.
    for (int i = 0; i < 5; ++i)
        o << u"<td>&nbsp;</td>"_s;
    o << u"<td class=\"TDR\">"_s + money(sum) + u"</td>"_s << u"</TR>"_s;
}

// Computes the totals, then writes the subtotal, discount, net total, tax and grand-total rows and
// the amount in words. The total weight and volume are summed over all entries before the
// zero-subtotal check, so the report carries them even when no total rows are written.
void Builder::writeTotals()
{
    const offers::Totals t = m_totals.compute(0);
    m_out.totals = t;
    // When the totals refuse a discount on the total, each price cell that showed its note is set
    // back to its plain text.
    if (t.discountRefused) {
        for (const auto &[line, plain] : m_totalNoteLines)
            m_out.lines[line] = plain;
    }
    for (const offers::TotalsEntry &e : m_totals.entries()) {
        m_out.weight += e.weight;
        m_out.volume += e.volume;
    }
    if (offers::isZero(t.subtotal))
        return;
    const bool en = m_opt.english;
    QStringList &o = m_out.lines;
    const QString grey = u"<TR bgcolor=\"#EFEFEF\">"_s;
    const auto redCell = [this](double v) {
        return u"<td class=\"TDR\"><font color=red><b>"_s + money(v) + u"</b></font></td>"_s;
    };
    o << grey
      << (en ? u"<TD class=\"TDR\" colspan=7><b>Sub Total</b></TD>"_s
             : u"<TD class=\"TDR\" colspan=7><b>Ara Toplam</b></TD>"_s)
      << u"<td class=\"TDR\"><b>"_s + money(t.subtotal) + u"</b></td>"_s << u"</TR>"_s;
    if (!offers::isZero(t.discount)) {
        QString label;
        // The percentage appears only when the document's discount mode and kind are both 0 and
        // its discount is not zero; a discount of 10 shows " (% 10.00)".
        if (m_doc.discountMode == 0 && m_doc.discountKind == 0 && !offers::isZero(m_doc.discount))
            label = u" (% "_s + num::formatFloat(u"0.00"_s, m_doc.discount) + u")"_s;
        o << grey
          << (en ? u"<TD class=\"TDR\" colspan=7><font color=red><b>Discount"_s
                 : u"<TD class=\"TDR\" colspan=7><font color=red><b>İndirim"_s) +
                 label + u"</b></font></TD>"_s
          << redCell(t.discount) << u"</TR>"_s;
        o << grey
          << (en ? u"<TD class=\"TDR\" colspan=7><font color=red><b>Total</b></font></TD>"_s
                 : u"<TD class=\"TDR\" colspan=7><font color=red><b>Toplam</b></font></TD>"_s)
          << redCell(t.subtotal - t.discount) << u"</TR>"_s;
    }
    // The tax row is left out for a document without VAT.
    if (!m_doc.noVat)
        o << grey
          << (en ? u"<TD class=\"TDR\" colspan=7><font color=red><b>Tax</b></font></TD>"_s
                 : u"<TD class=\"TDR\" colspan=7><font color=red><b>Toplam KDV</b></font></TD>"_s)
          << redCell(t.vat) << u"</TR>"_s;
    // The colspans 3 + 2 + 2 + 1 fill the table's eight columns, which puts the weight and volume
    // under their own columns.
    o << u"<TR bgcolor=\"#E0E0E0\">"_s
      << (en ? u"<TD class=\"TDR\" colspan=3><font color=red><b>TOTAL</b></font></TD>"_s
             : u"<TD class=\"TDR\" colspan=3><font color=red><b>GENEL TOPLAM</b></font></TD>"_s)
      << u"<td class=\"TDR\" colspan=2><font color=red><b>"_s + num::formatN(m_out.weight, 3) +
             u"&nbsp;kg</b></font></td><td class=\"TDR\" colspan=2><font color=red><b>"_s +
             num::formatN(m_out.volume, 3) +
             u"&nbsp;m<sup>3</sup></b></font></td><td class=\"TDR\"><font color=red><b>"_s +
             money(t.grandTotal) + u"</b></font></td>"_s
      << u"</TR>"_s;

    const bool tr = m_opt.wordsTurkish;
    const QString words = offers::amountInWords(t.grandTotal, m_decimals, tr);
    // Empty words write no words row.
    if (words.isEmpty())
        return;
    QString text;
    switch (m_doc.currency) {
    case offers::Euro:
        text = tr ? u"Yalnız "_s + words + u" EURO'dur."_s : u"Only "_s + words + u" EURO"_s;
        break;
    case offers::Dollar:
        text = tr ? u"Yalnız "_s + words + u" Amerikan Doları'dır"_s : u"Only "_s + words + u" USD"_s;
        break;
    default:
        text = tr ? u"Yalnız "_s + words + u" "_s + m_opt.local.name + u"'dır"_s
                  : u"Only "_s + words + u" "_s + m_opt.local.englishName;
        break;
    }
    // On screen, the words row starts with a "Y0" icon link that switches the language of the
    // words.
    if (m_print)
        o << u"<TR><td colspan=8><b>"_s + text + u"</b></td></tr>"_s;
    else
        o << u"<TR><td colspan=8><b><a href=\"Y0\"><img src=\""_s + m_env.dataFolder +
                 u"yazi.gif\" Border=\"0\" alt=\"\"></a>&nbsp;"_s + text + u"</b></td></tr>"_s;
}

// Copies the settings into fields first, because money(), the pictures and the footer depend on
// them. It then writes the sections in the order the table needs, with the totals before the table
// closes because they are rows of it.
ProformaReport Builder::run()
{
    m_out.printMode = m_print;
    m_out.disclaimer = proformaDisclaimer(m_opt.english, m_env);
    m_decimals = m_prices.decimals();
    m_symbol = m_prices.symbol();
    m_pictures.dataFolder = m_env.dataFolder;
    // A resolution of zero or less from the environment falls back to 300.
    m_pictures.printerResolution = m_env.printerResolution > 0 ? m_env.printerResolution : 300;

    // The catalogue read scope is held until run returns, so every catalogue lookup made while
    // writing entries happens inside it.
    std::optional<catalogue::CatalogueSource::ReadScope> scope;
    if (m_env.catalogue)
        scope.emplace(*m_env.catalogue);
    writeHead();
    writeCustomer();
    m_out.lines << u"<TABLE BORDER=\"1\" CELLSPACING=\"0\" CELLPADDING=\"5\">"_s
                << u"<TR bgcolor=\"#E0E0E0\">"_s
                << (m_opt.english
                        ? u"<TH class=\"THL\">Code</TH><TH class=\"THL\">Product</TH><TH class=\"THR\">Quantity</TH><TH class=\"THL\">Unit</TH><TH class=\"THR\">Price</TH><TH class=\"THR\">Weight</TH><TH class=\"THR\">Volume</TH><TH class=\"THR\">Amount</TH>"_s
                        : u"<TH class=\"THL\">Kod</TH><TH class=\"THL\">Ürün</TH><TH class=\"THR\">Miktar</TH><TH class=\"THL\">Birim</TH><TH class=\"THR\">Fiyat</TH><TH class=\"THR\">Ağırlık</TH><TH class=\"THR\">Hacim</TH><TH class=\"THR\">Tutar</TH>"_s)
                << u"</TR>"_s;
    // Slots that are not priced get no row, but their indices are still passed on, so the links of
    // later rows keep pointing at the right slot.
    for (int i = 0; i < m_doc.items.size(); ++i) {
        if (ProformaDocument::isPriced(m_doc.items.at(i)))
            writeEntry(m_doc.items.at(i), i);
    }
    if (!m_doc.lines.isEmpty())
        writeOtherLines();
    writeTotals();
    m_out.lines << u"</TABLE>"_s;
    if (!m_doc.lastNote.trimmed().isEmpty())
        m_out.lines << u"<br><br><p>"_s + htmlText(m_doc.lastNote) + u"</p><br><br>"_s;
    // The footer with the picture and the disclaimer is written only on screen.
    if (!m_print)
        m_out.lines << u"<br><br><hr><TABLE BORDER=\"0\" CELLSPACING=\"0\" CELLPADDING=\"5\">"_s
                    << u"<TR><td class=\"TDC\"><img src=\""_s + m_env.dataFolder +
                           u"orvakalt.bmp\" Border=\"0\" alt=\"\"></td></tr>"_s +
                           u"<tr><td class=\"TDC\">"_s + htmlText(m_out.disclaimer) +
                           u"</td></tr>"_s + u"</TABLE>"_s;
    m_out.lines << u"</BODY>"_s << u"</HTML>"_s;
    if (m_print)
        m_out.margins = offers::printMargins(m_env);
    return m_out;
}

} // namespace

// The Turkish text comes from the shared offer disclaimer with the company name; the English text
// is built here with the English name.
QString proformaDisclaimer(bool english, const offers::ReportEnvironment &env)
{
    if (!english)
        return offers::disclaimerText(env.companyName);
    return u"We, "_s + env.companyNameEnglish +
           u", declare that any technical problems or mistakes which is resulted in by wrong "
           "choice of equipment and/or wrong design of installation is of distributor's sole "
           "responsibility. We do not accept any claim from any third party as a result of "
           "such wrong design and applications."_s;
}

ProformaReport buildProformaReport(const ProformaDocument &doc, const ProformaReportOptions &options,
                                   const offers::ReportEnvironment &env)
{
    Builder b(doc, options, env);
    return b.run();
}

// Rebuilds the anchor name the report gave the link's cell; for example, PageBreak with index 2
// gives "P-3". Kinds without an anchor give empty.
QString ReportLink::anchor() const
{
    switch (kind) {
    case EditEntry:
        return u"N"_s + QString::number(index);
    case EditLine:
        return u"D"_s + QString::number(index);
    case PageBreak:
        return u"P"_s + QString::number(-(index + 1));
    default:
        return {};
    }
}

// EditEntry and EditLine share one hint. The words hint names the language that the toggle will
// switch to.
QString ReportLink::hint(bool wordsTurkish) const
{
    switch (kind) {
    case EditEntry:
    case EditLine:
        return u"  Ürün bilgilerini düzelt"_s;
    case ShowProduct:
        return u"  Ürün bilgisini göster"_s;
    case ToggleWords:
        return wordsTurkish ? u"  Toplamı İngilizce olarak yaz"_s : u"  Toplamı Türkçe olarak yaz"_s;
    case PageBreak:
        return u"  Bu satırda yeni sayfaya geç/geçme"_s;
    case DeleteEntry:
        return u"  Ürünü sil"_s;
    case None:
        break;
    }
    return {};
}

// The order of the checks matters. A leading "U" takes the rest as a product code, and "Y0" is
// matched before any number parsing. "N" needs an integer of at least 0 and "D" one of at least 1,
// or the result stays None. Any other integer n means DeleteEntry n when n ≥ 0, and PageBreak -n-1
// when negative, so "-3" gives 2. Empty or unparsable targets give None.
ReportLink parseReportLink(const QString &target)
{
    ReportLink l;
    if (target.isEmpty())
        return l;
    bool ok = false;
    const QChar c = target.at(0);
    if (c == u'U') {
        l.kind = ReportLink::ShowProduct;
        l.code = target.mid(1);
        return l;
    }
    if (target == u"Y0"_s) {
        l.kind = ReportLink::ToggleWords;
        return l;
    }
    if (c == u'N' || c == u'D') {
        const int n = target.mid(1).toInt(&ok);
        if (ok && n >= (c == u'N' ? 0 : 1)) {
            l.kind = c == u'N' ? ReportLink::EditEntry : ReportLink::EditLine;
            l.index = n;
        }
        return l;
    }
    const int n = target.toInt(&ok);
    if (!ok)
        return l;
    l.kind = n >= 0 ? ReportLink::DeleteEntry : ReportLink::PageBreak;
    l.index = n >= 0 ? n : -n - 1;
    return l;
}

} // namespace proforma
