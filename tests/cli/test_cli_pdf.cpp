// orvak-cli offer pdf and proforma pdf on files made here, read back with
// poppler: page size, embedded fonts, title, the customer, the lines and the
// totals; and the failures, which exit 1, say why in Turkish and leave no
// OUT.pdf behind.
#include "offers/offerpdffixture.h"
#include "support/popplertext.h"
#include "support/toolrun.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace Qt::StringLiterals;

namespace
{

// Removing all whitespace on both sides keeps the text checks independent of how pdftotext breaks
// lines and spaces words.
QString squeezed(QString s)
{
    s.remove(QRegularExpression(u"\\s"_s));
    return s;
}

// An unreadable or missing file gives an empty array, which never equals "eski".
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// Writes an offer and a proforma into the root of a catalogue fixture, runs orvak-cli to make PDFs
// from them, and reads the PDFs back through the poppler helpers.
class TestCliPdf : public QObject
{
    Q_OBJECT

    CatalogueFixture m_catalogue;
    // The offer, 12.hvz, is read by offerPdf, dataFolderNeeded and failures (which halves it), and
    // is also named directly in failures_data.
    QString m_offer;
    QString m_proforma;

    // Places the name directly under the fixture root.
    QString path(const QString &name) const { return m_catalogue.root() + name; }
    ToolRun cli(const QStringList &args) const
    {
        // Every run gets --data with the fixture's data folder, and dataFolderNeeded calls runTool
        // itself so that it can leave --data out.
        return runTool(u"orvak-cli"_s, QStringList{u"--data"_s, m_catalogue.dataFolder()} + args);
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Without pdfinfo, pdffonts and pdftotext the test fails here instead of being skipped.
        QVERIFY2(popplerInstalled(), "poppler-utils (pdfinfo, pdffonts, pdftotext) is needed");
        QVERIFY(m_catalogue.isValid() && fixture::fillPdfCatalogue(m_catalogue));
        m_offer = path(u"12.hvz"_s);
        m_proforma = path(u"7.prf"_s);
        // The offer is written against the data folder of the catalogue filled just before.
        QVERIFY(fixture::writePdfOffer(m_catalogue.dataFolder(), m_offer));
        QVERIFY(fixture::writePdfProforma(m_proforma));
    }

    // The summary and the detail by default; every document with --doc.
    void offerPdf_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QStringList>("absent");
        QStringList names;
        for (const fixture::PdfProduct &p : fixture::pdfProducts())
            names << QString::fromUtf8(p.name);
        // By default the customer, the grand total and every product name appear, but the card and
        // the commitment text do not.
        QTest::newRow("default") << QStringList()
                                 << (QStringList{fixture::pdfCustomer(), u"GENEL TOPLAM"_s} + names)
                                 << QStringList{u"HAVUZ SİCİL KARTI"_s, u"Taahhüt maddesi"_s};
        // --doc takes a comma-separated list in any order, and --english is accepted together with
        // it.
        QTest::newRow("all, in any order, English accepted")
            << QStringList{u"--doc"_s, u"boru,taahhut,kart,detay,icmal"_s, u"--english"_s}
            << QStringList{u"HAVUZ SİCİL KARTI"_s, u"Taahhüt maddesi 60: işçilik"_s,
                           u"Çap (mm)"_s, u"GENEL TOPLAM"_s}
            << QStringList();
        QTest::newRow("card only") << QStringList{u"--doc"_s, u"kart"_s}
                                   << QStringList{u"HAVUZ SİCİL KARTI"_s, fixture::pdfCustomer()}
                                   << QStringList{u"GENEL TOPLAM"_s};
    }
    void offerPdf()
    {
        QFETCH(QStringList, options);
        QFETCH(QStringList, texts);
        QFETCH(QStringList, absent);
        const QString out = path(u"teklif.pdf"_s);
        // Removing the old output means the read-back can only see this run's file.
        QFile::remove(out);
        const ToolRun r = cli(QStringList{u"offer"_s, u"pdf"_s, m_offer, out} + options);
        QCOMPARE(r.exitCode, 0);
        QVERIFY(r.out.isEmpty());
        const PdfReadBack pdf = readPdf(out);
        QVERIFY2(pdf.ok, qPrintable(pdf.error));
        // pdfinfo reports the page size with "(A4)" in it.
        QVERIFY(pdf.info.value(u"Page size"_s).contains(u"(A4)"_s));
        QCOMPARE(pdf.info.value(u"Title"_s), u"Havuz Teklifi - "_s + fixture::pdfCustomer());
        QVERIFY(!pdf.info.value(u"Author"_s).isEmpty());
        QVERIFY(!pdf.fonts.isEmpty());
        // Any font left unembedded is named in the failure message.
        QVERIFY2(pdf.fontsNotEmbedded.isEmpty(), qPrintable(pdf.fontsNotEmbedded.join(u'\n')));
        const QString text = squeezed(pdf.text());
        for (const QString &t : texts)
            QVERIFY2(text.contains(squeezed(t)), qPrintable(t + u" in\n"_s + pdf.text()));
        for (const QString &t : absent)
            QVERIFY2(!text.contains(squeezed(t)), qPrintable(t));
        // The grand total, in the locale's separators.
        if (options.isEmpty())
            QVERIFY(text.contains(QRegularExpression(u"3[.,]776[.,]00"_s)));
    }

