/*
 * A unit conversion window: the user picks a category and a source unit, then types a value, and
 * the list shows that value in every unit of the category. Tables are read from the data folder in
 * the chosen result order. selectCategory fills the unit combo and adds one result row per unit,
 * and compute rewrites those rows from units::convert. ValueEdit holds the number as a double,
 * shows it grouped while unfocused and plain while being edited, and emits valueChanged on every
 * change; digits typed elsewhere in the window are redirected into it. Result rows are painted in
 * columns lined up under the value field and unit combo, and a single window per program is kept
 * and brought up by F8.
 */
#include "units/ui/unitconversionwindow.h"

#include "foundation/appstate.h"
#include "foundation/numfmt.h"
#include "platform/dialogs.h"
#include "units/unitformat.h"
#include "widgets/signtile.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPointer>
#include <QRegularExpressionValidator>
#include <QShortcut>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace
{

// Result items carry three texts in custom roles, one for each painted column; the roles start
// above Qt::UserRole so they don't clash with Qt's own.
enum Roles { ValueRole = Qt::UserRole + 1, FullNameRole, DisplayNameRole };

QChar groupSeparator()
{
    return num::thousandSeparator();
}

// Pictures of the eight categories.
QPixmap categoryIcon(int category)
{
    // Both tables are indexed by category - 1, so the category passed in runs from 1 to 8.
    static const char *const symbols[] = {"m", "m²", "m³", "kg", "s", "°C", "Bq", "Pa"};
    static const QColor colours[] = {QColor(0, 90, 160),  QColor(0, 130, 90),  QColor(0, 120, 170),
                                     QColor(120, 80, 40), QColor(90, 60, 150), QColor(190, 50, 40),
                                     QColor(170, 140, 0), QColor(60, 100, 120)};
    const int fontPixels = category == 6 || category == 7 || category == 8 ? 12 : 14;
    return signTile({32, 1, 6, fontPixels}, colours[category - 1],
                    QString::fromUtf8(symbols[category - 1]));
}

// Category rows: the icon centred at the top, the caption centred below; the
// selected row on the window colour, the others in shadow colour with
// face-coloured text.
class CategoryDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *p, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        const bool selected = option.state & QStyle::State_Selected;
        const QPalette &pal = option.palette;
        p->save();
        p->fillRect(option.rect, selected ? pal.color(QPalette::Base) : pal.color(QPalette::Dark));
        const QPixmap icon = index.data(Qt::DecorationRole).value<QPixmap>();
        // The icon is centred horizontally, 4 px below the row's top. The caption sits 2 px under
        // the icon, which matches the 4 + 32 + 2 in sizeHint.
        const QPoint at(option.rect.center().x() - icon.width() / 2, option.rect.top() + 4);
        p->drawPixmap(at, icon);
        p->setPen(selected ? pal.color(QPalette::Text) : pal.color(QPalette::Button));
        const QRect text(option.rect.left(), at.y() + icon.height() + 2, option.rect.width(),
                         option.fontMetrics.height());
        p->drawText(text, Qt::AlignHCenter | Qt::AlignTop, index.data(Qt::DisplayRole).toString());
        p->restore();
    }
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const override
    {
        // The width follows the row's rect when it is known, and is 90 otherwise. The height is a
        // 4 px margin, the 32 px icon, a 2 px gap, one text line and 6 px below; with a 16 px font
        // that gives 60.
        return QSize(option.rect.width() > 0 ? option.rect.width() : 90,
                     4 + 32 + 2 + option.fontMetrics.height() + 6);
    }
};

