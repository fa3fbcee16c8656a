#pragma once

#include <QString>
#include <QStringList>

// How the HTML viewer receives a long page: the text document lays out a whole
// table before it can paint any of it, and parses a whole text before it shows
// any of it. A long page is therefore cut into parts that each lay out on
// their own: between the body's top-level elements, and inside a long
// top-level table between rows that no row-spanning cell holds together (the
// table is closed at the cut and opened again with its own opening line). The
// first part is small, so that the first screenful paints at once; the viewer
// appends the others while the program is idle.
//
// The page's own lines are not changed: printing, export and the command line
// keep using them.
struct ViewerFeed {
    QString head;  // the lines up to and including the body's opening line
    QString tail;  // the lines from the body's closing line on
    QStringList parts;

    // Whether the page is cut at all; an uncut page is shown as its lines.
    bool isCut() const { return parts.size() > 1; }
    // Part `i` as a document of its own: head, part and tail.
    QString document(int i) const;
};

struct ViewerFeedSizes {
    int firstPartLines = 120; // about one screenful
    int partLines = 1500;     // each later part
};

// Cuts a page part by part, so that the first part is ready without reading
// the rest of the page.
class ViewerFeedCutter
{
public:
    ViewerFeedCutter() = default;
    ViewerFeedCutter(const QStringList &lines, const ViewerFeedSizes &sizes);

    // Whether the page can be cut at all: long enough and with a body.
    bool hasBody() const { return m_hasBody; }
    QString head() const { return m_head; }
    QString tail() const { return m_tail; }
    bool atEnd() const { return !m_hasBody || m_next >= m_bodyEnd; }
    // The next part's lines; the first part is the small one.
    QString nextPart();
    // Set once the tables of the page were found not to balance: the parts do
    // not stand on their own, and the page must be shown as its lines.
    bool isBroken() const { return m_broken; }
    // A part as a document of its own: head, part and tail.
    QString document(const QString &part) const;

private:
    QStringList m_lines;
    ViewerFeedSizes m_sizes;
    bool m_hasBody = false;
    QString m_head;
    QString m_tail;
    qsizetype m_next = 0;
    qsizetype m_bodyEnd = 0;
    int m_partsCut = 0;
    bool m_broken = false;
    int m_depth = 0;
    QString m_outerTable;  // opening line of the top-level table we are in
    int m_coveredRows = 0; // rows still held by a row-spanning cell
    int m_rowsInPart = 0;  // rows of the top-level table in the part so far
    QString m_reopen;      // the table line the next part opens with
};

// Cuts the lines at once. A page without a body, with unbalanced tables or
// too short to cut comes back as one part.
ViewerFeed cutForViewer(const QStringList &lines, const ViewerFeedSizes &sizes = {});
