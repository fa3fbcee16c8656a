// The online index text: the bytes the maker's server sends (Windows-1254)
// read into an index, the online window's news, ticker and offers built from
// it, and every link and personal message taken apart.
#include "foundation/cp1254.h"
#include "fuzztarget.h"
#include "online/indexview.h"
#include "online/onlineindex.h"
#include "online/personalmessage.h"
#include "online/onlinefixture.h"

#include <cstdlib>

using namespace Qt::StringLiterals;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = cp1254::decode(QByteArray::fromRawData(
        reinterpret_cast<const char *>(data), qsizetype(size)));
    const online::OnlineIndex index = online::OnlineIndex::fromText(text);
    const online::IndexView view = online::IndexView::build(index);
    qsizetype shown = 0;
    for (const online::IndexView::NewsMenu &menu : view.news) {
        for (const online::IndexView::NewsEntry &e : menu.entries) {
            online::IndexView::isDownloadLink(e.link);
            ++shown;
        }
    }
    for (qsizetype i = 0; i < view.ticker.size(); ++i)
        view.ticker.at(i).item(int(i + 1));
    for (const online::IndexView::Offer &o : view.offers) {
        online::PersonalMessage::colourValue(online::PersonalMessage::colourName(o.text));
        online::PersonalMessage::labelText(o.text);
    }
    // No count in the text makes more entries than the index has lines.
    if (shown + view.ticker.size() + view.offers.size() > index.lines().size())
        std::abort();
    return 0;
}

QList<QByteArray> fuzzSeeds()
{
    const QStringList builtIn = online::OnlineIndex::builtInLines(
        u"13.12.2026"_s, u"http://www.orvak.test"_s, u"bilgi@orvak.test"_s);
    const QStringList offers{u"F|http://orvak.test/fiyat.upz|13.12.2026|Fiyat güncellemesi"_s,
                             u"B|orvak.test/tum.upz|12.12.2026|Genel güncelleme"_s,
                             u"M|*|11.12.2026|clYellow,Merhaba¶ikinci satır|imza"_s,
                             u"M|1234|10.12.2026|$00FFFF,mavi-yeşil"_s};
    QStringList huge = testonline::signedIndex(u"7"_s, offers);
    huge.replace(huge.indexOf(u"MA=3"_s), u"MA=2147483647"_s);
    huge << u"MO=-5"_s;
    return {testonline::indexBytes(builtIn), testonline::indexBytes(testonline::signedIndex(u"7"_s)),
            testonline::indexBytes(testonline::signedIndex(u"8"_s, offers)),
            testonline::indexBytes(huge),
            cp1254::encode(testonline::signedIndex(u"9"_s, offers).join(u'\n'))};
}
