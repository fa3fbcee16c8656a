/*
 * A modal dialog over a WorkLineEdit, which holds the line's values. showLine copies the edit's
 * values into the widgets, and takeFields copies the widgets back before a save or a close. The
 * buttons, F6 to F8 and the window's close all end in WorkLineEdit's save, cancel or requestClose.
 * The free functions pick the mechanical or electrical table, open the dialog on a row and report
 * a change by watching the table's `changed` signal while the dialog runs.
 */
#include "offers/ui/worklinedialog.h"

#include "foundation/store/memorytable.h"
#include "offers/ui/numberfield.h"
#include "poolcalc/calculationstate.h"

#include <QAbstractItemView>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>

using namespace Qt::StringLiterals;

namespace offers
{

namespace
{

// Stored texts break lines with "\r\n"; the memo with "\n".
QString memoText(const QString &stored)
{
    return QString(stored).replace(u"\r\n"_s, u"\n"_s);
}

QString storedText(const QString &memo)
{
    // Line breaks are first folded to "\n" so an existing "\r\n" is not doubled: "a\r\nb\nc"
    // becomes "a\nb\nc", then "a\r\nb\r\nc".
    return QString(memo).replace(u"\r\n"_s, u"\n"_s).replace(u"\n"_s, u"\r\n"_s);
}

} // namespace

WorkLineDialog::WorkLineDialog(MemoryTable &table, WorkLines lines, int row,
                               const PriceSettings &prices, QWidget *parent)
    : QDialog(parent), m_edit(table, lines, row, prices)
{
    setObjectName(u"TFMEKELK"_s);
    setWindowTitle(m_edit.title());
    auto *form = new QFormLayout(this);

    descriptionEdit = new QPlainTextEdit(this);
    descriptionEdit->setObjectName(u"TANIM"_s);
    descriptionEdit->setTabChangesFocus(true);
    // Room for four text lines plus 12 pixels for the frame.
    descriptionEdit->setFixedHeight(descriptionEdit->fontMetrics().lineSpacing() * 4 + 12);
    descriptionEdit->setMinimumWidth(380);
    form->addRow(u"Tanımı"_s, descriptionEdit);
    quantityBox = new NumberField(this, u"MIKTAR"_s, 2);
    form->addRow(u"Miktar"_s, quantityBox);
    unitEdit = new QLineEdit(this);
    unitEdit->setObjectName(u"BIRIM"_s);
    // The same limit that WorkLineEdit::setValues cuts the unit to.
    unitEdit->setMaxLength(WorkLineEdit::kUnitLength);
    form->addRow(u"Birim"_s, unitEdit);
    priceBox = new NumberField(this, u"ceFiyat"_s, 2);
    priceLabel = new QLabel(m_edit.priceCaption(), this);
    priceLabel->setObjectName(u"lbFiyat"_s);
    form->addRow(priceLabel, priceBox);
    vatBox = new NumberField(this, u"KDV"_s, 2);
    form->addRow(u"KDV (%)"_s, vatBox);

    const DiscountRow discount = makeDiscountRow(this, u"INDIRIM"_s, u"INDTUR"_s);
    QWidget *discountRow = discount.row;
    discountBox = discount.amount;
    discountKindList = discount.kind;
    auto *discountLabel = new QLabel(u"İndirim"_s, this);
    form->addRow(discountLabel, discountRow);
    // Label and row are hidden together when discounts do not go on the lines. takeFields still
    // reads their values.
    discountLabel->setVisible(m_edit.discountsShown());
    discountRow->setVisible(m_edit.discountsShown());

    weightBox = new NumberField(this, u"AGIRLIK"_s, 3);
    form->addRow(u"Ağırlık (Kg)"_s, weightBox);
    volumeBox = new NumberField(this, u"HACIM"_s, 3);
    form->addRow(u"Hacim (m³)"_s, volumeBox);

    saveButton = new QPushButton(u"&Kaydet"_s, this);
    saveButton->setObjectName(u"btnKaydet"_s);
    saveButton->setToolTip(u"F6"_s);
    cancelButton = new QPushButton(u"&Vazgeç"_s, this);
    cancelButton->setObjectName(u"btnVazgec"_s);
    cancelButton->setToolTip(u"F7"_s);
    exitButton = new QPushButton(u"Çıkış"_s, this);
    exitButton->setObjectName(u"btnCikis"_s);
    exitButton->setToolTip(u"F8"_s);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton *b : {saveButton, cancelButton, exitButton}) {
        // With auto-default off, Enter never presses a button; the event filter turns Enter into a
        // move to the next field.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    form->addRow(buttons);
    // The dialog takes its layout's size, so hiding the discount row shrinks it.
    form->setSizeConstraint(QLayout::SetFixedSize);

    connect(saveButton, &QPushButton::clicked, this, &WorkLineDialog::saveClicked);
    connect(cancelButton, &QPushButton::clicked, this, &WorkLineDialog::cancelClicked);
    connect(exitButton, &QPushButton::clicked, this, &WorkLineDialog::exitClicked);
    // Each function key calls the same handler as its button. The window context makes the keys
    // work from any field.
    const struct {
        Qt::Key key;
        void (WorkLineDialog::*handler)();
    } keys[] = {{Qt::Key_F6, &WorkLineDialog::saveClicked},
                {Qt::Key_F7, &WorkLineDialog::cancelClicked},
                {Qt::Key_F8, &WorkLineDialog::exitClicked}};
    for (const auto &k : keys) {
        auto *shortcut = new QShortcut(QKeySequence(k.key), this);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, k.handler);
    }
    // The typed price is converted only when the field is left, not on each keystroke.
    connect(priceBox, &QDoubleSpinBox::editingFinished, this, &WorkLineDialog::priceLeft);
    // As in the line edit dialog, a percentage is at most 100.
    connect(discountKindList, &QComboBox::currentIndexChanged, this, [this](int kind) {
        // QDoubleSpinBox clamps its value when the maximum drops. A value of 250 thus becomes 100
        // when kind 0 (percent) is chosen after the conversion.
        discountBox->setValue(discountForKind(discountBox->value(), kind));
        discountBox->setMaximum(kind == 0 ? 100 : 1e12);
    });
    connect(descriptionEdit, &QPlainTextEdit::textChanged, this,
            &WorkLineDialog::limitDescription);
    // Every field goes through eventFilter, so Enter moves on from each of them.
    for (QWidget *w : std::initializer_list<QWidget *>{descriptionEdit, quantityBox, unitEdit,
                                                       priceBox, vatBox, discountBox,
                                                       discountKindList, weightBox, volumeBox})
        w->installEventFilter(this);
    // Called last, once every widget it fills exists.
    showLine();
}

