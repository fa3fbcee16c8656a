// The ".hvz" offer file: files of the three versions built byte by byte and
// read through "orvak-cli offer show", the writer against the same bytes,
// save and load round trips, and damaged files and failing saves.
#include "foundation/text.h"
#include "offerfixture.h"

#include "foundation/store/memorytable.h"
#include "foundation/store/schema.h"
#include "foundation/store/store.h"
#include "offers/offerfile.h"
#include "support/fakedialogs.h"
#include "support/testdatafolder.h"
#include "support/toolrun.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <csignal>
#include <sys/resource.h>

using namespace fixture;
using namespace Qt::StringLiterals;

namespace
{

// True only when the file opens and every byte is written.
bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Empty when equal, else where the two first differ.
QString difference(const QByteArray &actual, const QByteArray &expected)
{
    // Compares up to the shorter length and reports the first differing byte as unsigned values. A
    // size difference is reported only when the common part matches.
    for (qsizetype i = 0; i < qMin(actual.size(), expected.size()); ++i) {
        if (actual[i] != expected[i])
            return u"byte %1: %2 instead of %3"_s
                .arg(i)
                .arg(quint8(actual[i]))
                .arg(quint8(expected[i]));
    }
    if (actual.size() != expected.size())
        return u"%1 bytes instead of %2"_s.arg(actual.size()).arg(expected.size());
    return {};
}

// An unopenable file reads as an empty array, so a missing file compares like an empty one.
QByteArray readBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A calculation with something in every part of the file.
void fillCalculation(pool::CalculationState &c, MemoryTables &tables)
{
    // A fixed date keeps the saved bytes and the month folder the same on every run.
    c.create(QString(), QDate(2026, 12, 13));
    pool::PoolParametersInput in;
    in.mainPool.width = 8;
    in.mainPool.length = 16;
    in.mainPool.depth = 1.5;
    in.mainPool.computeDerived();
    in.childPool.shape = pool::Rectangle;
    in.childPool.width = 3;
    in.childPool.length = 4;
    in.childPool.depth = 0.6;
    in.childPool.computeDerived();
    in.hasChildPool = true;
    c.startNew(in);
    // Lower-case dotless and dotted i, which the register later holds as "AB-Iİ".
    c.setText("edTakip", u"ab-ıi"_s);
    auto customer = c.customer();
    customer.name = u"Çağla Şimşek"_s;
    c.setCustomer(customer);
    c.setText("Memo3", u"Ön açıklama\r\nikinci satır"_s);
    c.setText("edDS2", u"Tuz"_s);
    c.setList("cbindtur", 1);
    c.setList("cbIhracat", 1);
    c.setList("Resim", 1);
    c.setBox("ceTLKUR", 38.2575);
    c.setBox("ceVana3", 4);
    c.setBox("cevhc2", 2);
    EquipmentSlot pump = c.equipment().at(0);
    pump.productCode = "P-7";
    pump.description = u"Pompa ğ"_s;
    pump.quantity = 2;
    pump.unitPrice = 1234.5678;
    pump.pageBreak = 1;
    c.setSlot(0, pump);
    // A slot caption of a style part and a text joined by QChar(2).
    c.setSlotCaption(0, u"Arial,10,clBlue,clWhite,clGray,b"_s + QChar(2) + u"2 Adet pompa"_s);
    c.setSlotCaption(89, u"vana ş"_s);
    EquipmentSlot user;
    user.kind = EquipmentSlot::kUserItem;
    user.groupCode = "Z";
    user.description = u"Kullanıcı kalemi"_s;
    user.quantity = 1.5;
    // A user item, appended after the fixed slots.
    c.appendItem(user);
    c.setHeadings({{u"POMPA"_s, true, false}, {u"FİLTRE"_s, false, true}});
    pool::LinePricing run4 = c.linePricing().at(3);
    run4.discount = 7.5;
    c.setLinePricing(3, run4);
    pool::LinePricing drain = c.linePricing().at(8);
    drain.discountKind = 1;
    c.setLinePricing(8, drain);
    c.setCirculationFlows({40.25, 3.5, 0});
    const std::array<int, 5> choice{1, 0, -1, -1, -1};
    for (int option = 0; option < 5; ++option)
        c.setDisinfectionChoice(option, choice[size_t(option)]);
    tables.TBMEKANIK.clear();
    // Rows appended as read keep 2.345 and 1.005 unrounded; posting would round them, and the
    // round trip checks that they come back as they were.
    tables.TBMEKANIK.appendRowsAsRead(
        {{{"TANIM", u"Kazı"_s}, {"MIKTAR", 2.345}, {"FIYAT", 1.005}}});
    tables.TBELK.clear();
    tables.TBELK.appendRowsAsRead({{{"TANIM", u"Kablo"_s}, {"BIRIM", "m"}, {"MIKTAR", 12.5}}});
}

} // namespace

