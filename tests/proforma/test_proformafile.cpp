// Proforma files of the three versions built byte by byte, read through
// "orvak-cli proforma show"; the writer against the same bytes; the file name
// rule and the save into a month folder that does not exist yet.
#include "proforma/proformafixture.h"
#include "support/toolrun.h"

#include "proforma/proformafile.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using fixture::ProformaBytes;

Q_DECLARE_METATYPE(fixture::ProformaBytes)

namespace
{

// Both documents built from this list carry one catalogue product and one user entry. show()
// expects them to come out with kinds 103 and 105, and for the second entry it expects the
// description "Özel işçilik", quantity 12.5 and price 8.
QList<fixture::Item> twoItems()
{
    return {fixture::catalogueItem("P-100", 2, 120.5),
            fixture::userEntry("\xd6zel i\xfe\xe7ilik", 12.5, 8)};
}

// Returns the full path, or an empty string when the file cannot be opened or fewer bytes than
// given are written. No caller checks the result, so a failed write only shows up in a later
// comparison.
QString writeTemp(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        return {};
    return path;
}

} // namespace

class TestProformaFile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void show_data();
    void show();
    void writerMatchesLayout();
    void fileName_data();
    void fileName();
    void saveMakesFolders();
    void reportCommand_data();
    void reportCommand();
};

// Each row is one document built from the fixture plus the expected result of "proforma show". The
// header fields that all rows share are checked directly in show().
void TestProformaFile::show_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("version"); // empty: nothing printed
    QTest::addColumn<int>("currency");
    QTest::addColumn<double>("localRate");
    QTest::addColumn<bool>("exportPrices");
    QTest::addColumn<int>("lines");
    QTest::addColumn<QList<int>>("kinds");

    // The current-version document that the other rows copy and change in one field: currency 1,
    // rate 35, export prices on, one line.
    ProformaBytes v15;
    v15.items = twoItems();
    QTest::newRow("15.0") << v15.bytes() << 0 << "15.0" << 1 << 35.0 << true << 1
                          << QList<int>{103, 105};
    // The same values saved as 11.0 must read back with exportPrices and noVat false, while every
    // other field stays the same.
    ProformaBytes v11 = v15;
    v11.version = "11.0";
    QTest::newRow("11.0: integer rate, no flags, 584-byte records")
        << v11.bytes() << 0 << "11.0" << 1 << 35.0 << false << 1 << QList<int>{103, 105};
    // The 10.0 reading changes kinds 59 and 60 into 53 and 63, while kind 12 passes through
    // unchanged.
    ProformaBytes v10 = v11;
    v10.version = "10.0";
    v10.items = {fixture::catalogueItem("K-1", 1, 10, 59), fixture::catalogueItem("K-2", 1, 10, 60),
                 fixture::catalogueItem("K-3", 1, 10, 12)};
    QTest::newRow("10.0: kinds renumbered")
        << v10.bytes() << 0 << "10.0" << 1 << 35.0 << false << 1 << QList<int>{53, 63, 12};
    // Losing the last 100 bytes damages only the second item. The header, the line and the first
    // item are still printed, and the exit code becomes 1.
    QTest::newRow("cut inside the second record")
        << v15.bytes().chopped(100) << 1 << "15.0" << 1 << 35.0 << true << 1 << QList<int>{103};
    // Cutting 2 × 624 + 10 bytes from the end stops the file inside the lines section, so neither
    // a line nor an item is printed.
    QTest::newRow("cut inside the lines")
        << v15.bytes().left(v15.bytes().size() - 2 * 624 - 10) << 1 << "15.0" << 1 << 35.0
        << true << 0 << QList<int>{};
    ProformaBytes negative = v15;
    negative.lineCount = -1;
    QTest::newRow("negative line count") << negative.bytes() << 1 << "15.0" << 1 << 35.0 << true
                                         << 0 << QList<int>{};
    ProformaBytes huge = v15;
    huge.lineCount = 0x7fffffff;
    // A count no real document reaches is the damage itself: nothing after it is read.
    QTest::newRow("impossible line count: damage at the count")
        << huge.bytes() << 1 << "15.0" << 1 << 35.0 << true << 0 << QList<int>{};
    // A currency of 7 is printed as 0 and marks the file as damaged, yet the items after it are
    // still read.
    ProformaBytes badCurrency = v15;
    badCurrency.currency = 7;
    QTest::newRow("currency out of range")
        << badCurrency.bytes() << 1 << "15.0" << 0 << 35.0 << true << 1 << QList<int>{103, 105};
    // For an unknown version nothing is printed on stdout. show() returns right after the version
    // message, so the values after the version column of this row are never compared.
    ProformaBytes foreign = v15;
    foreign.version = "16.0";
    QTest::newRow("foreign header") << foreign.bytes() << 1 << "" << 0 << 0.0 << false << 0
                                    << QList<int>{};
}

