// Item exchange files built byte by byte from their layouts, read through
// "orvak-cli items show" and through the program's read operations with
// scripted dialogs; the writer against the same bytes.
#include "offerfixture.h"
#include "support/fakedialogs.h"
#include "support/toolrun.h"

#include "foundation/cp1254.h"
#include "foundation/store/memorytable.h"
#include "offers/exchangefile.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <limits>

using namespace Qt::StringLiterals;
using fixture::Bytes;

namespace
{

// One exchange line in the field order putLine writes it: the name and unit as byte strings, then
// the six doubles in declaration order, then the 32-bit kind.
struct Line {
    QByteArray name, unit;
    double quantity, price, vat, discount, weight, volume;
    qint32 kind;
};

// The first line sets every field and is checked field by field in showFiles; the second has an
// empty unit and a zero price, so those edge values also pass through the reader and writer. The
// name bytes are cp1254, as writerMatchesLayout decodes them.
const Line kLines[] = {
    {"Montaj i\xfe\xe7ili\xf0i", "m", 2.345, 10.5, 18, 5, 1.25, 0.5, 0},
    {"Kablo", "", 12.5, 0, 8, 2, 0, 0, 1},
};

// Writes the fields in the same order as the Line struct, through the fixture's string, f64 and
// i32 writers, so the bytes follow the file layout exactly.
void putLine(Bytes &w, const Line &l)
{
    w.str(l.name);
    w.str(l.unit);
    for (double v : {l.quantity, l.price, l.vat, l.discount, l.weight, l.volume})
        w.f64(v);
    w.i32(l.kind);
}

// The count is written apart from the lines, so a test can declare more or fewer lines than
// follow, or a negative count. lines must not exceed the two entries of kLines.
QByteArray lineFile(const char *version, int lines, qint32 count)
{
    Bytes w;
    w.str(fixture::headerOf(version));
    w.i32(count);
    for (int i = 0; i < lines; ++i)
        putLine(w, kLines[i]);
    return w.b;
}

// The defaults, kind 105 and group "Z", are what the reader accepts and what showFiles checks.
// Passing kind 3 or 7, or group "01", builds a record that the tests expect to be refused.
fixture::Item userItem(const QByteArray &group = "Z", int kind = 105)
{
    return {kind, group, "POMPALAR", "", "", 0, 3, "adet", "Kullan\xfd\x63\xfd kalemi",
            42.5, 0, 18, 0, 0.1, 2.5, 0, 1};
}

// Item files have no count: the header is followed directly by one 624-byte record per item. An
// empty list gives a header-only file.
QByteArray itemFile(const char *version, const QList<fixture::Item> &items)
{
    Bytes w;
    w.str(fixture::headerOf(version));
    for (const fixture::Item &it : items)
        w.b.append(fixture::record624(it));
    return w.b;
}

// Returns an empty string when the file cannot be opened or is written short, and each caller
// checks this with QVERIFY before using the path.
QString writeTemp(QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        return {};
    return path;
}

// A row map in the field names of the line table, with a fixed unit and 18 VAT. readLinesAskFirst
// uses it to seed the table's existing line.
QVariantMap lineMap(const QString &name, double quantity, double price)
{
    return {{u"TANIM"_s, name}, {u"BIRIM"_s, u"Adet"_s}, {u"MIKTAR"_s, quantity},
            {u"FIYAT"_s, price}, {u"KDV"_s, 18.0}, {u"INDIRIM"_s, 0.0},
            {u"AGIRLIK"_s, 0.0}, {u"HACIM"_s, 0.0}, {u"INDTUR"_s, 0}};
}

} // namespace

// Each test builds files from the layout helpers above. Dialog answers are scripted through
// FakeDialogs, whose texts and answers are used in the order the operations ask for them.
class TestExchangeFiles : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void showFiles_data();
    void showFiles();
    void writerMatchesLayout();
    void readLinesAskFirst_data();
    void readLinesAskFirst();
    void readItemsAcceptsOnlyUserItems();
};

