// The last wizard step: the catalogue's group tree (order, find, the group
// filter of "SEÇ", the duplicate rule, "EKLE"), the product list's records with
// the re-grouping question, user-defined items and their group chooser, over a
// small catalogue in real table files.
#include "catalogue/cataloguelines.h"
#include "foundation/numfmt.h"
#include "foundation/store/store.h"
#include "foundation/text.h"
#include "offers/otheritems.h"
#include "poolcalc/calculationstate.h"
#include "poolcalc/selection.h"
#include "support/fakedialogs.h"
#include "support/testdatafolder.h"

#include <QTest>

using namespace Qt::StringLiterals;
using catalogue::CatalogueGroup;
using catalogue::GroupNode;

namespace
{

// A row of the GRUPLAR table; PARENTID 0 puts the group at the top of the tree.
QVariantMap groupRow(int id, int parent, const char *code, const char *name)
{
    return {{"ID", id}, {"PARENTID", parent}, {"KOD", u(code)}, {"TANIM", u(name)}};
}

// FIYATENG is always twice FIYAT, so the export price can be told apart (P-2 at 40 is expected at
// 80).
QVariantMap productRow(const char *code, const char *name, double price, const char *unit = "ADET")
{
    return {{"KOD", u(code)},      {"TANIM", u(name)},     {"TUR", 1},
            {"FIYAT", price},      {"FIYATENG", price * 2}, {"BIRIM", u(unit)},
            {"KDV", 8},            {"AGIRLIK", 2.5},        {"HACIM", 0.01},
            {"MINMIKTAR", 4}};
}

// An URUNGRP row links a product code to a group ID; a product may have several rows.
QVariantMap linkRow(const char *code, int group)
{
    return {{"URUN", u(code)}, {"GRUP", group}};
}

// "depth:code" of every node, in tree order.
QStringList shape(const QList<GroupNode> &nodes)
{
    QStringList out;
    for (const GroupNode &n : nodes)
        out << QString::number(n.depth) + u":"_s + n.code;
    return out;
}

// Catalogue groups from "id/parent/code" entries.
QList<CatalogueGroup> groupsOf(const QStringList &entries)
{
    QList<CatalogueGroup> out;
    for (const QString &e : entries) {
        const QStringList p = e.split(u'/');
        out.append({p.at(0).toInt(), p.at(1).toInt(), p.at(2), p.value(3, p.at(2))});
    }
    return out;
}

} // namespace

class TestOtherItems : public QObject
{
    Q_OBJECT

    TestDataFolder m_data;

    // A calculation on the test catalogue whose report builds are counted.
    struct Calculation {
        // The report-rebuild hook is replaced so each rebuild is counted. markChanged(false)
        // clears the change flag, so a later changed() shows the add set it.
        pool::CalculationState state;
        int builds = 0;
        explicit Calculation(const QString &folder)
        {
            state.create(folder);
            pool::CalculationHooks hooks = state.hooks();
            // The lambda captures this, so a Calculation must stay where it was built while its
            // state can call the hook.
            hooks.rebuildReport = [this] { ++builds; };
            state.setHooks(hooks);
            state.markChanged(false);
        }
        // Counts only the slots added after the fixed ones.
        qsizetype added() const
        {
            return state.equipment().size() - EquipmentSlot::kFixedSlotCount;
        }
        const EquipmentSlot &last() const { return state.equipment().constLast(); }
    };

private Q_SLOTS:
    void initTestCase()
    {
        num::setSeparators(QLatin1Char(','), QLatin1Char('.'));
        QVERIFY(m_data.isValid());
        QVERIFY(m_data.addRows("GRUPLAR", {groupRow(1, 0, "02", "FİLTRELER"),
                                           groupRow(2, 0, "01", "POMPALAR"),
                                           groupRow(3, 2, "0102", "Bronz Pompalar"),
                                           groupRow(4, 2, "0101", "sirkülasyon pompaları"),
                                           groupRow(5, 0, "EK01", "EKONOMİK SERİ"),
                                           groupRow(6, 4, "010101", "Mavi Seri 50 MM")}));
        // X-1 gets no URUNGRP row, so it belongs to no group.
        QVERIFY(m_data.addRows("URUNLER", {productRow("P-1", "MAVİ POMPA 50 MM", 100),
                                           productRow("P-2", "EKONOMİK POMPA", 40, "KG"),
                                           productRow("F-1", "filtre 500", 300),
                                           productRow("X-1", "BAĞLANTISIZ", 5)}));
        // P-1 is listed in the economy group first, then in its own group.
        QVERIFY(m_data.addRows("URUNGRP", {linkRow("P-1", 5), linkRow("P-1", 6),
                                           linkRow("P-2", 5), linkRow("F-1", 1)}));
        QVERIFY(m_data.writeFile(u"secim.ini"_s, "RAPOR_EKONOMIK=EK\r\n"));
        // The folder is made current before the catalogue is opened.
        m_data.makeCurrent();
        QVERIFY(openCatalogue());
    }

