#pragma once

#include "foundation/store/store.h"
#include "platform/dialogs.h"
#include "poolcalc/equipmentslot.h"
#include "poolcalc/selectionparams.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// Product selection of the calculation: selection keys and the group-product
// query, the technical numbers of the products (pump curves, connections,
// inch sizes), candidate lists of the four selector windows with their tests,
// and writing a chosen product into its equipment slot.
namespace pool
{

class CalculationState;

// --- Selection keys -------------------------------------------------------

// The group test of a selection: the tests bound into the group-product query
// and the text that describes them ("(kod like '0101%') or (kod='0105')").
// No tests means every group ("(kod<>'')").
struct GroupCondition {
    QList<GroupCodeCondition> tests;
    QString text;
};

// The condition of a selection key: `explicitList`, or when it is empty the
// value of `keyName` in the selection parameters, split at ","; entries are
// trimmed, empty ones skipped; an entry with "%" or "_" is a pattern. An empty
// result shows keyName + " için sorgu parametreleri tanımlanmamış." and gives
// the condition that matches every group.
GroupCondition buildGroupCondition(const SelectionParameters &selection, const QString &keyName,
                                   const QString &explicitList = QString());

// --- Technical numbers of products ----------------------------------------

// One point of a pump curve.
struct CurvePoint {
    double head = 0; // mSS
    double flow = 0; // m³/h
    bool operator==(const CurvePoint &) const = default;
};
// The curve array holds at most this many points.
constexpr int kMaxCurvePoints = 100;

// The points written in PARAMS: line 1 heads, line 2 flows, items separated by
// "|" ("-" and unreadable items are 0). The longer list gives the number of
// points; at most kMaxCurvePoints are kept.
QList<CurvePoint> parsePumpCurve(const QString &params);
// The curve with points inserted between neighbours whose heads, rounded to
// integers, rise by d > 1: d - 1 points at equal steps of head and flow. The
// written points are always kept; inserted points stop when the array is full.
QList<CurvePoint> densifyCurve(const QList<CurvePoint> &points);

// The inlet of a connections text (first line of PARAMS of filters and
// heaters): "2 x 63 - 2 x 63" gives count 2 and size 63, "1,5" count 1 and
// size 1.5. An unreadable size is 0.
struct Connection {
    int count = 1;
    double size = 0;
};
Connection inletConnection(const QString &params);

// Pipe outer diameter (mm) of a size in inches (0.5 -> 20 ... 16 -> 400);
// 0 for a size that is not in the table.
double inchToMillimetres(double inches);

// --- Catalogue rows ---------------------------------------------------------

// A product as the calculation reads it.
struct CatalogueProduct {
    QString code;
    QString description; // TANIM
    int tur = 0;
    double param1 = 0;
    double param2 = 0;
    QString params;
    double price = 0;       // FIYAT
    double exportPrice = 0; // FIYATENG
    QString unit;           // BIRIM
    double vat = 0;
    double weight = 0;
    double volume = 0;
    int minimumQuantity = 0;

