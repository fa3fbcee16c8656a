/*
 * Lays a printable document out once for a given paper size and paints it page by page onto
 * printers, PDF files or preview pictures. PageLayouter clones the given QTextDocument or builds
 * one from HTML lines. It sets the text width to the content width in inches times a screen-based
 * layout resolution, and gets page tops from line boxes and forced breaks through pageTops.
 * paintPage scales from that layout resolution to the target device's dpi and clips one vertical
 * slice of the document into the content rectangle. It then paints the header and footer bands
 * with their callbacks and text slots. printToDevice, printToPdf, printWithDialog and renderPages
 * all end in a layouter driving paintPage.
 */
#include "widgets/printservice.h"

#include "platform/atomicfile.h"
#include "platform/dialogs.h"
#include "widgets/htmlviewer.h"

#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QGuiApplication>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QScreen>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextTable>

using namespace Qt::StringLiterals;

using namespace printlayout;

namespace
{

// Resolution at which documents are laid out; painting scales to the device.
double layoutDpi()
{
    // Without a primary screen the fixed 96 keeps the layout resolution defined. Painting later
    // rescales by device dpi divided by this value, so it only sets the document's internal
    // coordinates.
    if (const QScreen *s = QGuiApplication::primaryScreen())
        return s->logicalDotsPerInchY();
    return 96.0;
}

// Draws the three text slots of one band, all in one rectangle. Horizontally it spans the content
// area between the side margins, and vertically the whole band. Each alignment places its string
// within that same strip, after expandSlot fills in the page number and count.
void paintSlots(QPainter &p, const QRectF &band, const TextSlots &text, const PageFrame &f)
{
    // Empty slots draw nothing and leave the painter state untouched.
    if (text.isEmpty())
        return;
    p.save();
    QFont font(u"Arial"_s);
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(8);
    // Binding the font to the painter's device makes the 8-point size follow that device's
    // resolution. The same physical size then comes out on a 300-dpi PDF and on a preview picture.
    p.setFont(QFont(font, p.device()));
    p.setPen(Qt::black);
    const QRectF r(f.content.left(), band.top(), f.content.width(), band.height());
    const int v = Qt::AlignVCenter;
    p.drawText(r, Qt::AlignLeft | v, expandSlot(text.left, f.page, f.pageCount));
    p.drawText(r, Qt::AlignHCenter | v, expandSlot(text.center, f.page, f.pageCount));
    p.drawText(r, Qt::AlignRight | v, expandSlot(text.right, f.page, f.pageCount));
    p.restore();
}

// Scans every fragment, so a break anchor anywhere in the block counts, not only at its start.
bool hasBreakAnchor(const QTextBlock &block)
{
    const QString anchor = pageBreakAnchor();
    for (auto it = block.begin(); !it.atEnd(); ++it)
        if (it.fragment().charFormat().anchorNames().contains(anchor))
            return true;
    return false;
}

} // namespace

// tops holds one entry per page: pageCount is its size. Page i's slice runs from tops[i] to
// tops[i+1], or to docHeight for the last page.
struct PageLayouter::Private {
    std::unique_ptr<QTextDocument> doc;
    QPageLayout page;
    Margins margins;
    PageDecorator header, footer;
    TextSlots headerText, footerText;
    double dpi = 96;      // layout resolution
    QSizeF paperInches;   // whole sheet
    QRectF contentInches; // inside the margins
    QList<double> tops;   // page tops in layout pixels
    double docHeight = 0;

    void layout();
};

// Lays the document out at the content width in layout pixels, for example 6.70 inches at 96 dpi
// gives about 643 pixels. It then collects every text line's vertical extent and every forced
// break, both in document coordinates, for pageTops together with the content height.
void PageLayouter::Private::layout()
{
    const double w = contentInches.width() * dpi;
    const double h = contentInches.height() * dpi;
    // A zero document margin makes document coordinates start at the content rectangle's corner;
    // the margins come only from PrintDocument.
    doc->setDocumentMargin(0);
    doc->setTextWidth(w);
    QAbstractTextDocumentLayout *lay = doc->documentLayout();
    // Read after setTextWidth, so the height reflects the new width.
    docHeight = lay->documentSize().height();

    QList<LineBox> lines;
    QList<double> breaks;
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        const QRectF br = lay->blockBoundingRect(b);
        const QTextLayout *tl = b.layout();
        if (tl) {
            // QTextLine y values are relative to the block's layout; the block rectangle's top
            // minus the layout's own top is the offset that turns them into document coordinates.
            const double origin = br.top() - tl->boundingRect().top();
            for (int i = 0; i < tl->lineCount(); ++i) {
                const QTextLine line = tl->lineAt(i);
                lines.append({origin + line.y(), origin + line.y() + line.height()});
            }
        }
        const QTextBlockFormat bf = b.blockFormat();
        if (hasBreakAnchor(b)) {
            double top = br.top();
            // Inside a table the block rectangle is the cell's. Moving up by the cell padding and
            // spacing puts the break above the cell's edge, and qMax keeps it from going above the
            // document's start.
            if (QTextTable *table = qobject_cast<QTextTable *>(doc->frameAt(b.position())))
                top -= table->format().cellPadding() + table->format().cellSpacing();
            breaks.append(qMax(0.0, top));
        } else if (bf.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore) {
            breaks.append(br.top());
        }
        if (bf.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysAfter)
            breaks.append(br.bottom());
    }
    tops = pageTops(lines, breaks, h, docHeight);
}

