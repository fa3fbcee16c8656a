#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// How the core talks to the user: messages, questions and file choices. The
// program implements it with Qt windows (QtDialogs); tests use the scripted
// fake of the test support library.
class Dialogs {
public:
    enum class Answer { Yes, No, Cancel };

    virtual ~Dialogs() = default;

    virtual void showInfo(const QString &text) = 0;
    virtual void showError(const QString &text) = 0;
    virtual bool askYesNo(const QString &text) = 0;
    virtual Answer askYesNoCancel(const QString &text) = 0;

    // Returns no value when the user cancels.
    virtual std::optional<QString> inputText(const QString &caption, const QString &prompt,
                                             const QString &initial) = 0;
    // `filter` uses the "Description|*.ext;*.ext2|..." form of the system.
    virtual std::optional<QString> openFile(const QString &caption, const QString &startFolder,
                                            const QString &filter) = 0;
    virtual std::optional<QString> saveFile(const QString &caption, const QString &startPath,
                                            const QString &filter,
                                            const QString &defaultExtension) = 0;
    virtual std::optional<QString> chooseFolder(const QString &caption, const QString &prompt,
                                                const QString &startFolder) = 0;
};

// A list of candidates shown to the user (for example the products that fit an
// equipment role); returns the chosen row or none.
class Selector {
public:
    struct Request {
        QString caption;
        QStringList columns;
        QList<QStringList> rows;
        int currentRow = -1;
    };
    virtual ~Selector() = default;
    virtual std::optional<int> choose(const Request &request) = 0;
};

// The dialogs the core uses when no caller passed its own: the program installs
// its Qt implementation at start; tools and tests install theirs.
Dialogs &dialogs();
void setDialogs(Dialogs *d);
