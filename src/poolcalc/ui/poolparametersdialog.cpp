#include "poolcalc/ui/poolparametersdialog.h"
#include "foundation/text.h"

#include "poolcalc/ui/havuzwidgets.h"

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

using namespace pool;

namespace
{

const QColor kButtonFace(212, 208, 200);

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
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Raised);
    setLineWidth(2);
    setMinimumSize(92, 84);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(caption);
}

void ShapePanel::setChosen(bool chosen)
{
    m_chosen = chosen;
    setFrameShadow(chosen ? QFrame::Sunken : QFrame::Raised);
    update();
}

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

void ShapePanel::mousePressEvent(QMouseEvent *e)
{
    QFrame::mousePressEvent(e);
    Q_EMIT clicked();
}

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
    setObjectName(u("TFHAVUZPARAMS"));
    setWindowTitle(u("Temel Havuz Parametreleri"));
    m_records[0] = PoolGeometry{};
    m_records[1] = PoolGeometry{Absent};
    m_records[2] = PoolGeometry{Absent};

    auto *left = new QWidget(this);
    auto *leftCol = new QVBoxLayout(left);
    leftCol->setContentsMargins(0, 0, 0, 0);
    tabHavuz = new QTabBar(left);
    tabHavuz->setObjectName(u("tabHavuz"));
    tabHavuz->addTab(u("Havuz"));
    tabHavuz->setTabData(0, 0);
    tabHavuz->setExpanding(false);
    tabHavuz->hide();
    leftCol->addWidget(tabHavuz);

    lblBicim = heading(QString(), left);
    leftCol->addWidget(lblBicim);
    auto *shapes = new QHBoxLayout;
    pnlDortgen = new ShapePanel(Rectangle, u("Dörtgen"), left);
    pnlDaire = new ShapePanel(Circle, u("Daire"), left);
    pnlDiger = new ShapePanel(Other, u("Diğer"), left);
    shapes->addWidget(pnlDortgen);
    shapes->addWidget(pnlDaire);
    shapes->addWidget(pnlDiger);
    leftCol->addLayout(shapes);
    connect(pnlDortgen, &ShapePanel::clicked, this, [this] { shapeClick(Rectangle); });
    connect(pnlDaire, &ShapePanel::clicked, this, [this] { shapeClick(Circle); });
    connect(pnlDiger, &ShapePanel::clicked, this, [this] { shapeClick(Other); });

    lblOlculer = heading(QString(), left);
    leftCol->addWidget(lblOlculer);
    auto *grid = new QGridLayout;
    const auto addBox = [&](int row, const QString &caption, const QString &name, QLabel *&label,
                            CalcBox *&box) {
        label = new QLabel(caption, left);
        box = new CalcBox(name, left);
        box->setDisplayFormat(u(",0.00"));
        box->setMinimumWidth(110);
        label->setBuddy(box);
        grid->addWidget(label, row, 0);
        grid->addWidget(box, row, 1);
        connect(box, &QLineEdit::textEdited, this, [this, box](const QString &text) {
            double v = 0;
            if (CalcBox::parseText(text, &v))
                boxChange(box, v);
        });
        connect(box, &CalcBox::edited, this, [this, box](const QString &, double v) {
            boxChange(box, v);
            loadBoxes();
        });
        box->installEventFilter(this);
    };
    addBox(0, u("En (m)"), u("ceEn"), lblEn, ceEn);
    addBox(1, u("Boy (m)"), u("ceBoy"), lblBoy, ceBoy);
    addBox(2, u("Derinlik (m)"), u("ceDerinlik"), lblDerinlik, ceDerinlik);
    addBox(3, u("Yüzey Alanı (m²)"), u("ceYuzey"), lblYuzey, ceYuzey);
    addBox(4, u("Hacim (m³)"), u("ceHacim"), lblHacim, ceHacim);
    addBox(5, u("Çevre (m)"), u("ceCevre"), lblCevre, ceCevre);
    leftCol->addLayout(grid);
    leftCol->addStretch(1);

    // Options.
    auto *right = new QGroupBox(u("Hesap Seçenekleri"), this);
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
    cbHesap = addList(u("Yöntem"), u("cbHesap"));
    cbTSEKO = addList(QString(), u("cbTSEKO"));
    cbSu = addList(QString(), u("cbSu"));
    lblIpucu = new QLabel(right);
    lblIpucu->setObjectName(u("lblIpucu"));
    QPalette hp = lblIpucu->palette();
    hp.setColor(QPalette::WindowText, QColor(0, 0, 128));
    lblIpucu->setPalette(hp);
    form->addWidget(lblIpucu, row++, 1);
    cbTasma = addList(u("Taşma Sistemi"), u("cbTasma"));
    cbSavak = addList(QString(), u("cbSavak"));
    cbHavuzTur = addList(u("Havuz Türü"), u("cbHavuzTur"));
    cbFiltre = addList(u("Filtre Türü"), u("cbFiltre"));
    cbHavuzTip = addList(u("Havuzun Tipi"), u("cbHavuzTip"));
    chkCocuk = new QCheckBox(u("Çocuk Havuzu Var"), right);
    chkMasaj = new QCheckBox(u("Masaj Havuzu Var"), right);
    chkRogar = new QCheckBox(u("Makina Dairesinde Tabii Tahliyeli Rögarı Var"), right);
    for (QCheckBox *c : {chkCocuk, chkMasaj, chkRogar}) {
        form->addWidget(c, row++, 0, 1, 2);
        c->installEventFilter(this);
    }
    form->setRowStretch(row, 1);
    form->setColumnStretch(1, 1);

    const PoolParametersInput defaults;
    cbHesap->setCurrentIndex(defaults.calcMethod);
    cbTSEKO->setCurrentIndex(0);
    cbSu->setCurrentIndex(0);
    cbTasma->setCurrentIndex(0);
    cbSavak->setCurrentIndex(1);
    cbHavuzTur->setCurrentIndex(0);
    cbFiltre->setCurrentIndex(0);

    btnYukle = new QPushButton(u("Yükle"), this);
    btnYukle->setObjectName(u("btnYukle"));
    btnYukle->setToolTip(u("Kayıtlı bir hesabı aç"));
    btnYukle->setEnabled(bool(m_chooseSaved));
    btnTamam = new QPushButton(u("Tamam"), this);
    btnTamam->setObjectName(u("btnTamam"));
    btnVazgec = new QPushButton(u("Vazgeç"), this);
    btnVazgec->setObjectName(u("btnVazgec"));
    btnTamam->setDefault(false);
    btnTamam->setAutoDefault(false);
    btnVazgec->setAutoDefault(false);
    btnYukle->setAutoDefault(false);
    connect(btnTamam, &QPushButton::clicked, this, [this] {
        storeBoxes();
        if (canAccept(input()))
            accept();
    });
    connect(btnVazgec, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnYukle, &QPushButton::clicked, this, [this] {
        // Nothing chosen keeps the dialog open.
        if (!m_chooseSaved)
            return;
        if (const std::optional<QString> file = m_chooseSaved(this)) {
            m_chosenFile = *file;
            done(LoadResult);
        }
    });

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(btnYukle);
    buttons->addStretch(1);
    buttons->addWidget(btnTamam);
    buttons->addWidget(btnVazgec);

    auto *top = new QHBoxLayout;
    top->addWidget(left, 1);
    top->addWidget(right, 1);
    auto *column = new QVBoxLayout(this);
    column->addLayout(top, 1);
    column->addLayout(buttons);

    connect(cbHesap, &QComboBox::currentIndexChanged, this, [this] { cbHesapChange(); });
    connect(cbTasma, &QComboBox::currentIndexChanged, this, [this] { cbTasmaChange(); });
    connect(cbHavuzTip, &QComboBox::currentIndexChanged, this, [this] { cbHavuzTipChange(); });
    connect(tabHavuz, &QTabBar::currentChanged, this, [this](int t) { tabChange(t); });
    connect(chkCocuk, &QCheckBox::toggled, this, [this](bool on) { poolTicked(1, on); });
    connect(chkMasaj, &QCheckBox::toggled, this, [this](bool on) { poolTicked(2, on); });

    cbHesapChange();
    retitle();
    loadBoxes();
    applyShape();
    updateAccept();
    setMinimumSize(640, 420);
}