PageLayouter::PageLayouter(const PrintDocument &pd, const QPageLayout &pageLayout)
    : d(std::make_unique<Private>())
{
    d->page = pageLayout;
    d->margins = pd.margins;
    d->header = pd.header;
    d->footer = pd.footer;
    d->headerText = pd.headerText;
    d->footerText = pd.footerText;
    d->dpi = layoutDpi();

    if (pd.document) {
        // The layouter works on its own clone, so setting margin and text width leaves the
        // caller's document unchanged.
        d->doc.reset(pd.document->clone());
    } else {
        auto *doc = new LocalHtmlDocument;
        applyViewerDefaults(*doc);
        // applyViewerDefaults runs before setHtml, so the joined HTML is parsed with those
        // settings.
        doc->setHtml(markPageBreaks(pd.lines).join(u'\n'));
        d->doc.reset(doc);
    }

    const QRectF paper = pageLayout.fullRect(QPageLayout::Inch);
    d->paperInches = paper.size();
    // Margins are centimetres and the paper is inches. For example, A4 is 8.27 inches wide, and 2
    // cm margins on each side take 4/2.54 ≈ 1.57 inches, leaving about 6.70.
    const double cm = 1.0 / 2.54;
    QRectF content(pd.margins.left * cm, pd.margins.top * cm,
                   paper.width() - (pd.margins.left + pd.margins.right) * cm,
                   paper.height() - (pd.margins.top + pd.margins.bottom) * cm);
    // Margins wider than the sheet leave at least an inch of text.
    if (content.width() < 1)
        content.setWidth(1);
    if (content.height() < 1)
        content.setHeight(1);
    d->contentInches = content;
    // Layout must come after contentInches is set, since it derives the text width and page height
    // from it.
    d->layout();
}

PageLayouter::~PageLayouter() = default;

int PageLayouter::pageCount() const
{
    return int(d->tops.size());
}

QSizeF PageLayouter::paperInches() const
{
    return d->paperInches;
}

void PageLayouter::paintPage(QPainter &painter, int index, double dpi) const
{
    // Indices outside the laid-out pages paint nothing.
    if (index < 0 || index >= pageCount())
        return;
    const double top = d->tops.at(index);
    const double bottom = index + 1 < pageCount() ? d->tops.at(index + 1) : d->docHeight;
    const QRectF content(d->contentInches.left() * dpi, d->contentInches.top() * dpi,
                         d->contentInches.width() * dpi, d->contentInches.height() * dpi);

    painter.save();
    painter.translate(content.topLeft());
    // For example, layout at 96 dpi and a PDF at 300 dpi give a scale of 3.125, so a 1000-pixel
    // slice fills 3125 device pixels.
    const double scale = dpi / d->dpi;
    painter.scale(scale, scale);
    const QRectF slice(0, top, d->contentInches.width() * d->dpi, bottom - top);
    // The clip is set before the shift by -top, so it is in slice coordinates and hides the next
    // page's text that extends past the slice's bottom.
    painter.setClipRect(QRectF(0, 0, slice.width(), slice.height()));
    painter.translate(0, -top);
    d->doc->drawContents(&painter, slice);
    painter.restore();

    PageFrame f;
    f.page = index + 1;
    f.pageCount = pageCount();
    f.dpi = dpi;
    f.paper = QRectF(0, 0, d->paperInches.width() * dpi, d->paperInches.height() * dpi);
    f.content = content;
    // The header band spans the paper's full width from its top edge to the content's top, and the
    // footer band spans from the content's bottom to the paper's bottom.
    f.header = QRectF(0, 0, f.paper.width(), content.top());
    f.footer = QRectF(0, content.bottom(), f.paper.width(), f.paper.bottom() - content.bottom());
    // Each band runs between save and restore so a callback's pen, font or transform cannot leak
    // into the other band; text slots are drawn after, over the callback's output.
    painter.save();
    if (d->header)
        d->header(painter, f);
    paintSlots(painter, f.header, d->headerText, f);
    painter.restore();
    painter.save();
    if (d->footer)
        d->footer(painter, f);
    paintSlots(painter, f.footer, d->footerText, f);
    painter.restore();
}

