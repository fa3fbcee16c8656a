#include "widgets/viewerfeed.h"

#include <QRegularExpression>

#include <climits>

using namespace Qt::StringLiterals;

namespace
{

bool startsWithTag(const QString &line, QLatin1StringView tag)
{
    const QString t = line.trimmed();
    if (!t.startsWith(tag, Qt::CaseInsensitive))
        return false;
    if (t.size() == tag.size())
        return true;
    const QChar next = t.at(tag.size());
    return next == u'>' || next.isSpace();
}

const QRegularExpression &tableOpen()
{
    static const QRegularExpression re(u"<table\\b"_s, QRegularExpression::CaseInsensitiveOption);
    return re;
}
const QRegularExpression &tableClose()
{
    static const QRegularExpression re(u"</table\\s*>"_s,
                                       QRegularExpression::CaseInsensitiveOption);
    return re;
}
const QRegularExpression &rowOpen()
{
    static const QRegularExpression re(u"<tr\\b"_s, QRegularExpression::CaseInsensitiveOption);
    return re;
}
const QRegularExpression &rowSpan()
{
    static const QRegularExpression re(u"\\browspan\\s*=\\s*\"?(\\d+)"_s,
                                       QRegularExpression::CaseInsensitiveOption);
    return re;
}
// A line that is exactly one table's opening tag.
const QRegularExpression &tableOpeningLine()
{
    static const QRegularExpression re(u"^\\s*<table\\b[^<>]*>\\s*$"_s,
                                       QRegularExpression::CaseInsensitiveOption);
    return re;
}

int count(const QRegularExpression &re, const QString &line)
{
    int n = 0;
    for (auto it = re.globalMatch(line); it.hasNext(); it.next())
        ++n;
    return n;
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
        if (startsWithTag(lines.at(i), "<body"_L1))
            bodyStart = i;
    qsizetype bodyEnd = lines.size();
    for (qsizetype i = lines.size() - 1; i > bodyStart && bodyEnd == lines.size(); --i)
        if (startsWithTag(lines.at(i), "</body"_L1))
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
                       rowsInPart > 0 && startsWithTag(line, "<tr"_L1)) {
                part << u"</TABLE>"_s;
                feed.parts << part.join(u'\n');
                part = QStringList{outerTable};
                rowsInPart = 0;
            }
        }
        part << line;
        const int opens = count(tableOpen(), line);
        const int closes = count(tableClose(), line);
        if (depth == 1) {
            // Rows of the top-level table: each new row uses up one covered row,
            // a row-spanning cell covers the rows after its own.
            const int rows = count(rowOpen(), line);
            rowsInPart += rows;
            coveredRows = qMax(0, coveredRows - rows);
            for (auto it = rowSpan().globalMatch(line); it.hasNext();) {
                const int span = it.next().captured(1).toInt();
                coveredRows = qMax(coveredRows, span <= 0 ? INT_MAX : span - 1);
            }
        }
        if (depth == 0 && opens == 1 && closes == 0) {
            outerTable = tableOpeningLine().match(line).hasMatch() ? line : QString();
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
