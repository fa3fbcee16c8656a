#pragma once

#include "poolcalc/calculationnames.h"
#include "poolcalc/customer.h"
#include "poolcalc/equipmentroles.h"
#include "poolcalc/equipmentslot.h"
#include "poolcalc/hydraulicsettings.h"
#include "poolcalc/poolparameters.h"
#include "poolcalc/selectionparams.h"
#include "poolcalc/wizardsections.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>

namespace pool
{

// The largest total circulation flow the flow box takes, in m³/h.
inline constexpr double kMaximumTotalFlow = 100000;

// A numeric box of the calculation window: its name, initial value and range.
struct BoxDef {
    QString name;
    double initial = 0;
    double minimum = 0;
    double maximum = 0; // no range when maximum <= minimum
    bool alwaysReadOnly = false;
};
// Every numeric box, in a fixed order (the order of the command line output).
const QList<BoxDef> &boxDefinitions();

// An option list of the calculation window with its items and initial choice.
struct ListDef {
    QString name;
    QStringList items;
    int initial = 0;
};
const QList<ListDef> &listDefinitions();

// The boxes of one pipe row.
struct PipeRowBoxes {
    QString share, flow, velocity, diameter, length, lines, minLines, price;
    double defaultShare = 0;
    double defaultVelocity = 0;
};
// Rows 1 to 4 of the main pool, then child rows 2 and 3, then massage rows 2 and 3.
enum PipeScope { PipesAll = 0, PipesMain = 1, PipesChild = 2, PipesMassage = 3 };
const QList<PipeRowBoxes> &pipeRows();
const PipeRowBoxes &pipeRow(PipeScope pool, int row); // pool main/child/massage, row 1..4

// The quantity box that shows a fixed slot, empty when it has none. For the
// tabbed pages (lamps, ladders, other valves, disinfection) the box of that tab.
QString quantityBoxOfSlot(int slot);

// The shares of the circulation flow per pool.
struct PoolShares {
    double main = 1;
    double child = 0;
    double massage = 0;
};

// The pool summary of the "HAVUZ PARAMETRELERİ" section.
struct PoolSummaryRow {
    QString label, surface, volume, perimeter;
};
struct PoolSummary {
    QList<PoolSummaryRow> rows; // main, then child and massage when present
    bool hasTotals = false;     // a totals row under a rule
    PoolSummaryRow totals;
    QString overflowText;     // "Skimmerli", "Üstten", "Yandan"
    QString constructionText; // "Liner Havuz", "Beton Havuz"
    QString filterText;       // "Çok Katmanlı", "Tek Katmanlı"
    QString methodText;
};

// The pricing of an offer line with no catalogue product behind it (a pipe
// run or the vertical overflow drain): the 40-byte record of the offer file.
struct LinePricing {
    static constexpr int kSize = 40;
    quint8 discountKind = 0; // 0 percent, 1 amount
    double discount = 0;
    double vatRate = 18;
    double weight = 0;
    double volume = 0;

    QByteArray toBytes() const;
    static LinePricing fromBytes(const char *data); // reads kSize bytes
    bool operator==(const LinePricing &) const = default;
};

// One entry of the report's heading list: the text (at most 255 characters),
// whether the last build showed it and whether a page starts before it.
struct ReportHeading {
    QString text;
    bool seen = false;
    bool pageBreak = false;
    bool operator==(const ReportHeading &) const = default;
};

// The register of saved calculations as far as the calculation needs it.
class CalculationRegister
{
public:
    virtual ~CalculationRegister() = default;
    // Deletes the register row of a calculation that was never saved.
    virtual void removeRow(int number) = 0;
};

// What the calculation asks of its surroundings; every hook may be left empty.
struct CalculationHooks {
    std::function<void()> rebuildReport;
    // Writes the offer file; false when it was not written.
    std::function<bool()> save;
    // Rows of the mechanical and electrical line tables.
    std::function<int()> mechanicalRowCount;
    std::function<int()> electricalRowCount;
    // Moves the input focus to a control (a rate box the report needs first).
    std::function<void(const QString &)> focusControl;
    // "Taşma Sistemi Değiştir": the arrangement the user picks (0 side weir,
    // 1 top overflow, 2 skimmers) starting from `current`; none when cancelled.
    std::function<std::optional<int>(int current)> chooseOverflowSystem;
};

// The messages of a negative value typed into a quantity box and into a
// velocity box of the wizard; the box keeps its value.
QString negativeQuantityMessage();
QString negativeVelocityMessage();

// The calculation: pool block, every box, list, caption, section and button
// state of the wizard, the equipment list and the selection parameters, with
// the operations that keep them consistent. The window shows it; a program
// write of a box never calls back into the operations.
class CalculationState
{
public:
    // A fresh calculation with the defaults of a new window.
    CalculationState();

