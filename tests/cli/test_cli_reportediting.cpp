// orvak-cli pool with the report's editing actions: clicks on the report's
// links answered by dialog fields, deletions that close the numbered groups,
// price raise/lower and the exchange files, on pools equipped from the demo
// catalogue. Expected values are reckoned here from the state before.
#include "offers/exchangefile.h"
#include "support/datagenrun.h"
#include "support/toolrun.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

using namespace Qt::StringLiterals;

namespace
{

// A 10 x 5 m pool with a pump and a filter.
const QByteArray kPool = "{\"mainPool\":{\"shape\":0,\"width\":10,\"length\":5,\"depth\":1.5},"
                         "\"actions\":[{\"box\":\"cePB\",\"value\":10},{\"button\":\"btnPompaSec\"},"
                         "{\"button\":\"btnFiltreSec\"}";

// Three lamps with their transformers, four disinfection options of four
// kinds; option 3 goes with option 1, option 4 with option 3.
const QByteArray kEquipped =
    kPool +
    ",{\"tab\":\"lamba\",\"index\":0},{\"button\":\"LAMBA SEÇ\",\"choose\":\"LB-1\"},"
    "{\"button\":\"btnTrafo\"},"
    "{\"tab\":\"lamba\",\"index\":1},{\"button\":\"LAMBA SEÇ\",\"choose\":\"LB-3\"},"
    "{\"button\":\"btnTrafo\"},"
    "{\"tab\":\"lamba\",\"index\":2},{\"button\":\"LAMBA SEÇ\",\"choose\":\"LB-4\"},"
    "{\"button\":\"btnTrafo\"},"
    "{\"list\":\"cbDS\",\"index\":0},{\"tab\":\"dezenfeksiyon\",\"index\":0},{\"button\":\"btnDS\"},"
    "{\"list\":\"cbDS\",\"index\":1},{\"tab\":\"dezenfeksiyon\",\"index\":1},{\"button\":\"btnDS\"},"
    "{\"list\":\"cbDS\",\"index\":2},{\"tab\":\"dezenfeksiyon\",\"index\":2},{\"button\":\"btnDS\"},"
    "{\"list\":\"cbDS\",\"index\":3},{\"tab\":\"dezenfeksiyon\",\"index\":3},{\"button\":\"btnDS\"},"
    "{\"list\":\"cbDSB3\",\"index\":1},{\"list\":\"cbDSB4\",\"index\":3}";

// Entry n of the equipment array. A missing array or an index past its end gives an empty object.
QJsonObject slotOf(const QJsonObject &out, int n)
{
    return out.value(u"equipment"_s).toArray().at(n).toObject();
}

// Value of a named box. A missing box reads as 0.
double boxOf(const QJsonObject &out, const QString &name)
{
    return out.value(u"boxes"_s).toObject().value(name).toDouble();
}

// Rounds to two decimals, for example 7.456 → 745.6 → 746 → 7.46. This is the precision expected
// after a raise or lower.
double round2(double x)
{
    return std::round(x * 100) / 100;
}

} // namespace

// Test class for the report's editing actions in orvak-cli. Each test runs an equipped pool, then
// reruns it with extra actions and compares the result with the first output.
class TestCliReportEditing : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_data;

    struct Result {
        ToolRun run;
        QJsonObject out;
    };

    // The pool `base` with more actions after its own.
    Result pool(const QByteArray &base, const QByteArray &more = {})
    {
        Result r;
        // base leaves the actions array open. more is added after a comma only when it is not
        // empty, and "]}" then closes both the array and the object.
        r.run = runTool(u"orvak-cli"_s, {u"--data"_s, m_data, u"pool"_s, u"-"_s},
                        base + (more.isEmpty() ? QByteArray() : "," + more) + "]}");
        r.out = QJsonDocument::fromJson(r.run.out).object();
        return r;
    }

    // Writes the given lines as a line exchange file in the temporary directory. Returns the path
    // as UTF-8, or an empty array if opening or writing fails, so callers check for empty.
    QByteArray writeLines(const QString &name, const QList<QVariantMap> &lines)
    {
        const QString path = m_dir.filePath(name);
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(offers::lineFileBytes(lines)) < 0)
            return {};
        return path.toUtf8();
    }

