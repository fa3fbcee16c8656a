// Fixed tables of the calculation: boxes, lists, pipe rows, quantity boxes of
// the equipment slots.
#include "foundation/text.h"
#include "poolcalc/calculationstate.h"

using namespace Qt::StringLiterals;

namespace pool
{

namespace
{

// Order matters: pipeRow finds rows by position, with main rows 1 to 4 at indexes 0 to 3, child
// rows 2 and 3 at 4 and 5, and massage rows 2 and 3 at 6 and 7.
QList<PipeRowBoxes> makePipeRows()
{
    QList<PipeRowBoxes> rows;
    // Default share and velocity of main rows 1 to 4, read at index r - 1; row 2, for example,
    // gets share 50 and velocity 1.5.
    const double shares[4] = {100, 50, 100, 100};
    const double speeds[4] = {1.5, 1.5, 2.5, 1.0};
    for (int r = 1; r <= 4; ++r) {
        const QString d = QString::number(r);
        rows.append({"ceOran" + d, "ceDebi" + d, "cehiz" + d, "ceBoru" + d, "ceUz" + d, "ceHat" + d,
                     "ceMinHat" + d, "ceBoruFiyat" + d, shares[r - 1], speeds[r - 1]});
    }
    // These names are used exactly as written as box keys, so their mixed capitals (cecDebi2
    // beside cecdebi3) must stay as they are or lookups by name will miss.
    rows.append({u"ceCOran2"_s, u"cecDebi2"_s, u"cechiz2"_s, u"cecBoru2"_s, u"cecUz2"_s,
                 u"cecHat2"_s, u"cecminhat2"_s, u"cecBoruFiyat2"_s, 50, 1.5});
    rows.append({u"cecoran3"_s, u"cecdebi3"_s, u"cechiz3"_s, u"cecBoru3"_s, u"ceCUz3"_s,
                 u"cecHat3"_s, u"cecminhat3"_s, u"cecBoruFiyat3"_s, 100, 2.5});
    rows.append({u"cemOran2"_s, u"cemDebi2"_s, u"cemhiz2"_s, u"cemBoru2"_s, u"cemUz2"_s,
                 u"cemHat2"_s, u"cemminhat2"_s, u"cemBoruFiyat2"_s, 50, 1.5});
    rows.append({u"cemOran3"_s, u"cemDebi3"_s, u"cemhiz3"_s, u"cemBoru3"_s, u"cemUz3"_s,
                 u"cemHat3"_s, u"cemminhat3"_s, u"cemBoruFiyat3"_s, 100, 2.5});
    return rows;
}

// Boxes are appended in the fixed order that boxDefinitions hands out. add defaults to initial 0
// with no range (hi 0 is not above lo 0) and editable; ro adds a read-only box with no range.
QList<BoxDef> makeBoxes()
{
    QList<BoxDef> b;
    const auto add = [&](const char *name, double initial = 0, double lo = 0, double hi = 0,
                         bool ro = false) {
        b.append({u(name), initial, lo, hi, ro});
    };
    const auto ro = [&](const char *name) { add(name, 0, 0, 0, true); };
    // Circulation and pump
    add("ceSS", 6);
    add("ceSsCocuk", 6);
    add("ceSSMasaj", 6);
    // Starts at 14 and is held between 5 and 20.
    add("cePB", 14, 5, 20);
    // No plant circulates more than this: an absurd flow is refused at the box.
    add("ceilkdebi", 14, 0, kMaximumTotalFlow);
    ro("cessnew");
    ro("cessnewc");
    ro("cessnewm");
    add("ceYedekPompa", 0, 0, 1000);
    // Filter
    add("ceFH", 1, 1, 50);
    ro("ceDEBI");
    ro("ceFA");
    ro("cefhnew");
    add("ceDengeTanki");
    // Nozzles
    add("ceNozulm2");
    add("ceNozul");
    add("ceVakumNozulu");
    ro("ceBetonAraParcasi");
    // Heater
    add("ceSicaklikFarki", 17, 0, 100);
    add("ceRejimeGirmeSuresi", 36);
    add("ceIsiticiSure", 12, 0, 24); // hours a day
    ro("ceIsiticiKapasite");
    // Pipes
    for (const PipeRowBoxes &r : pipeRows()) {
        // Only the share has a range (0 to 100). Flow, diameter and minimum lines are read-only,
        // and every pipe box starts at 0 here, whatever the row's defaultShare and defaultVelocity
        // are.
        b.append({r.share, 0, 0, 100, false});
        b.append({r.flow, 0, 0, 0, true});
        b.append({r.velocity, 0, 0, 0, false});
        b.append({r.diameter, 0, 0, 0, true});
        b.append({r.length, 0, 0, 0, false});
        b.append({r.lines, 0, 0, 0, false});
        b.append({r.minLines, 0, 0, 0, true});
        b.append({r.price, 0, 0, 0, false});
    }
    add("ceTAMiktar");
    add("ceTAFiyat");
    // Overflow, drains
    add("ceizgara");
    add("cekose45");
    add("cekose90");
    ro("ceprofil");
    add("ceSevReg");
    add("ceDipSuz");
    add("cecdipsuz");
    add("cemdipsuz");
    add("ceDTDipSuz");
    // Filter media
    for (const char *m : {"ceKuvars1", "ceKuvars2", "ceKuvars3", "ceAntrasit", "ceZeolit"})
        add(m);
    // Lamps, ladders, disinfection, other valves
    for (int i = 1; i <= 5; ++i)
        b.append({"ceLamba" + QString::number(i)});
    for (int i = 1; i <= 5; ++i)
        b.append({"ceTrafo" + QString::number(i)});
    for (int i = 1; i <= 5; ++i)
        b.append({"ceMerdiven" + QString::number(i)});
    for (int i = 1; i <= 5; ++i)
        b.append({"ceDS" + QString::number(i)});
    add("ceDP1");
    add("ceDP2");
    add("ceDP3");
    add("ceFlok");
    for (int i = 1; i <= 10; ++i)
        b.append({"ceVana" + QString::number(i)});
    // Valve sections (read-only counts)
    for (const char *v :
         {"cevh1",  "cevh2",  "cevh3",  "cevh4",  "cevp1",  "cevp2", "cevp3",  "cevp4",
          "cevd1",  "cevd2",  "cevd3",  "cevf1",  "cevi1",  "cevi2", "cevhc1", "cevhc2",
          "cevhc3", "cevhc4", "cevhm1", "cevhm2", "cevhm3", "cevhm4"})
        ro(v);
    // Accessories
    for (const char *a :
         {"ceSupurge", "ceHortum1", "ceHortum2", "ceFirca", "ceKepce", "ceSap1", "ceSap2",
          "cevadap", "cevkonik", "cehkelepce", "cevhadap", "ceKPano", "ceDPompa"})
        add(a);
    // Prices
    add("ceUDoran");
    add("ceTLKUR");
    add("ceind");
    return b;
}

// Each entry gives the list's items and the index chosen at first. cbHavuzAcik, for example,
// starts on item 1, "Açık-Korunaklı".
QList<ListDef> makeLists()
{
    QList<ListDef> l;
    l.append({u"cbYedekPompa"_s, {u"Var"_s, u"Yok"_s}, 1});
    l.append({u"cbFiltre"_s,
              {u"Çokyollu Vanalı"_s, u"Çokyollu Vanasız (ama çokyollu vana ile kullanılacak)"_s,
               u"Küresel/Kelebek Vanalı"_s},
              0});
    l.append({u"cbBesleme"_s, {u"Tabandan Besleme"_s, u"Yandan Besleme"_s}, 0});
    l.append({u"cbTAGider"_s, {u"Ø 70"_s, u"Ø 100"_s}, 0});
    l.append({u"cbHavuzAcik"_s, {u"Açık-Rüzgara Açık"_s, u"Açık-Korunaklı"_s, u"Kapalı"_s}, 1});
    l.append({u"cbIsitici"_s,
              {u"Elektrikli Isıtıcı"_s, u"Serpantinli Isı Eşanjörü"_s, u"Plakalı Isı Eşanjörü"_s},
              1});
    l.append({u"cbIsiticiMode"_s, {u"Kesintisiz"_s, u"Kesintili"_s}, 0});
    // Starts with no items; the header gives the "secim.ini" disinfection kinds as the items of
    // cbDS.
    l.append({u"cbDS"_s, {}, 0});
    // cbDSBk gets k items: "Sadece Kendisi" and then one "with option j" item for each earlier
    // option. For k = 3 the items are Sadece Kendisi, SEÇENEK-1 ile birlikte and SEÇENEK-2 ile
    // birlikte.
    for (int k = 2; k <= 5; ++k) {
        QStringList items{u"Sadece Kendisi"_s};
        for (int j = 1; j < k; ++j)
            items << u"SEÇENEK-%1 ile birlikte"_s.arg(j);
        l.append({"cbDSB" + QString::number(k), items, 0});
    }
    l.append({u"cbPARA"_s, {u"€ olarak"_s, u"$ olarak"_s, u"TL olarak"_s}, 0});
    l.append({u"cbind"_s, {u"%"_s, u"€"_s}, 0});
    l.append({u"cbindtur"_s, {u"Toplama Uygula"_s, u"Kalemlere Uygula"_s}, 0});
    // Check boxes: 0 unticked, 1 ticked.
    for (const char *c : {"cbvf1", "cbIhracat", "cbKDV", "cbMekanikTek", "cbElkTek", "Resim"})
        l.append({u(c), {}, 0});
    return l;
}

} // namespace

// The function-local static is built once, on first use, under C++'s thread-safe static
// initialisation. The returned reference stays valid for the rest of the program.
const QList<PipeRowBoxes> &pipeRows()
{
    static const QList<PipeRowBoxes> rows = makePipeRows();
    return rows;
}

// Child and massage pools have only rows 2 and 3, so a row 3 selects index 5 or 7 and any other
// row number selects row 2 (index 4 or 6). Main and PipesAll clamp the row into 1..4, so row 7
// gives index 3.
const PipeRowBoxes &pipeRow(PipeScope pool, int row)
{
    const QList<PipeRowBoxes> &rows = pipeRows();
    if (pool == PipesChild)
        return rows.at(row == 3 ? 5 : 4);
    if (pool == PipesMassage)
        return rows.at(row == 3 ? 7 : 6);
    return rows.at(qBound(1, row, 4) - 1);
}

const QList<BoxDef> &boxDefinitions()
{
    static const QList<BoxDef> boxes = makeBoxes();
    return boxes;
}

const QList<ListDef> &listDefinitions()
{
    static const QList<ListDef> lists = makeLists();
    return lists;
}

// Slots with no entry (0, 1, 21 and 87) return an empty string because QHash::value falls back to
// a default-constructed value. More than one slot can share a box: slots 5 and 6 both write
// ceizgara.
QString quantityBoxOfSlot(int slot)
{
    static const QHash<int, QString> map = [] {
        QHash<int, QString> m;
        const auto set = [&](int s, const char *name) { m.insert(s, u(name)); };
        set(2, "ceNozul");
        set(3, "ceVakumNozulu");
        set(4, "ceBetonAraParcasi");
        set(5, "ceizgara");
        set(6, "ceizgara");
        set(7, "ceDipSuz");
        set(8, "cecdipsuz");
        set(9, "cemdipsuz");
        set(10, "ceDTDipSuz");
        set(11, "ceKuvars1");
        set(12, "ceKuvars2");
        set(13, "ceKuvars3");
        set(14, "ceAntrasit");
        set(15, "ceZeolit");
        // Each tab page takes five consecutive slots. Every dosing pump slot of a column shares
        // one box: slots 27 to 31 all map to ceDP1, so pump 1 of any of the five options shows in
        // the same box. Ladders, disinfection kinds, lamps and transformers each get their own
        // numbered box.
        for (int k = 0; k < 5; ++k) {
            m.insert(16 + k, "ceMerdiven" + QString::number(k + 1));
            m.insert(22 + k, "ceDS" + QString::number(k + 1));
            m.insert(27 + k, u"ceDP1"_s);
            m.insert(32 + k, u"ceDP2"_s);
            m.insert(37 + k, u"ceDP3"_s);
            m.insert(42 + k, "ceLamba" + QString::number(k + 1));
            m.insert(47 + k, "ceTrafo" + QString::number(k + 1));
        }
        const char *acc[] = {"ceSupurge", "ceHortum1",  "ceHortum2", "ceFirca",
                             "ceKepce",   "ceSap1",     "ceSap2",    "cevadap",
                             "cevkonik",  "cehkelepce", "cevhadap"};
        // Eleven accessory slots, 52 to 62. The loop bound must match the array length. ceKPano
        // and ceDPompa are mapped separately to slots 101 and 102.
        for (int i = 0; i < 11; ++i)
            set(52 + i, acc[i]);
        for (int k = 0; k < 10; ++k)
            m.insert(63 + k, "ceVana" + QString::number(k + 1));
        // Fourteen valve-section slots, 73 to 86, in the same order as the read-only valve boxes
        // in makeBoxes.
        const char *valves[] = {"cevh1", "cevh2", "cevh3", "cevh4", "cevp1", "cevp2", "cevp3",
                                "cevp4", "cevd1", "cevd2", "cevd3", "cevf1", "cevi1", "cevi2"};
        for (int i = 0; i < 14; ++i)
            set(73 + i, valves[i]);
        // Slots 88 to 91 take the child pool's valve boxes cevhc1 to 4, and slots 92 to 95 take
        // the massage pool's cevhm1 to 4.
        for (int i = 0; i < 4; ++i) {
            m.insert(88 + i, "cevhc" + QString::number(i + 1));
            m.insert(92 + i, "cevhm" + QString::number(i + 1));
        }
        set(96, "cekose45");
        set(97, "cekose90");
        set(98, "ceprofil");
        set(99, "ceSevReg");
        set(100, "ceFlok");
        set(101, "ceKPano");
        set(102, "ceDPompa");
        return m;
    }();
    return map.value(slot);
}

} // namespace pool
