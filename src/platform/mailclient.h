#pragma once

// Handing a message to the desktop's mail program: subject, body, sender,
// recipients, copies and attached files. The result is success, a user abort
// or an error with its code and text (the codes of the classic simple mail
// interface, so that the texts stay the same on every platform).

#include <QString>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace platform
{

struct MailMessage {
    QString subject;
    QString body;
    QString senderName;
    QString senderAddress;
    QStringList recipients;
    QStringList copies;
    QStringList blindCopies;
    QStringList attachments; // file paths
};

enum class MailStatus { Success, UserAbort, Error };

struct MailResult {
    MailStatus status = MailStatus::Error;
    int code = 2;
    QString text;
};

inline constexpr int kMailSuccess = 0;
inline constexpr int kMailUserAbort = 1;
inline constexpr int kMailFailure = 2;
inline constexpr int kMailAttachmentNotFound = 11;
inline constexpr int kMailInvalidRecipients = 25;

// The text of a result code ("Mail successfully sent.", ...); unknown codes
// give "Unkown error for mail mail".
QString mailResultText(int code);
// A result of a code with its text.
MailResult mailResult(int code);

class MailClient
{
public:
    virtual ~MailClient() = default;
    // Hands the message over; with `showDialog` the mail program shows it to
    // the user before it is sent.
    virtual MailResult send(const MailMessage &message, bool showDialog) = 0;
};

// Runs a mail program (by default "xdg-email") with the message as an
// argument list, never through a shell. The program composes the message in
// the user's mail client; success means it was handed over.
class CommandMailClient final : public MailClient
{
public:
    explicit CommandMailClient(QString command = u"xdg-email"_s);
    MailResult send(const MailMessage &message, bool showDialog) override;

    // The program's arguments for a message.
    static QStringList arguments(const MailMessage &message);

private:
    QString m_command;
};

} // namespace platform