class TestOfferFile : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Every value of a file of each version, read through the command line.
    void showReadsEveryRow_data()
    {
        QTest::addColumn<QString>("version");
        QTest::newRow("15.0") << "15.0";
        QTest::newRow("11.0") << "11.0";
        QTest::newRow("10.0") << "10.0";
    }
    void showReadsEveryRow()
    {
        // Skipped when orvak-cli is not in ORVAK_BINARY_DIR.
        if (!QFile::exists(qEnvironmentVariable("ORVAK_BINARY_DIR") + "/orvak-cli"))
            QSKIP("orvak-cli is not built");
        QFETCH(QString, version);
        const bool v10 = version == "10.0";
        const bool v15 = version == "15.0";
        // The fixture's file bytes, with the values they hold and the offsets of its rows, to
        // compare against.
        const OfferFile f = buildOfferFile(version);
        QTemporaryDir dir;
        const QString path = dir.filePath("teklif.hvz");
        QVERIFY(writeBytes(path, f.bytes));

        const ToolRun run = runTool("orvak-cli", {"offer", "show", path});
        QCOMPARE(run.exitCode, 0);
        QVERIFY2(run.err.isEmpty(), qPrintable(run.err));
        const QJsonObject o = QJsonDocument::fromJson(run.out).object();
        QCOMPARE(o.value("version").toString(), version);

        const QJsonObject p = o.value("PoolParameters").toObject();
        QCOMPARE(p.value("mainPool").toObject().value("width").toDouble(), 10.0);
        QCOMPARE(p.value("mainPool").toObject().value("length").toDouble(), 25.0);
        QCOMPARE(p.value("childPool").toObject().value("shape").toInt(), 3);
        QCOMPARE(p.value("offerDate").toDouble(), 41703.5);
        QCOMPARE(p.value("trackingCode").toString(), u"TK-İş"_s);
        QCOMPARE(p.value("discountApplication").toInt(), 1);
        QCOMPARE(o.value("poolTypeText").toString(), u"Otel Havuzu"_s);
        QCOMPARE(o.value("circulationFlows").toArray(), (QJsonArray{41.5, 0, 0}));
        QCOMPARE(o.value("disinfectionChoice").toArray(), (QJsonArray{0, 1, -1, -1, -1}));

        const QJsonObject boxes = o.value("boxes").toObject();
        // Every box the file holds must come back with exactly its value.
        for (auto it = f.boxes.cbegin(); it != f.boxes.cend(); ++it)
            QVERIFY2(boxes.value(it.key()).toDouble() == it.value(), qPrintable(it.key()));
        const QJsonObject lists = o.value("lists").toObject();
        const QJsonObject flags = o.value("flags").toObject();
        // A list value is printed either as a number under "lists" or as a flag under "flags",
        // where any non-zero value counts as true.
        for (auto it = f.lists.cbegin(); it != f.lists.cend(); ++it) {
            if (lists.contains(it.key()))
                QVERIFY2(lists.value(it.key()).toInt() == it.value(), qPrintable(it.key()));
            else if (flags.contains(it.key()))
                QVERIFY2(flags.value(it.key()).toBool() == (it.value() != 0), qPrintable(it.key()));
        }
        QCOMPARE(flags.value("Resim").toBool(), true);
        // cbIhracat and cbKDV are expected to be set only for version 15.0.
        QCOMPARE(flags.value("cbIhracat").toBool(), v15);
        QCOMPARE(flags.value("cbKDV").toBool(), v15);
        const QJsonObject texts = o.value("texts").toObject();
        for (auto it = f.texts.cbegin(); it != f.texts.cend(); ++it)
            QCOMPARE(texts.value(it.key()).toString(), it.value());
        const QJsonObject labels = o.value("labels").toObject();
        for (auto it = f.labels.cbegin(); it != f.labels.cend(); ++it)
            QCOMPARE(labels.value(it.key()).toString(), it.value());

        const QJsonObject lines = o.value("lines").toObject();
        const QJsonArray mech = lines.value("TBMEKANIK").toArray();
        QCOMPARE(mech.size(), 2);
        const QJsonObject first = mech.at(0).toObject();
        QCOMPARE(first.value("TANIM").toString(), u"Kazı işçiliği"_s);
        QCOMPARE(first.value("BIRIM").toString(), u"m³"_s);
        QCOMPARE(first.value("MIKTAR").toDouble(), 2.345); // not rounded on reading
        QCOMPARE(first.value("FIYAT").toDouble(), 10.005);
        QCOMPARE(first.value("AGIRLIK").toDouble(), 1.2345);
        QCOMPARE(mech.at(1).toObject().value("INDTUR").toInt(), 1);
        QCOMPARE(lines.value("TBELK").toArray().at(0).toObject().value("TANIM").toString(),
                 u"Pano bağlantısı"_s);

        QCOMPARE(
            o.value("headings").toArray(),
            (QJsonArray{QJsonObject{{"text", "POMPA"}, {"seen", true}, {"pageBreak", false}},
                        QJsonObject{{"text", u"FİLTRE"_s}, {"seen", false}, {"pageBreak", true}}}));

        // Records: fixed kinds replace their slot, the others follow the 103
        // slots in file order.
        const QJsonArray eq = o.value("equipment").toArray();
        QList<int> appended;
        for (const Item &it : f.items) {
            const int kind = kindAfterReading(it.kind, v10);
            // A kind up to 102 names its slot. Any larger kind goes after the fixed slots in order
            // of appearance: the first two such records land at 103 and 104.
            const int index = kind <= 102 ? kind : 103 + int(appended.size());
            if (kind > 102)
                appended << kind;
            const QJsonObject e = eq.at(index).toObject();
            QCOMPARE(e.value("kind").toInt(), kind);
            QCOMPARE(e.value("productCode").toString(), QString::fromLatin1(it.productCode));
            QCOMPARE(e.value("groupCode").toString(), QString::fromLatin1(it.groupCode));
            // Floats of the old record are widened, not rounded to decimals.
            const auto stored = [&](double v) { return v15 ? v : double(float(v)); };
            QCOMPARE(e.value("unitPrice").toDouble(), stored(it.unitPrice));
            QCOMPARE(e.value("quantity").toDouble(), stored(it.quantity));
            QCOMPARE(e.value("weight").toDouble(), stored(it.weight));
            QCOMPARE(e.value("volume").toDouble(), stored(it.volume));
            QCOMPARE(e.value("parameter").toDouble(), stored(it.parameter));
            QCOMPARE(e.value("discountKind").toInt(), it.discountKind);
            QCOMPARE(e.value("minQuantity").toInt(), it.minQuantity);
            QCOMPARE(e.value("pageBreak").toInt(), it.pageBreak);
        }
        // The list holds the 103 fixed slots plus every appended record.
        QCOMPARE(eq.size(), 103 + appended.size());
        QCOMPARE(eq.at(0).toObject().value("description").toString(), u"Pompa Ş"_s);
        QCOMPARE(eq.at(0).toObject().value("groupName").toString(), u"POMPALAR"_s);
        QCOMPARE(eq.at(0).toObject().value("unit").toString(), u"Adet"_s);
        // An untouched fixed slot keeps its default unit.
        QCOMPARE(eq.at(11).toObject().value("unit").toString(), u"Kg"_s);
    }

    // A file the program cannot read gives its message and a non-zero exit.
    void showRefusesDamagedFiles_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        const QByteArray good = buildOfferFile("15.0").bytes;
        const QString version = u"Havuz Hesap Dosyasının sürümü uygun değil."_s;
        QByteArray lastByte = good;
        // Changes byte 45, which the row name calls the header's end byte.
        lastByte[45] = 0x1B;
        QByteArray length = good;
        // Changes the first byte, which the row name ties to the header's length.
        length[0] = 41;
        QTest::newRow("empty") << QByteArray() << version;
        // Long enough that the refusal comes from its content, not from its size.
        QTest::newRow("foreign") << QByteArray("<html>not an offer</html> and more text for 46")
                                 << version;
        QTest::newRow("header cut") << good.left(42) << version;
        QTest::newRow("end byte differs") << lastByte << version;
        QTest::newRow("header length") << length << version;
    }
    void showRefusesDamagedFiles()
    {
        if (!QFile::exists(qEnvironmentVariable("ORVAK_BINARY_DIR") + "/orvak-cli"))
            QSKIP("orvak-cli is not built");
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        QTemporaryDir dir;
        const QString path = dir.filePath("bozuk.hvz");
        QVERIFY(writeBytes(path, bytes));
        const ToolRun run = runTool("orvak-cli", {"offer", "show", path});
        // A refused file gives a non-zero exit and prints nothing on standard output.
        QVERIFY(run.exitCode > 0);
        QVERIFY(run.out.isEmpty());
        QVERIFY2(run.err.contains(message), qPrintable(run.err));
    }

    // A damaged file (cut short, bytes left after the last value, a negative
    // or impossible count, a header of another version over a 15.0 body)
    // prints the part that was read on standard output, the read-error
    // message on standard error, and exits 1; the report of such a file too.
    void damagedFilesShowWhatWasRead_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("version");
        QTest::addColumn<int>("equipment"); // records in the list read, -1: not checked

        // A file the program saved.
        MemoryTables tables;
        pool::CalculationState c;
        fillCalculation(c, tables);
        // Bytes of a file the program writes itself, damaged below at known places.
        const QByteArray saved = offers::offerFileBytes(c, {&tables.TBMEKANIK, &tables.TBELK});
        const int slotTotal = int(c.equipment().size());
        // The two line counts (one line each) before the first line "Kazı",
        // the heading count before "POMPA", the record count after "FİLTRE".
        const qsizetype lineCounts = saved.indexOf(QByteArray::fromHex("010000000100000004000000") +
                                                   "Kaz\xfd");
        const qsizetype headingCount = saved.indexOf(QByteArray::fromHex("0200000005000000") +
                                                     "POMPA");
        // Adding the pattern's eight bytes points just past it, where the record count is.
        const qsizetype slotCount = saved.indexOf(QByteArray("F\xddLTRE\x00\x01")) + 8;
        // The three positions must be found, and in this order, or the damaged rows would change
        // the wrong bytes.
        QVERIFY(lineCounts > 0 && headingCount > lineCounts && slotCount > headingCount);
        QCOMPARE(saved.mid(slotCount, 4), QByteArray::fromHex("68000000"));
        // A copy of the saved bytes with a little-endian 32-bit value written at the given offset.
        const auto withInt = [&saved](qsizetype at, qint32 value) {
            QByteArray b = saved;
            qToLittleEndian(value, b.data() + at);
            return b;
        };

        QByteArray olderHeader = saved;
        // Puts the older version text over a 15.0 body, and also flips one bit of the middle byte.
        olderHeader.replace(olderHeader.indexOf("15.0"), 4, "11.0");
        olderHeader[olderHeader.size() / 2] = char(olderHeader.at(olderHeader.size() / 2) ^ 0x20);

        QTest::newRow("header only") << saved.left(46) << u"15.0"_s << -1;
        QTest::newRow("inside pool block") << saved.left(200) << u"15.0"_s << -1;
        QTest::newRow("text longer than file")
            << saved.left(731) + QByteArray("\xff\xff\xff\x7f", 4) << u"15.0"_s << -1;
        // Damage after the last record still leaves the whole equipment list read.
        QTest::newRow("last byte missing") << saved.left(saved.size() - 1) << u"15.0"_s << slotTotal;
        QTest::newRow("bytes after the end") << saved + QByteArray(3, 'x') << u"15.0"_s << slotTotal;
        QTest::newRow("negative line count") << withInt(lineCounts, -1) << u"15.0"_s << -1;
        QTest::newRow("negative second line count")
            << withInt(lineCounts + 4, -2) << u"15.0"_s << -1;
        QTest::newRow("huge line count") << withInt(lineCounts, 0x7FFFFFFF) << u"15.0"_s << -1;
        QTest::newRow("negative heading count") << withInt(headingCount, -5) << u"15.0"_s << -1;
        // A negative record count leaves only the 103 fixed slots.
        QTest::newRow("negative record count") << withInt(slotCount, -1) << u"15.0"_s << 103;
        QTest::newRow("record count beyond the file")
            << withInt(slotCount, 0x100000) << u"15.0"_s << -1;
        QTest::newRow("15.0 body under an 11.0 header") << olderHeader << u"11.0"_s << -1;
    }
    void damagedFilesShowWhatWasRead()
    {
        if (!QFile::exists(qEnvironmentVariable("ORVAK_BINARY_DIR") + "/orvak-cli"))
            QSKIP("orvak-cli is not built");
        QFETCH(QByteArray, bytes);
        QFETCH(QString, version);
        QFETCH(int, equipment);
        QTemporaryDir dir;
        const QString path = dir.filePath(u"bozuk.hvz"_s);
        QVERIFY(writeBytes(path, bytes));
        // The message both commands must print for this file.
        const QString message = offers::readErrorMessage(path);

        const ToolRun show = runTool(u"orvak-cli"_s, {u"offer"_s, u"show"_s, path});
        QCOMPARE(show.exitCode, 1);
        QVERIFY2(show.err.contains(message), qPrintable(show.err));
        QJsonParseError error;
        // Even a partly read file must give valid JSON, with the version from its header.
        const QJsonObject json = QJsonDocument::fromJson(show.out, &error).object();
        QCOMPARE(error.error, QJsonParseError::NoError);
        QCOMPARE(json.value(u"version"_s).toString(), version);
        if (equipment >= 0)
            QCOMPARE(json.value(u"equipment"_s).toArray().size(), equipment);

        TestDataFolder data;
        QVERIFY(data.isValid());
        // The report of the same file also exits 1 with the message, yet its output still ends
        // with the closing HTML tag.
        const ToolRun report = runTool(u"orvak-cli"_s, {u"--data"_s, data.path(), u"offer"_s,
                                                        u"report"_s, path, u"--doc"_s, u"icmal"_s});
        QCOMPARE(report.exitCode, 1);
        QVERIFY2(report.err.contains(message), qPrintable(report.err));
        // value() gives an empty string when there are no lines, so an empty output fails the
        // compare instead of reading out of range.
        QCOMPARE(report.lines().value(report.lines().size() - 1), u"</HTML>"_s);
    }

    // Read and written again, a 15.0 file gives the same bytes (the window
    // layout rows aside, which the program derives from the calculation).
    void writerGivesTheFileBytes()
    {
        FakeDialogs dialogs;
        const OfferFile f = buildOfferFile("15.0");
        MemoryTables tables;
        pool::CalculationState c;
        c.create(QString());
        const offers::OfferReadResult r =
            offers::readOfferData(f.bytes, c, {&tables.TBMEKANIK, &tables.TBELK});
        // The fixture's 15.0 file must read to its end.
        QVERIFY(r.complete);
        const QByteArray written = offers::offerFileBytes(c, {&tables.TBMEKANIK, &tables.TBELK});
        // The list the file held is written with the 103 fixed slots first.
        QCOMPARE(difference(written.left(f.row32), f.bytes.left(f.row32)), QString());
        // The part from row39 to the end must match too; only the rows between row32 and row39 may
        // differ.
        const qsizetype tail = f.bytes.size() - f.row39;
        QCOMPARE(difference(written.right(tail), f.bytes.right(tail)), QString());
        QCOMPARE(written.mid(f.row32, 4), QByteArray::fromHex("67000000"));
        // After the 4-byte count and 59 records of 624 bytes, slot 59 must hold the file's second
        // record.
        QCOMPARE(written.mid(f.row32 + 4 + 59 * 624, 624), record624(f.items.at(1)));
    }

    // Saved into its register's month folder and loaded into a new window,
    // a calculation comes back as it was, and so do its bytes.
    void saveAndLoadRoundTrip()
    {
        FakeDialogs dialogs;
        Folders folders;
        QVERIFY(folders.ok);
        MemoryTables tables;
        const offers::OfferLineTables lineTables{&tables.TBMEKANIK, &tables.TBELK};
        pool::CalculationState c;
        fillCalculation(c, tables);
        // A calculation never saved, and with changes, as a new one is.
        c.setNeverSaved(true);
        QVERIFY(c.changed());

        offers::OfferSaveContext ctx;
        ctx.hesap = folders.store.TBHESAP;
        ctx.dataFolder = folders.data;
        ctx.today = QDate(2026, 12, 13);
        ctx.tables = lineTables;
        QVERIFY(offers::saveOfferFile(c, ctx));
        // The empty register gives the first save number 1, and the file goes under the month of
        // ctx.today.
        QCOMPARE(c.registerNumber(), 1);
        const QString path = folders.hesaplar() + "2026-12/1.hvz";
        QCOMPARE(QDir::cleanPath(c.filePath()), path);
        QCOMPARE(c.windowCaption(), u"Havuz Hesapları ("_s + c.filePath() + ")");
        QVERIFY(!c.changed());
        QVERIFY(!c.neverSaved());
        QCOMPARE(dialogs.lastText(),
                 folders.hesaplar() + u"2026-12/ klasörüne\r\n\r\n1.hvz\r\n\r\n"
                                      u"olarak kaydedildi."_s);
        QStringList row{folders.store.TBHESAP->text("ADSOYAD"),
                        folders.store.TBHESAP->text("TAKIPKODU")};
        QCOMPARE(row, (QStringList{u"ÇAĞLA ŞİMŞEK"_s, u"AB-Iİ"_s}));
        QCOMPARE(folders.store.TBHESAP->value("DTARIH").toDate(), QDate(2026, 12, 13));

        MemoryTables loadedTables;
        pool::CalculationState l;
        l.create(QString());
        const int buildsBefore = l.reportBuilds();
        QCOMPARE(offers::loadOfferFile(l, path, 1, {&loadedTables.TBMEKANIK, &loadedTables.TBELK}),
                 offers::LoadResult::Loaded);
        // Loading builds the report exactly once, and leaves the calculation unchanged and saved.
        QCOMPARE(l.reportBuilds(), buildsBefore + 1);
        QVERIFY(!l.changed());
        QVERIFY(!l.neverSaved());
        QCOMPARE(l.registerNumber(), 1);
        QCOMPARE(l.params(), c.params());
        QCOMPARE(l.equipment(), c.equipment());
        QCOMPARE(l.slotCaptions(), c.slotCaptions());
        QCOMPARE(l.headings(), c.headings());
        QCOMPARE(l.linePricing(), c.linePricing());
        QCOMPARE(l.disinfectionChoice(), c.disinfectionChoice());
        QCOMPARE(l.customer(), c.customer());
        for (const char *t : {"edTakip", "Memo3", "edDS2"})
            QCOMPARE(l.texts().value(t), c.texts().value(t));
        // Only boxes the file holds are compared, matched by name without regard to case.
        for (const pool::BoxDef &b : pool::boxDefinitions()) {
            if (offers::fileBoxNames().contains(b.name, Qt::CaseInsensitive))
                QVERIFY2(l.box(b.name) == c.box(b.name), qPrintable(b.name));
        }
        for (const char *list : {"cbindtur", "cbIhracat", "Resim", "cbPARA", "cbHavuzAcik"})
            QCOMPARE(l.list(list), c.list(list));
        QCOMPARE(loadedTables.TBMEKANIK.rowAt(0), tables.TBMEKANIK.rowAt(0)); // 2.345 as it was
        QCOMPARE(loadedTables.TBELK.rowAt(0), tables.TBELK.rowAt(0));
        // Writing the loaded calculation again must give the saved file's bytes.
        QCOMPARE(
            difference(offers::offerFileBytes(l, {&loadedTables.TBMEKANIK, &loadedTables.TBELK}),
                       readBytes(path)),
            QString());
        QVERIFY(l.sectionVisible(25)); // the child pool's valves

        // Saving again overwrites the same file.
        auto customer = l.customer();
        customer.name = u"Yeni Müşteri"_s;
        l.setCustomer(customer);
        ctx.tables = {&loadedTables.TBMEKANIK, &loadedTables.TBELK};
        QVERIFY(offers::saveOfferFile(l, ctx));
        // The second save replaces 1.hvz and adds no register row.
        QCOMPARE(QDir(folders.hesaplar() + "2026-12").entryList(QDir::Files), QStringList{"1.hvz"});
        QCOMPARE(folders.store.TBHESAP->recordCount(), 1);
    }

    // A register that lost its rows (a damaged table rebuilt, an old copy put
    // back) never hands out the number of a saved file again; a file in the
    // way of a save anyway is replaced only when the user says so.
    void savesNeverOverwriteAnotherCalculation()
    {
        FakeDialogs dialogs;
        Folders folders;
        QVERIFY(folders.ok);
        MemoryTables tables;
        pool::CalculationState c;
        fillCalculation(c, tables);
        offers::OfferSaveContext ctx;
        ctx.hesap = folders.store.TBHESAP;
        ctx.dataFolder = folders.data;
        ctx.today = QDate(2026, 12, 13);
        ctx.tables = {&tables.TBMEKANIK, &tables.TBELK};
        // Files 1 and 3 exist in two month folders while the register is empty; the save must take
        // 4, past the highest number in use, and leave both files as they are.
        QVERIFY(writeBytes(folders.hesaplar() + "2026-12/1.hvz", "otel"));
        QVERIFY(writeBytes(folders.hesaplar() + "2026-11/3.hvz", "villa"));

        QVERIFY(offers::saveOfferFile(c, ctx));
        QCOMPARE(c.registerNumber(), 4);
        QCOMPARE(readBytes(folders.hesaplar() + "2026-12/1.hvz"), QByteArray("otel"));
        QCOMPARE(readBytes(folders.hesaplar() + "2026-11/3.hvz"), QByteArray("villa"));
        // No question is asked when the number's file does not exist.
        QVERIFY(dialogs.yesNo.isEmpty());

        // A file that is not this calculation's sits where it is to be saved.
        const QString mine = folders.hesaplar() + "2026-12/4.hvz";
        QVERIFY(QFile::remove(mine));
        // Clearing the file path makes 4.hvz another calculation's file rather than this one's.
        QVERIFY(writeBytes(mine, "someone else's"));
        c.markChanged(true);
        c.setFilePath(QString());
        // Answering no keeps the other file and fails the save, and the calculation stays changed.
        dialogs.yesNo.enqueue(false);
        QVERIFY(!offers::saveOfferFile(c, ctx));
        QVERIFY(dialogs.lastText().contains(u"Üzerine yazılsın mı?"_s));
        QCOMPARE(readBytes(mine), QByteArray("someone else's"));
        QVERIFY(c.changed());
        dialogs.yesNo.enqueue(true);
        QVERIFY(offers::saveOfferFile(c, ctx));
        QVERIFY(readBytes(mine) != QByteArray("someone else's"));
        // Its own file is saved over without a question.
        c.markChanged(true);
        QVERIFY(offers::saveOfferFile(c, ctx));
        QVERIFY(dialogs.yesNo.isEmpty());
    }

    // A month folder that cannot be made saves nothing; a write that fails
    // (the file size limit stands in for a full disk) keeps the old file.
    void failedSavesKeepTheOldFile()
    {
        FakeDialogs dialogs;
        Folders folders;
        QVERIFY(folders.ok);
        MemoryTables tables;
        pool::CalculationState c;
        fillCalculation(c, tables);
        offers::OfferSaveContext ctx;
        ctx.hesap = folders.store.TBHESAP;
        ctx.dataFolder = folders.data;
        ctx.today = QDate(2026, 12, 13);
        ctx.tables = {&tables.TBMEKANIK, &tables.TBELK};

        // A plain file where the folder of saved files must go makes its creation fail.
        QVERIFY(writeBytes(folders.root.path() + "/__hesaplar", "a file in the way"));
        QVERIFY(!offers::saveOfferFile(c, ctx));
        QCOMPARE(dialogs.lastText(), u"Klasör oluşturulamadı."_s);
        QCOMPARE(c.registerNumber(), 1); // the row was posted and keeps its number
        QVERIFY(c.changed());
        QVERIFY(QFile::remove(folders.root.path() + "/__hesaplar"));

        const QString path = folders.hesaplar() + "2026-12/1.hvz";
        QVERIFY(QDir().mkpath(folders.hesaplar() + "2026-12"));
        QVERIFY(writeBytes(path, "the previous file"));
        // With SIGXFSZ ignored, a write past the size limit fails instead of ending the test
        // process.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit old{};
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &old), 0);
        rlimit small = old;
        small.rlim_cur = 40000; // the store's files fit, the offer file does not
        // The old limit is kept so that it can be restored.
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
        dialogs.yesNo.enqueue(true); // the file in the way may be replaced
        const bool saved = offers::saveOfferFile(c, ctx);
        // Restored before any check, since a failing QVERIFY returns at once and would leave the
        // limit low for the rest of the run.
        setrlimit(RLIMIT_FSIZE, &old);
        QVERIFY(!saved);
        QVERIFY(dialogs.lastText().contains(u"yazılamadı"_s));
        // The old file is kept whole, and no other file is left in the folder.
        QCOMPARE(readBytes(path), QByteArray("the previous file"));
        QCOMPARE(QDir(folders.hesaplar() + "2026-12").entryList(QDir::Files), QStringList{"1.hvz"});
        QVERIFY(c.changed());
    }

    // A file that ends inside the equipment list loads the records before the
    // break, says so, and keeps the calculation's register row.
    void truncatedFileLoadsWhatWasRead()
    {
        FakeDialogs dialogs;
        const OfferFile f = buildOfferFile("15.0");
        const int cut = f.row33 - 624 - 100; // inside the third record
        QTemporaryDir dir;
        const QString path = dir.filePath("yarim.hvz");
        QVERIFY(writeBytes(path, f.bytes.left(cut)));
        MemoryTables tables;
        pool::CalculationState c;
        c.create(QString());
        c.setNeverSaved(true);
        // The register number given to the load, 7, is kept.
        QCOMPARE(offers::loadOfferFile(c, path, 7, {&tables.TBMEKANIK, &tables.TBELK}),
                 offers::LoadResult::ReadError);
        QCOMPARE(dialogs.textsOf(FakeDialogs::Kind::Error), {offers::readErrorMessage(path)});
        QVERIFY(!c.neverSaved());
        QCOMPARE(c.registerNumber(), 7);
        // Slots before the cut hold what was read; slot 102, after it, stays empty, and the list
        // keeps its 103 fixed slots.
        QCOMPARE(c.equipment().at(0).productCode, u"P-100"_s);
        QCOMPARE(c.equipment().at(59).productCode, u"A-59"_s);
        QVERIFY(c.equipment().at(102).productCode.isEmpty());
        QCOMPARE(c.equipment().size(), 103);
        // The line tables precede the equipment list in the file, so both mechanical lines are
        // read before the cut.
        QCOMPARE(tables.TBMEKANIK.recordCount(), 2);
        QCOMPARE(c.customer().name, u"ÇEdit1 şğ"_s);

        // A missing file and a refused header load nothing.
        pool::CalculationState other;
        other.create(QString());
        // Loaded without line tables; a missing file is refused with a message naming it.
        QCOMPARE(offers::loadOfferFile(other, dir.filePath("yok.hvz"), 1),
                 offers::LoadResult::Refused);
        QCOMPARE(dialogs.lastText(), u"\""_s + dir.filePath("yok.hvz") + u"\" bulunamadı."_s);
        // Forty bytes are too few for the header, so the file is refused before any reading.
        QVERIFY(writeBytes(path, f.bytes.left(40)));
        QVERIFY(!offers::checkOfferFileForOpening(path));
        QCOMPARE(dialogs.lastText(), u"Havuz Hesap Dosyasının sürümü uygun değil."_s);
    }

    // Damage anywhere in a file (a byte set to 0xFF, which also makes huge
    // counts, negative lengths, unknown kinds and not-a-number values) loads
    // what can be read and never crashes.
    void damagedBytesLoadSafely()
    {
        FakeDialogs dialogs;
        const QByteArray good = buildOfferFile("10.0").bytes;
        QTemporaryDir dir;
        const QString path = dir.filePath("hasar.hvz");
        // Sets every seventh byte after the first 46, one at a time, to 0xFF; the first 46 are
        // what the "header only" row keeps, so the header stays readable.
        for (qsizetype at = 46; at < good.size(); at += 7) {
            QByteArray bytes = good;
            bytes[at] = char(0xFF);
            QVERIFY(writeBytes(path, bytes));
            MemoryTables tables;
            pool::CalculationState c;
            c.create(QString());
            const offers::LoadResult r =
                offers::loadOfferFile(c, path, 1, {&tables.TBMEKANIK, &tables.TBELK});
            // With the header intact, no damage may lead to a refusal.
            QVERIFY2(r != offers::LoadResult::Refused, qPrintable(QString::number(at)));
            // However little is read, the fixed slots remain.
            QVERIFY(c.equipment().size() >= EquipmentSlot::kFixedSlotCount);
            QVERIFY(!c.neverSaved());
        }
    }

    // The register reads only the first fields of a file.
    void headerFieldsForTheRegister()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("a.hvz");
        const OfferFile f = buildOfferFile("11.0");
        // Everything after the customer name may be missing.
        QVERIFY(writeBytes(path, f.bytes.left(731 + 4 + 11 + 4 + 9)));
        const auto h = offers::readOfferHeaderFields(path);
        QVERIFY(h.has_value());
        QCOMPARE(h->version, offers::FileVersion::V11);
        QCOMPARE(h->params.offerDate, 41703.5);
        QCOMPARE(h->params.trackingCode, u"TK-İş"_s);
        QCOMPARE(h->poolTypeText, u"Otel Havuzu"_s);
        QCOMPARE(h->customerName, u"ÇEdit1 şğ"_s);
        // One byte fewer cuts the customer name, and then no header fields are returned.
        QVERIFY(writeBytes(path, f.bytes.left(731 + 4 + 11 + 4 + 8)));
        QVERIFY(!offers::readOfferHeaderFields(path).has_value());
    }
};

QTEST_GUILESS_MAIN(TestOfferFile)
#include "test_offerfile.moc"