void WorkLineDialog::showLine()
{
    const LineEditValues v = m_edit.values();
    {
        // Blocked so that limitDescription does not run on the stored text being shown.
        const QSignalBlocker block(descriptionEdit);
        descriptionEdit->setPlainText(memoText(m_edit.description()));
    }
    quantityBox->setValue(v.quantity);
    unitEdit->setText(v.unit);
    priceBox->setValue(v.price);
    vatBox->setValue(v.vatRate);
    // Any stored kind outside 0..1 is shown as the nearest of the two entries.
    discountKindList->setCurrentIndex(qBound(0, v.discountKind, 1));
    // The maximum is set before the value, so a currency discount of 250 is not clamped to the
    // previous percentage maximum of 100.
    discountBox->setMaximum(v.discountKind == 0 ? 100 : 1e12);
    discountBox->setValue(v.discount);
    weightBox->setValue(v.weight);
    volumeBox->setValue(v.volume);
}

void WorkLineDialog::takeFields()
{
    // The price field is converted first. setValues ignores the price, so starting from the edit's
    // values keeps whatever typePrice accepted.
    priceLeft();
    m_edit.setDescription(storedText(descriptionEdit->toPlainText()));
    LineEditValues v = m_edit.values();
    v.quantity = quantityBox->value();
    v.unit = unitEdit->text();
    v.vatRate = vatBox->value();
    v.discount = discountBox->value();
    v.discountKind = discountKindList->currentIndex();
    v.weight = weightBox->value();
    v.volume = volumeBox->value();
    m_edit.setValues(v);
}

