/*
 * Builds and runs the dialog where the user enters basic pool parameters: up to three pool
 * geometries (main, child, massage) and a set of calculation options. Each geometry lives in
 * m_records, indexed by the pool number that the tab bar stores as tab data. The measure boxes and
 * shape panels always show only the record selected by m_pool. storeBoxes copies the boxes into
 * that record, and loadBoxes, applyShape and retitle redraw the widgets from it, so switching
 * pools must store before m_pool changes. input() gathers the records and the option indexes, and
 * canAccept on that result decides whether OK is enabled and whether the dialog accepts.
 */
#include "poolcalc/ui/poolparametersdialog.h"
#include "foundation/text.h"

#include "poolcalc/ui/calcbox.h"
#include "poolcalc/ui/captionlabel.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QTabBar>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

using namespace pool;

namespace
{

// Same colour as the #D4D0C8 background given to unused boxes, so the labels of unused measures
// blend into the dialog face.
const QColor kButtonFace(212, 208, 200);

// Bold caption whose background is filled, so that retitle's Window colour shows behind the white
// text.
QLabel *heading(const QString &text, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    l->setAutoFillBackground(true);
    l->setContentsMargins(2, 3, 2, 3);
    return l;
}

} // namespace

// --------------------------------------------------------------------------
// Shape panels

ShapePanel::ShapePanel(PoolShape shape, const QString &caption, QWidget *parent)
    : QFrame(parent), m_shape(shape), m_caption(caption)
{
    // The frame is raised while the panel is not chosen; setChosen sinks it when it is.
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Raised);
    setLineWidth(2);
    setMinimumSize(92, 84);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(caption);
}

// Marks this panel as the current shape: a sunken frame and a red caption, applied on the next
// repaint.
void ShapePanel::setChosen(bool chosen)
{
    m_chosen = chosen;
    setFrameShadow(chosen ? QFrame::Sunken : QFrame::Raised);
    update();
}

// The drawing area keeps 26 px free at the bottom for the caption. At the minimum 92x84 size with
// the 2 px panel frame, the contents are 88x80 and the area is 68x46, so side is 46. A rectangle
// then fills 68 wide and is trimmed by 46/6 = 7 px top and bottom, giving a 68x32 shape. Circle
// and Other shapes use a 46x46 square centred in the area.
void ShapePanel::paintEvent(QPaintEvent *e)
{
    QFrame::paintEvent(e);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRect area = contentsRect().adjusted(10, 8, -10, -26);
    const int side = qMin(area.width(), area.height());
    QRect box(0, 0, m_shape == Rectangle ? area.width() : side, side);
    box.moveCenter(area.center());
    p.setPen(QPen(QColor(0, 70, 140), 2));
    p.setBrush(QColor(120, 190, 240));
    switch (m_shape) {
    case Rectangle:
        p.drawRect(box.adjusted(0, side / 6, 0, -side / 6));
        break;
    case Circle:
        p.drawEllipse(box);
        break;
    // Any other shape value is drawn as a closed free-form outline made of two cubic curves. The
    // outline starts and ends on the left edge, 30% down the box.
    default: {
        QPainterPath path;
        const QRectF r(box);
        path.moveTo(r.left(), r.top() + r.height() * 0.3);
        path.cubicTo(r.left() + r.width() * 0.3, r.top() - r.height() * 0.1, r.right(),
                     r.top() + r.height() * 0.1, r.right() - r.width() * 0.1,
                     r.top() + r.height() * 0.55);
        path.cubicTo(r.right(), r.bottom(), r.left() + r.width() * 0.2, r.bottom() + 2, r.left(),
                     r.top() + r.height() * 0.3);
        p.drawPath(path);
        break;
    }
    }
    QFont f = font();
    f.setBold(true);
    p.setFont(f);
    p.setPen(m_chosen ? Qt::red : Qt::black);
    p.drawText(contentsRect().adjusted(2, 0, -2, -5), Qt::AlignHCenter | Qt::AlignBottom,
               m_caption);
}