void TestExchangeFiles::showFiles_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("version");
    // For exit code 1 this is how many entries were read before the damage, since the tool still
    // reports them.
    QTest::addColumn<int>("entries"); // lines or items shown

    QTest::newRow("hoe 15.0, two lines") << "a.hoe" << lineFile("15.0", 2, 2) << 0 << "15.0" << 2;
    QTest::newRow("hie 11.0") << "a.hie" << lineFile("11.0", 1, 1) << 0 << "11.0" << 1;
    QTest::newRow("po 10.0, empty") << "a.po" << lineFile("10.0", 0, 0) << 0 << "10.0" << 0;
    // Three are declared but only one follows, so reading fails after the first line, which is
    // still shown.
    QTest::newRow("hoe, count above the lines") << "b.hoe" << lineFile("15.0", 1, 3) << 1 << "15.0"
                                                << 1;
    // A negative count is refused before any line is read, so none are shown.
    QTest::newRow("hoe, negative count") << "c.hoe" << lineFile("15.0", 1, -1) << 1 << "15.0" << 0;
    // One line is declared but two follow, so the trailing bytes fail the file even though the
    // declared line was read.
    QTest::newRow("hoe, bytes after the lines")
        << "d.hoe" << lineFile("15.0", 2, 1) << 1 << "15.0" << 1;
    // Cutting three bytes lands inside the second line's trailing kind field. The first line still
    // shows.
    QTest::newRow("hoe, cut inside a line")
        << "e.hoe" << lineFile("15.0", 2, 2).chopped(3) << 1 << "15.0" << 1;
    // An unknown header version gives no output at all, which the empty version column signals to
    // showFiles.
    QTest::newRow("hoe, foreign header")
        << "f.hoe" << lineFile("14.0", 2, 2) << 1 << QString() << 0;
    QTest::newRow("hus, one user item")
        << "a.hus" << itemFile("15.0", {userItem()}) << 0 << "15.0" << 1;
    // Of three records, the kind-3 one and the one in group "01" are dropped without failing the
    // file, so the exit code stays 0 and one item shows.
    QTest::newRow("pus 11.0, slot kind and catalogue group refused")
        << "a.pus" << itemFile("11.0", {userItem(), userItem("Z", 3), userItem("01")}) << 0
        << "11.0" << 1;
    // Ten bytes short leaves the second record incomplete. The first record still shows, but the
    // exit code is 1.
    QTest::newRow("pus, cut record")
        << "b.pus" << itemFile("15.0", {userItem(), userItem()}).chopped(10) << 1 << "15.0" << 1;
    QTest::newRow("pus, header only") << "c.pus" << itemFile("10.0", {}) << 0 << "10.0" << 0;

    // A number no price or quantity can be is damage; what came before stays.
    Bytes nan;
    nan.str(fixture::headerOf("15.0"));
    nan.i32(2);
    putLine(nan, kLines[0]);
    Line bad = kLines[1];
    bad.price = std::numeric_limits<double>::quiet_NaN();
    putLine(nan, bad);
    QTest::newRow("hoe, a price not a number") << "g.hoe" << nan.b << 1 << "15.0" << 1;
    bad = kLines[1];
    bad.quantity = -2;
    Bytes negative;
    negative.str(fixture::headerOf("15.0"));
    negative.i32(1);
    putLine(negative, bad);
    QTest::newRow("hie, a negative quantity") << "b.hie" << negative.b << 1 << "15.0" << 0;
    QByteArray infinite = itemFile("15.0", {userItem(), userItem()});
    // Skips the header (46 bytes, the size the empty-file check in writerMatchesLayout implies)
    // and the first 624-byte record, then writes at offset 288 of the second record, which the row
    // name calls its quantity. The first item still shows.
    qToLittleEndian(std::numeric_limits<double>::infinity(),
                    infinite.data() + 46 + 624 + 288);
    QTest::newRow("hus, an infinite quantity") << "b.hus" << infinite << 1 << "15.0" << 1;
}

