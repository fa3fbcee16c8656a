/*
 * Prepares mail for a generated document. The subject and body come from a CP1254 text file in a
 * datatxt folder beside the data folder, with built-in defaults. The message gets the dealer's
 * address as sender and the PDF as attachment. It is handed to the mail client, and the outcome is
 * turned into a hint for the user.
 */
#include "proforma/documentmail.h"

#include "foundation/cp1254.h"
#include "platform/pathcase.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace proforma
{

QString pdfPathBeside(const QString &documentFile)
{
    const QFileInfo info(documentFile);
    // completeBaseName drops only the last suffix, so "teklif.v2.doc" becomes "teklif.v2.pdf" in
    // the same folder.
    return info.dir().filePath(info.completeBaseName() + u".pdf"_s);
}

// The file's first line is the subject, a blank second line is dropped, and the rest is joined
// with CRLF. For example, the lines "Konu", "", "Satır" give subject "Konu" and body "Satır".
// Defaults are used whole when the folder is empty, the file is unreadable or empty, or the first
// line is blank. A blank body alone falls back to the default body and keeps the file's subject.
MailText readMailText(const QString &dataFolder, const QString &fileName, const MailText &defaults)
{
    if (dataFolder.isEmpty())
        return defaults;
    const QString folder = resolvePathCase(QDir(dataFolder).absoluteFilePath(u"../datatxt"_s));
    const std::optional<QStringList> lines =
        cp1254::readLines(resolvePathCase(QDir(folder).absoluteFilePath(fileName)));
    if (!lines || lines->isEmpty() || lines->constFirst().trimmed().isEmpty())
        return defaults;
    MailText text;
    text.subject = lines->constFirst().trimmed();
    QStringList body = lines->mid(1);
    if (!body.isEmpty() && body.constFirst().trimmed().isEmpty())
        body.removeFirst();
    text.body = body.join(u"\r\n"_s);
    if (text.body.trimmed().isEmpty())
        text.body = defaults.body;
    return text;
}

MailText offerMailText(const QString &dataFolder)
{
    return readMailText(dataFolder, QString::fromLatin1(kOfferMailTextFile),
                        {u"Havuz teklifimiz"_s,
                         u"Sayın ilgili,\r\n\r\nHavuz teklifimiz ektedir.\r\n\r\nSaygılarımızla"_s});
}

MailText proformaMailText(const QString &dataFolder)
{
    return readMailText(dataFolder, QString::fromLatin1(kProformaMailTextFile),
                        {u"Proforma faturamız"_s,
                         u"Sayın ilgili,\r\n\r\nProforma faturamız ektedir.\r\n\r\nSaygılarımızla"_s});
}

QString documentAuthor(const CompanyDetails &dealer, const QString &fallback)
{
    // simplified trims the ends and collapses inner whitespace, so a name made only of spaces
    // falls back.
    const QString company = dealer.company.simplified();
    return company.isEmpty() ? fallback : company;
}

platform::MailMessage documentMail(const MailText &text, const CompanyDetails &dealer,
                                   const QString &recipient, const QString &pdfFile)
{
    platform::MailMessage m;
    m.subject = text.subject;
    m.body = text.body;
    m.senderAddress = dealer.email.trimmed();
    // A blank recipient leaves the recipient list as the message's default. The PDF is attached as
    // given, whether or not the file exists.
    if (!recipient.trimmed().isEmpty())
        m.recipients = {recipient.trimmed()};
    m.attachments = {pdfFile};
    return m;
}

MailHandOver handOverMail(platform::MailClient &mail, const platform::MailMessage &message)
{
    MailHandOver out;
    out.result = mail.send(message, true);
    // A user abort leaves the hint empty and handedOver false. Only success sets handedOver.
    switch (out.result.status) {
    case platform::MailStatus::Success:
        out.hint = u"  e-posta mail programına aktarıldı."_s;
        out.handedOver = true;
        break;
    case platform::MailStatus::Error:
        out.hint = u"%1 : %2"_s.arg(out.result.code).arg(out.result.text);
        break;
    case platform::MailStatus::UserAbort:
        break;
    }
    return out;
}

QString pdfSavedMessage(const QString &path)
{
    return u"PDF dosyası\r\n\r\n%1\r\n\r\nolarak kaydedildi."_s.arg(QDir::toNativeSeparators(path));
}

QString pdfMailHandedOverMessage()
{
    return u"PDF dosyası e-posta olarak mail programınıza aktarıldı."_s;
}

} // namespace proforma