// Writes the bytes to a temporary file and runs "orvak-cli proforma show" on it. It then compares
// the exit code and the JSON printed on stdout; a damaged file still prints everything that was
// read before the damage.
void TestProformaFile::show()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, exitCode);
    QFETCH(QString, version);
    QFETCH(int, currency);
    QFETCH(double, localRate);
    QFETCH(bool, exportPrices);
    QFETCH(int, lines);
    QFETCH(QList<int>, kinds);
    QTemporaryDir dir;
    // The name follows the number-dash-tag pattern from the fileName test.
    const QString path = writeTemp(dir, u"12-KLOR.prf"_s, bytes);
    const ToolRun run = runTool(u"orvak-cli"_s, {u"proforma"_s, u"show"_s, path});
    QCOMPARE(run.exitCode, exitCode);
    if (version.isEmpty()) {
        QVERIFY(run.out.isEmpty());
        QVERIFY(run.err.contains(u"Proforma Dosyasının sürümü uygun değil."_s));
        return;
    }
    // Any failure other than a rejected header must mention "bozuk" on stderr.
    if (exitCode != 0)
        QVERIFY(run.err.contains(u"bozuk"_s));
    const QJsonObject o = QJsonDocument::fromJson(run.out).object();
    QCOMPARE(o.value("version").toString(), version);
    QCOMPARE(o.value("date").toString(), u"2023-03-15"_s);
    QCOMPARE(o.value("trackingCode").toString(), u"TK-7"_s);
    QCOMPARE(o.value("customer").toString(), u"ACAR YAPI"_s);
    QCOMPARE(o.value("phone").toString(), u"0212 555 00 00"_s);
    QCOMPARE(o.value("fax").toString(), QString());
    QCOMPARE(o.value("address").toString(), u"Bağdat Cad. 5\r\nÜsküdar"_s);
    QCOMPARE(o.value("firstNote").toString(), u"İlk not"_s);
    QCOMPARE(o.value("lastNote").toString(), QString());
    QCOMPARE(o.value("usdRate").toDouble(), 1.08);
    QCOMPARE(o.value("discount").toDouble(), 5.0);
    QCOMPARE(o.value("currency").toInt(), currency);
    QCOMPARE(o.value("discountMode").toInt(), 0);
    QCOMPARE(o.value("discountKind").toInt(), 0);
    QCOMPARE(o.value("localRate").toDouble(), localRate);
    QCOMPARE(o.value("exportPrices").toBool(), exportPrices);
    // In every row here the no-VAT flag follows the export flag, so both are compared with the
    // same column.
    QCOMPARE(o.value("noVat").toBool(), exportPrices);
    QCOMPARE(o.value("pictures").toBool(), true);
    QCOMPARE(o.value("singleLine").toBool(), false);
    const QJsonArray ls = o.value("lines").toArray();
    QCOMPARE(ls.size(), lines);
    if (lines > 0) {
        QCOMPARE(ls.at(0).toObject().value("TANIM").toString(), u"Montaj"_s);
        QCOMPARE(ls.at(0).toObject().value("FIYAT").toDouble(), 150.0);
    }
    const QJsonArray items = o.value("items").toArray();
    QList<int> shown;
    for (const QJsonValue &v : items)
        shown << v.toObject().value("kind").toInt();
    QCOMPARE(shown, kinds);
    // Two kinds appear only when both items were read, so the values of the user entry are checked
    // only then.
    if (kinds.size() == 2) {
        const QJsonObject user = items.at(1).toObject();
        QCOMPARE(user.value("description").toString(), u"Özel işçilik"_s);
        QCOMPARE(user.value("quantity").toDouble(), 12.5);
        QCOMPARE(user.value("unitPrice").toDouble(), 8.0);
        QCOMPARE(items.at(0).toObject().value("unitPrice").toDouble(), 120.5);
    }
}

// Reading the fixture bytes and writing them back must give the same bytes. A line "Kablo" is
// added so that a line record is part of the comparison as well.
void TestProformaFile::writerMatchesLayout()
{
    ProformaBytes f;
    f.items = twoItems();
    f.lines.append({"Kablo", "m", 12.5, 3.2, 8, 10, 0.1, 0, 1});
    proforma::ProformaDocument doc;
    QCOMPARE(proforma::readProformaData(f.bytes(), doc).complete, true);
    QCOMPARE(proforma::proformaFileBytes(doc), f.bytes());
    // An older file is written back as the current version with the same values.
    ProformaBytes old = f;
    old.version = "11.0";
    // Version 11.0 has no flags, so the expected 15.0 bytes are built with flags 0 too.
    old.flags = 0;
    proforma::ProformaDocument converted;
    QVERIFY(proforma::readProformaData(old.bytes(), converted).complete);
    ProformaBytes current = old;
    current.version = "15.0";
    QCOMPARE(proforma::proformaFileBytes(converted), current.bytes());
}

