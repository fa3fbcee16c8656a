// The offer report of a pool calculation: the summary and the detail, with
// the side documents written by sidedocs.cpp during the same build.
#include "offers/report.h"

#include "catalogue/cataloguesource.h"
#include "catalogue/documentpicture.h"
#include "foundation/appstate.h"
#include "foundation/cp1254.h"
#include "foundation/numfmt.h"
#include "foundation/settings.h"
#include "foundation/store/memorytable.h"
#include "foundation/text.h"
#include "offers/lineitems.h"
#include "poolcalc/prices.h"
#include "offers/sidedocs.h"
#include "offers/totals.h"
#include "platform/installsettings.h"
#include "platform/pathcase.h"
#include "poolcalc/calculationstate.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

using namespace Qt::StringLiterals;

namespace offers
{

namespace
{

// Second line of the description of the valve slots.
QString valvePlace(const pool::CalculationState &state, int slot)
{
    // The switch is on equipment indexes. Each valve run is named by its first and last role, and
    // the slots between them are reached as offsets from the first. Any other index, including
    // every non-valve slot, gives an empty text, so ordinaryRow adds nothing.
    switch (slot) {
    case pool::role::MainPoolValve1:
        return u"<br>Havuz Ana Gidiş Vanası"_s;
    case pool::role::MainPoolValve1 + 1:
        return u"<br>Havuz Dip Emiş Vanası"_s;
    case pool::role::MainPoolValve1 + 2:
        return u"<br>Havuz Dip Boşaltma Vanası"_s;
    case pool::role::MainPoolValveLast:
        return u"<br>Havuz Vakum Vanası"_s;
    case pool::role::PumpValve1:
        return u"<br>Pompa Basma Vanası"_s;
    case pool::role::PumpValve1 + 1:
        return u"<br>Pompa Emiş Vanası"_s;
    case pool::role::PumpValve1 + 2:
        return u"<br>Pompa Basma Çekvalfi"_s;
    case pool::role::PumpValveLast:
        return u"<br>Basma Kolektörü Çıkış Vanası"_s;
    case pool::role::BalanceTankValve1:
        // The wording depends on the pool parameters: a skimmer suction line or a balance-tank
        // bottom suction.
        return state.params().hasSkimmers() ? u"<br>Skimmer Emiş Vanası"_s
                                            : u"<br>Denge Tankı Dip Emiş Vanası"_s;
    case pool::role::BalanceTankValve1 + 1:
        return u"<br>Denge Tankı Dip Boşaltma Vanası"_s;
    case pool::role::BalanceTankValveLast:
        return u"<br>Denge Tankı Emiş Çekvalfi"_s;
    case pool::role::FilterValves:
        return u"<br>Filtre Vanası"_s;
    case pool::role::HeaterValve1:
        return u"<br>Isıtıcı By-Pass Vanası"_s;
    case pool::role::HeaterValveLast:
        return u"<br>Isıtıcı Giriş-Çıkış Vanaları"_s;
    case pool::role::ChildValve1:
        return u"<br>Çocuk Havuzu Ana Hat Gidiş Vanası"_s;
    case pool::role::ChildValve1 + 1:
        return u"<br>Çocuk Havuzu Dip Emiş Vanası"_s;
    case pool::role::ChildValve1 + 2:
        return u"<br>Çocuk Havuzu Dip Boşaltma Vanası"_s;
    case pool::role::ChildValveLast:
        return u"<br>Çocuk Havuzu Vakum Vanası"_s;
    case pool::role::MassageValve1:
        return u"<br>Masaj Havuzu Ana Hat Gidiş Vanası"_s;
    case pool::role::MassageValve1 + 1:
        return u"<br>Masaj Havuzu Dip Emiş Vanası"_s;
    case pool::role::MassageValve1 + 2:
        return u"<br>Masaj Havuzu Dip Boşaltma Vanası"_s;
    case pool::role::MassageValveLast:
        return u"<br>Masaj Havuzu Vakum Vanası"_s;
    default:
        return {};
    }
}

// One copy of an equipment-list record in the report.
struct Item {
    // A copy of the equipment slot. prepareItems rewrites its group names and, for user groups,
    // its group code, without touching the calculation state.
    EquipmentSlot slot;
    // Equipment index. itemTarget, icons, valvePlace and the disinfection lookups in itemAt all
    // key on it.
    int index = 0;       // position in the equipment list
    // Already passed through displayPrice, so valueCells shows and totals it as it is.
    double price = 0;    // unit price in the report currency
    // The group code as cp1254 bytes, so the sort follows that code page's byte order rather than
    // QString's order.
    QByteArray codeKey;  // group code as stored bytes, for the sort
    QString productText; // (3), filled lazily
    // Set before the lookup, so a product missing from the catalogue is looked up only once and
    // its text stays empty.
    bool textDone = false;
    // Kept after prepareItems gives a user-group item a catalogue code; from then on isZ() is
    // false but this flag stays true.
    bool userGroup = false; // entered under a user-named group ("Z")
    bool isZ() const { return slot.groupCode == u"Z"_s; }
};

// A line of the detail that carries a heading link; rewritten once the
// heading list has lost the headings this build did not show.
struct HeadingLinkLine {
    // Index of the line in m_docs.detail.
    int line = 0;
    // Heading index as returned by enterHeading, before dropped headings renumber the list.
    int heading = 0;
    // The text around the link, kept so the line can be rebuilt with a new link.
    QString before, after;
};

class Builder
{
public:
    // m_totals is given m_prices, which is declared before it and so is built first. The prices
    // come from the calculation at construction.
    Builder(pool::CalculationState &state, const ReportEnvironment &env, bool printMode,
            bool pictures)
        : m_state(state), m_env(env), m_print(printMode), m_pictures(pictures),
          m_prices(PriceSettings::fromCalculation(state)), m_totals(m_prices)
    {
    }

    // Builds all five documents in one pass. The running state below is never reset, so each
    // Builder serves one run.
    ReportDocuments run();

private:
    // --- Helpers -----------------------------------------------------------
    QString amount(double value) const
    {
        // The value with m_decimals decimals, then a non-breaking space and the currency symbol.
        // Both settings are set at the start of run.
        return num::formatN(value, m_decimals) + u"&nbsp;"_s + m_symbol;
    }
    QString pageBreakRow() const
    {
        // In print mode this forces a page break before the next row; on screen a thin red row
        // marks where the break will fall.
        return m_print ? u"<tr style=\"page-break-before:always\"></tr>"_s
                       : u"<tr border=\"0\" height=\"1px\" bgcolor=\"#ff0000\"><td "
                         u"colspan=6></td></tr>"_s;
    }
    bool matches(const QString &listKey, const Item &item) const
    {
        // The selection's report text under listKey is tested with anyPrefixOf, using "," as the
        // separator, against the item's group code. A merged user item is tested with the code it
        // adopted.
        return anyPrefixOf(m_state.selection().reportText(listKey), item.slot.groupCode, u","_s);
    }
    Item *itemAt(int equipmentIndex)
    {
        // Linear search by equipment index. It returns null when prepareItems skipped that slot
        // for having no product code.
        for (Item &it : m_items)
            if (it.index == equipmentIndex)
                return &it;
        return nullptr;
    }
    int enterHeading(const QString &text);
    QString headingLink(int h) const;
    void writeHeadingLine(const QString &before, int h, const QString &after);
    QString icons(const Item &item) const;
    const QString &productText(Item &item);
    catalogue::DocumentPicture picture(const Item &item);

    void prepareItems();
    void writeHead();
    void writeSummaryHeader();