// Result rows: value right-aligned under the value field, a grey rule, the
// full name under the source-unit list, a grey rule, the display name.
class ResultDelegate : public QStyledItemDelegate
{
public:
    ResultDelegate(UnitConversionWindow *window, QObject *parent)
        : QStyledItemDelegate(parent), m_window(window)
    {
    }
    void paint(QPainter *p, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        const QRect r = option.rect;
        const bool selected = option.state & QStyle::State_Selected;
        // Row i is the source unit when it matches the combo index, because selectCategory adds
        // combo items and result rows in the same order.
        const bool source = index.row() == m_window->fromUnit->currentIndex();
        QColor back, text, shortText;
        // Selection wins over the source mark, and the source mark wins over the alternating
        // stripes.
        if (selected) {
            back = Qt::black;
            text = Qt::white;
            shortText = Qt::yellow;
        } else if (source) {
            back = QColor(0, 128, 128); // teal
            text = Qt::white;
            shortText = Qt::white;
        } else if (index.row() % 2 == 0) {
            back = QColor(0xEE, 0xEE, 0xEE); // 15658734
            text = Qt::black;
            shortText = Qt::black;
        } else {
            back = Qt::white;
            text = Qt::black;
            shortText = Qt::red;
        }
        p->save();
        p->fillRect(r, back);
        // Column edges come from the live positions of the value field and the unit combo, so the
        // columns follow the layout when the window is resized.
        const int valueRight = r.left() + m_window->valueColumnWidth();
        const int nameX = r.left() + m_window->fullNameX();
        const int shortX = r.left() + m_window->displayNameX();
        p->setPen(text);
        p->drawText(QRect(r.left() + 2, r.top(), valueRight - r.left() - 6, r.height()),
                    Qt::AlignRight | Qt::AlignVCenter, index.data(ValueRole).toString());
        // A full name too long for its column is elided at the right; the display name gets no
        // elision.
        p->drawText(QRect(nameX + 4, r.top(), shortX - nameX - 8, r.height()),
                    Qt::AlignLeft | Qt::AlignVCenter,
                    option.fontMetrics.elidedText(index.data(FullNameRole).toString(),
                                                  Qt::ElideRight, shortX - nameX - 8));
        p->setPen(shortText);
        p->drawText(QRect(shortX + 4, r.top(), r.right() - shortX - 4, r.height()),
                    Qt::AlignLeft | Qt::AlignVCenter, index.data(DisplayNameRole).toString());
        p->setPen(Qt::gray);
        p->drawLine(valueRight, r.top(), valueRight, r.bottom());
        p->drawLine(nameX, r.top(), nameX, r.bottom());
        p->drawLine(shortX, r.top(), shortX, r.bottom());
        p->setPen(Qt::black);
        p->drawLine(r.left(), r.bottom(), r.right(), r.bottom());
        p->restore();
    }
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const override
    {
        // All rows share one height, which setUniformItemSizes lets the list rely on.
        return QSize(200, option.fontMetrics.height() + 5);
    }

private:
    UnitConversionWindow *m_window;
};

} // namespace

// ---- Value field -------------------------------------------------------------------------

ValueEdit::ValueEdit(QWidget *parent) : QLineEdit(parent)
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The separator is escaped because it may be a regular-expression metacharacter such as '.'.
    const QString dec = QRegularExpression::escape(QString(units::decimalSeparator()));
    setValidator(new QRegularExpressionValidator(
        QRegularExpression(u"(?=.{0,20}$)-?\\d*(%1\\d{0,10})?"_s.arg(dec)), this));
    // textEdited fires only on user edits, not on setText, so showFormatted and setValue don't
    // loop back into takeText.
    connect(this, &QLineEdit::textEdited, this, &ValueEdit::takeText);
    showFormatted();
}

void ValueEdit::setValue(double v)
{
    m_value = v;
    // While focused, the plain pattern with up to ten decimals is shown, so the user goes on
    // editing text the validator accepts.
    if (hasFocus())
        setText(QString(units::formatPattern(v, true, 10, units::decimalSeparator())));
    else
        showFormatted();
    // Emitted even when v equals the old value.
    Q_EMIT valueChanged();
}

void ValueEdit::startWith(QChar ch)
{
    setFocus(Qt::OtherFocusReason);
    // The point typed where the locale writes another separator starts a fraction.
    if (ch == QLatin1Char('.'))
        ch = units::decimalSeparator();
    // The typed character replaces the whole field, and the cursor is placed after it.
    setText(QString(ch));
    setCursorPosition(1);
    // takeText is called directly because setText does not emit textEdited.
    takeText(text());
}

