/*
 * Builds a manufacturer order from a saved proforma and keeps the dealer's company details.
 * orderLines turns the document's priced entries and other lines into OrderLine rows.
 * orderPageLines renders those rows with an OrderForm into HTML lines, and writeOrderFile stores
 * them in Windows-1254 under the name orderFilePath derives from the proforma file. CompanyDetails
 * reads and writes the INIT section of a Windows-1254 ini file through the one kKeys table, so
 * both directions share a key list. sendOrderMail fills a mail message from the details and passes
 * it to handOverMail.
 */
#include "proforma/order.h"
#include "proforma/documentmail.h"

#include "foundation/cp1254.h"
#include "offers/exchangefile.h"
#include "platform/atomicfile.h"
#include "poolcalc/prices.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace proforma
{

namespace
{

// The only section read or written; on read its header matches case-insensitively.
const QString kSection = u"INIT"_s;
// Stands in the file for a line break inside a multi-line value, because each key has to fit on
// one line.
const QString kPilcrow = u"¶"_s;
const QString kWindowsBreak = u"\r\n"_s;

// The keys of "firma.ini" with their fields, in file order.
struct CompanyKey {
    // The key as written in the file; read compares it case-insensitively.
    const char *key;
    // A member pointer, so read and write reach every field through the same loop.
    QString CompanyDetails::*field;
    // Set for the two address fields, whose line breaks are stored as the pilcrow.
    bool multiLine;
};
// write emits the keys in this order; read accepts them in any order.
const CompanyKey kKeys[] = {
    {"FIRMA", &CompanyDetails::company, false},
    {"FATURA", &CompanyDetails::billingAddress, true},
    {"VD", &CompanyDetails::taxOffice, false},
    {"VNO", &CompanyDetails::taxNumber, false},
    {"TEL", &CompanyDetails::phone, false},
    {"FAKS", &CompanyDetails::fax, false},
    {"EPOSTA", &CompanyDetails::email, false},
    {"SEVK", &CompanyDetails::shippingAddress, true},
    {"AD", &CompanyDetails::person, false},
    {"UNVAN", &CompanyDetails::title, false},
};

// A replacement that is skipped when the replacing text holds the replaced one.
QString replaced(const QString &text, const QString &from, const QString &to)
{
    // Skips any replacement whose result would contain the searched text again. With the pilcrow
    // and the CRLF pair used in this file it does not apply: replaced("a¶b", "¶", "\r\n") gives
    // "a\r\nb".
    if (to.contains(from))
        return text;
    return QString(text).replace(from, to);
}

// One line of the page: line breaks become blanks, then HTML escaping.
QString escaped(const QString &text)
{
    QString flat = text;
    // CRLF is replaced first so that a Windows break becomes one blank rather than two: "A\r\nB"
    // becomes "A B".
    flat.replace(kWindowsBreak, u" "_s).replace(u'\n', u' ').replace(u'\r', u' ');
    return flat.toHtmlEscaped();
}

QString quantityText(double q)
{
    // Up to 15 significant digits and no trailing zeros: 3 prints as "3", 2.5 as "2.5".
    return QString::number(q, 'g', 15);
}

} // namespace

QList<OrderLine> orderLines(const ProformaDocument &doc, const ProductLookup &product,
                            bool english)
{
    // Index into the catalogue product's per-language name and unit arrays.
    const int lang = english ? catalogue::English : catalogue::Turkish;
    QList<OrderLine> out;
    for (const EquipmentSlot &s : doc.items) {
        // Entries with no product code that are not user items are left out of the order.
        if (!ProformaDocument::isPriced(s))
            continue;
        OrderLine line;
        line.code = s.productCode;
        // User items keep their own text and get no unit. Other entries take the trimmed catalogue
        // name and unit, and both stay empty when no lookup is given or the code is not found.
        if (s.kind == EquipmentSlot::kUserItem) {
            line.description = s.description;
        } else if (const auto p = product ? product(s.productCode) : std::nullopt) {
            line.description = p->name[lang].trimmed();
            line.unit = p->unit[lang].trimmed();
        }
        line.quantity = offers::packedQuantity(s.quantity, s.minimumQuantity);
        out << line;
    }
    // The other lines follow all entries, with empty code and note; a missing key gives empty text
    // or 0.
    for (const QVariantMap &row : doc.lines)
        out << OrderLine{QString(), row.value(u"TANIM"_s).toString(),
                         row.value(u"MIKTAR"_s).toDouble(), row.value(u"BIRIM"_s).toString(),
                         QString()};
    return out;
}

CompanyDetails CompanyDetails::read(const QString &path)
{
    CompanyDetails d;
    QFile file(path);
    // A file that cannot be opened gives all fields empty.
    if (!file.open(QIODevice::ReadOnly))
        return d;
    // Splitting on LF alone is enough, because the trim below removes the CR of CRLF lines.
    const QStringList lines = cp1254::decode(file.readAll()).split(u'\n');
    bool inSection = false;
    for (QString line : lines) {
        line = line.trimmed();
        // Any bracket line starts a new section, and only INIT turns reading on. Keys before the
        // first header or under other sections are therefore ignored.
        if (line.startsWith(u'[')) {
            inSection = line.compare(u"["_s + kSection + u"]"_s, Qt::CaseInsensitive) == 0;
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        // eq <= 0 drops lines without '=' as well as lines whose key is empty.
        if (!inSection || eq <= 0)
            continue;
        const QString key = line.left(eq).trimmed();
        for (const CompanyKey &k : kKeys) {
            if (key.compare(QLatin1String(k.key), Qt::CaseInsensitive) != 0)
                continue;
            // Only the line as a whole was trimmed, so blanks right after '=' stay in the value.
            // When a key repeats, the last value wins.
            const QString value = line.mid(eq + 1);
            d.*k.field = k.multiLine ? replaced(value, kPilcrow, kWindowsBreak) : value;
        }
    }
    return d;
}

bool CompanyDetails::write(const QString &path, QString *error) const
{
    QString text = u"["_s + kSection + u"]\r\n"_s;
    for (const CompanyKey &k : kKeys) {
        QString value = this->*k.field;
        if (k.multiLine)
            value = replaced(QString(value).replace(kWindowsBreak, u"\n"_s), u"\n"_s, kPilcrow);
        // A value stays on its one line of the file.
        value.replace(u'\r', u' ').replace(u'\n', u' ');
        text += QLatin1String(k.key) + u"="_s + value + kWindowsBreak;
    }
    // The folder is created first; if that fails nothing is written and error names the folder.
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        if (error)
            *error = u"Klasör oluşturulamadı: "_s +
                     QDir::toNativeSeparators(QFileInfo(path).absolutePath());
        return false;
    }
    // The whole text, with CRLF after each line, is encoded and written in one atomic step.
    return writeFileAtomically(path, cp1254::encode(text), error);
}

QString companyFilePath()
{
    // Lives in the platform's per-application configuration folder.
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) +
           u"/firma.ini"_s;
}