    void treeOrder_data()
    {
        QTest::addColumn<QStringList>("groups");
        QTest::addColumn<QStringList>("expected");
        // Siblings are sorted by code without regard to case: 01, A2, b1, EK.
        QTest::newRow("brothers by code without case")
            << QStringList{u"1/0/b1"_s, u"2/0/EK"_s, u"3/0/A2"_s, u"4/0/01"_s}
            << QStringList{u"0:01"_s, u"0:A2"_s, u"0:b1"_s, u"0:EK"_s};
        // Group 5 is read before its parent 9 but still ends up under it, one level deeper than
        // its parent.
        QTest::newRow("each under its parent, a child read before its parent")
            << QStringList{u"5/9/0201"_s, u"9/0/02"_s, u"7/9/0102"_s, u"8/5/020101"_s}
            << QStringList{u"0:02"_s, u"1:0102"_s, u"1:0201"_s, u"2:020101"_s};
        QTest::newRow("a missing parent or the group itself puts it at the top")
            << QStringList{u"1/44/B"_s, u"2/2/A"_s} << QStringList{u"0:A"_s, u"0:B"_s};
        QTest::newRow("equal codes keep their order")
            << QStringList{u"1/0/X/first"_s, u"2/0/x/second"_s}
            << QStringList{u"0:X"_s, u"0:x"_s};
        // A and B are each other's parent, so neither reaches a top-level root; C comes first,
        // then A at the top with B under it, each listed once.
        QTest::newRow("parents in a circle are listed once")
            << QStringList{u"1/2/A"_s, u"2/1/B"_s, u"3/0/C"_s}
            << QStringList{u"0:C"_s, u"0:A"_s, u"1:B"_s};
    }
    void treeOrder()
    {
        QFETCH(QStringList, groups);
        QFETCH(QStringList, expected);
        QCOMPARE(shape(catalogue::groupTreeOf(groupsOf(groups))), expected);
    }

    void treeOfTheCatalogue()
    {
        const QList<GroupNode> nodes =
            catalogue::groupTreeOf(catalogue::catalogueGroups(catalogueStore()));
        // 0101 comes before 0102 by code, and 010101 nests under 0101 at depth 2.
        QCOMPARE(shape(nodes), (QStringList{u"0:01"_s, u"1:0101"_s, u"2:010101"_s, u"1:0102"_s,
                                            u"0:02"_s, u"0:EK01"_s}));
        // parent holds the index of the parent node in this list.
        QCOMPARE(nodes.at(1).parent, 0);
        QCOMPARE(nodes.at(2).parent, 1);
        QVERIFY(nodes.at(0).hasChildren && nodes.at(1).hasChildren && !nodes.at(2).hasChildren);
        // A node with children selects by code prefix ("01%"); a leaf selects by its exact code.
        QCOMPARE(offers::groupSelectionCode(nodes.at(0)), u"01%"_s);
        QCOMPARE(offers::groupSelectionCode(nodes.at(3)), u"0102"_s);
    }