    // --- Sections ------------------------------------------------------------
    void openSection(const QString &heading);
    void closeSection(bool subtotalRow = true);
    void startRow(const Item &item, const QString &label);
    void valueCells(double quantity, const QString &unit, double price, double discount,
                    int discountKind, double vatRate, const QString &target, int tag);
    void itemValueCells(const Item &item, int tag, double quantity);
    QString itemTarget(const Item &item) const
    {
        // Fixed slots get "N" and the others "X", followed by the index: "N7" for a fixed slot at
        // index 7. valueCells uses this as the price link's name and target.
        return (item.slot.kind < EquipmentSlot::kFixedSlotCount ? u"N"_s : u"X"_s) +
               QString::number(item.index);
    }
    void ordinaryRow(Item &item, const QString &label, int tag);
    void filterRow(Item &item);
    void pumpRow(Item &item);
    void systemRow(Item &item, int tag);

    void filtrationBlock();
    void pumpBlock();
    void disinfectionBlock();
    void otherDisinfectionBlock();
    void remainingBlock();
    void pipeBlock();
    void lineTableBlock(const MemoryTable *table, const QString &heading, const QString &prefix,
                        bool singleLine);
    void totalsBlock();
    void summaryTotalsHeader(const QString &note);
    void summaryTotalsRow(const Totals &t);
    void detailTotalsRows(const Totals &t, const QString &note);

    pool::CalculationState &m_state;
    const ReportEnvironment &m_env;
    bool m_print;
    bool m_pictures;
    PriceSettings m_prices;
    TotalsBuilder m_totals;
    int m_decimals = 2;
    QString m_symbol;
    ReportDocuments m_docs;
    QList<Item> m_items;
    QList<HeadingLinkLine> m_headingLines;
    catalogue::PictureDocument m_pictureDoc;
    std::array<QString, 5> m_alternatives;
    int m_alternativeCount = 0;
    QList<int> m_writtenByDisinfection;
    bool m_disinfectionWritten = false;

