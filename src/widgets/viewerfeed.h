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

// Cuts the lines. A page without a body, with unbalanced tables or too short
// to cut comes back as one part.
ViewerFeed cutForViewer(const QStringList &lines, const ViewerFeedSizes &sizes = {});