    // --- Creation -------------------------------------------------------
    // Creating the window: defaults, the 103 empty slots, "secim.ini" and the
    // offer texts from the data folder (an empty folder reads nothing), the
    // new-calculation defaults; `changed` is cleared.
    void create(const QString &dataFolder, const QDate &today = QDate::currentDate());
    // Builds the pool block from the dialog input and initialises the wizard
    // for a new pool; `changed` is set.
    void startNew(const PoolParametersInput &input);
    // A new calculation for a register row that was just appended: its number,
    // tracking code (cut to 25 characters) and customer name, then startNew.
    void startNewForRow(const PoolParametersInput &input, int rowNumber,
                        const QString &trackingCode, const QString &customerName);
    // Initialises the wizard for the current pool block; with `loading` the
    // steps that only a new calculation takes are skipped.
    void initialiseForPool(bool loading);

    // --- Data -------------------------------------------------------------
    struct TabStrip {
        int current = 0;
        int visibleCount = 1;
    };
    const PoolParameters &params() const { return m_params; }
    const QString &poolTypeText() const { return m_poolTypeText; }
    const std::array<double, 3> &circulationFlows() const { return m_circulationFlows; }
    // The fixed slots (0..102), then the items the user added.
    const QList<EquipmentSlot> &equipment() const { return m_equipment; }
    const SelectionParameters &selection() const { return m_selection; }
    const std::array<int, 5> &disinfectionChoice() const { return m_disinfectionChoice; }
    const QHash<QString, QString> &offerTexts() const { return m_offerTexts; } // by caption
    const Customer &customer() const { return m_customer; }
    // edTakip, Memo1..Memo8, edDS1..edDS5, ...
    const QHash<QString, QString> &texts() const { return m_texts; }
    // Pricing of pipe runs 1 to 8 (entries 0..7) and of the vertical overflow
    // drain (entry 8).
    const std::array<LinePricing, 9> &linePricing() const { return m_linePricing; }
    const QList<ReportHeading> &headings() const { return m_headings; }
    const std::array<QString, EquipmentSlot::kFixedSlotCount> &slotCaptions() const
    {
        return m_slotCaptions;
    }
    const std::array<bool, EquipmentSlot::kFixedSlotCount> &slotButtonEnabled() const
    {
        return m_slotButtonEnabled;
    }
    // Other captions and headings by control name.
    const QHash<QString, QString> &captions() const { return m_captions; }
    const QHash<QString, bool> &controlVisible() const { return m_controlVisible; }
    const QHash<QString, bool> &controlEnabled() const { return m_controlEnabled; }
    // "kuvars", "lamba", "dezenfeksiyon", "vana", "merdiven"
    const QHash<QString, TabStrip> &tabs() const { return m_tabs; }
    TabStrip tabStrip(const QString &strip) const { return m_tabs.value(strip); }
    bool changed() const { return m_changed; }
    // A new calculation that nothing was done to since it was made.
    bool untouched() const { return m_untouched; }
    bool neverSaved() const { return m_neverSaved; }
    bool loading() const { return m_loading; }
    int currentSection() const { return m_currentSection; }
    int registerNumber() const { return m_registerNumber; }
    const QString &filePath() const { return m_filePath; }
    const QString &statusText() const { return m_statusText; }
    const CalculationHooks &hooks() const { return m_hooks; }
    // The settings of the head loss model (water, pipe class, equipment losses).
    const HydraulicSettings &hydraulicSettings() const { return m_hydraulicSettings; }
    CalculationRegister *calculationRegister() const { return m_calculationRegister; }

