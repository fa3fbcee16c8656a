// The mail hand-over through a mail program run with an argument list.
#include "platform/mailclient.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;
using platform::MailStatus;

// Each row of send runs CommandMailClient against a shell script generated in m_dir, so the test
// sees the exact argument list the client passes and the status it derives from the script's exit
// code.
class TestMailClient : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // A mail program that writes its arguments, one a line, and exits with `code`.
    QString program(int code)
    {
        // The exit code is part of the file name, so code 4 gives mail4.sh and rows with different
        // codes use different scripts and argument files.
        const QString path = m_dir.filePath(u"mail%1.sh"_s.arg(code));
        QFile f(path);
        // An empty path is returned when the script cannot be written.
        if (!f.open(QIODevice::WriteOnly))
            return {};
        // The script writes to its own path plus ".args", which is where send reads the arguments
        // back; printf puts one argument on each line, so the space in "12 sip.html" stays inside
        // one line.
        f.write("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$0.args\"\n");
        f.write("exit " + QByteArray::number(code) + "\n");
        f.close();
        // Without the owner execute bit the script could not be started as a program.
        f.setPermissions(f.permissions() | QFile::ExeOwner);
        return path;
    }

private slots:
    void resultTexts_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("text");
        // Codes without a text of their own, 7 and 27 here, give the same fallback text.
        QTest::newRow("0") << 0 << u"Mail successfully sent."_s;
        QTest::newRow("6") << 6 << u"Access denied"_s;
        QTest::newRow("7") << 7 << u"Unkown error for mail mail"_s;
        QTest::newRow("8") << 8 << u"Too many session exists"_s;
        QTest::newRow("26") << 26 << u"Not supported."_s;
        QTest::newRow("27") << 27 << u"Unkown error for mail mail"_s;
    }
    void resultTexts()
    {
        QFETCH(int, code);
        QFETCH(QString, text);
        QCOMPARE(platform::mailResultText(code), text);
    }

    void send_data()
    {
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("recipient");
        QTest::addColumn<bool>("attachmentExists");
        // The last two columns are the expected status, as an int, and the code whose text the
        // result text must begin with.
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("code");
        QTest::newRow("handed over") << 0 << u"siparis@orvak.example"_s << true
                                     << int(MailStatus::Success) << 0;
        // A non-zero exit, 4 here, and a program that does not exist both give code 2.
        QTest::newRow("program fails") << 4 << u"siparis@orvak.example"_s << true
                                       << int(MailStatus::Error) << 2;
        QTest::newRow("program missing") << -1 << u"siparis@orvak.example"_s << true
                                         << int(MailStatus::Error) << 2;
        // With exit code 0, a missing attachment alone makes the send fail with code 11.
        QTest::newRow("attachment missing") << 0 << u"siparis@orvak.example"_s << false
                                            << int(MailStatus::Error) << 11;
        // A recipient that looks like a command-line option gives Error status with code 25.
        QTest::newRow("option as address") << 0 << u"--attach=/etc/passwd"_s << true
                                           << int(MailStatus::Error) << 25;
    }
    void send()
    {
        QFETCH(int, exitCode);
        QFETCH(QString, recipient);
        QFETCH(bool, attachmentExists);
        QFETCH(int, status);
        QFETCH(int, code);
        QVERIFY(m_dir.isValid());
        // A negative exitCode selects a path inside m_dir where no file was ever written, for the
        // missing-program row.
        const QString command =
            exitCode < 0 ? m_dir.filePath(u"yok-boyle-bir-program"_s) : program(exitCode);
        // The space in the file name checks that the path reaches the program as a single
        // argument.
        const QString attachment = m_dir.filePath(u"12 sip.html"_s);
        if (attachmentExists) {
            QFile a(attachment);
            // Opening for writing creates an empty file; the QFile destructor closes it.
            QVERIFY(a.open(QIODevice::WriteOnly));
        } else {
            // Removing it keeps the row from seeing a file left by an earlier row.
            QFile::remove(attachment);
        }
        platform::MailMessage m;
        m.subject = u"SİPARİŞ"_s;
        // The body holds shell syntax that must arrive verbatim, which the argument comparison
        // below checks.
        m.body = u"Sayın ilgili $(touch x); `id`"_s;
        m.recipients = {recipient};
        m.attachments = {attachment};
        const platform::MailResult r = platform::CommandMailClient(command).send(m, true);
        QCOMPARE(int(r.status), status);
        QCOMPARE(r.code, code);
        // The result text may carry more after the standard text of its code, so only the prefix
        // is compared.
        QVERIFY(r.text.startsWith(platform::mailResultText(code)));
        // Failing rows stop here; the argument file is only compared for the successful hand-over.
        if (status != int(MailStatus::Success))
            return;
        QFile args(command + u".args"_s);
        QVERIFY(args.open(QIODevice::ReadOnly));
        // The expected order is --utf8, the subject and body each after their option, the
        // attachment after --attach, and the recipient last as a plain argument.
        QCOMPARE(QString::fromUtf8(args.readAll()).split(u'\n', Qt::SkipEmptyParts),
                 (QStringList{u"--utf8"_s, u"--subject"_s, m.subject, u"--body"_s, m.body,
                              u"--attach"_s, attachment, recipient}));
    }
};

// QTEST_GUILESS_MAIN runs the slots under a QCoreApplication, so no window system is needed.
QTEST_GUILESS_MAIN(TestMailClient)
#include "test_mailclient.moc"
