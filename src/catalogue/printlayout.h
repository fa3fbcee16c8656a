#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Page layout rules of printed documents that need no painting: which pages a
// print job covers, the margins of a document, the header and footer texts of
// a page and where a document is cut into pages.
namespace printlayout
{

// The pages of a print job, 1-based and inclusive. `to` below `from` is an
// empty job that prints nothing.
struct PageRange {
    int from = 1;
    int to = 9999;
    bool isEmpty() const { return to < from; }
    bool contains(int page) const { return page >= from && page <= to; }
};

// The highest page number the print dialog offers.
constexpr int maxPrintPage = 9999;

// The range a confirmed print dialog asks for: every page unless the user chose
// a range; a start below 1 becomes 1.
PageRange requestedRange(bool userChoseRange, int dialogFrom, int dialogTo);

// The range clipped to the pages a document has (may become empty).
PageRange clampToDocument(PageRange range, int pageCount);

// Print margins of one document, in centimetres.
struct Margins {
    double left = 2.0;
    double top = 2.0;
    double right = 2.0;
    double bottom = 2.0;
};

// Centimetres to device pixels at `dpi` dots per inch.
double cmToPixels(double cm, double dpi);

// A header or footer described as text: up to three slots (left, centre,
// right). In each slot "%p" is the page number, "%n" the number of pages and
// "%%" a percent sign.
struct TextSlots {
    QString left;
    QString center;
    QString right;
    bool isEmpty() const { return left.isEmpty() && center.isEmpty() && right.isEmpty(); }
};
QString expandSlot(const QString &pattern, int page, int pageCount);

// The line documents hold where a new page must start.
bool isPageBreakLine(const QString &line);
// Anchor name that marks a page break in a laid-out document.
QString pageBreakAnchor();
// The document lines with every page-break line replaced by a marker row that
// carries `pageBreakAnchor()`, so the layout can cut the page there. Returns
// the lines unchanged when there is no page-break line.
QStringList markPageBreaks(const QStringList &lines);

// Where a laid-out document is cut into pages. Lines are given by their top
// and bottom in document units, forced breaks by the position where a new page
// must begin. Returns the top of every page, starting with 0, so page i covers
// [tops[i], tops[i+1]) and the last one runs to `documentHeight`.
struct LineBox {
    double top = 0;
    double bottom = 0;
};
QList<double> pageTops(const QList<LineBox> &lines, const QList<double> &forcedBreaks,
                       double pageHeight, double documentHeight);

} // namespace printlayout