void ValueEdit::takeText(const QString &text)
{
    long double v = 0;
    const QChar dec = units::decimalSeparator();
    const QString t = text.trimmed();
    // An empty text, a lone "-", a lone separator, and any text parseValue rejects all count as 0.
    // For example, typing "-" sets the value to 0 and still emits valueChanged.
    if (t.isEmpty() || t == u"-"_s || t == QString(dec) ||
        !units::parseValue(t, dec, groupSeparator(), &v))
        v = 0;
    m_value = double(v);
    Q_EMIT valueChanged();
}

void ValueEdit::focusInEvent(QFocusEvent *e)
{
    // Edited as the plain number; a character just typed into the field stays.
    if (text() == units::formatValueField(m_value, units::decimalSeparator(), groupSeparator()))
        setText(units::formatPattern(m_value, true, 10, units::decimalSeparator()));
    QLineEdit::focusInEvent(e);
}

void ValueEdit::focusOutEvent(QFocusEvent *e)
{
    // The base handler runs first, then the text is replaced by the grouped form.
    QLineEdit::focusOutEvent(e);
    showFormatted();
}

void ValueEdit::showFormatted()
{
    setText(units::formatValueField(m_value, units::decimalSeparator(), groupSeparator()));
}

// ---- The window --------------------------------------------------------------------------

UnitConversionWindow::UnitConversionWindow(QWidget *parent, const QString &dataFolder)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint),
      m_dataFolder(dataFolder.isEmpty() ? appState().dataFolder : dataFolder)
{
    setWindowTitle(u"Birim Dönüşümleri"_s);
    setObjectName(u"TFBIRIMDONUSUM"_s);

    categoryList = new QListWidget(this);
    categoryList->setObjectName(u"lbGrup"_s);
    categoryList->setItemDelegate(new CategoryDelegate(categoryList));
    categoryList->setFixedWidth(104);
    categoryList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    categoryList->setFrameShape(QFrame::NoFrame);
    // Categories are numbered from 1 in the units code, so list row r shows category r + 1.
    for (int c = 1; c <= units::CategoryCount; ++c) {
        auto *item = new QListWidgetItem(units::categoryNames().at(c - 1), categoryList);
        item->setData(Qt::DecorationRole, categoryIcon(c));
    }

    valueEdit = new ValueEdit(this);
    valueEdit->setObjectName(u"ceVal"_s);
    valueEdit->setFixedWidth(170);
    fromUnit = new QComboBox(this);
    fromUnit->setObjectName(u"ComboBox1"_s);
    fromUnit->setMinimumWidth(230);
    fromUnit->setMaxVisibleItems(24);
    scientificBox = new QCheckBox(u"Bilimsel"_s, this);
    scientificBox->setObjectName(u"cb"_s);
    scientificBox->setChecked(true);
    resultOrder = new QComboBox(this);
    resultOrder->setObjectName(u"ComboBox2"_s);
    resultOrder->addItems({u"Birime göre"_s, u"Büyüklüğe göre"_s});

    resultList = new QListWidget(this);
    resultList->setObjectName(u"lbSonuc"_s);
    resultList->setItemDelegate(new ResultDelegate(this, resultList));
    resultList->setUniformItemSizes(true);
    resultList->setFrameShape(QFrame::NoFrame);

    sourceNote = new QLabel(
        u"Dönüşüm katsayıları NITS, United States Department of Commerce National "
        u"of Standards and Technology, NITS Special Publications 811, 1995 Edition "
        u"adlı kaynaktan alınmıştır."_s,
        this);
    sourceNote->setObjectName(u"lblKaynak"_s);
    sourceNote->setWordWrap(true);

    auto *top = new QHBoxLayout;
    top->setContentsMargins(0, 0, 0, 0);
    top->addWidget(valueEdit);
    top->addWidget(fromUnit, 1);
    top->addWidget(scientificBox);
    top->addWidget(resultOrder);
    auto *right = new QVBoxLayout;
    right->setContentsMargins(0, 0, 0, 0);
    right->addLayout(top);
    right->addWidget(resultList, 1);
    auto *body = new QHBoxLayout;
    body->addWidget(categoryList);
    body->addLayout(right, 1);
    auto *outer = new QVBoxLayout(this);
    outer->addLayout(body, 1);
    outer->addWidget(sourceNote);
    resize(720, 520);

    // These are connected before the first category is selected below, so that selection already
    // runs through selectCategory.
    connect(categoryList, &QListWidget::currentRowChanged, this, [this] { categoryClicked(); });
    connect(fromUnit, &QComboBox::currentIndexChanged, this, [this] { fromUnitChanged(); });
    connect(valueEdit, &ValueEdit::valueChanged, this, [this] { valueEdited(); });
    connect(scientificBox, &QCheckBox::toggled, this, [this] { scientificToggled(); });
    connect(resultOrder, &QComboBox::currentIndexChanged, this, [this] { resultOrderChanged(); });
    connect(resultList, &QListWidget::itemDoubleClicked, this, [this] { resultDoubleClicked(); });

    // A digit or point typed anywhere goes to the value field.
    for (QWidget *w : {static_cast<QWidget *>(categoryList), static_cast<QWidget *>(fromUnit),
                       static_cast<QWidget *>(scientificBox), static_cast<QWidget *>(resultOrder),
                       static_cast<QWidget *>(resultList), static_cast<QWidget *>(this)})
        w->installEventFilter(this);

    // First category, then the tables of the first order.
    categoryList->setCurrentRow(0);
    resultOrder->setCurrentIndex(0);
    // The tables are first read here. The category selected just above is filled again from them,
    // because resultOrderChanged ends with selectCategory(m_category).
    resultOrderChanged();
}

