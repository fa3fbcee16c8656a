// orvak-pack: builds a full-update package (".upz") from a folder, the one the
// dealers' data folder sits in, so that applying it replaces those files.
//
//   orvak-pack [--date dd.mm.yyyy] SOURCE_FOLDER PACKAGE.upz
#include "foundation/text.h"
#include "online/archivewriter.h"

#include <QCoreApplication>
#include <QDate>
#include <QTextStream>

using namespace Qt::StringLiterals;

namespace {

// Printed to stdout for --help and to stderr on a usage error.
const char kHelp[] =
    "Kullanım: orvak-pack [--date gg.aa.yyyy] KAYNAK_KLASÖR PAKET.upz\n"
    "Bir klasörden tam güncelleme paketi (.upz) kurar.\n"
    "KAYNAK_KLASÖR, bayilerin veri klasörünün (DATA) içinde durduğu klasördür; paket "
    "uygulanınca oradaki dosyaların yerini alır. Bayinin kendi dosyaları (hesap ve proforma "
    "kayıtları, ayarlar, kayıtlı hesaplar ve proformalar) pakete girmez.\n"
    "Seçenekler:\n"
    "  --date gg.aa.yyyy  paketin tarihi (verilmezse bugün)\n"
    "  --help  bu yardımı yazar\n";

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    QTextStream err(stderr);
    if (args.contains(u"--help"_s)) {
        QTextStream(stdout) << kHelp;
        return 0;
    }
    // The default is today, in the same dd.MM.yyyy form the option requires.
    QString date = QDate::currentDate().toString(u"dd.MM.yyyy"_s);
    // --date is recognised only as the first argument; anywhere else it reaches the check below
    // and brings the usage text.
    if (args.size() >= 2 && args.first() == u"--date"_s) {
        date = args.at(1);
        args = args.mid(2);
        const QDate parsed = QDate::fromString(date, u"dd.MM.yyyy"_s);
        // The text must parse as dd.MM.yyyy and also give the same date through dateFromDigits. If
        // either check fails, the tool exits with code 2.
        if (!parsed.isValid() || dateFromDigits(date) != parsed) {
            err << "Geçersiz tarih: " << date << " (gg.aa.yyyy bekleniyor)\n";
            return 2;
        }
    }
    // Exactly two positional arguments must remain, and a leading "--" word is refused rather than
    // taken as the source folder.
    if (args.size() != 2 || args.first().startsWith(u"--"_s)) {
        err << kHelp;
        return 2;
    }
    QString error;
    // Failure is reported through error and printed as is; exit code 1 means the package could not
    // be built, and 2 means bad usage.
    if (!online::ArchiveWriter::write(args.at(0), args.at(1), date, &error)) {
        err << error << "\n";
        return 1;
    }
    return 0;
}
