/*
 * Keeps the online window's state between fetches. load() reads the local copy, splits off its
 * stored personal message and falls back to the built-in index when the copy is unsigned;
 * acceptFetched() replaces the index with a signed fetched one. display() builds the view, records
 * the news number in the settings, collects update offers and a personal message, and writes the
 * local copy back. idleStep() then hands out what display() collected, one item per call.
 */
#include "online/onlineservice.h"

#include "foundation/cp1254.h"
#include "platform/atomicfile.h"
#include "platform/pathcase.h"
#include "foundation/settings.h"
#include "foundation/text.h"

#include <QDir>
#include <QFile>

using namespace Qt::StringLiterals;

namespace online
{

namespace
{
int slot(PackageKind kind)
{
    // Indexes m_pending and m_declined: 0 for price packages, 1 for every other kind.
    return kind == PackageKind::Price ? 0 : 1;
}

QStringList withoutMessage(const QStringList &lines, QString *message)
{
    const QString prefix = OnlineService::MessageKey + u'=';
    QStringList out;
    for (const QString &line : lines) {
        if (line.startsWith(prefix)) {
            // Every line with the key is dropped from the result; only the first one's value is
            // kept as the message.
            if (message && message->isEmpty())
                *message = line.mid(prefix.size());
        } else {
            out << line;
        }
    }
    return out;
}
} // namespace

const QString OnlineService::LocalCopyName = u"ORVAK.onl"_s;
const QString OnlineService::MessageKey = u"MESAJ"_s;
const QString OnlineService::LocalCopyNotWritten = u"ORVAK.onl yazılamadı (disk dolu ya da yazmaya kapalı)."_s;

OnlineService::OnlineService(AppSettings &settings, const QString &dataFolder,
                             const QString &installationId)
    : m_settings(settings), m_dataFolder(dataFolder), m_installationId(installationId)
{
}

QString OnlineService::localCopyPath() const
{
    return resolvePathCase(QDir(m_dataFolder).absolutePath() + u'/' + LocalCopyName);
}

void OnlineService::load(const QString &today, const QString &webSite, const QString &email)
{
    QFile file(localCopyPath());
    QString text;
    if (file.open(QIODevice::ReadOnly))
        text = cp1254::decode(file.read(4 << 20));
    m_message.clear();
    const OnlineIndex read = OnlineIndex::fromText(text);
    m_index = OnlineIndex(withoutMessage(read.lines(), &m_message));
    // A stored message counts as already seen, so it is not announced again.
    m_messageState = m_message.isEmpty() ? MessageState::None : MessageState::Seen;
    // A copy without the signature would hide the built-in index behind its
    // own "W" line: it is replaced rather than added to.
    if (!m_index.isSigned())
        m_index = OnlineIndex(OnlineIndex::builtInLines(today, webSite, email));
}

bool OnlineService::acceptFetched(const QByteArray &body)
{
    OnlineIndex fetched = OnlineIndex::fromText(cp1254::decode(body));
    if (fetched.isEmpty() || !fetched.isSigned())
        return false;
    // Message lines in a fetched index are dropped and m_message is kept, so the stored message
    // changes only through an "M" offer.
    m_index = OnlineIndex(withoutMessage(fetched.lines(), nullptr));
    return true;
}

bool OnlineService::display(bool withOffers, bool writeCopy)
{
    if (m_index.isEmpty())
        return false;
    if (!m_index.isSigned()) {
        m_index = OnlineIndex();
        m_view = IndexView();
        return false;
    }
    m_view = IndexView::build(m_index);
    bool popUp = false;
    if (m_view.number != m_settings.lastNewsNumber) {
        // The number is stored cut to the settings' capacity; the window pops up only when the
        // number changed and there is news.
        m_settings.lastNewsNumber = m_view.number.left(AppSettings::NewsNumberCapacity);
        popUp = !m_view.news.isEmpty();
    }
    if (withOffers) {
        // Offers are taken afresh from this index; for each kind, the last "F" or "B" offer
        // decides what is pending.
        m_pending[0].reset();
        m_pending[1].reset();
        for (const IndexView::Offer &offer : m_view.offers) {
            if (offer.type == u"F"_s || offer.type == u"B"_s)
                takeUpdateOffer(offer);
            else if (offer.type == u"M"_s)
                takeMessageOffer(offer);
        }
    }
    m_localCopyFailed = writeCopy && !writeLocalCopy();
    return popUp;
}

void OnlineService::takeUpdateOffer(const IndexView::Offer &offer)
{
    const PackageKind kind = offer.type == u"F"_s ? PackageKind::Price : PackageKind::Full;
    // A declined link stays declined for its kind until a different link is offered.
    if (isLaterDate(offer.date, m_settings.lastUpdateDate) && offer.link != m_declined[slot(kind)]) {
        m_pending[slot(kind)] = UpdateOffer{kind, offer.text, offer.link, offer.date};
        m_idleWanted = true;
    } else {
        m_pending[slot(kind)].reset();
    }
}

void OnlineService::takeMessageOffer(const IndexView::Offer &offer)
{
    if (offer.text == m_message)
        return;
    const QString recipients = offer.link.trimmed();
    // An empty recipient list means everyone. Otherwise the identifier must equal one
    // comma-separated entry exactly, so "a, b" does not reach "b" because of the blank.
    if (!recipients.isEmpty()
        && (m_installationId.isEmpty() || !recipients.split(u',').contains(m_installationId)))
        return;
    m_message = offer.text;
    m_messageState = MessageState::New;
    m_idleWanted = true;
}

bool OnlineService::writeLocalCopy() const
{
    QStringList lines = m_index.lines();
    if (!m_message.isEmpty())
        lines << MessageKey + u'=' + m_message;
    // Lines are joined with CR LF and end with one, the message line last, and the text is encoded
    // by cp1254::encode.
    return writeFileAtomically(localCopyPath(), cp1254::encode(lines.join(u"\r\n"_s) + u"\r\n"_s));
}

QString OnlineService::lastUpdateDate() const
{
    return m_settings.lastUpdateDate;
}

void OnlineService::setMessageSeen()
{
    if (!m_message.isEmpty())
        m_messageState = MessageState::Seen;
}

const QString OnlineService::PriceUpdateNotApplied =
    u"Bu bir fiyat güncellemesidir. Programın bu sürümü fiyat güncellemelerini "
    "uygulayamadığı için dosya indirilmeyecek; verilerinizi tüm veriler için çıkan "
    "güncellemeler güncel tutar."_s;

QString OnlineService::priceUpdateNotice(const UpdateOffer &offer)
{
    // Written as a message: colour, comma, text; "¶" is its line break. A
    // text without a colour keeps the reason readable on white.
    const QString text = offer.text.contains(u',') ? offer.text : u","_s + offer.text;
    return text + u"¶¶"_s + PriceUpdateNotApplied;
}

std::optional<OnlineService::UpdateOffer> OnlineService::pendingOffer(PackageKind kind) const
{
    return m_pending[slot(kind)];
}

void OnlineService::decline(const UpdateOffer &offer)
{
    m_declined[slot(offer.kind)] = offer.link;
}

OnlineService::IdleAction OnlineService::idleStep(UpdateOffer *offer)
{
    // ShowMessage repeats until setMessageSeen() is called, so the caller must mark the message
    // seen before the next step.
    if (m_messageState == MessageState::New)
        return IdleAction::ShowMessage;
    // Price comes before full, and each pending offer is handed out once and then cleared.
    for (PackageKind kind : {PackageKind::Price, PackageKind::Full}) {
        std::optional<UpdateOffer> &pending = m_pending[slot(kind)];
        if (pending) {
            if (offer)
                *offer = *pending;
            pending.reset();
            return kind == PackageKind::Price ? IdleAction::TellPriceUpdate
                                              : IdleAction::OfferFullUpdate;
        }
    }
    m_idleWanted = false;
    return IdleAction::Stop;
}

std::optional<QString> OnlineService::olderNewsPackageMessage(const QString &nodeText,
                                                              const QString &lastUpdateDate)
{
    // A node text "[dd.mm.yyyy] :caption" gives the ten characters after the bracket as the date.
    const QString date = nodeText.size() < 12 ? QString() : nodeText.mid(1, 10);
    if (isLaterDate(date, lastUpdateDate))
        return std::nullopt;
    return u"Sisteminize en son %1 tarihli güncelleme uygulanmış.\r\nŞu anda uygulamak "
           "istediğiniz güncellemenin tarihi (%2) mecvut durumdan daha ESKİ.\r\n\r\nBu dosyayı "
           "indirmenize gerek yok."_s.arg(lastUpdateDate, digitsOnly(date));
}

QString OnlineService::newsLinkCommand(const QString &link)
{
    return (link.contains(u'@') ? u"P"_s : u"İ"_s) + link;
}

} // namespace online

namespace online
{

QUrl OnlineService::indexUrl(const QString &address)
{
    const QString a = address.trimmed();
    return QUrl(a.endsWith(u'/') ? a + u"online/ov2005.ini"_s : a);
}

} // namespace online