void TestExchangeFiles::showFiles()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(int, exitCode);
    QFETCH(QString, version);
    QFETCH(int, entries);
    QTemporaryDir dir;
    const QString path = writeTemp(dir, name, bytes);
    QVERIFY(!path.isEmpty());
    const ToolRun run = runTool(u"orvak-cli"_s, {u"items"_s, u"show"_s, path});
    QCOMPARE(run.exitCode, exitCode);
    if (version.isEmpty()) {
        QVERIFY(run.out.isEmpty());
        return;
    }
    const QJsonObject o = QJsonDocument::fromJson(run.out).object();
    QCOMPARE(o.value("version").toString(), version);
    // Item files are told from line files by extension: .hus and .pus end in "us", while .hoe,
    // .hie and .po do not.
    const bool lines = !name.endsWith(u"us"_s);
    QCOMPARE(o.value("kind").toString(), lines ? u"lines"_s : u"items"_s);
    const QJsonArray list = o.value(lines ? "lines" : "items").toArray();
    QCOMPARE(list.size(), entries);
    if (lines && entries > 0) {
        const QJsonObject first = list.at(0).toObject();
        QCOMPARE(first.value("TANIM").toString(), u"Montaj işçiliği"_s);
        QCOMPARE(first.value("BIRIM").toString(), u"m"_s);
        // A direct comparison of doubles, so any rounding on the way through the tool would fail
        // it.
        QCOMPARE(first.value("MIKTAR").toDouble(), 2.345); // exactly as written
        QCOMPARE(first.value("FIYAT").toDouble(), 10.5);
        QCOMPARE(first.value("KDV").toDouble(), 18.0);
        QCOMPARE(first.value("INDIRIM").toDouble(), 5.0);
        QCOMPARE(first.value("AGIRLIK").toDouble(), 1.25);
        QCOMPARE(first.value("HACIM").toDouble(), 0.5);
        QCOMPARE(first.value("INDTUR").toInt(), 0);
    } else if (entries > 0) {
        const QJsonObject first = list.at(0).toObject();
        QCOMPARE(first.value("kind").toInt(), 105);
        QCOMPARE(first.value("groupCode").toString(), u"Z"_s);
        QCOMPARE(first.value("description").toString(), u"Kullanıcı kalemi"_s);
        QCOMPARE(first.value("unitPrice").toDouble(), 42.5);
        QCOMPARE(first.value("quantity").toDouble(), 3.0);
    }
}

void TestExchangeFiles::writerMatchesLayout()
{
    // Lines: header, count, lines in table order.
    MemoryTable table(u"TBPRO"_s, lineItemFields(), lineItemDefaults());
    QList<QVariantMap> rows;
    for (const Line &l : kLines)
        rows << QVariantMap{{u"TANIM"_s, cp1254::decode(l.name)}, {u"BIRIM"_s, cp1254::decode(l.unit)},
                            {u"MIKTAR"_s, l.quantity}, {u"FIYAT"_s, l.price}, {u"KDV"_s, l.vat},
                            {u"INDIRIM"_s, l.discount}, {u"AGIRLIK"_s, l.weight},
                            {u"HACIM"_s, l.volume}, {u"INDTUR"_s, l.kind}};
    table.appendRowsAsRead(rows);
    // The writer's output for the two table rows must equal the hand-built file byte for byte.
    QCOMPARE(offers::lineFileBytes(offers::tableLines(table)), lineFile("15.0", 2, 2));
    // An empty table: header and the count 0.
    QCOMPARE(offers::lineFileBytes({}).size(), 46 + 4);

    // Items: only user items in user-named groups, in list order.
    QTemporaryDir dir;
    const QByteArray source =
        itemFile("15.0", {userItem(), userItem("Z", 3), userItem("01"), userItem()});
    // The reader drops the kind-3 and group-"01" records, which leaves the two user items.
    const offers::ExchangeReadResult r = offers::readItemFile(source);
    QList<EquipmentSlot> list = r.items;
    // Puts a kind-3 slot back between them, so the writer has to skip it for the output to hold
    // only the two user items.
    list.insert(1, EquipmentSlot::fromBytes(fixture::record624(userItem("Z", 3)).constData()));
    QCOMPARE(offers::itemFileBytes(list), itemFile("15.0", {userItem(), userItem()}));

    // Written atomically through the save dialog; a folder that is not there fails cleanly.
    FakeDialogs dialogs;
    const QString target = dir.filePath(u"x.pus"_s);
    // The save dialog answers the two writes in order. The second path lies in a folder that does
    // not exist.
    dialogs.texts << target << dir.filePath(u"missing/x.pus"_s);
    QVERIFY(offers::writeItemsToFile(list, offers::ExchangeKind::ProformaItems));
    QFile f(target);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), itemFile("15.0", {userItem(), userItem()}));
    // The write into the missing folder returns false, and its last dialog must be an error.
    QVERIFY(!offers::writeItemsToFile(list, offers::ExchangeKind::ProformaItems));
    QCOMPARE(dialogs.log.last().kind, FakeDialogs::Kind::Error);
}

