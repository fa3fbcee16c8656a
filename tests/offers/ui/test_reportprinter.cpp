// Printing the offer documents: the header and footer of every page, the page
// range, printing to PDF, preview, find and export from the report toolbar,
// the link hints, and the offer texts with their context menu.
#include "foundation/cp1254.h"
#include "offers/report.h"
#include "offers/sidedocs.h"
#include "offers/ui/offertexts.h"
#include "offers/ui/reportprinter.h"
#include "offers/ui/reporttoolbar.h"
#include "poolcalc/calculationstate.h"
#include "poolcalc/ui/poolcalculationwindow.h"
#include "support/fakedialogs.h"
#include "widgets/findwindow.h"
#include "widgets/htmlviewer.h"
#include "widgets/previewwindow.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPaintEngine>
#include <QPainter>
#include <QPdfWriter>
#include <QPlainTextEdit>
#include <QProcess>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using namespace offers;
using pool::CalculationState;

namespace
{

// What was painted on one page: texts, pictures and lines, in device pixels.
struct PaintLog {
    // Where a picture landed on the page, in device pixels, and the pixel size of its source. The
    // tests tell the letterhead from the footer logo only by this size, so the two fixture
    // pictures must keep different sizes.
    struct Picture {
        QRectF rect;
        QSize size;
    };
    // Text items in the order they were drawn, without positions; the tests check only content and
    // order.
    QStringList texts;
    QList<Picture> pictures;
    QList<QLineF> lines;
};

// Records text items, pictures and lines as a page is painted, and ignores every other primitive.
// A rule drawn as a rectangle or path would not appear in the log.
class RecordingEngine final : public QPaintEngine
{
public:
    // Because the engine claims every feature, QPainter hands it untransformed coordinates, so the
    // engine maps each shape through the painter's transform itself.
    RecordingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
    PaintLog log;

    // Begin and end always succeed, and state changes are ignored; the transform is read from the
    // painter at draw time instead.
    bool begin(QPaintDevice *) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState &) override {}
    Type type() const override { return QPaintEngine::User; }

    // The source rectangle is ignored: only the target area and the picture's own size are logged.
    void drawPixmap(const QRectF &r, const QPixmap &pm, const QRectF &) override
    {
        log.pictures.append({map(r), pm.size()});
    }
    void drawImage(const QRectF &r, const QImage &image, const QRectF &,
                   Qt::ImageConversionFlags) override
    {
        log.pictures.append({map(r), image.size()});
    }
    void drawTextItem(const QPointF &, const QTextItem &item) override
    {
        log.texts.append(item.text());
    }
    // Each line is mapped separately into device pixels so the footer check can compare it with
    // margin positions.
    void drawLines(const QLineF *lines, int count) override
    {
        for (int i = 0; i < count; ++i)
            log.lines.append(painter()->transform().map(lines[i]));
    }
    void drawPath(const QPainterPath &) override {}
    void drawPolygon(const QPointF *, int, PolygonDrawMode) override {}
    void drawRects(const QRectF *, int) override {}
    void drawTiledPixmap(const QRectF &, const QPixmap &, const QPointF &) override {}

private:
    // mapRect gives the bounding box of the transformed rectangle, which is exact for the plain
    // scale and translate that page painting uses.
    QRectF map(const QRectF &r) const { return painter()->transform().mapRect(r); }
};

// An A4 sheet at 300 dots per inch that records what is painted on it.
class RecordingPage final : public QPaintDevice
{
public:
    // Mutable because paintEngine() is const but must hand out a non-const engine.
    mutable RecordingEngine engine;
    QPaintEngine *paintEngine() const override { return &engine; }

protected:
    // The pixel size matches A4 at 300 dpi: 210 mm / 25.4 × 300 ≈ 2480 and 297 mm / 25.4 × 300 ≈
    // 3508. The tests use 3508 as the page's bottom edge.
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth:
            return 2480;
        case PdmHeight:
            return 3508;
        case PdmWidthMM:
            return 210;
        case PdmHeightMM:
            return 297;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 300;
        case PdmNumColors:
            return 0xffffff;
        case PdmDepth:
            return 32;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            // Returns the scale factor itself, which means a device pixel ratio of exactly 1.
            return int(QPaintDevice::devicePixelRatioFScale());
        }
        // Any other metric reads as 0.
        return 0;
    }
};

