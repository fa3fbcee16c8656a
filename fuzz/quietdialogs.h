#pragma once

// Message boxes that say nothing: readers under a fuzzer report damage
// through the program's dialogs, thousands of times a second.

#include "platform/dialogs.h"

#include <QString>

#include <optional>

class QuietDialogs final : public Dialogs
{
public:
    void showInfo(const QString &) override {}
    void showError(const QString &) override {}
    bool askYesNo(const QString &) override { return false; }
    Answer askYesNoCancel(const QString &) override { return Answer::Cancel; }
    std::optional<QString> inputText(const QString &, const QString &, const QString &) override
    {
        return std::nullopt;
    }
    std::optional<QString> openFile(const QString &, const QString &, const QString &) override
    {
        return std::nullopt;
    }
    std::optional<QString> saveFile(const QString &, const QString &, const QString &,
                                    const QString &) override
    {
        return std::nullopt;
    }
    std::optional<QString> chooseFolder(const QString &, const QString &, const QString &) override
    {
        return std::nullopt;
    }

    // Installs one for the whole process (once).
    static void install()
    {
        static QuietDialogs quiet;
        setDialogs(&quiet);
    }
};
