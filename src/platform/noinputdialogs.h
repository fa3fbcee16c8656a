#pragma once

#include "platform/dialogs.h"

#include <QString>

#include <optional>

// Dialogs of a program without a user at the screen (the command line, the
// fuzz targets, the benchmarks): every text input and every file or folder
// choice is cancelled. The messages and questions are left to the subclass.
class NoInputDialogs : public Dialogs
{
public:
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
};
