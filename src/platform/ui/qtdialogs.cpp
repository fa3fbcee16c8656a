/*
 * Implements the program's message boxes and file dialogs with Qt widgets. Every message goes
 * through makeMessageBox, which picks the owner with ownerWindow and sets plain text, modality,
 * stay-on-top and the Turkish button labels. ask then runs the box and gives focus back to its
 * owner, and the question methods map the pressed button to an answer. The file and folder
 * choosers convert the filter with qtFilter and turn a cancelled dialog into an empty optional.
 */
#include "platform/ui/qtdialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

#include <algorithm>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Windows line ends "\r\n" become "\n"; a lone "\r" is left as it is.
QString displayText(const QString &text)
{
    return QString(text).replace(u"\r\n"_s, u"\n"_s);
}

QMessageBox::StandardButton ask(QWidget *parent, QMessageBox::Icon icon, const QString &text,
                                QMessageBox::StandardButtons buttons)
{
    const std::unique_ptr<QMessageBox> box = QtDialogs::makeMessageBox(parent, icon, text, buttons);
    // The owner is held in a QPointer because it may be destroyed while the box runs its event
    // loop; a destroyed owner is then skipped.
    const QPointer<QWidget> owner = box->parentWidget();
    // exec blocks in a local event loop until the box is closed.
    const auto answer = QMessageBox::StandardButton(box->exec());
    // The window that asked stays the one the user works in.
    if (owner && owner->isVisible())
        owner->activateWindow();
    return answer;
}

} // namespace

QString QtDialogs::messageTitle()
{
    return u"ORVAK"_s;
}

// The modal widget comes first, so a box opened while a dialog is up sits on that dialog. With no
// active window and no fallback the result is null, and the box is a free top-level window.
QWidget *QtDialogs::ownerWindow(QWidget *fallback)
{
    if (QWidget *modal = QApplication::activeModalWidget())
        return modal;
    if (QWidget *active = QApplication::activeWindow())
        return active;
    return fallback ? fallback->window() : nullptr;
}

std::unique_ptr<QMessageBox> QtDialogs::makeMessageBox(QWidget *parent, QMessageBox::Icon icon,
                                                       const QString &text,
                                                       QMessageBox::StandardButtons buttons)
{
    QWidget *owner = ownerWindow(parent);
    auto box = std::make_unique<QMessageBox>(icon, messageTitle(), displayText(text), buttons,
                                             owner);
    // Messages name files and texts from outside (packages, the online
    // index): never read as markup.
    box->setTextFormat(Qt::PlainText);
    // Modal to the window that asked, which stays in front of the others.
    if (owner)
        box->setWindowModality(Qt::WindowModal);
    // A window of the program kept on top (the online window, the unit
    // converter, a download) would cover the box: it is kept on top too.
    const QWidgetList windows = QApplication::topLevelWidgets();
    // All visible top-level widgets are checked, not only the owner, so any stay-on-top window of
    // the program keeps the box on top too.
    const bool onTopShown = std::any_of(windows.cbegin(), windows.cend(), [](const QWidget *w) {
        return w->isVisible() && (w->windowFlags() & Qt::WindowStaysOnTopHint);
    });
    if (onTopShown)
        box->setWindowFlag(Qt::WindowStaysOnTopHint);
    // Only the buttons that were asked for exist, and the null checks skip the rest. The "&" marks
    // each button's shortcut letter.
    if (auto *b = box->button(QMessageBox::Yes))
        b->setText(u"&Evet"_s);
    if (auto *b = box->button(QMessageBox::No))
        b->setText(u"&Hayır"_s);
    if (auto *b = box->button(QMessageBox::Cancel))
        b->setText(u"&Vazgeç"_s);
    if (auto *b = box->button(QMessageBox::Ok))
        b->setText(u"Tamam"_s);
    return box;
}

void QtDialogs::showInfo(const QString &text)
{
    ask(m_parent, QMessageBox::Information, text, QMessageBox::Ok);
}

void QtDialogs::showError(const QString &text)
{
    ask(m_parent, QMessageBox::Critical, text, QMessageBox::Ok);
}

bool QtDialogs::askYesNo(const QString &text)
{
    // Only Yes gives true; any other way of closing the box gives false.
    return ask(m_parent, QMessageBox::Question, text,
               QMessageBox::Yes | QMessageBox::No)
           == QMessageBox::Yes;
}

Dialogs::Answer QtDialogs::askYesNoCancel(const QString &text)
{
    switch (ask(m_parent, QMessageBox::Question, text,
                QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel)) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    // Anything other than Yes or No, including closing the box, counts as Cancel.
    default:
        return Answer::Cancel;
    }
}

std::optional<QString> QtDialogs::inputText(const QString &caption, const QString &prompt,
                                            const QString &initial)
{
    bool ok = false;
    const QString text =
        QInputDialog::getText(ownerWindow(m_parent), caption, prompt, QLineEdit::Normal, initial, &ok);
    // ok is false only when the user cancels. An accepted empty text comes back as an empty
    // string, not as no answer.
    if (!ok)
        return std::nullopt;
    return text;
}

QString QtDialogs::qtFilter(const QString &filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    // Parts are read in pairs of description and patterns, and an unpaired last part is dropped:
    // "Text|*.a;*.b|Other" gives "Text (*.a *.b)". An empty filter gives an empty Qt filter.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        out << u"%1 (%2)"_s.arg(parts[i], patterns);
    }
    return out.join(u";;"_s);
}

std::optional<QString> QtDialogs::openFile(const QString &caption, const QString &startFolder,
                                           const QString &filter)
{
    const QString f = QFileDialog::getOpenFileName(ownerWindow(m_parent), caption, startFolder, qtFilter(filter));
    // An empty name means the dialog was cancelled.
    if (f.isEmpty())
        return std::nullopt;
    return f;
}

std::optional<QString> QtDialogs::saveFile(const QString &caption, const QString &startPath,
                                           const QString &filter, const QString &defaultExtension)
{
    QFileDialog dlg(ownerWindow(m_parent), caption, startPath, qtFilter(filter));
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    // The suffix is added when the user types a name that has none.
    dlg.setDefaultSuffix(defaultExtension);
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return std::nullopt;
    return dlg.selectedFiles().constFirst();
}

std::optional<QString> QtDialogs::chooseFolder(const QString &caption, const QString &prompt,
                                               const QString &startFolder)
{
    // With no caption, the prompt also serves as the window title; it labels the look-in field as
    // well.
    QFileDialog dlg(ownerWindow(m_parent), caption.isEmpty() ? prompt : caption, startFolder);
    dlg.setFileMode(QFileDialog::Directory);
    dlg.setOption(QFileDialog::ShowDirsOnly);
    dlg.setLabelText(QFileDialog::LookIn, prompt);
    // Cancelling, or accepting with nothing selected, gives no folder.
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return std::nullopt;
    return dlg.selectedFiles().constFirst();
}