    // --- Program writes of the data (no change reaction) ------------------
    void setPoolParameters(const PoolParameters &params) { m_params = params; }
    void setPoolTypeText(const QString &text) { m_poolTypeText = text; }
    void setCirculationFlows(const std::array<double, 3> &flows) { m_circulationFlows = flows; }
    // Replaces record `index` of the equipment list (a fixed slot or an item).
    void setSlot(int index, const EquipmentSlot &record);
    // Appends an item after the fixed slots and the items already there.
    void appendItem(const EquipmentSlot &record) { m_equipment.append(record); }
    void removeItem(int index);
    // Puts a chosen product into `slot`: its code (at most 20 characters),
    // group (10), technical value and count. Returns whether the product code
    // changed.
    bool setSlotProduct(int slot, const QString &code, const QString &groupCode, double parameter,
                        double quantity);
    void setSelectionLines(const QStringList &lines) { m_selection.setLines(lines); }
    void setDisinfectionChoice(int option, int kind);
    void setCustomer(const Customer &customer) { m_customer = customer; }
    // A free text by name as `text` reads it, without the reaction of editText.
    void setText(const QString &name, const QString &text);
    void setOfferText(const QString &caption, const QString &text)
    {
        m_offerTexts.insert(caption, text);
    }
    void setLinePricing(int entry, const LinePricing &pricing);
    void setHeadings(const QList<ReportHeading> &headings) { m_headings = headings; }
    void setHeadingPageBreak(int index, bool on);
    // The report shows heading `text` (cut to 255 characters): the entry is
    // marked seen, appended when the list has none. Returns its index.
    int markHeadingSeen(const QString &text);
    // A report build starts: no heading is seen yet.
    void clearHeadingsSeen();
    void setSlotCaption(int slot, const QString &caption);
    void setSlotButtonEnabled(int slot, bool enabled);
    void setCaption(const QString &control, const QString &text) { m_captions.insert(control, text); }
    void setControlVisible(const QString &control, bool visible)
    {
        m_controlVisible.insert(control, visible);
    }
    void setControlEnabled(const QString &control, bool enabled)
    {
        m_controlEnabled.insert(control, enabled);
    }
    // Sets a tab strip's shown tab and tab count; unlike chooseTab nothing follows.
    void setTabStrip(const QString &strip, const TabStrip &tabs);
    // Shows at least `count` tabs of a tab strip.
    void showTabsUpTo(const QString &strip, int count);
    // Only the flag: the "Değişti" label and the proforma button stay as they are.
    void setChangedFlag(bool flag) { m_changed = flag; }
    void setNeverSaved(bool flag) { m_neverSaved = flag; }
    // While loading, the steps only a new calculation takes are skipped.
    void setLoading(bool flag) { m_loading = flag; }
    void setRegisterNumber(int number) { m_registerNumber = number; }
    void setFilePath(const QString &path) { m_filePath = path; }
    // The calculation was written to (or read from) `path`: not changed, saved
    // once, the proforma button enabled.
    void markSaved(const QString &path);
    void setHooks(const CalculationHooks &hooks) { m_hooks = hooks; }
    // The user changed the head loss settings; they are no part of the offer
    // file, so the calculation does not count as changed.
    void setHydraulicSettings(const HydraulicSettings &settings) { m_hydraulicSettings = settings; }
    void setCalculationRegister(CalculationRegister *reg) { m_calculationRegister = reg; }

