/*
 * The operations behind the last wizard step, which add equipment the calculation did not choose
 * by itself. Group-tree items pass through the shared free-item buffer: chooseGroupProduct fills
 * it, groupAddEnabled tests it and addGroupItem copies and empties it, so "SEÇ" has to come before
 * "EKLE". Product-list items are built by finderRecord and stored directly, or stored again under
 * the user group "Z" when the product is already listed. Typed items get their price converted to
 * euros first. Every addition goes through storeSlot and is followed by a report rebuild, while
 * the exchange functions route the line tables or the equipment list to the file writers and
 * readers.
 */
#include "offers/otheritems.h"

#include "catalogue/grouptree.h"
#include "foundation/store/memorytable.h"
#include "foundation/store/store.h"
#include "foundation/text.h"
#include "platform/dialogs.h"
#include "poolcalc/calculationstate.h"
#include "poolcalc/prices.h"
#include "poolcalc/selection.h"

using namespace Qt::StringLiterals;

namespace offers
{

namespace
{

// userGroupName cuts every typed group or subgroup name to this many characters.
constexpr int kGroupNameLength = 120;
// Typed items and regrouped product-list items share this group code.
const QString kUserGroupCode = u"Z"_s;

// The style of the product label: the equipment captions' own.
QString productLabel(const EquipmentSlot &item)
{
    return pool::captionStylePrefix() + normaliseUnits(item.description);
}

} // namespace

QString duplicateItemMessage()
{
    return u"Seçtiğiniz eleman daha önce listeye eklemiş. Lütfen kontrol ediniz."_s;
}

// --- Group tree ----------------------------------------------------------------------------

QString groupSelectorTitle(const QString &caption)
{
    return u"\""_s + caption + u"\" seçiniz"_s;
}

QString groupSelectionCode(const catalogue::GroupNode &node)
{
    // For example, a node "12" with children gives "12%" so its subgroups are listed too, while a
    // leaf "1203" stays "1203".
    return node.hasChildren ? node.code + u"%"_s : node.code;
}

bool chooseGroupProduct(pool::CalculationState &state, const catalogue::GroupNode &node,
                        GroupItemFields &fields)
{
    // The buffer is emptied before the selector opens, so a cancelled choice leaves no earlier
    // product that groupAddEnabled would still accept.
    EquipmentSlot &buffer = pool::freeItemBuffer();
    buffer = EquipmentSlot();
    fields.product.clear();
    pool::GeneralSelection selection;
    selection.slot = -1;
    selection.title = groupSelectorTitle(node.caption);
    selection.condition = pool::buildGroupCondition(state.selection(), u"kod"_s,
                                                    groupSelectionCode(node));
    // Both are needed: the selector may be accepted without putting a product into the buffer.
    if (!pool::selectGeneral(state, selection) || !buffer.isChosen())
        return false;
    // Duplicates are found by product code in the equipment list, and emptying the buffer keeps
    // "EKLE" disabled afterwards.
    if (state.findByProductCode(buffer.productCode) >= 0) {
        dialogs().showInfo(duplicateItemMessage());
        buffer = EquipmentSlot();
        return false;
    }
    fields.unit = buffer.unit;
    fields.vatRate = buffer.vatRate;
    fields.product = productLabel(buffer);
    return true;
}

bool groupAddEnabled(const GroupItemFields &fields)
{
    return pool::freeItemBuffer().isChosen() && fields.quantity > 0;
}

bool addGroupItem(pool::CalculationState &state, GroupItemFields &fields)
{
    if (!groupAddEnabled(fields))
        return false;
    EquipmentSlot &buffer = pool::freeItemBuffer();
    // The copy is taken before the buffer and label are reset, so they are reset even when the
    // duplicate check below refuses the item.
    EquipmentSlot item = buffer;
    buffer = EquipmentSlot();
    fields.product.clear();
    // Checked again because the same product may have reached the list after "SEÇ".
    if (state.findByProductCode(item.productCode) >= 0) {
        dialogs().showInfo(duplicateItemMessage());
        return false;
    }
    item.kind = EquipmentSlot::kGroupTreeItem;
    item.quantity = fields.quantity;
    item.unit = fields.unit.left(10);
    item.vatRate = fields.vatRate;
    item.discount = 0;
    item.discountKind = 0;
    item.groupName.clear();
    item.subgroupName.clear();
    item.pageBreak = 0;
    state.storeSlot(item);
    // Resetting the quantity disables "EKLE" until a new quantity is typed.
    fields.quantity = 0;
    state.rebuildReport();
    return true;
}

// --- Product list -----------------------------------------------------------------------------

int findCatalogueLine(const QList<catalogue::CatalogueLine> &lines, const QString &typed,
                      bool byCode)
{
    // Without this check an empty text would match the first row, since every string begins with
    // an empty one.
    if (typed.isEmpty())
        return -1;
    // Names compare without case the Turkish way (i/İ, ı/I).
    const QString wanted = toTurkishUpper(typed);
    for (int r = 0; r < lines.size(); ++r) {
        const catalogue::CatalogueLine &l = lines.at(r);
        // By code the stored code is compared unchanged against the upper-cased text: "pm" becomes
        // "PM" and matches "PM-100" but not "pm-100". Rows are tried in list order, so the first
        // match wins.
        if ((byCode ? l.code : toTurkishUpper(l.name)).startsWith(wanted))
            return r;
    }
    return -1;
}

bool finderAddEnabled(qsizetype productCount, double quantity)
{
    return productCount > 0 && quantity > 0;
}

EquipmentSlot finderRecord(const catalogue::CatalogueLine &product, double quantity,
                           const QString &groupCode, bool exportPrices)
{
    EquipmentSlot r;
    r.kind = EquipmentSlot::kFinderItem;
    // The group code is cut to the catalogue's group code length and the product code to 20
    // characters.
    r.groupCode = groupCode.left(catalogue::kGroupCodeLength);
    r.productCode = product.code.left(20);
    r.quantity = quantity;
    r.unit = product.unit.left(10);
    r.description = product.name;
    r.unitPrice = product.priceFor(exportPrices);
    r.vatRate = product.vatRate;
    r.weight = product.weight;
    r.volume = product.volume;
    r.minimumQuantity = product.minimumQuantity;
    r.discount = 0;
    r.discountKind = 0;
    return r;
}

QString userGroupName(const QString &typed)
{
    return toTurkishUpper(typed.simplified()).left(kGroupNameLength);
}

FinderAdd addFinderProduct(pool::CalculationState &state, const catalogue::CatalogueLine &product,
                           double quantity)
{
    const QString groupCode = catalogue::productGroupCode(
        catalogueStore(), product.code,
        state.selection().reportText(u"RAPOR_EKONOMIK"_s).trimmed());
    EquipmentSlot record =
        finderRecord(product, quantity, groupCode, pool::usesExportPrices(state));
    // A product not yet listed is stored without any question.
    if (state.findByProductCode(record.productCode) < 0) {
        state.storeSlot(record);
        state.rebuildReport();
        return FinderAdd::Added;
    }
    if (!dialogs().askYesNo(u"Seçtiğiniz eleman daha önce listeye eklemiş. Yeni bir gruba eklemek "
                            u"ister misiniz?"_s))
        return FinderAdd::NotAdded;
    const std::optional<QString> typed =
        dialogs().inputText(u"Grup Adı Girişi"_s, u"Grup Adı"_s, QString());
    // A cancelled dialog and a name that is blank both end as an empty name; "  pompa   odası "
    // becomes "POMPA ODASI".
    const QString name = typed ? userGroupName(*typed) : QString();
    if (name.isEmpty())
        return FinderAdd::NotAdded;
    // Only kind and grouping change, so the product code, price and other catalogue values of the
    // record stay as built above.
    record.kind = EquipmentSlot::kUserItem;
    record.groupCode = kUserGroupCode;
    record.groupName = name;
    record.subgroupName.clear();
    state.storeSlot(record);
    state.rebuildReport();
    return FinderAdd::Regrouped;
}

// --- User-defined items -------------------------------------------------------------------------

bool userAddEnabled(const UserItemFields &f)
{
    // Group names are trimmed before the "-1" test; a blank subgroup is allowed.
    return !f.description.trimmed().isEmpty() && f.quantity > 0 && f.price > 0 &&
           !f.group.trimmed().isEmpty() && f.group.trimmed() != u"-1"_s &&
           f.subgroup.trimmed() != u"-1"_s;
}

bool addUserItem(pool::CalculationState &state, UserItemFields &fields)
{
    if (!userAddEnabled(fields))
        return false;
    bool converted = false;
    // The typed price is in the report currency; converted stays false when no rate is available.
    const double euros = PriceSettings::fromCalculation(state).euroPrice(fields.price, &converted);
    if (!converted) {
        // Without a rate the typed price would be lost: the item waits for one.
        dialogs().showInfo(conversionRateMessage());
        return false;
    }
    EquipmentSlot item;
    item.kind = EquipmentSlot::kUserItem;
    item.groupCode = kUserGroupCode;
    item.groupName = userGroupName(fields.group);
    item.subgroupName = userGroupName(fields.subgroup);
    item.quantity = fields.quantity;
    item.unit = fields.unit.left(10);
    item.description = fields.description.left(255);
    item.unitPrice = euros;
    item.vatRate = fields.vatRate;
    state.storeSlot(item);
    // Quantity, unit, VAT and group names are kept, so several items of one group can be typed in
    // a row.
    fields.description.clear();
    fields.price = 0;
    state.rebuildReport();
    return true;
}

QStringList userGroupChoices(const QList<catalogue::GroupNode> &nodes)
{
    QStringList choices;
    for (const catalogue::GroupNode &n : nodes) {
        // Only depths 0 and 1 become entries; deeper nodes are skipped.
        if (n.depth == 0)
            choices << normaliseUnits(toTurkishTitle(n.caption));
        else if (n.depth == 1)
            choices << u"\t"_s + normaliseUnits(toTurkishTitle(n.caption));
    }
    return choices;
}

void chooseUserGroup(const QStringList &choices, int entry, UserItemFields &fields)
{
    // An entry out of range leaves the fields unchanged.
    if (entry < 0 || entry >= choices.size())
        return;
    const QString chosen = choices.at(entry);
    if (!chosen.startsWith(u'\t')) {
        fields.group = chosen;
        fields.subgroup.clear();
        return;
    }
    fields.subgroup = chosen.mid(1);
    // Walks upward to the nearest entry without a tab: with choices "Pompa", "\tFiltre" and entry
    // 1, the subgroup becomes "Filtre" and the group "Pompa".
    for (int i = entry - 1; i >= 0; --i) {
        if (!choices.at(i).startsWith(u'\t')) {
            fields.group = choices.at(i);
            return;
        }
    }
}

bool writeOtherItemsFile(const pool::CalculationState &state, ExchangeKind kind)
{
    switch (kind) {
    case ExchangeKind::MechanicalLines:
        return writeLinesToFile(memoryTables().TBMEKANIK, kind);
    case ExchangeKind::ElectricalLines:
        return writeLinesToFile(memoryTables().TBELK, kind);
    case ExchangeKind::CalculationItems:
        return writeItemsToFile(state.equipment(), kind);
    // Any other kind writes nothing and reports false.
    default:
        return false;
    }
}

bool readOtherItemsFile(pool::CalculationState &state, ExchangeKind kind)
{
    // The guard lives to the end of the function, so it spans the reading, the appending and the
    // report rebuild.
    pool::CalculationState::UpdateGuard guard(state);
    bool added = false;
    switch (kind) {
    case ExchangeKind::MechanicalLines:
        added = readLinesFromFile(memoryTables().TBMEKANIK, kind);
        break;
    case ExchangeKind::ElectricalLines:
        added = readLinesFromFile(memoryTables().TBELK, kind);
        break;
    case ExchangeKind::CalculationItems: {
        QList<EquipmentSlot> items;
        added = readItemsFromFile(items, kind);
        // Read items go in through appendItem, one by one, with no duplicate check.
        for (const EquipmentSlot &item : std::as_const(items))
            state.appendItem(item);
        break;
    }
    default:
        return false;
    }
    // When nothing was added, the changed flag and the report are left as they were.
    if (added) {
        state.markChanged(true);
        state.rebuildReport();
    }
    return added;
}

} // namespace offers
