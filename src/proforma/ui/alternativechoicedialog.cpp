/*
 * Shows the alternatives in a list with the first row selected; OK or a double-click accepts.
 * choose skips the dialog and returns 0 when there are fewer than two items, returns none on
 * cancel, and otherwise returns the selected row counted from 1.
 */
#include "proforma/ui/alternativechoicedialog.h"

#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

AlternativeChoiceDialog::AlternativeChoiceDialog(const QStringList &items, QWidget *parent)
    : QDialog(parent), m_alternativeList(new QListWidget(this))
{
    setObjectName(u"TFDEZSIS"_s);
    setWindowTitle(u"Alternatif Dezenfeksiyon Sistemleri"_s);
    m_alternativeList->addItems(items);
    if (!items.isEmpty())
        m_alternativeList->setCurrentRow(0);
    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(u"Tamam"_s, QDialogButtonBox::AcceptRole);
    buttons->addButton(u"Vazgeç"_s, QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_alternativeList, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_alternativeList);
    layout->addWidget(buttons);
}

int AlternativeChoiceDialog::choice() const
{
    // currentRow is -1 when no row is selected; clamping it makes the choice at least 1.
    return qMax(0, m_alternativeList->currentRow()) + 1;
}

std::optional<int> AlternativeChoiceDialog::choose(const QStringList &items, QWidget *parent)
{
    if (items.size() < 2)
        return 0;
    AlternativeChoiceDialog dialog(items, parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.choice();
}
