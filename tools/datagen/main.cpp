/*
 * Command-line entry for the data folder builder. It prints help on --help. Otherwise it takes
 * --force and --urun N off the arguments, expects exactly a source and a target, and calls
 * buildDataFolder. The call also carries a stamp made of the executable's modification time and
 * size. Warnings go to stderr before the result. The exit code is 0 on success or when the target
 * is up to date, 1 when the build fails, and 2 on bad usage.
 */
#include "datagen.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QTextStream>

// orvak-datagen [--force] [--urun N] SOURCE TARGET: builds a data folder from its text
// sources, with N generated products on top when asked.
namespace {

const char kHelp[] =
    "Kullanım: orvak-datagen [--force] [--urun SAYI] KAYNAK HEDEF\n"
    "ORVAK veri klasörünü katalogun metin kaynaklarından kurar.\n"
    "KAYNAK, katalogun metin kaynaklarının klasörüdür (gruplar, ürünler, bağlantılar, "
    "resimler); HEDEF, kurulacak veri klasörü (DATA). Kardeş klasörler (DATARSM, datatxt, "
    "__hesaplar, __proformalar) HEDEF'in yanına yazılır. Kaynaklar değişmediyse klasör "
    "yeniden kurulmaz.\n"
    "Seçenekler:\n"
    "  --force  kaynaklar değişmemiş olsa da klasörü yeniden kurar\n"
    "  --urun SAYI  büyük bir katalogu denemek için SAYI üretilmiş ürün ekler (Y0-Y9 "
    "grupları)\n"
    "  --help  bu yardımı yazar\n";

} // namespace

int main(int argc, char *argv[])
{
    // Help is checked on the raw argv before the application object exists, and it wins over every
    // other argument.
    for (int i = 1; i < argc; ++i) {
        if (qstrcmp(argv[i], "--help") == 0) {
            QTextStream(stdout) << kHelp;
            return 0;
        }
    }
    // The pictures are drawn without a screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The application is built only after QT_QPA_PLATFORM is set, since the platform plugin is
    // chosen when it is constructed.
    QGuiApplication app(argc, argv);
    QStringList args = app.arguments();
    args.removeFirst();
    DatagenOptions options;
    if (args.removeAll("--force") > 0)
        options.force = true;
    QTextStream err(stderr);
    // --urun N: N generated products on top of the sources (a big catalogue).
    const qsizetype generated = args.indexOf("--urun");
    bool countOk = true;
    if (generated >= 0) {
        // value() gives an empty string past the end, so a trailing --urun with no count fails
        // toInt just like a non-numeric count.
        options.generatedProducts = args.value(generated + 1).toInt(&countOk);
        countOk = countOk && options.generatedProducts > 0 && options.generatedProducts <= 1000000;
        // This removes the flag and its count, or only the flag when it is last, so only the two
        // paths should remain.
        args.remove(generated, qMin<qsizetype>(2, args.size() - generated));
    }
    if (args.size() != 2 || !countOk) {
        err << kHelp;
        return 2;
    }
    const QFileInfo self(QCoreApplication::applicationFilePath());
    // Rebuilding the builder changes this stamp, so a target built by an older builder is not
    // taken as up to date.
    options.builderStamp =
        QString("%1 %2").arg(self.lastModified().toMSecsSinceEpoch()).arg(self.size());

    DatagenReport report;
    QString error;
    const bool ok = buildDataFolder(args[0], args[1], options, &report, &error);
    for (const QString &w : report.warnings)
        err << "uyarı: " << w << '\n';
    if (!ok) {
        err << "orvak-datagen: " << error << '\n';
        return 1;
    }
    QTextStream out(stdout);
    if (report.upToDate)
        out << "orvak-datagen: " << args[1] << " güncel.\n";
    else
        out << QString("orvak-datagen: %1 grup, %2 ürün, %3 bağlantı, %4 resim, %5 dosya -> %6\n")
                   .arg(report.groups)
                   .arg(report.products)
                   .arg(report.links)
                   .arg(report.pictures)
                   .arg(report.files)
                   .arg(args[1]);
    return 0;
}
