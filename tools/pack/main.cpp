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

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    QTextStream err(stderr);
    QString date = QDate::currentDate().toString(u"dd.MM.yyyy"_s);
    if (args.size() >= 2 && args.first() == u"--date"_s) {
        date = args.at(1);
        args = args.mid(2);
        const QDate parsed = QDate::fromString(date, u"dd.MM.yyyy"_s);
        if (!parsed.isValid() || dateFromDigits(date) != parsed) {
            err << "Geçersiz tarih: " << date << " (gg.aa.yyyy bekleniyor)\n";
            return 2;
        }
    }
    if (args.size() != 2 || args.first().startsWith(u"--"_s)) {
        err << "Kullanım: orvak-pack [--date gg.aa.yyyy] KAYNAK_KLASÖR PAKET.upz\n";
        return 2;
    }
    QString error;
    if (!online::ArchiveWriter::write(args.at(0), args.at(1), date, &error)) {
        err << error << "\n";
        return 1;
    }
    return 0;
}
