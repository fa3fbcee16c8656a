#pragma once

#include "online/indexview.h"
#include "online/onlineindex.h"
#include "online/packageheader.h"

#include <QString>
#include <QUrl>

#include <optional>

struct AppSettings;

namespace online
{

// The state behind the online window: the current index and its local copy
// "ORVAK.onl" with the personal message, the news number last seen, the
// pending update offers with the links the user declined, and the idle
// processing that shows a new message and proposes offers.
class OnlineService
{
public:
    enum class MessageState { None, New, Seen };
    // A price update is told, not offered: this version does not apply price
    // packages, so none is ever downloaded (TellPriceUpdate).
    enum class IdleAction { Stop, ShowMessage, TellPriceUpdate, OfferFullUpdate };

    struct UpdateOffer {
        PackageKind kind = PackageKind::Full;
        QString text;
        QString link;
        QString date;
    };

    static const QString LocalCopyName;  // "ORVAK.onl"
    static const QString MessageKey;     // "MESAJ"

    // `installationId` is this installation's identifier for the recipients of
    // personal messages (empty: only messages to everyone arrive).
    OnlineService(AppSettings &settings, const QString &dataFolder, const QString &installationId);

    // Reads the local copy; an unsigned or missing one is replaced by the
    // built-in index dated `today` ("dd.mm.yyyy").
    void load(const QString &today, const QString &webSite, const QString &email);
    // A fetched index: false, with the current index kept, when the text has
    // no lines or is not signed; else it becomes the index.
    bool acceptFetched(const QByteArray &body);
    // Builds the view; with offers (after a fetch) also takes the update offers
    // and the personal message. Stores a new index number in the settings and
    // writes the local copy. True when the window should pop up: the number
    // is new and there is news to show.
    bool display(bool withOffers, bool writeCopy = true);
    bool writeLocalCopy() const;
    // Whether the last display could not write the local copy (the old copy
    // then stays as it was).
    bool localCopyFailed() const { return m_localCopyFailed; }
    static const QString LocalCopyNotWritten; // status text for that case

    const OnlineIndex &index() const { return m_index; }
    const IndexView &view() const { return m_view; }
    QString localCopyPath() const;

    QString lastUpdateDate() const;
    QString message() const { return m_message; }
    MessageState messageState() const { return m_messageState; }
    void setMessageSeen();

    // The text of the window that tells of a price update: the offer's text
    // (colour prefix and all) and why it is not downloaded.
    static QString priceUpdateNotice(const UpdateOffer &offer);
    static const QString PriceUpdateNotApplied;

    std::optional<UpdateOffer> pendingOffer(PackageKind kind) const;
    void decline(const UpdateOffer &offer);
    bool idleWanted() const { return m_idleWanted; }
    // One idle step: a new message first, then a price update to tell of,
    // then a general update offer (each taken from the pending ones into
    // `offer`); Stop switches the idle processing off.
    IdleAction idleStep(UpdateOffer *offer);

    // The message shown when a news entry's package is not later than the last
    // applied update, or none when it should be downloaded. The entry's date is
    // the node text's characters 2 to 11.
    static std::optional<QString> olderNewsPackageMessage(const QString &nodeText,
                                                          const QString &lastUpdateDate);
    // The link command a news link is carried out as: an e-mail address "P"
    // + link, anything else "İ" + link.
    static QString newsLinkCommand(const QString &link);
    // The index file's address from the installation setting: an address
    // ending in "/" is the server, whose index is "online/ov2005.ini".
    static QUrl indexUrl(const QString &address);

private:
    void takeUpdateOffer(const IndexView::Offer &offer);
    void takeMessageOffer(const IndexView::Offer &offer);

    AppSettings &m_settings;
    QString m_dataFolder;
    QString m_installationId;
    OnlineIndex m_index;
    IndexView m_view;
    QString m_message;
    bool m_localCopyFailed = false;
    MessageState m_messageState = MessageState::None;
    std::optional<UpdateOffer> m_pending[2];
    QString m_declined[2];
    bool m_idleWanted = false;
};

} // namespace online