PoolGeometry &PoolParametersDialog::record(int poolIndex)
{
    return m_records[qBound(0, poolIndex, 2)];
}

PoolParametersInput PoolParametersDialog::input() const
{
    PoolParametersInput in;
    in.mainPool = m_records[0];
    in.childPool = m_records[1];
    in.massagePool = m_records[2];
    in.hasChildPool = chkCocuk->isChecked();
    in.hasMassagePool = chkMasaj->isChecked();
    in.calcMethod = cbHesap->currentIndex();
    in.tseDisinfection = cbTSEKO->currentIndex();
    in.waterKind = cbSu->currentIndex();
    in.overflowSystem = cbTasma->currentIndex();
    in.overflowKind = cbSavak->currentIndex();
    in.poolConstruction = cbHavuzTur->currentIndex();
    in.filterMediaLayers = cbFiltre->currentIndex();
    in.poolTypeIndex = cbHavuzTip->currentIndex();
    in.hasDrainageManhole = chkRogar->isChecked();
    return in;
}

void PoolParametersDialog::shapeClick(PoolShape shape)
{
    record(m_pool).shape = shape;
    applyShape();
    computeAndShow();
}

void PoolParametersDialog::boxChange(CalcBox *box, double value)
{
    for (int m = 0; m < kMeasureCount; ++m) {
        if (measureBox(Measure(m)) == box)
            value = setMeasure(record(m_pool), Measure(m), value);
    }
    box->setValue(value);
    computeAndShow();
}

CalcBox *PoolParametersDialog::measureBox(Measure measure) const
{
    CalcBox *const boxes[kMeasureCount] = {ceEn, ceBoy, ceDerinlik, ceYuzey, ceHacim, ceCevre};
    return boxes[int(measure)];
}