    // What an offer file holds of the calculation beside its boxes and lists.
    struct Record {
        PoolParameters params;
        QString poolTypeText;
        std::array<double, 3> circulationFlows{0, 0, 0};
        std::array<int, 5> disinfectionChoice{-1, -1, -1, -1, -1};
        Customer customer;
        QHash<QString, QString> texts;
        QHash<QString, QString> offerTexts;
        std::array<LinePricing, 9> linePricing{};
        QList<ReportHeading> headings;
        QList<EquipmentSlot> equipment;
        std::array<QString, EquipmentSlot::kFixedSlotCount> slotCaptions;
        std::array<bool, EquipmentSlot::kFixedSlotCount> slotButtonEnabled{};
        QHash<QString, QString> captions;
    };
    // The record as the calculation holds it now.
    Record record() const;
    // Takes every part of `record` over at once (the offer file reader).
    void loadFrom(const Record &record);
    // Initialises the wizard for a loaded pool block; the boxes, lists, the
    // equipment list with its captions and buttons and the captions named in
    // `keptCaptions` keep the values they had before.
    void initialiseLoadedPool(const QStringList &keptCaptions);

    // --- Boxes and lists -------------------------------------------------
    double box(const QString &name) const;
    // A program write (no change reaction); the value is limited to the box's
    // range. Returns whether the value changed.
    bool setBox(const QString &name, double value);
    bool hasBox(const QString &name) const { return m_boxes.contains(name); }
    bool boxReadOnly(const QString &name) const;
    // The user typed `value` and left the box: the box's own reaction runs when
    // the value changed. Returns false for an unknown or read-only box.
    bool editBox(const QString &name, double value);
    int list(const QString &name) const
    {
        Q_ASSERT(ListName::all().contains(name));
        return m_lists.value(name, 0);
    }
    QString listText(const QString &name) const;
    // The user chose another item; the list's reaction runs on a real change.
    bool chooseListItem(const QString &name, int index);
    void setList(const QString &name, int index) { m_lists[name] = index; }
    int listItemCount(const QString &name) const;
    // A free text by name: a customer field (`Customer::fieldName`) or one
    // of `texts`.
    QString text(const QString &name) const;
    // The user typed a free text (customer, tracking code, descriptions);
    // the tracking code is cut to its stored length.
    void editText(const QString &name, const QString &text);
    // The user chose the offer date (`DateEdit1`); an invalid date is refused.
    void editOfferDate(const QDate &date);
    // The user chose tab `index` of a tab strip; the dosing pump boxes follow
    // the disinfection option shown.
    void chooseTab(const QString &strip, int index);
    // The slot the overflow page's product button serves: the skimmer or the
    // overflow grid.
    int overflowSlot() const;
    // The slot of dosing pump `pump` (0..2) of the disinfection option the
    // dosing tab shows.
    int dosingSlot(int pump) const;
    // The disinfection kinds of "secim.ini" (the items of `cbDS`).
    const QStringList &disinfectionKinds() const { return m_dsKinds; }
    bool isVisible(const QString &control) const { return m_controlVisible.value(control, true); }
    bool hasList(const QString &name) const { return m_lists.contains(name); }

    // --- Hydraulics --------------------------------------------------------
    // The flows of the pools and their total. A new calculation passes
    // `always`: the total is applied even when it equals the box's value.
    void computeCirculationFlows(bool always = false);
    void applyTotalFlow(double total, bool fromUser, bool always = false);
    PoolShares computePoolShares() const;
    void applyPumpedFlow(double pumped);
    void defaultFiltrationSpeed();
    void computeRequiredFilterArea();
    void defaultCirculationTimes();
    PoolSummary summary() const;

    // --- Overflow, balance tank, nozzles ----------------------------------
    void applyOverflowLayout();
    void computeOverflowLength();
    void computeBalanceTank();
    void defaultNozzleSurface();
    void countFeedNozzles();
    void countInserts();
    void countTransformers(int tab);

    // --- Heater and pump-dependent state ----------------------------------
    void computeHeaterCapacity();
    void pumpChosen();
    void filterChosen();
    void heaterChosen();
    void sparePumpCount();
    int totalPumps() const;

