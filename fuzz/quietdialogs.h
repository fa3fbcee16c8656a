#pragma once

// Message boxes that say nothing: readers under a fuzzer report damage
// through the program's dialogs, thousands of times a second.

#include "platform/noinputdialogs.h"

#include <QString>

#include <optional>

class QuietDialogs final : public NoInputDialogs
{
public:
    void showInfo(const QString &) override {}
    void showError(const QString &) override {}
    bool askYesNo(const QString &) override { return false; }
    Answer askYesNoCancel(const QString &) override { return Answer::Cancel; }

    // Installs one for the whole process (once).
    static void install()
    {
        static QuietDialogs quiet;
        setDialogs(&quiet);
    }
};
