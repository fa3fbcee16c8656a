/*
 * Tests the orvak-datagen program end to end. initTestCase builds the demo data folder once inside
 * a temporary folder. The demo tests then read its table files through SqliteDb and its text,
 * picture and ini files byte by byte, so they depend on m_demo being set. The later tests write a
 * small CSV source of their own and run the program on it. The helpers turn table rows into
 * "|"-joined strings, turn the LIKE-style entries of secim.ini into regular expressions, and
 * collect the products a selection key reaches.
 */
#include "foundation/cp1254.h"
#include "foundation/store/sqlitedb.h"
#include "support/datagenrun.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

// Builds data folders with the orvak-datagen program: the demo folder from the
// repository's data/ sources and small folders written by the tests.
class TestDatagen : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_tmp;
    QString m_demo; // the demo data folder built from data/

    static void writeText(const QString &path, const QString &text)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        // QVERIFY returns only from writeText, so a failed open is recorded but the calling test
        // carries on.
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(text.toUtf8());
    }
    // All rows of a table file, each as "field=value" texts joined by "|".
    static QStringList rows(const QString &file, const QString &table, const QString &columns)
    {
        store::SqliteDb db;
        // A file that cannot be opened gives the single row "<cannot open>", which then fails
        // whatever comparison the test makes.
        if (!db.open(file, store::SqliteDb::ReadOnly))
            return {"<cannot open>"};
        // columns and table are pasted into the query text, so columns can be any SELECT list such
        // as "ID, KOD". ORDER BY rowid keeps the result order fixed for comparisons.
        store::Statement q(db, QString("SELECT %1 FROM \"%2\" ORDER BY rowid").arg(columns, table));
        QStringList out;
        while (q.next()) {
            QStringList values;
            for (int i = 0; i < q.columnCount(); ++i)
                values << q.value(i).toString();
            // Values are joined with "|", so "ID, KOD" gives rows like "3|010101". A value that
            // itself contains "|", as PARAMS does, spreads over more sections.
            out << values.join('|');
        }
        return out;
    }
    static QRegularExpression likePattern(const QString &entry)
    {
        QString pattern; // SQL LIKE: "%" any text, "_" any character
        // "01%" becomes 01.* and "01_" becomes 01. Every other character is escaped, and the
        // anchored pattern must match the whole code, as LIKE does.
        for (const QChar ch : entry.trimmed())
            pattern += ch == '%'   ? QString(".*")
                       : ch == '_' ? QString(".")
                                   : QRegularExpression::escape(ch);
        return QRegularExpression(QRegularExpression::anchoredPattern(pattern));
    }
    QHash<QString, QString> selectionKeys() const
    {
        QHash<QString, QString> keys;
        // secim.ini is decoded as Windows-1254 and each line is split at its first "=". Lines
        // without a key before the "=" are skipped, and trimming removes a trailing \r.
        for (const QString &line : cp1254::decode(readAll(m_demo + "/secim.ini")).split('\n')) {
            const int eq = line.indexOf('=');
            if (eq > 0)
                keys.insert(line.left(eq).trimmed(), line.mid(eq + 1).trimmed());
        }
        return keys;
    }
    // The selectable products (TUR >= 1) of the groups a selection key names,
    // each as its fields PARAM1, PARAM2, PARAMS, KOD.
    QList<QStringList> productsOfKey(const QString &key) const
    {
        QSet<QString> groupIds;
        // A key's value is a comma list of LIKE entries. A group's id is collected when its KOD
        // (everything after the first "|") matches any entry.
        for (const QString &entry : selectionKeys().value(key).split(',')) {
            const QRegularExpression re = likePattern(entry);
            for (const QString &g : rows(m_demo + "/gruplar.dat", "GRUPLAR", "ID, KOD"))
                if (re.match(g.section('|', 1)).hasMatch())
                    groupIds.insert(g.section('|', 0, 0));
        }
        QSet<QString> codes;
        // The URUNGRP links give the product codes in any of those groups; a product in several
        // groups is counted once.
        for (const QString &l : rows(m_demo + "/urungrp.dat", "URUNGRP", "URUN, GRUP"))
            if (groupIds.contains(l.section('|', 1)))
                codes.insert(l.section('|', 0, 0));
        QList<QStringList> out;
        store::SqliteDb db;
        db.open(m_demo + "/urunler.dat", store::SqliteDb::ReadOnly);
        // Only rows with TUR >= 1 pass, in the table's order. Fields come back as PARAM1, PARAM2,
        // PARAMS, KOD, so callers find the code at index 3.
        store::Statement q(db, "SELECT PARAM1, PARAM2, PARAMS, KOD FROM URUNLER WHERE TUR >= 1");
        while (q.next())
            if (codes.contains(q.value(3).toString()))
                out << QStringList{q.value(0).toString(), q.value(1).toString(),
                                   q.value(2).toString(), q.value(3).toString()};
        return out;
    }
    // Pipe outer diameter (mm) of a connection size in inches; 0 when it is no table size.
    static int inchToMm(double inches)
    {
        static const QList<QPair<double, int>> table = {
            {0.5, 20}, {0.75, 25}, {1, 32},    {1.25, 40}, {1.5, 50}, {2, 63},  {2.5, 75},
            {3, 90},   {4, 110},   {4.5, 125}, {5, 140},   {6, 160},  {7, 200}, {8, 225},
            {9, 250},  {10, 280},  {12, 315},  {14, 355},  {16, 400}};
        // Sizes are compared within 1e-4 because they come from parsed decimal text: 1.25 finds
        // 40, while 1.3 finds nothing and gives 0.
        for (const auto &[in, mm] : table)
            if (qAbs(in - inches) < 1e-4)
                return mm;
        return 0;
    }
    // Count and size of the inlet part of a connections text ("2 x 63 - 2 x 63").
    static QPair<int, double> inlet(const QString &params)
    {
        // Only the first line counts; spaces are removed, letters are uppercased, and the text is
        // cut at the first "-". So "2 x 63 - 2 x 63" becomes "2X63".
        QString first = params.section("\r\n", 0, 0).remove(' ').toUpper().section('-', 0, 0);
        const int x = first.indexOf('X');
        // Without an "X", x is -1 and mid(0) takes the whole text as the size. "1,5" therefore
        // gives {1, 1.5}, since the decimal comma becomes a point.
        const int count = x < 0 ? 1 : first.left(x).toInt();
        return {count, first.mid(x + 1).replace(',', '.').toDouble()};
    }
    static QByteArray readAll(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // A small source folder: a tree with a Turkish-only branch and an
    // English-only one, two products.
    void writeSmallSource(const QString &src)
    {
        // Group 01 has a quoted two-line description and two children. 0102 has ENG 0 while its
        // child 010201 has both flags, and 02 has TURK 0.
        writeText(src + "/catalogue/gruplar.csv", "KOD,TANIM,ETANIM,TURK,ENG,ACIKLAMA\n"
                                                  "01,POMPALAR,PUMPS,1,1,\"İki satır\naçıklama\"\n"
                                                  "0101,Sirkülasyon,Circulation,1,1,\n"
                                                  "010101,Küçük,Small,1,1,\n"
                                                  "0102,Masaj,Massage,1,0,\n"
                                                  "010201,Jet,Jet,1,1,\n"
                                                  "02,İHRACAT,EXPORT,0,1,\n");
        // P1's name holds a comma and its PARAMS a newline, both inside quotes. P2 has TUR 0 and
        // empty PARAMS.
        writeText(src + "/catalogue/urunler.csv", "KOD,TANIM,FIYAT,PARAMS,TUR\n"
                                                  "P1,\"POMPA 1,5 HP\",312.5,\"6|8\n20|15\",1\n"
                                                  "P2,ŞAMANDIRA,0,,0\n");
        // P1 sits in two groups and P2 in the export group, so every product has a group.
        writeText(src + "/catalogue/urungrp.csv", "URUN,GRUP\nP1,010101\nP1,0102\nP2,02\n");
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_tmp.isValid());
        QVERIFY2(QFile::exists(datagenProgram()), qPrintable(datagenProgram()));
        // DATA sits one level down, so folders such as DATARSM and datatxt beside it also stay
        // inside the temporary folder.
        m_demo = m_tmp.filePath("demo/DATA");
        QString errors;
        // buildDemoFolder returns the program's exit code and hands back its error output, which
        // must not contain "uyarı".
        QCOMPARE(buildDemoFolder(m_demo, &errors), 0);
        QVERIFY2(!errors.contains("uyarı"), qPrintable(errors)); // the demo sources are clean
    }

    void demoTablesOpenAndHoldTheCatalogue()
    {
        for (const char *t :
             {"urunler", "urungrp", "gruplar", "gruprsm", "boru", "hesap", "proforma", "orvak"})
            QVERIFY2(QFile::exists(m_demo + '/' + t + ".dat"), t);
        // The demo needs at least 400 products, and BORU's CAP column must list exactly these
        // diameters in this order. HESAP starts empty and ORVAK has one row.
        QVERIFY(rows(m_demo + "/urunler.dat", "URUNLER", "KOD").size() >= 400);
        QCOMPARE(rows(m_demo + "/boru.dat", "BORU", "CAP").join(','),
                 QString("50,63,75,90,110,125,140,160,200,225,250,280,315,355,400"));
        QCOMPARE(rows(m_demo + "/hesap.dat", "HESAP", "NUM").size(), 0);
        QCOMPARE(rows(m_demo + "/orvak.dat", "ORVAK", "REKLAM").size(), 1);
        for (const char *units : {"brms1.dat", "brms2.dat"})
            QCOMPARE(QFileInfo(m_demo + '/' + units).size(), 12840);
    }

    void demoGroupCodesGrowTwoCharactersALevel()
    {
        QHash<QString, QString> codeOfId;
        const QStringList groups = rows(m_demo + "/gruplar.dat", "GRUPLAR", "ID, PARENTID, KOD");
        QVERIFY(groups.size() > 50);
        for (const QString &g : groups)
            codeOfId.insert(g.section('|', 0, 0), g.section('|', 2, 2));
        // Each code has an even length of at most 10 characters. A group with PARENTID 0 has a
        // 2-character code, and any other extends its parent's code by exactly two, e.g. parent
        // 0101 and child 010101.
        int deepest = 0;
        for (const QString &g : groups) {
            const QString parent = g.section('|', 1, 1), code = g.section('|', 2, 2);
            QVERIFY2(code.size() % 2 == 0 && code.size() <= 10, qPrintable(code));
            deepest = qMax(deepest, int(code.size()));
            if (parent == "0")
                QCOMPARE(code.size(), 2);
            else
                QCOMPARE(codeOfId.value(parent), code.left(code.size() - 2));
        }
        QVERIFY(deepest >= 6); // at least three levels
    }

    void demoEveryProductIsInAGroupAndHasItsPicture()
    {
        QSet<QString> linked;
        for (const QString &l : rows(m_demo + "/urungrp.dat", "URUNGRP", "URUN"))
            linked.insert(l);
        // Pictures are looked up in DATARSM beside DATA. A product with an empty RESIM needs no
        // picture, but it must still appear in URUNGRP.
        const QString pictures = QFileInfo(m_demo).absolutePath() + "/DATARSM/";
        for (const QString &p : rows(m_demo + "/urunler.dat", "URUNLER", "KOD, RESIM")) {
            QVERIFY2(linked.contains(p.section('|', 0, 0)), qPrintable(p));
            const QString picture = p.section('|', 1, 1);
            if (!picture.isEmpty())
                QVERIFY2(QFile::exists(pictures + picture), qPrintable(p));
        }
    }

    void demoJpegsCarryAJfifDensity()
    {
        const QString parent = QFileInfo(m_demo).absolutePath();
        int count = 0;
        QDirIterator it(parent, {"*.jpg"}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QByteArray b = readAll(it.next());
            // Each JPEG must begin with SOI and a JFIF APP0 segment. In that segment byte 13 is
            // the density unit and bytes 14 to 15 the big-endian horizontal density, so the
            // picture must state a real resolution.
            QVERIFY2(b.startsWith("\xFF\xD8\xFF\xE0") && b.mid(6, 5) == QByteArray("JFIF\0", 5),
                     qPrintable(it.filePath()));
            const int unit = quint8(b[13]);
            const int density = (quint8(b[14]) << 8) | quint8(b[15]);
            QVERIFY2((unit == 1 || unit == 2) && density > 0, qPrintable(it.filePath()));
            ++count;
        }
        QVERIFY(count > 40);
        for (int i = 1; i <= 3; ++i)
            QVERIFY(QFile::exists(parent + QString("/DATARSM/AKIS%1.jpg").arg(i)));
        // jpg.lst is a Windows-1254 list of slide file names, one per line, and each must exist in
        // DATA/jpg.
        const QStringList slides =
            cp1254::decode(readAll(m_demo + "/jpg/jpg.lst")).split('\n', Qt::SkipEmptyParts);
        QVERIFY(slides.size() >= 6);
        for (const QString &s : slides)
            QVERIFY2(QFile::exists(m_demo + "/jpg/" + s.trimmed()), qPrintable(s));
    }

    void demoIconsAreGifAndFooterIsBmp()
    {
        for (const char *name :
             {"head00.gif", "head02.gif", "sayfa0.gif", "sayfa1.gif", "sil.gif", "yazi.gif"}) {
            const QByteArray b = readAll(m_demo + '/' + name);
            // Each file must carry the GIF89a signature and end with the ';' trailer; more than 40
            // bytes rules out near-empty files.
            QVERIFY2(b.startsWith("GIF89a") && b.endsWith(';') && b.size() > 40, name);
        }
        const QByteArray bmp = readAll(m_demo + "/orvakalt.bmp");
        QVERIFY(bmp.startsWith("BM"));
        // A BMP holds its width at byte 18 and its height at byte 22 as little-endian 32-bit
        // values. The width must be positive, while the height only needs to be nonzero, since a
        // negative height marks a top-down bitmap.
        QVERIFY(qFromLittleEndian<qint32>(bmp.constData() + 18) > 0);
        QVERIFY(qFromLittleEndian<qint32>(bmp.constData() + 22) != 0);
    }

    void demoSelectionKeysNameExistingGroups()
    {
        const QStringList codes = rows(m_demo + "/gruplar.dat", "GRUPLAR", "KOD");
        const QHash<QString, QString> keys = selectionKeys();
        // needed gathers every key the selection looks up: these fixed names, the suffixed FILTRE,
        // BESLEMENOZULU and other variants, VH, VHC and VHM 1 to 4, VP 1 to 4, VD 1 to 3, and
        // DEZSIS0 up to one below _DEZSISADET.
        QStringList needed = {
            "POMPA",         "POMPABUYUK", "KUVARS",    "ANTRASIT", "ZEOLIT", "BETONARAPARCASI",
            "TASMAIZGARASI", "KOSE45",     "KOSE90",    "PROFIL",   "SEVREG", "TRAFO",
            "CYVANA",        "VANA",       "MERDIVEN",  "KPANO",    "DPOMPA", "SUPURGE",
            "HORTUM1",       "HORTUM2",    "FIRCA",     "KEPCE",    "SAP",    "SVADAPTOR",
            "BIDON",         "KARISTICI",  "TESTALETI", "VF1",      "VI1",    "VI2"};
        for (const char *k : {"FILTRE00", "FILTRE01", "FILTRE10", "FILTRE11", "BESLEMENOZULU00",
                              "BESLEMENOZULU01", "BESLEMENOZULU10", "BESLEMENOZULU11",
                              "VAKUMNOZULU0", "VAKUMNOZULU1", "SKIMMER0", "SKIMMER1", "DIPSUZ0",
                              "DIPSUZ1", "LAMBA0", "LAMBA1", "ISITICI0", "ISITICI1", "ISITICI2"})
            needed << k;
        for (const char *v : {"VH", "VHC", "VHM"})
            for (int i = 1; i <= 4; ++i)
                needed << QString("%1%2").arg(v).arg(i);
        for (int i = 1; i <= 4; ++i)
            needed << QString("VP%1").arg(i);
        for (int i = 1; i <= 3; ++i)
            needed << QString("VD%1").arg(i);
        // _DEZSISADET gives the number of systems; each _DEZSISn must have a non-empty value and
        // adds a DEZSISn key.
        const int kinds = keys.value("_DEZSISADET").toInt();
        QVERIFY(kinds > 7); // entry 7 is the dosing pump system
        for (int i = 0; i < kinds; ++i) {
            QVERIFY(!keys.value(QString("_DEZSIS%1").arg(i)).trimmed().isEmpty());
            needed << QString("DEZSIS%1").arg(i);
        }
        for (const QString &key : needed) {
            QVERIFY2(keys.contains(key), qPrintable(key));
            // Every comma entry must be non-empty and must match at least one group's KOD under
            // LIKE rules, so "0101%" needs some code that starts with 0101.
            for (QString entry : keys.value(key).split(',')) {
                entry = entry.trimmed();
                QVERIFY2(!entry.isEmpty(), qPrintable(key));
                const QRegularExpression re = likePattern(entry);
                bool found = false;
                for (const QString &c : codes)
                    found = found || re.match(c).hasMatch();
                QVERIFY2(found, qPrintable(key + '=' + entry));
            }
        }
        // The report keys are compared with startsWith rather than as LIKE patterns, and each must
        // be the prefix of at least one group code.
        for (const char *key : {"RAPOR_POMPA", "RAPOR_FILTRE", "RAPOR_DEZSIS", "RAPOR_EKONOMIK"}) {
            const QString prefix = keys.value(key);
            QVERIFY2(std::any_of(codes.begin(), codes.end(),
                                 [&](const QString &c) { return c.startsWith(prefix); }),
                     key);
        }
        QVERIFY(keys.value("MAX_DOZAJ_POMPA_KAPASITE").toDouble() > 0);
    }

    // The technical fields agree with what the pool calculation compares them with.
    void demoTechnicalFieldsFitTheSelection()
    {
        // Pumps: a rising head list with as many flows, table connection sizes; the
        // small range stays below 70 m³/h at 14 mSS, the large one reaches it.
        double smallBest = 0, largeBest = 0;
        for (const char *key : {"POMPA", "POMPABUYUK"}) {
            const QList<QStringList> pumps = productsOfKey(key);
            QVERIFY(pumps.size() >= 8);
            for (const QStringList &p : pumps) {
                // PARAM1 and PARAM2 must both be inch sizes from the table. PARAMS must be two
                // lines of "|"-separated lists with equal lengths of at least 3, and the heads
                // must rise strictly.
                QVERIFY2(inchToMm(p[0].toDouble()) > 0 && inchToMm(p[1].toDouble()) > 0,
                         qPrintable(p[3]));
                const QStringList lines = p[2].split("\r\n");
                QCOMPARE(lines.size(), 2);
                const QStringList heads = lines[0].split('|'), flows = lines[1].split('|');
                QVERIFY2(heads.size() == flows.size() && heads.size() >= 3, qPrintable(p[3]));
                for (int i = 0; i < heads.size(); ++i) {
                    if (i > 0)
                        QVERIFY2(heads[i].toDouble() > heads[i - 1].toDouble(), qPrintable(p[3]));
                    // The first head of at least 14 with a flow other than "-" gives the pump's
                    // flow at that head, and each range keeps its best. Heads 6|10|15 with flows
                    // 30|25|18 give 18.
                    if (heads[i].toDouble() >= 14 && flows[i] != "-") {
                        double &best = QByteArray(key) == "POMPA" ? smallBest : largeBest;
                        best = qMax(best, flows[i].toDouble());
                        break;
                    }
                }
            }
        }
        QVERIFY(smallBest > 20 && smallBest < 70);
        QVERIFY(largeBest >= 300);

        // Filters: every valve arrangement for either media kind, Ø 400 to Ø 2500,
        // readable inlet connections; side-mount inlets have a multiport valve.
        QSet<int> multiport;
        // The PARAM1 values of the CYVANA products, as whole numbers, are the inlet sizes allowed
        // for arrangement 1.
        for (const QStringList &v : productsOfKey("CYVANA"))
            multiport.insert(v[0].toInt());
        for (const char *key : {"FILTRE00", "FILTRE01"}) {
            QSet<int> arrangements;
            int smallest = 9999, largest = 0;
            for (const QStringList &f : productsOfKey(key)) {
                // For a filter, PARAM1 is read as the diameter, PARAM2 as the arrangement and
                // PARAMS as the inlet connections.
                const int diameter = f[0].toInt(), arrangement = f[1].toInt();
                const auto [count, size] = inlet(f[2]);
                QVERIFY2(count >= 1 && size >= 50, qPrintable(f[3]));
                if (arrangement == 1)
                    QVERIFY2(multiport.contains(int(size)), qPrintable(f[3]));
                arrangements.insert(arrangement);
                smallest = qMin(smallest, diameter);
                largest = qMax(largest, diameter);
            }
            // Both filter keys must cover exactly arrangements 0, 1 and 2, and run from at most
            // 500 up to exactly 2500.
            QCOMPARE(arrangements, QSet<int>({0, 1, 2}));
            QVERIFY(smallest <= 500 && largest == 2500);
        }
        // first() is the first FILTRE00 product in the table's order.
        QVERIFY(productsOfKey("FILTRE00").first()[0].toInt() >= 400);

        // Heaters: three kinds with a capacity, inlet sizes the valve table knows.
        QSet<int> valveSizes;
        for (const QStringList &v : productsOfKey("VI2"))
            valveSizes.insert(v[0].toInt());
        for (const char *key : {"ISITICI0", "ISITICI1", "ISITICI2"}) {
            const QList<QStringList> heaters = productsOfKey(key);
            QVERIFY(heaters.size() >= 5);
            for (const QStringList &h : heaters) {
                QVERIFY2(h[0].toDouble() > 0 && h[1].toDouble() >= 1, qPrintable(h[3]));
                // A heater's inlet is an inch size. inchToMm turns it into a diameter, which must
                // be among the PARAM1 values of VI2; a size missing from the table gives 0.
                QVERIFY2(valveSizes.contains(inchToMm(inlet(h[2]).second)), qPrintable(h[3]));
            }
        }

        // Valves: every standard diameter for every valve key.
        const QSet<int> standard = {50,  63,  75,  90,  110, 125, 140, 160,
                                    200, 225, 250, 280, 315, 355, 400};
        const QHash<QString, QString> keys = selectionKeys();
        for (auto it = keys.begin(); it != keys.end(); ++it) {
            // Names like VH1, VHC4 or VI2 qualify, while VH12 does not, because exactly one digit
            // must follow.
            if (!QRegularExpression("^V(H|HC|HM|P|D|I|F)\\d$").match(it.key()).hasMatch())
                continue;
            QSet<int> sizes;
            for (const QStringList &v : productsOfKey(it.key()))
                sizes.insert(v[0].toInt());
            // QSet::contains with a set checks for a subset, so extra sizes are allowed.
            QVERIFY2(sizes.contains(standard), qPrintable(it.key()));
        }

        // Dosing: systems of every kind; dosing and flocculation pumps rated in l/h.
        const int kinds = keys.value("_DEZSISADET").toInt();
        // Each dosing system kind must reach at least one product, DEZSIS7's PARAM1 must be
        // positive, and DIPSUZ0 must reach more than two products.
        for (int i = 0; i < kinds; ++i)
            QVERIFY(!productsOfKey(QString("DEZSIS%1").arg(i)).isEmpty());
        for (const QStringList &p : productsOfKey("DEZSIS7"))
            QVERIFY2(p[0].toDouble() > 0, qPrintable(p[3]));
        QVERIFY(productsOfKey("DIPSUZ0").size() > 2);
    }

    void demoTextFilesAreWindows1254()
    {
        const QString parent = QFileInfo(m_demo).absolutePath();
        const QStringList suffixes = {"*.txt",  "*.ini", "*.css", "*.htm",
                                      "*.html", "*.lst", "*.tre", "*.onl"};
        int count = 0;
        QDirIterator it(parent, suffixes, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QByteArray b = readAll(it.next());
            const QString text = cp1254::decode(b);
            // Turkish letters written as UTF-8 read back as "Ã", "Ä" or "Å" pairs.
            QVERIFY2(
                !text.contains(QRegularExpression("[ÃÄÅ][\\x{80}-\\x{BF}\\x{152}\\x{153}"
                                                  "\\x{160}\\x{161}\\x{178}\\x{2018}-\\x{203A}]")),
                qPrintable(it.filePath()));
            // Decoding and then encoding must give back the same bytes, so each file holds only
            // text that Windows-1254 represents both ways.
            QCOMPARE(cp1254::encode(text), b);
            ++count;
        }
        QVERIFY(count >= 20);
        // secim.ini must hold this text in its Windows-1254 bytes.
        QVERIFY(readAll(m_demo + "/secim.ini").contains(cp1254::encode("Türk Lirası")));
        const QStringList texts = {"on_aciklama",    "son_aciklama", "taahhut",
                                   "taahhut_baslik", "odeme",        "garanti"};
        for (const QString &t : texts)
            QVERIFY2(QFile::exists(parent + "/datatxt/" + t + ".txt"), qPrintable(t));
        QVERIFY(readAll(parent + "/datatxt/garanti.txt").contains("\r\n")); // memo line ends
    }

    void smallSourceWithoutPicturesBuilds()
    {
        // Each small-source test writes under its own subfolder of m_tmp, apart from the demo
        // folder.
        const QString src = m_tmp.filePath("small/src"), target = m_tmp.filePath("small/out/DATA");
        writeSmallSource(src);
        QString errors;
        QCOMPARE(runDatagen({src, target}, &errors), 0);
        // IDs follow the CSV order and PARENTID holds the parent's ID, so 010201 gets ID 5 with
        // parent 4, which is 0102. LEVEL grows by one per two code characters.
        QCOMPARE(rows(target + "/gruplar.dat", "GRUPLAR", "ID, PARENTID, KOD, LEVEL"),
                 QStringList({"1|0|01|1", "2|1|0101|2", "3|2|010101|3", "4|1|0102|2",
                              "5|4|010201|3", "6|0|02|1"}));
        // The newline inside the quoted CSV field is stored as \r\n.
        QCOMPARE(rows(target + "/gruplar.dat", "GRUPLAR", "ACIKLAMA").first(),
                 QString("İki satır\r\naçıklama"));
        // The newline in P1's PARAMS is also stored as \r\n, and P2's empty PARAMS reads back
        // empty.
        QCOMPARE(rows(target + "/urunler.dat", "URUNLER", "KOD, TANIM, FIYAT, PARAMS"),
                 QStringList({"P1|POMPA 1,5 HP|312.5|6|8\r\n20|15", "P2|ŞAMANDIRA|0|"}));
        // GRUP holds group IDs, not codes: 010101 becomes 3, 0102 becomes 4 and 02 becomes 6.
        QCOMPARE(rows(target + "/urungrp.dat", "URUNGRP", "URUN, GRUP"),
                 QStringList({"P1|3", "P1|4", "P2|6"}));
        // The Turkish tree leaves out the export branch, the English one the massage
        // group and the Turkish-flagged group below it.
        QCOMPARE(cp1254::decode(readAll(target + "/grup.tre")),
                 QString("\x01ORVAK Ürün Grupları\n\t01\x01POMPALAR\n\t\t0101\x01Sirkülasyon\n"
                         "\t\t\t010101\x01Küçük\n\t\t0102\x01Masaj\n\t\t\t010201\x01Jet\n"));
        // Each tree starts with "\x01" and the root title; every group line is indented one tab
        // per level, followed by its code, "\x01" and its name.
        QCOMPARE(cp1254::decode(readAll(target + "/grupeng.tre")),
                 QString("\x01ORVAK Product Groups\n\t01\x01PUMPS\n\t\t0101\x01"
                         "Circulation\n\t\t\t010101\x01Small\n\t02\x01"
                         "EXPORT\n"));
        for (const char *t : {"urunler.dat", "urungrp.dat", "gruplar.dat", "gruprsm.dat",
                              "hesap.dat", "proforma.dat"})
            QVERIFY2(QFile::exists(target + '/' + t), t);
        // __hesaplar is created beside DATA. With no pictures in the source, no DATARSM is made,
        // and with no source secim.ini, none is written.
        QVERIFY(QFileInfo(m_tmp.filePath("small/out/__hesaplar")).isDir());
        QVERIFY(!QFileInfo::exists(m_tmp.filePath("small/out/DATARSM")));
        QVERIFY(!QFile::exists(target + "/secim.ini"));
    }

    void selectionKeyNamingNoGroupIsWarned()
    {
        const QString src = m_tmp.filePath("keys/src"), target = m_tmp.filePath("keys/out/DATA");
        writeSmallSource(src);
        // The test expects VANA=09 and KUVARS=01_ to be warned, and no warning for POMPA or TL.
        writeText(src + "/files/secim.ini",
                  "POMPA=0101%, 0102\nVANA=09\nKUVARS=01_\nTL=TL\nRAPOR_POMPA=01\n");
        QString errors;
        // Warnings leave the exit code at 0, and the test expects secim.ini to be written as
        // given.
        QCOMPARE(runDatagen({src, target}, &errors), 0);
        QVERIFY2(errors.contains("VANA=09") && errors.contains("KUVARS=01_"), qPrintable(errors));
        QVERIFY2(!errors.contains("POMPA=") && !errors.contains("TL="), qPrintable(errors));
        QVERIFY(cp1254::decode(readAll(target + "/secim.ini")).startsWith("POMPA=0101%"));
    }

    void rebuildKeepsRegistersAndSkipsWhenUpToDate()
    {
        const QString src = m_tmp.filePath("again/src"), target = m_tmp.filePath("again/out/DATA");
        writeSmallSource(src);
        QCOMPARE(runDatagen({src, target}), 0);
        {
            store::SqliteDb db;
            QVERIFY(db.open(target + "/hesap.dat", store::SqliteDb::ReadWrite));
            // This row is added to HESAP directly, and the rebuild must keep it.
            QVERIFY(db.exec("INSERT INTO \"HESAP\" (TARIH, ADSOYAD) VALUES ('2014-03-01', 'A')"));
        }
        QString output;
        // With unchanged sources, the second run must report "güncel" in its standard output.
        QCOMPARE(runDatagen({src, target}, nullptr, &output), 0);
        QVERIFY2(output.contains("güncel"), qPrintable(output));

        // Changing one source file forces a rebuild: URUNGRP then has 2 rows, while HESAP keeps
        // the row added by hand.
        writeText(src + "/catalogue/urungrp.csv", "URUN,GRUP\nP1,010101\nP2,02\n");
        QCOMPARE(runDatagen({src, target}, nullptr, &output), 0);
        QVERIFY(!output.contains("güncel"));
        QCOMPARE(rows(target + "/urungrp.dat", "URUNGRP", "URUN").size(), 2);
        QCOMPARE(rows(target + "/hesap.dat", "HESAP", "ADSOYAD"), QStringList({"A"}));
    }

    void badSourceIsReportedAndTargetKept_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("content");
        QTest::addColumn<QString>("message");
        // Each row replaces one file under catalogue/ with faulty content and names a text that
        // the error output must contain.
        QTest::newRow("missing parent") << "gruplar.csv"
                                        << "KOD,TANIM\n01,A\n010203,B\n"
                                        << "gruplar.csv, satır 3";
        QTest::newRow("odd code") << "gruplar.csv"
                                  << "KOD,TANIM\n01,A\n012,B\n"
                                  << "iki karakter";
        QTest::newRow("duplicate product") << "urunler.csv"
                                           << "KOD,TANIM\nP1,A\nP2,B\nP1,C\n"
                                           << "urunler.csv, satır 4";
        QTest::newRow("bad number") << "urunler.csv"
                                    << "KOD,FIYAT\nP1,\"12,5\"\nP2,3\n"
                                    << "sayı değil";
        QTest::newRow("unknown product") << "urungrp.csv"
                                         << "URUN,GRUP\nP9,01\n"
                                         << "P9";
        QTest::newRow("unknown group") << "urungrp.csv"
                                       << "URUN,GRUP\nP1,0199\n"
                                       << "0199";
        QTest::newRow("unknown column") << "urunler.csv"
                                        << "KOD,FIAT\nP1,3\n"
                                        << "FIAT";
        QTest::newRow("open quote") << "urunler.csv"
                                    << "KOD,TANIM\nP1,\"A\nP2,B\n"
                                    << "tırnak";
        QTest::newRow("long code") << "urunler.csv"
                                   << "KOD,TANIM\nABCDEFGHIJKLMNOPQRSTU,A\n"
                                   << "20 karakter";
        // "../pictures.csv" lands in the source root, and its picture path leads out of the source
        // through "../".
        QTest::newRow("picture outside") << "../pictures.csv"
                                         << "DOSYA,TUR,GENISLIK,YUKSEKLIK\n../../x.jpg,lamba,9,9\n"
                                         << "x.jpg";
    }
    void badSourceIsReportedAndTargetKept()
    {
        QFETCH(QString, file);
        QFETCH(QString, content);
        QFETCH(QString, message);
        // Each data row builds in its own folder, named after its tag.
        const QString base = m_tmp.filePath(QString("bad/%1").arg(QTest::currentDataTag()));
        const QString src = base + "/src", target = base + "/out/DATA";
        writeSmallSource(src);
        // A good first build gives a target whose urunler.dat serves as the reference.
        QCOMPARE(runDatagen({src, target}), 0);
        const QByteArray before = readAll(target + "/urunler.dat");

        writeText(src + "/catalogue/" + file, content);
        QString errors;
        // The failing run must exit with 1, and urunler.dat must keep its earlier bytes.
        QCOMPARE(runDatagen({src, target}, &errors), 1);
        QVERIFY2(errors.contains(message), qPrintable(errors));
        QCOMPARE(readAll(target + "/urunler.dat"), before);
        // The picture outside the source must not have been copied next to it.
        QVERIFY(!QFile::exists(base + "/x.jpg"));
    }
};

QTEST_GUILESS_MAIN(TestDatagen)
#include "test_datagen.moc"
