/*
 * Turns a CalculationState into JSON objects, one builder per part, and each builder only reads
 * `calc`. calculationJson always writes the pool parameters, the pool type text, the first three
 * circulation flows, the pool shares and every defined box. When `wizard` is set it calls the
 * other builders in turn and adds their output under fixed keys, ending with insertEditorJson for
 * the editing data and line tables. Enumerations are written as their integer values, so two
 * outputs compare by number, not by name.
 */
#include "offers/calculationjson.h"

#include "foundation/store/memorytable.h"
#include "offers/offerfile.h"
#include "offers/sidedocs.h"
#include "poolcalc/wizardbuttons.h"

#include <QJsonArray>

using namespace Qt::StringLiterals;
using namespace pool;

namespace offers
{

QJsonObject geometryJson(const PoolGeometry &g)
{
    // The shape enum goes out as its integer. The other fields go out as the values stored in the
    // geometry, with nothing derived here.
    return QJsonObject{{"shape", int(g.shape)},   {"width", g.width},     {"length", g.length},
                       {"depth", g.depth},        {"surface", g.surface}, {"volume", g.volume},
                       {"perimeter", g.perimeter}};
}

QJsonObject parametersJson(const PoolParameters &p)
{
    return QJsonObject{{"mainShape", int(p.mainShape)},
                       {"mainDepth", p.mainDepth},
                       {"totalSurface", p.totalSurface},
                       {"totalVolume", p.totalVolume},
                       {"totalPerimeter", p.totalPerimeter},
                       {"mainPool", geometryJson(p.mainPool)},
                       {"childPool", geometryJson(p.childPool)},
                       {"massagePool", geometryJson(p.massagePool)},
                       {"calcMethod", int(p.calcMethod)},
                       {"overflowSystem", int(p.overflowSystem)},
                       {"overflowKind", int(p.overflowKind)},
                       {"poolConstruction", int(p.poolConstruction)},
                       {"filterMediaLayers", int(p.filterMediaLayers)},
                       {"tseDisinfection", int(p.tseDisinfection)},
                       {"waterKind", int(p.waterKind)},
                       {"discountApplication", int(p.discountApplication)},
                       {"poolTypeIndex", int(p.poolTypeIndex)},
                       {"hasDrainageManhole", int(p.hasDrainageManhole)},
                       {"offerDate", p.offerDate},
                       {"trackingCode", p.trackingCode}};
}

namespace
{

// The caption text without its style prefix (which ends with the character 2).
QString shownText(const QString &caption)
{
    // Only the first character 2 counts. For a caption "ab", char 2, "Filter", cut is 2 and the
    // result is "Filter". A caption without that character is returned unchanged.
    const qsizetype cut = caption.indexOf(QChar(2));
    return cut >= 0 ? caption.mid(cut + 1) : caption;
}

} // namespace

QJsonArray equipmentJson(const CalculationState &calc)
{
    QJsonArray out;
    // The index is written as "slot", so the array keeps slot order and each object still names
    // its position. A nonzero pageBreak byte becomes true.
    for (int i = 0; i < calc.equipment().size(); ++i) {
        const EquipmentSlot &s = calc.equipment().at(i);
        out.append(QJsonObject{{"slot", i},
                               {"kind", int(s.kind)},
                               {"groupCode", s.groupCode},
                               {"productCode", s.productCode},
                               {"parameter", s.parameter},
                               {"quantity", s.quantity},
                               {"unit", s.unit},
                               {"description", s.description},
                               {"unitPrice", s.unitPrice},
                               {"vatRate", s.vatRate},
                               {"discount", s.discount},
                               {"discountKind", int(s.discountKind)},
                               {"weight", s.weight},
                               {"volume", s.volume},
                               {"pageBreak", s.pageBreak != 0}});
    }
    return out;
}

QJsonObject captionsJson(const CalculationState &calc)
{
    QJsonObject out;
    for (const QString &name : offers::labelNames()) {
        // A non-negative slot from labelSlot means the label shows a slot's caption, taken from
        // slotCaptions by that index. A negative one falls back to the caption stored under the
        // label's own name. Both pass through shownText.
        const int slot = offers::labelSlot(name, calc.params());
        out.insert(name, shownText(slot >= 0 ? calc.slotCaptions()[size_t(slot)]
                                             : calc.captions().value(name)));
    }
    // Pump numbers start at 1 in the key, so pump 0 becomes "enhDP1". Each pump's caption comes
    // from the slot that dosingSlot gives for it.
    for (int pump = 0; pump < role::kDosingPumps; ++pump)
        out.insert(u"enhDP"_s + QString::number(pump + 1),
                   shownText(calc.slotCaptions()[size_t(calc.dosingSlot(pump))]));
    // The child and massage pool drains, whose captions the file does not hold.
    out.insert(u"enhcDipSuz"_s, shownText(calc.slotCaptions()[role::ChildDrain]));
    // Both drain captions are read straight from their fixed role slots rather than through
    // labelSlot.
    out.insert(u"enhmDipSuz"_s, shownText(calc.slotCaptions()[role::MassageDrain]));
    // These two captions are copied without shownText, so any prefix they hold stays in the
    // output.
    for (const QString &name : {ControlName::lbDPKap, ControlName::lblFlokKapasite})
        out.insert(name, calc.captions().value(name));
    // The buttons whose caption the calculation writes.
    for (const WizardButton &b : wizardButtons()) {
        // A button with an empty captionKey is left out here. enabledJson still writes the enabled
        // state of every button.
        if (!b.captionKey.isEmpty())
            out.insert(b.name, wizardButtonCaption(calc, b));
    }
    return out;
}

QJsonObject enabledJson(const CalculationState &calc)
{
    QJsonObject out;
    for (const WizardButton &b : wizardButtons())
        out.insert(b.name, wizardButtonEnabled(calc, b));
    return out;
}

QJsonObject visibleJson(const CalculationState &calc)
{
    QJsonObject out;
    // The three name lists share one object. A name found in more than one list is written once,
    // with the same isVisible result.
    for (const QStringList *names : {&BoxName::all(), &ListName::all(), &ControlName::all()}) {
        for (const QString &name : *names)
            out.insert(name, calc.isVisible(name));
    }
    return out;
}

QJsonArray sectionsVisibleJson(const CalculationState &calc)
{
    QJsonArray out;
    // Sections are numbered from 1, so array index 0 holds section 1 and the array has
    // kSectionCount entries.
    for (int n = 1; n <= kSectionCount; ++n)
        out.append(calc.sectionVisible(n));
    return out;
}

QJsonArray sectionsDoneJson(const CalculationState &calc)
{
    QJsonArray out;
    for (int n = 1; n <= kSectionCount; ++n)
        out.append(calc.sectionDone(n));
    return out;
}

namespace
{

QJsonArray tableJson(const MemoryTable &table)
{
    // The nine line-table fields are read by name for every row. An invalid QVariant becomes JSON
    // null, and QJsonObject stores the keys sorted rather than in this order.
    static const char *fields[] = {"TANIM", "BIRIM",   "MIKTAR", "FIYAT", "KDV",
                                   "INDIRIM", "AGIRLIK", "HACIM", "INDTUR"};
    QJsonArray out;
    for (int row = 0; row < table.recordCount(); ++row) {
        QJsonObject line;
        for (const char *f : fields)
            line.insert(QLatin1String(f), QJsonValue::fromVariant(table.valueAt(row, QString::fromLatin1(f))));
        out.append(line);
    }
    return out;
}

} // namespace

void insertEditorJson(QJsonObject &out, const CalculationState &calc, const OfferLineTables &tables)
{
    QJsonArray pricing;
    for (const LinePricing &lp : calc.linePricing())
        pricing.append(QJsonObject{{"vatRate", lp.vatRate},
                                   {"discount", lp.discount},
                                   {"discountKind", int(lp.discountKind)},
                                   {"weight", lp.weight},
                                   {"volume", lp.volume}});
    out.insert(u"linePricing"_s, pricing);
    QJsonArray headings;
    for (const ReportHeading &h : calc.headings())
        headings.append(QJsonObject{{"text", h.text}, {"pageBreak", h.pageBreak}});
    out.insert(u"headings"_s, headings);
    QJsonObject texts;
    // The offer texts as the window and the report show them: the
    // calculation's own, or the data folder's where it has none.
    for (const QString &name : TextName::all()) {
        bool isMemo = false;
        // Only a name of the form "Memo" plus a number uses offerText. For "Memo3", mid(4) gives
        // "3" and memo is 3. For "Memo" alone or "MemoX" the conversion fails, so the
        // calculation's own text under that name is used.
        const int memo = name.startsWith(u"Memo"_s) ? name.mid(4).toInt(&isMemo) : 0;
        texts.insert(name, isMemo ? offerText(calc, memo) : calc.text(name));
    }
    out.insert(u"texts"_s, texts);
    QJsonObject lists;
    for (const ListDef &l : listDefinitions())
        lists.insert(l.name, calc.list(l.name));
    out.insert(u"lists"_s, lists);
    QJsonArray kinds;
    for (int k : calc.disinfectionChoice())
        kinds.append(k);
    out.insert(u"disinfectionChoice"_s, kinds);
    QJsonObject tabs;
    for (const QString &name : TabName::all()) {
        const CalculationState::TabStrip strip = calc.tabStrip(name);
        tabs.insert(name, QJsonObject{{"current", strip.current},
                                      {"visibleCount", strip.visibleCount}});
    }
    out.insert(u"tabs"_s, tabs);
    out.insert(u"changed"_s, calc.changed());
    // A table pointer that is null gives an empty array, so both keys are always present.
    out.insert(u"mechanical"_s, tables.mechanical ? tableJson(*tables.mechanical) : QJsonArray());
    out.insert(u"electrical"_s, tables.electrical ? tableJson(*tables.electrical) : QJsonArray());
}

QJsonObject calculationJson(const CalculationState &calc, bool wizard,
                            const OfferLineTables &tables)
{
    // The shares are computed once and written as three fields.
    const PoolShares shares = calc.computePoolShares();
    QJsonObject boxes;
    for (const BoxDef &b : boxDefinitions())
        boxes.insert(b.name, calc.box(b.name));
    QJsonObject out{
        {"PoolParameters", parametersJson(calc.params())},
        {"poolTypeText", calc.poolTypeText()},
        {"circulationFlows", QJsonArray{calc.circulationFlows()[0], calc.circulationFlows()[1],
                                        calc.circulationFlows()[2]}},
        {"shares", QJsonObject{{"main", shares.main},
                               {"child", shares.child},
                               {"massage", shares.massage}}},
        {"boxes", boxes}};
    // Without `wizard` none of the keys below exist, so an output is compared only on the
    // parameters, flows, shares and boxes.
    if (wizard) {
        out.insert(u"equipment"_s, equipmentJson(calc));
        out.insert(u"captions"_s, captionsJson(calc));
        out.insert(u"enabled"_s, enabledJson(calc));
        out.insert(u"visible"_s, visibleJson(calc));
        out.insert(u"sectionsVisible"_s, sectionsVisibleJson(calc));
        out.insert(u"sectionsDone"_s, sectionsDoneJson(calc));
        insertEditorJson(out, calc, tables);
    }
    return out;
}

} // namespace offers
