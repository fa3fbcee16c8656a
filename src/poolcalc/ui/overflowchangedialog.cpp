/*
 * Lists the overflow arrangement texts as exclusive radio buttons with the entry at index current
 * checked; choose() runs the dialog modally and returns the checked index on OK, or nothing
 * otherwise. Button ids and positions in options both equal the text index, so choice() needs no
 * mapping.
 */
#include "poolcalc/ui/overflowchangedialog.h"

#include "poolcalc/layoutchange.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

OverflowChangeDialog::OverflowChangeDialog(int current, QWidget *parent) : QDialog(parent)
{
    setObjectName(u"TFTASMA"_s);
    setWindowTitle(u"Taşma Sistemi Değiştir"_s);
    auto *layout = new QVBoxLayout(this);
    auto *box = new QGroupBox(this);
    auto *boxLayout = new QVBoxLayout(box);
    auto *group = new QButtonGroup(this);
    const QStringList &texts = pool::overflowArrangementTexts();
    // A current outside the list leaves every option unchecked; choice() then gives -1 and
    // choose() returns nothing even on OK, unless the user picks one.
    for (int i = 0; i < texts.size(); ++i) {
        auto *option = new QRadioButton(texts.at(i), box);
        option->setChecked(i == current);
        group->addButton(option, i);
        boxLayout->addWidget(option);
        options.append(option);
    }
    layout->addWidget(box);
    auto *buttons = new QHBoxLayout;
    okButton = new QPushButton(u"&TAMAM"_s, this);
    cancelButton = new QPushButton(u"&Vazgeç"_s, this);
    okButton->setDefault(true);
    buttons->addStretch(1);
    buttons->addWidget(okButton);
    buttons->addWidget(cancelButton);
    layout->addLayout(buttons);
    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

int OverflowChangeDialog::choice() const
{
    for (int i = 0; i < options.size(); ++i) {
        if (options.at(i)->isChecked())
            return i;
    }
    return -1;
}

std::optional<int> OverflowChangeDialog::choose(int current, QWidget *parent)
{
    OverflowChangeDialog dialog(current, parent);
    if (dialog.exec() != QDialog::Accepted || dialog.choice() < 0)
        return std::nullopt;
    return dialog.choice();
}
