#pragma once

#include "platform/dialogs.h"

#include <QMessageBox>

#include <memory>

class QWidget;

// Message boxes and file dialogs of the program, in Turkish. Every box belongs
// to the window that asked (the program's active window, else the window
// given), is modal to it and centred on it, and carries the product name as
// its title.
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

    // The title of every message box: the product name.
    static QString messageTitle();
    // The window a box or a file dialog belongs to: the active modal window,
    // else the active window, else the window of `fallback`.
    static QWidget *ownerWindow(QWidget *fallback);
    // The message box shown for a text, set up but not yet shown.
    static std::unique_ptr<QMessageBox> makeMessageBox(QWidget *parent, QMessageBox::Icon icon,
                                                       const QString &text,
                                                       QMessageBox::StandardButtons buttons);

private:
    QWidget *m_parent;
};
