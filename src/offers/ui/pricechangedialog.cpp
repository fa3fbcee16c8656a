/*
 * Builds a modal form that edits a PriceChange: four exclusive choices of which prices change,
 * limit fields drawn over the runs of blanks inside the choice captions, a percentage and a raise
 * or lower list. The constructor loads the given settings and change() reads them back. Every
 * value edit or choice goes through updateEnabled, so the OK button follows
 * PriceChange::canConfirm. ask() fills the form from a function-local static and writes the form's
 * state back to it whether or not the user confirmed. The limit fields are children of their radio
 * buttons, and the event filter places them again whenever a button's size, visibility or font
 * changes.
 */
#include "offers/ui/pricechangedialog.h"

#include "offers/ui/numberfield.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace offers
{

namespace
{

// A "0.##" field from 0 to `maximum`.
NumberField *amountField(QWidget *parent, const QString &name, double maximum)
{
    auto *field = new NumberField(parent, name, 2);
    field->setRange(0, maximum);
    return field;
}

// Runs of two or more blanks mark where placeFields puts the limit fields: one run in the second
// and third captions, two in the fourth, none in the first. The single blank before "'DAN" in the
// third caption is not a field spot.
const char *const kChoiceCaptions[4] = {
    "TÜM ÜRÜNLERİN",
    "FİYATI                               €'DAN BÜYÜK ÜRÜNLERİN",
    "FİYATI                               € 'DAN KÜÇÜK ÜRÜNLERİN",
    "FİYATI                               İLE                                 € ARASINDA OLAN ÜRÜNLERİN"};

} // namespace

PriceChangeDialog::PriceChangeDialog(const PriceChange &initial, QWidget *parent) : QDialog(parent)
{
    setObjectName(u"TFFIYATAA"_s);
    setWindowTitle(u"Fiyat Arttır/Azalt"_s);

    auto *group = new QGroupBox(u" Hangi Ürünlerin Fiyatları Düzenlenecek "_s, this);
    group->setObjectName(u"RG"_s);
    auto *groupRows = new QVBoxLayout(group);
    // Index i is both the caption index and the PriceChange choice number. A click on a button
    // chooses it and moves the focus into its first field.
    for (int i = 0; i < 4; ++i) {
        choiceButtons[i] = new QRadioButton(QString::fromUtf8(kChoiceCaptions[i]), group);
        choiceButtons[i]->setObjectName(u"RG%1"_s.arg(i));
        groupRows->addWidget(choiceButtons[i]);
        connect(choiceButtons[i], &QRadioButton::clicked, this, [this, i] { choose(i, true); });
    }
    // Each field is parented to its radio button, so placeFields sets its geometry in button
    // coordinates and the field moves with the button.
    fromBox = amountField(choiceButtons[1], u"Ce1"_s, 1e9);
    upToBox = amountField(choiceButtons[2], u"ce2"_s, 1e9);
    rangeLowBox = amountField(choiceButtons[3], u"ce31"_s, 1e9);
    rangeHighBox = amountField(choiceButtons[3], u"ce32"_s, 1e9);
    // m_fields[0] stays empty because the first choice has no limits.
    m_fields[1] = {fromBox};
    m_fields[2] = {upToBox};
    m_fields[3] = {rangeLowBox, rangeHighBox};
    for (int i = 1; i < 4; ++i) {
        // Only buttons 1 to 3 get the filter, so placeFields is only handed a button that has at
        // least one field.
        choiceButtons[i]->installEventFilter(this);
        for (QDoubleSpinBox *field : m_fields[i]) {
            connect(field, &QDoubleSpinBox::valueChanged, this, &PriceChangeDialog::updateEnabled);
            // textEdited comes from the spin box's inner line edit and fires on typing only, not
            // on setValue, so loading the initial values never switches the choice; focus is left
            // where the user is typing.
            connect(field->findChild<QLineEdit *>(), &QLineEdit::textEdited, this,
                    [this, i] { choose(i, false); });
        }
    }

    auto *percentRow = new QHBoxLayout;
    percentRow->addWidget(new QLabel(u"FİYATLARINI  %"_s, this));
    percentBox = amountField(this, u"ceind"_s, 1000);
    percentRow->addWidget(percentBox);
    directionList = new QComboBox(this);
    directionList->setObjectName(u"cbInd"_s);
    directionList->addItems({u"ARTTIR"_s, u"AZALT"_s});
    percentRow->addWidget(directionList);
    percentRow->addStretch(1);
    connect(percentBox, &QDoubleSpinBox::valueChanged, this, &PriceChangeDialog::updateEnabled);

    // okButton must exist before the setValue calls below, because each valueChanged runs
    // updateEnabled, which enables or disables it.
    okButton = new QPushButton(u"&TAMAM"_s, this);
    okButton->setObjectName(u"btnTamam"_s);
    okButton->setDefault(true);
    cancelButton = new QPushButton(u"&Vazgeç"_s, this);
    cancelButton->setObjectName(u"btnVazgec"_s);
    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(okButton);
    buttons->addWidget(cancelButton);

    auto *main = new QVBoxLayout(this);
    main->addWidget(group);
    main->addLayout(percentRow);
    main->addLayout(buttons);

    fromBox->setValue(initial.from);
    upToBox->setValue(initial.upTo);
    rangeLowBox->setValue(initial.rangeLow);
    rangeHighBox->setValue(initial.rangeHigh);
    percentBox->setValue(initial.percent);
    directionList->setCurrentIndex(initial.lower ? 1 : 0);
    // The values are set first so that this final choose evaluates the complete loaded state. An
    // out-of-range choice is clamped: 7 becomes 3 and -1 becomes 0.
    choose(qBound(0, initial.choice, 3), false);
}

PriceChange PriceChangeDialog::change() const
{
    // Radio buttons in one group exclude each other, so at most one is checked; with none checked,
    // c.choice keeps PriceChange's default.
    PriceChange c;
    for (int i = 0; i < 4; ++i) {
        if (choiceButtons[i]->isChecked())
            c.choice = i;
    }
    c.from = fromBox->value();
    c.upTo = upToBox->value();
    c.rangeLow = rangeLowBox->value();
    c.rangeHigh = rangeHighBox->value();
    c.percent = percentBox->value();
    c.lower = directionList->currentIndex() == 1;
    return c;
}

PriceChange &PriceChangeDialog::remembered()
{
    // One settings object lasts for the whole program run and is shared by every call to ask.
    static PriceChange settings;
    return settings;
}

std::optional<PriceChange> PriceChangeDialog::ask(QWidget *parent)
{
    PriceChangeDialog dialog(remembered(), parent);
    const bool confirmed = dialog.exec() == QDialog::Accepted;
    // The form's state is stored even after Vazgeç or closing, so the next ask shows what was last
    // entered.
    remembered() = dialog.change();
    if (!confirmed || !remembered().canConfirm())
        return std::nullopt;
    return remembered();
}

void PriceChangeDialog::choose(int choice, bool focusField)
{
    choiceButtons[choice]->setChecked(true);
    // focusField is true for clicks only. Choice 0 has an empty list, so nothing gets focus.
    if (focusField && !m_fields[choice].isEmpty()) {
        m_fields[choice].first()->setFocus();
        // Selecting all lets a typed number replace the shown one at once.
        m_fields[choice].first()->selectAll();
    }
    updateEnabled();
}

void PriceChangeDialog::updateEnabled()
{
    okButton->setEnabled(change().canConfirm());
}

bool PriceChangeDialog::eventFilter(QObject *watched, QEvent *event)
{
    // Each of these events changes the button's size or the pixel width of its caption, which the
    // field positions are computed from.
    if ((event->type() == QEvent::Resize || event->type() == QEvent::Show ||
         event->type() == QEvent::FontChange)) {
        if (auto *button = qobject_cast<QRadioButton *>(watched))
            placeFields(button);
    }
    return QDialog::eventFilter(watched, event);
}

// Puts the limit fields over the runs of blanks in the caption of their choice.
void PriceChangeDialog::placeFields(QRadioButton *button)
{
    int choice = 0;
    while (choice < 4 && choiceButtons[choice] != button)
        ++choice;
    if (choice == 4)
        return;
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    // textLeft is where the style starts the caption text, after the radio indicator, and every
    // field position is measured from there.
    const int textLeft = button->style()->subElementRect(QStyle::SE_RadioButtonContents, &option,
                                                         button).left();
    const QFontMetrics metrics(button->font());
    const QString caption = button->text();
    qsizetype from = 0;
    for (QDoubleSpinBox *field : m_fields[choice]) {
        // Each field takes the next run of two or more blanks after the previous field's run. In
        // the fourth caption, rangeLowBox gets the first run and rangeHighBox the run after "İLE".
        const qsizetype start = caption.indexOf(u"  "_s, from);
        if (start < 0)
            break;
        qsizetype end = start;
        while (end < caption.size() && caption.at(end) == u' ')
            ++end;
        // The field starts one blank into the run and its width leaves one blank at the far end. A
        // run of 31 blanks starting at index 6 gives a left edge after 7 characters and a width of
        // 29 blanks, with a floor of 40 pixels.
        const int left = textLeft + metrics.horizontalAdvance(caption.left(start + 1));
        const int width = metrics.horizontalAdvance(caption.mid(start + 1, end - start - 2));
        // The field's height is capped at the button's height, and the field is centred on it
        // vertically.
        const int height = qMin(button->height(), field->sizeHint().height());
        field->setGeometry(left, (button->height() - height) / 2, qMax(width, 40), height);
        from = end;
    }
    // Raising the button's minimum height to the field's preferred height keeps later layouts tall
    // enough for the field.
    button->setMinimumHeight(m_fields[choice].first()->sizeHint().height());
}

} // namespace offers