const double kDpi = 300;
// Converts centimetres to device pixels at kDpi, for example 2 cm → 2 / 2.54 × 300 ≈ 236.2 px.
double cm(double v)
{
    return v / 2.54 * kDpi;
}

// Drops all whitespace, so a text still matches when the layout wraps it differently or splits it
// into several drawn items.
QString squeezed(QString s)
{
    s.remove(QRegularExpression("\\s"));
    return s;
}

// Each fixture owns a temporary root with "data" and "datatxt" folders, removed when the fixture
// goes out of scope.
struct Fixture {
    QTemporaryDir root;
    // Kept with a trailing slash because file names are appended to it directly.
    QString dataFolder; // ends in "/"

    Fixture()
    {
        QDir(root.path()).mkpath("data");
        QDir(root.path()).mkpath("datatxt");
        dataFolder = root.filePath("data") + "/";
    }
    // A picture of the given size written as a BMP file.
    QString picture(const QString &path, QSize size) const
    {
        // The colour does not matter; only the pixel size identifies the picture in the paint log.
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::darkBlue);
        image.save(path, "BMP");
        return path;
    }
    void footerLogo(QSize size = {200, 48}) const
    {
        picture(dataFolder + "ORVAKALT.bmp", size); // found under either spelling
    }
    QString letterhead(QSize size = {300, 96}) const
    {
        // Placed in the root, not the data folder, and its path is returned so a test can set it
        // as the logo file.
        return picture(root.filePath("antet.bmp"), size);
    }
    void textFile(const QString &name, const QString &text) const
    {
        QFile f(root.filePath("datatxt/" + name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Written in Windows-1254, which is how the offer texts are read back in offerTextsMenu.
        f.write(cp1254::encode(text));
    }

    ReportEnvironment env() const
    {
        ReportEnvironment e;
        e.dataFolder = dataFolder;
        e.companyName = "ORVAK";
        // With a 96 dpi screen, a picture's pixel height is its height in 96ths of an inch. The
        // header checks rely on this: 96 px means 1 inch, or 300 device px.
        e.screenResolution = 96;
        return e;
    }
};

// A calculation whose commitment text fills more than one page.
CalculationState longState()
{
    CalculationState c;
    // Created with an empty path.
    c.create(QString());
    auto params = c.params();
    params.mainPool = {pool::Rectangle, 10, 5, 1.5, 50, 75, 30};
    // A fixed offer date keeps the report independent of the day the test runs.
    params.offerDate = pool::toDayNumber(QDateTime(QDate(2026, 3, 4), QTime(0, 0)));
    c.setPoolParameters(params);
    // All eight memo texts are cleared first, so only the ones set below reach the report.
    for (int memo = 1; memo <= 8; ++memo)
        setOfferText(c, memo, QString());
    QStringList lines;
    // 120 numbered lines are enough to push the commitment text past one page. Every later test
    // that needs several pages relies on this.
    for (int i = 1; i <= 120; ++i)
        lines << QString("Taahhüt maddesi %1: işçilik ve malzeme bedeli dahildir.").arg(i);
    setOfferText(c, 8, "TAAHHÜTLER");
    // Joined with CRLF, the line break the stored texts use.
    setOfferText(c, 5, lines.join("\r\n"));
    setOfferText(c, 6, "Peşin ödeme.");
    return c;
}

struct Page {
    PaintLog log;
    PageFrame frame;
};

// Lays out the document on an A4 page with zero margins, so the document's own margins are the
// only offset from the paper edge. Each page goes onto a fresh recording device, which keeps the
// pages' logs apart.
QList<Page> paintPages(const PrintDocument &doc)
{
    QList<Page> pages;
    const QPageLayout layout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF());
    PageLayouter layouter(doc, layout);
    for (int i = 0; i < layouter.pageCount(); ++i) {
        RecordingPage device;
        {
            QPainter p(&device);
            // Passing kDpi makes the layouter convert centimetres at the same resolution as the
            // recording device.
            layouter.paintPage(p, i, kDpi);
        }
        Page page;
        page.log = device.engine.log;
        pages.append(page);
    }
    return pages;
}

} // namespace