// Any mouse button press selects the panel.
void ShapePanel::mousePressEvent(QMouseEvent *e)
{
    QFrame::mousePressEvent(e);
    Q_EMIT clicked();
}

// Space selects the panel like a click; every other key goes to QFrame.
void ShapePanel::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Space) {
        Q_EMIT clicked();
        return;
    }
    QFrame::keyPressEvent(e);
}

// --------------------------------------------------------------------------
// The dialog

PoolParametersDialog::PoolParametersDialog(QWidget *parent, SavedCalculationChooser chooseSaved)
    : QDialog(parent), m_chooseSaved(std::move(chooseSaved))
{
    setObjectName(u"TFHAVUZPARAMS"_s);
    setWindowTitle(u"Temel Havuz Parametreleri"_s);
    // Record 0 is the main pool and starts with default geometry. The child and massage records
    // start Absent until their tab is first opened.
    m_records[0] = PoolGeometry{};
    m_records[1] = PoolGeometry{Absent};
    m_records[2] = PoolGeometry{Absent};

    auto *left = new QWidget(this);
    auto *leftCol = new QVBoxLayout(left);
    leftCol->setContentsMargins(0, 0, 0, 0);
    // Each tab's data holds its pool index, not its position, because tabs are added in the order
    // the boxes are ticked. The bar stays hidden while only the main pool exists.
    poolTabs = new QTabBar(left);
    poolTabs->setObjectName(u"tabHavuz"_s);
    poolTabs->addTab(u"Havuz"_s);
    poolTabs->setTabData(0, 0);
    poolTabs->setExpanding(false);
    poolTabs->hide();
    leftCol->addWidget(poolTabs);

    shapeLabel = heading(QString(), left);
    leftCol->addWidget(shapeLabel);
    auto *shapes = new QHBoxLayout;
    rectanglePanel = new ShapePanel(Rectangle, u"Dörtgen"_s, left);
    circlePanel = new ShapePanel(Circle, u"Daire"_s, left);
    otherShapePanel = new ShapePanel(Other, u"Diğer"_s, left);
    shapes->addWidget(rectanglePanel);
    shapes->addWidget(circlePanel);
    shapes->addWidget(otherShapePanel);
    leftCol->addLayout(shapes);
    connect(rectanglePanel, &ShapePanel::clicked, this, [this] { shapeClick(Rectangle); });
    connect(circlePanel, &ShapePanel::clicked, this, [this] { shapeClick(Circle); });
    connect(otherShapePanel, &ShapePanel::clicked, this, [this] { shapeClick(Other); });

    measuresLabel = heading(QString(), left);
    leftCol->addWidget(measuresLabel);
    auto *grid = new QGridLayout;
    const auto addBox = [&](int row, const QString &caption, const QString &name, QLabel *&label,
                            CalcBox *&box) {
        label = new QLabel(caption, left);
        box = new CalcBox(name, left);
        box->setDisplayFormat(u",0.00"_s);
        box->setMinimumWidth(110);
        label->setBuddy(box);
        grid->addWidget(label, row, 0);
        grid->addWidget(box, row, 1);
        // Typing updates the record only when the text parses, so partial input such as a lone
        // separator leaves the stored value alone.
        connect(box, &QLineEdit::textEdited, this, [this, box](const QString &text) {
            double v = 0;
            if (CalcBox::parseText(text, &v))
                boxChange(box, v);
        });
        // A finished edit also reloads every box, since setting one measure can change the others
        // stored in the record.
        connect(box, &CalcBox::edited, this, [this, box](const QString &, double v) {
            boxChange(box, v);
            loadBoxes();
        });
        // Lets eventFilter turn Return/Enter into a focus move, here and for the combos and check
        // boxes below.
        box->installEventFilter(this);
    };
    addBox(0, u"En (m)"_s, u"ceEn"_s, widthLabel, widthBox);
    addBox(1, u"Boy (m)"_s, u"ceBoy"_s, lengthLabel, lengthBox);
    addBox(2, u"Derinlik (m)"_s, u"ceDerinlik"_s, depthLabel, depthBox);
    addBox(3, u"Yüzey Alanı (m²)"_s, u"ceYuzey"_s, surfaceLabel, surfaceBox);
    addBox(4, u"Hacim (m³)"_s, u"ceHacim"_s, volumeLabel, volumeBox);
    addBox(5, u"Çevre (m)"_s, u"ceCevre"_s, perimeterLabel, perimeterBox);
    leftCol->addLayout(grid);
    leftCol->addStretch(1);

    // Options.
    auto *right = new QGroupBox(u"Hesap Seçenekleri"_s, this);
    auto *form = new QGridLayout(right);
    int row = 0;
    const auto addList = [&](const QString &caption, const QString &name) {
        auto *cb = new QComboBox(right);
        cb->setObjectName(name);
        cb->addItems(parameterOptions(name));
        cb->installEventFilter(this);
        if (!caption.isEmpty()) {
            auto *l = new QLabel(caption, right);
            l->setBuddy(cb);
            form->addWidget(l, row, 0);
        }
        form->addWidget(cb, row, 1);
        ++row;
        return cb;
    };
    methodList = addList(u"Yöntem"_s, u"cbHesap"_s);
    standardList = addList(QString(), u"cbTSEKO"_s);
    waterList = addList(QString(), u"cbSu"_s);
    hintLabel = new QLabel(right);
    hintLabel->setObjectName(u"lblIpucu"_s);
    QPalette hp = hintLabel->palette();
    hp.setColor(QPalette::WindowText, QColor(0, 0, 128));
    hintLabel->setPalette(hp);
    form->addWidget(hintLabel, row++, 1);
    overflowList = addList(u"Taşma Sistemi"_s, u"cbTasma"_s);
    overflowKindList = addList(QString(), u"cbSavak"_s);
    constructionList = addList(u"Havuz Türü"_s, u"cbHavuzTur"_s);
    filterList = addList(u"Filtre Türü"_s, u"cbFiltre"_s);
    poolKindList = addList(u"Havuzun Tipi"_s, u"cbHavuzTip"_s);
    childPoolBox = new QCheckBox(u"Çocuk Havuzu Var"_s, right);
    massagePoolBox = new QCheckBox(u"Masaj Havuzu Var"_s, right);
    drainPitBox = new QCheckBox(u"Makina Dairesinde Tabii Tahliyeli Rögarı Var"_s, right);
    for (QCheckBox *c : {childPoolBox, massagePoolBox, drainPitBox}) {
        form->addWidget(c, row++, 0, 1, 2);
        c->installEventFilter(this);
    }
    form->setRowStretch(row, 1);
    form->setColumnStretch(1, 1);

    // These index changes happen before the change signals are connected, which is why
    // methodChanged is called explicitly at the end of the constructor.
    const PoolParametersInput defaults;
    methodList->setCurrentIndex(defaults.calcMethod);
    standardList->setCurrentIndex(0);
    waterList->setCurrentIndex(0);
    overflowList->setCurrentIndex(0);
    overflowKindList->setCurrentIndex(1);
    constructionList->setCurrentIndex(0);
    filterList->setCurrentIndex(0);

    loadButton = new QPushButton(u"Yükle"_s, this);
    loadButton->setObjectName(u"btnYukle"_s);
    loadButton->setToolTip(u"Kayıtlı bir hesabı aç"_s);
    loadButton->setEnabled(bool(m_chooseSaved));
    okButton = new QPushButton(u"Tamam"_s, this);
    okButton->setObjectName(u"btnTamam"_s);
    cancelButton = new QPushButton(u"Vazgeç"_s, this);
    cancelButton->setObjectName(u"btnVazgec"_s);
    // No button is default or auto-default, so Return never closes the dialog; eventFilter uses it
    // to move focus instead.
    okButton->setDefault(false);
    okButton->setAutoDefault(false);
    cancelButton->setAutoDefault(false);
    loadButton->setAutoDefault(false);
    // The visible boxes are stored first, so the check runs on the values the user actually sees.
    connect(okButton, &QPushButton::clicked, this, [this] {
        storeBoxes();
        if (canAccept(input()))
            accept();
    });
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(loadButton, &QPushButton::clicked, this, [this] {
        // Nothing chosen keeps the dialog open.
        if (!m_chooseSaved)
            return;
        // LoadResult is a distinct result code. The caller reads the chosen path from m_chosenFile
        // instead of treating the dialog as accepted.
        if (const std::optional<QString> file = m_chooseSaved(this)) {
            m_chosenFile = *file;
            done(LoadResult);
        }
    });

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(loadButton);
    buttons->addStretch(1);
    buttons->addWidget(okButton);
    buttons->addWidget(cancelButton);

    auto *top = new QHBoxLayout;
    top->addWidget(left, 1);
    top->addWidget(right, 1);
    auto *column = new QVBoxLayout(this);
    column->addLayout(top, 1);
    column->addLayout(buttons);

    connect(methodList, &QComboBox::currentIndexChanged, this, [this] { methodChanged(); });
    connect(overflowList, &QComboBox::currentIndexChanged, this, [this] { overflowChanged(); });
    connect(poolKindList, &QComboBox::currentIndexChanged, this, [this] { poolTypeChanged(); });
    connect(poolTabs, &QTabBar::currentChanged, this, [this](int t) { tabChange(t); });
    connect(childPoolBox, &QCheckBox::toggled, this, [this](bool on) { poolTicked(1, on); });
    connect(massagePoolBox, &QCheckBox::toggled, this, [this](bool on) { poolTicked(2, on); });

    // methodChanged also refills the pool-type list, which replaces the items addList loaded for
    // cbHavuzTip.
    methodChanged();
    retitle();
    loadBoxes();
    applyShape();
    updateAccept();
    setMinimumSize(640, 420);
}

