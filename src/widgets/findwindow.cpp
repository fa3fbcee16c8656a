/*
 * A non-modal search dialog and a free search helper. The "Bul" button reads the text field and
 * the case check box and passes them, with the viewer the dialog was last opened for, to
 * findInPage. findInPage asks that viewer to search and tells the user when nothing matched. One
 * dialog is shared through findWindow(), which creates it on first use; setFindWindow lets
 * start-up put another in its place. The viewer is held by a QPointer, so a viewer destroyed after
 * openFor reads as null.
 */
#include "widgets/findwindow.h"

#include "platform/dialogs.h"
#include "widgets/htmlviewer.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

bool findInPage(const QString &text, bool caseSensitive, HtmlViewer *viewer)
{
    // A null viewer (none given, or destroyed since openFor) returns false without any message.
    if (!viewer)
        return false;
    if (viewer->findText(text, caseSensitive))
        return true;
    dialogs().showInfo(u"\"%1\" bulunamadı."_s.arg(text));
    return false;
}

FindWindow::FindWindow(QWidget *parent) : QDialog(parent)
{
    setObjectName("TFARAFORM");
    setWindowTitle(u"Bul"_s);
    setModal(false);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    auto *label = new QLabel(u"Aranan"_s, this);
    searchText = new QLineEdit(this);
    label->setBuddy(searchText);
    matchCaseBox = new QCheckBox(u"Büyük/küçük harfe duyarlı"_s, this);
    findButton = new QPushButton(u"Bul"_s, this);
    cancelButton = new QPushButton(u"Vazgeç"_s, this);
    findButton->setDefault(true);
    findButton->setAutoDefault(true);
    cancelButton->setAutoDefault(false);

    auto *row = new QHBoxLayout;
    row->addWidget(label);
    row->addWidget(searchText, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(matchCaseBox, 1);
    buttons->addWidget(findButton);
    buttons->addWidget(cancelButton);
    auto *main = new QVBoxLayout(this);
    main->addLayout(row);
    main->addLayout(buttons);
    // The width is at least 380 pixels and the height is what the layout asks for; fixing the size
    // means the user cannot resize the dialog.
    setFixedSize(sizeHint().expandedTo(QSize(380, 0)));

    connect(findButton, &QPushButton::clicked, this, &FindWindow::findNext);
    connect(cancelButton, &QPushButton::clicked, this, &FindWindow::cancel);
    // Enter in the field presses "Bul", the default button.
}

void FindWindow::openFor(HtmlViewer *viewer)
{
    // A window that is already visible is closed before the viewer is swapped, and is shown again
    // below.
    if (isVisible())
        close();
    m_viewer = viewer;
    // Only a parentless window is centred over the viewer's top-level window; a dialog with a
    // parent keeps the placement Qt gives it.
    if (parentWidget() == nullptr && viewer)
        move(viewer->window()->geometry().center() - rect().center());
    show();
    raise();
    activateWindow();
    searchText->setFocus();
}

void FindWindow::findNext()
{
    findInPage(searchText->text(), matchCaseBox->isChecked(), m_viewer);
}

void FindWindow::cancel()
{
    close();
}

void FindWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Focus is set on every showing, not only through openFor.
    searchText->setFocus();
}

namespace
{
QPointer<FindWindow> g_findWindow;
}

FindWindow &findWindow()
{
    // The QPointer turns null when the window is destroyed, so the next call creates a fresh one
    // without a parent.
    if (!g_findWindow)
        g_findWindow = new FindWindow;
    return *g_findWindow;
}

void setFindWindow(FindWindow *window)
{
    // The previous shared window is only dropped from the pointer here, not deleted.
    g_findWindow = window;
}
