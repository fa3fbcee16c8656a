/*
 * A non-modal find dialog plus one shared instance of it. findInPage asks the viewer to find the
 * text and shows an info message naming the text when nothing matches. btnBulClick passes the
 * field's text and the case box to it for the viewer last given to openFor. The shared window sits
 * in a guarded pointer: findWindow creates a parentless one on first use, and setFindWindow can
 * replace it.
 */
#include "catalogue/ui/findform.h"

#include "catalogue/ui/htmlviewer.h"
#include "platform/dialogs.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

bool findInPage(const QString &text, bool caseSensitive, HtmlViewer *viewer)
{
    // No search and no message without a viewer, including when the guarded m_viewer has cleared
    // because its viewer was destroyed.
    if (!viewer)
        return false;
    if (viewer->findText(text, caseSensitive))
        return true;
    dialogs().showInfo(QStringLiteral("\"%1\" bulunamadı.").arg(text));
    return false;
}

TFARAFORM::TFARAFORM(QWidget *parent) : QDialog(parent)
{
    setObjectName("TFARAFORM");
    setWindowTitle(QStringLiteral("Bul"));
    setModal(false);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    auto *label = new QLabel(QStringLiteral("Aranan"), this);
    edAranan = new QLineEdit(this);
    label->setBuddy(edAranan);
    cbBuyukKucuk = new QCheckBox(QStringLiteral("Büyük/küçük harfe duyarlı"), this);
    btnBul = new QPushButton(QStringLiteral("Bul"), this);
    btnVazgec = new QPushButton(QStringLiteral("Vazgeç"), this);
    btnBul->setDefault(true);
    btnBul->setAutoDefault(true);
    btnVazgec->setAutoDefault(false);

    auto *row = new QHBoxLayout;
    row->addWidget(label);
    row->addWidget(edAranan, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(cbBuyukKucuk, 1);
    buttons->addWidget(btnBul);
    buttons->addWidget(btnVazgec);
    auto *main = new QVBoxLayout(this);
    main->addLayout(row);
    main->addLayout(buttons);
    // At least 380 pixels wide, as high as the layout needs, and fixed so it cannot be resized.
    setFixedSize(sizeHint().expandedTo(QSize(380, 0)));

    connect(btnBul, &QPushButton::clicked, this, &TFARAFORM::btnBulClick);
    connect(btnVazgec, &QPushButton::clicked, this, &TFARAFORM::btnVazgecClick);
    // Enter in the field presses "Bul", the default button.
}

void TFARAFORM::openFor(HtmlViewer *viewer)
{
    // Closing a shown window first makes show() below run the show event again, which puts the
    // focus back in the field.
    if (isVisible())
        close();
    m_viewer = viewer;
    // Only a parentless window is centred over the viewer's top-level window.
    if (parentWidget() == nullptr && viewer)
        move(viewer->window()->geometry().center() - rect().center());
    show();
    raise();
    activateWindow();
    edAranan->setFocus();
}

void TFARAFORM::btnBulClick()
{
    findInPage(edAranan->text(), cbBuyukKucuk->isChecked(), m_viewer);
}

void TFARAFORM::btnVazgecClick()
{
    close();
}

void TFARAFORM::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    edAranan->setFocus();
}

namespace
{
QPointer<TFARAFORM> g_findWindow;
}

TFARAFORM &findWindow()
{
    if (!g_findWindow)
        g_findWindow = new TFARAFORM;
    return *g_findWindow;
}

void setFindWindow(TFARAFORM *window)
{
    g_findWindow = window;
}
