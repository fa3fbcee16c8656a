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

namespace offers
{

namespace
{

// Second line of the description of the valve slots.
QString valvePlace(const pool::CalculationState &state, int slot)
{
    switch (slot) {
    case pool::role::MainPoolValve1:
        return u("<br>Havuz Ana Gidiş Vanası");
    case pool::role::MainPoolValve1 + 1:
        return u("<br>Havuz Dip Emiş Vanası");
    case pool::role::MainPoolValve1 + 2:
        return u("<br>Havuz Dip Boşaltma Vanası");
    case pool::role::MainPoolValveLast:
        return u("<br>Havuz Vakum Vanası");
    case pool::role::PumpValve1:
        return u("<br>Pompa Basma Vanası");
    case pool::role::PumpValve1 + 1:
        return u("<br>Pompa Emiş Vanası");
    case pool::role::PumpValve1 + 2:
        return u("<br>Pompa Basma Çekvalfi");
    case pool::role::PumpValveLast:
        return u("<br>Basma Kolektörü Çıkış Vanası");
    case pool::role::BalanceTankValve1:
        return state.params.hasSkimmers() ? u("<br>Skimmer Emiş Vanası")
                                          : u("<br>Denge Tankı Dip Emiş Vanası");
    case pool::role::BalanceTankValve1 + 1:
        return u("<br>Denge Tankı Dip Boşaltma Vanası");
    case pool::role::BalanceTankValveLast:
        return u("<br>Denge Tankı Emiş Çekvalfi");
    case pool::role::FilterValves:
        return u("<br>Filtre Vanası");
    case pool::role::HeaterValve1:
        return u("<br>Isıtıcı By-Pass Vanası");
    case pool::role::HeaterValveLast:
        return u("<br>Isıtıcı Giriş-Çıkış Vanaları");
    case pool::role::ChildValve1:
        return u("<br>Çocuk Havuzu Ana Hat Gidiş Vanası");
    case pool::role::ChildValve1 + 1:
        return u("<br>Çocuk Havuzu Dip Emiş Vanası");
    case pool::role::ChildValve1 + 2:
        return u("<br>Çocuk Havuzu Dip Boşaltma Vanası");
    case pool::role::ChildValveLast:
        return u("<br>Çocuk Havuzu Vakum Vanası");
    case pool::role::MassageValve1:
        return u("<br>Masaj Havuzu Ana Hat Gidiş Vanası");
    case pool::role::MassageValve1 + 1:
        return u("<br>Masaj Havuzu Dip Emiş Vanası");
    case pool::role::MassageValve1 + 2:
        return u("<br>Masaj Havuzu Dip Boşaltma Vanası");
    case pool::role::MassageValveLast:
        return u("<br>Masaj Havuzu Vakum Vanası");
    default:
        return {};
    }
}

// One copy of an equipment-list record in the report.
struct Item {
    EquipmentSlot slot;
    int index = 0;       // position in the equipment list
    double price = 0;    // unit price in the report currency
    QByteArray codeKey;  // group code as stored bytes, for the sort
    QString productText; // (3), filled lazily
    bool textDone = false;
    bool userGroup = false; // entered under a user-named group ("Z")
    bool isZ() const { return slot.groupCode == QLatin1String("Z"); }
};

// A line of the detail that carries a heading link; rewritten once the
// heading list has lost the headings this build did not show.
struct HeadingLinkLine {
    int line = 0;
    int heading = 0;
    QString before, after;
};

class Builder
{
public:
    Builder(pool::CalculationState &state, const ReportEnvironment &env, bool printMode,
            bool pictures)
        : m_state(state), m_env(env), m_print(printMode), m_pictures(pictures),
          m_prices(PriceSettings::fromCalculation(state)), m_totals(m_prices)
    {
    }