void WorkLineDialog::priceLeft()
{
    // When the edit refuses the price, the box shows the last accepted price again, with its
    // signals blocked while it is reset.
    if (!m_edit.typePrice(priceBox->value())) {
        const QSignalBlocker block(priceBox);
        priceBox->setValue(m_edit.values().price);
    }
}

void WorkLineDialog::limitDescription()
{
    const QString text = descriptionEdit->toPlainText();
    // The length is counted in stored form, where each line break is two characters. 249 letters
    // plus one break are 250 in the memo but 251 stored, so the text is cut to its first 250
    // stored characters.
    if (storedText(text).size() <= WorkLineEdit::kDescriptionLength)
        return;
    const QSignalBlocker block(descriptionEdit);
    descriptionEdit->setPlainText(
        memoText(storedText(text).left(WorkLineEdit::kDescriptionLength)));
    // Resetting the text moves the cursor to the start, so it is put back at the end where the
    // typing went on.
    descriptionEdit->moveCursor(QTextCursor::End);
}

void WorkLineDialog::saveClicked()
{
    takeFields();
    // After a successful save the fields show the line as reloaded from the table.
    if (m_edit.save())
        showLine();
}

void WorkLineDialog::cancelClicked()
{
    m_edit.cancel();
    showLine();
}

void WorkLineDialog::exitClicked()
{
    close();
}

// Esc goes through close(), so unsaved changes are asked about as with "Çıkış".
void WorkLineDialog::reject()
{
    close();
}

void WorkLineDialog::closeEvent(QCloseEvent *event)
{
    // Once a close has been accepted, any further close event passes without asking again.
    if (m_closing) {
        event->accept();
        return;
    }
    takeFields();
    // With Cancel, or a failed save after Yes, the fields show the edit's state again and the
    // dialog stays open.
    if (!m_edit.requestClose()) {
        showLine();
        event->ignore();
        return;
    }
    m_closing = true;
    event->accept();
    // Ends exec() with Rejected; the table changes themselves are tracked by the caller.
    QDialog::reject();
}

bool WorkLineDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Enter with Ctrl or Alt, and Shift+Enter in the description, pass on to the widget
        // unchanged.
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        // Shift+Enter breaks a line of the text; Enter moves on.
        const bool lineBreak = watched == descriptionEdit && (key->modifiers() & Qt::ShiftModifier);
        if (enter && !lineBreak && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            // While a combo box's list is open, Enter picks the item instead of moving on.
            if (auto *combo = qobject_cast<QComboBox *>(watched);
                combo && combo->view() && combo->view()->isVisible())
                return QDialog::eventFilter(watched, event);
            focusNextChild();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

MemoryTable &workLineTable(WorkLines lines)
{
    // Mechanical lines use TBMEKANIK; every other kind uses TBELK.
    return lines == WorkLines::Mechanical ? memoryTables().TBMEKANIK : memoryTables().TBELK;
}

bool openWorkLineDialog(pool::CalculationState &state, WorkLines lines, int row, QWidget *parent)
{
    MemoryTable &table = workLineTable(lines);
    // An out-of-range row leaves the current record alone, and WorkLineEdit treats it as adding:
    // row 99 of a 5-row table opens a new line.
    if (row >= 0 && row < table.recordCount())
        table.setRecNo(row);
    bool saved = false;
    // `saved` is a local captured by reference, so the connection, which has no context object, is
    // removed before the function returns.
    const QMetaObject::Connection watch =
        QObject::connect(&table, &MemoryTable::changed, [&saved] { saved = true; });
    WorkLineDialog dialog(table, lines, row, PriceSettings::fromCalculation(state), parent);
    dialog.exec();
    QObject::disconnect(watch);
    return saved;
}

bool editWorkLine(pool::CalculationState &state, WorkLines lines, int number, QWidget *parent)
{
    // `number` counts from 1: 0 or a number above the record count returns false without a dialog;
    // number 3 opens row 2.
    if (number < 1 || number > workLineTable(lines).recordCount())
        return false;
    return openWorkLineDialog(state, lines, number - 1, parent);
}

} // namespace offers
