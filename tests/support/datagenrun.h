#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// Runs the data-folder builder orvak-datagen of the build tree from tests.

// The builder program (ctest gives its folder in ORVAK_BINARY_DIR).
inline QString datagenProgram()
{
    return qEnvironmentVariable("ORVAK_BINARY_DIR") + "/orvak-datagen";
}

// Runs the builder; returns its exit code (-1 when it did not finish) and its
// error and standard output.
inline int runDatagen(const QStringList &args, QString *errors = nullptr, QString *output = nullptr)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    p.setProcessEnvironment(env);
    p.start(datagenProgram(), args);
    if (!p.waitForFinished(120000))
        return -1;
    if (errors)
        *errors = QString::fromUtf8(p.readAllStandardError());
    if (output)
        *output = QString::fromUtf8(p.readAllStandardOutput());
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

// Builds the demo data folder from the repository's data/ sources (ctest gives
// the repository in ORVAK_SOURCE_DIR) into `target`.
inline int buildDemoFolder(const QString &target, QString *errors = nullptr)
{
    return runDatagen({qEnvironmentVariable("ORVAK_SOURCE_DIR") + "/data", target}, errors);
}