    // Running state of the sections.
    bool m_sectionOpen = false;
    bool m_hasSectionKey = false;
    QString m_sectionKey;
    QString m_sectionName;
    bool m_hasSubgroupKey = false;
    QString m_subgroupKey;
    double m_subtotal = 0;
    int m_rows = 0;
    bool m_sectionOfAlternative = false;
    double m_commonTotal = 0;
};

int Builder::enterHeading(const QString &text)
{
    // Returns the heading's index in m_state.headings() and marks it as seen, so run keeps it when
    // unseen headings are dropped.
    return m_state.markHeadingSeen(text);
}

QString Builder::headingLink(int h) const
{
    // There is no link in print. Otherwise this is anchor "P<h>", whose icon (sayfa1 or sayfa0)
    // shows the page-break flag read from the current heading list. That is why run rebuilds these
    // links after renumbering.
    if (m_print)
        return {};
    const QString n = QString::number(h);
    return u"<a name=\"P"_s + n + u"\" href=\"P"_s + n + u"\"><img src=\""_s + m_env.dataFolder +
           u"sayfa"_s + (m_state.headings().at(h).pageBreak ? u"1"_s : u"0"_s) +
           u".gif\" Border=\"0\" alt=\"\"></a>&nbsp;"_s;
}

void Builder::writeHeadingLine(const QString &before, int h, const QString &after)
{
    // The position is recorded before the line is appended, so it equals the index the line
    // receives. Print lines carry no link and need no rewrite.
    if (!m_print)
        m_headingLines.append({int(m_docs.detail.size()), h, before, after});
    m_docs.detail << before + headingLink(h) + after;
}

QString Builder::icons(const Item &item) const
{
    if (m_print)
        return {};
    QString out;
    // The page-break icon appears only once the section already has a row, so the first row under
    // a heading gets only the delete icon.
    if (m_rows > 0) {
        // Negative numbers, with index 0 giving "-1", keep these links apart from the delete link,
        // which uses the plain index.
        const QString n = QString::number(-item.index - 1);
        out = u"<a name=\"P"_s + n + u"\" href=\""_s + n + u"\"><img src=\""_s + m_env.dataFolder +
              u"sayfa"_s + QString::number(item.slot.pageBreak ? 1 : 0) +
              u".gif\" Border=\"0\" alt=\"\"></a>&nbsp;"_s;
    }
    out += u"<a href=\""_s + QString::number(item.index) + u"\"><img src=\""_s + m_env.dataFolder +
           u"sil.gif\" Border=\"0\" alt=\"\"></a>&nbsp;"_s;
    return out;
}

const QString &Builder::productText(Item &item)
{
    if (item.textDone)
        return item.productText;
    item.textDone = true;
    const QString &code = item.slot.productCode;
    // The code link appears only on screen, and only when the item has a product code.
    const QString link = m_print || code.isEmpty()
                             ? QString()
                             : u"<a href=\"U"_s + code + u"\">["_s + code + u"]</a> &nbsp;"_s;
    // User items show their own description. Catalogue items show the product's first name, and
    // nothing when the product is not found or there is no catalogue.
    if (item.slot.kind == EquipmentSlot::kUserItem) {
        item.productText = link + htmlName(item.slot.description.trimmed());
    } else if (m_env.catalogue) {
        const std::optional<catalogue::Product> p = m_env.catalogue->product(code);
        if (p)
            item.productText = link + htmlName(p->name[0].trimmed());
    }
    return item.productText;
}

catalogue::DocumentPicture Builder::picture(const Item &item)
{
    // No picture when pictures are off or there is no catalogue. Otherwise documentPicture works
    // with m_pictureDoc, whose folder and resolution are set in run.
    if (!m_pictures || !m_env.catalogue)
        return {};
    return catalogue::documentPicture(*m_env.catalogue, m_pictureDoc, true, item.slot.productCode,
                                      item.slot.groupCode, m_env.pageWidth);
}

void Builder::prepareItems()
{
    for (int i = 0; i < m_state.equipment().size(); ++i) {
        const EquipmentSlot &s = m_state.equipment().at(i);
        // Slots without a product code are skipped, except user items, which may have none.
        if (s.productCode.isEmpty() && s.kind != EquipmentSlot::kUserItem)
            continue;
        Item it;
        it.slot = s;
        it.index = i;
        it.price = m_prices.displayPrice(s.unitPrice);
        it.userGroup = it.isZ();
        // Catalogue items drop their stored names and take them from the catalogue. The
        // 2-character code prefix names the group; the 4-character prefix names the subgroup when
        // the code is longer than 2. A prefix that is not found leaves the name blank.
        if (!it.isZ()) {
            it.slot.groupName.clear();
            it.slot.subgroupName.clear();
            if (m_env.catalogue) {
                if (const catalogue::Group *g = m_env.catalogue->groupByCode(s.groupCode.left(2)))
                    it.slot.groupName = g->name[0];
                if (s.groupCode.size() > 2) {
                    if (const catalogue::Group *g =
                            m_env.catalogue->groupByCode(s.groupCode.left(4)))
                        it.slot.subgroupName = g->name[0];
                }
            }
        }
        m_items.append(it);
    }
    // User-named groups join the catalogue group of the same name.
    for (Item &z : m_items) {
        if (!z.userGroup)
            continue;
        const Item *sameBoth = nullptr;
        const Item *sameGroup = nullptr;
        for (const Item &c : m_items) {
            // userGroup is tested, not isZ(), so user items already merged in this loop never
            // serve as models.
            if (c.userGroup || c.slot.groupName != z.slot.groupName)
                continue;
            if (!sameGroup)
                sameGroup = &c;
            if (c.slot.subgroupName == z.slot.subgroupName) {
                sameBoth = &c;
                break;
            }
        }
        if (sameBoth)
            z.slot.groupCode = sameBoth->slot.groupCode.left(4);
        else if (sameGroup)
            z.slot.groupCode = sameGroup->slot.groupCode.left(2);
    }
    // The keys are built after the merge, so they reflect the adopted codes.
    for (Item &it : m_items)
        it.codeKey = cp1254::encode(it.slot.groupCode);
    // Stable, so items with equal codes keep their equipment order.
    std::stable_sort(m_items.begin(), m_items.end(),
                     [](const Item &a, const Item &b) { return a.codeKey < b.codeKey; });
}

void Builder::writeHead()
{
    QStringList head{
        u"<HTML>"_s,
        u"<HEAD>"_s,
        u"<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1254\">"_s,
        u"<STYLE>"_s,
        u"body {background:white; font-family:\"Verdana,Arial,Tahoma\"; font-size:x-small; "
        u"color:#000000;}"_s,
        u"A:LINK, A:VISITED {font-size: x-small; color:green; font-weight: bold; "
        u"text-decoration: none; cursor: hand; }"_s,
        u"A:HOVER {color:red; TEXT-DECORATION: underline;}"_s,
        u"table {width:100%;}"_s,
        u"P      {font-family:\"Verdana,Arial,Tahoma\";font-weight:normal;font-size:x-small;}"_s,
        u"TH     {text-align:left; font-family:\"Verdana,Arial,Tahoma\";font-weight:bold; "
        u"vertical-align:top; font-size:small;}"_s,
        u"TH.THL {text-align:left; font-family:\"Verdana,Arial,Tahoma\";font-weight:bold; "
        u"vertical-align:top; font-size:small;}"_s,
        u"TH.THR {text-align:right; font-family:\"Verdana,Arial,Tahoma\";font-weight:bold; "
        u"vertical-align:top; font-size:small;}"_s,
        u"TD     {text-align:Left;vertical-align:top;font-size:x-small;}"_s,
        u"TD.TDL {text-align:Left;vertical-align:top;font-size:x-small;}"_s,
        u"TD.TDR {text-align:right;vertical-align:top;font-size:x-small;}"_s,
        u"TD.TDC {text-align:center;vertical-align:top;font-size:x-small;}"_s,
        u"</STYLE>"_s,
        u"</HEAD>"_s,
        u"<BODY>"_s,
    };
    // The logo is added only on screen, with letterheadMode 0, and only when the file exists.
    if (!m_print && m_env.letterheadMode == 0 && !m_env.logoFile.isEmpty() &&
        QFileInfo::exists(m_env.logoFile))
        head << u"<img src=\""_s + m_env.logoFile + u"\" border=\"0\" alt=\"\"><br><br>"_s;
    // All five documents start with the same head, the logo included.
    m_docs.detail = head;
    m_docs.summary = head;
    m_docs.texts = head;
    m_docs.card = head;
    m_docs.pipes = head;
}

void Builder::writeSummaryHeader()
{
    QStringList &s = m_docs.summary;
    const pool::Customer &customer = m_state.customer();
    s << u"<TABLE BORDER=\"0\" CELLSPACING=\"0\" CELLPADDING=\"5\">"_s << u"<TR>"_s;
    QString cell = u"<TD>"_s;
    const QString &name = customer.name;
    const QString address = offerText(m_state, 1);
    if (!name.isEmpty())
        cell += u"<b>"_s + htmlText(name) + u"</b><br>"_s;
    if (!address.isEmpty())
        cell += htmlText(address) + u"<br>"_s;
    s << cell;
    if (!customer.phone.trimmed().isEmpty())
        s << u"Tel : "_s + htmlText(customer.phone) + u"<br>"_s;
    if (!customer.fax.trimmed().isEmpty())
        s << u"Faks : "_s + htmlText(customer.fax) + u"<br>"_s;
    if (!customer.email.trimmed().isEmpty())
        s << u"e-Posta : "_s + htmlText(customer.email);
    s << u"</TD>"_s;
    s << u"<TD class=\"TDR\"><b>"_s + offerDateText(m_state) + u"<br>"_s +
             htmlText(m_state.texts().value(u"edTakip"_s)) + u"<br></td>"_s
      << u"</TR>"_s << u"</TABLE>"_s;

    const pool::PoolSummary sum = m_state.summary();
    const char *kinds[3] = {" yüzme havuzu", " çocuk havuzu", " masaj havuzu"};
    QString title = u"<P><font size=\"+1\"><b>"_s;
    int row = 0;
    // Only present pools take a summary row, so the n-th present pool pairs with the n-th row.
    // When the rows run out, the title ends there.
    for (int p = 0; p < 3; ++p) {
        if (!m_state.params().pool(p).present())
            continue;
        if (row >= sum.rows.size())
            break;
        if (row > 0)
            title += u"<br>"_s;
        // kinds[p] names the pool by its position, 0 to 2.
        title += sum.rows.at(row).surface + u" / "_s + sum.rows.at(row).volume + u(kinds[p]);
        ++row;
    }
    s << title + u"</b></font></p>"_s;
    s << u"<br>"_s << u"<p>"_s + htmlText(offerText(m_state, 3)) + u"</p>"_s;
}

// --- Sections ----------------------------------------------------------------

void Builder::openSection(const QString &heading)
{
    // A section that is still open is closed first, so its subtotal reaches both documents before
    // the new heading.
    if (m_sectionOpen)
        closeSection();
    const int h = enterHeading(heading);
    // The page-break row comes before the heading row when that heading's flag is set.
    if (m_state.headings().at(h).pageBreak)
        m_docs.detail << pageBreakRow();
    m_docs.detail << u"<TR bgcolor=\"#E0E0E0\">"_s;
    writeHeadingLine(u"<TD class=\"TDL\" colspan=6>"_s, h,
                     u"<font color=blue><b>"_s + htmlText(heading) + u"</b></font></TD>"_s);
    m_docs.detail << u"</TR>"_s;
    m_sectionName = htmlText(heading);
    m_sectionOpen = true;
    // The subgroup key is cleared so the section's first row shows its subgroup label.
    m_hasSubgroupKey = false;
}

void Builder::closeSection(bool subtotalRow)
{
    // Rounded once here, so the detail, the summary and m_commonTotal all get the same value.
    m_subtotal = num::roundDecimals(m_subtotal, m_decimals);
    // The detail subtotal row appears only for two or more rows; a single row already shows its
    // amount.
    if (subtotalRow && m_rows > 1) {
        m_docs.detail << u"<TR bgcolor=\"#EFEFEF\">"_s
                      << u"<TD class=\"TDR\" colspan=4><font color=blue><b>Ara "
                         u"Toplam</b></font></TD>"_s
                      << u"<td class=\"TDR\" colspan=2><font color=blue><b>"_s +
                             amount(m_subtotal) + u"</b></font></td>"_s
                      << u"</TR>"_s;
    }
    // Alternative sections stay out of the common total, which totalsBlock uses to decide whether
    // any totals appear.
    if (!m_sectionOfAlternative)
        m_commonTotal += m_subtotal;
    // The summary gets one row for each closed section, even when its subtotal is zero.
    m_docs.summary << u"<TR>"_s << u"<TD colspan=4>"_s + m_sectionName + u"</TD>"_s
                   << u"<td class=\"TDR\">"_s + amount(m_subtotal) + u"</td>"_s << u"</TR>"_s;
    m_subtotal = 0;
    m_rows = 0;
    m_sectionOpen = false;
}

void Builder::startRow(const Item &item, const QString &label)
{
    const QString &code = item.slot.groupCode;
    QString key;
    // Rows are grouped by subgroup: user items by subgroup name, short codes by code plus subgroup
    // name, and others by their 4-character prefix. Codes "0102A" and "0102B" share the key
    // "0102", so the second row's type cell is blank.
    if (item.isZ())
        key = item.slot.subgroupName;
    else if (code.size() <= 2)
        key = code + item.slot.subgroupName;
    else
        key = code.left(4);
    QString type;
    // A label, when given, replaces the subgroup name; when the key repeats, the cell shows the
    // label or a blank.
    if (!m_hasSubgroupKey || key != m_subgroupKey)
        type = label.isEmpty() ? htmlName(item.slot.subgroupName) : label;
    else
        type = label.isEmpty() ? u"&nbsp;"_s : label;
    m_subgroupKey = key;
    m_hasSubgroupKey = true;
    // The slot's own page-break flag puts a break before this row.
    if (item.slot.pageBreak)
        m_docs.detail << pageBreakRow();
    m_docs.detail << u"<TR>"_s << u"<TD class=\"TDL\"><b>"_s + type + u"</b></TD>"_s;
}

void Builder::valueCells(double quantity, const QString &unit, double price, double discount,
                         int discountKind, double vatRate, const QString &target, int tag)
{
    QStringList &d = m_docs.detail;
    // The quantity is shown with no decimals.
    d << u"<td class=\"TDR\">"_s + num::formatF(quantity, 0) + u"</td>"_s;
    d << u"<td class=\"TDL\">"_s + (unit.isEmpty() ? u"&nbsp;"_s : htmlName(unit)) + u"</td>"_s;
    // The price is plain in print or without a target. On screen a zero price shows "SOR", and the
    // price links to the target together with any discount note.
    if (m_print || target.isEmpty()) {
        d << u"<td class=\"TDR\">"_s + num::formatN(price, m_decimals) + u"</td>"_s;
    } else {
        const QString shown = isZero(price) ? u"SOR"_s : num::formatN(price, m_decimals);
        d << u"<td class=\"TDR\"><a name=\""_s + target + u"\" href=\""_s + target + u"\">"_s +
                 shown + m_prices.discountedPriceNote(price, discountKind, discount) +
                 u"</a></td>"_s;
    }
    // lineAmount with m_decimals gives the row amount. It feeds the section subtotal, the row
    // count and the totals under tag: 0 for common rows, k for rows of disinfection alternative k.
    const double lineTotal = lineAmount(price, quantity, m_decimals);
    d << u"<td class=\"TDR\">"_s + amount(lineTotal) + u"</td>"_s;
    m_subtotal += lineTotal;
    ++m_rows;
    m_totals.add(tag, lineTotal, vatRate, discount, discountKind);
}

void Builder::itemValueCells(const Item &item, int tag, double quantity)
{
    // The quantity passes through packedQuantity with the slot's minimum; everything else comes
    // from the slot.
    valueCells(packedQuantity(quantity, item.slot.minimumQuantity), item.slot.unit, item.price,
               item.slot.discount, item.slot.discountKind, item.slot.vatRate, itemTarget(item),
               tag);
}

void Builder::ordinaryRow(Item &item, const QString &label, int tag)
{
    startRow(item, label);
    const QString ic = icons(item);
    const QString text = productText(item);
    // The valve place is looked up only for fixed slots, whose index is a role.
    const QString place = item.slot.kind < EquipmentSlot::kFixedSlotCount
                              ? valvePlace(m_state, item.index)
                              : QString();
    // A picture, when one is found, goes under the text in the same cell.
    const catalogue::DocumentPicture pic = picture(item);
    if (pic.path.isEmpty())
        m_docs.detail << u"<TD class=\"TDL\">"_s + ic + text + place + u"</TD>"_s;
    else
        m_docs.detail << u"<TD class=\"TDL\">"_s + ic + text + place + u"<br><br><img src=\""_s +
                             pic.path + u"\" border=\"0\" alt=\"\" "_s + pic.sizeText + u"></TD>"_s;
    itemValueCells(item, tag, item.slot.quantity);
    m_docs.detail << u"</TR>"_s;
}

void Builder::filterRow(Item &item)
{
    startRow(item, {});
    const double p = item.slot.parameter;
    // p/2000 is half of p/1000, so p = 500 gives 0.25 and an area of about 0.196. The speed is the
    // ceDEBI flow over the area of all units: a flow of 10 with one unit gives about 50.9. safeDiv
    // is used for a zero area or quantity.
    const double area = std::numbers::pi * (p / 2000.0) * (p / 2000.0);
    const double speed = pool::safeDiv(m_state.box(u"ceDEBI"_s), area * item.slot.quantity);
    const QString ic = icons(item);
    const QString head = u"<TD class=\"TDL\">"_s + ic + productText(item) +
                         u"<br>Filtreleme Alanı "_s + num::formatN(area, 2) +
                         u" m<sup>2</sup>, Filtreleme Hızı "_s + num::formatN(speed, 2) +
                         u" m/saat"_s;
    const catalogue::DocumentPicture pic = picture(item);
    if (pic.path.isEmpty())
        m_docs.detail << head + u"</TD>"_s;
    else
        m_docs.detail << head + u"<br><BR><img src=\""_s + pic.path +
                             u"\" border=\"0\" alt=\"\" "_s + pic.sizeText + u"></TD>"_s;
    // Tag 0: the filter row always counts in the common totals.
    itemValueCells(item, 0, item.slot.quantity);
    m_docs.detail << u"</TR>"_s;
}

void Builder::pumpRow(Item &item)
{
    startRow(item, {});
    const QString head = u"<TD class=\"TDL\">"_s + icons(item) + productText(item) +
                         u"<br>Debi "_s + num::formatN(m_state.box(u"ceDEBI"_s), 2) +
                         u" m<sup>3</sup>/saat, Hm "_s + num::formatN(m_state.box(u"cePB"_s), 2) +
                         u" mSS<br>"_s;
    const catalogue::DocumentPicture pic = picture(item);
    if (pic.path.isEmpty())
        m_docs.detail << head + u"</TD>"_s;
    else
        m_docs.detail << head + u"<br><img src=\""_s + pic.path + u"\" border=\"0\" alt=\"\" "_s +
                             pic.sizeText + u"></TD>"_s;
    itemValueCells(item, 0, item.slot.quantity);
    m_docs.detail << u"</TR>"_s;
    // When the list cbYedekPompa is at 0, a second row follows with the same product and a
    // quantity from ceYedekPompa. Its target is "N-<index>", so it does not share the main row's
    // link. It skips startRow, so the subgroup key stays as it was.
    if (m_state.list(u"cbYedekPompa"_s) == 0) {
        m_docs.detail << u"<TR>"_s << u"<TD class=\"TDL\"><b>Yedek Pompa</b></td>"_s
                      << u"<TD class=\"TDL\">"_s + productText(item) + u"</TD>"_s;
        valueCells(packedQuantity(m_state.box(u"ceYedekPompa"_s), item.slot.minimumQuantity),
                   item.slot.unit, item.price, item.slot.discount, item.slot.discountKind,
                   item.slot.vatRate, u"N-"_s + QString::number(item.index), 0);
        m_docs.detail << u"</TR>"_s;
    }
}

void Builder::systemRow(Item &item, int tag)
{
    startRow(item, {});
    const QString ic = icons(item);
    const catalogue::DocumentPicture pic = picture(item);
    // Without a picture this is one text cell spanning two columns; with one, a nested table puts
    // the picture left of the text.
    if (pic.path.isEmpty())
        m_docs.detail << u"<TD class=\"TDL\" colspan=\"2\">"_s + ic + productText(item) +
                             u"</TD>"_s;
    else
        m_docs.detail << u"<TD class=\"TDL\" colspan=\"2\"><TABLE BORDER=\"0\" "
                         u"CELLPADDING=\"5\"><TR><TD class=\"TDL\"><img src=\""_s +
                             pic.path + u"\" border=\"0\" alt=\"\" "_s + pic.sizeText +
                             u"></TD><TD class=\"TDL\">"_s + ic + productText(item) +
                             u"</TD></TR></TABLE></TD>"_s;
    itemValueCells(item, tag, item.slot.quantity);
    m_docs.detail << u"</TR>"_s;
}

void Builder::filtrationBlock()
{
    // The section key is reset, and the section opens on the first matching item, so an empty
    // block writes nothing.
    m_hasSectionKey = false;
    bool opened = false;
    for (Item &it : m_items) {
        if (!matches(u"RAPOR_FILTRE"_s, it))
            continue;
        if (!opened) {
            openSection(reportHeading(m_state, u"BASLIK_FILTRE"_s));
            opened = true;
        }
        // The filter role gets the filtration figures; other matching items get ordinary rows.
        if (it.index == pool::role::Filter)
            filterRow(it);
        else
            ordinaryRow(it, {}, 0);
    }
    if (opened)
        closeSection();
}

void Builder::pumpBlock()
{
    m_hasSectionKey = false;
    bool opened = false;
    for (Item &it : m_items) {
        if (!matches(u"RAPOR_POMPA"_s, it))
            continue;
        if (!opened) {
            openSection(u"HAVUZ POMPALARI"_s);
            opened = true;
        }
        // The pump role gets the flow and head line and the optional reserve row; other matching
        // items get ordinary rows.
        if (it.index == pool::role::Pump)
            pumpRow(it);
        else
            ordinaryRow(it, {}, 0);
    }
    if (opened)
        closeSection();
}

void Builder::disinfectionBlock()
{
    m_hasSectionKey = false;
    bool any = false;
    // The block runs only if one of the five system slots 21+k exists and is in the DEZSIS list.
    // Running it sets m_disinfectionWritten, which later picks the other block's heading and the
    // card alternatives.
    for (int k = 1; k <= 5; ++k) {
        const Item *sys = itemAt(21 + k);
        if (sys && matches(u"RAPOR_DEZSIS"_s, *sys))
            any = true;
    }
    if (!any)
        return;
    m_disinfectionWritten = true;
    const QString heading = reportHeading(m_state, u"BASLIK_DEZSIS"_s);
    // One heading for the whole block. With several alternatives, each one below closes as its own
    // summary row.
    openSection(heading);
    const QString labels[3] = {reportHeading(m_state, u"BASLIK_PHDP"_s),
                               reportHeading(m_state, u"BASLIK_KLOR"_s),
                               reportHeading(m_state, u"BASLIK_SKLOR"_s)};
    bool first = true;
    for (int k = 1; k <= 5; ++k) {
        const QString &options = m_alternatives[size_t(k - 1)];
        // Alternatives are skipped when their system slot is absent or their option string is
        // empty.
        if (!itemAt(21 + k) || options.isEmpty())
            continue;
        const QString name = alternativeName(m_state, options);
        // Set by hand because only the block heading went through openSection; closeSection at the
        // end of each alternative clears it again.
        m_sectionOpen = true;
        // A single alternative keeps the block heading and adds its name in brackets in the
        // summary.
        if (m_alternativeCount == 1) {
            m_sectionName = htmlText(heading) + u" ("_s + htmlText(name) + u")"_s;
        } else {
            // With several alternatives, the summary gets the block title once. Each alternative
            // gets its own heading line in the detail and an indented summary row, and its section
            // is marked as an alternative, so it stays out of the common total.
            if (first)
                m_docs.summary << u"<TR>"_s
                               << u"<TD colspan=\"5\">"_s +
                                      htmlText(reportHeading(m_state, u"BASLIK_DEZSISLER"_s)) +
                                      u"</TD>"_s
                               << u"</TR>"_s;
            const int h = enterHeading(name);
            if (m_state.headings().at(h).pageBreak)
                m_docs.detail << pageBreakRow();
            m_docs.detail << u"<TR bgcolor=\"#8888EE\">"_s;
            writeHeadingLine(u"<TD class=\"TDL\" colspan=6>"_s, h,
                             u"<font color=#000000><b>"_s + htmlText(name) + u"</b></font></TD>"_s);
            m_docs.detail << u"</TR>"_s;
            m_sectionName = u"&nbsp;&nbsp;&nbsp;&nbsp;"_s + htmlText(name);
            m_hasSubgroupKey = false;
            m_sectionOfAlternative = true;
        }
        first = false;
        // Each digit is a system number d: its system at slot 21+d, then up to three pumps at
        // 26+5p+d, labelled by BASLIK_PHDP, BASLIK_KLOR and BASLIK_SKLOR in turn. Rows carry tag
        // k, so a system shared by several alternatives is priced in each of them.
        for (const QChar digit : options) {
            const int d = digit.digitValue();
            if (Item *sys = itemAt(21 + d)) {
                systemRow(*sys, k);
                // Recorded so that otherDisinfectionBlock and remainingBlock skip this item.
                m_writtenByDisinfection << sys->index;
            }
            for (int p = 0; p < 3; ++p) {
                Item *pump = itemAt(26 + 5 * p + d);
                if (!pump)
                    continue;
                ordinaryRow(*pump, labels[p], k);
                m_writtenByDisinfection << pump->index;
            }
        }
        closeSection();
        m_sectionOfAlternative = false;
    }
    // Closes the block heading when no alternative wrote anything under it.
    if (m_sectionOpen)
        closeSection();
}

void Builder::otherDisinfectionBlock()
{
    m_hasSectionKey = false;
    bool opened = false;
    for (Item &it : m_items) {
        // DEZSIS items that the block above did not write.
        if (!matches(u"RAPOR_DEZSIS"_s, it) || m_writtenByDisinfection.contains(it.index))
            continue;
        if (!opened) {
            // The heading for the other items is used when the main disinfection block ran.
            openSection(reportHeading(m_state, m_disinfectionWritten ? u"BASLIK_DEZSISDIGER"_s
                                                                     : u"BASLIK_DEZSIS"_s));
            opened = true;
        }
        // Only the flocculation pump role gets a label; other items show their subgroup.
        ordinaryRow(it,
                    it.index == pool::role::FlocculationPump
                        ? reportHeading(m_state, u"BASLIK_FLOK"_s)
                        : QString(),
                    0);
    }
    // With a zero subtotal the section stays open, and the next openSection closes it.
    if (opened && !isZero(m_subtotal))
        closeSection();
}

void Builder::remainingBlock()
{
    m_hasSectionKey = false;
    for (Item &it : m_items) {
        // Everything not shown by the three lists before it, and not written by disinfection.
        if (matches(u"RAPOR_FILTRE"_s, it) || matches(u"RAPOR_POMPA"_s, it) ||
            matches(u"RAPOR_DEZSIS"_s, it) || m_writtenByDisinfection.contains(it.index))
            continue;
        // Sections follow the 2-character group code, or the group name for user items still coded
        // "Z". Items are sorted by code, so each group forms one run, and a change of key opens a
        // new section headed by the group name.
        const QString key = it.isZ() ? it.slot.groupName : it.slot.groupCode.left(2);
        if (!m_hasSectionKey || key != m_sectionKey) {
            openSection(it.slot.groupName);
            m_sectionKey = key;
            m_hasSectionKey = true;
        }
        ordinaryRow(it, {}, 0);
    }
    // Closed only with a non-zero subtotal, as in otherDisinfectionBlock.
    if (m_sectionOpen && !isZero(m_subtotal))
        closeSection();
}

void Builder::pipeBlock()
{
    m_hasSectionKey = false;
    // The visibility of section 10 decides both the pipe document and the pipe rows; pipesShown
    // passes it on to the caller.
    m_docs.pipesShown = m_state.sectionVisible(10);
    if (!m_docs.pipesShown)
        return;
    appendPipeDocument(m_state, m_docs.pipes);
    bool opened = false;
    // Opens the pipe section on the first row that is written, so an empty block writes no
    // heading.
    const auto open = [&] {
        if (!opened)
            openSection(reportHeading(m_state, u"BASLIK_BORU"_s));
        opened = true;
    };
    const auto runRow = [&](int run) {
        const PipeRun r = pipeRun(m_state, run);
        // A run with no length, no price or no line writes nothing.
        if (!(r.length > 0 && r.price > 0 && r.lines >= 1))
            return;
        open();
        // Run n takes its pricing from index n-1; the drain row below uses index 8.
        const pool::LinePricing &lp = m_state.linePricing()[size_t(run - 1)];
        m_docs.detail << u"<TR>"_s << u"<TD class=\"TDL\"><b>"_s + r.caption + u"</b></TD>"_s;
        // The diameter is rounded to a whole number; two or more lines add "(n hat)".
        QString cell = u"<TD class=\"TDL\"><b>Ø "_s + QString::number(std::lround(r.diameter));
        if (r.lines >= 2)
            cell += u" ("_s + QString::number(r.lines) + u" hat)"_s;
        m_docs.detail << cell + u"</b></TD>"_s;
        valueCells(r.length, u"m"_s, r.price, lp.discount, lp.discountKind, lp.vatRate,
                   u"B"_s + QString::number(run), 0);
        m_docs.detail << u"</TR>"_s;
    };
    for (int run = 1; run <= 3; ++run)
        runRow(run);
    // Run 4 appears only when its row is visible in the calculation.
    if (m_state.isVisible(u"pipeRow4"_s))
        runRow(4);
    const double drains = m_state.box(u"ceTAMiktar"_s);
    const double drainPrice = m_state.box(u"ceTAFiyat"_s);
    // The drain row needs both a count and a price.
    if (drains > 0 && drainPrice > 0) {
        open();
        const pool::LinePricing &lp = m_state.linePricing()[8];
        m_docs.detail << u"<TR>"_s << u"<TD class=\"TDL\"><b>Dikey Taşma Gideri</b></TD>"_s
                      << u"<TD class=\"TDL\"><b>"_s + m_state.listText(u"cbTAGider"_s) +
                             u"</b></TD>"_s;
        valueCells(drains, u"Adet"_s, drainPrice, lp.discount, lp.discountKind, lp.vatRate, u"D"_s,
                   0);
        m_docs.detail << u"</TR>"_s;
    }
    // The child and massage pool runs appear only when those pools exist.
    if (m_state.params().hasChild()) {
        runRow(5);
        runRow(6);
    }
    if (m_state.params().hasMassage()) {
        runRow(7);
        runRow(8);
    }
    if (opened)
        closeSection();
}

void Builder::lineTableBlock(const MemoryTable *table, const QString &heading,
                             const QString &prefix, bool singleLine)
{
    m_hasSectionKey = false;
    // No table, or an empty one, writes nothing, not even a heading.
    if (!table || table->isEmpty())
        return;
    openSection(heading);
    QStringList names;
    for (int row = 0; row < table->recordCount(); ++row) {
        const LineItem line = lineItemAt(*table, row);
        const double price = m_prices.displayPrice(line.unitPrice);
        // In single-line mode each line still adds its rounded amount to the subtotal and to the
        // totals under tag 0, but only its description is kept. One row after the loop shows all
        // the names and their sum.
        if (singleLine) {
            const double lineTotal = lineAmount(price, line.quantity, m_decimals);
            names << htmlName(line.description);
            m_subtotal += lineTotal;
            m_totals.add(0, lineTotal, line.vatRate, line.discount, line.discountKind);
            continue;
        }
        m_docs.detail << u"<TR>"_s
                      << u"<TD class=\"TDL\" colspan=2><b>"_s + htmlName(line.description) +
                             u"</b></TD>"_s;
        // The target is the prefix and the 1-based row, "M1" for the first mechanical line.
        valueCells(line.quantity, line.unit, price, line.discount, line.discountKind, line.vatRate,
                   prefix + QString::number(row + 1), 0);
        m_docs.detail << u"</TR>"_s;
    }
    if (singleLine) {
        m_subtotal = num::roundDecimals(m_subtotal, m_decimals);
        m_docs.detail << u"<TR>"_s
                      << u"<TD class=\"TDL\" colspan=2>"_s + names.join(u"<br><BR>"_s) + u"</TD>"_s
                      << u"<td>&nbsp;</td>"_s << u"<td>&nbsp;</td>"_s << u"<td>&nbsp;</td>"_s
                      << u"<td class=\"TDR\">"_s + amount(m_subtotal) + u"</td>"_s << u"</TR>"_s;
    }
    // No subtotal row in single-line mode, since the one row already shows the sum; valueCells was
    // never called there, so m_rows is 0 as well.
    closeSection(!singleLine);
}

// --- Totals ------------------------------------------------------------------

void Builder::summaryTotalsHeader(const QString &note)
{
    // Five summary columns: subtotal, discount with its note, total, VAT and grand total.
    m_docs.summary
        << u"<tr><td class=\"TDR\"><b>Ara Toplam</b></td><td class=\"TDR\"><b>İndirim"_s + note +
               u"</b></td><td class=\"TDR\"><b>Toplam</b></td><td "
               u"class=\"TDR\"><b>KDV</b></td><td class=\"TDR\"><b>GENEL "
               u"TOPLAM</b></td></tr>"_s;
}

void Builder::summaryTotalsRow(const Totals &t)
{
    const auto cell = [&](double v) {
        return u"<td class=\"TDR\"><b>"_s + amount(v) + u"</b></td>"_s;
    };
    QString row = u"<tr>"_s + cell(t.subtotal);
    // The discount cell is blank when it is zero, and the VAT cell is blank when prices carry no
    // VAT.
    row += isZero(t.discount) ? u"<td>&nbsp;</td>"_s : cell(t.discount);
    row += cell(t.total);
    row += m_prices.noVat ? u"<td class=\"TDR\">&nbsp;</td>"_s : cell(t.vat);
    row += u"<td class=\"TDR\"><b><font size=\"+1\">"_s + amount(t.grandTotal) +
           u"</font></b></td></tr>"_s;
    m_docs.summary << row;
}

void Builder::detailTotalsRows(const Totals &t, const QString &note)
{
    const QString cell = u"<td class=\"TDR\" colspan=2><b>"_s;
    // The discount and the total after it appear only when there is a discount; VAT appears unless
    // prices carry none; the grand total always appears.
    if (!isZero(t.discount)) {
        m_docs.detail << u"<TR bgcolor=\"#E0E0E0\"><td class=\"TDR\" colspan=4><b>İndirim"_s +
                             note + u"</b></td>"_s + cell + amount(t.discount) +
                             u"</b></td></tr>"_s;
        m_docs.detail
            << u"<TR bgcolor=\"#E0E0E0\"><td class=\"TDR\" colspan=4><b>Toplam</b></td>"_s + cell +
                   amount(t.total) + u"</b></td></tr>"_s;
    }
    if (!m_prices.noVat)
        m_docs.detail << u"<TR bgcolor=\"#E0E0E0\"><td class=\"TDR\" colspan=4><b>KDV</b></td>"_s +
                             cell + amount(t.vat) + u"</b></td></tr>"_s;
    m_docs.detail << u"<font color=\"blue\"><TR bgcolor=\"#FAFAFA\"><td class=\"TDR\" "
                     u"colspan=4><b>GENEL TOPLAM</b></td>"_s +
                         cell + amount(t.grandTotal) + u"</b></td></tr></font>"_s;
}

void Builder::totalsBlock()
{
    QString note;
    // A percentage note appears only for a discount on the whole offer that is not spread over the
    // lines, of kind 0 and non-zero.
    if (!m_prices.discountsOnLines() && m_prices.totalDiscountKind == 0 &&
        !isZero(m_prices.totalDiscount))
        note = u" (% "_s + num::formatFloat(u"0.00"_s, m_prices.totalDiscount) + u")"_s;

    // With two or more alternatives there is one totals block for each non-empty alternative,
    // numbered in the order found. Alternatives 1 and 3 show as Seçenek-1 and Seçenek-2, while
    // compute still takes the slot number.
    if (m_alternativeCount >= 2) {
        const QString heading = reportHeading(m_state, u"BASLIK_ATOP"_s);
        m_docs.summary << u"<tr bgcolor=\"#E0E0E0\"><TD colspan=5><b>"_s + heading +
                              u"</b></td></tr>"_s;
        summaryTotalsHeader(note);
        // The "#1" prefix keeps the totals heading apart from a section heading with the same
        // text.
        const int h = enterHeading(u"#1"_s + heading);
        if (m_state.headings().at(h).pageBreak)
            m_docs.detail << pageBreakRow();
        writeHeadingLine(u"<tr bgcolor=\"#E0E0E0\"><TD colspan=6>"_s, h,
                         u"<font color=\"blue\" size=\"+2\"><b>"_s + heading +
                             u"</b></font></td></tr>"_s);
        int number = 0;
        for (int a = 1; a <= 5; ++a) {
            const QString &options = m_alternatives[size_t(a - 1)];
            if (options.isEmpty())
                continue;
            ++number;
            const Totals t = m_totals.compute(a);
            const QString label = u"Seçenek-"_s + QString::number(number) + u" : "_s +
                                  htmlText(alternativeName(m_state, options));
            m_docs.summary << u"<tr bgcolor=#F0F0F0><td colspan=5><b>"_s + label +
                                  u"</b></td></tr>"_s;
            summaryTotalsRow(t);
            m_docs.detail << u"<TR bgcolor=\"#E0E0E0\"><td colspan=2><b><font color=\"blue\">"_s +
                                 label +
                                 u"</font></b></td><td class=\"TDR\" colspan=2><b>Ara "
                                 u"Toplam</b></td><td class=\"TDR\" colspan=2><b>"_s +
                                 amount(t.subtotal) + u"</b></td></tr>"_s;
            detailTotalsRows(t, note);
        }
        return;
    }
    // With a single alternative, no totals appear when the common sections summed to zero.
    if (isZero(m_commonTotal))
        return;
    const Totals t = m_totals.compute(1);
    summaryTotalsHeader(note);
    summaryTotalsRow(t);
    const QString heading = reportHeading(m_state, u"BASLIK_TOP"_s);
    const int h = enterHeading(u"#1"_s + heading);
    if (m_state.headings().at(h).pageBreak)
        m_docs.detail << pageBreakRow();
    writeHeadingLine(u"<TR bgcolor=\"#E0E0E0\"><td colspan=6>"_s, h,
                     u"<b><font color=\"blue\" size=\"+1\">"_s + heading +
                         u"</font></b></td></tr>"_s);
    m_docs.detail << u"<TR bgcolor=\"#E0E0E0\"><td class=\"TDR\" colspan=4><b>Ara "
                     u"Toplam</b></td><td class=\"TDR\" colspan=2><b>"_s +
                         amount(t.subtotal) + u"</b></td></tr>"_s;
    detailTotalsRows(t, note);
}

ReportDocuments Builder::run()
{
    // Settings come first: decimals and symbol before any amount is formatted, picture settings
    // before any picture. A printer resolution that is not positive becomes 300.
    m_docs.printMode = m_print;
    m_docs.disclaimer = disclaimerText(m_env.companyName);
    m_decimals = m_prices.decimals();
    m_symbol = m_prices.symbol();
    m_pictureDoc.dataFolder = m_env.dataFolder;
    m_pictureDoc.printerResolution = m_env.printerResolution > 0 ? m_env.printerResolution : 300;

    // The catalogue read scope is held for the whole build, until run returns.
    std::optional<catalogue::CatalogueSource::ReadScope> scope;
    if (m_env.catalogue)
        scope.emplace(*m_env.catalogue);
    prepareItems();
    // Alternatives are set up after the items and before the blocks. m_alternativeCount counts the
    // non-empty ones and is at least 1, because the first alternative is always "1".
    m_alternatives = disinfectionAlternatives(m_state);
    m_alternativeCount = int(std::count_if(m_alternatives.begin(), m_alternatives.end(),
                                           [](const QString &s) { return !s.isEmpty(); }));
    // Seen flags are cleared before any heading is entered, so only headings used in this build
    // survive the clean-up at the end.
    m_state.clearHeadingsSeen();

    writeHead();
    appendPoolCard(m_state, m_docs.card);
    writeSummaryHeader();
    m_docs.summary
        << u"<p align=\"center\"><font size=\"+2\"><b>"_s +
               htmlText(reportHeading(m_state, u"BASLIK_ICMAL"_s)) + u"</b></font></p><br>"_s
        << u"<TABLE BORDER=\"1\" CELLSPACING=\"0\" CELLPADDING=\"5\">"_s
        << u"<TR><TH colspan=4><b>TANIM<b></TH><TH class=\"THR\"><b>TUTAR</b></TH></TR>"_s;
    m_docs.detail << u"<TABLE BORDER=\"1\" CELLSPACING=\"0\" CELLPADDING=\"5\">"_s
                  << u"<TR bgcolor=\"#E0E0E0\">"_s
                  << u"<TH class=\"THL\">Tür</TH><TH class=\"THL\">Ürün</TH><TH "
                     u"class=\"THR\">Miktar</TH><TH class=\"THL\">Birim</TH><TH "
                     u"class=\"THR\">Fiyat</TH><TH class=\"THR\">Tutar</TH>"_s
                  << u"</TR>"_s;

    // Block order is the detail order. disinfectionBlock must run before the two blocks that skip
    // what it wrote, and totals come last, after every row has been added.
    filtrationBlock();
    pumpBlock();
    disinfectionBlock();
    otherDisinfectionBlock();
    remainingBlock();
    pipeBlock();
    // Single-line mode when cbMekanikTek, or cbElkTek for the electrical table, is 1.
    lineTableBlock(m_env.mechanical, u"   MEKANİK DONANIM"_s, u"M"_s,
                   m_state.list(u"cbMekanikTek"_s) == 1);
    lineTableBlock(m_env.electrical, u"   ELEKTRİK TESİSATI"_s, u"E"_s,
                   m_state.list(u"cbElkTek"_s) == 1);
    totalsBlock();

    appendTextsDocument(m_state, m_docs.texts);
    m_docs.detail << u"</TABLE>"_s;
    m_docs.summary << u"</TABLE>"_s << u"<p>"_s + htmlText(offerText(m_state, 4)) + u"</p>"_s;
    // The card lists the alternatives only when the disinfection block ran.
    if (m_disinfectionWritten)
        appendCardAlternatives(m_state, m_alternatives, m_docs.card);
    m_docs.card << u"</TABLE>"_s;

    // The screen footer is the bottom logo when its file exists, then the disclaimer, appended to
    // all five documents.
    if (!m_print) {
        const QString logo = resolvePathCase(m_env.dataFolder + u"orvakalt.bmp"_s);
        QString closing;
        if (QFileInfo::exists(logo))
            closing = u"<TR><td class=\"TDC\"><img src=\""_s + m_env.dataFolder +
                      u"orvakalt.bmp\" Border=\"0\" alt=\"\"></td></tr>"_s;
        closing +=
            u"<tr><td class=\"TDC\">"_s + htmlText(m_docs.disclaimer) + u"</td></tr></TABLE>"_s;
        for (QStringList *doc :
             {&m_docs.detail, &m_docs.summary, &m_docs.texts, &m_docs.card, &m_docs.pipes})
            *doc << u"<br><br><hr><TABLE BORDER=\"0\" CELLSPACING=\"0\" CELLPADDING=\"5\">"_s
                 << closing;
    }
    for (QStringList *doc :
         {&m_docs.detail, &m_docs.summary, &m_docs.texts, &m_docs.card, &m_docs.pipes})
        *doc << u"</BODY>"_s << u"</HTML>"_s;
    // Margins are only set in print mode.
    if (m_print)
        m_docs.margins = printMargins(m_env);

    // Headings not shown are dropped; the links carry the numbers they end with.
    QList<int> newNumber;
    // newNumber maps each old heading index to its place among the kept headings, or to -1. Seen
    // flags [yes, no, yes] give [0, -1, 1], so a line recorded for heading 2 is rewritten with
    // link P1.
    QList<pool::ReportHeading> kept;
    for (const pool::ReportHeading &h : m_state.headings()) {
        newNumber << (h.seen ? int(kept.size()) : -1);
        if (h.seen)
            kept << h;
    }
    const bool renumber = kept.size() != m_state.headings().size();
    // The headings are replaced before the rewrite, because headingLink reads the page-break flag
    // from the new list by the new number.
    m_state.setHeadings(kept);
    if (renumber) {
        for (const HeadingLinkLine &l : m_headingLines)
            m_docs.detail[l.line] = l.before + headingLink(newNumber.at(l.heading)) + l.after;
    }
    return m_docs;
}

} // namespace

QString reportHeading(const pool::CalculationState &state, const QString &key)
{
    static const QHash<QString, QString> defaults{
        {u"BASLIK_ICMAL"_s, u"TEKLİF İCMALİ"_s},
        {u"BASLIK_FILTRE"_s, u"FİLTRELEME TESİSATI"_s},
        {u"BASLIK_DEZSIS"_s, u"DEZENFEKSİYON SİSTEMİ"_s},
        {u"BASLIK_DEZSISLER"_s, u"DEZENFEKSİYON SİSTEMLERİ"_s},
        {u"BASLIK_DEZSISDIGER"_s, u"DEZENFEKSİYON SİSTEMİ (DİĞER)"_s},
        {u"BASLIK_PHDP"_s, u"pH Dozaj Pompası"_s},
        {u"BASLIK_KLOR"_s, u"Klor (Redox) Dozaj Pompası"_s},
        {u"BASLIK_SKLOR"_s, u"Serbest Klor Dozaj Pompası"_s},
        {u"BASLIK_FLOK"_s, u"Flokulasyon Pompası"_s},
        {u"BASLIK_BORU"_s, u"BORULAR"_s},
        {u"BASLIK_ATOP"_s, u"ALTERNATİFLER İÇİN TOPLAMLAR"_s},
        {u"BASLIK_TOP"_s, u"TOPLAMLAR"_s},
    };
    // A blank or missing selection value falls back to the default; a key with neither gives an
    // empty text.
    const QString value = state.selection().value(key).trimmed();
    return value.isEmpty() ? defaults.value(key) : value;
}

QString disclaimerText(const QString &companyName)
{
    return u"İşbu teklifin hazırlanması sırasında yapılmış olabilecek teknik hatalardan ve yanlış "
           u"tercihlerden kaynaklanabilecek problemler teklif sahibi bayi firmanın "
           u"sorumluluğunda olup; yazılım geliştiricisi "_s +
           companyName + u" hiç bir şekilde sorumlu tutulamaz."_s;
}

std::array<QString, 5> disinfectionAlternatives(const pool::CalculationState &state)
{
    // alt[k-1] holds the system digits of alternative k. Alternative 1 is always "1". Alternative
    // k (2 to 5) exists only when its system slot has a product in the DEZSIS list; it starts from
    // cbDSB<k> when that names an earlier alternative (1 to k-1), else from k itself.
    std::array<QString, 5> alt;
    alt[0] = u"1"_s;
    const QString list = state.selection().reportText(u"RAPOR_DEZSIS"_s);
    for (int k = 2; k <= 5; ++k) {
        const EquipmentSlot &sys = state.equipment().value(pool::role::Disinfection1 + k - 1);
        if (sys.productCode.isEmpty() || !anyPrefixOf(list, sys.groupCode, u","_s))
            continue;
        const int choice = state.list(u"cbDSB"_s + QString::number(k));
        alt[size_t(k - 1)] = QString::number(choice >= 1 && choice < k ? choice : k);
    }
    for (int k = 2; k <= 5; ++k) {
        QString &s = alt[size_t(k - 1)];
        if (s.isEmpty())
            continue;
        // Follows the chain of named alternatives, prepending the first digit of each, and stops
        // at an empty alternative or at a digit already present. With cbDSB2 = 1 and cbDSB3 = 2:
        // alt[1] = "1" and alt[2] = "2" becomes "12", then stops at '1'. The next loop gives "21"
        // and "312".
        while (s.at(0).digitValue() != k) {
            const QString &named = alt[size_t(s.at(0).digitValue() - 1)];
            if (named.isEmpty() || s.contains(named.at(0)))
                break;
            s.prepend(named.at(0));
        }
    }
    for (int k = 1; k <= 5; ++k) {
        QString &s = alt[size_t(k - 1)];
        // Each alternative gets its own digit in front when it lacks it, so its own system is
        // listed first.
        const QChar own = QChar(u'0' + k);
        if (!s.isEmpty() && !s.contains(own))
            s.prepend(own);
    }
    return alt;
}

QString alternativeName(const pool::CalculationState &state, const QString &options)
{
    QStringList names;
    for (const QChar c : options) {
        // For each digit, the text edDS<n>, or "Seçenek-<n>" when that is blank. Options "21" with
        // edDS2 blank and edDS1 "X" give "Seçenek-2 + X".
        const QString n = QString::number(c.digitValue());
        const QString text = state.texts().value(u"edDS"_s + n);
        names << (text.trimmed().isEmpty() ? u"Seçenek-"_s + n : text);
    }
    return names.join(u" + "_s);
}

const QStringList &reportDocumentSuffixes()
{
    // Five suffixes, in the same order as reportTabCaptions and documentLines' cases.
    static const QStringList s{u"_icmal.html"_s, u"_detay.html"_s, u"_taahhut.html"_s,
                               u"_kart.html"_s, u"_boru.html"_s};
    return s;
}

const QStringList &reportTabCaptions()
{
    static const QStringList s{u"Teklif İcmali"_s, u"Teklif Detay"_s, u"Diğer"_s, u"Havuz Kartı"_s,
                               u"Boru Çapları"_s};
    return s;
}

const QStringList &documentLines(const ReportDocuments &docs, ReportDocument which)
{
    switch (which) {
    case Summary:
        return docs.summary;
    case Detail:
        return docs.detail;
    case Texts:
        return docs.texts;
    case Card:
        return docs.card;
    case Pipes:
        // Pipes, and any value outside the enum, return the pipe document.
        break;
    }
    return docs.pipes;
}

ReportEnvironment programReportEnvironment(catalogue::CatalogueSource *catalogue,
                                           const QString &dataFolder)
{
    ReportEnvironment env;
    env.catalogue = catalogue;
    // The app's data folder and settings are the default. Another non-empty folder loads that
    // folder's ayarlar.gms into a local record, which lives only for this call, so its values are
    // copied into env.
    env.dataFolder = appState().dataFolder;
    AppSettings folderRecord;
    const AppSettings *record = &settings();
    if (!dataFolder.isEmpty() && dataFolder != env.dataFolder) {
        env.dataFolder = dataFolder;
        loadSettings(resolvePathCase(dataFolder + u"ayarlar.gms"_s), folderRecord);
        record = &folderRecord;
    }
    const AppSettings &s = *record;
    env.logoFile = s.logoFile;
    env.letterheadMode = s.letterheadMode;
    env.topMarginMm = s.topMarginMm;
    env.bottomMarginMm = s.bottomMarginMm;
    // Company names always come from the install settings, whatever folder is used.
    env.companyName = installSettings().companyName;
    env.companyNameEnglish = installSettings().companyNameEnglish;
    // Pointers to the program's memory tables, kept in env as pointers.
    env.mechanical = &memoryTables().TBMEKANIK;
    env.electrical = &memoryTables().TBELK;
    return env;
}

ReportDocuments buildReport(pool::CalculationState &state, const ReportEnvironment &env,
                            bool printMode, bool pictures)
{
    // A new Builder for each call, because its running state is never reset. The calculation state
    // changes as well: headings are marked seen, and the unseen ones are dropped.
    Builder b(state, env, printMode, pictures);
    return b.run();
}

} // namespace offers
