#pragma once

#include <QString>

// Whether the machine is connected to the internet, as the system reports it
// (QNetworkInformation). Without a backend the state is undetermined; the
// online service still tries its transfers then.
enum class ConnectionState { NotConnected = 0, Connected = 1, Undetermined = 2, Unknown = 3 };

// "Bağlı değil", "Bağlı", "Belirlenemedi", "Bilinmiyor".
QString connectionStateText(ConnectionState state);
// Connected, or undetermined (no way to know): transfers are tried.
bool mayTransfer(ConnectionState state);

class ConnectionChecker
{
public:
    virtual ~ConnectionChecker() = default;
    // Asks the system each time.
    virtual ConnectionState state() const;
};
