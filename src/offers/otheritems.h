#pragma once

#include "catalogue/cataloguelines.h"
#include "offers/exchangefile.h"
#include "poolcalc/equipmentslot.h"

#include <QList>
#include <QString>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace pool
{
class CalculationState;
}

// The last step of the calculation wizard ("Diğerleri"): what the calculation
// did not choose by itself is added here, from the catalogue's group tree,
// from the product list, or typed by the user. The window holds the fields
// below and hands them to these operations, which add to the equipment list.
namespace offers
{

// "Seçtiğiniz eleman daha önce listeye eklemiş. Lütfen kontrol ediniz."
QString duplicateItemMessage();

// --- Group tree ----------------------------------------------------------------

// The general selector's title for a node: its caption between double quotes
// followed by " seçiniz".
QString groupSelectorTitle(const QString &caption);
// The group code the selector lists: the node's code, followed by "%" when
// the node has children so that all its subgroups are included.
QString groupSelectionCode(const catalogue::GroupNode &node);

// The fields of the group tree's item: quantity `ceMiktar`, VAT `ceDigerKDV`,
// unit label `lbDigerBirim` and the label of the chosen product.
struct GroupItemFields {
    double quantity = 0;
    double vatRate = 0;
    QString unit;
    QString product; // a caption with the equipment caption style
};

// "SEÇ": empties the free-item buffer and the product label, lets the user
// choose one product of the node's groups and keeps it in the buffer. A
// product already in the equipment list is refused with its message and the
// buffer emptied again; otherwise its unit and VAT fill the fields. Returns
// whether the buffer holds a product.
bool chooseGroupProduct(pool::CalculationState &state, const catalogue::GroupNode &node,
                        GroupItemFields &fields);
// "EKLE" is enabled while the buffer holds a product and the quantity is above 0.
bool groupAddEnabled(const GroupItemFields &fields);
// "EKLE": appends the buffer as an item of kind 104 with the fields'
// quantity, unit and VAT, no discount, group names or page break; empties the
// buffer, the quantity and the label and rebuilds the report. A product that
// reached the list in the meantime is refused like in "SEÇ". Returns whether
// an item was appended.
bool addGroupItem(pool::CalculationState &state, GroupItemFields &fields);

// --- Product list ----------------------------------------------------------------

// Row of the first product whose code begins with the typed text upper-cased
// (by code), or whose name begins with the text without case, Turkish
// letters included (by name); -1 for an empty text or no match.
int findCatalogueLine(const QList<catalogue::CatalogueLine> &lines, const QString &typed,
                      bool byCode);
// "EKLE" of the product list is enabled while the catalogue has products and
// the quantity `ceUrunMik` is above 0.
bool finderAddEnabled(qsizetype productCount, double quantity);
// The record of a listed product: kind 103, the given group code, the
// product's code, unit, description, price (FIYATENG with export prices),
// VAT, weight, volume and minimum quantity, no discount.
EquipmentSlot finderRecord(const catalogue::CatalogueLine &product, double quantity,
                           const QString &groupCode, bool exportPrices);
// A group name typed by the user: trimmed, runs of blanks reduced to one,
// upper-cased (Turkish) and cut to 120 characters.
QString userGroupName(const QString &typed);

enum class FinderAdd { Added, Regrouped, NotAdded };
// "EKLE" of the product list. A product not yet in the list is appended as
// kind 103 under the group it is listed in (the first linked group whose code
// does not begin with the `RAPOR_EKONOMIK` prefix, else the first linked
// group). A listed one is offered a user-named group ("Grup Adı Girişi"): on
// yes and a name that is not empty, the same record goes in again as kind 105
// under group "Z" with that name. The report is rebuilt after an addition.
FinderAdd addFinderProduct(pool::CalculationState &state, const catalogue::CatalogueLine &product,
                           double quantity);

// --- User-defined items ---------------------------------------------------------------

// The fields of "KULLANICI TARAFINDAN TANIMLANAN ELEMANLAR": `edDiger`,
// `ceMik1`, `edBirim1`, `ceFiyat1` (in the report currency), `ceuserkdv`,
// `edGrup1`, `edGrup2`.
struct UserItemFields {
    QString description;
    double quantity = 0;
    QString unit = u"Adet"_s;
    double price = 0;
    double vatRate = 18;
    QString group;
    QString subgroup;
};
// "EKLE" (`btnDiger`) is enabled when the description is not blank, quantity
// and price are above 0, the group is not blank and neither group name is "-1".
bool userAddEnabled(const UserItemFields &fields);
// "EKLE": appends an item of kind 105 under group "Z" with the two group
// names (see userGroupName), no product code, the fields' quantity, unit,
// description and VAT, the price in euros and no discount, weight or volume;
// clears the description and the price and rebuilds the report. A price that
// cannot be converted (zero rate) is refused with the conversion message and
// nothing is added. Returns whether an item was appended.
bool addUserItem(pool::CalculationState &state, UserItemFields &fields);

// The entries of the group chooser ("Seç"): every top-level node and below
// each its second-level nodes preceded by a tab, through toTurkishTitle and
// normaliseUnits.
QStringList userGroupChoices(const QList<catalogue::GroupNode> &nodes);
// An accepted entry: a top-level one fills the group and empties the
// subgroup; a second-level one fills the subgroup with its text and the
// group with the nearest top-level entry above it.
void chooseUserGroup(const QStringList &choices, int entry, UserItemFields &fields);

// "Ver" of "Diğerleri": the mechanical lines (".hoe"), the electrical lines
// (".hie") or the user-defined items (".hus") of the calculation written to a
// file the user names. True when a file was written.
bool writeOtherItemsFile(const pool::CalculationState &state, ExchangeKind kind);
// "Al": the same read from a file the user picks (lines replace or follow the
// table's as the user answers; items are appended, duplicates included).
// What was added marks the calculation changed and rebuilds its report.
// True when something was added.
bool readOtherItemsFile(pool::CalculationState &state, ExchangeKind kind);

} // namespace offers