int UnitConversionWindow::valueColumnWidth() const
{
    // All three measures are window x positions taken relative to the left edge of the result
    // list's viewport, so the delegate can add them to a row's left. This one is the value field's
    // right edge, where the value column ends.
    return valueEdit->mapTo(this, QPoint(valueEdit->width(), 0)).x() -
           resultList->viewport()->mapTo(this, QPoint(0, 0)).x();
}

int UnitConversionWindow::fullNameX() const
{
    return fromUnit->mapTo(this, QPoint(0, 0)).x() -
           resultList->viewport()->mapTo(this, QPoint(0, 0)).x();
}

int UnitConversionWindow::displayNameX() const
{
    return fromUnit->mapTo(this, QPoint(fromUnit->width(), 0)).x() -
           resultList->viewport()->mapTo(this, QPoint(0, 0)).x();
}

void UnitConversionWindow::categoryClicked()
{
    // A row of -1, which means no current row, is ignored.
    if (categoryList->currentRow() >= 0)
        selectCategory(categoryList->currentRow() + 1);
}

void UnitConversionWindow::fromUnitChanged()
{
    // m_filling suppresses the index changes the combo fires while selectCategory rebuilds it;
    // that method computes once at the end instead.
    if (!m_filling)
        compute();
}

void UnitConversionWindow::valueEdited()
{
    if (!m_filling)
        compute();
}

void UnitConversionWindow::scientificToggled()
{
    compute();
}

void UnitConversionWindow::resultDoubleClicked()
{
    // A double-click only recomputes; the source unit stays as it is.
    compute();
}

void UnitConversionWindow::resultOrderChanged()
{
    // Index 1 sorts by size; any other index sorts by unit.
    const units::SortOrder order =
        resultOrder->currentIndex() == 1 ? units::SortOrder::BySize : units::SortOrder::ByUnit;
    QString error;
    // The tables are read from disk again on each order change. On failure the error is shown and
    // the list is left as it was.
    if (!units::readTables(m_dataFolder, order, &m_tables, &error)) {
        dialogs().showError(error);
        return;
    }
    selectCategory(m_category);
}

