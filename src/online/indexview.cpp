/*
 * Turns a signed index into what the window shows: news menus with dated entries, the ticker list
 * and the offers. build() walks the menu lines "Mn" and their entries "Mn-k", using the static
 * helpers to strip ticker markup, find links and choose tree images by link extension. Offer lines
 * "O-k" are split by parseOffer(). Counts come from OnlineIndex::count and boundedCount, so no
 * loop runs past the index's line count.
 */
#include "online/indexview.h"

#include "foundation/text.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace online
{

const QString IndexView::NewsVersion = u"2002"_s;

QString IndexView::TickerEntry::item(int number) const
{
    // The image number is used as a character code: image 2, number 3 and text "x" give U+0002,
    // "3", U+0001, "x".
    return QChar(image) + QString::number(number) + QChar(1) + text;
}

QString IndexView::linkExtension(const QString &link)
{
    QString s = link;
    const qsizetype query = s.indexOf(u'?');
    // "a.ZIP?x=1.2" becomes "a.ZIP" before the dot is searched, so the extension is "ZIP" in its
    // lower-cased form.
    if (query >= 0)
        s.truncate(query);
    const qsizetype dot = s.lastIndexOf(u'.');
    if (dot < 0)
        return {};
    QString ext = s.mid(dot + 1);
    while (ext.endsWith(u' '))
        ext.chop(1);
    return toTurkishLower(ext);
}

int IndexView::imageForLink(const QString &link)
{
    const QString ext = linkExtension(link);
    // Both lower-case spellings count as archives.
    if (ext == u"zip"_s || ext == u"zıp"_s)
        return ArchiveImage;
    if (ext == u"exe"_s)
        return ProgramImage;
    if (ext == u"upz"_s)
        return PackageImage;
    return PageImage;
}

bool IndexView::isDownloadLink(const QString &link)
{
    const QString ext = linkExtension(link);
    return ext == u"zip"_s || ext == u"zıp"_s || ext == u"upz"_s || ext == u"exe"_s;
}

QString IndexView::tickerText(const QString &markup)
{
    static const QRegularExpression tags(u"<[^>]*>"_s);
    QString s = markup;
    s.remove(tags);
    // A single pass turns each pair of blanks into one, so three blanks become two.
    s.replace(u"  "_s, u" "_s);
    return s.trimmed();
}

QString IndexView::tickerLink(const QString &markup)
{
    const qsizetype start = markup.indexOf(u"<B"_s);
    if (start < 0)
        return {};
    const qsizetype end = markup.indexOf(u'>', start);
    // "<B2,G01>" gives the tag text "2,G01" and the link "G01"; with no ">" the rest of the markup
    // is taken.
    const QString tag = markup.mid(start + 2, end < 0 ? -1 : end - start - 2);
    const qsizetype comma = tag.indexOf(u',');
    return comma < 0 ? QString() : tag.mid(comma + 1);
}

IndexView::Offer IndexView::parseOffer(const QString &line)
{
    Offer offer;
    offer.type = line.section(u'|', 0, 0);
    if (offer.type == u"M"_s) {
        offer.link = line.section(u'|', 1, 1);
        // A message has no date field: "M|a,b|Hi|x" gives recipients "a,b" and text "Hi|x".
        offer.text = line.section(u'|', 2);
    } else {
        offer.link = line.section(u'|', 1, 1);
        offer.date = line.section(u'|', 2, 2);
        offer.text = line.section(u'|', 3);
    }
    return offer;
}

IndexView IndexView::build(const OnlineIndex &index)
{
    IndexView view;
    if (index.isEmpty() || !index.isSigned())
        return view;
    view.date = index.value(u"T"_s);
    view.number = index.value(u"N"_s);
    const int menus = index.count(u"MA"_s);
    for (int n = 1; n <= menus; ++n) {
        const QString menu = index.value(u"M%1"_s.arg(n));
        if (menu.isEmpty())
            continue;
        const QString type = menu.section(u'|', 0, 0);
        const bool ticker = type == u"K"_s;
        const bool news = type == u"D"_s;
        // Every menu type other than K adds a news menu, so news.last() below always has a menu to
        // fill; only D menus get entries.
        if (ticker)
            view.tickerVisible = true;
        else
            view.news.append({menu.section(u'|', 1, 1), {}});
        const int entries = OnlineIndex::boundedCount(menu.section(u'|', 2, 2), index.lines().size());
        for (int k = 1; k <= entries; ++k) {
            const QString entry = index.value(u"M%1-%2"_s.arg(n).arg(k));
            if (entry.isEmpty())
                continue;
            if (news) {
                // The versions are compared as strings: "2003" is skipped, while "2002" and
                // earlier are kept.
                if (entry.section(u'|', 0, 0) > NewsVersion)
                    continue;
                const QString link = entry.section(u'|', 3);
                view.news.last().entries.append({u"["_s + entry.section(u'|', 1, 1) + u"] :"_s
                                                     + entry.section(u'|', 2, 2),
                                                 link, imageForLink(link)});
            } else if (ticker) {
                const QString link = tickerLink(entry);
                // 2 and 5 are the ticker images with and without a link.
                view.ticker.append({tickerText(entry), link, link.isEmpty() ? 5 : 2});
            }
        }
    }
    const int offers = index.count(u"MO"_s);
    for (int k = 1; k <= offers; ++k) {
        const QString offer = index.value(u"O-%1"_s.arg(k));
        if (!offer.isEmpty())
            view.offers.append(parseOffer(offer));
    }
    return view;
}

} // namespace online