void PoolParametersDialog::computeAndShow()
{
    PoolGeometry &g = record(m_pool);
    g.computeDerived();
    // Computed values are written without a change reaction.
    ceYuzey->setValue(g.surface);
    ceHacim->setValue(g.volume);
    ceCevre->setValue(g.perimeter);
    updateAccept();
}

void PoolParametersDialog::storeBoxes()
{
    PoolGeometry &g = record(m_pool);
    g.width = ceEn->value();
    g.length = ceBoy->value();
    g.depth = ceDerinlik->value();
    g.surface = ceYuzey->value();
    g.volume = ceHacim->value();
    g.perimeter = ceCevre->value();
    g.computeDerived();
}

void PoolParametersDialog::loadBoxes()
{
    const PoolGeometry &g = record(m_pool);
    for (int m = 0; m < kMeasureCount; ++m)
        measureBox(Measure(m))->setValue(measureOf(g, Measure(m)));
}

void PoolParametersDialog::applyShape()
{
    const PoolShape shape = PoolShape(record(m_pool).shape);
    pnlDortgen->setChosen(shape == Rectangle);
    pnlDaire->setChosen(shape == Circle);
    pnlDiger->setChosen(shape == Other);
    lblEn->setText(shape == Circle ? u("Çap") : u("En"));

    // Computed measures show lime with a blue label, unused ones greyed out.
    QLabel *const labels[kMeasureCount] = {lblEn,    lblBoy,   lblDerinlik,
                                           lblYuzey, lblHacim, lblCevre};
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
            box->setStyleSheet(u("QLineEdit { background: #00FF00; color: black; }"));
        else if (use == MeasureUse::Unused)
            box->setStyleSheet(u("QLineEdit { background: #D4D0C8; color: #D4D0C8; }"));
        else
            box->setStyleSheet(QString());
    }
}

void PoolParametersDialog::updateAccept()
{
    btnTamam->setEnabled(canAccept(input()));
}

void PoolParametersDialog::cbHesapChange()
{
    const bool tse = cbHesap->currentIndex() == MethodTse;
    cbTSEKO->setVisible(tse);
    cbSu->setVisible(tse);
    lblIpucu->setVisible(!tse);
    const bool overflowFree = overflowSystemChoosable(cbHesap->currentIndex());
    if (!overflowFree)
        cbTasma->setCurrentIndex(kTseOverflowSystem);
    cbTasma->setEnabled(overflowFree);
    const QSignalBlocker block(cbHavuzTip);
    cbHavuzTip->clear();
    cbHavuzTip->addItems(poolTypeList(cbHesap->currentIndex()));
    cbHavuzTip->setCurrentIndex(defaultPoolTypeIndex(cbHesap->currentIndex()));
    cbHavuzTipChange();
    cbTasmaChange();
    updateAccept();
}

void PoolParametersDialog::cbTasmaChange()
{
    cbSavak->setVisible(cbTasma->currentIndex() == 0);
}

void PoolParametersDialog::cbHavuzTipChange()
{
    lblIpucu->setText(circulationTimeHint(cbHavuzTip->currentIndex()));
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
    const Title &t = titles[m_pool];
    for (QLabel *l : {lblBicim, lblOlculer}) {
        QPalette p = l->palette();
        p.setColor(QPalette::Window, t.colour);
        p.setColor(QPalette::WindowText, Qt::white);
        l->setPalette(p);
    }
    lblBicim->setText(u(t.shape));
    lblOlculer->setText(u(t.measures));
}

void PoolParametersDialog::tabChange(int tab)
{
    if (tab < 0)
        return;
    storeBoxes();
    m_pool = tabHavuz->tabData(tab).toInt();
    if (record(m_pool).shape == Absent)
        record(m_pool).shape = Rectangle;
    loadBoxes();
    applyShape();
    retitle();
    updateAccept();
}

void PoolParametersDialog::poolTicked(int poolIndex, bool ticked)
{
    if (ticked) {
        const int t = tabHavuz->addTab(poolIndex == 1 ? u("Çocuk Havuzu") : u("Masaj Havuzu"));
        tabHavuz->setTabData(t, poolIndex);
        tabHavuz->show();
        tabHavuz->setCurrentIndex(t);
    } else {
        for (int t = 0; t < tabHavuz->count(); ++t) {
            if (tabHavuz->tabData(t).toInt() != poolIndex)
                continue;
            // The removed tab's values stay in its record; "Havuz" is edited again.
            storeBoxes();
            {
                const QSignalBlocker block(tabHavuz);
                tabHavuz->removeTab(t);
                tabHavuz->setCurrentIndex(0);
            }
            m_pool = 0;
            loadBoxes();
            applyShape();
            retitle();
            break;
        }
        tabHavuz->setVisible(tabHavuz->count() > 1);
    }
    updateAccept();
    ceEn->setFocus();
}

bool PoolParametersDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            auto *combo = qobject_cast<QComboBox *>(watched);
            if (combo && combo->view() && combo->view()->isVisible())
                return false;
            focusNextChild();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