    ReportDocuments run();

private:
    // --- Helpers -----------------------------------------------------------
    QString amount(double value) const
    {
        return num::formatN(value, m_decimals) + u("&nbsp;") + m_symbol;
    }
    QString pageBreakRow() const
    {
        return m_print ? u("<tr style=\"page-break-before:always\"></tr>")
                       : u("<tr border=\"0\" height=\"1px\" bgcolor=\"#ff0000\"><td "
                           "colspan=6></td></tr>");
    }
    bool matches(const QString &listKey, const Item &item) const
    {
        return anyPrefixOf(m_state.selection.reportText(listKey), item.slot.groupCode, u(","));
    }
    Item *itemAt(int equipmentIndex)
    {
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
        return (item.slot.kind < EquipmentSlot::kFixedSlotCount ? u("N") : u("X")) +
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
    const QString t = text.left(255);
    QList<pool::ReportHeading> &list = m_state.headings;
    for (int i = 0; i < list.size(); ++i) {
        if (list[i].text == t) {
            list[i].seen = true;
            return i;
        }
    }
    list.append(pool::ReportHeading{t, true, false});
    return int(list.size()) - 1;
}

QString Builder::headingLink(int h) const
{
    if (m_print)
        return {};
    const QString n = QString::number(h);
    return u("<a name=\"P") + n + u("\" href=\"P") + n + u("\"><img src=\"") + m_env.dataFolder +
           u("sayfa") + (m_state.headings.at(h).pageBreak ? u("1") : u("0")) +
           u(".gif\" Border=\"0\" alt=\"\"></a>&nbsp;");
}

void Builder::writeHeadingLine(const QString &before, int h, const QString &after)
{
    if (!m_print)
        m_headingLines.append({int(m_docs.detail.size()), h, before, after});
    m_docs.detail << before + headingLink(h) + after;
}

QString Builder::icons(const Item &item) const
{
    if (m_print)
        return {};
    QString out;
    if (m_rows > 0) {
        const QString n = QString::number(-item.index - 1);
        out = u("<a name=\"P") + n + u("\" href=\"") + n + u("\"><img src=\"") + m_env.dataFolder +
              u("sayfa") + QString::number(item.slot.pageBreak ? 1 : 0) +
              u(".gif\" Border=\"0\" alt=\"\"></a>&nbsp;");
    }
    out += u("<a href=\"") + QString::number(item.index) + u("\"><img src=\"") + m_env.dataFolder +
           u("sil.gif\" Border=\"0\" alt=\"\"></a>&nbsp;");
    return out;
}

const QString &Builder::productText(Item &item)
{
    if (item.textDone)
        return item.productText;
    item.textDone = true;
    const QString &code = item.slot.productCode;
    const QString link = m_print || code.isEmpty()
                             ? QString()
                             : u("<a href=\"U") + code + u("\">[") + code + u("]</a> &nbsp;");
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
    if (!m_pictures || !m_env.catalogue)
        return {};
    return catalogue::documentPicture(*m_env.catalogue, m_pictureDoc, true, item.slot.productCode,
                                      item.slot.groupCode, m_env.pageWidth);
}

void Builder::prepareItems()
{
    for (int i = 0; i < m_state.equipment.size(); ++i) {
        const EquipmentSlot &s = m_state.equipment.at(i);
        if (s.productCode.isEmpty() && s.kind != EquipmentSlot::kUserItem)
            continue;
        Item it;
        it.slot = s;
        it.index = i;
        it.price = m_prices.displayPrice(s.unitPrice);
        it.userGroup = it.isZ();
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
    for (Item &it : m_items)
        it.codeKey = cp1254::encode(it.slot.groupCode);
    std::stable_sort(m_items.begin(), m_items.end(),
                     [](const Item &a, const Item &b) { return a.codeKey < b.codeKey; });
}

void Builder::writeHead()
{
    QStringList head{
        u("<HTML>"),
        u("<HEAD>"),
        u("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1254\">"),
        u("<STYLE>"),
        u("body {background:white; font-family:\"Verdana,Arial,Tahoma\"; font-size:x-small; "
          "color:#000000;}"),
        u("A:LINK, A:VISITED {font-size: x-small; color:green; font-weight: bold; "
          "text-decoration: none; cursor: hand; }"),
        u("A:HOVER {color:red; TEXT-DECORATION: underline;}"),
        u("table {width:100%;}"),
        u("P      {font-family:\"Verdana,Arial,Tahoma\";font-weight:normal;font-size:x-small;}"),
        u("TH     {text-align:left; font-family:\"Verdana,Arial,Tahoma\";font-weight:bold; "
          "vertical-align:top; font-size:small;}"),
        u("TH.THL {text-align:left; font-family:\"Verdana,Arial,Tahoma\";font-weight:bold; "
          "vertical-align:top; font-size:small;}"),
        u("TH.THR {text-align:right; font-family:\"Verdana,Arial,Tahoma\";font-weight:bold; "
          "vertical-align:top; font-size:small;}"),
        u("TD     {text-align:Left;vertical-align:top;font-size:x-small;}"),
        u("TD.TDL {text-align:Left;vertical-align:top;font-size:x-small;}"),
        u("TD.TDR {text-align:right;vertical-align:top;font-size:x-small;}"),
        u("TD.TDC {text-align:center;vertical-align:top;font-size:x-small;}"),
        u("</STYLE>"),
        u("</HEAD>"),
        u("<BODY>"),
    };
    if (!m_print && m_env.letterheadMode == 0 && !m_env.logoFile.isEmpty() &&
        QFileInfo::exists(m_env.logoFile))
        head << u("<img src=\"") + m_env.logoFile + u("\" border=\"0\" alt=\"\"><br><br>");
    m_docs.detail = head;
    m_docs.summary = head;
    m_docs.texts = head;
    m_docs.card = head;
    m_docs.pipes = head;
}

void Builder::writeSummaryHeader()
{
    QStringList &s = m_docs.summary;
    const pool::Customer &customer = m_state.customer;
    s << u("<TABLE BORDER=\"0\" CELLSPACING=\"0\" CELLPADDING=\"5\">") << u("<TR>");
    QString cell = u("<TD>");
    const QString &name = customer.name;
    const QString address = offerText(m_state, 1);
    if (!name.isEmpty())
        cell += u("<b>") + htmlText(name) + u("</b><br>");
    if (!address.isEmpty())
        cell += htmlText(address) + u("<br>");
    s << cell;
    if (!customer.phone.trimmed().isEmpty())
        s << u("Tel : ") + htmlText(customer.phone) + u("<br>");
    if (!customer.fax.trimmed().isEmpty())
        s << u("Faks : ") + htmlText(customer.fax) + u("<br>");
    if (!customer.email.trimmed().isEmpty())
        s << u("e-Posta : ") + htmlText(customer.email);
    s << u("</TD>");
    s << u("<TD class=\"TDR\"><b>") + offerDateText(m_state) + u("<br>") +
             htmlText(m_state.texts.value(u("edTakip"))) + u("<br></td>")
      << u("</TR>") << u("</TABLE>");

    const pool::PoolSummary sum = m_state.summary();
    const char *kinds[3] = {" yüzme havuzu", " çocuk havuzu", " masaj havuzu"};
    QString title = u("<P><font size=\"+1\"><b>");
    int row = 0;
    for (int p = 0; p < 3; ++p) {
        if (!m_state.params.pool(p).present())
            continue;
        if (row >= sum.rows.size())
            break;
        if (row > 0)
            title += u("<br>");
        title += sum.rows.at(row).surface + u(" / ") + sum.rows.at(row).volume + u(kinds[p]);
        ++row;
    }
    s << title + u("</b></font></p>");
    s << u("<br>") << u("<p>") + htmlText(offerText(m_state, 3)) + u("</p>");
}

// --- Sections ----------------------------------------------------------------

void Builder::openSection(const QString &heading)
{
    if (m_sectionOpen)
        closeSection();
    const int h = enterHeading(heading);
    if (m_state.headings.at(h).pageBreak)
        m_docs.detail << pageBreakRow();
    m_docs.detail << u("<TR bgcolor=\"#E0E0E0\">");
    writeHeadingLine(u("<TD class=\"TDL\" colspan=6>"), h,
                     u("<font color=blue><b>") + htmlText(heading) + u("</b></font></TD>"));
    m_docs.detail << u("</TR>");
    m_sectionName = htmlText(heading);
    m_sectionOpen = true;
    m_hasSubgroupKey = false;
}

void Builder::closeSection(bool subtotalRow)
{
    m_subtotal = num::roundDecimals(m_subtotal, m_decimals);
    if (subtotalRow && m_rows > 1) {
        m_docs.detail << u("<TR bgcolor=\"#EFEFEF\">")
                      << u("<TD class=\"TDR\" colspan=4><font color=blue><b>Ara "
                           "Toplam</b></font></TD>")
                      << u("<td class=\"TDR\" colspan=2><font color=blue><b>") +
                             amount(m_subtotal) + u("</b></font></td>")
                      << u("</TR>");
    }
    if (!m_sectionOfAlternative)
        m_commonTotal += m_subtotal;
    m_docs.summary << u("<TR>") << u("<TD colspan=4>") + m_sectionName + u("</TD>")
                   << u("<td class=\"TDR\">") + amount(m_subtotal) + u("</td>") << u("</TR>");
    m_subtotal = 0;
    m_rows = 0;
    m_sectionOpen = false;
}

void Builder::startRow(const Item &item, const QString &label)
{
    const QString &code = item.slot.groupCode;
    QString key;
    if (item.isZ())
        key = item.slot.subgroupName;
    else if (code.size() <= 2)
        key = code + item.slot.subgroupName;
    else
        key = code.left(4);
    QString type;
    if (!m_hasSubgroupKey || key != m_subgroupKey)
        type = label.isEmpty() ? htmlName(item.slot.subgroupName) : label;
    else
        type = label.isEmpty() ? u("&nbsp;") : label;
    m_subgroupKey = key;
    m_hasSubgroupKey = true;
    if (item.slot.pageBreak)
        m_docs.detail << pageBreakRow();
    m_docs.detail << u("<TR>") << u("<TD class=\"TDL\"><b>") + type + u("</b></TD>");
}

void Builder::valueCells(double quantity, const QString &unit, double price, double discount,
                         int discountKind, double vatRate, const QString &target, int tag)
{
    QStringList &d = m_docs.detail;
    d << u("<td class=\"TDR\">") + num::formatF(quantity, 0) + u("</td>");
    d << u("<td class=\"TDL\">") + (unit.isEmpty() ? u("&nbsp;") : htmlName(unit)) + u("</td>");
    if (m_print || target.isEmpty()) {
        d << u("<td class=\"TDR\">") + num::formatN(price, m_decimals) + u("</td>");
    } else {
        const QString shown = isZero(price) ? u("SOR") : num::formatN(price, m_decimals);
        d << u("<td class=\"TDR\"><a name=\"") + target + u("\" href=\"") + target + u("\">") +
                 shown + m_prices.discountedPriceNote(price, discountKind, discount) +
                 u("</a></td>");
    }
    const double lineTotal = lineAmount(price, quantity, m_decimals);
    d << u("<td class=\"TDR\">") + amount(lineTotal) + u("</td>");
    m_subtotal += lineTotal;
    ++m_rows;
    m_totals.add(tag, lineTotal, vatRate, discount, discountKind);
}

void Builder::itemValueCells(const Item &item, int tag, double quantity)
{
    valueCells(packedQuantity(quantity, item.slot.minimumQuantity), item.slot.unit, item.price,
               item.slot.discount, item.slot.discountKind, item.slot.vatRate, itemTarget(item),
               tag);
}

void Builder::ordinaryRow(Item &item, const QString &label, int tag)
{
    startRow(item, label);
    const QString ic = icons(item);
    const QString text = productText(item);
    const QString place = item.slot.kind < EquipmentSlot::kFixedSlotCount
                              ? valvePlace(m_state, item.index)
                              : QString();
    const catalogue::DocumentPicture pic = picture(item);
    if (pic.path.isEmpty())
        m_docs.detail << u("<TD class=\"TDL\">") + ic + text + place + u("</TD>");
    else
        m_docs.detail << u("<TD class=\"TDL\">") + ic + text + place + u("<br><br><img src=\"") +
                             pic.path + u("\" border=\"0\" alt=\"\" ") + pic.sizeText + u("></TD>");
    itemValueCells(item, tag, item.slot.quantity);
    m_docs.detail << u("</TR>");
}

void Builder::filterRow(Item &item)
{
    startRow(item, {});
    const double p = item.slot.parameter;
    const double area = std::numbers::pi * (p / 2000.0) * (p / 2000.0);
    const double speed = pool::safeDiv(m_state.box(u("ceDEBI")), area * item.slot.quantity);
    const QString ic = icons(item);
    const QString head = u("<TD class=\"TDL\">") + ic + productText(item) +
                         u("<br>Filtreleme Alanı ") + num::formatN(area, 2) +
                         u(" m<sup>2</sup>, Filtreleme Hızı ") + num::formatN(speed, 2) +
                         u(" m/saat");
    const catalogue::DocumentPicture pic = picture(item);
    if (pic.path.isEmpty())
        m_docs.detail << head + u("</TD>");
    else
        m_docs.detail << head + u("<br><BR><img src=\"") + pic.path +
                             u("\" border=\"0\" alt=\"\" ") + pic.sizeText + u("></TD>");
    itemValueCells(item, 0, item.slot.quantity);
    m_docs.detail << u("</TR>");
}

void Builder::pumpRow(Item &item)
{
    startRow(item, {});
    const QString head = u("<TD class=\"TDL\">") + icons(item) + productText(item) +
                         u("<br>Debi ") + num::formatN(m_state.box(u("ceDEBI")), 2) +
                         u(" m<sup>3</sup>/saat, Hm ") + num::formatN(m_state.box(u("cePB")), 2) +
                         u(" mSS<br>");
    const catalogue::DocumentPicture pic = picture(item);
    if (pic.path.isEmpty())
        m_docs.detail << head + u("</TD>");
    else
        m_docs.detail << head + u("<br><img src=\"") + pic.path + u("\" border=\"0\" alt=\"\" ") +
                             pic.sizeText + u("></TD>");
    itemValueCells(item, 0, item.slot.quantity);
    m_docs.detail << u("</TR>");
    if (m_state.list(u("cbYedekPompa")) == 0) {
        m_docs.detail << u("<TR>") << u("<TD class=\"TDL\"><b>Yedek Pompa</b></td>")
                      << u("<TD class=\"TDL\">") + productText(item) + u("</TD>");
        valueCells(packedQuantity(m_state.box(u("ceYedekPompa")), item.slot.minimumQuantity),
                   item.slot.unit, item.price, item.slot.discount, item.slot.discountKind,
                   item.slot.vatRate, u("N-") + QString::number(item.index), 0);
        m_docs.detail << u("</TR>");
    }
}

void Builder::systemRow(Item &item, int tag)
{
    startRow(item, {});
    const QString ic = icons(item);
    const catalogue::DocumentPicture pic = picture(item);
    if (pic.path.isEmpty())
        m_docs.detail << u("<TD class=\"TDL\" colspan=\"2\">") + ic + productText(item) +
                             u("</TD>");
    else
        m_docs.detail << u("<TD class=\"TDL\" colspan=\"2\"><TABLE BORDER=\"0\" "
                           "CELLPADDING=\"5\"><TR><TD class=\"TDL\"><img src=\"") +
                             pic.path + u("\" border=\"0\" alt=\"\" ") + pic.sizeText +
                             u("></TD><TD class=\"TDL\">") + ic + productText(item) +
                             u("</TD></TR></TABLE></TD>");
    itemValueCells(item, tag, item.slot.quantity);
    m_docs.detail << u("</TR>");
}

void Builder::filtrationBlock()
{
    m_hasSectionKey = false;
    bool opened = false;
    for (Item &it : m_items) {
        if (!matches(u("RAPOR_FILTRE"), it))
            continue;
        if (!opened) {
            openSection(reportHeading(m_state, u("BASLIK_FILTRE")));
            opened = true;
        }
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
        if (!matches(u("RAPOR_POMPA"), it))
            continue;
        if (!opened) {
            openSection(u("HAVUZ POMPALARI"));
            opened = true;
        }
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
    for (int k = 1; k <= 5; ++k) {
        const Item *sys = itemAt(21 + k);
        if (sys && matches(u("RAPOR_DEZSIS"), *sys))
            any = true;
    }
    if (!any)
        return;
    m_disinfectionWritten = true;
    const QString heading = reportHeading(m_state, u("BASLIK_DEZSIS"));
    openSection(heading);
    const QString labels[3] = {reportHeading(m_state, u("BASLIK_PHDP")),
                               reportHeading(m_state, u("BASLIK_KLOR")),
                               reportHeading(m_state, u("BASLIK_SKLOR"))};
    bool first = true;
    for (int k = 1; k <= 5; ++k) {
        const QString &options = m_alternatives[size_t(k - 1)];
        if (!itemAt(21 + k) || options.isEmpty())
            continue;
        const QString name = alternativeName(m_state, options);
        m_sectionOpen = true;
        if (m_alternativeCount == 1) {
            m_sectionName = htmlText(heading) + u(" (") + htmlText(name) + u(")");
        } else {
            if (first)
                m_docs.summary << u("<TR>")
                               << u("<TD colspan=\"5\">") +
                                      htmlText(reportHeading(m_state, u("BASLIK_DEZSISLER"))) +
                                      u("</TD>")
                               << u("</TR>");
            const int h = enterHeading(name);
            if (m_state.headings.at(h).pageBreak)
                m_docs.detail << pageBreakRow();
            m_docs.detail << u("<TR bgcolor=\"#8888EE\">");
            writeHeadingLine(u("<TD class=\"TDL\" colspan=6>"), h,
                             u("<font color=#000000><b>") + htmlText(name) + u("</b></font></TD>"));
            m_docs.detail << u("</TR>");
            m_sectionName = u("&nbsp;&nbsp;&nbsp;&nbsp;") + htmlText(name);
            m_hasSubgroupKey = false;
            m_sectionOfAlternative = true;
        }
        first = false;
        for (const QChar digit : options) {
            const int d = digit.digitValue();
            if (Item *sys = itemAt(21 + d)) {
                systemRow(*sys, k);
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
    if (m_sectionOpen)
        closeSection();
}

void Builder::otherDisinfectionBlock()
{
    m_hasSectionKey = false;
    bool opened = false;
    for (Item &it : m_items) {
        if (!matches(u("RAPOR_DEZSIS"), it) || m_writtenByDisinfection.contains(it.index))
            continue;
        if (!opened) {
            openSection(reportHeading(m_state, m_disinfectionWritten ? u("BASLIK_DEZSISDIGER")
                                                                     : u("BASLIK_DEZSIS")));
            opened = true;
        }
        ordinaryRow(it,
                    it.index == pool::role::FlocculationPump
                        ? reportHeading(m_state, u("BASLIK_FLOK"))
                        : QString(),
                    0);
    }
    if (opened && !isZero(m_subtotal))
        closeSection();
}

void Builder::remainingBlock()
{
    m_hasSectionKey = false;
    for (Item &it : m_items) {
        if (matches(u("RAPOR_FILTRE"), it) || matches(u("RAPOR_POMPA"), it) ||
            matches(u("RAPOR_DEZSIS"), it) || m_writtenByDisinfection.contains(it.index))
            continue;
        const QString key = it.isZ() ? it.slot.groupName : it.slot.groupCode.left(2);
        if (!m_hasSectionKey || key != m_sectionKey) {
            openSection(it.slot.groupName);
            m_sectionKey = key;
            m_hasSectionKey = true;
        }
        ordinaryRow(it, {}, 0);
    }
    if (m_sectionOpen && !isZero(m_subtotal))
        closeSection();
}

void Builder::pipeBlock()
{
    m_hasSectionKey = false;
    m_docs.pipesShown = m_state.sectionVisible(10);
    if (!m_docs.pipesShown)
        return;
    appendPipeDocument(m_state, m_docs.pipes);
    bool opened = false;
    const auto open = [&] {
        if (!opened)
            openSection(reportHeading(m_state, u("BASLIK_BORU")));
        opened = true;
    };
    const auto runRow = [&](int run) {
        const PipeRun r = pipeRun(m_state, run);
        if (!(r.length > 0 && r.price > 0 && r.lines >= 1))
            return;
        open();
        const pool::LinePricing &lp = m_state.linePricing[size_t(run - 1)];
        m_docs.detail << u("<TR>") << u("<TD class=\"TDL\"><b>") + r.caption + u("</b></TD>");
        QString cell = u("<TD class=\"TDL\"><b>Ø ") + QString::number(qRound(r.diameter));
        if (r.lines >= 2)
            cell += u(" (") + QString::number(r.lines) + u(" hat)");
        m_docs.detail << cell + u("</b></TD>");
        valueCells(r.length, u("m"), r.price, lp.discount, lp.discountKind, lp.vatRate,
                   u("B") + QString::number(run), 0);
        m_docs.detail << u("</TR>");
    };
    for (int run = 1; run <= 3; ++run)
        runRow(run);
    if (m_state.isVisible(u("pipeRow4")))
        runRow(4);
    const double drains = m_state.box(u("ceTAMiktar"));
    const double drainPrice = m_state.box(u("ceTAFiyat"));
    if (drains > 0 && drainPrice > 0) {
        open();
        const pool::LinePricing &lp = m_state.linePricing[8];
        m_docs.detail << u("<TR>") << u("<TD class=\"TDL\"><b>Dikey Taşma Gideri</b></TD>")
                      << u("<TD class=\"TDL\"><b>") + m_state.listText(u("cbTAGider")) +
                             u("</b></TD>");
        valueCells(drains, u("Adet"), drainPrice, lp.discount, lp.discountKind, lp.vatRate, u("D"),
                   0);
        m_docs.detail << u("</TR>");
    }
    if (m_state.params.hasChild()) {
        runRow(5);
        runRow(6);
    }
    if (m_state.params.hasMassage()) {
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
    if (!table || table->isEmpty())
        return;
    openSection(heading);
    QStringList names;
    for (int row = 0; row < table->recordCount(); ++row) {
        const LineItem line = lineItemAt(*table, row);
        const double price = m_prices.displayPrice(line.unitPrice);
        if (singleLine) {
            const double lineTotal = lineAmount(price, line.quantity, m_decimals);
            names << htmlName(line.description);
            m_subtotal += lineTotal;
            m_totals.add(0, lineTotal, line.vatRate, line.discount, line.discountKind);
            continue;
        }
        m_docs.detail << u("<TR>")
                      << u("<TD class=\"TDL\" colspan=2><b>") + htmlName(line.description) +
                             u("</b></TD>");
        valueCells(line.quantity, line.unit, price, line.discount, line.discountKind, line.vatRate,
                   prefix + QString::number(row + 1), 0);
        m_docs.detail << u("</TR>");
    }
    if (singleLine) {
        m_subtotal = num::roundDecimals(m_subtotal, m_decimals);
        m_docs.detail << u("<TR>")
                      << u("<TD class=\"TDL\" colspan=2>") + names.join(u("<br><BR>")) + u("</TD>")
                      << u("<td>&nbsp;</td>") << u("<td>&nbsp;</td>") << u("<td>&nbsp;</td>")
                      << u("<td class=\"TDR\">") + amount(m_subtotal) + u("</td>") << u("</TR>");
    }
    closeSection(!singleLine);
}

// --- Totals ------------------------------------------------------------------

void Builder::summaryTotalsHeader(const QString &note)
{
    m_docs.summary
        << u("<tr><td class=\"TDR\"><b>Ara Toplam</b></td><td class=\"TDR\"><b>İndirim") + note +
               u("</b></td><td class=\"TDR\"><b>Toplam</b></td><td "
                 "class=\"TDR\"><b>KDV</b></td><td class=\"TDR\"><b>GENEL "
                 "TOPLAM</b></td></tr>");
}

void Builder::summaryTotalsRow(const Totals &t)
{
    const auto cell = [&](double v) {
        return u("<td class=\"TDR\"><b>") + amount(v) + u("</b></td>");
    };
    QString row = u("<tr>") + cell(t.subtotal);
    row += isZero(t.discount) ? u("<td>&nbsp;</td>") : cell(t.discount);
    row += cell(t.total);
    row += m_prices.noVat ? u("<td class=\"TDR\">&nbsp;</td>") : cell(t.vat);
    row += u("<td class=\"TDR\"><b><font size=\"+1\">") + amount(t.grandTotal) +
           u("</font></b></td></tr>");
    m_docs.summary << row;
}

void Builder::detailTotalsRows(const Totals &t, const QString &note)
{
    const QString cell = u("<td class=\"TDR\" colspan=2><b>");
    if (!isZero(t.discount)) {
        m_docs.detail << u("<TR bgcolor=\"#E0E0E0\"><td class=\"TDR\" colspan=4><b>İndirim") +
                             note + u("</b></td>") + cell + amount(t.discount) +
                             u("</b></td></tr>");
        m_docs.detail
            << u("<TR bgcolor=\"#E0E0E0\"><td class=\"TDR\" colspan=4><b>Toplam</b></td>") + cell +
                   amount(t.total) + u("</b></td></tr>");
    }
    if (!m_prices.noVat)
        m_docs.detail << u("<TR bgcolor=\"#E0E0E0\"><td class=\"TDR\" colspan=4><b>KDV</b></td>") +
                             cell + amount(t.vat) + u("</b></td></tr>");
    m_docs.detail << u("<font color=\"blue\"><TR bgcolor=\"#FAFAFA\"><td class=\"TDR\" "
                       "colspan=4><b>GENEL TOPLAM</b></td>") +
                         cell + amount(t.grandTotal) + u("</b></td></tr></font>");
}

void Builder::totalsBlock()
{
    QString note;
    if (!m_prices.discountsOnLines() && m_prices.totalDiscountKind == 0 &&
        !isZero(m_prices.totalDiscount))
        note = u(" (% ") + num::formatFloat(u("0.00"), m_prices.totalDiscount) + u(")");

    if (m_alternativeCount >= 2) {
        const QString heading = reportHeading(m_state, u("BASLIK_ATOP"));
        m_docs.summary << u("<tr bgcolor=\"#E0E0E0\"><TD colspan=5><b>") + heading +
                              u("</b></td></tr>");
        summaryTotalsHeader(note);
        const int h = enterHeading(u("#1") + heading);
        if (m_state.headings.at(h).pageBreak)
            m_docs.detail << pageBreakRow();
        writeHeadingLine(u("<tr bgcolor=\"#E0E0E0\"><TD colspan=6>"), h,
                         u("<font color=\"blue\" size=\"+2\"><b>") + heading +
                             u("</b></font></td></tr>"));
        int number = 0;
        for (int a = 1; a <= 5; ++a) {
            const QString &options = m_alternatives[size_t(a - 1)];
            if (options.isEmpty())
                continue;
            ++number;
            const Totals t = m_totals.compute(a);
            const QString label = u("Seçenek-") + QString::number(number) + u(" : ") +
                                  htmlText(alternativeName(m_state, options));
            m_docs.summary << u("<tr bgcolor=#F0F0F0><td colspan=5><b>") + label +
                                  u("</b></td></tr>");
            summaryTotalsRow(t);
            m_docs.detail << u("<TR bgcolor=\"#E0E0E0\"><td colspan=2><b><font color=\"blue\">") +
                                 label +
                                 u("</font></b></td><td class=\"TDR\" colspan=2><b>Ara "
                                   "Toplam</b></td><td class=\"TDR\" colspan=2><b>") +
                                 amount(t.subtotal) + u("</b></td></tr>");
            detailTotalsRows(t, note);
        }
        return;
    }
    if (isZero(m_commonTotal))
        return;
    const Totals t = m_totals.compute(1);
    summaryTotalsHeader(note);
    summaryTotalsRow(t);
    const QString heading = reportHeading(m_state, u("BASLIK_TOP"));
    const int h = enterHeading(u("#1") + heading);
    if (m_state.headings.at(h).pageBreak)
        m_docs.detail << pageBreakRow();
    writeHeadingLine(u("<TR bgcolor=\"#E0E0E0\"><td colspan=6>"), h,
                     u("<b><font color=\"blue\" size=\"+1\">") + heading +
                         u("</font></b></td></tr>"));
    m_docs.detail << u("<TR bgcolor=\"#E0E0E0\"><td class=\"TDR\" colspan=4><b>Ara "
                       "Toplam</b></td><td class=\"TDR\" colspan=2><b>") +
                         amount(t.subtotal) + u("</b></td></tr>");
    detailTotalsRows(t, note);
}

ReportDocuments Builder::run()
{
    m_docs.printMode = m_print;
    m_docs.disclaimer = disclaimerText(m_env.companyName);
    m_decimals = m_prices.decimals();
    m_symbol = m_prices.symbol();
    m_pictureDoc.dataFolder = m_env.dataFolder;
    m_pictureDoc.printerResolution = m_env.printerResolution > 0 ? m_env.printerResolution : 300;

    std::optional<catalogue::CatalogueSource::ReadScope> scope;
    if (m_env.catalogue)
        scope.emplace(*m_env.catalogue);
    prepareItems();
    m_alternatives = disinfectionAlternatives(m_state);
    m_alternativeCount = int(std::count_if(m_alternatives.begin(), m_alternatives.end(),
                                           [](const QString &s) { return !s.isEmpty(); }));
    for (pool::ReportHeading &h : m_state.headings)
        h.seen = false;

    writeHead();
    appendPoolCard(m_state, m_docs.card);
    writeSummaryHeader();
    m_docs.summary
        << u("<p align=\"center\"><font size=\"+2\"><b>") +
               htmlText(reportHeading(m_state, u("BASLIK_ICMAL"))) + u("</b></font></p><br>")
        << u("<TABLE BORDER=\"1\" CELLSPACING=\"0\" CELLPADDING=\"5\">")
        << u("<TR><TH colspan=4><b>TANIM<b></TH><TH class=\"THR\"><b>TUTAR</b></TH></TR>");
    m_docs.detail << u("<TABLE BORDER=\"1\" CELLSPACING=\"0\" CELLPADDING=\"5\">")
                  << u("<TR bgcolor=\"#E0E0E0\">")
                  << u("<TH class=\"THL\">Tür</TH><TH class=\"THL\">Ürün</TH><TH "
                       "class=\"THR\">Miktar</TH><TH class=\"THL\">Birim</TH><TH "
                       "class=\"THR\">Fiyat</TH><TH class=\"THR\">Tutar</TH>")
                  << u("</TR>");

    filtrationBlock();
    pumpBlock();
    disinfectionBlock();
    otherDisinfectionBlock();
    remainingBlock();
    pipeBlock();
    lineTableBlock(m_env.mechanical, u("   MEKANİK DONANIM"), u("M"),
                   m_state.list(u("cbMekanikTek")) == 1);
    lineTableBlock(m_env.electrical, u("   ELEKTRİK TESİSATI"), u("E"),
                   m_state.list(u("cbElkTek")) == 1);
    totalsBlock();

    appendTextsDocument(m_state, m_docs.texts);
    m_docs.detail << u("</TABLE>");
    m_docs.summary << u("</TABLE>") << u("<p>") + htmlText(offerText(m_state, 4)) + u("</p>");
    if (m_disinfectionWritten)
        appendCardAlternatives(m_state, m_alternatives, m_docs.card);
    m_docs.card << u("</TABLE>");

    if (!m_print) {
        const QString logo = resolvePathCase(m_env.dataFolder + u("orvakalt.bmp"));
        QString closing;
        if (QFileInfo::exists(logo))
            closing = u("<TR><td class=\"TDC\"><img src=\"") + m_env.dataFolder +
                      u("orvakalt.bmp\" Border=\"0\" alt=\"\"></td></tr>");
        closing +=
            u("<tr><td class=\"TDC\">") + htmlText(m_docs.disclaimer) + u("</td></tr></TABLE>");
        for (QStringList *doc :
             {&m_docs.detail, &m_docs.summary, &m_docs.texts, &m_docs.card, &m_docs.pipes})
            *doc << u("<br><br><hr><TABLE BORDER=\"0\" CELLSPACING=\"0\" CELLPADDING=\"5\">")
                 << closing;
    }
    for (QStringList *doc :
         {&m_docs.detail, &m_docs.summary, &m_docs.texts, &m_docs.card, &m_docs.pipes})
        *doc << u("</BODY>") << u("</HTML>");
    if (m_print)
        m_docs.margins = printMargins(m_env);

    // Headings not shown are dropped; the links carry the numbers they end with.
    QList<int> newNumber;
    QList<pool::ReportHeading> kept;
    for (const pool::ReportHeading &h : m_state.headings) {
        newNumber << (h.seen ? int(kept.size()) : -1);
        if (h.seen)
            kept << h;
    }
    const bool renumber = kept.size() != m_state.headings.size();
    m_state.headings = kept;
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
        {u("BASLIK_ICMAL"), u("TEKLİF İCMALİ")},
        {u("BASLIK_FILTRE"), u("FİLTRELEME TESİSATI")},
        {u("BASLIK_DEZSIS"), u("DEZENFEKSİYON SİSTEMİ")},
        {u("BASLIK_DEZSISLER"), u("DEZENFEKSİYON SİSTEMLERİ")},
        {u("BASLIK_DEZSISDIGER"), u("DEZENFEKSİYON SİSTEMİ (DİĞER)")},
        {u("BASLIK_PHDP"), u("pH Dozaj Pompası")},
        {u("BASLIK_KLOR"), u("Klor (Redox) Dozaj Pompası")},
        {u("BASLIK_SKLOR"), u("Serbest Klor Dozaj Pompası")},
        {u("BASLIK_FLOK"), u("Flokulasyon Pompası")},
        {u("BASLIK_BORU"), u("BORULAR")},
        {u("BASLIK_ATOP"), u("ALTERNATİFLER İÇİN TOPLAMLAR")},
        {u("BASLIK_TOP"), u("TOPLAMLAR")},
    };
    const QString value = state.selection.value(key).trimmed();
    return value.isEmpty() ? defaults.value(key) : value;
}

QString disclaimerText(const QString &companyName)
{
    return u("İşbu teklifin hazırlanması sırasında yapılmış olabilecek teknik hatalardan ve yanlış "
             "tercihlerden kaynaklanabilecek problemler teklif sahibi bayi firmanın "
             "sorumluluğunda olup; yazılım geliştiricisi ") +
           companyName + u(" hiç bir şekilde sorumlu tutulamaz.");
}

std::array<QString, 5> disinfectionAlternatives(const pool::CalculationState &state)
{
    std::array<QString, 5> alt;
    alt[0] = u("1");
    const QString list = state.selection.reportText(u("RAPOR_DEZSIS"));
    for (int k = 2; k <= 5; ++k) {
        const EquipmentSlot &sys = state.equipment.value(pool::role::Disinfection1 + k - 1);
        if (sys.productCode.isEmpty() || !anyPrefixOf(list, sys.groupCode, u(",")))
            continue;
        const int choice = state.list(u("cbDSB") + QString::number(k));
        alt[size_t(k - 1)] = QString::number(choice >= 1 && choice < k ? choice : k);
    }
    for (int k = 2; k <= 5; ++k) {
        QString &s = alt[size_t(k - 1)];
        if (s.isEmpty())
            continue;
        while (s.at(0).digitValue() != k) {
            const QString &named = alt[size_t(s.at(0).digitValue() - 1)];
            if (named.isEmpty() || s.contains(named.at(0)))
                break;
            s.prepend(named.at(0));
        }
    }
    for (int k = 1; k <= 5; ++k) {
        QString &s = alt[size_t(k - 1)];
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
        const QString n = QString::number(c.digitValue());
        const QString text = state.texts.value(u("edDS") + n);
        names << (text.trimmed().isEmpty() ? u("Seçenek-") + n : text);
    }
    return names.join(u(" + "));
}

const QStringList &reportDocumentSuffixes()
{
    static const QStringList s{u("_icmal.html"), u("_detay.html"), u("_taahhut.html"),
                               u("_kart.html"), u("_boru.html")};
    return s;
}

const QStringList &reportTabCaptions()
{
    static const QStringList s{u("Teklif İcmali"), u("Teklif Detay"), u("Diğer"), u("Havuz Kartı"),
                               u("Boru Çapları")};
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
        break;
    }
    return docs.pipes;
}

ReportEnvironment programReportEnvironment()
{
    ReportEnvironment env;
    env.dataFolder = appState().dataFolder;
    const AppSettings &s = settings();
    env.logoFile = s.logoFile;
    env.letterheadMode = s.letterheadMode;
    env.topMarginMm = s.topMarginMm;
    env.bottomMarginMm = s.bottomMarginMm;
    env.companyName = installSettings().companyName;
    env.companyNameEnglish = installSettings().companyNameEnglish;
    env.mechanical = &memoryTables().TBMEKANIK;
    env.electrical = &memoryTables().TBELK;
    return env;
}

ReportDocuments buildReport(pool::CalculationState &state, const ReportEnvironment &env,
                            bool printMode, bool pictures)
{
    Builder b(state, env, printMode, pictures);
    return b.run();
}

} // namespace offers
