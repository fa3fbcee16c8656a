// orvak-cli words VALUE --decimals N [--english]: an amount in words, exactly
// as the documents write it (a Turkish text keeps its leading blank).
#include "cli/command.h"

#include "offers/amountwords.h"

#include <QLocale>

#include <cmath>
#include <optional>

using namespace Qt::StringLiterals;

namespace
{

constexpr int kMaxDecimals = 15;

QString usage()
{
    return u"Kullanım: orvak-cli words DEĞER --decimals N [--english]"_s;
}

// A number as a script writes it: "1234.56", "-5", "1e6"; a lone decimal
// comma ("25,40") is taken as the decimal point; else the system locale's form.
bool parseValue(const QString &text, double *value)
{
    const QString t = text.trimmed();
    bool ok = false;
    double v = QLocale::c().toDouble(t, &ok);
    if (!ok && t.count(QLatin1Char(',')) == 1 && !t.contains(QLatin1Char('.')))
        v = QLocale::c().toDouble(QString(t).replace(QLatin1Char(','), QLatin1Char('.')), &ok);
    if (!ok)
        v = QLocale::system().toDouble(t, &ok); // "1.234,56" under a Turkish locale
    if (!ok || !std::isfinite(v))
        return false;
    *value = v;
    return true;
}

int runWords(CliContext &, QStringList args)
{
    bool english = false;
    std::optional<QString> decimalsText;
    QStringList positional;
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args.at(i);
        if (a == u"--english"_s) {
            english = true;
        } else if (a == u"--decimals"_s) {
            if (i + 1 >= args.size()) {
                cliError(usage());
                return 2;
            }
            decimalsText = args.at(++i);
        } else if (a.startsWith(u"--decimals="_s)) {
            decimalsText = a.mid(11);
        } else if (a.startsWith(u"--"_s) && a.size() > 2) {
            cliError(u"Bilinmeyen seçenek: "_s + a);
            return 2;
        } else {
            positional << a;
        }
    }
    if (positional.size() != 1 || !decimalsText) {
        cliError(usage());
        return 2;
    }
    bool ok = false;
    const int decimals = decimalsText->trimmed().toInt(&ok);
    if (!ok || decimals < 0 || decimals > kMaxDecimals) {
        cliError(u"Geçersiz ondalık sayısı: %1 (0 ile %2 arası bir tam sayı olmalı)."_s
                     .arg(*decimalsText)
                     .arg(kMaxDecimals));
        return 2;
    }
    double value = 0;
    if (!parseValue(positional.at(0), &value)) {
        cliError(u"Geçersiz tutar: %1"_s.arg(positional.at(0)));
        return 2;
    }
    cliPrintLine(offers::amountInWords(value, decimals, !english));
    return 0;
}

const CliRegistration registration("words",
                                   "DEĞER --decimals N [--english]: tutarın yazıyla "
                                   "okunuşu (Türkçe, ya da İngilizce)",
                                   runWords);

} // namespace
