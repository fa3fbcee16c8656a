#include "offers/ui/documentpdfdialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

// Builds a dialog with one check box per document, an optional e-mail field and OK/Cancel. Each
// box's toggle calls refreshEnabled, which keeps OK enabled only while some box is ticked, or when
// no boxes were given. chosen() reports the ticked indexes and recipient() the trimmed address.
// The caller reads both after exec.
DocumentPdfDialog::DocumentPdfDialog(const QString &caption, const QList<Document> &documents,
                                     const std::optional<QString> &recipient, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(u"TFPDF"_s);
    setWindowTitle(caption);
    auto *column = new QVBoxLayout(this);
    if (!documents.isEmpty()) {
        auto *group = new QGroupBox(u"Belgeler"_s, this);
        auto *list = new QVBoxLayout(group);
        for (const Document &d : documents) {
            auto *box = new QCheckBox(d.caption, group);
            // A disabled document starts unticked even when asked to be ticked, so it can never be
            // chosen.
            box->setChecked(d.ticked && d.enabled);
            box->setEnabled(d.enabled);
            connect(box, &QCheckBox::toggled, this, &DocumentPdfDialog::refreshEnabled);
            list->addWidget(box);
            documentBoxes.append(box);
        }
        column->addWidget(group);
    }
    if (recipient) {
        auto *form = new QFormLayout;
        recipientEdit = new QLineEdit(*recipient, this);
        recipientEdit->setObjectName(u"edEposta"_s);
        recipientEdit->setMinimumWidth(260);
        form->addRow(u"Alıcının e-posta adresi"_s, recipientEdit);
        column->addLayout(form);
    }
    buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(u"Tamam"_s);
    buttons->button(QDialogButtonBox::Cancel)->setText(u"Vazgeç"_s);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    column->addWidget(buttons);
    // Wide enough for its caption in the title bar, beside the frame's buttons.
    setMinimumWidth(fontMetrics().horizontalAdvance(caption) + 160);
    // Run once after every box exists, so OK starts in step with the first ticks: with all
    // documents unticked it starts disabled.
    refreshEnabled();
}

QList<int> DocumentPdfDialog::chosen() const
{
    QList<int> out;
    // Index i matches the position in the given documents list, because the boxes were appended in
    // that order.
    for (int i = 0; i < documentBoxes.size(); ++i)
        if (documentBoxes.at(i)->isChecked())
            out.append(i);
    return out;
}

QString DocumentPdfDialog::recipient() const
{
    // Without a recipient at construction there is no field and the answer is empty.
    return recipientEdit ? recipientEdit->text().trimmed() : QString();
}

void DocumentPdfDialog::refreshEnabled()
{
    buttons->button(QDialogButtonBox::Ok)
        ->setEnabled(documentBoxes.isEmpty() || !chosen().isEmpty());
}
