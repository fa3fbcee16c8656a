// Every text of the catalogue pages is readable: each piece of text is laid
// out by the program's own viewer with the demo catalogue's style sheets, and
// its colour against the background it lands on has a contrast of at least
// 4.5:1 (relative luminance as WCAG 2 defines it).

#include "catalogue/cataloguefixture.h"
#include "catalogue/pages.h"
#include "catalogue/search.h"
#include "platform/installsettings.h"
#include "widgets/htmlviewer.h"

#include <QDirIterator>
#include <QRegularExpression>
#include <QTest>
#include <QTextBlock>
#include <QTextFrame>
#include <QTextTable>

#include <cmath>

using namespace Qt::StringLiterals;
using namespace catalogue;

namespace
{

// Root of the source tree, taken from the environment. An empty value makes initTestCase fail
// before any page is built.
QString sourceDir()
{
    return qEnvironmentVariable("ORVAK_SOURCE_DIR");
}

// Linearises one 0–255 colour channel. Values up to 0.03928 of full scale are divided by 12.92,
// and the rest go through the 2.4 power curve, so 0 gives 0 and 255 gives 1.
double channel(int value)
{
    const double c = value / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// Weights the linear channels so that white gives 0.2126 + 0.7152 + 0.0722 = 1 and black gives 0.
double luminance(const QColor &c)
{
    return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
}

// Divides the lighter luminance by the darker, each plus 0.05, so argument order does not matter.
// Black on white gives 1.05 / 0.05 = 21, and equal colours give 1.
double contrast(const QColor &a, const QColor &b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The background a position of the document lands on: its own, its block's,
// then the cells and tables around it from the inside out, then the page.
QColor backgroundAt(QTextDocument *doc, const QTextFragment &fragment, const QTextBlock &block)
{
    // A span's own background wins over every level around it.
    if (fragment.charFormat().background().style() != Qt::NoBrush)
        return fragment.charFormat().background().color();
    if (block.blockFormat().background().style() != Qt::NoBrush)
        return block.blockFormat().background().color();
    // A cursor at the fragment's start finds the innermost frame holding it. The loop then climbs
    // parent frames, so a cell or nested table colour wins over the outer table's.
    QTextCursor cursor(doc);
    cursor.setPosition(fragment.position());
    for (QTextFrame *frame = cursor.currentFrame(); frame; frame = frame->parentFrame()) {
        // For a table frame, the cell at the fragment's position is checked before the table's own
        // frame format.
        if (auto *table = qobject_cast<QTextTable *>(frame)) {
            const QTextTableCell cell = table->cellAt(fragment.position());
            if (cell.isValid() && cell.format().background().style() != Qt::NoBrush)
                return cell.format().background().color();
        }
        if (frame->frameFormat().background().style() != Qt::NoBrush)
            return frame->frameFormat().background().color();
    }
    // With no colour on any level the page is white, the counterpart of the black default text
    // assumed by the caller.
    return Qt::white;
}

// Every piece of text whose contrast is below 4.5:1, with its colours.
QStringList unreadableTexts(const QStringList &lines)
{
    // The program's own viewer lays out the lines, so the style sheets and its HTML handling
    // produce the formats the reader sees.
    HtmlViewer viewer;
    viewer.resize(900, 700);
    viewer.setLines(lines);
    QTextDocument *doc = viewer.document();
    QStringList out;
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            // Whitespace-only fragments have nothing to read and would report contrasts for blank
            // space.
            if (fragment.text().trimmed().isEmpty())
                continue;
            const QBrush fore = fragment.charFormat().foreground();
            // A fragment without its own foreground is taken as black text.
            const QColor text = fore.style() != Qt::NoBrush ? fore.color() : QColor(Qt::black);
            const QColor back = backgroundAt(doc, fragment, block);
            const double ratio = contrast(text, back);
            // Each entry gives the first 40 characters, both colours as #rrggbb and the ratio to
            // two decimals. These entries become the message of the data row that fails.
            if (ratio < 4.5)
                out << u"\"%1\" %2 on %3: %4"_s.arg(fragment.text().left(40), text.name(),
                                                    back.name(), QString::number(ratio, 'f', 2));
        }
    }
    return out;
}

// A missing or unreadable file gives an empty array, which pageIsReadable rejects through its
// isEmpty check.
QByteArray readSourceFile(const QString &relative)
{
    QFile f(sourceDir() + u"/"_s + relative);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// Fills the catalogue fixture once in initTestCase. It then lays out each generated and each
// stored page with the viewer and requires every text fragment to reach 4.5:1.
class TestPageContrast : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void pageIsReadable_data();
    void pageIsReadable();
    void contrastFormula();
    void demoPagesUseTheMakersAddress();

private:
    // Shared by all tests; initTestCase fills it before any page is built.
    CatalogueFixture m_data;
    // Id of the top group 01, passed to buildGroupPage so the group page covers every nested group
    // below it.
    int m_top = 0;
};

void TestPageContrast::initTestCase()
{
    QVERIFY(!sourceDir().isEmpty());
    QVERIFY(m_data.isValid());
    // The demo catalogue's style sheets, as the data folder holds them.
    const QStringList sheets =
        QDir(sourceDir() + u"/data/files"_s).entryList({u"*.css"_s}, QDir::Files);
    // At least four style sheets are required. Each is copied under data/ in the fixture, so the
    // pages built below are laid out with the real sheets.
    QVERIFY(sheets.size() >= 4);
    for (const QString &sheet : sheets)
        QVERIFY(m_data.writeFile(u"data/"_s + sheet, readSourceFile(u"data/files/"_s + sheet)));

    // Groups on five levels, with and without products and descriptions.
    const QVariantMap described{{u"ACIKLAMA"_s, u"Grubun açıklaması, İ Ö Ü."_s}};
    // Groups with and without a description, nested down to code 01010101010101, so the group page
    // carries both kinds at every depth.
    m_top = m_data.group(0, u"01"_s, u"POMPALAR"_s, described);
    const int l1 = m_data.group(m_top, u"0101"_s, u"SİRKÜLASYON"_s, described);
    const int l1b = m_data.group(m_top, u"0102"_s, u"DALGIÇ"_s);
    const int l2 = m_data.group(l1, u"010101"_s, u"BRONZ GÖVDELİ"_s, described);
    const int l3 = m_data.group(l2, u"01010101"_s, u"Üçüncü düzey"_s, described);
    const int l4 = m_data.group(l3, u"0101010101"_s, u"Dördüncü düzey"_s, described);
    const int l5 = m_data.group(l4, u"010101010101"_s, u"Beşinci düzey"_s);
    m_data.group(l5, u"01010101010101"_s, u"Altıncı düzey"_s, described);
    // MP-100 has a description, price, package and weight, while MP-200 has only a zero price.
    // Product rows with full fields and with sparse fields are therefore both laid out.
    m_data.product(u"MP-100"_s, u"MAVİ POMPA"_s,
                   {{u"ACIKLAMA"_s, u"Ön filtreli pompa"_s}, {u"FIYAT"_s, 250.0},
                    {u"PAKET"_s, 1}, {u"AGIRLIK"_s, 12.5}});
    m_data.product(u"MP-200"_s, u"YEŞİL POMPA"_s, {{u"FIYAT"_s, 0.0}});
    // MP-100 sits in three groups and MP-200 in one, so the list pages and the search for "pompa"
    // have products to show.
    for (int g : {l1, l1b, l3})
        m_data.link(u"MP-100"_s, g);
    m_data.link(u"MP-200"_s, l1);
}

void TestPageContrast::pageIsReadable_data()
{
    // Four rows build pages with the program's builders. The three file names are stored pages
    // read from data/files.
    QTest::addColumn<QString>("page");
    QTest::newRow("all products") << u"all"_s;
    QTest::newRow("group page") << u"group"_s;
    QTest::newRow("product page") << u"product"_s;
    QTest::newRow("search results") << u"search"_s;
    QTest::newRow("stored groups page") << u"orvakgrup.html"_s;
    QTest::newRow("stored English groups page") << u"orvakgrupeng.html"_s;
    QTest::newRow("stored new products page") << u"yeni.html"_s;
}

void TestPageContrast::pageIsReadable()
{
    QFETCH(QString, page);
    CatalogueSource &source = m_data.source();
    const PageContext ctx{m_data.dataFolder(), Turkish, false, {}};
    QStringList lines;
    if (page == u"all"_s) {
        lines = buildAllProductsPage(source, ctx);
    } else if (page == u"group"_s) {
        lines = buildGroupPage(source, ctx, m_top);
    } else if (page == u"product"_s) {
        lines = buildProductPage(source, ctx, u"MP-100"_s);
    } else if (page == u"search"_s) {
        lines = runSearch(source, ctx, u"pompa"_s).lines;
    } else {
        const QByteArray stored = readSourceFile(u"data/files/"_s + page);
        QVERIFY(!stored.isEmpty());
        // The stored pages name their style sheet; it lies beside them.
        lines = QString::fromUtf8(stored)
                    .replace(u"[RESIMPATH]"_s, m_data.dataFolder())
                    .split(u'\n');
    }
    // More than eight lines rules out an empty or skeleton page, which would pass with nothing
    // checked.
    QVERIFY(lines.size() > 8);
    const QStringList unreadable = unreadableTexts(lines);
    QVERIFY2(unreadable.isEmpty(), qPrintable(unreadable.join(u"\n"_s)));
}

void TestPageContrast::contrastFormula()
{
    // Black on white is (1 + 0.05) / (0 + 0.05) = 21, compared at two decimals as 2100.
    QCOMPARE(qRound(contrast(Qt::black, Qt::white) * 100), 2100);
    // #333333 on #00539f comes to 1.65, far below 4.5.
    QCOMPARE(qRound(contrast(QColor(0x33, 0x33, 0x33), QColor(0x00, 0x53, 0x9f)) * 100), 165);
    // The check finds the pair a reader stumbled over.
    const QStringList bad = unreadableTexts(
        {u"<html><body><table><tr><td bgcolor=\"#00539f\"><font color=\"#333333\">Açıklama"
         u"</font></td></tr></table></body></html>"_s});
    // The font colour must be set against the cell's bgcolor through the table-cell branch of
    // backgroundAt, and it must be the only failure.
    QCOMPARE(bad.size(), 1);
    QVERIFY(bad.first().contains(u"#333333 on #00539f"_s));
}

// Every mail-like string found in files of these types, in all subfolders of data, must be one of
// the two default installation addresses. At least two such strings must occur, which shows the
// search ran over real files.
void TestPageContrast::demoPagesUseTheMakersAddress()
{
    // The mail addresses of the demo pages are the maker's addresses of the
    // installation settings.
    const InstallSettings defaults;
    const QStringList addresses{defaults.email, defaults.orderAddress};
    // A local part, @, then a domain containing a dot and ending in letters only.
    static const QRegularExpression mail(u"[A-Za-z0-9._%+-]+@[A-Za-z0-9.-]+\\.[A-Za-z]+"_s);
    int found = 0;
    QDirIterator it(sourceDir() + u"/data"_s, {u"*.html"_s, u"*.htm"_s, u"*.txt"_s, u"*.csv"_s, u"*.onl"_s, u"*.ini"_s},
                    QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(f.readAll());
        for (auto m = mail.globalMatch(text); m.hasNext();) {
            const QString address = m.next().captured();
            QVERIFY2(addresses.contains(address), qPrintable(file + u": "_s + address));
            ++found;
        }
    }
    QVERIFY(found >= 2);
}

QTEST_MAIN(TestPageContrast)
#include "test_pagecontrast.moc"
