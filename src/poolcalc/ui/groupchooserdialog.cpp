/*
 * A modal dialog that lists group names for a single choice. setGroups fills the list.
 * updateButtons keeps OK enabled only while an entry is selected. okClicked, reached by the OK
 * button or a double click, accepts only when there is a selection. choose wraps the whole run and
 * returns the chosen row, or none when the dialog was cancelled or closed.
 */
#include "poolcalc/ui/groupchooserdialog.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

GroupChooserDialog::GroupChooserDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(u"TFGrupSec"_s);
    setWindowTitle(u"Grup Seç"_s);
    setModal(true);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    groupList = new QListWidget(this);
    groupList->setObjectName(u"lbGruplar"_s);
    groupList->setSelectionMode(QAbstractItemView::SingleSelection);

    okButton = new QPushButton(u"&TAMAM"_s, this);
    okButton->setObjectName(u"btnTamam"_s);
    okButton->setDefault(true);
    cancelButton = new QPushButton(u"&Vazgeç"_s, this);
    cancelButton->setObjectName(u"btnVazgec"_s);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(okButton);
    buttons->addWidget(cancelButton);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(groupList, 1);
    layout->addLayout(buttons);
    resize(360, 420);

    connect(groupList, &QListWidget::itemDoubleClicked, this,
            &GroupChooserDialog::lbGruplarDblClick);
    connect(groupList, &QListWidget::itemSelectionChanged, this,
            &GroupChooserDialog::updateButtons);
    connect(okButton, &QPushButton::clicked, this, &GroupChooserDialog::okClicked);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    // Called once here so OK starts disabled while the list is still empty.
    updateButtons();
}

void GroupChooserDialog::setGroups(const QStringList &names, int current)
{
    groupList->clear();
    groupList->addItems(names);
    // In single-selection mode, setting the current row also selects it. An out-of-range current
    // leaves nothing selected and OK disabled.
    if (current >= 0 && current < names.size())
        groupList->setCurrentRow(current);
    updateButtons();
}

std::optional<int> GroupChooserDialog::selectedIndex() const
{
    // Read from the selection rather than the current row, so an entry that is current but not
    // selected counts as none.
    const QList<QListWidgetItem *> items = groupList->selectedItems();
    if (items.isEmpty())
        return std::nullopt;
    return groupList->row(items.first());
}

std::optional<int> GroupChooserDialog::choose(const QStringList &names, int current,
                                              QWidget *parent)
{
    // The dialog lives on the stack; its selection is read after exec returns and before the
    // dialog is destroyed.
    GroupChooserDialog window(parent);
    window.setGroups(names, current);
    if (window.exec() != QDialog::Accepted)
        return std::nullopt;
    return window.selectedIndex();
}

void GroupChooserDialog::lbGruplarDblClick()
{
    okClicked();
}

void GroupChooserDialog::okClicked()
{
    // Checked here again because lbGruplarDblClick calls this directly, without going through the
    // button's enabled state.
    if (selectedIndex())
        accept();
}

void GroupChooserDialog::updateButtons()
{
    okButton->setEnabled(selectedIndex().has_value());
}