// Out-of-range pool indexes are clamped to 0..2, so an unexpected tab value still selects an
// existing record.
PoolGeometry &PoolParametersDialog::record(int poolIndex)
{
    return m_records[qBound(0, poolIndex, 2)];
}

// All three records are copied whether or not their pools are ticked; hasChildPool and
// hasMassagePool tell them apart.
PoolParametersInput PoolParametersDialog::input() const
{
    PoolParametersInput in;
    in.mainPool = m_records[0];
    in.childPool = m_records[1];
    in.massagePool = m_records[2];
    in.hasChildPool = childPoolBox->isChecked();
    in.hasMassagePool = massagePoolBox->isChecked();
    in.calcMethod = methodList->currentIndex();
    in.tseDisinfection = standardList->currentIndex();
    in.waterKind = waterList->currentIndex();
    in.overflowSystem = overflowList->currentIndex();
    in.overflowKind = overflowKindList->currentIndex();
    in.poolConstruction = constructionList->currentIndex();
    in.filterMediaLayers = filterList->currentIndex();
    in.poolTypeIndex = poolKindList->currentIndex();
    in.hasDrainageManhole = drainPitBox->isChecked();
    return in;
}

// Changes only the pool being edited, then refreshes the panels, the box colours and the computed
// measures.
void PoolParametersDialog::shapeClick(PoolShape shape)
{
    record(m_pool).shape = shape;
    applyShape();
    computeAndShow();
}