int printToDevice(QPagedPaintDevice &device, const PrintDocument &doc, PageRange range)
{
    // An empty request returns before any layout work; the range is then limited by the layouter's
    // page count, so only pages that exist are visited.
    if (range.isEmpty())
        return 0;
    PageLayouter layouter(doc, device.pageLayout());
    range = clampToDocument(range, layouter.pageCount());
    if (range.isEmpty())
        return 0;
    QPainter painter;
    // A painter that cannot start yields 0, which printToPdf treats as failure and cancels the
    // file.
    if (!painter.begin(&device))
        return 0;
    const double dpi = device.logicalDpiY();
    int printed = 0;
    for (int page = range.from; page <= range.to; ++page) {
        // The painter's begin opens the first page, so newPage is called only between pages;
        // calling it before the first would leave a blank sheet.
        if (printed > 0)
            device.newPage();
        // Ranges are 1-based while paintPage takes 0-based indices.
        layouter.paintPage(painter, page - 1, dpi);
        ++printed;
    }
    painter.end();
    return printed;
}

QPageLayout defaultPageLayout()
{
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (!info.isNull()) {
        QPrinter printer(info);
        QPageLayout l = printer.pageLayout();
        // Margins are zeroed because PageLayouter applies PrintDocument's own margins inside the
        // full paper rectangle.
        l.setMargins(QMarginsF(0, 0, 0, 0));
        return l;
    }
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0));
}

bool printToPdf(const PrintDocument &doc, const QString &fileName, PageRange range)
{
    // QSaveFile writes to a temporary file, so a failed print leaves any existing file at fileName
    // untouched.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    {
        // The inner scope ends the writer before commitSaveFile runs, so the writer is no longer
        // attached to the file when it is committed.
        QPdfWriter writer(&file);
        writer.setTitle(doc.title);
        writer.setCreator(u"ORVAK"_s);
        // At 300 dpi, paintPage scales each page by 300 divided by the layout resolution.
        writer.setResolution(300);
        writer.setPageLayout(defaultPageLayout());
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        if (printToDevice(writer, doc, range) == 0) {
            file.cancelWriting();
            return false;
        }
    }
    return commitSaveFile(file);
}

void printWithDialog(const PrintDocument &doc, QWidget *parent)
{
    if (QPrinterInfo::availablePrinters().isEmpty()) {
        QString name = doc.title.trimmed();
        // Replaces the characters reserved in Windows file names with underscores, so the title
        // can serve as a proposed file name.
        name.replace(QRegularExpression(uR"([\\/:*?"<>|])"_s), u"_"_s);
        // A blank title, or one left empty after trimming, falls back to a fixed name.
        if (name.isEmpty())
            name = u"belge"_s;
        const auto file = dialogs().saveFile(u"PDF Dosyası Olarak Yazdır"_s,
                                             QDir::home().filePath(name + u".pdf"_s),
                                             u"PDF Dosyaları (*.pdf)|*.pdf"_s,
                                             u"pdf"_s);
        if (!file)
            return;
        if (!printToPdf(doc, *file))
            dialogs().showInfo(u"\"%1\" dosyası yazılamadı."_s.arg(*file));
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    // Full-page mode puts the painter's origin at the paper's corner, matching PageFrame's
    // coordinates.
    printer.setFullPage(true);
    printer.setDocName(doc.title);
    // The dialog opens proposing only page 1; the user widens the range within 1 to maxPrintPage.
    printer.setFromTo(1, 1);
    QPrintDialog dlg(&printer, parent);
    dlg.setMinMax(1, maxPrintPage);
    dlg.setOption(QAbstractPrintDialog::PrintPageRange, true);
    dlg.setWindowTitle(u"Yazdır"_s);
    if (dlg.exec() != QDialog::Accepted)
        return;
    const PageRange range = requestedRange(printer.printRange() == QPrinter::PageRange,
                                           printer.fromPage(), printer.toPage());
    // A range the user left empty prints nothing.
    if (range.isEmpty())
        return;
    printToDevice(printer, doc, range);
}

std::optional<QList<QPicture>> renderPages(const PrintDocument &doc, const QPageLayout &layout,
                                           const std::function<bool(int page)> &onPage)
{
    // onPage(0) comes before the layout work, so the caller can cancel before the costliest step.
    if (onPage && !onPage(0))
        return std::nullopt;
    PageLayouter layouter(doc, layout);
    QList<QPicture> pages;
    for (int i = 0; i < layouter.pageCount(); ++i) {
        if (onPage && !onPage(i + 1))
            return std::nullopt;
        QPicture picture;
        QPainter painter(&picture);
        // Each page is drawn at the picture's own logical dpi, so the preview scales it as it
        // would any picture.
        const double dpi = picture.logicalDpiY();
        const QSizeF inches = layouter.paperInches();
        // The sheet itself, so the picture's bounds are the whole page.
        painter.fillRect(QRectF(0, 0, inches.width() * dpi, inches.height() * dpi), Qt::white);
        layouter.paintPage(painter, i, dpi);
        painter.end();
        pages.append(picture);
    }
    return pages;
}
