#include "poolcalc/ui/groupchooserdialog.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

GroupChooserDialog::GroupChooserDialog(QWidget *parent) : QDialog(parent)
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

    connect(lbGruplar, &QListWidget::itemDoubleClicked, this,
            &GroupChooserDialog::lbGruplarDblClick);
    connect(lbGruplar, &QListWidget::itemSelectionChanged, this,
            &GroupChooserDialog::updateButtons);
    connect(btnTamam, &QPushButton::clicked, this, &GroupChooserDialog::btnTamamClick);
    connect(btnVazgec, &QPushButton::clicked, this, &QDialog::reject);
    updateButtons();
}

void GroupChooserDialog::setGroups(const QStringList &names, int current)
{
    lbGruplar->clear();
    lbGruplar->addItems(names);
    if (current >= 0 && current < names.size())
        lbGruplar->setCurrentRow(current);
    updateButtons();
}

std::optional<int> GroupChooserDialog::selectedIndex() const
{
    const QList<QListWidgetItem *> items = lbGruplar->selectedItems();
    if (items.isEmpty())
        return std::nullopt;
    return lbGruplar->row(items.first());
}

std::optional<int> GroupChooserDialog::choose(const QStringList &names, int current,
                                              QWidget *parent)
{
    GroupChooserDialog window(parent);
    window.setGroups(names, current);
    if (window.exec() != QDialog::Accepted)
        return std::nullopt;
    return window.selectedIndex();
}

void GroupChooserDialog::lbGruplarDblClick()
{
    btnTamamClick();
}

void GroupChooserDialog::btnTamamClick()
{
    if (selectedIndex())
        accept();
}

void GroupChooserDialog::updateButtons()
{
    btnTamam->setEnabled(selectedIndex().has_value());
}
