/*
 * Keeps the process-wide command list and writes all output as UTF-8 bytes. cliPrint and
 * cliPrintLine write to standard output, and cliError writes to standard error with a newline.
 */
#include "cli/command.h"

#include <cstdio>

std::vector<CliCommand> &cliCommands()
{
    // A function-local static is constructed on first use, so static CliRegistration objects in
    // other files find it ready whatever their initialisation order.
    static std::vector<CliCommand> commands;
    return commands;
}

void cliPrint(const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
}

void cliPrintLine(const QString &line)
{
    cliPrint(line + QLatin1Char('\n'));
}

void cliError(const QString &text)
{
    const QByteArray bytes = (text + QLatin1Char('\n')).toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
}