// Each row gives the tag text and the file name expected for proforma 17.
void TestProformaFile::fileName_data()
{
    QTest::addColumn<QString>("dezsis");
    QTest::addColumn<QString>("name");
    QTest::newRow("blank") << u"  "_s << u"17.prf"_s;
    QTest::newRow("turkish upper case") << u" klor "_s << u"17-KLOR.prf"_s;
    QTest::newRow("dotted i") << u"tuz-iyon"_s << u"17-TUZ-İYON.prf"_s;
    // '/' and '\' become '_', while '.' and '-' are kept, and the Turkish upper case turns "x"
    // into "X". So "../x/y\\z" gives "17-.._X_Y_Z.prf".
    QTest::newRow("separators stay in the name") << u"../x/y\\z"_s << u"17-.._X_Y_Z.prf"_s;
}

// The folder is the parent of the data folder "/d/DATA/", plus "__proformalar/", plus the year and
// month of the date. So 2024-02-09 goes into "/d/__proformalar/2024-02/".
void TestProformaFile::fileName()
{
    QFETCH(QString, dezsis);
    QFETCH(QString, name);
    const QString path = proforma::proformaFilePath(17, QDate(2024, 2, 9), dezsis, u"/d/DATA/"_s);
    QCOMPARE(path, u"/d/__proformalar/2024-02/"_s + name);
}

// The month folder under the temporary directory does not exist before the write.
// writeProformaFile must create it, and loadProformaFile must read the same customer, date and
// item count back.
void TestProformaFile::saveMakesFolders()
{
    QTemporaryDir dir;
    proforma::ProformaDocument doc;
    doc.date = QDate(2024, 2, 9);
    doc.customer = u"ŞAHİN"_s;
    doc.items.append(EquipmentSlot{});
    // An empty tag gives the bare name "3.prf".
    const QString path = proforma::proformaFilePath(3, doc.date, {}, dir.filePath(u"a/DATA/"_s));
    QString error;
    QVERIFY2(proforma::writeProformaFile(path, doc, &error), qPrintable(error));
    proforma::ProformaDocument back;
    QCOMPARE(proforma::loadProformaFile(path, back), proforma::ProformaLoad::Loaded);
    QCOMPARE(back.customer, doc.customer);
    QCOMPARE(back.date, doc.date);
    QCOMPARE(back.items.size(), 1);
    // A folder that cannot be made: nothing written, the reason given.
    const QString blocked = writeTemp(dir, u"file"_s, "x");
    // "file" is a plain file, so no folder can be made below it and the write must fail with the
    // folder message.
    QVERIFY(!proforma::writeProformaFile(blocked + u"/sub/1.prf"_s, doc, &error));
    QCOMPARE(error, u"Klasör oluşturma hatası."_s);
}

// Options are added after the file path; an unknown option ends the command with exit code 2 and
// no output is checked.
void TestProformaFile::reportCommand_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("title");
    QTest::newRow("screen, Turkish") << QStringList{} << 0 << u"PROFORMA FATURA"_s;
    QTest::newRow("print, English") << QStringList{u"--print"_s, u"--english"_s} << 0
                                    << u"PROFORMA INVOICE"_s;
    QTest::newRow("unknown option") << QStringList{u"--pdf"_s} << 2 << QString();
}

void TestProformaFile::reportCommand()
{
    QFETCH(QStringList, options);
    QFETCH(int, exitCode);
    QFETCH(QString, title);
    fixture::Folders f;
    QVERIFY(f.ok);
    ProformaBytes bytes;
    bytes.items = twoItems();
    QTemporaryDir dir;
    const QString path = writeTemp(dir, u"1.prf"_s, bytes.bytes());
    const ToolRun run = runTool(u"orvak-cli"_s, QStringList{u"--data"_s, f.data, u"proforma"_s,
                                                            u"report"_s, path} + options);
    QCOMPARE(run.exitCode, exitCode);
    if (title.isEmpty())
        return;
    const QStringList lines = run.lines();
    QCOMPARE(lines.first(), u"<HTML>"_s);
    QCOMPARE(lines.last(), u"</HTML>"_s);
    QCOMPARE(lines.filter(title).size(), 1);
    // The user item keeps its name and unit; the price is shown in dollars.
    QCOMPARE(lines.filter(u"Özel işçilik"_s).size(), 1);
    QVERIFY(lines.contains(u"<td class=\"TDL\">m</td>"_s));
    // At least one amount cell must end with the dollar sign.
    QVERIFY(!lines.filter(u"&nbsp;$</td>"_s).isEmpty());
}

// Runs the tests without a GUI application object.
QTEST_GUILESS_MAIN(TestProformaFile)
#include "test_proformafile.moc"
