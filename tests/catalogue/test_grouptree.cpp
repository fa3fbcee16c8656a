/*
 * Checks the group tree read from a text file of indented lines, each holding a code and a caption
 * split by the \001 character. readsFile writes an encoded file and checks the codes, captions,
 * depths and parent lookups it yields. levels parses a single line under made-up parents to check
 * its depth, bold flag and image index. findCaption searches captions after upper-casing both
 * sides by Turkish rules.
 */
#include "catalogue/grouptree.h"
#include "foundation/cp1254.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;

using namespace catalogue;

class TestGroupTree : public QObject
{
    Q_OBJECT
private slots:
    void readsFile();
    void levels_data();
    void levels();
    void findCaption_data();
    void findCaption();
};

void TestGroupTree::readsFile()
{
    QTemporaryDir dir;
    const QString text = u"\001ORVAK Ürün Grupları\r\n"
                         u"\t01\001POMPALAR\r\n"
                         u"\t\t0101ABCDEFGHIJ\001Çok uzun kodlu grup\r\n"
                         u"\t02\001SU ARITMA\r\n"_s;
    QFile f(dir.filePath("grup.tre"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    // The file is stored in cp1254, so the loader has to decode letters such as Ü, ı and Ç back to
    // the same text.
    f.write(cp1254::encode(text));
    f.close();

    GroupTree tree;
    // fileName(0) must give grup.tre, the name the file was written under. Index 1 gives the
    // English name checked below.
    QVERIFY(tree.load(dir.filePath(GroupTree::fileName(0))));
    QCOMPARE(tree.count(), 4);
    QCOMPARE(tree.nodes().at(0).code, QString());
    QCOMPARE(tree.nodes().at(0).caption, u"ORVAK Ürün Grupları"_s);
    // The code text "0101ABCDEFGHIJ" has 14 characters, and only the first 10 are kept.
    QCOMPARE(tree.nodes().at(2).code, u"0101ABCDEF"_s); // cut to 10
    QCOMPARE(tree.nodes().at(2).caption, u"Çok uzun kodlu grup"_s);
    QCOMPARE(tree.nodes().at(3).depth, 1);
    QCOMPARE(tree.indexOfCode("02"), 3);
    QCOMPARE(tree.indexOfCode("03"), -1);
    // Node 2 sits at depth 2 under node 1. Node 3 at depth 1 hangs from the root. The root itself
    // has no parent, so it gives -1.
    QCOMPARE(tree.parentOf(2), 1);
    QCOMPARE(tree.parentOf(3), 0);
    QCOMPARE(tree.parentOf(0), -1);

    QCOMPARE(GroupTree::fileName(1), u"grupeng.tre"_s);
    // grupeng.tre was never written, so loading it fails.
    QVERIFY(!tree.load(dir.filePath("grupeng.tre")));
}

void TestGroupTree::levels_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("depth");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<int>("image");

    QTest::newRow("root") << "\001Kök" << 0 << true << 2;
    QTest::newRow("tab 1") << "\t1\001A" << 1 << true << 3;
    // Leading spaces count like tabs. The rows expect bold only at depths 0 and 1, and image index
    // 2 at the root, 3 at depth 1 and 4 from depth 2 down.
    QTest::newRow("spaces 2") << "  2\001A" << 2 << false << 4;
    QTest::newRow("mixed 3") << "\t \t3\001A" << 3 << false << 4;
    QTest::newRow("deep 5") << "\t\t\t\t\t5\001A" << 5 << false << 4;
}

void TestGroupTree::levels()
{
    QFETCH(QString, line);
    QFETCH(int, depth);
    QFETCH(bool, bold);
    QFETCH(int, image);
    // Parents down to the depth, so that the node can sit there.
    QStringList lines;
    // The parent at depth d has d tabs before it, so each line sits one level below the one before
    // and the tested line gets a parent at its depth.
    for (int d = 0; d < depth; ++d)
        lines << QString(d, '\t') + "p\001P";
    lines << line;
    GroupTree tree;
    tree.parse(lines);
    const GroupTreeNode &node = tree.nodes().last();
    QCOMPARE(node.depth, depth);
    QCOMPARE(node.bold(), bold);
    QCOMPARE(node.imageIndex(), image);
    QCOMPARE(node.caption, depth == 0 ? u"Kök"_s : u"A"_s);
}

void TestGroupTree::findCaption_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("index");

    QTest::newRow("upper-cased typing") << "SU" << 2;
    QTest::newRow("ascii without case") << "su" << 2;
    // "S" matches both SU ARITMA at index 2 and SUDA AYDINLATMA at index 4; the one earlier in
    // tree order wins.
    QTest::newRow("first in tree order") << "S" << 2;
    QTest::newRow("turkish letter exact") << "ŞE" << 3;
    QTest::newRow("turkish letter other case") << "şe" << 3;
    // Captions in mixed case: both sides upper-cased the Turkish way.
    QTest::newRow("dotted i typed") << "filtre m" << 5;
    QTest::newRow("typed as the field shows it") << "FİLTRE M" << 5;
    QTest::newRow("dotless i") << "kılavuz" << 6;
    QTest::newRow("capital I finds dotless i") << "KIL" << 6;
    QTest::newRow("plain I does not find İ") << "FILTRE" << -1;
    QTest::newRow("no match") << "XYZ" << -1;
    QTest::newRow("empty") << "" << -1;
    // Only a prefix of a caption matches, so text longer than the caption finds nothing.
    QTest::newRow("longer than caption") << "SU ARITMA VE" << -1;
}

void TestGroupTree::findCaption()
{
    QFETCH(QString, text);
    QFETCH(int, index);
    GroupTree tree;
    tree.parse({"\001ORVAK", "\t01\001POMPALAR", "\t02\001SU ARITMA", "\t\t0201\001ŞEBEKE SUYU",
                "\t03\001SUDA AYDINLATMA", "\t04\001Filtre Medyası", "\t05\001Kılavuz"});
    QCOMPARE(tree.findCaption(text), index);
}

QTEST_GUILESS_MAIN(TestGroupTree)
#include "test_grouptree.moc"
