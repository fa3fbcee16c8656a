/*
 * Writes and reads the binary calculation file and handles opening, loading and saving it. Layout
 * lists the names of boxes, lists and labels by file row. offerFileBytes and readOfferData walk
 * those rows in the same order, so a change to one side must be made on the other as well. Reading
 * fills a copy of the calculation's record, and sets some lists and boxes directly on the state;
 * the record is handed over with loadFrom even when the file breaks off. loadOfferFile wraps
 * reading with the loading flag and a refresh, and saveOfferFile makes sure there is a register
 * row and a folder before writing the file in one step.
 */
#include "offers/offerfile.h"
#include "offers/sidedocs.h"

#include "foundation/cp1254.h"
#include "foundation/store/memorytable.h"
#include "foundation/store/store.h"
#include "foundation/text.h"
#include "offers/registers.h"
#include "platform/atomicfile.h"
#include "platform/dialogs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cmath>

using namespace Qt::StringLiterals;

using pool::CalculationState;
namespace role = pool::role;

namespace offers
{

namespace
{

// Converts each C string with u() and keeps the given order.
QStringList names(std::initializer_list<const char *> list)
{
    QStringList out;
    for (const char *n : list)
        out << u(n);
    return out;
}

// prefix + first .. prefix + last
QStringList seq(const char *prefix, int first, int last)
{
    QStringList out;
    // Both ends are included: seq("ceOran", 1, 4) gives ceOran1 to ceOran4. When first is above
    // last, the list is empty.
    for (int i = first; i <= last; ++i)
        out << u(prefix) + QString::number(i);
    return out;
}

// The rows of the body that hold boxes, lists and labels, in file order.
struct Layout {
    // Each list is one row of the file, and the order inside a list is the order of its values in
    // the file.
    QStringList row9, row10, row13, row14, row15, row16, row17, row18, row19, row20, row21;
    QStringList row22, row23Labels, row23Texts, row24, row25, row26, row27, row39, row40;

