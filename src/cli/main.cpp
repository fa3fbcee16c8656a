#include "cli/command.h"

#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

void usage()
{
    QTextStream err(stderr);
    err << "Kullanım: orvak-cli [--data KLASÖR] KOMUT [...]\nKomutlar:\n";
    for (const CliCommand &c : cliCommands())
        err << "  " << c.name << "  " << c.help << "\n";
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    CliContext ctx;
    while (!args.isEmpty() && args.first().startsWith(u"--"_s)) {
        const QString opt = args.takeFirst();
        if (opt == u"--data"_s && !args.isEmpty()) {
            ctx.dataFolder = args.takeFirst();
        } else if (opt == u"--help"_s) {
            usage();
            return 0;
        } else {
            QTextStream(stderr) << "Bilinmeyen seçenek: " << opt << "\n";
            return 2;
        }
    }
    if (args.isEmpty()) {
        usage();
        return 2;
    }
    const QString name = args.takeFirst();
    for (const CliCommand &c : cliCommands()) {
        if (c.name == name)
            return c.run(ctx, args);
    }
    QTextStream(stderr) << "Bilinmeyen komut: " << name << "\n";
    usage();
    return 2;
}
