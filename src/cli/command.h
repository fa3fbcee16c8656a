#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

// Each command of orvak-cli lives in a file of its own and registers itself
// with a static CliRegistration.
struct CliContext {
    QString dataFolder; // from --data, empty when not given
};

struct CliCommand {
    QString name;
    QString help;
    std::function<int(CliContext &, QStringList)> run;
    // Whether a run with these arguments paints (a PDF file): it then gets a
    // GUI application for the fonts, on the offscreen platform unless
    // QT_QPA_PLATFORM names another. Empty: never.
    std::function<bool(const QStringList &)> paints;
};

std::vector<CliCommand> &cliCommands();

struct CliRegistration {
    CliRegistration(const char *name, const char *help,
                    std::function<int(CliContext &, QStringList)> run,
                    std::function<bool(const QStringList &)> paints = {})
    {
        cliCommands().push_back({QString::fromUtf8(name), QString::fromUtf8(help), std::move(run),
                                 std::move(paints)});
    }
};

// Output helpers shared by the commands: standard output in UTF-8.
void cliPrint(const QString &text);   // no newline added
void cliPrintLine(const QString &line);
void cliError(const QString &text);   // standard error, newline added