// Finds which measure the box edits and lets setMeasure store it. The value setMeasure returns is
// written back to the box, so the box shows what the record now holds.
void PoolParametersDialog::boxChange(CalcBox *box, double value)
{
    for (int m = 0; m < kMeasureCount; ++m) {
        if (measureBox(Measure(m)) == box)
            value = setMeasure(record(m_pool), Measure(m), value);
    }
    box->setValue(value);
    computeAndShow();
}

// The array order must match the Measure enumeration, because the measure's integer value indexes
// it directly.
CalcBox *PoolParametersDialog::measureBox(Measure measure) const
{
    CalcBox *const boxes[kMeasureCount] = {widthBox, lengthBox, depthBox, surfaceBox, volumeBox, perimeterBox};
    return boxes[int(measure)];
}

// Only surface, volume and perimeter are refreshed; the typed boxes keep their text while the user
// edits.
void PoolParametersDialog::computeAndShow()
{
    PoolGeometry &g = record(m_pool);
    g.computeDerived();
    // Computed values are written without a change reaction.
    surfaceBox->setValue(g.surface);
    volumeBox->setValue(g.volume);
    perimeterBox->setValue(g.perimeter);
    updateAccept();
}

// Copies all six boxes, including the computed ones, into the current record, then recomputes the
// derived values from them.
void PoolParametersDialog::storeBoxes()
{
    PoolGeometry &g = record(m_pool);
    g.width = widthBox->value();
    g.length = lengthBox->value();
    g.depth = depthBox->value();
    g.surface = surfaceBox->value();
    g.volume = volumeBox->value();
    g.perimeter = perimeterBox->value();
    g.computeDerived();
}

