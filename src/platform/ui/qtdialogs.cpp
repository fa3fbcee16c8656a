#include "platform/ui/qtdialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

namespace {

QString displayText(const QString &text)
{
    return QString(text).replace(QLatin1String("\r\n"), QLatin1String("\n"));
}

QMessageBox::StandardButton ask(QWidget *parent, QMessageBox::Icon icon, const QString &title,
                                const QString &text, QMessageBox::StandardButtons buttons)
{
    QMessageBox box(icon, title, displayText(text), buttons, parent);
    if (auto *b = box.button(QMessageBox::Yes))
        b->setText(QStringLiteral("&Evet"));
    if (auto *b = box.button(QMessageBox::No))
        b->setText(QStringLiteral("&Hayır"));
    if (auto *b = box.button(QMessageBox::Cancel))
        b->setText(QStringLiteral("&Vazgeç"));
    if (auto *b = box.button(QMessageBox::Ok))
        b->setText(QStringLiteral("Tamam"));
    return QMessageBox::StandardButton(box.exec());
}

QString appTitle()
{
    const QString name = QApplication::applicationDisplayName();
    return name.isEmpty() ? QStringLiteral("ORVAK") : name;
}

} // namespace

void QtDialogs::showInfo(const QString &text)
{
    ask(m_parent, QMessageBox::Information, appTitle(), text, QMessageBox::Ok);
}

void QtDialogs::showError(const QString &text)
{
    ask(m_parent, QMessageBox::Critical, QStringLiteral("Hata"), text, QMessageBox::Ok);
}

bool QtDialogs::askYesNo(const QString &text)
{
    return ask(m_parent, QMessageBox::Question, QStringLiteral("Onay"), text,
               QMessageBox::Yes | QMessageBox::No)
           == QMessageBox::Yes;
}

Dialogs::Answer QtDialogs::askYesNoCancel(const QString &text)
{
    switch (ask(m_parent, QMessageBox::Question, QStringLiteral("Onay"), text,
                QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel)) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    default:
        return Answer::Cancel;
    }
}

std::optional<QString> QtDialogs::inputText(const QString &caption, const QString &prompt,
                                            const QString &initial)
{
    bool ok = false;
    const QString text =
        QInputDialog::getText(m_parent, caption, prompt, QLineEdit::Normal, initial, &ok);
    if (!ok)
        return std::nullopt;
    return text;
}

QString QtDialogs::qtFilter(const QString &filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        out << QStringLiteral("%1 (%2)").arg(parts[i], patterns);
    }
    return out.join(QLatin1String(";;"));
}

std::optional<QString> QtDialogs::openFile(const QString &caption, const QString &startFolder,
                                           const QString &filter)
{
    const QString f = QFileDialog::getOpenFileName(m_parent, caption, startFolder, qtFilter(filter));
    if (f.isEmpty())
        return std::nullopt;
    return f;
}

std::optional<QString> QtDialogs::saveFile(const QString &caption, const QString &startPath,
                                           const QString &filter, const QString &defaultExtension)
{
    QFileDialog dlg(m_parent, caption, startPath, qtFilter(filter));
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setDefaultSuffix(defaultExtension);
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return std::nullopt;
    return dlg.selectedFiles().constFirst();
}

std::optional<QString> QtDialogs::chooseFolder(const QString &caption, const QString &prompt,
                                               const QString &startFolder)
{
    QFileDialog dlg(m_parent, caption.isEmpty() ? prompt : caption, startFolder);
    dlg.setFileMode(QFileDialog::Directory);
    dlg.setOption(QFileDialog::ShowDirsOnly);
    dlg.setLabelText(QFileDialog::LookIn, prompt);
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return std::nullopt;
    return dlg.selectedFiles().constFirst();
}
