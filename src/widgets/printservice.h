#pragma once

#include "catalogue/printlayout.h"

#include <QList>
#include <QPageLayout>
#include <QPicture>
#include <QRectF>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QPainter;
class QPagedPaintDevice;
class QTextDocument;
class QWidget;

// One printed page as the header and footer painters see it. Rectangles are in
// device pixels of the page being painted, with the paper's top-left at (0, 0).
struct PageFrame {
    int page = 1;      // 1-based
    int pageCount = 1; // pages of the whole document
    double dpi = 72;   // device pixels per inch
    QRectF paper;      // the whole sheet
    QRectF content;    // inside the margins: the document itself
    QRectF header;     // the top margin band
    QRectF footer;     // the bottom margin band
    double cm(double centimetres) const { return printlayout::cmToPixels(centimetres, dpi); }
};

using PageDecorator = std::function<void(QPainter &, const PageFrame &)>;

// What is printed: the document as HTML lines (or an existing QTextDocument,
// which is copied), its margins, and a header and footer painted on every
// page, either by callback or as text slots ("%p" page, "%n" pages).
struct PrintDocument {
    QStringList lines;
    const QTextDocument *document = nullptr; // used instead of `lines` when set
    printlayout::Margins margins;
    PageDecorator header;
    PageDecorator footer;
    printlayout::TextSlots headerText;
    printlayout::TextSlots footerText;
    QString title; // the job's name and the proposed PDF file name
};

// A document laid out for one paper size: the pages it yields and the
// painting of each of them.
class PageLayouter
{
public:
    PageLayouter(const PrintDocument &doc, const QPageLayout &pageLayout);
    ~PageLayouter();

    int pageCount() const;
    // Paints page `index` (0-based); the painter's coordinates are device
    // pixels at `dpi` with the paper's top-left at (0, 0).
    void paintPage(QPainter &painter, int index, double dpi) const;
    QSizeF paperInches() const;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

// Prints the pages of `range` that the document has onto the device (a QPrinter
// set to full page, or a QPdfWriter). Returns the number of pages printed.
int printToDevice(QPagedPaintDevice &device, const PrintDocument &doc,
                  printlayout::PageRange range = {});

// Writes the document as a PDF file, atomically. False when it cannot be written.
bool printToPdf(const PrintDocument &doc, const QString &fileName,
                printlayout::PageRange range = {});

// The "Yazdır..." command: the print dialog with the page range 1 to 1 (at most
// 9999) when a printer exists; otherwise the user chooses a PDF file through
// dialogs().saveFile and every page is written to it.
void printWithDialog(const PrintDocument &doc, QWidget *parent = nullptr);

// The page layout printing starts from: the default printer's, or A4 portrait.
QPageLayout defaultPageLayout();

// One picture per page for the preview. `onPage` is called with 0 before the
// layout and with each page number before that page is drawn; it returns
// false to stop, and the result is then empty.
std::optional<QList<QPicture>> renderPages(const PrintDocument &doc, const QPageLayout &layout,
                                           const std::function<bool(int page)> &onPage);
