/*
 * Cuts a page's HTML lines into a head, a tail and body parts that each form a complete document
 * for the viewer. ViewerFeedCutter finds the body's opening and closing lines, then nextPart walks
 * the body line by line. It counts table opens and closes to track nesting depth, and counts the
 * top-level table's rows and rowspans. A part ends at its line limit only at depth zero, or at a
 * row start that no rowspan covers. In that case the table is closed and its opening line begins
 * the next part. Unbalanced tables mark the cutter broken, and cutForViewer then falls back to the
 * uncut lines.
 */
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
    // For example, "tr>" and "tr class" start with the word tr, but "track" does not, since the
    // next character is a letter.
    return text.size() == word.size() || !text.at(word.size()).isLetterOrNumber();
}

bool startsWithTag(const QString &line, QStringView tag)
{
    const QStringView t = QStringView(line).trimmed();
    // Closing tags are found by passing the slash with the name, as in "/body".
    return !t.isEmpty() && t.at(0) == u'<' && startsWithWord(t.mid(1), tag);
}

// The tags of one line that matter for cutting.
struct LineTags {
    int tableOpens = 0;
    int tableCloses = 0;
    int rows = 0;
    int longestSpan = 1; // largest rowspan of a cell opened on the line; 0 = to the end
};

// Looks at each '<' to count table opens, table closes and row openings. It then reads the digits
// after each "rowspan", skipping spaces, '=' and quotes. For example, rowspan="3" gives 3.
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
        // A zero or unreadable span counts as reaching the table's end. Once longestSpan is 0 it
        // stays 0, since later spans on the line are only merged while it is positive.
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
    // Only such a line can be repeated to reopen the table. A table opening that shares its line
    // with other text leaves m_outerTable empty, and no cut is made inside that table.
    return startsWithTag(line, u"table") && t.endsWith(u'>') && t.count(u'<') == 1 &&
           t.count(u'>') == 1;
}

// Empty head and tail with a single part: isCut is false and the viewer shows the joined lines.
ViewerFeed whole(const QStringList &lines)
{
    ViewerFeed feed;
    feed.parts << lines.join(u'\n');
    return feed;
}

} // namespace

QString ViewerFeed::document(int i) const
{
    // value gives an empty part for an index out of range.
    return head + u'\n' + parts.value(i) + u'\n' + tail;
}

ViewerFeedCutter::ViewerFeedCutter(const QStringList &lines, const ViewerFeedSizes &sizes)
    : m_lines(lines), m_sizes(sizes)
{
    // A page no longer than the first part stays uncut: m_hasBody stays false and atEnd is true at
    // once.
    if (lines.size() <= sizes.firstPartLines)
        return;
    qsizetype bodyStart = -1;
    for (qsizetype i = 0; i < lines.size() && bodyStart < 0; ++i)
        if (startsWithTag(lines.at(i), u"body"))
            bodyStart = i;
    if (bodyStart < 0)
        return;
    m_bodyEnd = lines.size();
    // Searches backwards but stops above the body's opening line; without a closing line m_bodyEnd
    // stays at the end and the tail is empty.
    for (qsizetype i = lines.size() - 1; i > bodyStart && m_bodyEnd == lines.size(); --i)
        if (startsWithTag(lines.at(i), u"/body"))
            m_bodyEnd = i;
    m_head = lines.mid(0, bodyStart + 1).join(u'\n');
    m_tail = lines.mid(m_bodyEnd).join(u'\n');
    m_next = bodyStart + 1;
    m_hasBody = true;
}

QString ViewerFeedCutter::nextPart()
{
    QStringList part;
    // The reopened table line goes first and counts toward this part's limit.
    if (!m_reopen.isEmpty()) {
        part << m_reopen;
        m_reopen.clear();
    }
    const int limit = m_partsCut == 0 ? m_sizes.firstPartLines : m_sizes.partLines;
    for (; m_next < m_bodyEnd; ++m_next) {
        const QString &line = m_lines.at(m_next);
        // A full part keeps taking lines while inside a table, until a cut is allowed.
        if (part.size() >= limit) {
            if (m_depth == 0)
                break;
            // A cut needs the top-level table with a repeatable opening line, no row still held by
            // a rowspan, at least one row already in this part, and a line that opens a row.
            if (m_depth == 1 && !m_outerTable.isEmpty() && m_coveredRows == 0 &&
                m_rowsInPart > 0 && startsWithTag(line, u"tr")) {
                // The table closes here and opens again in the next part.
                part << u"</TABLE>"_s;
                m_reopen = m_outerTable;
                m_rowsInPart = 0;
                break;
            }
        }
        part << line;
        const LineTags tags = scan(line);
        if (m_depth == 1) {
            // Rows of the top-level table: each new row uses up one covered row,
            // a row-spanning cell covers the rows after its own.
            m_rowsInPart += tags.rows;
            // For example, a row line with rowspan="3" sets covered to 2. The next two row lines
            // bring it to 0, so the first cut comes before the fourth row and the three spanned
            // rows stay together.
            m_coveredRows = qMax(0, m_coveredRows - tags.rows);
            if (tags.longestSpan != 1)
                m_coveredRows = tags.longestSpan == 0 ? INT_MAX
                                                      : qMax(m_coveredRows, tags.longestSpan - 1);
        }
        // Only a line that opens exactly one table, and closes none, starts tracking a top-level
        // table.
        if (m_depth == 0 && tags.tableOpens == 1 && tags.tableCloses == 0) {
            m_outerTable = isTableOpeningLine(line) ? line : QString();
            m_rowsInPart = 0;
        }
        m_depth += tags.tableOpens - tags.tableCloses;
        // More closes than opens means the tables do not balance.
        if (m_depth < 0)
            m_broken = true;
        if (m_depth <= 0) {
            m_depth = 0;
            m_outerTable.clear();
            m_coveredRows = 0;
        }
    }
    // Reaching the body's end with a table still open also leaves the parts unable to stand on
    // their own.
    if (m_next >= m_bodyEnd && m_depth != 0)
        m_broken = true;
    ++m_partsCut;
    return part.join(u'\n');
}

QString ViewerFeedCutter::document(const QString &part) const
{
    return m_head + u'\n' + part + u'\n' + m_tail;
}

ViewerFeed cutForViewer(const QStringList &lines, const ViewerFeedSizes &sizes)
{
    ViewerFeedCutter cutter(lines, sizes);
    if (!cutter.hasBody())
        return whole(lines);
    ViewerFeed feed;
    feed.head = cutter.head();
    feed.tail = cutter.tail();
    while (!cutter.atEnd())
        feed.parts << cutter.nextPart();
    // A broken page, or one that yields only one part, is shown as its lines.
    if (cutter.isBroken() || feed.parts.size() <= 1)
        return whole(lines);
    return feed;
}