class TestReportPrint : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A header is expected only when the logo is printed on top (mode 0) and its file exists. The
    // footer logo is expected whenever its file exists, whatever the letterhead mode.
    void pagesCarryHeaderAndFooter_data()
    {
        QTest::addColumn<int>("letterheadMode");
        QTest::addColumn<bool>("letterheadExists");
        QTest::addColumn<bool>("footerLogoExists");
        QTest::addColumn<bool>("headerExpected");
        QTest::newRow("logo on top and footer logo") << 0 << true << true << true;
        QTest::newRow("printed letterhead paper") << 1 << true << true << false;
        QTest::newRow("logo file missing") << 0 << false << true << false;
        QTest::newRow("footer logo missing") << 0 << true << false << true;
    }
    void pagesCarryHeaderAndFooter()
    {
        QFETCH(int, letterheadMode);
        QFETCH(bool, letterheadExists);
        QFETCH(bool, footerLogoExists);
        QFETCH(bool, headerExpected);
        Fixture fx;
        ReportEnvironment e = fx.env();
        e.letterheadMode = letterheadMode;
        // A path that was never created stands for a missing logo file.
        e.logoFile = letterheadExists ? fx.letterhead({300, 96}) : fx.root.filePath("yok.bmp");
        if (footerLogoExists)
            fx.footerLogo({200, 48});

        CalculationState c = longState();
        const ReportDocuments docs = buildReport(c, e, true);
        const PrintDocument doc = reportPrintDocument(docs, Texts, e);
        QCOMPARE(doc.margins.left, 2.0);
        QCOMPARE(doc.margins.right, 1.5);
        const QList<Page> pages = paintPages(doc);
        QVERIFY2(pages.size() >= 2, "the commitment text fills more than one page");

        // The right edge is the 21 cm page width minus the right margin: 21 − 1.5 = 19.5 cm ≈ 2303
        // px.
        const double left = cm(doc.margins.left);
        const double right = cm(21.0 - doc.margins.right);
        const double contentTop = cm(doc.margins.top);
        // The content's lower edge is measured up from the page's bottom pixel row.
        const double contentBottom = 3508 - cm(doc.margins.bottom);
        for (int i = 0; i < pages.size(); ++i) {
            const PaintLog &log = pages.at(i).log;
            const QString where = QString("page %1").arg(i + 1);
            // The page number is the last thing drawn; the disclaimer before it.
            QCOMPARE(log.texts.constLast(), QString::number(i + 1));
            // The disclaimer must appear on every page, not only the last one.
            QVERIFY2(squeezed(log.texts.join(QString())).contains(squeezed(docs.disclaimer)),
                     qPrintable(where));

            const PaintLog::Picture *header = nullptr;
            const PaintLog::Picture *footer = nullptr;
            // If a size appears twice, the later picture wins.
            for (const PaintLog::Picture &p : log.pictures) {
                if (p.size == QSize(300, 96))
                    header = &p;
                else if (p.size == QSize(200, 48))
                    footer = &p;
            }
            QCOMPARE(header != nullptr, headerExpected);
            QCOMPARE(footer != nullptr, footerLogoExists);
            if (header) {
                // Left margin, 1 cm below the top edge, at its screen size, above the text.
                QVERIFY(qAbs(header->rect.left() - left) < 1);
                QVERIFY(qAbs(header->rect.top() - cm(1.0)) < 1);
                // A 96 px logo on a 96 dpi screen is 1 inch, which at 300 dpi gives 300 device px.
                QVERIFY(qAbs(header->rect.height() - 96 / 96.0 * kDpi) < 1);
                QVERIFY2(header->rect.bottom() <= contentTop, qPrintable(where));
            }
            // The footer rule runs from margin to margin below the text.
            bool rule = false;
            // A rule counts only if it is horizontal within 0.5 px, starts and ends within 1 px of
            // the two margins, and lies at or below the content's lower edge.
            for (const QLineF &l : log.lines)
                rule = rule || (qAbs(l.x1() - left) < 1 && qAbs(l.x2() - right) < 1 &&
                                l.y1() >= contentBottom && qAbs(l.y1() - l.y2()) < 0.5);
            QVERIFY2(rule, qPrintable(where));
            if (footer) {
                // The footer logo must be centred between the margins, below the content and still
                // on the sheet.
                QVERIFY(qAbs(footer->rect.center().x() - (left + right) / 2) < 1);
                QVERIFY(footer->rect.top() > contentBottom);
                QVERIFY(footer->rect.bottom() < 3508);
            }
        }
    }

    void printedMarginsFollowTheLetterhead()
    {
        Fixture fx;
        fx.footerLogo({200, 48});
        ReportEnvironment e = fx.env();
        // Mode 1 means the paper already carries a letterhead. The top margin then comes straight
        // from the setting: 25 mm = 2.5 cm.
        e.letterheadMode = 1;
        e.topMarginMm = 25;
        e.bottomMarginMm = 25;
        CalculationState c = longState();
        const ReportDocuments docs = buildReport(c, e, true);
        // Every document from Summary to Pipes must get the same margins.
        for (int which = Summary; which <= Pipes; ++which) {
            const PrintDocument doc = reportPrintDocument(docs, ReportDocument(which), e);
            QCOMPARE(doc.margins.top, 2.5);
            // The bottom margin makes room for the footer logo. 48 px at 96 dpi is 1.27 cm; add
            // the 2.5 cm setting and 2 cm, giving 5.77 cm.
            QCOMPARE(doc.margins.bottom, 2.54 / 96 * 48 + 2.5 + 2);
        }
    }

    void pageRange_data()
    {
        QTest::addColumn<bool>("chosen");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<int>("firstPage"); // 0: nothing printed
        QTest::addColumn<int>("lastPage");  // -1: the document's last page
        // Without a chosen range, from/to are ignored and every page prints. A start below 1 is
        // raised to 1, an end past the document is cut to its last page, and an end before the
        // start prints nothing.
        QTest::newRow("dialog default prints every page") << false << 1 << 1 << 1 << -1;
        QTest::newRow("chosen single page") << true << 2 << 2 << 2 << 2;
        QTest::newRow("start below 1 becomes 1") << true << 0 << 1 << 1 << 1;
        QTest::newRow("end beyond the document") << true << 2 << 9999 << 2 << -1;
        QTest::newRow("end before start prints nothing") << true << 3 << 2 << 0 << 0;
    }
    void pageRange()
    {
        QFETCH(bool, chosen);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(int, firstPage);
        QFETCH(int, lastPage);
        Fixture fx;
        fx.footerLogo();
        const ReportEnvironment e = fx.env();
        CalculationState c = longState();
        // The page count comes from painting the same Texts document the printer will print.
        const int pageCount =
            int(paintPages(reportPrintDocument(buildReport(c, e, true), Texts, e)).size());
        // At least three pages are needed so that pages 2 and 3 in the rows above exist.
        QVERIFY(pageCount >= 3);
        if (lastPage < 0)
            lastPage = pageCount;

        // The PDF goes into memory, so no file is written.
        QBuffer pdf;
        pdf.open(QIODevice::WriteOnly);
        QPdfWriter writer(&pdf);
        writer.setResolution(300);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, {}));
        const printlayout::PageRange range = printlayout::requestedRange(chosen, from, to);
        const int printed = printReportDocument(c, e, Texts, false, range, writer);
        // The expected count is last − first + 1. For example, 2..9999 on a 5-page document prints
        // pages 2 to 5, which is 4 pages.
        QCOMPARE(printed, firstPage == 0 ? 0 : lastPage - firstPage + 1);
    }

    // The toolbar's print without a printer: every page into a PDF file that
    // the user names; the report goes back to the screen afterwards.
    void printToPdfFile()
    {
        Fixture fx;
        fx.footerLogo();
        ReportEnvironment e = fx.env();
        e.letterheadMode = 0;
        e.logoFile = fx.letterhead();
        CalculationState c = longState();
        QTabWidget tabs;
        QList<HtmlViewer *> viewers;
        // One viewer per caption, in caption order, so a viewer's index is the ReportDocument
        // value used with viewers.at().
        for (const QString &caption : reportTabCaptions()) {
            viewers << new HtmlViewer(&tabs);
            tabs.addTab(viewers.constLast(), caption);
        }
        auto hooks = c.hooks();
        // The hook refills every viewer with the screen form of the report (last argument false),
        // which lets the test see when the printer rebuilds for the screen.
        hooks.rebuildReport = [&] {
            const ReportDocuments d = buildReport(c, e, false);
            for (int i = 0; i < viewers.size(); ++i)
                viewers.at(i)->setLines(documentLines(d, ReportDocument(i)));
        };
        c.setHooks(hooks);
        ReportPrinter printer(
            c, &tabs, viewers, [e] { return e; }, nullptr);
        // forcePdf routes print() to a PDF file whose name is asked through the dialogs.
        printer.forcePdf = true;
        tabs.setCurrentIndex(Texts);

        FakeDialogs dlg;
        dlg.texts.enqueue(std::nullopt); // cancelled: nothing printed, nothing rebuilt
        QCOMPARE(printer.print(), 0);
        // The viewer is still empty, so the rebuild hook never ran.
        QVERIFY(viewers.at(Texts)->lines().isEmpty());

        const QString file = fx.root.filePath("teklif.pdf");
        // The next file name the dialogs will answer with.
        dlg.texts.enqueue(file);
        const int printed = printer.print();
        QVERIFY(printed >= 2);
        QFile pdf(file);
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        // A PDF file starts with this signature.
        QVERIFY(pdf.read(5) == "%PDF-");
        pdf.close();
        // Rebuilt for the screen: the disclaimer block is back under the document.
        QVERIFY(viewers.at(Texts)->lines().join("\n").contains("orvakalt.bmp"));
        QVERIFY(!dlg.unexpectedQuestion);
        // The viewers' own "Yazdır..." prints with the same margins.
        QCOMPARE(viewers.at(Summary)->printMargins().top, 2.54 / 96 * 96 + 2);

        // The text check runs only where pdftotext is installed; otherwise only the file's
        // signature and page count are checked.
        const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
        if (!pdftotext.isEmpty()) {
            const QString disclaimer = squeezed(disclaimerText("ORVAK"));
            for (int page = 1; page <= printed; ++page) {
                QProcess p;
                // -f and -l restrict the output to one page, and "-" sends the text to standard
                // output.
                p.start(pdftotext, {"-f", QString::number(page), "-l", QString::number(page),
                                    "-enc", "UTF-8", file, "-"});
                QVERIFY(p.waitForFinished(60000));
                // Ligatures ("ﬁ") read back as their letters.
                const QString text = QString::fromUtf8(p.readAllStandardOutput())
                                         .normalized(QString::NormalizationForm_KC);
                QVERIFY2(squeezed(text).contains(disclaimer), qPrintable(text));
                // The page number must appear as a token of its own, so "1" does not match inside
                // "12".
                QVERIFY(text.contains(QRegularExpression(QString("(^|\\s)%1(\\s|$)").arg(page))));
            }
        }

        // A file that cannot be written is told and nothing is left.
        dlg.texts.enqueue(fx.root.filePath("yok/teklif.pdf"));
        QCOMPARE(printer.print(), 0);
        QVERIFY(dlg.lastText().contains("yazılamadı"));
    }

    void toolbarCommands()
    {
        Fixture fx;
        const ReportEnvironment e = fx.env();
        CalculationState c = longState();
        QWidget window;
        // The tab widget and the printer are parented to the window, which deletes them at the
        // end.
        auto *tabs = new QTabWidget(&window);
        QList<HtmlViewer *> viewers;
        for (const QString &caption : reportTabCaptions()) {
            viewers << new HtmlViewer(tabs);
            tabs->addTab(viewers.constLast(), caption);
        }
        auto *printer = new ReportPrinter(
            c, tabs, viewers, [e] { return e; }, &window);
        printer->forcePdf = true;
        ReportToolbar bar(printer, c, &window);
        bool rebuilt = false;
        auto hooks = c.hooks();
        // This hook only notes that a rebuild was asked for.
        hooks.rebuildReport = [&] { rebuilt = true; };
        c.setHooks(hooks);

        // Find runs on the viewer of the active tab.
        tabs->setCurrentIndex(Card);
        bar.findButton->click();
        // Find uses the Card viewer because Card is the current tab.
        QCOMPARE(findWindow().viewer(), viewers.at(Card));
        findWindow().close();

        // Export of a calculation never saved is refused and writes nothing.
        FakeDialogs dlg;
        bar.exportButton->click();
        QCOMPARE(dlg.lastText(),
                 QString("Lütfen öncelikle Kaydet düğmesini kullanarak çalışmanızı kaydediniz."));
        // No HTML file was written anywhere in the root.
        QCOMPARE(QDir(fx.root.path()).entryList({"*.html"}, QDir::Files), QStringList());

        // A saved one writes its five files beside the offer file.
        c.setFilePath(fx.root.filePath("havuz.hvz"));
        c.setNeverSaved(false);
        rebuilt = false;
        bar.exportButton->click();
        QVERIFY(rebuilt);
        // The exported names derive from the offer file's base name, "havuz", with a suffix per
        // document.
        QVERIFY(QFile::exists(fx.root.filePath("havuz_boru.html")));
        QVERIFY(dlg.lastText().endsWith("havuz_(icmal-taahhut-kart-boru-detay).html\r\n\r\n"
                                        "olarak kaydedildi."));

        // "Resim" brings the detail to the front and rebuilds with pictures.
        tabs->setCurrentIndex(Summary);
        rebuilt = false;
        bar.picturesBox->click();
        QVERIFY(rebuilt);
        QCOMPARE(tabs->currentIndex(), int(Detail));
        // pictures is a callable; it is checked for being set before it is called.
        QVERIFY(printer->pictures && printer->pictures());

        // The hint under the report follows the link under the mouse.
        bar.watchLinks(viewers.at(Detail));
        // Only the viewer passed to watchLinks drives the hint label.
        Q_EMIT viewers.at(Detail)->linkHovered("N4");
        QCOMPARE(bar.hintLabel->text(), QString("  Ürün bilgilerini düzelt"));
        // An empty link clears the hint.
        Q_EMIT viewers.at(Detail)->linkHovered(QString());
        QCOMPARE(bar.hintLabel->text(), QString());
    }

    void previewShowsThePrintedPages()
    {
        Fixture fx;
        fx.footerLogo();
        const ReportEnvironment e = fx.env();
        CalculationState c = longState();
        QTabWidget tabs;
        QList<HtmlViewer *> viewers;
        for (const QString &caption : reportTabCaptions()) {
            viewers << new HtmlViewer(&tabs);
            tabs.addTab(viewers.constLast(), caption);
        }
        bool rebuilt = false;
        auto hooks = c.hooks();
        hooks.rebuildReport = [&] { rebuilt = true; };
        c.setHooks(hooks);
        ReportPrinter printer(
            c, &tabs, viewers, [e] { return e; }, nullptr);
        printer.forcePdf = true;
        tabs.setCurrentIndex(Texts);
        // Preview rebuilds the report before showing its pages.
        PreviewWindow *w = printer.preview();
        QVERIFY(w);
        QVERIFY(rebuilt);
        QVERIFY(w->pageCount() >= 2);
        // The page label shows the current page and the total, starting on page 1.
        QCOMPARE(w->pageLabel->text(), QString("Sayfa 1 / %1").arg(w->pageCount()));
        w->close();
    }

    void linkHintsAndAnchors_data()
    {
        QTest::addColumn<QString>("href");
        QTest::addColumn<QString>("hint");
        QTest::addColumn<QString>("anchor");
        const QString edit = "  Ürün bilgilerini düzelt";
        const QString brk = "  Bu satırda yeni sayfaya geç/geçme";
        // Each row maps an href to its toolbar hint and to the anchor the viewer scrolls to. A
        // line break "-8" gets the anchor "P-8", while "P4" is kept as it is. Product links and
        // bare numbers (delete) get no anchor. Unknown letters and a lone "N" get neither a hint
        // nor an anchor.
        QTest::newRow("product page") << "UPK-100"
                                      << "  Ürün bilgisini göster"
                                      << "";
        QTest::newRow("slot price") << "N12" << edit << "N12";
        QTest::newRow("spare pump") << "N-0" << edit << "N-0";
        QTest::newRow("added line") << "X104" << edit << "X104";
        QTest::newRow("mechanical") << "M2" << edit << "M2";
        QTest::newRow("electrical") << "E1" << edit << "E1";
        QTest::newRow("pipe run") << "B3" << edit << "B3";
        QTest::newRow("drains") << "D" << edit << "D";
        QTest::newRow("heading break") << "P4" << brk << "P4";
        QTest::newRow("line break") << "-8" << brk << "P-8";
        QTest::newRow("delete") << "7"
                                << "  Ürünü sil"
                                << "";
        QTest::newRow("delete first") << "0"
                                      << "  Ürünü sil"
                                      << "";
        QTest::newRow("no link") << ""
                                 << ""
                                 << "";
        QTest::newRow("unknown") << "Q1"
                                 << ""
                                 << "";
        QTest::newRow("price letter alone") << "N"
                                            << ""
                                            << "";
    }
    void linkHintsAndAnchors()
    {
        QFETCH(QString, href);
        QFETCH(QString, hint);
        QFETCH(QString, anchor);
        QCOMPARE(reportLinkHint(href), hint);
        QCOMPARE(reportLinkAnchor(href), anchor);
    }

    void clickedPlaceComesBack()
    {
        HtmlViewer v;
        // Each of the 200 rows holds a "P-i" anchor for its page-break icon and an "Ni" anchor for
        // its price. The small 300×200 viewer therefore has to scroll to reach them.
        QStringList lines{"<HTML><BODY><TABLE>"};
        for (int i = 0; i < 200; ++i)
            lines << QString("<tr><td><a name=\"P-%1\" href=\"-%1\">x</a></td><td>"
                             "<a name=\"N%1\" href=\"N%1\">%1</a></td></tr>")
                         .arg(i + 1);
        lines << "</TABLE></BODY></HTML>";
        v.resize(300, 200);
        // Shown so the viewer has a real layout before scrolling is measured.
        v.show();
        v.setLines(lines);
        showClickedPlace(&v, "-150"); // a line's page-break icon
        const int atBreak = v.verticalScrollBar()->value();
        QVERIFY(atBreak > 0);
        showClickedPlace(&v, "N20"); // a price
        // Row 20 lies above row 150, so the scroll position moves back up but stays below the top.
        QVERIFY(v.verticalScrollBar()->value() < atBreak);
        QVERIFY(v.verticalScrollBar()->value() > 0);
        const int atPrice = v.verticalScrollBar()->value();
        showClickedPlace(&v, "7"); // a deleted line: stays where it is
        QCOMPARE(v.verticalScrollBar()->value(), atPrice);
    }

    // The calculation window carries the toolbar and the offer texts.
    void calculationWindowWiring()
    {
        PoolCalculationWindow w{QString()};
        QVERIFY(w.reportBar && w.offerTexts);
        // The memo holds LF line breaks, and commit stores them as CRLF in the calculation.
        w.offerTexts->memo(5)->setPlainText("Montaj\nNakliye");
        w.offerTexts->commit(5);
        QCOMPARE(offerText(w.state(), 5), QString("Montaj\r\nNakliye"));
        setOfferText(w.state(), 7, "2 yıl");
        // refresh copies the calculation's texts back into the memos.
        w.refresh();
        QCOMPARE(w.offerTexts->memo(7)->toPlainText(), QString("2 yıl"));

        w.reportTabs->setCurrentIndex(Texts);
        w.reportBar->findButton->click();
        QCOMPARE(findWindow().viewer(), w.reportViewers.at(Texts));
        findWindow().close();

        FakeDialogs dlg;
        w.reportBar->exportButton->click();
        QCOMPARE(dlg.lastText(),
                 QString("Lütfen öncelikle Kaydet düğmesini kullanarak çalışmanızı kaydediniz."));
    }

    void offerTextsMenu()
    {
        Fixture fx;
        // Only files placed in the datatxt folder are read when OfferTexts is built. yeni.txt is
        // used later by "Yükle...".
        fx.textFile("taahhut.txt", "Montaj dahildir.\r\nİşçilik garantisi 2 yıl.");
        fx.textFile("yeni.txt", "Ödeme: %50 peşin\r\n%50 teslimde");
        CalculationState c;
        c.create(fx.dataFolder);
        bool rebuilt = false;
        auto hooks = c.hooks();
        hooks.rebuildReport = [&] { rebuilt = true; };
        c.setHooks(hooks);
        OfferTexts w(c, fx.dataFolder);
        // The file's CRLF shows as LF in the memo.
        QCOMPARE(w.memo(5)->toPlainText(), QString("Montaj dahildir.\nİşçilik garantisi 2 yıl."));
        QCOMPARE(w.memo(3)->toPlainText(), QString()); // its file is missing
        QCOMPARE(QDir(w.textFolder()), QDir(fx.root.filePath("datatxt")));

        const auto action = [&](int memo, const QString &text) -> QAction * {
            for (QAction *a : w.contextMenu(memo)->actions())
                if (a->text() == text)
                    return a;
            return nullptr;
        };
        // With an empty clipboard and no selection, Copy, Cut and Paste are all disabled.
        // Selecting text enables Copy and Cut, and clipboard text enables Paste.
        QApplication::clipboard()->clear();
        QVERIFY(!action(5, "Kopyala")->isEnabled());
        QVERIFY(!action(5, "Kes")->isEnabled());
        QVERIFY(!action(5, "Yapıştır")->isEnabled());
        w.memo(5)->selectAll();
        QApplication::clipboard()->setText("x");
        QVERIFY(action(5, "Kopyala")->isEnabled());
        QVERIFY(action(5, "Kes")->isEnabled());
        QVERIFY(action(5, "Yapıştır")->isEnabled());

        // "Yükle..." replaces the text and rebuilds; a cancelled choice keeps it.
        FakeDialogs dlg;
        // The first "Yükle..." is cancelled, so no rebuild may follow.
        dlg.texts.enqueue(std::nullopt);
        action(6, "Yükle...")->trigger();
        QVERIFY(!rebuilt);
        dlg.texts.enqueue(fx.root.filePath("datatxt/yeni.txt"));
        action(6, "Yükle...")->trigger();
        QVERIFY(rebuilt);
        // The calculation keeps the file's CRLF while the memo shows LF, and the calculation is
        // marked changed.
        QCOMPARE(offerText(c, 6), QString("Ödeme: %50 peşin\r\n%50 teslimde"));
        QCOMPARE(w.memo(6)->toPlainText(), QString("Ödeme: %50 peşin\n%50 teslimde"));
        QVERIFY(c.changed());

        // A file that cannot be read is told; the text stays.
        dlg.texts.enqueue(fx.root.filePath("datatxt/yok.txt"));
        action(6, "Yükle...")->trigger();
        QVERIFY(dlg.lastText().contains("okunamadı"));
        QCOMPARE(offerText(c, 6), QString("Ödeme: %50 peşin\r\n%50 teslimde"));

        // "Kaydet..." writes Windows-1254 text with the files' line breaks.
        const QString saved = fx.root.filePath("datatxt/kopya.txt");
        dlg.texts.enqueue(saved);
        action(5, "Kaydet...")->trigger();
        QFile f(saved);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The saved bytes must equal the Windows-1254 encoding of the text with CRLF, not the
        // memo's LF form.
        QCOMPARE(f.readAll(), cp1254::encode("Montaj dahildir.\r\nİşçilik garantisi 2 yıl."));

        // Typing goes to the calculation when the memo is left.
        rebuilt = false;
        w.memo(7)->setPlainText("2 yıl\n3 yıl");
        // commit is the step that passes the memo's text to the calculation and triggers a
        // rebuild.
        w.commit(7);
        QVERIFY(rebuilt);
        QCOMPARE(offerText(c, 7), QString("2 yıl\r\n3 yıl"));

        // Texts loaded with an offer are shown.
        setOfferText(c, 4, "Saygılarımızla");
        // refresh is needed before memo 4 shows text set directly on the calculation.
        w.refresh();
        QCOMPARE(w.memo(4)->toPlainText(), QString("Saygılarımızla"));
        QVERIFY(!dlg.unexpectedQuestion);
    }
};

QTEST_MAIN(TestReportPrint)
#include "test_reportprinter.moc"
