/*
 * Checks how link targets and command texts are classified. classifyLink sorts a page link into
 * group, product, mail, anchor or web, and gives an empty LinkAction for anything else.
 * parseCommandLink reads one command letter and a trimmed argument. ClosePermission answers
 * whether the window may close and, when it may not, fills in the message to show.
 */
#include "catalogue/navigation.h"

#include <QtTest>

using namespace Qt::StringLiterals;

using namespace catalogue;

// Lets addColumn and QFETCH carry these two types as test data.
Q_DECLARE_METATYPE(LinkAction)
Q_DECLARE_METATYPE(CommandLink)

class TestNavigation : public QObject
{
    Q_OBJECT
private slots:
    void links_data();
    void links();
    void commandLinks_data();
    void commandLinks();
    void closePermission();
};

void TestNavigation::links_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<LinkAction>("action");

    // An upper-case tag in brackets picks the kind. The rest of the target, inner spaces included,
    // is the argument.
    QTest::newRow("group") << "[G]0101" << LinkAction{LinkAction::Group, "0101"};
    QTest::newRow("product") << "[U]P-100 A" << LinkAction{LinkAction::Product, "P-100 A"};
    // A tag with nothing after it, or a tag in lower case, gives no action.
    QTest::newRow("too short") << "[G]" << LinkAction{};
    QTest::newRow("lower case tag") << "[g]0101" << LinkAction{};
    QTest::newRow("mail") << "mailto: satis@orvak.com.tr "
                          << LinkAction{LinkAction::Mail, "satis@orvak.com.tr"};
    // Mail targets take as argument the text after the first colon, trimmed. Without an @ in it
    // there is no action.
    QTest::newRow("mail after first colon")
        << "x:mailto:a@b.c" << LinkAction{LinkAction::Mail, "mailto:a@b.c"};
    QTest::newRow("mail without at sign") << "mailto:satis" << LinkAction{};
    QTest::newRow("anchor") << "#3" << LinkAction{LinkAction::Anchor, "3"};
    QTest::newRow("empty anchor") << "#" << LinkAction{};
    QTest::newRow("web") << "http://www.orvak.com.tr" << LinkAction{LinkAction::Web, "http://www.orvak.com.tr"};
    // The scheme is matched without regard to case, and the target is trimmed.
    QTest::newRow("secure web") << " HTTPS://orvak.com.tr/a " << LinkAction{LinkAction::Web, "HTTPS://orvak.com.tr/a"};
    QTest::newRow("web without scheme") << "www.orvak.com.tr" << LinkAction{LinkAction::Web, "www.orvak.com.tr"};
    // Other schemes, such as file: and javascript:, give no action.
    QTest::newRow("local file") << "file:///etc/passwd" << LinkAction{};
    QTest::newRow("program") << "javascript:alert(1)" << LinkAction{};
}

void TestNavigation::links()
{
    QFETCH(QString, target);
    QFETCH(LinkAction, action);
    const LinkAction got = classifyLink(target);
    QCOMPARE(int(got.kind), int(action.kind));
    QCOMPARE(got.argument, action.argument);
}

void TestNavigation::commandLinks_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<CommandLink>("command");

    // The first letter picks the command without regard to case. The rest of the text, trimmed, is
    // the argument.
    QTest::newRow("group trimmed") << "G 0101 " << CommandLink{CommandLink::Group, "0101"};
    QTest::newRow("group lower case") << "g0101" << CommandLink{CommandLink::Group, "0101"};
    QTest::newRow("online") << "o" << CommandLink{CommandLink::Online, ""};
    QTest::newRow("mail") << "Pa@b.c" << CommandLink{CommandLink::Mail, "a@b.c"};
    QTest::newRow("product") << "u P1 " << CommandLink{CommandLink::Product, "P1"};
    QTest::newRow("web dotted i") << "iwww.orvak.com.tr"
                                  << CommandLink{CommandLink::Web, "www.orvak.com.tr"};
    QTest::newRow("web capital dotted I") << "İx" << CommandLink{CommandLink::Web, "x"};
    QTest::newRow("dotless i is no command") << "ıx" << CommandLink{};
    QTest::newRow("plain I is no command") << "Ix" << CommandLink{};
    QTest::newRow("unknown") << "Z1" << CommandLink{};
    QTest::newRow("empty") << "" << CommandLink{};
}

void TestNavigation::commandLinks()
{
    QFETCH(QString, text);
    QFETCH(CommandLink, command);
    const CommandLink got = parseCommandLink(text);
    QCOMPARE(int(got.kind), int(command.kind));
    QCOMPARE(got.argument, command.argument);
}

void TestNavigation::closePermission()
{
    ClosePermission p;
    QString message;
    // Closing is allowed until setAllowed(false) is called, and the message stays empty while it
    // is allowed.
    QVERIFY(p.mayClose(&message));
    QVERIFY(message.isEmpty());
    p.setAllowed(false);
    QVERIFY(!p.mayClose(&message));
    QCOMPARE(message, u"Lütfen Kapatma düğmesi aktif olana kadar bekleyiniz."_s);
    p.setAllowed(true);
    // A null message pointer is accepted.
    QVERIFY(p.mayClose(nullptr));
}

QTEST_GUILESS_MAIN(TestNavigation)
#include "test_navigation.moc"