    // The proforma: every line's code, the grand total and the amount in
    // words, in Turkish or in English.
    void proformaPdf_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("words");
        QTest::newRow("Turkish") << QStringList() << u"Yalnız"_s;
        QTest::newRow("English") << QStringList{u"--english"_s} << u"Only"_s;
    }
    void proformaPdf()
    {
        QFETCH(QStringList, options);
        QFETCH(QString, words);
        const QString out = path(u"proforma.pdf"_s);
        QFile::remove(out);
        // The proforma's options are appended after its input and output paths.
        const ToolRun r = cli(QStringList{u"proforma"_s, u"pdf"_s, m_proforma, out} + options);
        QCOMPARE(r.exitCode, 0);
        QVERIFY(r.out.isEmpty());
        const PdfReadBack pdf = readPdf(out);
        QVERIFY2(pdf.ok, qPrintable(pdf.error));
        QVERIFY(pdf.info.value(u"Page size"_s).contains(u"(A4)"_s));
        QCOMPARE(pdf.info.value(u"Title"_s), u"Proforma - "_s + fixture::pdfCustomer());
        QVERIFY2(pdf.fontsNotEmbedded.isEmpty(), qPrintable(pdf.fontsNotEmbedded.join(u'\n')));
        const QString text = squeezed(pdf.text());
        QVERIFY2(text.contains(squeezed(fixture::pdfCustomer())), qPrintable(pdf.text()));
        // Each product's code must appear in the text.
        for (const fixture::PdfProduct &p : fixture::pdfProducts())
            QVERIFY2(text.contains(QString::fromUtf8(p.code)), p.code);
        // The amount in words starts with "Yalnız" in Turkish and "Only" in English.
        QVERIFY2(text.contains(squeezed(words)), qPrintable(pdf.text()));
    }

    // Every failure: exit 1, a message on standard error, nothing on standard
    // output, no file at OUT.pdf, an older OUT.pdf untouched.
    void failures_data()
    {
        QTest::addColumn<QStringList>("args"); // "OUT" stands for the output file
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("oldFile");
        const QString offer = path(u"12.hvz"_s);
        QTest::newRow("offer missing")
            << QStringList{u"offer"_s, u"pdf"_s, path(u"yok.hvz"_s), u"OUT"_s} << u"PDF yazılmadı"_s
            << false;
        // yarim.hvz holds the first half of the offer's bytes, rewritten by failures() before
        // every row.
        QTest::newRow("damaged offer")
            << QStringList{u"offer"_s, u"pdf"_s, path(u"yarim.hvz"_s), u"OUT"_s}
            << u"PDF yazılmadı"_s << true;
        QTest::newRow("unknown document")
            << QStringList{u"offer"_s, u"pdf"_s, offer, u"OUT"_s, u"--doc"_s, u"icmal,fatura"_s}
            << u"Bilinmeyen belge: fatura"_s << true;
        QTest::newRow("unknown option")
            << QStringList{u"offer"_s, u"pdf"_s, offer, u"OUT"_s, u"--renkli"_s}
            << u"Bilinmeyen seçenek: --renkli"_s << false;
        QTest::newRow("no output")
            << QStringList{u"offer"_s, u"pdf"_s, offer} << u"Kullanım:"_s << false;
        // The output lies in a folder that does not exist, and no row passes oldFile for it.
        QTest::newRow("folder of the output missing")
            << QStringList{u"offer"_s, u"pdf"_s, offer, path(u"yok/teklif.pdf"_s)}
            << u"yazılamadı"_s << false;
        QTest::newRow("proforma missing")
            << QStringList{u"proforma"_s, u"pdf"_s, path(u"yok.prf"_s), u"OUT"_s}
            << u"PDF yazılmadı"_s << true;
        // --doc is rejected for a proforma, while --english is accepted.
        QTest::newRow("proforma option")
            << QStringList{u"proforma"_s, u"pdf"_s, path(u"7.prf"_s), u"OUT"_s, u"--doc"_s,
                           u"icmal"_s}
            << u"Bilinmeyen seçenek: --doc"_s << true;
    }
    void failures()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, message);
        QFETCH(bool, oldFile);
        const QByteArray bytes = readAll(m_offer);
        QVERIFY(fixture::writeBytes(path(u"yarim.hvz"_s), bytes.left(bytes.size() / 2)));
        const QString out = path(u"cikti.pdf"_s);
        QFile::remove(out);
        // For oldFile rows a file reading "eski" is put at the output first, to show that a failed
        // run leaves it as it was.
        if (oldFile)
            QVERIFY(fixture::writeBytes(out, "eski"));
        // The anchored pattern replaces only an argument that is exactly "OUT".
        args.replaceInStrings(QRegularExpression(u"^OUT$"_s), out);
        const ToolRun r = cli(args);
        QCOMPARE(r.exitCode, 1);
        QVERIFY(r.out.isEmpty());
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
        if (oldFile)
            QCOMPARE(readAll(out), QByteArray("eski"));
        else
            QVERIFY(!QFile::exists(out));
        // The failed run must not have created the missing folder's file either.
        QVERIFY(!QFile::exists(path(u"yok/teklif.pdf"_s)));
        // No temporary file is left beside it either.
        QCOMPARE(QDir(m_catalogue.root()).entryList({u"cikti*"_s}, QDir::Files),
                 oldFile ? QStringList{u"cikti.pdf"_s} : QStringList());
    }

    // Without --data: exit 1 with the reason.
    void dataFolderNeeded()
    {
        // --data is left out here, so the run should fail before writing x.pdf.
        const ToolRun r = runTool(u"orvak-cli"_s,
                                  {u"offer"_s, u"pdf"_s, m_offer, path(u"x.pdf"_s)});
        QCOMPARE(r.exitCode, 1);
        // The error text names the missing --data option.
        QVERIFY(r.err.contains(u"--data"_s));
        QVERIFY(!QFile::exists(path(u"x.pdf"_s)));
    }
};

QTEST_GUILESS_MAIN(TestCliPdf)
#include "test_cli_pdf.moc"
