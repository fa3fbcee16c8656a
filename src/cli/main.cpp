/*
 * Entry point of the command-line tool. It first scans the arguments to find out whether the
 * chosen command paints, and builds a GUI or a core Qt application to match. It then reads the
 * leading options (--data, --help) into a CliContext and finishes or undoes an update left
 * interrupted in the data folder. Last, it runs the command whose name matches. Options must come
 * before the command name, and everything after the name goes to the command untouched. The exit
 * code is 0 for help, 2 for usage errors and otherwise whatever the command returns.
 */
#include "cli/command.h"

#include "online/updateapplier.h"
#include "platform/noinputdialogs.h"
#include "platform/pathcase.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QTextStream>

#include <cstdio>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Messages of the start-up steps go to standard error.
class StartDialogs final : public NoInputDialogs
{
public:
    void showInfo(const QString &text) override
    {
        // CRLF pairs become LF so that multi-line messages reach standard error without carriage
        // returns.
        cliError(QString(text).replace(u"\r\n"_s, u"\n"_s));
    }
    void showError(const QString &text) override { showInfo(text); }
    // No one can answer at start-up, so a yes/no question gets No and a three-way question gets
    // Cancel.
    bool askYesNo(const QString &) override { return false; }
    Answer askYesNoCancel(const QString &) override { return Answer::Cancel; }
};

void usage()
{
    QTextStream err(stderr);
    err << "Kullanım: orvak-cli [--data KLASÖR] KOMUT [...]\n"
           "ORVAK kataloğu, havuz hesabı, teklifler, proformalar ve güncellemeler için komut "
           "satırı.\n"
           "Sonuçlar standart çıktıya (çoğu JSON olarak), hatalar standart hataya yazılır.\n"
           "Seçenekler:\n"
           "  --data KLASÖR  çalışılacak veri klasörü (DATA)\n"
           "  --help  bu yardımı yazar\n"
           "Komutlar:\n";
    // Each registered command is printed with its help text, in the order cliCommands returns
    // them.
    for (const CliCommand &c : cliCommands())
        err << "  " << c.name << "  " << c.help << "\n";
}

// A command that paints gets a GUI application (fonts, PDF writer), without a
// display unless the environment names a platform.
const CliCommand *paintingCommand(QStringList args)
{
    // Skips leading options the same way main does, and "--data" also drops its value, so the
    // first argument left is the command name. Unknown options are skipped here, not rejected;
    // main reports them later.
    while (!args.isEmpty() && args.first().startsWith(u"--"_s)) {
        if (args.takeFirst() == u"--data"_s && !args.isEmpty())
            args.removeFirst();
    }
    if (args.isEmpty())
        return nullptr;
    const QString name = args.takeFirst();
    // A command paints only when it has a paints predicate and that predicate accepts the
    // arguments after its name. For example, `--data D foo x` asks foo's predicate about ["x"].
    for (const CliCommand &c : cliCommands())
        if (c.name == name && c.paints && c.paints(args))
            return &c;
    return nullptr;
}

} // namespace

int main(int argc, char *argv[])
{
    QStringList raw;
    for (int i = 1; i < argc; ++i)
        raw << QString::fromLocal8Bit(argv[i]);
    std::unique_ptr<QCoreApplication> application;
    // The scan runs before any application object exists: the application type cannot change
    // later, and the platform variable must be set before QGuiApplication is built.
    if (paintingCommand(raw)) {
        // A platform named in the environment is kept; otherwise offscreen is used so that
        // painting needs no display.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        // The platform's notes (a missing runtime folder, ...) are not the
        // user's business: standard error keeps the command's own messages.
        QLoggingCategory::setFilterRules(u"*.debug=false\n*.info=false\n*.warning=false"_s);
        application = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        application = std::make_unique<QCoreApplication>(argc, argv);
    }
    QCoreApplication &app = *application;
    // The arguments are read again from the application; mid(1) drops the program name.
    QStringList args = app.arguments().mid(1);
    CliContext ctx;
    while (!args.isEmpty() && args.first().startsWith(u"--"_s)) {
        const QString opt = args.takeFirst();
        // "--data" given as the last argument has no value, so it falls through to the
        // unknown-option error with exit code 2.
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
    // An update interrupted in an earlier run is finished or undone first.
    if (!ctx.dataFolder.isEmpty() && QFileInfo(ctx.dataFolder).isDir()) {
        StartDialogs dialogs;
        online::UpdateApplier::recoverInterrupted(
            dialogs, resolvePathCase(QDir(ctx.dataFolder).absolutePath() + u"/ayarlar.gms"_s),
            ctx.dataFolder);
    }
    // The first command whose name matches is run, and its return value becomes the exit code.
    for (const CliCommand &c : cliCommands()) {
        if (c.name == name)
            return c.run(ctx, args);
    }
    QTextStream(stderr) << "Bilinmeyen komut: " << name << "\n";
    usage();
    return 2;
}