    double priceFor(bool exportPrices) const { return exportPrices ? exportPrice : price; }
};
// The product with this code in the catalogue, or none.
std::optional<CatalogueProduct> findProduct(const QString &code);

// One row of the group-product query whose product and group exist and whose
// product is offered in calculations (TUR >= 1), in query order.
struct LinkedProduct {
    CatalogueProduct product;
    int groupId = 0;
    QString groupCode;
};
QList<LinkedProduct> linkedProducts(const GroupCondition &condition);

// --- Candidates --------------------------------------------------------------

// An entry of the general selector.
struct Candidate {
    QString code;
    QString description; // TANIM through normaliseUnits
    int groupId = 0;
    QString groupCode; // at most 10 characters
    double price = 0;
};
struct PumpCandidate : Candidate {
    double flow = 0; // at the duty point, m³/h
    double head = 0; // at the duty point, mSS
    double count = 0;
    double cost = 0;
};
struct FilterCandidate : Candidate {
    double diameter = 0; // mm
    double surface = 0;  // per filter, m²
    double count = 0;
    double speed = 0; // realized filtration speed, m/h
    double cost = 0;
};
struct HeaterCandidate : Candidate {
    double capacity = 0; // kcal/h per heater
    double count = 0;
    double cost = 0;
};

// Requirements of the three sized selectors.
struct PumpRequirement {
    double head = 0; // H, mSS
    double flow = 0; // Q, m³/h
    // The plant's head against total flow, for the selector's chart.
    QList<CurvePoint> systemCurve;
};
struct FilterRequirement {
    double area = 0; // S, m²
    double flow = 0; // Q, m³/h
    int valveType = 0;
};
enum HeaterKind { ElectricHeater = 0, CoilExchanger = 1, PlateExchanger = 2 };
struct HeaterRequirement {
    double capacity = 0; // C, kcal/h
    int kind = CoilExchanger;
};

// The tests of one product; none when the product does not qualify.
std::optional<PumpCandidate> pumpCandidate(const LinkedProduct &row, const PumpRequirement &req,
                                           bool exportPrices);
std::optional<FilterCandidate> filterCandidate(const LinkedProduct &row,
                                               const FilterRequirement &req, bool exportPrices);
std::optional<HeaterCandidate> heaterCandidate(const LinkedProduct &row,
                                               const HeaterRequirement &req, bool exportPrices);

// Candidate lists in query order (the pump list holds each code once; the
// others a product once per matching group).
QList<PumpCandidate> listPumps(const GroupCondition &condition, const PumpRequirement &req,
                               bool exportPrices);
QList<FilterCandidate> listFilters(const GroupCondition &condition, const FilterRequirement &req,
                                   bool exportPrices);
QList<HeaterCandidate> listHeaters(const GroupCondition &condition, const HeaterRequirement &req,
                                   bool exportPrices);

// --- Role filters of the general selector ----------------------------------

enum RoleFilter {
    NoRoleFilter = 0,
    DosingFilter = 1,       // disinfection systems, dosing pumps
    FlocculationFilter = 2, // flocculation pump
    ValveFilter = 3,        // PARAM1 equals the valve's diameter
    BalanceTankDrainFilter = 5,
    CornerFilter = 6,
    MainDrainFilter = 40,
    ChildDrainFilter = 41,
    MassageDrainFilter = 42,
};
// Whether the general selector lists the product for this role filter, judged
// on the calculation. `valveDiameter` is the diameter a valve role requires.
bool roleAccepts(const CalculationState &state, int roleFilter, const CatalogueProduct &product,
                 double valveDiameter = 0);
// The general selector's list (TUR and role filter applied), in query order.
QList<Candidate> listGeneral(const CalculationState &state, const GroupCondition &condition,
                             int roleFilter, double valveDiameter = 0);

// --- Selector requests -------------------------------------------------------

// "Şartları sağlayan hiç bir kayıt bulunamadı." and its pump, filter and heater forms.
QString nothingFoundMessage(Selector::Kind kind);

// The request of each window: formatted cells, sort values, sorted by the
// window's initial key, with the row of `currentCode` (else the first) current.
Selector::Request generalRequest(const QList<Candidate> &candidates, const QString &title,
                                 const QString &currentCode);
Selector::Request pumpRequest(const QList<PumpCandidate> &candidates, double requiredFlow,
                              const QString &currentCode);
Selector::Request filterRequest(const QList<FilterCandidate> &candidates,
                                const QString &currentCode);
Selector::Request heaterRequest(const QList<HeaterCandidate> &candidates,
                                const QString &currentCode);

// The rows of a request in the order of a sort key (signed 1-based column,
// positive ascending): numbers compare as numbers, texts in Turkish order;
// equal rows keep their order. The window uses it when the key changes.
QList<int> sortedRows(const Selector::Request &request, int sortKey);
// Re-orders the request's rows, codes, group ids and sort values by the key,
// keeping the current row on the same product.
void sortRequest(Selector::Request &request, int sortKey);

// --- The sized selectors ---------------------------------------------------

// What a sized selector returns: the chosen code, group code, technical value
// (pump flow at the duty point, filter diameter, heater capacity) and count.
struct ChosenProduct {
    QString code;
    QString groupCode;
    double technicalValue = 0;
    double count = 0;
};
// Each lists its candidates and shows its window through selector(); with
// nothing listed it shows its message and no window. None when nothing was
// chosen.
std::optional<ChosenProduct> selectPump(const GroupCondition &condition, const PumpRequirement &req,
                                        bool exportPrices, const QString &currentCode);
std::optional<ChosenProduct> selectFilter(const GroupCondition &condition,
                                          const FilterRequirement &req, bool exportPrices,
                                          const QString &currentCode);
std::optional<ChosenProduct> selectHeater(const GroupCondition &condition,
                                          const HeaterRequirement &req, bool exportPrices,
                                          const QString &currentCode);

// --- Writing a product into a slot --------------------------------------------

// The style prefix of equipment captions (followed by the character 2).
QString captionStylePrefix();

struct CaptionStyle {
    QString unitText;   // after the count, e.g. "Adet"
    QString suffixUnit; // e.g. "m³/h"
    QString suffixText; // empty: PARAM1 formatted "#.##"
    bool countPrefix = false;
    bool suffix = false;
    bool takeParam1 = true;
};
// Copies the product of the slot's code into the slot (description, price by
// `exportPrices`, weight, volume, unit, minimum quantity, VAT; PARAM1 as the
// technical value when asked) and returns its caption. A code missing from the
// catalogue empties the slot and gives an empty caption.
QString fillSlotFromProduct(EquipmentSlot &slot, const CaptionStyle &style, bool exportPrices);
// The same for a fixed slot of the calculation; the caption goes to its
// slotCaptions entry and is returned.
QString fillSlotFromProduct(CalculationState &state, int slot, const CaptionStyle &style);

// The general selection of one slot.
struct GeneralSelection {
    int slot = -1; // a fixed slot, or -1 for a free item
    QString title; // window caption
    int roleFilter = NoRoleFilter;
    double valveDiameter = 0; // the diameter of role filter 3
    bool refresh = false;     // rebuild the report after a change
    QString quantityBox;      // the slot's quantity box, empty for none
    GroupCondition condition;
};
// Lists, shows the general selector and writes the choice. Returns whether the
// slot changed. A free item (slot -1) goes to freeItemBuffer() when chosen.
bool selectGeneral(CalculationState &state, const GeneralSelection &selection);

// The free item the last general selection of slot -1 produced; the line-item
// editor appends it and empties it.
EquipmentSlot &freeItemBuffer();

// Whether new products take the export price (the "İhracat Fiyatlarını Kullan"
// check box of the calculation).
bool usesExportPrices(const CalculationState &state);

} // namespace pool