void TestExchangeFiles::readLinesAskFirst_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("answer"); // Dialogs::Answer
    QTest::addColumn<bool>("result");
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<bool>("errorShown");

    const QByteArray good = lineFile("15.0", 2, 2);
    // Every row starts from a table holding the single line "Eski".
    QTest::newRow("yes replaces") << good << int(Dialogs::Answer::Yes) << true
                                  << QStringList{u"Montaj işçiliği"_s, u"Kablo"_s} << false;
    QTest::newRow("no appends") << good << int(Dialogs::Answer::No) << true
                                << QStringList{u"Eski"_s, u"Montaj işçiliği"_s, u"Kablo"_s}
                                << false;
    QTest::newRow("cancel stops") << good << int(Dialogs::Answer::Cancel) << false
                                  << QStringList{u"Eski"_s} << false;
    // Even with Yes answered, a file with an unknown header leaves the existing line in place, and
    // no error dialog is expected.
    QTest::newRow("foreign file never empties the table")
        << lineFile("9.0", 2, 2) << int(Dialogs::Answer::Yes) << false << QStringList{u"Eski"_s}
        << false;
    // Five bytes short cuts the second line. The first line is still appended, the call returns
    // true, and an error is shown.
    QTest::newRow("damaged file keeps what was read")
        << good.chopped(5) << int(Dialogs::Answer::No) << true
        << QStringList{u"Eski"_s, u"Montaj işçiliği"_s} << true;
}

void TestExchangeFiles::readLinesAskFirst()
{
    QFETCH(QByteArray, file);
    QFETCH(int, answer);
    QFETCH(bool, result);
    QFETCH(QStringList, after);
    QFETCH(bool, errorShown);
    QTemporaryDir dir;
    const QString path = writeTemp(dir, u"x.po"_s, file);
    MemoryTable table(u"TBPRO"_s, lineItemFields(), lineItemDefaults());
    table.appendRowsAsRead({lineMap(u"Eski"_s, 1, 5)});
    FakeDialogs dialogs;
    dialogs.texts << path;
    dialogs.yesNoCancel << Dialogs::Answer(answer);
    QCOMPARE(offers::readLinesFromFile(table, offers::ExchangeKind::ProformaLines), result);
    QStringList names;
    for (int i = 0; i < table.recordCount(); ++i)
        names << table.valueAt(i, u"TANIM"_s).toString();
    QCOMPARE(names, after);
    // Every row checks the second log entry, including the foreign-file row, so the replace
    // question is asked before the file's header is judged.
    QCOMPARE(dialogs.log.at(1).text, u"Mecvut kayıtları silmek istiyor musunuz?"_s);
    bool error = false;
    for (const FakeDialogs::Entry &e : dialogs.log)
        error = error || e.kind == FakeDialogs::Kind::Error;
    QCOMPARE(error, errorShown);
    // Read values are kept as written, not rounded as a typed line would be.
    const int read = int(after.indexOf(u"Montaj işçiliği"_s));
    // Only rows where the first file line reached the table check its quantity.
    if (read >= 0)
        QCOMPARE(table.valueAt(read, u"MIKTAR"_s).toDouble(), 2.345);
}

void TestExchangeFiles::readItemsAcceptsOnlyUserItems()
{
    QTemporaryDir dir;
    const QString good = writeTemp(dir, u"a.pus"_s,
                                   itemFile("15.0", {userItem(), userItem("Z", 7), userItem()}));
    // Dropping the first byte of a line file gives a header the item reader does not recognise.
    const QString foreign = writeTemp(dir, u"b.pus"_s, lineFile("15.0", 1, 1).mid(1));
    // Two default slots are kept in front; the file's items are appended after them.
    QList<EquipmentSlot> list(2); // two fixed slots the file must not touch
    list[0].kind = 7;
    FakeDialogs dialogs;
    dialogs.texts << good << good << foreign;
    QVERIFY(offers::readItemsFromFile(list, offers::ExchangeKind::ProformaItems));
    QVERIFY(offers::readItemsFromFile(list, offers::ExchangeKind::ProformaItems));
    // Each read of the good file adds its two user items and refuses the kind-7 one, so 2 + 2 + 2
    // gives 6.
    QCOMPARE(list.size(), 6); // read twice: doubled
    QCOMPARE(list.at(0).kind, quint8(7));
    QCOMPARE(list.at(5).description, u"Kullanıcı kalemi"_s);
    QCOMPARE(dialogs.log.last().text, offers::exchangeItemsRefusedMessage(1));
    // The foreign file fails as a whole: nothing is appended, and the refusal message names the
    // file.
    QVERIFY(!offers::readItemsFromFile(list, offers::ExchangeKind::ProformaItems));
    QCOMPARE(list.size(), 6);
    QCOMPARE(dialogs.log.last().text, offers::exchangeRefusedMessage(foreign));
}

QTEST_GUILESS_MAIN(TestExchangeFiles)
#include "test_exchangefiles.moc"
