/*
 * Runs a built program as a child process, optionally with standard input and a locale, and
 * collects its exit code and both outputs into a ToolRun. toolPath joins ORVAK_BINARY_DIR and the
 * program name.
 */
#include "support/toolrun.h"

#include <QProcess>

using namespace Qt::StringLiterals;

QStringList ToolRun::lines() const
{
    QString text = QString::fromUtf8(out);
    // Only one trailing newline is dropped: "a\nb\n" gives {"a", "b"}, "" gives no lines, and
    // "a\n\n" keeps an empty last line.
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

QString toolPath(const QString &program)
{
    return qEnvironmentVariable("ORVAK_BINARY_DIR") + QLatin1Char('/') + program;
}

ToolRun runTool(const QString &program, const QStringList &args, const QByteArray &input,
                const QString &locale)
{
    ToolRun r;
    QProcess p;
    if (!locale.isEmpty()) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"LC_ALL"_s, locale);
        env.insert(u"LANG"_s, locale);
        p.setProcessEnvironment(env);
    }
    p.start(toolPath(program), args);
    if (!p.waitForStarted())
        return r;
    if (!input.isEmpty())
        p.write(input);
    // Standard input is closed even when there is no input, so a program that reads until end of
    // input can finish.
    p.closeWriteChannel();
    // On a timeout or a crash the process is killed and exitCode stays -1.
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit) {
        p.kill();
        return r;
    }
    r.exitCode = p.exitCode();
    r.out = p.readAllStandardOutput();
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}