    Layout()
    {
        row9 = names({"ceUDoran", "ceind", "ceSS", "ceSsCocuk", "ceSSMasaj", "cePB", "ceilkdebi",
                      "cessnew", "cessnewc", "cessnewm", "ceFH", "ceDEBI", "ceFA", "cefhnew",
                      "ceDengeTanki", "ceNozulm2"});
        row10 = names({"cbPARA", "cbind", "cbYedekPompa", "cbBesleme", "cbTAGider", "cbFiltre",
                       "cbHavuzAcik", "cbIsitici", "cbIsiticiMode", "cbDS", "cbDSB2", "cbDSB3",
                       "cbDSB4", "cbDSB5"});
        row13 = names({"ceYedekPompa", "ceKuvars1", "ceKuvars2", "ceKuvars3", "ceAntrasit",
                       "ceZeolit", "ceNozul", "ceVakumNozulu", "ceBetonAraParcasi"});
        row14 = names({"enhPompa", "EnhFiltre", "enhKuvars1", "enhKuvars2", "enhKuvars3",
                       "enhAntrasit", "enhZeolit", "ENHBN", "ENHVN", "ENHBAP"});
        // 4 + 8 + 4 + 4 = 20 box names.
        row15 = seq("ceOran", 1, 4) +
                names({"ceDebi1", "cedebi2", "cedebi3", "cedebi4", "cehiz1", "ceHiz2", "ceHiz3",
                       "ceHiz4"}) +
                seq("ceUz", 1, 4) + seq("ceBoruFiyat", 1, 4);
        // 12 + 8 + 15 = 35 box names, all stored as integers.
        row16 = seq("ceBoru", 1, 4) + seq("ceHat", 1, 4) + seq("ceMinHat", 1, 4) +
                names({"ceTAMiktar", "ceizgara", "cekose45", "cekose90", "ceprofil", "ceSevReg",
                       "ceDipSuz", "ceDTDipSuz"}) +
                seq("ceLamba", 1, 5) + seq("ceTrafo", 1, 5) + seq("ceDS", 1, 5);
        row17 = names({"ceCOran2", "cecoran3", "cecDebi2", "cecdebi3", "cechiz2", "cechiz3",
                       "cecUz2", "ceCUz3", "cecBoruFiyat2", "cecBoruFiyat3"});
        row18 = names({"cecBoru2", "cecBoru3", "cecHat2", "cecHat3", "cecminhat2", "cecminhat3"});
        row19 = names({"cemOran2", "cemOran3", "cemDebi2", "cemdebi3", "cemhiz2", "cemhiz3",
                       "cemUz2", "cemUz3", "cemBoruFiyat2", "cemBoruFiyat3"});
        row20 = names({"cemBoru2", "cemBoru3", "cemHat2", "cemHat3", "cemMinhat2", "cemMinhat3"});
        row21 = names({"ceTAFiyat", "ceSicaklikFarki", "ceIsiticiSure", "ceRejimeGirmeSuresi",
                       "ceIsiticiKapasite"});
        row22 = names({"enhISITICI", "enhIzgara", "enhkose45", "enhkose90", "enhprofil",
                       "enhSevreg", "EnhDipSuz", "enhDTDipSuz"}) +
                seq("EnhLamba", 1, 5) + seq("enhTrafo", 1, 5);
        // The five disinfection labels and their five texts are kept apart because the file writes
        // all five labels before all five texts.
        row23Labels = seq("EnhDS", 1, 5);
        row23Texts = seq("edDS", 1, 5);
        row24 = names({"ceFlok"}) + seq("ceVana", 1, 10) + seq("ceMerdiven", 1, 5) +
                names({"ceKPano", "ceDPompa"});
        row25 = names({"enhFlok"}) + seq("enhVana", 1, 10) + seq("enhMerdiven", 1, 5) +
                names({"enhKPano", "enhDPompa"});
        row26 = names({"ceSupurge", "ceHortum1", "ceHortum2", "ceFirca", "ceKepce", "ceSap1",
                       "ceSap2", "cevadap", "cevkonik", "cehkelepce", "cevhadap"});
        row27 = names({"enhsupurge", "enhHortum1", "enhHortum2", "enhFirca", "enhKepce", "enhSap1",
                       "enhSap2", "enhvadap", "enhvkonik", "enhhkelepce", "enhvhadap"});
        // 4 + 4 + 3 + 3 + 4 + 4 = 22 valve names. This is the count behind the 22 enabled flags of
        // rows 33-38.
        const QStringList valves = seq("vh", 1, 4) + seq("vp", 1, 4) + seq("vd", 1, 3) +
                                   names({"vf1", "vi1", "vi2"}) + seq("vhc", 1, 4) +
                                   seq("vhm", 1, 4);
        for (const QString &v : valves) {
            // The same valve gets its quantity box in row 39 ("ce" prefix) and its label in row 40
            // ("enh" prefix).
            row39 << u"ce"_s + v;
            row40 << u"enh"_s + v;
        }
    }
};

const Layout &layout()
{
    // Built once on first use, and shared by the writer, the reader and the name lists.
    static const Layout l;
    return l;
}

// Version 10.0 wrote eight accessories in this order (indexes into row 26;
// -1 a value that is read and dropped).
constexpr int kOldAccessoryOrder[8] = {0, 2, -1, 1, 3, 5, 4, 6};

// The calculation's captions of the capacity labels and the four drain
// buttons, in the order of row 33.
const QStringList &layoutCaptions()
{
    // Six captions, written and read as six strings.
    static const QStringList list =
        names({"lblFlokKapasite", "lbDPKap", "drain10", "drain7", "drain8", "drain9"});
    return list;
}

// Slot of the valve at position i of rows 36, 39 and 40.
int valveSlot(int i)
{
    // This counts the slots from MainPoolValve1 to HeaterValveLast inclusive. Positions up to that
    // count map onto those slots, and later positions continue from ChildValve1; position
    // kMainValves itself gives ChildValve1.
    constexpr int kMainValves = role::HeaterValveLast - role::MainPoolValve1 + 1;
    return i < kMainValves ? role::MainPoolValve1 + i : role::ChildValve1 + (i - kMainValves);
}

// The calculation's box for a name of the file (the file spells a few names
// in another case).
QString stateBoxName(const QString &fileName)
{
    // The map is filled once from the box definitions, keyed by lower-case name.
    static const QHash<QString, QString> byLower = [] {
        QHash<QString, QString> m;
        for (const pool::BoxDef &b : pool::boxDefinitions())
            m.insert(b.name.toLower(), b.name);
        return m;
    }();
    // A name that no definition matches is returned unchanged.
    return byLower.value(fileName.toLower(), fileName);
}

QString labelText(const CalculationState &s, const QString &name)
{
    const int slot = labelSlot(name, s.params());
    // Labels that belong to an equipment slot keep their text in slotCaptions; any other label is
    // looked up by name, and a missing one gives an empty string.
    return slot >= 0 ? s.slotCaptions()[size_t(slot)] : s.captions().value(name);
}

void setLabelText(CalculationState::Record &d, const QString &name, const QString &text)
{
    // The slot depends on the record's params, because the overflow grid label becomes the skimmer
    // slot when there are skimmers.
    const int slot = labelSlot(name, d.params);
    if (slot >= 0)
        d.slotCaptions[size_t(slot)] = text;
    else
        d.captions.insert(name, text);
}

quint8 listByte(int index)
{
    // No choice (-1) is stored as 255, and indexes above 255 are also clamped to 255. Index 300
    // therefore becomes 255 and reads back as -1.
    return quint8(index < 0 ? 255 : qMin(index, 255));
}

int listFromByte(quint8 b)
{
    // Only 255 means no choice; every other byte is taken as an index.
    return b == 255 ? -1 : int(b);
}

// A list index of the file; one beyond the list's fixed items (a damaged
// file) takes the list's initial choice. The disinfection kinds come from the
// data folder and are taken as they are.
void setListFromFile(CalculationState &s, const QString &name, int index)
{
    // An index of -1 passes unchanged, since it is below any item count.
    if (name != u"cbDS"_s && index >= s.listItemCount(name)) {
        // All definitions are scanned, so when several carry the name the last one's initial
        // choice wins.
        for (const pool::ListDef &l : pool::listDefinitions()) {
            if (l.name == name)
                index = l.initial;
        }
    }
    s.setList(name, index);
}

void writeDoubles(BinaryWriter &w, const CalculationState &s, const QStringList &boxes)
{
    for (const QString &b : boxes)
        w.writeDouble(fileBoxValue(s, b));
}

void writeInts(BinaryWriter &w, const CalculationState &s, const QStringList &boxes)
{
    // Integer rows go through writeTruncated here and are read back with readInt32 in readInts.
    for (const QString &b : boxes)
        w.writeTruncated(fileBoxValue(s, b));
}

void writeLabels(BinaryWriter &w, const CalculationState &s, const QStringList &labels)
{
    for (const QString &l : labels)
        w.writeString(labelText(s, l));
}

// Boxes that hold a price, a rate, a discount or a length: amounts of a file.
bool amountBox(const QString &name)
{
    // The four fixed names plus the price and length box of every pipe row, collected once.
    static const QStringList names = [] {
        QStringList n{u"ceUDoran"_s, u"ceind"_s, u"ceTLKUR"_s, u"ceTAFiyat"_s};
        for (const pool::PipeRowBoxes &row : pool::pipeRows())
            n << row.price << row.length;
        return n;
    }();
    return names.contains(name);
}

void readDoubles(BinaryReader &r, CalculationState &s, const QStringList &boxes)
{
    for (const QString &b : boxes) {
        // The file's spelling is mapped to the calculation's box name before the amount check, so
        // the check uses the calculation's spelling.
        const QString name = stateBoxName(b);
        // Amount boxes are read with readAmount and all other boxes with readFinite; each reader
        // applies its own check.
        s.setBox(name, amountBox(name) ? r.readAmount() : r.readFinite());
    }
}

void readInts(BinaryReader &r, CalculationState &s, const QStringList &boxes)
{
    for (const QString &b : boxes)
        s.setBox(stateBoxName(b), r.readInt32());
}

void readLabels(BinaryReader &r, CalculationState::Record &d, const QStringList &labels)
{
    for (const QString &l : labels)
        setLabelText(d, l, r.readString());
}

QList<QVariantMap> tableRows(const MemoryTable *table)
{
    QList<QVariantMap> rows;
    // With no table there are no rows, so the writer stores a count of 0.
    if (!table)
        return rows;
    for (int i = 0; i < table->recordCount(); ++i)
        rows << table->rowAt(i);
    return rows;
}

// Reads `count` lines into `table`; the lines read before an error stay.
void readLines(BinaryReader &r, MemoryTable *table, qint32 count)
{
    // Rows are gathered first and added to the table in one call.
    QList<QVariantMap> rows;
    try {
        for (qint32 i = 0; i < count; ++i)
            rows << readLineItem(r);
    } catch (const FileReadError &) {
        // Rows read before the error are added before rethrowing, so the table holds the readable
        // part and the caller still gets the offset.
        if (table)
            table->appendRowsAsRead(rows);
        throw;
    }
    if (table)
        table->appendRowsAsRead(rows);
}

// Puts a record into the equipment list: a kind up to 102 replaces its
// slot, any other kind is appended.
void putSlot(CalculationState::Record &d, const EquipmentSlot &rec)
{
    // A fixed kind beyond the list's current size is appended rather than placed.
    if (rec.kind < EquipmentSlot::kFixedSlotCount && rec.kind < d.equipment.size())
        d.equipment[rec.kind] = rec;
    else
        d.equipment.append(rec);
}

} // namespace

// --------------------------------------------------------------------------

OfferLineTables OfferLineTables::program()
{
    // The program-wide mechanical and electrical tables.
    return {&memoryTables().TBMEKANIK, &memoryTables().TBELK};
}

int labelSlot(const QString &name, const pool::PoolParameters &params)
{
    // Maps every label name of the file to its equipment slot. It is built once from the layout.
    static const QHash<QString, int> bySlot = [] {
        QHash<QString, int> m;
        const Layout &l = layout();
        // Ten slots, in the order of row 14's ten names.
        const int row14[] = {role::Pump,          role::Filter,      role::Quartz1,
                             role::Quartz1 + 1,   role::Quartz1 + 2, role::Anthracite,
                             role::Zeolite,       role::FeedNozzle,  role::VacuumNozzle,
                             role::ConcreteInsert};
        for (int i = 0; i < l.row14.size(); ++i)
            m.insert(l.row14[i], row14[i]);
        const int row22[] = {role::Heater,    role::OverflowGrid,    role::Corner45,
                             role::Corner90,  role::CornerProfile,   role::LevelRegulator,
                             role::MainDrain, role::BalanceTankDrain};
        // The first eight names of row 22; indexes 8-12 are the lamps and 13-17 the transformers.
        for (int i = 0; i < 8; ++i)
            m.insert(l.row22[i], row22[i]);
        for (int k = 0; k < 5; ++k) {
            m.insert(l.row22[8 + k], role::Lamp1 + k);
            m.insert(l.row22[13 + k], role::Transformer1 + k);
            m.insert(l.row23Labels[k], role::Disinfection1 + k);
        }
        // Row 25 holds 18 names: index 0 is the flocculation pump, 1-10 the valves, 11-15 the
        // ladders, then the control panel and the submersible pump.
        m.insert(l.row25[0], role::FlocculationPump);
        for (int k = 0; k < 10; ++k)
            m.insert(l.row25[1 + k], role::OtherValve1 + k);
        for (int k = 0; k < 5; ++k)
            m.insert(l.row25[11 + k], role::Ladder1 + k);
        m.insert(l.row25[16], role::ControlPanel);
        m.insert(l.row25[17], role::SubmersiblePump);
        for (int k = 0; k < l.row27.size(); ++k)
            m.insert(l.row27[k], role::Accessory1 + k);
        // The 22 valve labels go through valveSlot, the same mapping used for the valve buttons.
        for (int k = 0; k < l.row40.size(); ++k)
            m.insert(l.row40[k], valveSlot(k));
        return m;
    }();
    const int slot = bySlot.value(name, -1);
    // The map is fixed, but the skimmer substitution is decided on each call from the params
    // given.
    if (slot == role::OverflowGrid && params.hasSkimmers())
        return role::Skimmer;
    return slot;
}

const QStringList &labelNames()
{
    static const QStringList all = [] {
        const Layout &l = layout();
        // Every name that labelSlot knows, in file order.
        return l.row14 + l.row22 + l.row23Labels + l.row25 + l.row27 + l.row40;
    }();
    return all;
}

const QStringList &fileBoxNames()
{
    static const QStringList all = [] {
        const Layout &l = layout();
        // Box names in the order their values occur in the file. ceTLKUR sits between row 9 and
        // row 13, and the lists and labels are left out.
        return l.row9 + QStringList{u"ceTLKUR"_s} + l.row13 + l.row15 + l.row16 + l.row17 +
               l.row18 + l.row19 + l.row20 + l.row21 + l.row24 + l.row26 + l.row39;
    }();
    return all;
}

const QStringList &fileListNames()
{
    return layout().row10;
}

double fileBoxValue(const CalculationState &state, const QString &fileName)
{
    // File names are mapped to the calculation's spelling before the lookup.
    return state.box(stateBoxName(fileName));
}

// --------------------------------------------------------------------------
// Writing

QByteArray offerFileBytes(const CalculationState &s, const OfferLineTables &tables)
{
    const Layout &l = layout();
    QByteArray buf;
    // Only preallocates; the buffer grows past this if the file is larger.
    buf.reserve(96 * 1024);
    BinaryWriter w(buf);
    // Files are always written in the V15 layout, whichever version they were read from.
    w.writeBlock(headerBytes(FileVersion::V15));

    // 1-6: pool block, pricing records, flows, disinfection choices, pictures.
    pool::PoolParameters p = s.params();
    // The tracking code comes from the edTakip text, cut to the field's length. The discount
    // application is clamped to 0-255 so it fits its byte.
    p.trackingCode = s.texts().value(u"edTakip"_s).left(pool::PoolParameters::kTrackingCodeLength);
    p.discountApplication = quint8(qBound(0, s.list(u"cbindtur"_s), 255));
    w.writeBlock(p.toBytes());
    // No counts are written for pricing records, flows or disinfection choices. The reader fills
    // as many entries as the record already holds, so both sides rely on fixed sizes.
    for (const pool::LinePricing &lp : s.linePricing())
        w.writeBlock(lp.toBytes());
    for (double f : s.circulationFlows())
        w.writeDouble(f);
    for (int c : s.disinfectionChoice())
        w.writeInt32(c);
    // One byte: true when the Resim list has any choice other than 0.
    w.writeBool(s.list(u"Resim"_s) != 0);

    // 7-8: texts.
    w.writeString(s.poolTypeText());
    // Customer fields 0 to 3, in the order of the Customer enum.
    for (int i = 1; i <= 4; ++i)
        w.writeString(s.customer()[pool::Customer::Field(i - 1)]);
    for (int i = 1; i <= 8; ++i)
        w.writeString(offerText(s, i));

    // 9-13: boxes, lists, rate, price flags.
    writeDoubles(w, s, l.row9);
    // One byte per list, through listByte.
    for (const QString &name : l.row10)
        w.writeByte(listByte(s.list(name)));
    // Written as a double; readers of non-V15 files expect a 32-bit integer at this place instead.
    w.writeDouble(fileBoxValue(s, u"ceTLKUR"_s));
    // Bit 0 is cbIhracat and bit 1 is cbKDV, so both switched on give 3.
    w.writeByte(quint8((s.list(u"cbIhracat"_s) != 0 ? 1 : 0) | (s.list(u"cbKDV"_s) != 0 ? 2 : 0)));
    writeInts(w, s, l.row13);
    writeLabels(w, s, l.row14);

    // 15-27: pipes, heater, overflow, lamps, disinfection, valves, accessories.
    writeDoubles(w, s, l.row15);
    writeInts(w, s, l.row16);
    writeDoubles(w, s, l.row17);
    writeInts(w, s, l.row18);
    writeDoubles(w, s, l.row19);
    writeInts(w, s, l.row20);
    writeDoubles(w, s, l.row21);
    writeLabels(w, s, l.row22);
    writeLabels(w, s, l.row23Labels);
    for (const QString &t : l.row23Texts)
        w.writeString(s.texts().value(t));
    writeInts(w, s, l.row24);
    writeLabels(w, s, l.row25);
    writeInts(w, s, l.row26);
    writeLabels(w, s, l.row27);

    // 28-30: single-line switches and the line tables.
    w.writeBool(s.list(u"cbMekanikTek"_s) != 0);
    w.writeBool(s.list(u"cbElkTek"_s) != 0);
    // Both counts are written before the lines of both tables, and the reader follows the same
    // order.
    const QList<QVariantMap> mech = tableRows(tables.mechanical);
    const QList<QVariantMap> elec = tableRows(tables.electrical);
    w.writeInt32(qint32(mech.size()));
    w.writeInt32(qint32(elec.size()));
    for (const QVariantMap &line : mech)
        writeLineItem(w, line);
    for (const QVariantMap &line : elec)
        writeLineItem(w, line);

    // 31-32: heading list and equipment list.
    w.writeInt32(qint32(s.headings().size()));
    for (const pool::ReportHeading &h : s.headings()) {
        // The heading text is limited to 255 characters.
        w.writeString(h.text.left(255));
        w.writeBool(h.seen);
        w.writeBool(h.pageBreak);
    }
    // A count, then one fixed-size block per slot.
    w.writeInt32(qint32(s.equipment().size()));
    for (const EquipmentSlot &slot : s.equipment())
        w.writeBlock(slot.toBytes());

    // 33-38: layout of the window as the calculation implies it.
    for (const QString &caption : layoutCaptions())
        w.writeString(s.captions().value(caption));
    const bool child = s.params().hasChild();
    const bool massage = s.params().hasMassage();
    // The five visibility flags, the first cbvf1 copy and the six child/massage flags are skipped
    // by the reader. It skips them as 5, 1 and 6 single bytes, so their number must stay the same.
    w.writeBool(s.sectionVisible(27));
    w.writeBool(s.isVisible(u"filterValveRow"_s));
    w.writeBool(s.sectionVisible(28));
    w.writeBool(s.isVisible(u"cevd2"_s));
    w.writeBool(s.isVisible(u"cevd3"_s));
    w.writeBool(s.list(u"cbvf1"_s) != 0);
    w.writeBool(child || massage);
    w.writeBool(child);
    w.writeBool(massage);
    w.writeBool(child);
    w.writeBool(massage);
    w.writeBool(child || massage);
    // One flag per valve position, through the same valveSlot mapping the reader uses.
    for (int i = 0; i < 22; ++i)
        w.writeBool(s.slotButtonEnabled()[size_t(valveSlot(i))]);
    for (int i = 0; i < 6; ++i)
        w.writeInt32(0); // panel heights and position: the window lays itself out
    // cbvf1 is written a second time, and this copy is the one the reader applies.
    w.writeBool(s.list(u"cbvf1"_s) != 0);

    // 39-40: valve quantities and labels.
    writeInts(w, s, l.row39);
    // Quantities and labels of the same 22 valves, in the same order.
    writeLabels(w, s, l.row40);
    return buf;
}

// --------------------------------------------------------------------------
// Reading

OfferReadResult readOfferData(const QByteArray &data, CalculationState &s,
                              const OfferLineTables &tables)
{
    OfferReadResult result;
    // Without a recognised header, the result has no version and the calculation is left
    // untouched.
    result.version = checkHeader(data);
    if (!result.version)
        return result;
    const FileVersion version = *result.version;
    // Any version other than V15 takes the integer rate, no price flags and the old slot size. V10
    // additionally takes the old accessory order.
    const bool v15 = version == FileVersion::V15;
    const bool v10 = version == FileVersion::V10;
    const Layout &l = layout();
    BinaryReader r(data);
    // Read into a copy of the calculation's record, which the calculation
    // takes over at the end, also when the file breaks off.
    CalculationState::Record d = s.record();
    try {
        // Skips the header that checkHeader has already examined; the writer puts the header right
        // before the pool block.
        r.skip(46);
        // 1: pool block; the offer date and the tracking code go to their boxes.
        if (const auto p =
                pool::PoolParameters::fromBytes(r.readBlock(pool::PoolParameters::kSize)))
            d.params = *p;
        d.texts.insert(u"edTakip"_s, d.params.trackingCode);
        s.setList(u"cbindtur"_s, d.params.discountApplication);
        // 2-6
        for (pool::LinePricing &lp : d.linePricing) {
            // The position is taken before the block, so an error points at the start of that
            // record.
            const qint64 at = r.position();
            lp = pool::LinePricing::fromBytes(r.readBlock(pool::LinePricing::kSize).constData());
            // Each of these four fields must pass isAmount, or the read stops with an error.
            for (const double v : {lp.discount, lp.vatRate, lp.weight, lp.volume}) {
                if (!isAmount(v))
                    throw FileReadError{at};
            }
        }
        for (double &f : d.circulationFlows)
            f = r.readFinite();
        for (int &c : d.disinfectionChoice)
            c = r.readInt32();
        s.setList(u"Resim"_s, r.readBool() ? 1 : 0);
        // 7-8
        d.poolTypeText = r.readString();
        for (int i = 1; i <= 4; ++i)
            d.customer[pool::Customer::Field(i - 1)] = r.readString();
        for (int i = 1; i <= 8; ++i)
            setOfferText(d, i, r.readString());
        // 9-13
        readDoubles(r, s, l.row9);
        for (const QString &name : l.row10)
            setListFromFile(s, name, listFromByte(r.readByte()));
        {
            const qint64 at = r.position();
            // V15 stores the rate as a double; older files store a 32-bit integer.
            const double rate = v15 ? r.readDouble() : double(r.readInt32());
            if (!isAmount(rate))
                throw FileReadError{at};
            s.setBox(u"ceTLKUR"_s, rate);
        }
        // Older files have no flag byte, so both lists come out as 0.
        const quint8 flags = v15 ? r.readByte() : 0;
        s.setList(u"cbIhracat"_s, (flags & 1) ? 1 : 0);
        s.setList(u"cbKDV"_s, (flags & 2) ? 1 : 0);
        readInts(r, s, l.row13);
        readLabels(r, d, l.row14);
        // 14-25
        readDoubles(r, s, l.row15);
        readInts(r, s, l.row16);
        readDoubles(r, s, l.row17);
        readInts(r, s, l.row18);
        readDoubles(r, s, l.row19);
        readInts(r, s, l.row20);
        readDoubles(r, s, l.row21);
        readLabels(r, d, l.row22);
        readLabels(r, d, l.row23Labels);
        for (const QString &t : l.row23Texts)
            d.texts.insert(t, r.readString());
        readInts(r, s, l.row24);
        readLabels(r, d, l.row25);
        // 26-27: version 10.0 knew eight accessories.
        if (v10) {
            // Eight values are read, and the one at order -1 is read and dropped. For example, the
            // fourth value goes to row26[1], ceHortum1.
            for (int i : kOldAccessoryOrder) {
                const qint32 v = r.readInt32();
                if (i >= 0)
                    s.setBox(stateBoxName(l.row26[i]), v);
            }
            // The order covers indexes 0-6 only, so accessories from index 7 on are set to 0.
            for (int i = 7; i < l.row26.size(); ++i)
                s.setBox(stateBoxName(l.row26[i]), 0);
            // The labels follow the same order; entries from index 7 on get empty texts.
            for (int i : kOldAccessoryOrder) {
                const QString text = r.readString();
                if (i >= 0)
                    setLabelText(d, l.row27[i], text);
            }
            for (int i = 7; i < l.row27.size(); ++i)
                setLabelText(d, l.row27[i], QString());
        } else {
            readInts(r, s, l.row26);
            readLabels(r, d, l.row27);
        }
        // 28-30
        s.setList(u"cbMekanikTek"_s, r.readBool() ? 1 : 0);
        s.setList(u"cbElkTek"_s, r.readBool() ? 1 : 0);
        // The tables are emptied before the lines are read, so an error further on leaves only the
        // lines already read.
        if (tables.mechanical)
            tables.mechanical->clear();
        if (tables.electrical)
            tables.electrical->clear();
        // Both counts come before the lines of both tables.
        const qint32 mechCount = r.readCount();
        const qint32 elecCount = r.readCount();
        // readLines rethrows after keeping the partial rows; a break in the mechanical lines
        // therefore leaves the electrical table empty.
        readLines(r, tables.mechanical, mechCount);
        readLines(r, tables.electrical, elecCount);
        // 31: heading list
        d.headings.clear();
        const qint32 headingCount = r.readCount();
        for (qint32 i = 0; i < headingCount; ++i) {
            pool::ReportHeading h;
            h.text = r.readString();
            h.seen = r.readBool();
            h.pageBreak = r.readBool();
            d.headings.append(h);
        }
        // 32: equipment list on fresh fixed slots.
        d.equipment = EquipmentSlot::freshFixedSlots();
        // V15 records use the current size. Older ones are converted by slotFromOldRecord, which
        // is told whether the file is V10.
        const int recordSize = v15 ? EquipmentSlot::kSize : kOldSlotSize;
        const qint32 slotCount = r.readCount();
        for (qint32 i = 0; i < slotCount; ++i) {
            const qint64 at = r.position();
            const QByteArray rec = r.readBlock(recordSize);
            const EquipmentSlot slot = v15 ? EquipmentSlot::fromBytes(rec.constData())
                                           : slotFromOldRecord(rec.constData(), v10);
            // checkSlotAmounts gets the record's start position for its error offset.
            checkSlotAmounts(slot, at);
            putSlot(d, slot);
        }
        // 33-38: the window's layout follows from the calculation; captions,
        // the valve buttons' enabled flags and the filter valve box are taken
        // over.
        for (const QString &caption : layoutCaptions())
            d.captions.insert(caption, r.readString());
        // The five visibility flags are skipped as five single bytes.
        r.skip(5);
        r.readBool(); // cbvf1, applied from its second copy
        // The six child/massage flags are skipped.
        r.skip(6);
        for (int i = 0; i < 22; ++i)
            d.slotButtonEnabled[size_t(valveSlot(i))] = r.readBool();
        // Six 32-bit values for panel heights and position.
        r.skip(6 * 4);
        s.setList(u"cbvf1"_s, r.readBool() ? 1 : 0);
        // 39-40
        readInts(r, s, l.row39);
        readLabels(r, d, l.row40);
        // result.complete is set only when expectEnd returns normally.
        r.expectEnd();
        result.complete = true;
    } catch (const FileReadError &e) {
        // The offset stored in the error is reported back to the caller.
        result.errorOffset = e.offset;
    }
    // The record is loaded whether or not an error occurred, so a broken file loads the part that
    // could be read.
    s.loadFrom(d);
    return result;
}

// --------------------------------------------------------------------------
// Load

namespace
{

// Brings the window's derived state up to date for a loaded calculation. The
// values of the file win over what the rules would recompute.
void refreshAfterLoad(CalculationState &s)
{
    // initialiseLoadedPool gets the same six captions the file stores in rows 33-38.
    s.initialiseLoadedPool(layoutCaptions());

    // Optional tabs, by the rule of the wizard: the tab of a position is
    // shown when the position before it holds a product.
    const struct {
        const char *strip;
        int firstSlot;
        int count;
    } strips[] = {{"kuvars", role::Quartz1, 3},
                  {"lamba", role::Lamp1, 5},
                  {"dezenfeksiyon", role::Disinfection1, 5},
                  {"vana", role::OtherValve1, 10},
                  {"merdiven", role::Ladder1, 5}};
    for (const auto &t : strips) {
        // The count is one more than the last chosen position among the first count-1 positions.
        // For example, with only Lamp2 and Lamp4 chosen, Lamp2 gives 3 and Lamp4 gives 5, so all
        // five lamp tabs are shown despite the gap.
        int visible = 1;
        for (int k = 1; k < t.count; ++k) {
            if (s.slotChosen(t.firstSlot + k - 1))
                visible = k + 1;
        }
        s.setTabStrip(u(t.strip), CalculationState::TabStrip{0, visible});
    }
    // cbindtur is set again from the loaded params after initialisation.
    s.setList(u"cbindtur"_s, s.params().discountApplication);
    // The total discount is typed only while it applies to the total.
    for (const QString &control : {u"ceind"_s, u"cbind"_s})
        s.setControlVisible(control, s.params().discountApplication == 0);
}

} // namespace

QString readErrorMessage(const QString &path)
{
    // The path is shown with native separators.
    return u"\"%1\" dosyası okunurken hata oluştu: dosya eksik ya da bozuk. "
           u"Okunabilen kısım yüklendi."_s
        .arg(QDir::toNativeSeparators(path));
}

bool checkOfferFileForOpening(const QString &path)
{
    // Checks existence and header only; nothing is read into a calculation.
    if (!QFileInfo(path).isFile()) {
        dialogs().showInfo(u"\"%1\" bulunamadı."_s.arg(QDir::toNativeSeparators(path)));
        return false;
    }
    if (!checkHeaderFile(path)) {
        dialogs().showInfo(u"Havuz Hesap Dosyasının sürümü uygun değil."_s);
        return false;
    }
    return true;
}

LoadResult loadOfferFile(CalculationState &s, const QString &path, int registerNumber,
                         const OfferLineTables &tables)
{
    // All refusals happen before any change to the calculation, so a refused file leaves it as it
    // was.
    if (!QFileInfo(path).isFile()) {
        dialogs().showInfo(u"\"%1\" bulunamadı."_s.arg(QDir::toNativeSeparators(path)));
        return LoadResult::Refused;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        dialogs().showError(
            u"\"%1\" açılamadı: %2"_s.arg(QDir::toNativeSeparators(path), file.errorString()));
        return LoadResult::Refused;
    }
    const QByteArray data = file.readAll();
    file.close();
    // The header is checked on the data already read, not by reopening the file.
    if (!checkHeader(data)) {
        dialogs().showInfo(u"Havuz Hesap Dosyasının sürümü uygun değil."_s);
        return LoadResult::Refused;
    }

    // The guard lives until the function returns, so it covers the reading, the refresh and the
    // rebuild.
    CalculationState::UpdateGuard guard(s);
    // The previous loading flag is restored at the end rather than cleared, so an outer load keeps
    // its flag.
    const bool wasLoading = s.loading();
    s.setLoading(true);
    s.setRegisterNumber(registerNumber);
    s.setNeverSaved(false);
    // cbDSB2-cbDSB5 keep 0 when the file breaks off before row 10, which would otherwise set them.
    for (int k = 2; k <= 5; ++k)
        s.setList(u"cbDSB"_s + QString::number(k), 0);
    s.setFilePath(path);

    // The refresh runs after a partial read as well.
    const OfferReadResult read = readOfferData(data, s, tables);
    refreshAfterLoad(s);
    if (!read.complete)
        dialogs().showError(readErrorMessage(path));

    // The file counts as saved at this path even after a read error.
    s.markSaved(path);
    s.setLoading(wasLoading);
    s.rebuildReport();
    return read.complete ? LoadResult::Loaded : LoadResult::ReadError;
}

// --------------------------------------------------------------------------
// Save

bool saveOfferFile(CalculationState &s, const OfferSaveContext &ctx)
{
    // With no register table, the save fails without a message.
    StoreTable *t = ctx.hesap;
    if (!t)
        return false;
    // The table is opened only when it is not open yet; a failed open shows its error.
    if (!t->isOpen() && !t->open()) {
        dialogs().showError(t->lastError().message);
        return false;
    }
    // 1. The register row, appended when the calculation has none yet.
    if (s.registerNumber() <= 0 || !t->locate(u"NUM"_s, s.registerNumber())) {
        if (!appendRegisterRow(RegisterKind::Calculations, *t, ctx.dataFolder))
            return false;
        t->setValue(u"TARIH"_s, ctx.today);
        t->setValue(u"DTARIH"_s, ctx.today);
        t->setValue(u"HAZIRLAYAN"_s, ctx.preparer);
        // On a failed post the edit is cancelled, and the calculation keeps its old register
        // number.
        if (!t->post()) {
            t->cancel();
            return false;
        }
        // The number the new row received becomes the calculation's register number.
        s.setRegisterNumber(t->value(u"NUM"_s).toInt());
    }
    // 2. The month folder.
    const QDate date = t->value(u"TARIH"_s).toDate();
    const QString folder = registerFolder(RegisterKind::Calculations, date, ctx.dataFolder);
    if (!ensureFolder(folder)) {
        dialogs().showInfo(u"Klasör oluşturulamadı."_s);
        return false;
    }
    // 3. The row's descriptive fields.
    if (!t->edit())
        return false;
    t->setValue(u"HAZIRLAYAN"_s, ctx.preparer);
    t->setValue(u"DTARIH"_s, ctx.today);
    // The name and tracking code are stored upper-cased by Turkish rules.
    t->setValue(u"ADSOYAD"_s, toTurkishUpper(s.customer().name));
    t->setValue(u"TAKIPKODU"_s, toTurkishUpper(s.texts().value(u"edTakip"_s)));
    if (!t->post()) {
        t->cancel();
        return false;
    }
    // 4-5. The file, written whole beside the old one and then put in its place.
    const QString path = registerFile(RegisterKind::Calculations, s.registerNumber(), date,
                                      QString(), ctx.dataFolder);
    // When the file may not be written, the save stops here; the register row has already been
    // posted.
    if (!mayWriteRegisterFile(path, s.filePath()))
        return false;
    // The same tracking code and discount application that offerFileBytes computes are also stored
    // in the calculation's parameters.
    pool::PoolParameters params = s.params();
    params.trackingCode =
        s.texts().value(u"edTakip"_s).left(pool::PoolParameters::kTrackingCodeLength);
    params.discountApplication = quint8(qBound(0, s.list(u"cbindtur"_s), 255));
    s.setPoolParameters(params);
    const QByteArray bytes = offerFileBytes(s, ctx.tables);
    QString reason;
    // On failure the old file stays, and the reason is shown with the path.
    if (!writeFileAtomically(path, bytes, &reason)) {
        dialogs().showError(
            u"\"%1\" dosyası yazılamadı.\r\n\r\n%2"_s.arg(QDir::toNativeSeparators(path), reason));
        return false;
    }
    // 6. Saved.
    s.markSaved(path);
    dialogs().showInfo(u"%1 klasörüne\r\n\r\n%2\r\n\r\nolarak kaydedildi."_s
                           .arg(QDir::toNativeSeparators(folder), QFileInfo(path).fileName()));
    return true;
}

// --------------------------------------------------------------------------
// Header fields

std::optional<OfferHeaderFields> readOfferHeaderFields(const QString &path)
{
    // No dialogs here; every failure gives nullopt.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray data = file.readAll();
    const auto version = checkHeader(data);
    if (!version)
        return std::nullopt;
    try {
        BinaryReader r(data);
        r.skip(46);
        OfferHeaderFields f;
        f.version = *version;
        // Unlike readOfferData, a pool block that does not decode rejects the whole file.
        const auto p = pool::PoolParameters::fromBytes(r.readBlock(pool::PoolParameters::kSize));
        if (!p)
            return std::nullopt;
        f.params = *p;
        // Skips records 2-6, from the pricing records to the picture flag. The byte count must
        // equal their size in the file.
        r.skip(405);
        f.poolTypeText = r.readString();
        // The first of the four customer strings in the file.
        f.customerName = r.readString();
        return f;
    } catch (const FileReadError &) {
        return std::nullopt;
    }
}

} // namespace offers