    void findGroup_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("code");
        // Matching is a prefix of the upper-cased caption: "M" finds only "Mavi Seri 50 MM", not
        // POMPALAR, which merely contains an M.
        QTest::newRow("upper-cased first") << u"pom"_s << u"01"_s;
        // "sirk" upper-cases with the Turkish dotted İ to match the caption "sirkülasyon
        // pompaları".
        QTest::newRow("Turkish i") << u"sirk"_s << u"0101"_s;
        QTest::newRow("first in tree order") << u"M"_s << u"010101"_s;
        QTest::newRow("whole caption") << u"Bronz Pompalar"_s << u"0102"_s;
        // An empty or unmatched text gives an index below 0.
        QTest::newRow("no match") << u"vana"_s << QString();
        QTest::newRow("empty") << QString() << QString();
    }
    void findGroup()
    {
        QFETCH(QString, typed);
        QFETCH(QString, code);
        const QList<GroupNode> nodes =
            catalogue::groupTreeOf(catalogue::catalogueGroups(catalogueStore()));
        const int i = catalogue::findGroupNode(nodes, typed);
        QCOMPARE(i < 0 ? QString() : nodes.at(i).code, code);
    }

    // "SEÇ" lists the node's groups with their subgroups; the chosen product
    // waits in the buffer unless it is listed already; "EKLE" appends it.
    void groupTreeItem()
    {
        FakeDialogs dialogs;
        FakeSelector selector;
        Calculation c(m_data.path());
        const QList<GroupNode> nodes =
            catalogue::groupTreeOf(catalogue::catalogueGroups(catalogueStore()));
        offers::GroupItemFields fields;
        fields.product = u"old"_s;
        fields.quantity = 3;

        selector.byCode.enqueue(u"P-1"_s);
        // Node 0 is 01 POMPALAR. Through its subgroup 010101 it lists only P-1; P-2 is linked only
        // to EK01.
        QVERIFY(offers::chooseGroupProduct(c.state, nodes.at(0), fields));
        const Selector::Request &r = selector.requests.constLast();
        QCOMPARE(r.caption, u"\"POMPALAR\" seçiniz"_s);
        QCOMPARE(r.codes, QStringList{u"P-1"_s}); // through the subgroup 010101
        QCOMPARE(pool::freeItemBuffer().productCode, u"P-1"_s);
        QCOMPARE(fields.unit, u"ADET"_s);
        QCOMPARE(fields.vatRate, 8.0);
        // The caption keeps the product name but writes the unit MM as "mm".
        QCOMPARE(fields.product, pool::captionStylePrefix() + u"MAVİ POMPA 50 mm"_s);

        // A leaf lists its own group only.
        QVERIFY(!offers::chooseGroupProduct(c.state, nodes.at(3), fields));
        QCOMPARE(dialogs.lastText(), u"Şartları sağlayan hiç bir kayıt bulunamadı."_s);
        QVERIFY(!pool::freeItemBuffer().isChosen());
        QVERIFY(fields.product.isEmpty());
        QVERIFY(!offers::groupAddEnabled(fields));

        selector.byCode.enqueue(u"P-1"_s);
        QVERIFY(offers::chooseGroupProduct(c.state, nodes.at(0), fields));
        // A zero quantity both disables the button and makes addGroupItem refuse.
        fields.quantity = 0;
        QVERIFY(!offers::groupAddEnabled(fields));
        QVERIFY(!offers::addGroupItem(c.state, fields));
        // The unit and VAT typed by the user replace the catalogue values in the record, while the
        // price, 100, comes from FIYAT.
        fields.quantity = 2.5;
        fields.unit = u"KOLİ"_s;
        fields.vatRate = 18;
        QVERIFY(offers::groupAddEnabled(fields));
        QVERIFY(offers::addGroupItem(c.state, fields));
        QCOMPARE(c.added(), 1);
        const EquipmentSlot &item = c.last();
        QCOMPARE(item.kind, quint8(EquipmentSlot::kGroupTreeItem));
        QCOMPARE(item.productCode, u"P-1"_s);
        // The record's group is the group the product was found through.
        QCOMPARE(item.groupCode, u"010101"_s);
        QCOMPARE(item.quantity, 2.5);
        QCOMPARE(item.unit, u"KOLİ"_s);
        QCOMPARE(item.vatRate, 18.0);
        QCOMPARE(item.unitPrice, 100.0);
        QCOMPARE(item.discount, 0.0);
        QCOMPARE(item.discountKind, quint8(0));
        QVERIFY(item.groupName.isEmpty() && item.subgroupName.isEmpty());
        QCOMPARE(item.pageBreak, quint8(0));
        // After an add, the quantity and product fields are cleared, the state is marked changed,
        // and the report is rebuilt once.
        QCOMPARE(fields.quantity, 0.0);
        QVERIFY(fields.product.isEmpty());
        QVERIFY(c.state.changed());
        QCOMPARE(c.builds, 1);
        // The buffer is spent: typing a quantity again adds nothing twice.
        fields.quantity = 1;
        QVERIFY(!offers::groupAddEnabled(fields));

        // Listed already: refused with the message, the buffer emptied.
        selector.byCode.enqueue(u"P-1"_s);
        QVERIFY(!offers::chooseGroupProduct(c.state, nodes.at(0), fields));
        QCOMPARE(dialogs.lastText(), offers::duplicateItemMessage());
        QVERIFY(!pool::freeItemBuffer().isChosen());
        QCOMPARE(c.added(), 1);

        // Cancelled: the buffer stays empty.
        selector.byCode.enqueue(std::nullopt);
        // Node 4 is 02 FİLTRELER; a nullopt from the selector stands for a cancelled choice.
        QVERIFY(!offers::chooseGroupProduct(c.state, nodes.at(4), fields));
        QVERIFY(!pool::freeItemBuffer().isChosen());
    }

    void findProduct_data()
    {
        QTest::addColumn<bool>("byCode");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("code");
        // A code search upper-cases the text and matches a prefix of the code; a name is never
        // searched.
        QTest::newRow("code upper-cased") << true << u"p-2"_s << u"P-2"_s;
        QTest::newRow("code prefix") << true << u"P"_s << u"P-1"_s;
        QTest::newRow("code is not a name") << true << u"MAVİ"_s << QString();
        QTest::newRow("name without case") << false << u"FİLTRE"_s << u"F-1"_s;
        QTest::newRow("name, Turkish i") << false << u"mavi"_s << u"P-1"_s;
        QTest::newRow("name, dotless i") << false << u"bağlantıs"_s << u"X-1"_s;
        // Dotless ı upper-cases to I, not İ, so "mavı" misses "MAVİ".
        QTest::newRow("name not found") << false << u"mavı"_s << QString();
        // A name search matches a prefix of the name, blanks included.
        QTest::newRow("name") << false << u"MAVİ P"_s << u"P-1"_s;
        QTest::newRow("empty") << false << QString() << QString();
    }
    void findProduct()
    {
        QFETCH(bool, byCode);
        QFETCH(QString, typed);
        QFETCH(QString, code);
        const QList<catalogue::CatalogueLine> lines =
            catalogue::catalogueLines(catalogueStore(), byCode);
        const int row = offers::findCatalogueLine(lines, typed, byCode);
        QCOMPARE(row < 0 ? QString() : lines.at(row).code, code);
    }

    // The product list's "EKLE": a record of kind 103 in the product's own
    // group, then, for a listed product, the same record in a named group.
    void productList()
    {
        FakeDialogs dialogs;
        Calculation c(m_data.path());
        const auto line = [](const QString &code) {
            return *catalogue::catalogueLine(catalogueStore(), code);
        };
        // Both arguments must be non-zero for the add to be enabled.
        QVERIFY(!offers::finderAddEnabled(4, 0));
        QVERIFY(!offers::finderAddEnabled(0, 1));
        QVERIFY(offers::finderAddEnabled(4, 1));

        QCOMPARE(offers::addFinderProduct(c.state, line(u"P-1"_s), 3), offers::FinderAdd::Added);
        EquipmentSlot item = c.last();
        QCOMPARE(item.kind, quint8(EquipmentSlot::kFinderItem));
        // P-1's first link is to EK01, yet its own group 010101 is chosen.
        QCOMPARE(item.groupCode, u"010101"_s); // not the economy group listed first
        QCOMPARE(item.productCode, u"P-1"_s);
        QCOMPARE(item.quantity, 3.0);
        QCOMPARE(item.unit, u"ADET"_s);
        QCOMPARE(item.description, u"MAVİ POMPA 50 MM"_s);
        QCOMPARE(item.unitPrice, 100.0);
        QCOMPARE(item.vatRate, 8.0);
        QCOMPARE(item.weight, 2.5);
        QCOMPARE(item.volume, 0.01);
        QCOMPARE(item.minimumQuantity, 4);
        QCOMPARE(c.builds, 1);

        // Only the economy group: it is taken; no group at all: empty.
        c.state.setList(u"cbIhracat"_s, 1);
        QCOMPARE(offers::addFinderProduct(c.state, line(u"P-2"_s), 1), offers::FinderAdd::Added);
        QCOMPARE(c.last().groupCode, u"EK01"_s);
        QCOMPARE(c.last().unitPrice, 80.0); // FIYATENG
        QCOMPARE(offers::addFinderProduct(c.state, line(u"X-1"_s), 1), offers::FinderAdd::Added);
        QCOMPARE(c.last().groupCode, QString());
        QCOMPARE(c.added(), 3);
        QVERIFY(dialogs.log.isEmpty());

        // Listed already: No, a cancelled or blank name add nothing.
        dialogs.yesNo << false << true << true;
        dialogs.texts << std::nullopt << u"   "_s;
        for (int i = 0; i < 3; ++i)
            QCOMPARE(offers::addFinderProduct(c.state, line(u"P-1"_s), 2),
                     offers::FinderAdd::NotAdded);
        QCOMPARE(c.added(), 3);
        QCOMPARE(dialogs.textsOf(FakeDialogs::Kind::YesNo).constFirst(),
                 u"Seçtiğiniz eleman daha önce listeye eklemiş. Yeni bir gruba eklemek ister "
                 u"misiniz?"_s);
        QCOMPARE(dialogs.textsOf(FakeDialogs::Kind::Input).constFirst(), u"Grup Adı Girişi"_s);

        // Yes and a name in lower case with several blanks: a second line in
        // that group, in capitals with single blanks.
        c.state.setList(u"cbIhracat"_s, 0);
        dialogs.yesNo << true;
        // The name is trimmed, runs of blanks and tabs become one blank, and it is upper-cased
        // with Turkish rules (ı to I, i to İ).
        dialogs.texts << u"  ek   ürünler\tıslak hacim "_s;
        QCOMPARE(offers::addFinderProduct(c.state, line(u"P-1"_s), 2),
                 offers::FinderAdd::Regrouped);
        item = c.last();
        QCOMPARE(c.added(), 4);
        // The regrouped copy is a user item under group code "Z", named by the typed group.
        QCOMPARE(item.kind, quint8(EquipmentSlot::kUserItem));
        QCOMPARE(item.groupCode, u"Z"_s);
        QCOMPARE(item.groupName, u"EK ÜRÜNLER ISLAK HACİM"_s);
        QVERIFY(item.subgroupName.isEmpty());
        QCOMPARE(item.productCode, u"P-1"_s);
        QCOMPARE(item.quantity, 2.0);
        QCOMPARE(item.unitPrice, 100.0);
        // No question was asked beyond the answers queued.
        QVERIFY(!dialogs.unexpectedQuestion);
    }

    void userItemEnabled_data()
    {
        QTest::addColumn<QString>("description");
        QTest::addColumn<double>("quantity");
        QTest::addColumn<double>("price");
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("subgroup");
        QTest::addColumn<bool>("enabled");
        // An add needs a non-blank description, a non-zero quantity and price, a non-blank group,
        // and neither group nor subgroup set to "-1". A subgroup cannot make up for a blank group.
        QTest::newRow("complete") << u"Kaplama"_s << 1.0 << 5.0 << u"A"_s << QString() << true;
        QTest::newRow("blank description") << u"  "_s << 1.0 << 5.0 << u"A"_s << QString() << false;
        QTest::newRow("no quantity") << u"K"_s << 0.0 << 5.0 << u"A"_s << QString() << false;
        QTest::newRow("no price") << u"K"_s << 1.0 << 0.0 << u"A"_s << QString() << false;
        QTest::newRow("blank group") << u"K"_s << 1.0 << 5.0 << u" "_s << u"B"_s << false;
        QTest::newRow("group -1") << u"K"_s << 1.0 << 5.0 << u"-1"_s << QString() << false;
        QTest::newRow("subgroup -1") << u"K"_s << 1.0 << 5.0 << u"A"_s << u"-1"_s << false;
    }
    void userItemEnabled()
    {
        QFETCH(QString, description);
        QFETCH(double, quantity);
        QFETCH(double, price);
        QFETCH(QString, group);
        QFETCH(QString, subgroup);
        QFETCH(bool, enabled);
        offers::UserItemFields f;
        f.description = description;
        f.quantity = quantity;
        f.price = price;
        f.group = group;
        f.subgroup = subgroup;
        QCOMPARE(offers::userAddEnabled(f), enabled);
    }

    void userItem_data()
    {
        QTest::addColumn<int>("currency");
        QTest::addColumn<double>("rate");
        QTest::addColumn<double>("typed");
        QTest::addColumn<double>("euros");
        // The typed price is divided by the rate and stored in euros: 13 / 1.3 = 10 and 100 / 40 =
        // 2.5. A euro price needs no rate.
        QTest::newRow("euro") << 0 << 0.0 << 12.5 << 12.5;
        QTest::newRow("dollar") << 1 << 1.3 << 13.0 << 10.0;
        QTest::newRow("local currency") << 2 << 40.0 << 100.0 << 2.5;
    }
    void userItem()
    {
        QFETCH(int, currency);
        QFETCH(double, rate);
        QFETCH(double, typed);
        QFETCH(double, euros);
        FakeDialogs dialogs;
        Calculation c{QString()};
        c.state.setList(u"cbPARA"_s, currency);
        // A dollar rate is read from ceUDoran, and any other currency's rate from ceTLKUR.
        c.state.setBox(currency == 1 ? u"ceUDoran"_s : u"ceTLKUR"_s, rate);
        offers::UserItemFields f;
        f.description = u"Havuz çevresi  kaplaması"_s;
        f.quantity = 12;
        f.unit = u"m²"_s;
        f.price = typed;
        f.vatRate = 20;
        f.group = u"  ek   işler "_s;
        // A 130-character subgroup is cut to 120 characters and upper-cased.
        f.subgroup = QString(130, u'a');
        QVERIFY(offers::addUserItem(c.state, f));
        const EquipmentSlot &item = c.last();
        QCOMPARE(item.kind, quint8(EquipmentSlot::kUserItem));
        QCOMPARE(item.groupCode, u"Z"_s);
        QCOMPARE(item.groupName, u"EK İŞLER"_s);
        QCOMPARE(item.subgroupName, QString(120, u'A'));
        QVERIFY(item.productCode.isEmpty());
        // The description is stored as typed, double blank included, while group names are
        // normalised.
        QCOMPARE(item.description, u"Havuz çevresi  kaplaması"_s);
        QCOMPARE(item.quantity, 12.0);
        QCOMPARE(item.unit, u"m²"_s);
        QCOMPARE(item.unitPrice, euros);
        QCOMPARE(item.vatRate, 20.0);
        QCOMPARE(item.discount + item.weight + item.volume, 0.0);
        // After the add, the description and price are cleared, which disables the next add until
        // they are typed again.
        QVERIFY(f.description.isEmpty());
        QCOMPARE(f.price, 0.0);
        QCOMPARE(f.group, u"  ek   işler "_s); // the groups stay for the next item
        QVERIFY(!offers::userAddEnabled(f));
        QCOMPARE(c.builds, 1);
        QVERIFY(dialogs.log.isEmpty());
    }

    // With no rate the typed price cannot be converted: nothing is added and
    // the fields wait for a rate.
    void userItemWithoutRate()
    {
        FakeDialogs dialogs;
        Calculation c{QString()};
        c.state.setList(u"cbPARA"_s, 1);
        // A zero dollar rate means the price cannot be converted.
        c.state.setBox(u"ceUDoran"_s, 0);
        offers::UserItemFields f;
        f.description = u"Kaplama"_s;
        f.quantity = 1;
        f.price = 13;
        f.group = u"A"_s;
        QVERIFY(!offers::addUserItem(c.state, f));
        QCOMPARE(dialogs.allTexts(),
                 QStringList{u"Dönüşüm oranları girilmediği için fiyat değiştirilemedi."_s});
        QCOMPARE(c.added(), 0);
        QCOMPARE(f.description, u"Kaplama"_s);
        QCOMPARE(f.price, 13.0);
        QCOMPARE(c.builds, 0);
    }

    void groupChooser()
    {
        const QList<GroupNode> nodes =
            catalogue::groupTreeOf(catalogue::catalogueGroups(catalogueStore()));
        const QStringList choices = offers::userGroupChoices(nodes);
        // Only top groups and their direct subgroups are offered; the depth-2 group 010101 is left
        // out. Subgroups start with a tab, and every caption is written with a capital at the
        // start of each word.
        QCOMPARE(choices, (QStringList{u"Pompalar"_s, u"\tSirkülasyon Pompaları"_s,
                                       u"\tBronz Pompalar"_s, u"Filtreler"_s,
                                       u"Ekonomik Seri"_s}));
        offers::UserItemFields f;
        f.subgroup = u"old"_s;
        // Choosing a top group sets it and clears the subgroup.
        offers::chooseUserGroup(choices, 3, f);
        QCOMPARE(f.group, u"Filtreler"_s);
        QVERIFY(f.subgroup.isEmpty());
        // Choosing a subgroup sets the top group above it and the caption without its tab.
        offers::chooseUserGroup(choices, 2, f);
        QCOMPARE(f.group, u"Pompalar"_s);
        QCOMPARE(f.subgroup, u"Bronz Pompalar"_s);
        // An index outside the choices leaves the fields unchanged.
        offers::chooseUserGroup(choices, 9, f);
        QCOMPARE(f.subgroup, u"Bronz Pompalar"_s);
        // Units keep their usual spelling in the chooser.
        QCOMPARE(offers::userGroupChoices({{1, u"A"_s, u"VANA 50 MM"_s, 0, -1, false}}),
                 QStringList{u"Vana 50 Mm"_s});
    }
};

QTEST_MAIN(TestOtherItems)
#include "test_otheritems.moc"
