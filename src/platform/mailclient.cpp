/*
 * Hands a message to an external mail program as an argument list and turns the outcome into the
 * result codes and texts of the classic simple mail interface. send checks the addresses and
 * attachments itself, then builds the argument list with arguments() and runs the program until it
 * exits. A failed start or a non-zero exit is mapped to a code, and every path ends in mailResult,
 * which attaches the status and the table's text.
 */
#include "platform/mailclient.h"

#include <QFileInfo>
#include <QProcess>

#include <array>

using namespace Qt::StringLiterals;

namespace platform
{

namespace
{

// Codes 0 to 26; code 7 has no text of its own.
const std::array<const char *, 27> kTexts = {
    "Mail successfully sent.",
    "The user canceled the process; no message was sent.",
    "One or more unspecified errors occurred; no message was sent.",
    "There was no default logon, and the user failed to log on successfully when the logon "
    "dialog box was displayed. No message was sent.",
    "Disk is full",
    "There was insufficient memory to proceed. No message was sent.",
    "Access denied",
    nullptr,
    "Too many session exists",
    "There were too many file attachments; no message was sent.",
    "There were too many recipients; no message was sent.",
    "The specified attachment was not found; no message was sent.",
    "The specified attachment could not be open; no message was sent.",
    "Attachment write failure",
    "A recipient did not appear in the address list; no message was sent.",
    "The type of a recipient was not TO, CC, or BCC. No message was sent.",
    "No message defined.",
    "Invalid message.",
    "The text in the message was too large to sent; the message was not sent.",
    "Invalid session.",
    "Message type not supported.",
    "A recipient matched more than one of the recipient descriptor structures and MAPI_DIALOG "
    "was not set. No message was sent.",
    "Message in use.",
    "Networjk failure.",
    "Invalid edit fields.",
    "Invalid recips.",
    "Not supported.",
};

// xdg-email's exit codes: 2 a file does not exist, 3 a required tool is
// missing, 4 the action failed, 5 no permission.
int codeOfExit(int exitCode)
{
    // Only exit code 2 (a missing file) has a code of its own, 11. Every other non-zero exit
    // becomes the general failure 2.
    return exitCode == 2 ? kMailAttachmentNotFound : kMailFailure;
}

} // namespace

QString mailResultText(int code)
{
    // The index is checked against the table and its empty slot, so code 7, a negative code or any
    // code from 27 up all give the fallback text.
    if (code >= 0 && code < int(kTexts.size()) && kTexts[size_t(code)])
        return QString::fromLatin1(kTexts[size_t(code)]);
    return u"Unkown error for mail mail"_s;
}

MailResult mailResult(int code)
{
    // Only 0 is success and only 1 is a user abort. Every other code, known or not, is an error;
    // for example 11 gives Error with the attachment text.
    const MailStatus status = code == kMailSuccess     ? MailStatus::Success
                              : code == kMailUserAbort ? MailStatus::UserAbort
                                                       : MailStatus::Error;
    return {status, code, mailResultText(code)};
}

CommandMailClient::CommandMailClient(QString command) : m_command(std::move(command)) {}

// Options come first and the recipients last as plain arguments. A message to a@x with one copy
// c@x and subject S gives: --utf8 --cc c@x --subject S --body <body> a@x. The sender name and
// address are not passed.
QStringList CommandMailClient::arguments(const MailMessage &m)
{
    QStringList args{u"--utf8"_s};
    for (const QString &a : m.copies)
        args << u"--cc"_s << a;
    for (const QString &a : m.blindCopies)
        args << u"--bcc"_s << a;
    // Subject and body are always passed, even when they are empty.
    args << u"--subject"_s << m.subject << u"--body"_s << m.body;
    for (const QString &file : m.attachments)
        args << u"--attach"_s << file;
    args << m.recipients;
    return args;
}

MailResult CommandMailClient::send(const MailMessage &message, bool)
{
    // An address that starts with "-" would be read as an option.
    for (const QStringList *list : {&message.recipients, &message.copies, &message.blindCopies})
        for (const QString &address : *list)
            if (address.trimmed().isEmpty() || address.startsWith(u'-'))
                return mailResult(kMailInvalidRecipients);
    // A missing attachment gives code 11 before any program is started; a folder at that path
    // counts as missing.
    for (const QString &file : message.attachments)
        if (!QFileInfo(file).isFile())
            return mailResult(kMailAttachmentNotFound);
    QProcess process;
    process.setProgram(m_command);
    process.setArguments(arguments(message));
    // Standard input is the null device, so the program never waits for input from this process.
    process.setStandardInputFile(QProcess::nullDevice());
    process.start();
    // Waits without a limit. A program that cannot be started gives code 2, with the program name
    // and Qt's reason appended.
    if (!process.waitForStarted(-1)) {
        MailResult r = mailResult(kMailFailure);
        r.text += u" ("_s + m_command + u": "_s + process.errorString() + u")"_s;
        return r;
    }
    // Blocks with no timeout until the mail program exits.
    process.waitForFinished(-1);
    // An abnormal exit or a non-zero code is an error, and any text the program wrote to standard
    // error is appended in brackets.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        MailResult r = mailResult(codeOfExit(process.exitCode()));
        const QString err = QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
        if (!err.isEmpty())
            r.text += u" ("_s + err + u")"_s;
        return r;
    }
    return mailResult(kMailSuccess);
}

} // namespace platform
