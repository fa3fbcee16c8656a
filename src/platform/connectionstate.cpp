/*
 * Turns the system's reachability report into a ConnectionState and its display text, and decides
 * from that state whether transfers are tried.
 */
#include "platform/connectionstate.h"

#include <QNetworkInformation>

using namespace Qt::StringLiterals;

QString connectionStateText(ConnectionState state)
{
    switch (state) {
    case ConnectionState::NotConnected:
        return u"Bağlı değil"_s;
    case ConnectionState::Connected:
        return u"Bağlı"_s;
    case ConnectionState::Undetermined:
        return u"Belirlenemedi"_s;
    case ConnectionState::Unknown:
        break;
    }
    return u"Bilinmiyor"_s;
}

bool mayTransfer(ConnectionState state)
{
    return state == ConnectionState::Connected || state == ConnectionState::Undetermined;
}

ConnectionState ConnectionChecker::state() const
{
    QNetworkInformation *info = QNetworkInformation::instance();
    // The default backend is loaded once; after that, instance() keeps answering.
    if (!info && QNetworkInformation::loadDefaultBackend())
        info = QNetworkInformation::instance();
    if (!info || !info->supports(QNetworkInformation::Feature::Reachability))
        return ConnectionState::Undetermined;
    switch (info->reachability()) {
    case QNetworkInformation::Reachability::Online:
        return ConnectionState::Connected;
    case QNetworkInformation::Reachability::Disconnected:
    // Local and Site mean a network without internet access, so they count as not connected.
    case QNetworkInformation::Reachability::Local:
    case QNetworkInformation::Reachability::Site:
        return ConnectionState::NotConnected;
    case QNetworkInformation::Reachability::Unknown:
        break;
    }
    // Reachability Unknown maps to Unknown, which mayTransfer() refuses, unlike Undetermined,
    // which covers a missing backend or feature.
    return ConnectionState::Unknown;
}
