/*
 * Works out, without painting, which pages a print job covers, how text slots expand, where page
 * breaks go and where a laid-out document is cut into pages. The flow is that markPageBreaks swaps
 * each page-break row for an anchor row, and the caller then passes the anchors' positions as
 * forced breaks to pageTops. pageTops cuts the height into pages that end at forced breaks or just
 * above a line that would be split.
 */
#include "catalogue/printlayout.h"

#include <QRegularExpression>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace printlayout
{

PageRange requestedRange(bool userChoseRange, int dialogFrom, int dialogTo)
{
    PageRange r;
    // Without a chosen range the defaults 1..9999 stay, so clampToDocument later trims `to` to the
    // real page count.
    if (userChoseRange) {
        r.from = dialogFrom;
        r.to = dialogTo;
    }
    if (r.from < 1)
        r.from = 1;
    return r;
}

PageRange clampToDocument(PageRange range, int pageCount)
{
    // Only `to` is trimmed, so a start beyond the document gives an empty range (for example 5..3
    // for 3 pages).
    if (range.to > pageCount)
        range.to = pageCount;
    return range;
}

double cmToPixels(double cm, double dpi)
{
    return cm / 2.54 * dpi;
}

QString expandSlot(const QString &pattern, int page, int pageCount)
{
    QString out;
    out.reserve(pattern.size() + 8);
    // Example: "%p/%n" for page 3 of 7 gives "3/7", while an unknown "%x" or a trailing "%" is
    // copied unchanged.
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        if (c == u'%' && i + 1 < pattern.size()) {
            const QChar n = pattern.at(i + 1);
            if (n == u'p') {
                out += QString::number(page);
                ++i;
                continue;
            }
            if (n == u'n') {
                out += QString::number(pageCount);
                ++i;
                continue;
            }
            if (n == u'%') {
                out += u'%';
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}

bool isPageBreakLine(const QString &line)
{
    static const QRegularExpression re(
        uR"(^\s*<tr\s+style\s*=\s*"\s*page-break-before\s*:\s*always\s*;?\s*"\s*>)"
        uR"(\s*</tr>\s*$)"_s,
        QRegularExpression::CaseInsensitiveOption);
    return re.match(line).hasMatch();
}

QString pageBreakAnchor()
{
    return u"orvak-page-break"_s;
}

QStringList markPageBreaks(const QStringList &lines)
{
    QStringList out = lines;
    // The 1pt row keeps the break's place in the layout while staying nearly invisible, and the
    // anchor lets that place be found.
    const QString marker =
        u"<tr><td style=\"font-size:1pt\"><a name=\"%1\">&nbsp;</a>"
        u"</td></tr>"_s
            .arg(pageBreakAnchor());
    for (QString &line : out)
        if (isPageBreakLine(line))
            line = marker;
    return out;
}

QList<double> pageTops(const QList<LineBox> &lines, const QList<double> &forcedBreaks,
                       double pageHeight, double documentHeight)
{
    QList<double> tops{0.0};
    if (pageHeight <= 0)
        return tops;
    QList<double> breaks = forcedBreaks;
    std::sort(breaks.begin(), breaks.end());
    // A half-unit tolerance keeps breaks and line edges that sit on a page edge from starting a
    // page of almost no height.
    constexpr double eps = 0.5;

    double y = 0;
    while (true) {
        const double limit = y + pageHeight;
        // A forced break inside this page ends it.
        double cut = -1;
        // Breaks are sorted, so the first one past the page top and not at the very end is the
        // nearest forced break.
        for (double b : breaks) {
            if (b > y + eps && b < documentHeight - eps && b <= limit) {
                cut = b;
                break;
            }
        }
        if (cut < 0) {
            if (limit >= documentHeight - eps)
                break;
            // Do not cut through a line: move the cut up to the top of any line
            // it crosses, as long as that line fits on a page of its own.
            cut = limit;
            bool moved = true;
            while (moved) {
                moved = false;
                for (const LineBox &l : lines) {
                    // Example with page height 100: a line from 90 to 110 crosses the cut at 100,
                    // so the page ends at 90. A line taller than a page, or one that starts at the
                    // page top, is cut through instead.
                    if (l.top < cut - eps && l.bottom > cut + eps && l.top > y + eps &&
                        l.bottom - l.top <= pageHeight) {
                        cut = l.top;
                        moved = true;
                    }
                }
            }
            if (cut <= y + eps)
                cut = limit;
        }
        tops.append(cut);
        y = cut;
    }
    return tops;
}

} // namespace printlayout