CompanyDetails readCompanyDetails(const QString &userFile, const QString &programFile)
{
    // The user's file is read as soon as it exists, even when it is empty; otherwise the program
    // folder's file is read.
    return CompanyDetails::read(QFileInfo::exists(userFile) ? userFile : programFile);
}

QStringList missingCompanyFields(const CompanyDetails &d)
{
    QStringList names;
    // Five required fields, checked in this order, which is also the order of the returned names.
    // A value made only of blanks counts as empty.
    const std::pair<const QString *, QString> required[] = {
        {&d.company, u"Firma Adı"_s},        {&d.billingAddress, u"Fatura Adresi"_s},
        {&d.email, u"e-Post Adresi"_s},      {&d.person, u"Siparişi Veren"_s},
        {&d.fax, u"Faks numarası"_s}};
    for (const auto &[field, name] : required)
        if (field->trimmed().isEmpty())
            names << name;
    return names;
}

QString missingFieldsMessage(const CompanyDetails &details)
{
    const QStringList names = missingCompanyFields(details);
    if (names.isEmpty())
        return QString();
    // With company and fax empty the message is "Firma Adı, Faks numarası alan(lar)ı mutlaka
    // girilmiş olmalıdır.".
    return names.join(u", "_s) + u" alan(lar)ı mutlaka girilmiş olmalıdır."_s;
}

QStringList paymentTerms()
{
    return {u"NAKİT"_s, u"30 gün"_s, u"60 gün"_s};
}

