// The help the program ships: every window has a topic that F1 reaches, and
// every topic is a readable page whose links lead to topics that exist.

#include "platform/help.h"

#include <QDir>
#include <QDirIterator>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTest>

using namespace Qt::StringLiterals;

namespace
{

QString sourceDir()
{
    // When the variable is unset this is empty, and helpDir() becomes "/help/";
    // everyWindowHasATopic checks for that first.
    return qEnvironmentVariable("ORVAK_SOURCE_DIR");
}

QString helpDir()
{
    return sourceDir() + u"/help/"_s;
}

// An unreadable file and a file that is not valid UTF-8 both give an empty string, which
// topicsAreReadablePages reports as "not UTF-8".
QString readText(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8(f.readAll());
    return utf8.hasError() ? QString() : text;
}

// Form name -> the help context its source gives it (0: none), for every
// window of the program.
QMap<QString, int> formsOfTheProgram()
{
    // Matches literal names that start with TF, written plain or wrapped in u or QStringLiteral,
    // e.g. setObjectName(u"TFMAIN"_s) gives TFMAIN.
    static const QRegularExpression form(
        uR"re(setObjectName\((?:u|QStringLiteral)?\(?"(TF[A-Za-z]+)")re"_s);
    static const QRegularExpression headerForm(uR"re(RegisterHeaderDialog\(table, u\("(TF[A-Za-z]+)"\))re"_s);
    static const QRegularExpression context(uR"re(setProperty\("helpContext", (\d+)\))re"_s);
    QMap<QString, int> forms;
    QDirIterator it(sourceDir() + u"/src"_s, {u"*.cpp"_s}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString text = readText(it.next());
        // Only the first helpContext in a source file is read, and it is given to every form found
        // in that file.
        const QRegularExpressionMatch c = context.match(text);
        for (const QRegularExpression *re : {&form, &headerForm}) {
            for (auto m = re->globalMatch(text); m.hasNext();)
                forms.insert(m.next().captured(1), c.hasMatch() ? c.captured(1).toInt() : 0);
        }
    }
    return forms;
}

} // namespace

class TestHelpTopics : public QObject
{
    Q_OBJECT
private slots:
    void everyWindowHasATopic();
    void topicsAreReadablePages();
};

void TestHelpTopics::everyWindowHasATopic()
{
    QVERIFY(!sourceDir().isEmpty());
    const QMap<QString, int> forms = formsOfTheProgram();
    // A lower bound guards against the patterns silently matching nothing, which would leave the
    // loop below with nothing to check.
    QVERIFY2(forms.size() >= 25, qPrintable(QString::number(forms.size())));
    // The main window's help is the default topic; the two small windows of
    // the preview are shown over the preview and use its topic.
    const QMap<QString, QString> viaOther{{u"TFMAIN"_s, u"index"_s},
                                          {u"TFGoPage"_s, u"tfpreview"_s},
                                          {u"TFPrnStatus"_s, u"tfpreview"_s}};
    QStringList missing;
    for (auto it = forms.cbegin(); it != forms.cend(); ++it) {
        // A context of 120 looks for 120.html; a form without a context uses its own name or the
        // topic listed above, e.g. TFGoPage gives tfpreview.html.
        const QString key = it.value() > 0 ? QString::number(it.value())
                                           : viaOther.value(it.key(), it.key());
        const QString topic = helpTopicFile(helpDir(), QStringList{key});
        const QString own = helpDir() + key.toLower() + u".html"_s;
        // Only the index key may resolve to any path that ends in index.html; every other key
        // needs its own lowercased page.
        if (topic != own && !(key == u"index"_s && topic.endsWith(u"/index.html"_s)))
            missing << it.key() + u" ("_s + key + u")"_s;
    }
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(u", "_s)));
}

void TestHelpTopics::topicsAreReadablePages()
{
    // The match stops at '#', so page.html#part is checked as page.html, and a link made only of
    // an anchor is skipped.
    static const QRegularExpression link(uR"re(href="([^"#]+)")re"_s);
    const QStringList topics = QDir(helpDir()).entryList({u"*.html"_s}, QDir::Files);
    QVERIFY(topics.size() >= 25);
    for (const QString &name : topics) {
        const QString text = readText(helpDir() + name);
        QVERIFY2(!text.isEmpty(), qPrintable(name + u": not UTF-8"_s));
        QVERIFY2(text.contains(u"charset=utf-8"_s), qPrintable(name));
        QVERIFY2(text.contains(u"<title>"_s) && text.contains(u"<h1>"_s), qPrintable(name));
        for (auto m = link.globalMatch(text); m.hasNext();) {
            const QString target = m.next().captured(1);
            // Links are resolved against the help folder, so a target must be a file that exists
            // there.
            QVERIFY2(QFileInfo::exists(helpDir() + target),
                     qPrintable(name + u" -> "_s + target));
        }
    }
}

QTEST_MAIN(TestHelpTopics)
#include "test_helptopics.moc"
