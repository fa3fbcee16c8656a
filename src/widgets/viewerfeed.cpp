#include "widgets/viewerfeed.h"


#include <climits>

using namespace Qt::StringLiterals;

namespace
{

// Whether `text` starts with `word` (any letter case) followed by something
// that ends a tag name.
bool startsWithWord(QStringView text, QStringView word)
{
    if (!text.startsWith(word, Qt::CaseInsensitive))
        return false;
    return text.size() == word.size() || !text.at(word.size()).isLetterOrNumber();
}

bool startsWithTag(const QString &line, QStringView tag)
{
    const QStringView t = QStringView(line).trimmed();
    return !t.isEmpty() && t.at(0) == u'<' && startsWithWord(t.mid(1), tag);
}

// The tags of one line that matter for cutting.
struct LineTags {
    int tableOpens = 0;
    int tableCloses = 0;
    int rows = 0;
    int longestSpan = 1; // largest rowspan of a cell opened on the line; 0 = to the end
};

LineTags scan(const QString &line)
{
    LineTags tags;
    const QStringView view(line);
    for (qsizetype at = view.indexOf(u'<'); at >= 0; at = view.indexOf(u'<', at + 1)) {
        QStringView rest = view.mid(at + 1);
        const bool closing = rest.startsWith(u'/');
        if (closing)
            rest = rest.mid(1);
        if (startsWithWord(rest, u"table"))
            ++(closing ? tags.tableCloses : tags.tableOpens);
        else if (!closing && startsWithWord(rest, u"tr"))
            ++tags.rows;
    }
    for (qsizetype at = view.indexOf(u"rowspan", 0, Qt::CaseInsensitive); at >= 0;
         at = view.indexOf(u"rowspan", at + 7, Qt::CaseInsensitive)) {
        qsizetype i = at + 7;
        while (i < view.size() && (view.at(i).isSpace() || view.at(i) == u'=' || view.at(i) == u'"'))
            ++i;
        qsizetype end = i;
        while (end < view.size() && view.at(end).isDigit())
            ++end;
        const int span = view.mid(i, end - i).toInt();
        if (span <= 0)
            tags.longestSpan = 0;
        else if (tags.longestSpan > 0)
            tags.longestSpan = qMax(tags.longestSpan, span);
    }
    return tags;
}

// A line that is exactly one table's opening tag.
bool isTableOpeningLine(const QString &line)
{
    const QStringView t = QStringView(line).trimmed();
    return startsWithTag(line, u"table") && t.endsWith(u'>') && t.count(u'<') == 1 &&
           t.count(u'>') == 1;
}

ViewerFeed whole(const QStringList &lines)
{
    ViewerFeed feed;
    feed.parts << lines.join(u'\n');
    return feed;
}

} // namespace

QString ViewerFeed::document(int i) const
{
    return head + u'\n' + parts.value(i) + u'\n' + tail;
}

ViewerFeed cutForViewer(const QStringList &lines, const ViewerFeedSizes &sizes)
{
    if (lines.size() <= sizes.firstPartLines)
        return whole(lines);
    qsizetype bodyStart = -1;
    for (qsizetype i = 0; i < lines.size() && bodyStart < 0; ++i)
        if (startsWithTag(lines.at(i), u"body"))
            bodyStart = i;
    qsizetype bodyEnd = lines.size();
    for (qsizetype i = lines.size() - 1; i > bodyStart && bodyEnd == lines.size(); --i)
        if (startsWithTag(lines.at(i), u"/body"))
            bodyEnd = i;
    if (bodyStart < 0)
        return whole(lines);

    ViewerFeed feed;
    feed.head = lines.mid(0, bodyStart + 1).join(u'\n');
    feed.tail = lines.mid(bodyEnd).join(u'\n');

    QStringList part;
    int depth = 0;
    QString outerTable;  // opening line of the top-level table we are in
    int coveredRows = 0; // rows still held by a row-spanning cell
    int rowsInPart = 0;  // rows of the top-level table in the part so far
    auto limit = [&] { return feed.parts.isEmpty() ? sizes.firstPartLines : sizes.partLines; };
    for (qsizetype i = bodyStart + 1; i < bodyEnd; ++i) {
        const QString &line = lines.at(i);
        if (part.size() >= limit()) {
            if (depth == 0) {
                feed.parts << part.join(u'\n');
                part.clear();
            } else if (depth == 1 && !outerTable.isEmpty() && coveredRows == 0 &&
                       rowsInPart > 0 && startsWithTag(line, u"tr")) {
                part << u"</TABLE>"_s;
                feed.parts << part.join(u'\n');
                part = QStringList{outerTable};
                rowsInPart = 0;
            }
        }
        part << line;
        const LineTags tags = scan(line);
        const int opens = tags.tableOpens;
        const int closes = tags.tableCloses;
        if (depth == 1) {
            // Rows of the top-level table: each new row uses up one covered row,
            // a row-spanning cell covers the rows after its own.
            rowsInPart += tags.rows;
            coveredRows = qMax(0, coveredRows - tags.rows);
            if (tags.longestSpan != 1)
                coveredRows = tags.longestSpan == 0 ? INT_MAX
                                                    : qMax(coveredRows, tags.longestSpan - 1);
        }
        if (depth == 0 && opens == 1 && closes == 0) {
            outerTable = isTableOpeningLine(line) ? line : QString();
            rowsInPart = 0;
        }
        depth += opens - closes;
        if (depth < 0)
            return whole(lines);
        if (depth == 0) {
            outerTable.clear();
            coveredRows = 0;
        }
    }
    if (depth != 0)
        return whole(lines);
    if (!part.isEmpty())
        feed.parts << part.join(u'\n');
    if (feed.parts.size() <= 1)
        return whole(lines);
    return feed;
}
