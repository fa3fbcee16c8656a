#pragma once

#include "platform/dialogs.h"

class QWidget;

// Message boxes and file dialogs of the program, in Turkish.
class QtDialogs final : public Dialogs {
public:
    explicit QtDialogs(QWidget *parent = nullptr) : m_parent(parent) {}
    void setParent(QWidget *parent) { m_parent = parent; }

    void showInfo(const QString &text) override;
    void showError(const QString &text) override;
    bool askYesNo(const QString &text) override;
    Answer askYesNoCancel(const QString &text) override;
    std::optional<QString> inputText(const QString &caption, const QString &prompt,
                                     const QString &initial) override;
    std::optional<QString> openFile(const QString &caption, const QString &startFolder,
                                    const QString &filter) override;
    std::optional<QString> saveFile(const QString &caption, const QString &startPath,
                                    const QString &filter,
                                    const QString &defaultExtension) override;
    std::optional<QString> chooseFolder(const QString &caption, const QString &prompt,
                                        const QString &startFolder) override;

    // "Text|*.a;*.b|Other|*.c" to Qt's "Text (*.a *.b);;Other (*.c)".
    static QString qtFilter(const QString &filter);

private:
    QWidget *m_parent;
};
