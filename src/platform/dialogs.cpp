#include "platform/dialogs.h"
#include "platform/noinputdialogs.h"

#include <QTextStream>

using namespace Qt::StringLiterals;

namespace {

// Used by headless programs: messages go to standard error, questions get the
// safe answer (No / Cancel), choices are cancelled.
class ConsoleDialogs final : public NoInputDialogs
{
public:
    void showInfo(const QString &text) override { print(text); }
    void showError(const QString &text) override { print(text); }
    bool askYesNo(const QString &text) override
    {
        print(text);
        return false;
    }
    Answer askYesNoCancel(const QString &text) override
    {
        print(text);
        return Answer::Cancel;
    }

private:
    static void print(const QString &text)
    {
        QTextStream err(stderr);
        err << QString(text).replace(u"\r\n"_s, u"\n"_s) << Qt::endl;
    }
};

ConsoleDialogs g_console;
Dialogs *g_dialogs = &g_console;

// Headless programs have no selector window: nothing is chosen.
class NoSelector final : public Selector {
public:
    std::optional<int> choose(const Request &) override { return std::nullopt; }
};

NoSelector g_noSelector;
Selector *g_selector = &g_noSelector;

} // namespace

Dialogs &dialogs()
{
    return *g_dialogs;
}

void setDialogs(Dialogs *d)
{
    g_dialogs = d ? d : &g_console;
}

Selector &selector()
{
    return *g_selector;
}

void setSelector(Selector *s)
{
    g_selector = s ? s : &g_noSelector;
}
