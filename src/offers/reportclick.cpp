/*
 * Turns a link target clicked in the offer report into an edit of the calculation.
 * parseReportTarget decodes the target string by its first character into a ReportTarget.
 * lineEditRequest reads the current values of an equipment line, pipe run or drain into the
 * dialog's starting values, and applyLineEdit checks what the handler returns and writes it back
 * into slots, boxes and line pricing. togglePageBreak flips the break of a heading or a line.
 * handleReportClick runs all of these under an update guard, rebuilds the report once at the end
 * only when something changed, and returns the anchor the view goes back to.
 */
#include "offers/reportclick.h"

#include "offers/sidedocs.h"
#include "platform/dialogs.h"
#include "poolcalc/calculationstate.h"
#include "poolcalc/linedeletion.h"
#include "poolcalc/prices.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace offers
{

namespace
{

// A whole number of digits only (no sign, no blanks).
std::optional<int> digits(const QString &text)
{
    // One to nine digits, so toInt cannot overflow an int: the largest match, 999999999, is below
    // 2^31. Empty text, a sign or a blank fails, so "N" alone or "X-3" is rejected.
    static const QRegularExpression pattern(u"^[0-9]{1,9}$"_s);
    if (!pattern.match(text).hasMatch())
        return std::nullopt;
    return text.toInt();
}

// Run is 1-based (1..8) and pipeRows is 0-based; every caller passes a run that parseReportTarget
// has already limited to 1..8.
const pool::PipeRowBoxes &runBoxes(int run)
{
    return pool::pipeRows().at(run - 1);
}

// The pricing entry of the drain line comes right after those of the eight pipe runs: run n uses
// entry n - 1, so runs fill entries 0..7.
constexpr size_t kDrainPricing = 8;

// Copies only the pricing fields. Price, quantity and unit come from boxes, so the caller fills
// them in afterwards.
LineEditValues pricingValues(const pool::LinePricing &lp)
{
    LineEditValues v;
    v.vatRate = lp.vatRate;
    v.discount = lp.discount;
    v.discountKind = lp.discountKind;
    v.weight = lp.weight;
    v.volume = lp.volume;
    return v;
}

// Starts from the stored entry, so any LinePricing field the dialog does not show keeps its value.
// The discount kind is clamped to 0 or 1: 5 becomes 1 and -2 becomes 0.
void writePricing(pool::CalculationState &state, int entry, const LineEditValues &v)
{
    pool::LinePricing lp = state.linePricing()[size_t(entry)];
    lp.vatRate = v.vatRate;
    lp.discount = discountForKind(v.discount, v.discountKind);
    lp.discountKind = quint8(qBound(0, v.discountKind, 1));
    lp.weight = v.weight;
    lp.volume = v.volume;
    state.setLinePricing(entry, lp);
}

} // namespace

ReportTarget parseReportTarget(const QString &target)
{
    ReportTarget t;
    if (target.isEmpty())
        return t;
    const QChar first = target.at(0);
    const QString rest = target.mid(1);
    // A bare "U" with no code stays Unknown.
    if (first == u'U') {
        if (!rest.isEmpty()) {
            t.kind = ReportTarget::ProductPage;
            t.code = rest;
        }
        return t;
    }
    if (first == u'N' || first == u'X') {
        // Only "N" takes the "-" prefix that marks a spare pump. For "X" the "-" stays in the text
        // and the digit test fails.
        const bool spare = first == u'N' && rest.startsWith(u'-');
        if (const std::optional<int> n = digits(spare ? rest.mid(1) : rest)) {
            t.kind = ReportTarget::EquipmentLine;
            t.number = *n;
            t.sparePump = spare;
            t.quantityEditable = first == u'X';
        }
        return t;
    }
    if (first == u'B') {
        // Only runs 1..8 are accepted, matching the eight pipe rows.
        if (const std::optional<int> n = digits(rest); n && *n >= 1 && *n <= 8) {
            t.kind = ReportTarget::PipeRunLine;
            t.number = *n;
        }
        return t;
    }
    if (target == u"D"_s) {
        t.kind = ReportTarget::DrainLine;
        return t;
    }
    if (first == u'M' || first == u'E') {
        // Table lines are counted from 1 in the link, so "M0" is rejected.
        if (const std::optional<int> n = digits(rest); n && *n >= 1) {
            t.kind = first == u'M' ? ReportTarget::MechanicalLine : ReportTarget::ElectricalLine;
            t.number = *n;
        }
        return t;
    }
    if (first == u'P') {
        // Zero is accepted here because heading indexes are 0-based.
        if (const std::optional<int> n = digits(rest)) {
            t.kind = ReportTarget::HeadingPageBreak;
            t.number = *n;
        }
        return t;
    }
    if (first == u'-') {
        if (const std::optional<int> n = digits(rest); n && *n >= 1) {
            t.kind = ReportTarget::LinePageBreak;
            t.number = *n - 1;
        }
        return t;
    }
    // Any other all-digit target is a deletion. A leading "+" or a blank makes it Unknown.
    if (const std::optional<int> n = digits(target)) {
        t.kind = ReportTarget::DeleteLine;
        t.number = *n;
    }
    return t;
}

std::optional<LineEditRequest> lineEditRequest(const pool::CalculationState &state,
                                               const ReportTarget &target)
{
    // The caption and the line-discount flag come from the calculation's price settings, read
    // again on every call.
    const PriceSettings settings = PriceSettings::fromCalculation(state);
    LineEditRequest r;
    r.priceCaption = priceCaption(settings);
    r.lineDiscounts = settings.discountsOnLines();
    switch (target.kind) {
    case ReportTarget::EquipmentLine: {
        // An index outside the equipment list gives no request, so a stale link opens no dialog.
        if (target.number < 0 || target.number >= state.equipment().size())
            return std::nullopt;
        const EquipmentSlot &s = state.equipment().at(target.number);
        // "N" names a line of the calculation's own slots, "X" an added one.
        const bool added = s.kind >= EquipmentSlot::kFixedSlotCount;
        // An "N" link must name one of the calculation's own slots, and an "X" link an added one.
        // A spare pump exists only on an own slot, so any mismatch gives no request.
        if (added != target.quantityEditable || (target.sparePump && added))
            return std::nullopt;
        r.title = target.sparePump ? u"Yedek Pompa"_s : s.description;
        r.quantityLocked = r.unitLocked = !added;
        LineEditValues &v = r.values;
        v.vatRate = s.vatRate;
        v.price = settings.displayPrice(s.unitPrice);
        // A spare pump's quantity is the ceYedekPompa box, not the slot's quantity.
        v.quantity = target.sparePump ? state.box(pool::BoxName::ceYedekPompa) : s.quantity;
        v.unit = s.unit;
        v.discount = s.discount;
        v.discountKind = s.discountKind;
        v.weight = s.weight;
        v.volume = s.volume;
        return r;
    }
    case ReportTarget::PipeRunLine: {
        r.title = u"BORU : "_s + pipeRun(state, target.number).caption;
        r.quantityCaption = u"Uzunluk"_s;
        r.unitLocked = true;
        // Run n reads pricing entry n - 1.
        r.values = pricingValues(state.linePricing()[size_t(target.number - 1)]);
        // The pipe step's price is in euros per metre: shown in the report currency.
        r.values.price = settings.displayPrice(state.box(runBoxes(target.number).price));
        r.values.quantity = state.box(runBoxes(target.number).length);
        r.values.unit = u"m"_s;
        return r;
    }
    case ReportTarget::DrainLine:
        r.title = u"Dikey Taşma Gideri"_s;
        r.unitLocked = true;
        r.values = pricingValues(state.linePricing()[kDrainPricing]);
        r.values.price = settings.displayPrice(state.box(pool::BoxName::ceTAFiyat));
        r.values.quantity = state.box(pool::BoxName::ceTAMiktar);
        r.values.unit = u"Adet"_s;
        return r;
    default:
        return std::nullopt;
    }
}

// Calls lineEditRequest again so that a target that no longer names anything is refused, and so
// that the locked quantity is known. The checks run in order: negative fields, then the discount,
// then the currency conversion.
bool applyLineEdit(pool::CalculationState &state, const ReportTarget &target,
                   const LineEditValues &values)
{
    const std::optional<LineEditRequest> request = lineEditRequest(state, target);
    if (!request)
        return false;
    if (const QString message = negativeFieldsMessage(values); !message.isEmpty()) {
        dialogs().showInfo(message);
        return false;
    }
    const PriceSettings settings = PriceSettings::fromCalculation(state);
    // The minimum quantity of an equipment slot is passed to the discount check. Pipes and the
    // drain pass 0.
    const int packing = target.kind == ReportTarget::EquipmentLine
                            ? state.equipment().at(target.number).minimumQuantity
                            : 0;
    // The quantity of a locked line is the one the report prices.
    LineEditValues priced = values;
    if (request->quantityLocked)
        priced.quantity = request->values.quantity;
    if (const QString message = discountAboveLineMessage(priced, settings.decimals(), packing);
        !message.isEmpty()) {
        dialogs().showInfo(message);
        return false;
    }
    // With no rate for the report currency the typed price cannot be turned
    // into euros: the old price stays.
    bool ok = false;
    // When the conversion fails, the message is shown but the other fields are still written. Only
    // the price is skipped.
    const double euro = settings.euroPrice(values.price, &ok);
    if (!ok)
        dialogs().showInfo(conversionRateMessage());
    switch (target.kind) {
    case ReportTarget::EquipmentLine: {
        EquipmentSlot s = state.equipment().at(target.number);
        s.vatRate = values.vatRate;
        if (ok)
            s.unitPrice = euro;
        if (!request->quantityLocked) {
            s.quantity = values.quantity;
            // The unit is cut to 10 characters.
            s.unit = values.unit.left(10);
        }
        s.discount = discountForKind(values.discount, values.discountKind);
        s.discountKind = quint8(qBound(0, values.discountKind, 1));
        s.weight = values.weight;
        s.volume = values.volume;
        // The edited copy is written back whole with setSlot.
        state.setSlot(target.number, s);
        break;
    }
    case ReportTarget::PipeRunLine:
        if (ok)
            state.setBox(runBoxes(target.number).price, euro);
        state.setBox(runBoxes(target.number).length, values.quantity);
        writePricing(state, target.number - 1, values);
        break;
    case ReportTarget::DrainLine:
        if (ok)
            state.setBox(pool::BoxName::ceTAFiyat, euro);
        state.setBox(pool::BoxName::ceTAMiktar, values.quantity);
        writePricing(state, int(kDrainPricing), values);
        break;
    default:
        return false;
    }
    // Reached only after one of the three kinds above was written.
    state.markChanged(true);
    return true;
}

// A heading's index must fall inside the heading list and a line's index inside the equipment
// list. Otherwise nothing changes and the result is false.
bool togglePageBreak(pool::CalculationState &state, const ReportTarget &target)
{
    if (target.kind == ReportTarget::HeadingPageBreak) {
        if (target.number < 0 || target.number >= state.headings().size())
            return false;
        state.setHeadingPageBreak(target.number, !state.headings().at(target.number).pageBreak);
    } else if (target.kind == ReportTarget::LinePageBreak) {
        if (target.number < 0 || target.number >= state.equipment().size())
            return false;
        EquipmentSlot line = state.equipment().at(target.number);
        // Any nonzero break value becomes 0, and 0 becomes 1.
        line.pageBreak = line.pageBreak ? 0 : 1;
        state.setSlot(target.number, line);
    } else {
        return false;
    }
    state.markChanged(true);
    return true;
}

ReportClickResult handleReportClick(pool::CalculationState &state, const QString &target,
                                    ReportClickHandler &handler)
{
    const ReportTarget t = parseReportTarget(target);
    ReportClickResult result;
    // A product page returns with handled left false, before the guard is taken, and never
    // triggers a rebuild.
    if (t.kind == ReportTarget::ProductPage) {
        handler.showProductPage(t.code);
        return result;
    }
    result.handled = true;
    // The guard lives until return, so it spans every edit below and the rebuild request at the
    // end.
    pool::CalculationState::UpdateGuard guard(state);
    // The default anchor brings the view back to the clicked link, for example "#X12".
    QString anchor = u"#"_s + target;
    switch (t.kind) {
    case ReportTarget::EquipmentLine:
    case ReportTarget::PipeRunLine:
    case ReportTarget::DrainLine:
        // A target that names nothing gives no request, so no dialog opens and rebuild stays
        // false.
        if (const std::optional<LineEditRequest> request = lineEditRequest(state, t)) {
            const std::optional<LineEditValues> values = handler.editLine(*request);
            // A cancelled dialog gives no values, and a refused edit returns false. In both cases
            // rebuild stays false.
            result.rebuild = values && applyLineEdit(state, t, *values);
        }
        break;
    case ReportTarget::MechanicalLine:
    case ReportTarget::ElectricalLine:
        result.rebuild =
            handler.editTableLine(t.kind == ReportTarget::ElectricalLine, t.number - 1);
        if (result.rebuild)
            state.markChanged(true);
        break;
    case ReportTarget::HeadingPageBreak:
    case ReportTarget::LinePageBreak:
        // The icon's anchor is "P" + the number of its target.
        anchor = t.kind == ReportTarget::HeadingPageBreak ? u"#"_s + target : u"#P"_s + target;
        result.rebuild = togglePageBreak(state, t);
        break;
    case ReportTarget::DeleteLine:
        result.rebuild = pool::deleteLine(state, t.number);
        // After a deletion the view gets no anchor.
        anchor.clear();
        break;
    default:
        break;
    }
    // The anchor is reported, and the single rebuild requested, only when something changed.
    if (result.rebuild) {
        result.anchor = anchor;
        state.rebuildReport();
    }
    return result;
}

} // namespace offers