void PoolParametersDialog::loadBoxes()
{
    const PoolGeometry &g = record(m_pool);
    for (int m = 0; m < kMeasureCount; ++m)
        measureBox(Measure(m))->setValue(measureOf(g, Measure(m)));
}

// Boxes whose use is not Typed are made read-only and unfocusable, so Tab and Enter navigation
// skip them.
void PoolParametersDialog::applyShape()
{
    const PoolShape shape = PoolShape(record(m_pool).shape);
    rectanglePanel->setChosen(shape == Rectangle);
    circlePanel->setChosen(shape == Circle);
    otherShapePanel->setChosen(shape == Other);
    widthLabel->setText(shape == Circle ? u"Çap"_s : u"En"_s);

    // Computed measures show lime with a blue label, unused ones greyed out.
    QLabel *const labels[kMeasureCount] = {widthLabel,    lengthLabel,   depthLabel,
                                           surfaceLabel, volumeLabel, perimeterLabel};
    for (int m = 0; m < kMeasureCount; ++m) {
        const MeasureUse use = measureUse(shape, Measure(m));
        QLabel *label = labels[m];
        CalcBox *box = measureBox(Measure(m));
        QPalette lp = label->palette();
        lp.setColor(QPalette::WindowText, use == MeasureUse::Computed ? QColor(0, 0, 255)
                                          : use == MeasureUse::Unused ? kButtonFace
                                                                      : QColor(0, 0, 0));
        label->setPalette(lp);
        box->setReadOnly(use != MeasureUse::Typed);
        box->setFocusPolicy(use == MeasureUse::Typed ? Qt::StrongFocus : Qt::NoFocus);
        if (use == MeasureUse::Computed)
            box->setStyleSheet(u"QLineEdit { background: #00FF00; color: black; }"_s);
        else if (use == MeasureUse::Unused)
            box->setStyleSheet(u"QLineEdit { background: #D4D0C8; color: #D4D0C8; }"_s);
        else
            box->setStyleSheet(QString());
    }
}

void PoolParametersDialog::updateAccept()
{
    okButton->setEnabled(canAccept(input()));
}

// The TSE method shows the standard and water lists; any other method shows the circulation-time
// hint instead.
void PoolParametersDialog::methodChanged()
{
    const bool tse = methodList->currentIndex() == MethodTse;
    standardList->setVisible(tse);
    waterList->setVisible(tse);
    hintLabel->setVisible(!tse);
    const bool overflowFree = overflowSystemChoosable(methodList->currentIndex());
    // When the method fixes the overflow system, the list is forced to kTseOverflowSystem and
    // locked.
    if (!overflowFree)
        overflowList->setCurrentIndex(kTseOverflowSystem);
    overflowList->setEnabled(overflowFree);
    // The blocker keeps clear() and the refill from calling poolTypeChanged with a temporary
    // index; the hint is updated once, explicitly, below.
    const QSignalBlocker block(poolKindList);
    poolKindList->clear();
    poolKindList->addItems(poolTypeList(methodList->currentIndex()));
    poolKindList->setCurrentIndex(defaultPoolTypeIndex(methodList->currentIndex()));
    poolTypeChanged();
    // Called directly as well, because setCurrentIndex emits nothing when the index is already
    // kTseOverflowSystem.
    overflowChanged();
    updateAccept();
}