void UnitConversionWindow::selectCategory(int category)
{
    m_category = category;
    // Clearing and refilling the combo fires currentIndexChanged; m_filling keeps those signals
    // from computing on a half-filled list.
    m_filling = true;
    fromUnit->clear();
    resultList->clear();
    QString error;
    const bool ok = units::categoryUnits(m_tables, category, &m_units, &error);
    if (ok) {
        for (const units::UnitRecord &u : std::as_const(m_units.units)) {
            fromUnit->addItem(u.fullName);
            auto *item = new QListWidgetItem(resultList);
            item->setData(ValueRole, u"0"_s);
            item->setData(FullNameRole, u.fullName);
            item->setData(DisplayNameRole, u.displayName());
        }
        // An empty category leaves no current unit (-1); otherwise the category's default unit is
        // selected.
        fromUnit->setCurrentIndex(m_units.units.isEmpty() ? -1 : m_units.defaultIndex);
    }
    m_filling = false;
    // m_filling is cleared before the error path, so later edits compute again even after a failed
    // category.
    if (!ok) {
        dialogs().showError(error);
        return;
    }
    compute();
}

void UnitConversionWindow::compute()
{
    const QList<units::ResultRow> rows =
        units::convert(m_units, m_category, fromUnit->currentIndex(), valueEdit->value(),
                       scientificBox->isChecked(), units::decimalSeparator());
    // Rows are matched to list items by position, and the shorter of the two bounds the loop.
    for (int i = 0; i < rows.size() && i < resultList->count(); ++i) {
        QListWidgetItem *item = resultList->item(i);
        item->setData(ValueRole, rows.at(i).value);
        item->setData(FullNameRole, rows.at(i).fullName);
        item->setData(DisplayNameRole, rows.at(i).displayName);
    }
    // The delegate paints straight from item data, so the viewport is repainted to show the new
    // values and the moved source mark.
    resultList->viewport()->update();
}

void UnitConversionWindow::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    // The value field gets focus each time the window is shown, so typing can start at once.
    valueEdit->setFocus(Qt::ActiveWindowFocusReason);
}

bool UnitConversionWindow::eventFilter(QObject *watched, QEvent *event)
{
    // This applies only while the value field lacks focus; the field handles its own keys
    // normally.
    if (event->type() == QEvent::KeyPress && !valueEdit->hasFocus()) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const QString t = key->text();
        // Ctrl and Alt combinations pass through, so shortcuts keep working. A '.' becomes the
        // locale's separator inside startWith.
        if (t.size() == 1 && (t.at(0).isDigit() || t.at(0) == QLatin1Char('.')) &&
            !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            valueEdit->startWith(t.at(0));
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// ---- Opening the window ------------------------------------------------------------------

UnitConversionWindow *unitConversionWindow(QWidget *mainWindow)
{
    // QPointer turns null once the window is deleted, so the next call builds a new one. Until
    // then the same window is reused, still parented to the first caller's main window.
    static QPointer<UnitConversionWindow> window;
    if (!window)
        window = new UnitConversionWindow(mainWindow);
    return window;
}

void showUnitConversion(QWidget *mainWindow)
{
    UnitConversionWindow *w = unitConversionWindow(mainWindow);
    w->show();
    w->raise();
    w->activateWindow();
    // Focus is set explicitly as well, for the case where the window was already visible and
    // showEvent doesn't run.
    w->valueEdit->setFocus(Qt::ActiveWindowFocusReason);
}

void installUnitConversionShortcut(QWidget *window)
{
    auto *shortcut = new QShortcut(QKeySequence(Qt::Key_F8), window);
    // With WindowShortcut, F8 works anywhere in the widget's top-level window, and that top-level
    // window becomes the parent of a newly created conversion window.
    shortcut->setContext(Qt::WindowShortcut);
    QWidget *main = window->window();
    QObject::connect(shortcut, &QShortcut::activated, window, [main] { showUnitConversion(main); });
}
