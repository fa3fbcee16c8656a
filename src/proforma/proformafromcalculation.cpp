/*
 * Turns a pool calculation into a proforma document and, through makeProforma, into a new register
 * row with its file. The document takes its header fields and settings from the calculation's
 * named texts, boxes and lists. Its lines are the mechanical and then the electrical line tables,
 * and its items come in this order: equipment filtered by the chosen alternative, pipe runs, then
 * the drain. Alternatives are the non-blank disinfection alternatives, and a choice counts from 1,
 * with 0 or out of range meaning no filter. makeProforma posts the register row before writing the
 * file and removes that row again when the folder or the file fails.
 */
#include "proforma/proformafromcalculation.h"

#include "foundation/store/memorytable.h"
#include "foundation/store/store.h"
#include "offers/lineitems.h"
#include "offers/registers.h"
#include "offers/report.h"
#include "offers/sidedocs.h"
#include "proforma/proformafile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace proforma
{

namespace
{

constexpr int kFirstOptionKind = 22;
constexpr int kLastOptionKind = 41;
constexpr int kCirculationPumpKind = 0;
constexpr int kDrainPricing = 8;

QVariantMap lineMap(const MemoryTable &table, int row)
{
    const offers::LineItem l = offers::lineItemAt(table, row);
    return QVariantMap{{u"TANIM"_s, l.description}, {u"BIRIM"_s, l.unit},
                       {u"MIKTAR"_s, l.quantity},   {u"FIYAT"_s, l.unitPrice},
                       {u"KDV"_s, l.vatRate},       {u"INDIRIM"_s, l.discount},
                       {u"AGIRLIK"_s, l.weight},    {u"HACIM"_s, l.volume},
                       {u"INDTUR"_s, l.discountKind}};
}

// A missing table adds nothing, so a calculation without electrical lines still converts.
void appendLines(const MemoryTable *table, QList<QVariantMap> &lines)
{
    if (!table)
        return;
    for (int row = 0; row < table->recordCount(); ++row)
        lines << lineMap(*table, row);
}

// Pipe and drain lines become user items in group "Y", priced by the calculation's line pricing
// for that row.
EquipmentSlot userItem(double quantity, const QString &unit, const QString &description,
                       double unitPrice, const pool::LinePricing &pricing)
{
    EquipmentSlot s;
    s.kind = EquipmentSlot::kUserItem;
    s.groupCode = u"Y"_s;
    s.quantity = quantity;
    s.unit = unit;
    s.description = description;
    s.unitPrice = unitPrice;
    s.discount = pricing.discount;
    s.discountKind = pricing.discountKind;
    s.vatRate = pricing.vatRate;
    s.volume = pricing.volume;
    s.weight = pricing.weight;
    return s;
}

void appendEquipment(const pool::CalculationState &state, const QString &options,
                     QList<EquipmentSlot> &items)
{
    const QList<EquipmentSlot> &all = state.equipment();
    QList<int> merged;
    // A slot is skipped when it is empty (no product code and not a user item), when a filter is
    // set and the slot's nonzero option digit is not in it, or when an earlier slot has already
    // absorbed it. Options of 0 always pass.
    const auto taken = [&](int i) {
        const EquipmentSlot &s = all.at(i);
        if (s.productCode.isEmpty() && s.kind != EquipmentSlot::kUserItem)
            return false;
        const int option = slotOption(s.kind);
        if (!options.isEmpty() && option != 0 && !options.contains(QString::number(option)))
            return false;
        return !merged.contains(i);
    };
    for (int i = 0; i < all.size(); ++i) {
        if (!taken(i))
            continue;
        EquipmentSlot line = all.at(i);
        // Each later slot that mergeSameLine reports as merged is recorded, so the outer loop
        // skips it and it is listed only once.
        for (int j = i + 1; j < all.size(); ++j) {
            if (taken(j) && offers::mergeSameLine(line, all.at(j)) == offers::SameLine::Merged)
                merged << j;
        }
        line.pageBreak = 0;
        items << line;
        const double spares = state.box(u"ceYedekPompa"_s);
        // A spare circulation pump is a copy of the merged pump line with the spare count as its
        // quantity and a prefixed description. It is added only when the spare box is positive and
        // the cbYedekPompa list is at 0.
        if (line.kind == kCirculationPumpKind && state.list(u"cbYedekPompa"_s) == 0 &&
            spares > 0) {
            EquipmentSlot spare = line;
            spare.description = u"(Yedek Pompa) "_s + line.description;
            spare.quantity = spares;
            items << spare;
        }
    }
}

void appendPipes(const pool::CalculationState &state, QList<EquipmentSlot> &items)
{
    // Runs 1 to 3 are always considered, 4 only when its row is shown, and 5 to 6 and 7 to 8 only
    // with a child or a massage part.
    QList<int> runs{1, 2, 3};
    if (state.isVisible(u"pipeRow4"_s))
        runs << 4;
    if (state.params().hasChild())
        runs << 5 << 6;
    if (state.params().hasMassage())
        runs << 7 << 8;
    QList<offers::PipeRunLine> lines;
    for (int run : runs) {
        const offers::PipeRun r = offers::pipeRun(state, run);
        // A run is skipped without a positive diameter and line count or with a zero length or
        // price.
        if (!(r.diameter > 0 && r.length != 0 && r.price != 0 && r.lines > 0))
            continue;
        offers::PipeRunLine line{r.caption, r.diameter, r.length,
                                 r.price,   r.lines,    state.linePricing()[size_t(run - 1)]};
        bool kept = true;
        // A run joins the first earlier line it merges with; otherwise it becomes a line of its
        // own.
        for (offers::PipeRunLine &earlier : lines) {
            if (offers::mergePipeRuns(earlier, line) == offers::SameLine::Merged) {
                kept = false;
                break;
            }
        }
        if (kept)
            lines << line;
    }
    for (const offers::PipeRunLine &l : lines) {
        // For example, diameter 50 on 2 lines gives "Ø 50 Boru (2 hat)", with the length in metres
        // as the quantity.
        QString text = u"Ø "_s + QString::number(l.diameter) + u" Boru"_s;
        if (l.lines > 1)
            text += u" ("_s + QString::number(l.lines) + u" hat)"_s;
        items << userItem(l.length, u"m"_s, text, l.pricePerMetre, l.pricing);
    }
}

void appendDrains(const pool::CalculationState &state, QList<EquipmentSlot> &items)
{
    // The drain uses the same row visibility as pipe run 4 and the pricing entry after the eight
    // pipe runs.
    if (!state.isVisible(u"pipeRow4"_s))
        return;
    const double count = state.box(u"ceTAMiktar"_s);
    const double price = state.box(u"ceTAFiyat"_s);
    if (count > 0 && price > 0)
        items << userItem(count, u"Adet"_s, u"Dikey Taşma Gideri"_s, price,
                          state.linePricing()[kDrainPricing]);
}

void dropRow(StoreTable &table, int number)
{
    // A pending edit is cancelled first so the removal acts on a posted row. Numbers of 0 or below
    // are never looked up.
    if (table.isEditing())
        table.cancel();
    if (number > 0 && table.locate(u"NUM"_s, number))
        table.remove();
}

} // namespace

int slotOption(int kind)
{
    // Kinds 22 to 41 cycle through options 1 to 5: 22 gives 1, 26 gives 5, 27 gives 1 again and 41
    // gives 5. Every other kind has no option.
    if (kind < kFirstOptionKind || kind > kLastOptionKind)
        return 0;
    return (kind - kFirstOptionKind) % 5 + 1;
}

QStringList calculationAlternatives(const pool::CalculationState &state)
{
    QStringList list;
    for (const QString &a : offers::disinfectionAlternatives(state))
        if (!a.isEmpty())
            list << a;
    return list;
}

QStringList alternativeItems(const pool::CalculationState &state)
{
    QStringList items;
    const QStringList alternatives = calculationAlternatives(state);
    for (int i = 0; i < alternatives.size(); ++i)
        items << u"Seçenek-"_s + QString::number(i + 1) + u" : "_s +
                     offers::alternativeName(state, alternatives.at(i));
    return items;
}

bool needsAlternativeChoice(const pool::CalculationState &state)
{
    // Slots 22 and 23 hold options 1 and 2, so a choice is asked only when both are chosen and at
    // least two alternatives exist.
    return state.equipment().value(22).isChosen() && state.equipment().value(23).isChosen() &&
           calculationAlternatives(state).size() >= 2;
}

QString alternativeTag(int choice)
{
    // For example, choice 2 gives "-Seçenek-2" and choice 0 gives an empty tag. makeProforma
    // stores it as the row's DEZSIS.
    return choice > 0 ? u"-Seçenek-"_s + QString::number(choice) : QString();
}

ProformaDocument proformaFromCalculation(const pool::CalculationState &state,
                                         const offers::OfferLineTables &tables, int choice)
{
    ProformaDocument d;
    const auto text = [&](const char *name) {
        return state.texts().value(QString::fromLatin1(name));
    };
    d.date = pool::fromDayNumber(state.params().offerDate).date();
    d.trackingCode = text("edTakip").left(ProformaDocument::kTrackingCodeLength);
    d.customer = state.customer().name;
    d.phone = state.customer().phone;
    d.fax = state.customer().fax;
    d.address = offers::offerText(state, 1);
    d.dollarRate = state.box(u"ceUDoran"_s);
    d.discount = state.box(u"ceind"_s);
    d.currency = state.list(u"cbPARA"_s);
    d.discountMode = state.list(u"cbindtur"_s);
    d.discountKind = state.list(u"cbind"_s);
    d.localRate = state.box(u"ceTLKUR"_s);
    d.exportPrices = state.list(u"cbIhracat"_s) == 1;
    d.noVat = state.list(u"cbKDV"_s) == 1;
    d.singleLine = state.list(u"cbMekanikTek"_s) == 1 || state.list(u"cbElkTek"_s) == 1;
    appendLines(tables.mechanical, d.lines);
    appendLines(tables.electrical, d.lines);
    const QStringList alternatives = calculationAlternatives(state);
    // With choice 2 the second alternative's text becomes the filter that appendEquipment checks
    // option digits against.
    const QString options = choice >= 1 && choice <= alternatives.size()
                                ? alternatives.at(choice - 1)
                                : QString();
    appendEquipment(state, options, d.items);
    appendPipes(state, d.items);
    appendDrains(state, d.items);
    return d;
}

QString registerRowFailedMessage()
{
    return u"Dosya hazırlanırken bir hata oluştu."_s;
}

QString fileFailedMessage()
{
    return u"Dosya işlemlerinde hata oluştu."_s;
}

MadeProforma makeProforma(const pool::CalculationState &state,
                          const offers::OfferLineTables &tables, int choice, StoreTable &hesap,
                          StoreTable &proformas, const QString &dataFolder, const QDate &today)
{
    MadeProforma made;
    // The row failure message is set first so each early return carries it, and it is cleared only
    // on success.
    made.message = registerRowFailedMessage();
    if (!hesap.locate(u"NUM"_s, state.registerNumber()))
        return made;
    const QVariantMap calc = hesap.currentRow();
    if (!offers::appendRegisterRow(offers::RegisterKind::Proformas, proformas, dataFolder))
        return made;
    proformas.setValue(u"TARIH"_s, today);
    proformas.setValue(u"HESAP"_s, calc.value(u"NUM"_s));
    for (const char *f : {"TAKIPKODU", "ADSOYAD", "TANIM", "ACIKLAMA"})
        proformas.setValue(QString::fromLatin1(f), calc.value(QString::fromLatin1(f)));
    proformas.setValue(u"DEZSIS"_s, alternativeTag(choice));
    // A row that cannot be posted is cancelled, so no half-filled row stays in edit.
    if (!proformas.post()) {
        proformas.cancel();
        return made;
    }
    // The number is read after posting, so it is the one the stored row holds.
    made.number = proformas.value(u"NUM"_s).toInt();
    made.path = offers::registerFile(offers::RegisterKind::Proformas, proformas, dataFolder);
    // Once the row is posted, each later failure removes it, so the table never keeps a row
    // without its file.
    if (made.path.isEmpty() || !QDir().mkpath(QFileInfo(made.path).absolutePath())) {
        dropRow(proformas, made.number);
        made.message = fileFailedMessage();
        return made;
    }
    QString error;
    if (!writeProformaFile(made.path, proformaFromCalculation(state, tables, choice), &error)) {
        dropRow(proformas, made.number);
        // The writer's own reason, when it gives one, follows the general message on a new line.
        made.message = fileFailedMessage() + (error.isEmpty() ? QString() : u"\n"_s + error);
        return made;
    }
    made.ok = true;
    made.message.clear();
    return made;
}

} // namespace proforma