void PoolParametersDialog::overflowChanged()
{
    // The overflow-kind list only applies to the first overflow system.
    overflowKindList->setVisible(overflowList->currentIndex() == 0);
}

void PoolParametersDialog::poolTypeChanged()
{
    hintLabel->setText(circulationTimeHint(poolKindList->currentIndex()));
}

void PoolParametersDialog::retitle()
{
    struct Title {
        const char *shape, *measures;
        QColor colour;
    };
    static const Title titles[3] = {
        {"  HAVUZUN BİÇİMİ", "  HAVUZUN ÖLÇÜLERİ", QColor(0, 0, 128)},
        {"  ÇOCUK HAVUZUNUN BİÇİMİ", "  ÇOCUK HAVUZUNUN ÖLÇÜLERİ", QColor(0, 0, 255)},
        {"  MASAJ HAVUZUNUN BİÇİMİ", "  MASAJ HAVUZUNUN ÖLÇÜLERİ", QColor(0, 0, 0)}};
    // Indexed by m_pool, so it relies on m_pool staying in 0..2.
    const Title &t = titles[m_pool];
    for (QLabel *l : {shapeLabel, measuresLabel}) {
        QPalette p = l->palette();
        p.setColor(QPalette::Window, t.colour);
        p.setColor(QPalette::WindowText, Qt::white);
        l->setPalette(p);
    }
    shapeLabel->setText(u(t.shape));
    measuresLabel->setText(u(t.measures));
}

// A negative index arrives when the bar has no current tab and is ignored.
void PoolParametersDialog::tabChange(int tab)
{
    if (tab < 0)
        return;
    // Must run while m_pool still names the old pool, or the old pool's edits would be lost.
    storeBoxes();
    m_pool = poolTabs->tabData(tab).toInt();
    // A pool opened for the first time leaves Absent and defaults to Rectangle, so the panels and
    // measures have a shape to show.
    if (record(m_pool).shape == Absent)
        record(m_pool).shape = Rectangle;
    loadBoxes();
    applyShape();
    retitle();
    updateAccept();
}

// Ticking adds a tab and selects it, and the tab bar's currentChanged signal then runs tabChange
// to switch pools. For example, ticking massage then child gives tabs Havuz(0), Masaj Havuz(2),
// Çocuk Havuzu(1).
void PoolParametersDialog::poolTicked(int poolIndex, bool ticked)
{
    if (ticked) {
        const int t = poolTabs->addTab(poolIndex == 1 ? u"Çocuk Havuzu"_s : u"Masaj Havuzu"_s);
        poolTabs->setTabData(t, poolIndex);
        poolTabs->show();
        poolTabs->setCurrentIndex(t);
    } else {
        for (int t = 0; t < poolTabs->count(); ++t) {
            if (poolTabs->tabData(t).toInt() != poolIndex)
                continue;
            // The removed tab's values stay in its record; "Havuz" is edited again.
            storeBoxes();
            {
                // The blocker stops tabChange from firing during removal; the switch back to pool
                // 0 is done by hand below.
                const QSignalBlocker block(poolTabs);
                poolTabs->removeTab(t);
                poolTabs->setCurrentIndex(0);
            }
            m_pool = 0;
            loadBoxes();
            applyShape();
            retitle();
            break;
        }
        // With only "Havuz" left, the bar is hidden again.
        poolTabs->setVisible(poolTabs->count() > 1);
    }
    updateAccept();
    widthBox->setFocus();
}

// In the filtered widgets, Return or Enter moves focus to the next widget instead of reaching the
// dialog's buttons.
bool PoolParametersDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            auto *combo = qobject_cast<QComboBox *>(watched);
            // While a combo's popup is open, the key is passed through so it can pick the
            // highlighted item.
            if (combo && combo->view() && combo->view()->isVisible())
                return false;
            focusNextChild();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