QStringList orderPageLines(const OrderForm &form, const QList<OrderLine> &lines)
{
    const CompanyDetails &c = form.company;
    // The page is written in Windows-1254 and read in the maker's browser:
    // it says so, or "SİPARİŞ" arrives as "SÝPARÝÞ".
    QStringList p{u"<HTML>"_s,
                  u"<HEAD><meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1254\"></HEAD>"_s,
                  u"<BODY>"_s, u"<p><b>SİPARİŞ</b></p>"_s,
                  u"<table width=\"100%\" border=\"1\" cellpadding=\"5\" cellspacing=\"0\">"_s};
    // The company, shipping-address and note rows appear only when not blank, while the billing,
    // tax and payment rows always appear. escaped flattens multi-line addresses onto one line.
    if (!c.company.trimmed().isEmpty())
        p << u"<tr><td><b>Firma</b></td><td colspan=\"3\">%1</td></tr>"_s.arg(escaped(c.company));
    p << u"<tr><td><b>Fatura Adresi</b></td><td colspan=\"3\">%1</td></tr>"_s.arg(
        escaped(c.billingAddress));
    p << u"<tr><td><b>Vergi Dairesi</b></td><td>%1</td><td><b>Telefon</b></td><td>%2</td></tr>"_s
             .arg(escaped(c.taxOffice), escaped(c.phone));
    p << u"<tr><td><b>Vergi No</b></td><td>%1</td><td><b>Faks</b></td><td>%2</td></tr>"_s.arg(
        escaped(c.taxNumber), escaped(c.fax));
    // The timestamp is printed as day.month.year hours:minutes.
    p << u"<tr><td><b>Payment Method</b></td><td>%1</td><td><b>Tarih</b></td><td>%2</td></tr>"_s
             .arg(escaped(form.paymentTerm), form.now.toString(u"dd.MM.yyyy hh:mm"_s));
    if (!c.shippingAddress.trimmed().isEmpty())
        p << u"<tr><td><b>Sevk Adresi</b></td><td colspan=\"3\">%1</td></tr>"_s.arg(
            escaped(c.shippingAddress));
    if (!form.note.trimmed().isEmpty())
        p << u"<tr><td><b>Açıklama</b></td><td colspan=\"3\">%1</td></tr>"_s.arg(
            escaped(form.note));
    p << u"</table><br><br>"_s
      << u"<TABLE width=\"100%\" Border=\"1\" cellpadding=\"5\" cellspacing=\"0\">"_s << u"<TR>"_s
      << u"<th>KOD</td>"_s << u"<th>ÜRÜN</td>"_s << u"<th>MİKTAR</td>"_s << u"<th>BİRİM</td>"_s
      << u"</tr>"_s;
    for (const OrderLine &l : lines) {
        p << u"<TR>"_s << u"<td><b>"_s + escaped(l.code) + u"</b></td>"_s;
        // When a line has a note, it appears under the bold description after a line break.
        if (!l.note.trimmed().isEmpty())
            p << u"<td><b>"_s + escaped(l.description) + u"</b><br>"_s + escaped(l.note) +
                     u"</td>"_s;
        else
            p << u"<td><b>"_s + escaped(l.description) + u"</b></td>"_s;
        // The quantity is numeric text and needs no escaping.
        p << u"<td>"_s + quantityText(l.quantity) + u"</td>"_s
          << u"<td>"_s + escaped(l.unit) + u"</td>"_s << u"</tr>"_s;
    }
    p << u"</TABLE>"_s
      << u"<p><b>Gönderen : </b>"_s + escaped(c.title) + u" "_s + escaped(c.person) + u"</p>"_s
      << u"</BODY>"_s << u"</HTML>"_s;
    return p;
}

QString orderFilePath(const QString &proformaPath)
{
    const QFileInfo info(proformaPath);
    const QString suffix = info.suffix();
    // "x/P12.pro" has suffix "pro", so the stem drops 3+1 characters and the result is
    // "x/P12-sip.html". "x/P12." drops only the dot, and "x/P12" is kept whole; both give
    // "x/P12-sip.html".
    const QString stem = suffix.isEmpty() && !proformaPath.endsWith(u'.')
                             ? proformaPath
                             : proformaPath.left(proformaPath.size() - suffix.size() - 1);
    return stem + u"-sip.html"_s;
}

bool writeOrderFile(const QString &path, const QStringList &lines, QString *error)
{
    // Each line, the last one included, ends in CRLF before the Windows-1254 encoding.
    const QByteArray bytes = cp1254::encode(lines.join(kWindowsBreak) + kWindowsBreak);
    return writeFileAtomically(path, bytes, error);
}

QString orderMailSubject()
{
    return u"SİPARİŞ"_s;
}

QString orderMailBody(const CompanyDetails &d)
{
    // Fills title, person and billing address in that order; the address keeps its own CRLF
    // breaks.
    return u"Sayın ilgili\r\n\r\nSipariş listemiz ektedir.\r\n\r\n%1  %2\r\n%3"_s.arg(
        d.title, d.person, d.billingAddress);
}

QString saveFirstMessage()
{
    return u"Lütfen öncelikle \"Kaydet\" düğmesini kullanarak çalışmanızı kaydediniz."_s;
}

QString noOrderLinesMessage()
{
    return u"Tanımlanan hiç bir sipariş kalemi yok."_s;
}

QString orderSavedQuestion(const QString &orderFile)
{
    return u"Sipariş dosyası\r\n\r\n%1\r\n\r\nolarak kaydedildi.\r\n\r\nSiparişinizi e-posta "
           "olarak ORVAK'a göndermek ister misiniz?"_s
        .arg(QDir::toNativeSeparators(orderFile));
}

QString orderHandedOverMessage()
{
    return u"Siparişiniz e-Posta olarak mail programınıza aktarıldı. Gönderdiğinizde en kısa "
           "zamanda SİPARİŞ TEYİD FORMU verdiğiniz numaraya fakslanacaktır. Lütfen gelen formu "
           "onaylayıp ORVAK'a fakslayınız."_s;
}

QString preparingMailHint()
{
    return u"  e-posta hazırlanıyor. Bekleyiniz."_s;
}

OrderMailOutcome sendOrderMail(platform::MailClient &mail, const CompanyDetails &details,
                               const QString &orderAddress, const QString &orderFile)
{
    // The order file is the only attachment and orderAddress the only recipient. The result and
    // hint come from handOverMail.
    platform::MailMessage m;
    m.subject = orderMailSubject();
    m.body = orderMailBody(details);
    m.senderAddress = details.email;
    m.recipients = {orderAddress};
    m.attachments = {orderFile};
    return handOverMail(mail, m);
}

} // namespace proforma
