/*
 * Shows group names in a single-selection list inside a modal dialog. setGroups loads the names
 * and an initial row. updateButtons ties the enabled state of btnTamam to there being a selection.
 * btnTamamClick, which a double click also calls, accepts only then. choose builds the dialog,
 * runs it, and returns the selected row, or none when the dialog ends any way other than accepted.
 */
#include "poolcalc/ui/grupsec.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TFGrupSec::TFGrupSec(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TFGrupSec"));
    setWindowTitle(QStringLiteral("Grup Seç"));
    setModal(true);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    lbGruplar = new QListWidget(this);
    lbGruplar->setObjectName(QStringLiteral("lbGruplar"));
    lbGruplar->setSelectionMode(QAbstractItemView::SingleSelection);

    btnTamam = new QPushButton(QStringLiteral("&TAMAM"), this);
    btnTamam->setObjectName(QStringLiteral("btnTamam"));
    btnTamam->setDefault(true);
    btnVazgec = new QPushButton(QStringLiteral("&Vazgeç"), this);
    btnVazgec->setObjectName(QStringLiteral("btnVazgec"));

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnTamam);
    buttons->addWidget(btnVazgec);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lbGruplar, 1);
    layout->addLayout(buttons);
    resize(360, 420);

    connect(lbGruplar, &QListWidget::itemDoubleClicked, this, &TFGrupSec::lbGruplarDblClick);
    connect(lbGruplar, &QListWidget::itemSelectionChanged, this, &TFGrupSec::updateButtons);
    connect(btnTamam, &QPushButton::clicked, this, &TFGrupSec::btnTamamClick);
    connect(btnVazgec, &QPushButton::clicked, this, &QDialog::reject);
    // Run once at construction so btnTamam is disabled before any names are loaded.
    updateButtons();
}

void TFGrupSec::setGroups(const QStringList &names, int current)
{
    lbGruplar->clear();
    lbGruplar->addItems(names);
    // A valid current row is made current, which in single-selection mode also selects it;
    // otherwise no row is selected.
    if (current >= 0 && current < names.size())
        lbGruplar->setCurrentRow(current);
    updateButtons();
}

std::optional<int> TFGrupSec::selectedIndex() const
{
    const QList<QListWidgetItem *> items = lbGruplar->selectedItems();
    if (items.isEmpty())
        return std::nullopt;
    // Based on selectedItems rather than currentRow, so an entry that is only current gives none.
    return lbGruplar->row(items.first());
}

std::optional<int> TFGrupSec::choose(const QStringList &names, int current, QWidget *parent)
{
    // exec blocks until the dialog closes, and the stack object is still alive when selectedIndex
    // is read.
    TFGrupSec window(parent);
    window.setGroups(names, current);
    if (window.exec() != QDialog::Accepted)
        return std::nullopt;
    return window.selectedIndex();
}

void TFGrupSec::lbGruplarDblClick()
{
    // A double click takes the same path as the button, including its selection check.
    btnTamamClick();
}

void TFGrupSec::btnTamamClick()
{
    if (selectedIndex())
        accept();
}

void TFGrupSec::updateButtons()
{
    btnTamam->setEnabled(selectedIndex().has_value());
}
