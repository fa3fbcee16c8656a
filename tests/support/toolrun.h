#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Runs one of the project's programs (orvak-cli, orvak-datagen) from the build
// folder named by ORVAK_BINARY_DIR, as the command-line tests need it.
struct ToolRun {
    int exitCode = -1; // -1 when the program did not start, crashed or did not finish
    QByteArray out;
    QString err;

    // Standard output as lines, without the empty piece after the last newline.
    QStringList lines() const;
};

QString toolPath(const QString &program);

// `input` is written to standard input; a non-empty `locale` sets LC_ALL and LANG.
ToolRun runTool(const QString &program, const QStringList &args, const QByteArray &input = {},
                const QString &locale = {});