private Q_SLOTS:
    // Same setup as the pool wizard tests: skips the case when a program is missing and otherwise
    // builds the demo folder once.
    void initTestCase()
    {
        if (!QFile::exists(toolPath(u"orvak-cli"_s)) || !QFile::exists(datagenProgram()))
            QSKIP("orvak-cli or orvak-datagen is not built");
        QVERIFY(m_dir.isValid());
        m_data = m_dir.filePath(u"ORVAK/DATA"_s);
        QString errors;
        QCOMPARE(buildDemoFolder(m_data, &errors), 0);
    }

    // Deleting the second of three lamps moves the third one, its quantity
    // and its transformer up; deleting option 2 of four moves options 3 and
    // 4 up with their merge choices and kinds.
    void deletionsCloseTheGaps()
    {
        const Result before = pool(kEquipped);
        QCOMPARE(before.run.exitCode, 0);
        QVERIFY(!slotOf(before.out, 44).value(u"productCode"_s).toString().isEmpty());
        QVERIFY(!slotOf(before.out, 25).value(u"productCode"_s).toString().isEmpty());

        // The first click names its target as a string and the second as a number, so both forms
        // are exercised.
        const Result after = pool(kEquipped, "{\"click\":\"43\"},{\"click\":23}");
        QCOMPARE(after.run.exitCode, 0);
        // The confirmation question is built from the description that slot 43 had before the
        // deletion.
        const QString question = slotOf(before.out, 43).value(u"description"_s).toString() +
                                 u" Sileceğinizden emin misiniz?"_s;
        QVERIFY2(after.run.err.contains(question), qPrintable(after.run.err));

        // Lamps 42..46 and transformers 47..51: position 1 gone.
        const auto code = [](const Result &r, int slot) {
            return slotOf(r.out, slot).value(u"productCode"_s).toString();
        };
        // Lamps and transformers are checked with the same offsets: the first position is kept,
        // the third moves into the second, and the third is left empty.
        for (int series : {42, 47}) {
            QCOMPARE(code(after, series), code(before, series));
            QCOMPARE(code(after, series + 1), code(before, series + 2));
            QCOMPARE(slotOf(after.out, series + 1).value(u"quantity"_s),
                     slotOf(before.out, series + 2).value(u"quantity"_s));
            // The moved entry's kind takes its new slot number.
            QCOMPARE(slotOf(after.out, series + 1).value(u"kind"_s).toInt(), series + 1);
            QVERIFY(code(after, series + 2).isEmpty());
        }
        QCOMPARE(boxOf(after.out, u"ceLamba2"_s), boxOf(before.out, u"ceLamba3"_s));
        QCOMPARE(boxOf(after.out, u"ceTrafo2"_s), boxOf(before.out, u"ceTrafo3"_s));
        QCOMPARE(boxOf(after.out, u"ceLamba3"_s), 0.0);
        QCOMPARE(boxOf(after.out, u"ceTrafo3"_s), 0.0);
        const QJsonObject captions = after.out.value(u"captions"_s).toObject();
        QCOMPARE(captions.value(u"EnhLamba2"_s), before.out.value(u"captions"_s).toObject().value(u"EnhLamba3"_s));
        QCOMPARE(captions.value(u"EnhLamba3"_s).toString(), QString());
        const QJsonObject tabs = after.out.value(u"tabs"_s).toObject();
        // visibleCount stays at 3 after the deletion.
        QCOMPARE(tabs.value(u"lamba"_s).toObject().value(u"visibleCount"_s).toInt(), 3);

        // Disinfection options 22..26: position 1 gone.
        QCOMPARE(code(after, 22), code(before, 22));
        QCOMPARE(code(after, 23), code(before, 24));
        QCOMPARE(code(after, 24), code(before, 25));
        QVERIFY(code(after, 25).isEmpty());
        // Five entries: the deleted position's value is gone and -1 fills the end.
        QCOMPARE(after.out.value(u"disinfectionChoice"_s).toArray(),
                 (QJsonArray{0, 2, 3, -1, -1}));
        const QJsonObject lists = after.out.value(u"lists"_s).toObject();
        QCOMPARE(lists.value(u"cbDSB2"_s).toInt(), 0); // was "SEÇENEK-1 ile birlikte"
        QCOMPARE(lists.value(u"cbDSB3"_s).toInt(), 2); // "SEÇENEK-3" moved to 2
        QCOMPARE(lists.value(u"cbDSB4"_s).toInt(), 0);
        QCOMPARE(lists.value(u"cbDSB5"_s).toInt(), 0);
        QCOMPARE(tabs.value(u"dezenfeksiyon"_s).toObject().value(u"visibleCount"_s).toInt(), 4);
        QCOMPARE(boxOf(after.out, u"ceDS4"_s), 0.0);
        // Deletion marks the calculation as changed.
        QVERIFY(after.out.value(u"changed"_s).toBool());
    }

    // "no" keeps the line.
    void deletionAnsweredNo()
    {
        // The line deleted in the test above stays when the answer is "no", still holding the LB-3
        // product chosen in kEquipped.
        const Result r = pool(kEquipped, "{\"click\":\"43\",\"answer\":\"no\"}");
        QCOMPARE(r.run.exitCode, 0);
        QCOMPARE(slotOf(r.out, 43).value(u"productCode"_s).toString(), u"LB-3"_s);
    }

    // Dialog fields on an equipment line, a pipe run and the drain; the
    // price is typed in the report currency.
    void editsLines()
    {
        const Result before = pool(kPool);
        const double rate = 1.3;
        // Order matters. B1 is clicked before the currency switch, so its price of 20 is stored as
        // typed. N0 is clicked after the rate of 1.3 is set, so its price of 13 is converted to 13
        // / 1.3 = 10. N0 also sends ceMiktar and edBirim, but the checks below expect the pump's
        // quantity and unit to stay as before.
        const QByteArray more =
            "{\"box\":\"ceUz1\",\"value\":12},"
            "{\"click\":\"B1\",\"fields\":{\"ceFiyat\":20,\"ceMiktar\":15,\"ceKDV\":8,"
            "\"ceInd\":150,\"cbInd\":\"%\"}},"
            "{\"list\":\"cbPARA\",\"index\":1},{\"box\":\"ceUDoran\",\"value\":1.3},"
            "{\"click\":\"N0\",\"fields\":{\"ceFiyat\":13,\"ceMiktar\":99,\"edBirim\":\"kutu\","
            "\"ceKG\":2.5,\"ceInd\":4,\"cbInd\":1}},"
            "{\"click\":\"N1\",\"fields\":{\"ceFiyat\":-1,\"ceHacim\":-2}}";
        const Result r = pool(kPool, more);
        QCOMPARE(r.run.exitCode, 0);
        const QJsonObject pump = slotOf(r.out, 0);
        QCOMPARE(pump.value(u"unitPrice"_s).toDouble(), 13 / rate);
        QCOMPARE(pump.value(u"quantity"_s), slotOf(before.out, 0).value(u"quantity"_s));
        QCOMPARE(pump.value(u"unit"_s), slotOf(before.out, 0).value(u"unit"_s));
        QCOMPARE(pump.value(u"weight"_s).toDouble(), 2.5);
        QCOMPARE(pump.value(u"discount"_s).toDouble(), 4.0);
        QCOMPARE(pump.value(u"discountKind"_s).toInt(), 1);
        // The run: price and length back on the pipe step, a percentage
        // above 100 starts again from 0.
        QCOMPARE(boxOf(r.out, u"ceBoruFiyat1"_s), 20.0);
        // ceUz1 was set to 12 first, and the B1 dialog's ceMiktar of 15 replaces it.
        QCOMPARE(boxOf(r.out, u"ceUz1"_s), 15.0);
        const QJsonObject run = r.out.value(u"linePricing"_s).toArray().at(0).toObject();
        QCOMPARE(run.value(u"vatRate"_s).toDouble(), 8.0);
        // The 150 % discount is above 100, so it is stored as 0.
        QCOMPARE(run.value(u"discount"_s).toDouble(), 0.0);
        // Negative values are named and change nothing.
        QVERIFY2(r.run.err.contains(u"Fiyat, Hacim sıfırdan küçük olamaz."_s), qPrintable(r.run.err));
        // Slot 1 must equal its earlier state in every field.
        QCOMPARE(slotOf(r.out, 1), slotOf(before.out, 1));
    }

    // With no rate for the report currency the typed price is refused.
    void zeroRateKeepsThePrice()
    {
        const Result before = pool(kPool);
        // A rate of 0 for the report currency. Clicking N1 must refuse the price of 500 while
        // still applying ceKDV = 1.
        const Result r = pool(kPool, "{\"list\":\"cbPARA\",\"index\":1},{\"box\":\"ceUDoran\",\"value\":0},"
                                     "{\"click\":\"N1\",\"fields\":{\"ceFiyat\":500,\"ceKDV\":1}}");
        QCOMPARE(r.run.exitCode, 0);
        QVERIFY2(r.run.err.contains(u"Dönüşüm oranları girilmediği için fiyat değiştirilemedi."_s),
                 qPrintable(r.run.err));
        QCOMPARE(slotOf(r.out, 1).value(u"unitPrice"_s), slotOf(before.out, 1).value(u"unitPrice"_s));
        QCOMPARE(slotOf(r.out, 1).value(u"vatRate"_s).toDouble(), 1.0);
    }

    // A page-break icon twice leaves no break; a heading's once sets one.
    void pageBreaks()
    {
        Result r = pool(kEquipped, "{\"click\":\"-44\"},{\"click\":\"P0\"}");
        QCOMPARE(r.run.exitCode, 0);
        // Clicking -44 sets the break on slot 43, and P0 sets the break on the first heading.
        QVERIFY(slotOf(r.out, 43).value(u"pageBreak"_s).toBool());
        QVERIFY(r.out.value(u"headings"_s).toArray().at(0).toObject().value(u"pageBreak"_s).toBool());
        r = pool(kEquipped, "{\"click\":\"-44\"},{\"click\":\"-44\"}");
        QCOMPARE(r.run.exitCode, 0);
        QVERIFY(!slotOf(r.out, 43).value(u"pageBreak"_s).toBool());
        // Clearing the break again still leaves the calculation marked changed.
        QVERIFY(r.out.value(u"changed"_s).toBool());
    }

    // Targets the report does not link and unknown dialog fields stop the
    // run and are named.
    void unknownTargetsAndFields_data()
    {
        QTest::addColumn<QByteArray>("action");
        QTest::addColumn<QString>("named");
        QTest::newRow("line not shown") << QByteArray("{\"click\":\"N99\"}") << u"N99"_s;
        QTest::newRow("no such target") << QByteArray("{\"click\":\"Q1\"}") << u"Q1"_s;
        // The first row has no page-break target, so "-1" is rejected.
        QTest::newRow("no first-row break") << QByteArray("{\"click\":\"-1\"}") << u"-1"_s;
        QTest::newRow("field") << QByteArray("{\"click\":\"N0\",\"fields\":{\"ceYok\":1}}") << u"ceYok"_s;
        QTest::newRow("export kind") << QByteArray("{\"export\":\"yok\",\"path\":\"x\"}") << u"yok"_s;
        QTest::newRow("raise choice") << QByteArray("{\"raise\":{\"choice\":4,\"percent\":5}}") << u"raise.choice"_s;
        // Choice 3 requires two bounds, so one bound is rejected. Choice 1 in raisesAndLowers
        // takes one bound.
        QTest::newRow("raise bounds") << QByteArray("{\"raise\":{\"choice\":3,\"bounds\":[5],\"percent\":5}}") << u"raise.bounds"_s;
    }
    void unknownTargetsAndFields()
    {
        QFETCH(QByteArray, action);
        const Result r = pool(kPool, action);
        QVERIFY(r.run.exitCode != 0);
        QFETCH(QString, named);
        QVERIFY2(r.run.err.contains(named), qPrintable(r.run.err));
        QVERIFY(r.run.out.isEmpty());
    }

    // Raise/lower on every chosen item, on a range, and lowering past 0.
    void raisesAndLowers_data()
    {
        QTest::addColumn<QByteArray>("raise");
        QTest::addColumn<double>("low");
        QTest::addColumn<double>("high");
        QTest::addColumn<double>("factor");
        // low and high bound the unit prices affected, and factor is the multiplier expected on
        // them.
        QTest::newRow("all up 10 %") << QByteArray("{\"choice\":0,\"percent\":10}") << 0.0 << 1e12 << 1.1;
        QTest::newRow("between 100 and 700 down 25 %")
            << QByteArray("{\"choice\":3,\"bounds\":[100,700],\"percent\":25,\"direction\":\"down\"}")
            << 100.0 << 700.0 << 0.75;
        // Lowering by 150 % gives a factor of 0, so prices stop at 0 and never go below it.
        QTest::newRow("from 50 down 150 % stops at 0")
            << QByteArray("{\"choice\":1,\"bounds\":[50],\"percent\":150,\"direction\":\"down\"}")
            << 50.0 << 1e12 << 0.0;
    }
    void raisesAndLowers()
    {
        QFETCH(QByteArray, raise);
        QFETCH(double, low);
        QFETCH(double, high);
        QFETCH(double, factor);
        // Both runs use kEquipped, so the two equipment arrays can be compared slot by slot.
        const Result before = pool(kEquipped);
        const Result r = pool(kEquipped, "{\"raise\":" + raise + "}");
        QCOMPARE(r.run.exitCode, 0);
        const QJsonArray was = before.out.value(u"equipment"_s).toArray();
        const QJsonArray now = r.out.value(u"equipment"_s).toArray();
        QCOMPARE(now.size(), was.size());
        int changed = 0;
        for (int i = 0; i < was.size(); ++i) {
            const QJsonObject w = was.at(i).toObject();
            const double price = w.value(u"unitPrice"_s).toDouble();
            // An entry is affected only if it has a product code and its price lies within [low,
            // high], with 1e-6 slack. With the 25 % row, a price of 100 is affected and becomes
            // round2(75) = 75.
            const bool applies = !w.value(u"productCode"_s).toString().isEmpty() &&
                                 price >= low - 1e-6 && price <= high + 1e-6;
            const double expected = applies ? round2(price * factor) : price;
            // Counts only prices that really moved. At least one must move, so the data has to
            // include a price inside the range.
            changed += applies && expected != price;
            QCOMPARE(now.at(i).toObject().value(u"unitPrice"_s).toDouble(), expected);
        }
        QVERIFY(changed >= 1);
        QCOMPARE(r.out.value(u"changed"_s).toBool(), true);
    }

    // Lines go into a file, are read back (appended or replacing), edited
    // by a click, written again and read into another calculation.
    void exchangeRoundTrip()
    {
        const QList<QVariantMap> lines{
            {{u"TANIM"_s, u"Montaj işçiliği"_s}, {u"BIRIM"_s, u"Gün"_s}, {u"MIKTAR"_s, 3.0},
             {u"FIYAT"_s, 150.0}, {u"KDV"_s, 18.0}, {u"INDIRIM"_s, 0.0}, {u"AGIRLIK"_s, 0.0},
             {u"HACIM"_s, 0.0}, {u"INDTUR"_s, 0}},
            {{u"TANIM"_s, u"Kazı"_s}, {u"BIRIM"_s, u"m³"_s}, {u"MIKTAR"_s, 40.0},
             {u"FIYAT"_s, 12.5}, {u"KDV"_s, 8.0}, {u"INDIRIM"_s, 5.0}, {u"AGIRLIK"_s, 0.0},
             {u"HACIM"_s, 0.0}, {u"INDTUR"_s, 1}}};
        const QByteArray in = writeLines(u"in.hoe"_s, lines);
        QVERIFY(!in.isEmpty());
        const QString out = m_dir.filePath(u"out.hoe"_s);
        const QString items = m_dir.filePath(u"items.hus"_s);

        // A user item written to its own exchange file. The edited copy read back later is
        // compared with this one field by field.
        EquipmentSlot user;
        user.kind = EquipmentSlot::kUserItem;
        user.groupCode = u"Z"_s;
        user.groupName = u"EK İŞLER"_s;
        user.description = u"Özel merdiven"_s;
        user.unit = u"Adet"_s;
        user.quantity = 2;
        user.unitPrice = 75;
        user.vatRate = 18;
        QFile itemFile(items);
        QVERIFY(itemFile.open(QIODevice::WriteOnly));
        itemFile.write(offers::itemFileBytes({user}));
        itemFile.close();

        // The first import fills the empty mechanical list, and the import answered "no" appends a
        // second copy. The import answered "yes" replaces the list, leaving two lines. M2 then
        // edits the second line, the list is exported, and the user item file is imported, edited
        // through X103 and exported over its own path.
        const Result r = pool(
            kPool, "{\"import\":\"mechanical\",\"path\":\"" + in + "\"},"
                   "{\"import\":\"mechanical\",\"path\":\"" + in + "\",\"answer\":\"no\"},"
                   "{\"import\":\"mechanical\",\"path\":\"" + in + "\",\"answer\":\"yes\"},"
                   "{\"click\":\"M2\",\"fields\":{\"ceMiktar\":44,\"ceFiyat\":11}},"
                   "{\"export\":\"mechanical\",\"path\":\"" + out.toUtf8() + "\"},"
                   "{\"import\":\"user\",\"path\":\"" + items.toUtf8() + "\"},"
                   "{\"click\":\"X103\",\"fields\":{\"ceMiktar\":5,\"edBirim\":\"Takım\"}},"
                   "{\"export\":\"user\",\"path\":\"" + items.toUtf8() + "\"}");
        QCOMPARE(r.run.exitCode, 0);
        QVERIFY2(r.run.err.contains(u"Mecvut kayıtları silmek istiyor musunuz?"_s), qPrintable(r.run.err));
        const QJsonArray mechanical = r.out.value(u"mechanical"_s).toArray();
        QCOMPARE(mechanical.size(), 2); // replaced, not appended
        QCOMPARE(mechanical.at(1).toObject().value(u"MIKTAR"_s).toDouble(), 44.0);
        QCOMPARE(mechanical.at(1).toObject().value(u"FIYAT"_s).toDouble(), 11.0);
        QCOMPARE(mechanical.at(0).toObject().value(u"TANIM"_s).toString(), u"Montaj işçiliği"_s);

        // The written line file holds the edited lines.
        QFile written(out);
        QVERIFY(written.open(QIODevice::ReadOnly));
        // complete must be true, so the file written by the export reads back whole.
        const offers::ExchangeReadResult back = offers::readLineFile(written.readAll());
        QVERIFY(back.complete);
        QCOMPARE(back.lines.size(), 2);
        QCOMPARE(back.lines.at(1).value(u"MIKTAR"_s).toDouble(), 44.0);
        // INDIRIM keeps the 5 from the input file because the click did not set it.
        QCOMPARE(back.lines.at(1).value(u"INDIRIM"_s).toDouble(), 5.0);
        QCOMPARE(back.lines.at(0).value(u"BIRIM"_s).toString(), u"Gün"_s);

        // The item file holds the edited user item.
        QVERIFY(itemFile.open(QIODevice::ReadOnly));
        const offers::ExchangeReadResult itemsBack = offers::readItemFile(itemFile.readAll());
        QCOMPARE(itemsBack.items.size(), 1);
        EquipmentSlot edited = user;
        edited.quantity = 5;
        edited.unit = u"Takım"_s;
        QCOMPARE(itemsBack.items.first(), edited);

        // The appending answer doubles the lines.
        const Result appended = pool(
            kPool, "{\"import\":\"mechanical\",\"path\":\"" + out.toUtf8() + "\"},"
                   "{\"import\":\"electrical\",\"path\":\"" + out.toUtf8() + "\"},"
                   "{\"import\":\"mechanical\",\"path\":\"" + out.toUtf8() + "\",\"answer\":\"no\"}");
        QCOMPARE(appended.run.exitCode, 0);
        QCOMPARE(appended.out.value(u"mechanical"_s).toArray().size(), 4);
        QCOMPARE(appended.out.value(u"electrical"_s).toArray(), mechanical);
    }
};

QTEST_GUILESS_MAIN(TestCliReportEditing)
#include "test_cli_reportediting.moc"
