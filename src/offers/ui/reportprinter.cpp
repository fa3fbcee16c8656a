// Printing, preview, find and export of the offer report, and the report
// pane's link hints.
#include "offers/ui/reportprinter.h"
#include "foundation/text.h"

#include "offers/sidedocs.h"
#include "platform/atomicfile.h"
#include "platform/dialogs.h"
#include "platform/pathcase.h"
#include "poolcalc/calculationstate.h"
#include "widgets/findwindow.h"
#include "widgets/htmlviewer.h"
#include "widgets/previewwindow.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTabWidget>

using namespace Qt::StringLiterals;

namespace offers
{

namespace
{

QImage loadPicture(const QString &path)
{
    // An empty path gives a null image without touching the disk, and so does a file that cannot
    // be read; both painters take a null image to mean no picture.
    if (path.isEmpty())
        return {};
    QImage image(resolvePathCase(path));
    return image;
}

// A picture's size on the page: its pixels at the screen's resolution.
QSizeF printedSize(const QImage &image, const PageFrame &frame, int screenDpi)
{
    // k is page dots per screen pixel, and a non-positive screen resolution counts as 96. With a
    // frame of 288 dpi and a screen of 96, k is 3, so a 100×40 picture prints 300×120 dots.
    const double k = frame.dpi / (screenDpi > 0 ? screenDpi : 96);
    return QSizeF(image.width() * k, image.height() * k);
}

// The footer text is 8-point Arial with a sans-serif fallback. When a device is given, the font is
// rebuilt for that device so that its point size fits the printer's resolution.
QFont footerFont(QPaintDevice *device)
{
    QFont font(u"Arial"_s);
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(8);
    return device ? QFont(font, device) : font;
}

// Accepts what toLongLong parses, but not a leading '+' or any space. "12" and "-3" pass; "+3" and
// " 3" fail.
bool isInteger(const QString &text)
{
    bool ok = false;
    text.toLongLong(&ok);
    return ok && !text.startsWith(QLatin1Char('+')) && !text.contains(QLatin1Char(' '));
}

// True when the prefix is followed by a non-negative integer. With prefix "P", "P4" passes and
// "P-4" fails.
bool isNumbered(const QString &href, const QString &prefix)
{
    if (!href.startsWith(prefix))
        return false;
    const QString rest = href.mid(prefix.size());
    return isInteger(rest) && !rest.startsWith(QLatin1Char('-'));
}

// A price link of the detail: "N", "N-", "X", "M", "E", "B" with their
// number, or "D".
bool isPriceLink(const QString &href)
{
    if (href == u"D"_s)
        return true;
    // "N5" matches "N". "N-5" fails "N" because "-5" is negative, but it matches "N-", whose
    // remainder "5" is accepted.
    for (const char *prefix : {"N-", "N", "X", "M", "E", "B"})
        if (isNumbered(href, u(prefix)))
            return true;
    return false;
}

} // namespace

// The header picture is used only when letterheadMode is 0 and the logo file exists. The footer
// picture is orvakalt.bmp in the data folder, when it is found. A non-positive screen resolution
// becomes 96, so the footer's division by screenDpi always has a positive divisor.
ReportPageFurniture reportPageFurniture(const ReportEnvironment &env, const QString &disclaimer)
{
    ReportPageFurniture f;
    if (env.letterheadMode == 0 && !env.logoFile.isEmpty() && fileExistsAnyCase(env.logoFile))
        f.headerPicture = resolvePathCase(env.logoFile);
    if (!env.dataFolder.isEmpty()) {
        const QString logo = QDir(env.dataFolder).filePath(u"orvakalt.bmp"_s);
        if (fileExistsAnyCase(logo))
            f.footerPicture = resolvePathCase(logo);
    }
    f.disclaimer = disclaimer;
    f.screenDpi = env.screenResolution > 0 ? env.screenResolution : 96;
    return f;
}

void paintReportHeader(QPainter &painter, const PageFrame &frame,
                       const ReportPageFurniture &furniture)
{
    // No header picture, or one that cannot be read, leaves the header blank.
    const QImage logo = loadPicture(furniture.headerPicture);
    if (logo.isNull())
        return;
    const QSizeF size = printedSize(logo, frame, furniture.screenDpi);
    painter.drawImage(QRectF(QPointF(frame.content.left(), frame.cm(1.0)), size), logo);
}

void paintReportFooter(QPainter &painter, const PageFrame &frame,
                       const ReportPageFurniture &furniture)
{
    // save and restore keep the pen and font changes out of the caller's painter.
    painter.save();
    const double left = frame.content.left();
    const double right = frame.content.right();
    // px is the length of one screen pixel in page dots. The rule below is drawn at least one dot
    // wide.
    const double px = frame.dpi / furniture.screenDpi; // one screen pixel
    double y = frame.footer.top() + frame.cm(0.5);
    painter.setPen(QPen(Qt::black, qMax(1.0, px)));
    painter.drawLine(QPointF(left, y), QPointF(right, y));
    // A gap of five screen pixels under the rule, then the centred picture; y moves down past each
    // part it places.
    y += 5 * px;

    const QImage logo = loadPicture(furniture.footerPicture);
    if (!logo.isNull()) {
        const QSizeF size = printedSize(logo, frame, furniture.screenDpi);
        painter.drawImage(QRectF(QPointF((left + right - size.width()) / 2, y), size), logo);
        y += size.height();
    }

    painter.setFont(footerFont(painter.device()));
    if (!furniture.disclaimer.isEmpty()) {
        // The box reaches down to the bottom of the paper, so a long disclaimer wraps downward
        // from just below the picture.
        const QRectF box(left, y + 2 * px, right - left, frame.paper.bottom() - y);
        painter.drawText(box, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
                         furniture.disclaimer);
    }
    // The page number's box depends only on the paper, not on y, so it stays in the same place
    // whatever the picture and the disclaimer take up.
    const double base = frame.paper.bottom() - frame.cm(1.0);
    const QRectF pageBox(left, base - frame.cm(1.0), right - left, frame.cm(1.0));
    painter.drawText(pageBox, Qt::AlignRight | Qt::AlignBottom, QString::number(frame.page));
    painter.restore();
}

// Copies the four margins field by field into the print layout's type.
printlayout::Margins toPrintMargins(const PrintMargins &m)
{
    printlayout::Margins out;
    out.left = m.left;
    out.right = m.right;
    out.top = m.top;
    out.bottom = m.bottom;
    return out;
}

PrintDocument reportPrintDocument(const ReportDocuments &docs, ReportDocument which,
                                  const ReportEnvironment &env)
{
    PrintDocument pd;
    pd.lines = documentLines(docs, which);
    // Margins kept in the documents apply only in print mode; otherwise they come from the
    // environment.
    pd.margins = toPrintMargins(docs.printMode ? docs.margins : printMargins(env));
    const ReportPageFurniture furniture = reportPageFurniture(env, docs.disclaimer);
    // The lambdas capture the furniture by value, so the header and footer stay valid after this
    // returns.
    pd.header = [furniture](QPainter &p, const PageFrame &f) {
        paintReportHeader(p, f, furniture);
    };
    pd.footer = [furniture](QPainter &p, const PageFrame &f) {
        paintReportFooter(p, f, furniture);
    };
    pd.title = reportTabCaptions().value(which);
    return pd;
}

void applyPrintSettings(const QList<HtmlViewer *> &viewers, const ReportDocuments &docs,
                        const ReportEnvironment &env)
{
    // Viewer i gets document i, and an index past Pipes gets Pipes. Null entries are skipped.
    for (int i = 0; i < viewers.size(); ++i) {
        HtmlViewer *v = viewers.at(i);
        if (!v)
            continue;
        const PrintDocument pd =
            reportPrintDocument(docs, ReportDocument(qMin(i, int(Pipes))), env);
        v->setPrintMargins(pd.margins);
        v->setPrintHeader(pd.header);
        v->setPrintFooter(pd.footer);
        v->setPrintTitle(pd.title);
    }
}

namespace
{

int printBuilt(const ReportDocuments &docs, const ReportEnvironment &env, ReportDocument which,
               printlayout::PageRange range, QPagedPaintDevice &device)
{
    // Returns printToDevice's count. print treats a positive count as success.
    return printToDevice(device, reportPrintDocument(docs, which, env), range);
}

} // namespace

int printReportDocument(pool::CalculationState &state, const ReportEnvironment &env,
                        ReportDocument which, bool pictures, printlayout::PageRange range,
                        QPagedPaintDevice &device)
{
    // An empty range returns 0 before any report is built.
    if (range.isEmpty())
        return 0;
    const ReportDocuments docs = buildReport(state, env, true, pictures);
    return printBuilt(docs, env, which, range, device);
}

QString reportLinkHint(const QString &href)
{
    // Examples: "U7" shows product info; "N-3", "X2" and "D" edit it; "P4" and "-4" toggle a page
    // break; "4" deletes the product. "U" alone and any other text give no hint.
    if (href.isEmpty())
        return {};
    if (href.size() > 1 && href.startsWith(QLatin1Char('U')))
        return u"  Ürün bilgisini göster"_s;
    if (isPriceLink(href))
        return u"  Ürün bilgilerini düzelt"_s;
    if (isNumbered(href, u"P"_s))
        return u"  Bu satırda yeni sayfaya geç/geçme"_s;
    if (isInteger(href))
        return href.startsWith(QLatin1Char('-')) ? u"  Bu satırda yeni sayfaya geç/geçme"_s
                                                 : u"  Ürünü sil"_s;
    return {};
}

QString reportLinkAnchor(const QString &href)
{
    // Price links and "P" links are their own anchors, and a negative integer such as "-4" maps to
    // "P-4". Every other link gives an empty anchor, so showClickedPlace does not scroll.
    if (isPriceLink(href) || isNumbered(href, u"P"_s))
        return href;
    if (isInteger(href) && href.startsWith(QLatin1Char('-')))
        return u"P"_s + href;
    return {};
}

void showClickedPlace(HtmlViewer *viewer, const QString &href)
{
    const QString anchor = reportLinkAnchor(href);
    if (viewer && !anchor.isEmpty())
        viewer->scrollToAnchor(anchor);
}

// --- ReportPrinter -----------------------------------------------------------

ReportPrinter::ReportPrinter(pool::CalculationState &state, QTabWidget *tabs,
                             QList<HtmlViewer *> viewers, EnvironmentSource environment,
                             QWidget *window)
    : QObject(window), m_state(state), m_tabs(tabs), m_viewers(std::move(viewers)),
      m_environment(std::move(environment)), m_window(window)
{
}

ReportDocument ReportPrinter::activeDocument() const
{
    // The tab index is clamped to the documents' range. A missing tab widget, or one with no tab
    // (index -1), selects the first document.
    const int i = m_tabs ? m_tabs->currentIndex() : 0;
    return ReportDocument(qBound(0, i, int(Pipes)));
}

HtmlViewer *ReportPrinter::activeViewer() const
{
    // An index past the list's end gives a null viewer.
    return m_viewers.value(int(activeDocument()));
}

bool ReportPrinter::usePdf() const
{
    // Printing goes to a PDF file when it is forced or when no printer is installed.
    return forcePdf || QPrinterInfo::availablePrinters().isEmpty();
}

ReportEnvironment ReportPrinter::environment(int printerDpi, int pageWidthDots) const
{
    // Without an environment source, the program's own environment is used. The printer resolution
    // falls back to 300, and the page width changes only when a positive width is given.
    ReportEnvironment env = m_environment ? m_environment() : programReportEnvironment(nullptr);
    env.printerResolution = printerDpi > 0 ? printerDpi : 300;
    if (pageWidthDots > 0)
        env.pageWidth = pageWidthDots;
    return env;
}

int ReportPrinter::print()
{
    const ReportDocument which = activeDocument();
    const bool withPictures = pictures && pictures();
    int printed = 0;
    if (usePdf()) {
        // No printer to ask: the pages go to a PDF file.
        QString name = reportTabCaptions().value(which);
        if (!m_state.filePath().isEmpty())
            name = QFileInfo(m_state.filePath()).completeBaseName() + u" "_s + name;
        // Characters that file names cannot hold become underscores; "A/B" becomes "A_B".
        name.replace(QRegularExpression(uR"([\\/:*?"<>|])"_s), u"_"_s);
        // The suggested file goes next to the calculation file, or into the home folder for an
        // unsaved calculation.
        const QString start = m_state.filePath().isEmpty()
                                  ? QDir::home().filePath(name + u".pdf"_s)
                                  : QFileInfo(m_state.filePath()).dir().filePath(name + u".pdf"_s);
        const auto file = dialogs().saveFile(u"PDF Dosyası Olarak Yazdır"_s, start,
                                             u"PDF Dosyaları (*.pdf)|*.pdf"_s, u"pdf"_s);
        // A cancelled save dialog prints nothing and returns 0.
        if (!file)
            return 0;
        QSaveFile out(*file);
        bool ok = out.open(QIODevice::WriteOnly);
        if (ok) {
            {
                QPdfWriter writer(&out);
                writer.setTitle(reportTabCaptions().value(which));
                writer.setCreator(u"ORVAK"_s);
                writer.setResolution(300);
                writer.setPageLayout(defaultPageLayout());
                // The writer itself has zero margins, since the report document carries its own.
                // The full page width at 300 dpi becomes the environment's page width.
                writer.setPageMargins(QMarginsF(0, 0, 0, 0));
                const QRect paper = writer.pageLayout().fullRectPixels(300);
                const ReportEnvironment env = environment(300, paper.width());
                const ReportDocuments docs = buildReport(m_state, env, true, withPictures);
                applyPrintSettings(m_viewers, docs, env);
                printed = printBuilt(docs, env, which, {}, writer);
            }
            // The file is committed only when at least one page was printed. Otherwise writing is
            // cancelled, and any existing file with that name is left as it was.
            ok = printed > 0 ? commitSaveFile(out) : (out.cancelWriting(), false);
        }
        if (!ok)
            dialogs().showInfo(u"\"%1\" dosyası yazılamadı."_s.arg(*file));
        // The state's report is rebuilt after the print build, whether or not the file was
        // written.
        m_state.rebuildReport();
        return ok ? printed : 0;
    }

    QPrinter printer(QPrinter::HighResolution);
    printer.setFullPage(true);
    printer.setDocName(reportTabCaptions().value(which));
    // The dialog opens offering page 1 to 1.
    printer.setFromTo(1, 1);
    QPrintDialog dlg(&printer, m_window);
    dlg.setMinMax(1, printlayout::maxPrintPage);
    dlg.setOption(QAbstractPrintDialog::PrintPageRange, true);
    dlg.setWindowTitle(u"Yazdır"_s);
    if (dlg.exec() != QDialog::Accepted)
        return 0;
    // The range is the whole document unless the user chose a page range; an empty result returns
    // 0 before any build.
    const printlayout::PageRange range = printlayout::requestedRange(
        printer.printRange() == QPrinter::PageRange, printer.fromPage(), printer.toPage());
    if (range.isEmpty())
        return 0; // an empty range prints and rebuilds nothing
    const int dpi = printer.resolution();
    const ReportEnvironment env =
        environment(dpi, printer.pageLayout().fullRectPixels(dpi).width());
    const ReportDocuments docs = buildReport(m_state, env, true, withPictures);
    applyPrintSettings(m_viewers, docs, env);
    printed = printBuilt(docs, env, which, range, printer);
    // As with PDF output, the state's report is rebuilt after printing.
    m_state.rebuildReport();
    return printed;
}

PreviewWindow *ReportPrinter::preview()
{
    const ReportDocument which = activeDocument();
    int dpi = 300;
    int width = 0;
    // The print dialog here only supplies resolution and page width. Without printers, 300 dpi and
    // width 0 keep the environment's own page width.
    if (!usePdf()) {
        QPrinter printer(QPrinter::HighResolution);
        QPrintDialog dlg(&printer, m_window);
        dlg.setOption(QAbstractPrintDialog::PrintPageRange, false);
        dlg.setWindowTitle(u"Yazdır"_s);
        // Cancelling the dialog gives no preview and returns null.
        if (dlg.exec() != QDialog::Accepted)
            return nullptr;
        dpi = printer.resolution();
        width = printer.pageLayout().fullRectPixels(dpi).width();
    }
    const ReportEnvironment env = environment(dpi, width);
    const ReportDocuments docs = buildReport(m_state, env, true, pictures && pictures());
    applyPrintSettings(m_viewers, docs, env);
    const PrintDocument pd = reportPrintDocument(docs, which, env);
    m_state.rebuildReport();
    return printPreview(pd, m_window);
}

void ReportPrinter::find()
{
    // Nothing opens when the active tab has no viewer.
    if (HtmlViewer *v = activeViewer())
        findWindow().openFor(v);
}

bool ReportPrinter::exportFiles()
{
    // Export uses 300 dpi and keeps the environment's page width.
    return exportReport(m_state, environment(300, 0), pictures && pictures());
}

} // namespace offers