    // --- Equipment list ----------------------------------------------------
    bool setSlotQuantity(int slot, double value);
    int storeSlot(const EquipmentSlot &record);
    // Index of the first record with exactly this product code, or -1.
    int findByProductCode(const QString &code) const;
    void clearSlots(const QList<int> &slotNumbers);
    bool slotChosen(int slot) const;
    // Enables or disables a valve (or drain) button; a disabled one shows its
    // hint and, with `clearWhenDisabled`, loses its product.
    void applyValveRule(int slot, bool enabled, bool clearWhenDisabled);
    // Whether a valve's button may be enabled now (pipes, pumps, heater);
    // the filter valves (slot 84) follow the filter's own rule.
    bool valveRuleHolds(int slot) const;

    // --- Sections and navigation -----------------------------------------
    bool sectionVisible(int section) const;
    void showSection(int section);
    void hideSection(int section);
    bool sectionDone(int section) const;
    QStringList stepListTexts() const; // entry n starts with the character code n
    void goToSection(int index, bool onlyIfVisible);
    void next();
    void back();
    bool backEnabled() const { return m_backEnabled; }
    bool nextEnabled() const { return m_nextEnabled; }

    // --- Changed flag, caption, closing ----------------------------------
    void markChanged(bool flag);
    QString windowCaption() const;
    // "Kapat": asks about unsaved changes; returns whether the window closes.
    // A window that closes unsaved and was never saved removes its register row.
    bool requestClose();

    // Report rebuilds are held back while a guard lives and run once at the
    // end of the outermost guard when one was asked for.
    class UpdateGuard
    {
    public:
        explicit UpdateGuard(CalculationState &s) : m_state(s) { ++m_state.m_guardDepth; }
        ~UpdateGuard();
        UpdateGuard(const UpdateGuard &) = delete;
        UpdateGuard &operator=(const UpdateGuard &) = delete;

    private:
        CalculationState &m_state;
    };
    void rebuildReport();
    int reportBuilds() const { return m_reportBuilds; }

private:
    void resetBoxesAndLists();
    void setPipeDefaults();
    void clearOneSlot(int slot, QList<int> &pending);
    void setQuantityBox(int slot, double value);
    bool hasOverflowChannel() const { return !m_params.hasSkimmers(); }
    double tolerantCeil(double x) const;
    void writeGridValue(double grid);

    PoolParameters m_params;
    QString m_poolTypeText;
    std::array<double, 3> m_circulationFlows{0, 0, 0};
    QList<EquipmentSlot> m_equipment;
    SelectionParameters m_selection;
    std::array<int, 5> m_disinfectionChoice{-1, -1, -1, -1, -1};
    QHash<QString, QString> m_offerTexts;
    Customer m_customer;
    QHash<QString, QString> m_texts;
    std::array<LinePricing, 9> m_linePricing{};
    QList<ReportHeading> m_headings;
    std::array<QString, EquipmentSlot::kFixedSlotCount> m_slotCaptions;
    std::array<bool, EquipmentSlot::kFixedSlotCount> m_slotButtonEnabled{};
    QHash<QString, QString> m_captions;
    QHash<QString, bool> m_controlVisible;
    QHash<QString, bool> m_controlEnabled;
    QHash<QString, TabStrip> m_tabs;
    bool m_changed = false;
    bool m_untouched = false;
    bool m_neverSaved = true;
    bool m_loading = false;
    int m_currentSection = 1;
    int m_registerNumber = 0;
    QString m_filePath;
    QString m_statusText;
    CalculationHooks m_hooks;
    HydraulicSettings m_hydraulicSettings;
    CalculationRegister *m_calculationRegister = nullptr;

    QHash<QString, double> m_boxes;
    QHash<QString, int> m_lists;
    QStringList m_dsKinds;
    int m_guardDepth = 0;
    bool m_rebuildPending = false;
    int m_reportBuilds = 0;
    bool m_backEnabled = false;
    bool m_nextEnabled = true;
    std::array<bool, kSectionCount + 1> m_sectionVisible{};
};

} // namespace pool
