/*
 * Runs the proforma editor dialog: a scrollable column of five numbered step panels on the left,
 * and on the right the report viewer with the command buttons. The window holds no document of its
 * own. It edits m_editor.document() through fieldsFromDocument and documentFromFields, and
 * m_editor rebuilds the report and emits reportChanged, which showReport puts into the viewer.
 * m_filling is raised while fields are loaded from the document, so the widgets' change handlers
 * neither mark it modified nor rebuild it. Header text and number fields are taken when focus
 * leaves them (eventFilter), while combo boxes and check boxes act at once.
 */
#include "proforma/ui/proformaeditorwindow.h"

#include "catalogue/cataloguelines.h"
#include "widgets/findwindow.h"
#include "widgets/htmlviewer.h"
#include "widgets/previewwindow.h"
#include "widgets/printservice.h"
#include "foundation/numfmt.h"
#include "foundation/store/memorytable.h"
#include "foundation/store/store.h"
#include "foundation/text.h"
#include "offers/exchangefile.h"
#include "offers/registers.h"
#include "offers/sidedocs.h"
#include "offers/ui/lineeditdialog.h"
#include "offers/ui/documentpdfdialog.h"
#include "offers/ui/offerpdfcommands.h"
#include "offers/ui/reportprinter.h"
#include "platform/installsettings.h"
#include "proforma/documentmail.h"
#include "proforma/ui/proformapdf.h"
#include "platform/dialogs.h"
#include "poolcalc/selection.h"
#include "poolcalc/selectionparams.h"
#include "poolcalc/ui/steplistdelegate.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QAbstractItemView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStylePainter>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QTableWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace
{

// The step list: each entry begins with its hidden step number, which the
// closed list does not show either.
class StepCombo : public QComboBox
{
public:
    using QComboBox::QComboBox;

protected:
    // Draws the closed combo with its current text minus the leading step character. Items are
    // added as QChar(i + 1) followed by the title, so their first character is 1 to 5 and passes
    // the test. Only the copied style option is changed; the item text stays as it is.
    void paintEvent(QPaintEvent *) override
    {
        QStylePainter painter(this);
        QStyleOptionComboBox option;
        initStyleOption(&option);
        if (!option.currentText.isEmpty() && option.currentText.at(0).unicode() <= 35)
            option.currentText.remove(0, 1);
        painter.drawComplexControl(QStyle::CC_ComboBox, option);
        painter.drawControl(QStyle::CE_ComboBoxLabel, option);
    }
};

} // namespace

namespace
{

// The list order gives the step numbers: index 0 is step 1. It is used both for the step list
// items and for the section title bars.
const QStringList &stepTitles()
{
    static const QStringList t{u"TANIMLAR"_s, u"ÜRÜN LİSTESİ"_s, u"GRUBUNA GÖRE ÜRÜNLER"_s,
                               u"KULLANICI TARAFINDAN TANIMLANAN ELEMANLAR"_s, u"DİĞERLERİ"_s};
    return t;
}

// The range starts at 0, so no amount box accepts a negative value. The maximum defaults to 1e12,
// and the discount box passes 100 for percentage mode.
QDoubleSpinBox *amountBox(QWidget *parent, const char *name, int decimals, double max = 1e12)
{
    auto *b = new QDoubleSpinBox(parent);
    b->setObjectName(QLatin1String(name));
    b->setDecimals(decimals);
    b->setRange(0, max);
    b->setButtonSymbols(QAbstractSpinBox::NoButtons);
    return b;
}

} // namespace

ProformaEditorWindow::ProformaEditorWindow(const QString &dataFolder, Services services,
                                           QWidget *parent)
    : QDialog(parent), m_editor(dataFolder), m_services(std::move(services))
{
    setObjectName(u"TFPROFORMA"_s);
    setWindowTitle(m_editor.caption());
    resize(1000, 700);
    // The catalogue source is made only with a data folder and a connected store, and it is
    // dropped again if open fails. m_catalogue may therefore be null, and get() hands that null to
    // programReportEnvironment.
    if (!dataFolder.isEmpty() && catalogueStore().isConnected()) {
        m_catalogue = std::make_unique<catalogue::CatalogueSource>(catalogueStore());
        if (!m_catalogue->open())
            m_catalogue.reset();
    }
    m_editor.setReportEnvironment(offers::programReportEnvironment(m_catalogue.get(), dataFolder));

    auto *split = new QSplitter(this);
    split->addWidget(buildSteps());
    auto *right = new QWidget(split);
    auto *rv = new QVBoxLayout(right);
    changedLabel = new QLabel(right);
    changedLabel->setObjectName(u"lblDegisti"_s);
    changedLabel->setStyleSheet(u"color: red; font-weight: bold"_s);
    changedLabel->setAlignment(Qt::AlignRight);
    m_report = new HtmlViewer(right);
    m_report->setObjectName(u"HTMLViewer"_s);
    hintLabel = new QLabel(right);
    hintLabel->setObjectName(u"lblIpucu"_s);
    rv->addWidget(changedLabel);
    rv->addWidget(m_report, 1);
    rv->addWidget(hintLabel);
    split->addWidget(right);
    split->setStretchFactor(1, 1);

    auto *buttons = new QHBoxLayout;
    // Auto-default is turned off so that Enter in a field does not click a command button;
    // keyPressEvent moves focus to the next field instead.
    const auto button = [this, buttons](const char *name, const QString &text, const QString &hint) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(QLatin1String(name));
        b->setToolTip(hint);
        b->setAutoDefault(false);
        buttons->addWidget(b);
        return b;
    };
    newButton = button("btnYeni", u"Yeni"_s, {});
    loadButton = button("btnYukle", u"Yükle"_s, {});
    saveButton = button("btnKaydet", u"Kaydet"_s, {});
    exportButton = button("btnExport", u"Export"_s, {});
    pdfButton = button("btnPdf", u"PDF olarak kaydet"_s, u"PDF olarak kaydet"_s);
    mailButton = button("btnEposta", u"E-posta ile gönder"_s, u"E-posta ile gönder"_s);
    orderButton = button("btnSiparis", u"SİPARİŞ"_s, {});
    refreshButton = button("btnRapor", u"Yenile"_s, u"Raporu yeniden oluştur"_s);
    printButton = button("btnprint", u"Yazdır"_s, u"Raporu Yazdır"_s);
    previewButton = button("btnPreview", u"Önizleme"_s, u"Önizleme"_s);
    findButton = button("btnBul", u"Bul"_s, u"Seçili rapor içinde Ara"_s);
    unitsButton = button("btnBirim", u"Birim"_s, u"Birim Dönüşüm tablosunu göster"_s);
    priceChangeButton = button("btnfiyataa", u"Fiyat +/-"_s, u"Fiyatları Arttır/Azalt"_s);
    pipePricesButton = button("btnBoruFiyat", u"Boru"_s, u"Boru Fiyatları"_s);
    productButton = button("btnUrun", u"Ürün"_s, u"Seçili ürünün açıklamasını göster"_s);
    buttons->addStretch(1);
    closeButton = button("btnTamam", u"Kapat"_s, {});

    auto *main = new QVBoxLayout(this);
    main->addWidget(split, 1);
    main->addLayout(buttons);

    // The buttons for optional services are disabled when the service function is empty; the
    // lambdas for order and pipePrices call them without checking, so they depend on this.
    orderButton->setEnabled(bool(m_services.order));
    priceChangeButton->setEnabled(bool(m_services.priceChange));
    pipePricesButton->setEnabled(bool(m_services.pipePrices));

    connect(&m_editor, &proforma::ProformaEditor::reportChanged, this,
            &ProformaEditorWindow::showReport);
    connect(&m_editor, &proforma::ProformaEditor::modifiedChanged, this,
            [this](bool m) { changedLabel->setText(m ? u"Değişti  "_s : QString()); });
    connect(&m_editor, &proforma::ProformaEditor::captionChanged, this,
            &QWidget::setWindowTitle);
    connect(m_report, &HtmlViewer::linkClicked, this, &ProformaEditorWindow::reportLinkClicked);
    connect(m_report, &HtmlViewer::linkHovered, this, [this](const QString &href) {
        // The status line shows the hint for the hovered report link in the editor's current word
        // language.
        hintLabel->setText(proforma::parseReportLink(href).hint(m_editor.wordsTurkish()));
    });
    connect(newButton, &QPushButton::clicked, this, &ProformaEditorWindow::newClicked);
    connect(loadButton, &QPushButton::clicked, this, &ProformaEditorWindow::loadClicked);
    connect(saveButton, &QPushButton::clicked, this, &ProformaEditorWindow::saveClicked);
    connect(exportButton, &QPushButton::clicked, this, &ProformaEditorWindow::exportClicked);
    connect(pdfButton, &QPushButton::clicked, this, &ProformaEditorWindow::savePdfClicked);
    connect(mailButton, &QPushButton::clicked, this, &ProformaEditorWindow::mailPdfClicked);
    // The order step receives the whole window and gets the document and fields through it.
    connect(orderButton, &QPushButton::clicked, this, [this] { m_services.order(this); });
    connect(closeButton, &QPushButton::clicked, this, &QDialog::close);
    connect(refreshButton, &QPushButton::clicked, &m_editor, &proforma::ProformaEditor::rebuild);
    connect(printButton, &QPushButton::clicked, this, &ProformaEditorWindow::printClicked);
    connect(previewButton, &QPushButton::clicked, this, &ProformaEditorWindow::previewClicked);
    connect(findButton, &QPushButton::clicked, this, [this] { findWindow().openFor(m_report); });
    connect(unitsButton, &QPushButton::clicked, this, [this] {
        if (m_services.unitConversion)
            m_services.unitConversion(this);
    });
    connect(priceChangeButton, &QPushButton::clicked, this, &ProformaEditorWindow::priceChangeClicked);
    connect(pipePricesButton, &QPushButton::clicked, this, [this] { m_services.pipePrices(this); });
    connect(productButton, &QPushButton::clicked, this, [this] {
        const int row = productGrid->currentRow();
        if (m_services.productPage && row >= 0 && row < m_products.size())
            m_services.productPage(m_products.at(row).code);
    });

    // The group tree and product list are filled first. The modified flag is cleared before
    // fieldsFromDocument, so that function shows the "Değişti" label empty. goToStep(2, false)
    // scrolls to the product list without taking focus, and the final rebuild emits reportChanged,
    // which fills the viewer.
    buildGroupTree();
    loadProducts();
    m_editor.setModified(false);
    fieldsFromDocument();
    refreshEnabled();
    goToStep(2, false);
    m_editor.rebuild();
}

ProformaEditorWindow::~ProformaEditorWindow() = default;

// Puts a step body under a navy title bar and tags the panel and every child widget already in the
// body with the step number. The event filter put on each child turns FocusIn into a step change.
// Panels are appended in call order, and goToStep and refreshStepList index m_panels by step - 1,
// so the steps must be built in order 1 to 5.
QWidget *ProformaEditorWindow::section(int step, const QString &title, QWidget *body)
{
    auto *panel = new QWidget;
    panel->setObjectName(u"_p"_s + QString::number(step));
    auto *v = new QVBoxLayout(panel);
    auto *bar = new QLabel(u" "_s + title, panel);
    bar->setStyleSheet(u"background: navy; color: white; font-weight: bold; padding: 3px"_s);
    v->addWidget(bar);
    v->addWidget(body);
    panel->setProperty("step", step);
    for (QWidget *w : body->findChildren<QWidget *>()) {
        w->setProperty("step", step);
        w->installEventFilter(this);
    }
    m_panels.append(panel);
    return panel;
}

QWidget *ProformaEditorWindow::buildSteps()
{
    auto *left = new QWidget(this);
    auto *lv = new QVBoxLayout(left);
    auto *top = new QHBoxLayout;
    stepList = new StepCombo(left);
    stepList->setObjectName(u"cbISLEM"_s);
    for (int i = 0; i < stepTitles().size(); ++i)
        stepList->addItem(QString(QChar(i + 1)) + toTurkishTitle(stepTitles().at(i)));
    // Drawn as the calculation window draws its steps: done or open, current.
    stepList->setItemDelegate(new StepListDelegate(stepList));
    // Only the popup's base colour is set to navy, so the delegate draws its rows on that
    // background.
    QPalette stepColours = stepList->view()->palette();
    stepColours.setColor(QPalette::Base, QColor(0, 0, 128));
    stepList->view()->setPalette(stepColours);
    backButton = new QToolButton(left);
    backButton->setObjectName(u"btnGeri"_s);
    backButton->setArrowType(Qt::LeftArrow);
    forwardButton = new QToolButton(left);
    forwardButton->setObjectName(u"btnIleri"_s);
    forwardButton->setArrowType(Qt::RightArrow);
    top->addWidget(stepList, 1);
    top->addWidget(backButton);
    top->addWidget(forwardButton);
    lv->addLayout(top);
    // activated gives a 0-based index, while goToStep takes 1-based steps. With fromList set,
    // goToStep refuses a disabled panel and moves focus into the chosen one.
    connect(stepList, &QComboBox::activated, this, [this](int i) { goToStep(i + 1, true); });
    // Stepping past either end, to 0 or to 6, is refused in goToStep, which puts the list back on
    // the current step.
    connect(backButton, &QToolButton::clicked, this, [this] { goToStep(m_step - 1, true); });
    connect(forwardButton, &QToolButton::clicked, this, [this] { goToStep(m_step + 1, true); });

    auto *steps = new QWidget;
    auto *sv = new QVBoxLayout(steps);

    // 1. Header and pricing.
    auto *p1 = new QWidget;
    auto *f1 = new QFormLayout(p1);
    dateEdit = new QDateEdit(p1);
    dateEdit->setObjectName(u"DateEdit1"_s);
    dateEdit->setDisplayFormat(u"dd.MM.yyyy"_s);
    dateEdit->setCalendarPopup(true);
    const auto line = [](QWidget *parent, const char *name, int max = 0) {
        auto *e = new QLineEdit(parent);
        e->setObjectName(QLatin1String(name));
        if (max > 0)
            e->setMaxLength(max);
        return e;
    };
    const auto memo = [](QWidget *parent, const char *name) {
        auto *m = new QPlainTextEdit(parent);
        m->setObjectName(QLatin1String(name));
        m->setMaximumHeight(60);
        return m;
    };
    // The tracking code field is limited to the document's tracking-code length, so a longer code
    // cannot be typed.
    trackingCodeEdit = line(p1, "edTakip", proforma::ProformaDocument::kTrackingCodeLength);
    customerEdit = line(p1, "Edit1");
    addressMemo = memo(p1, "Memo1");
    phoneEdit = line(p1, "Edit2");
    faxEdit = line(p1, "Edit3");
    openingNoteMemo = memo(p1, "Memo2");
    closingNoteMemo = memo(p1, "Memo3");
    currencyList = new QComboBox(p1);
    currencyList->setObjectName(u"cbPARA"_s);
    // An item's index is used directly as the document's currency value; fieldsFromDocument
    // selects by d.currency, and currencyChanged stores the index.
    currencyList->addItems({u"€ olarak"_s, u"$ olarak"_s, m_editor.local().symbol + u" olarak"_s});
    euroDollarRateBox = amountBox(p1, "ceUDoran", 2);
    localRateBox = amountBox(p1, "ceTLKUR", 2);
    localRateBox->setSuffix(u" "_s + m_editor.local().symbol);
    discountModeList = new QComboBox(p1);
    discountModeList->setObjectName(u"cbindtur"_s);
    discountModeList->addItems({u"Toplama Uygula"_s, u"Kalemlere Uygula"_s});
    // The starting maximum of 100 matches percentage mode; fieldsFromDocument and
    // discountUnitChanged switch the maximum whenever the discount kind changes.
    discountBox = amountBox(p1, "ceind", 2, 100);
    discountUnitList = new QComboBox(p1);
    discountUnitList->setObjectName(u"cbind"_s);
    discountUnitList->addItems({u"%"_s, u"€"_s});
    const auto check = [](QWidget *parent, const char *name, const QString &text) {
        auto *c = new QCheckBox(text, parent);
        c->setObjectName(QLatin1String(name));
        return c;
    };
    noVatBox = check(p1, "cbKDV", u"KDV uygulama"_s);
    exportPricesBox = check(p1, "cbIhracat", u"İhracat Fiyatlarını Kullan"_s);
    // The export prices box is never shown, but fieldsFromDocument still sets its state from the
    // document.
    exportPricesBox->setVisible(false);
    picturesBox = check(p1, "cbResim", u"Resim"_s);
    singleLineBox = check(p1, "cbMekanikTek", u"Tek Kalem Yaz"_s);
    englishBox = check(p1, "cbEng", u"İngilizce"_s);
    f1->addRow(u"Tarih"_s, dateEdit);
    f1->addRow(u"Takip Kodu"_s, trackingCodeEdit);
    f1->addRow(u"Müşteri"_s, customerEdit);
    f1->addRow(u"Adres"_s, addressMemo);
    f1->addRow(u"Telefon"_s, phoneEdit);
    f1->addRow(u"Faks"_s, faxEdit);
    f1->addRow(u"İlk Açıklama"_s, openingNoteMemo);
    f1->addRow(u"Son Açıklama"_s, closingNoteMemo);
    f1->addRow(u"Para Birimi"_s, currencyList);
    f1->addRow(u"€/$ oranı"_s, euroDollarRateBox);
    f1->addRow(u"€ Kuru"_s, localRateBox);
    f1->addRow(u"İndirim"_s, discountModeList);
    auto *disc = new QHBoxLayout;
    disc->addWidget(discountBox);
    disc->addWidget(discountUnitList);
    f1->addRow(QString(), disc);
    for (QCheckBox *c : {noVatBox, picturesBox, singleLineBox, englishBox})
        f1->addRow(QString(), c);
    sv->addWidget(section(1, stepTitles().at(0), p1));

    // 2. Product list.
    auto *p2 = new QWidget;
    auto *v2 = new QVBoxLayout(p2);
    auto *find = new QHBoxLayout;
    productFindEdit = line(p2, "edBul");
    findByCodeButton = new QRadioButton(u"Koda göre"_s, p2);
    findByCodeButton->setObjectName(u"rbKod"_s);
    findByCodeButton->setChecked(true);
    findByNameButton = new QRadioButton(u"Tanıma Göre"_s, p2);
    findByNameButton->setObjectName(u"rbTanim"_s);
    find->addWidget(productFindEdit, 1);
    find->addWidget(findByCodeButton);
    find->addWidget(findByNameButton);
    v2->addLayout(find);
    productGrid = new QTableWidget(0, 3, p2);
    productGrid->setObjectName(u"grdUrun"_s);
    productGrid->setHorizontalHeaderLabels({u"KOD"_s, u"FİYAT"_s, u"TANIM"_s});
    productGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    // The product grid is read-only; a product is added through the quantity box and the EKLE
    // button.
    productGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    productGrid->horizontalHeader()->setStretchLastSection(true);
    productGrid->setMinimumHeight(200);
    v2->addWidget(productGrid);
    auto *add2 = new QHBoxLayout;
    productUnitLabel = new QLabel(p2);
    productUnitLabel->setObjectName(u"lblBirim"_s);
    productVatLabel = new QLabel(p2);
    productVatLabel->setObjectName(u"lblKDV"_s);
    productQuantityBox = amountBox(p2, "ceMiktar", 2);
    productQuantityBox->setValue(1);
    addProductButton = new QPushButton(u"EKLE"_s, p2);
    addProductButton->setObjectName(u"btnEkle"_s);
    add2->addWidget(productUnitLabel);
    add2->addWidget(productVatLabel);
    add2->addWidget(productQuantityBox);
    add2->addWidget(addProductButton);
    v2->addLayout(add2);
    sv->addWidget(section(2, stepTitles().at(1), p2));

    // 3. Products by group.
    auto *p3 = new QWidget;
    auto *v3 = new QVBoxLayout(p3);
    groupFindEdit = line(p3, "edGrupBul");
    groupTree = new QTreeWidget(p3);
    groupTree->setObjectName(u"tvGrup"_s);
    groupTree->setHeaderHidden(true);
    groupTree->setMinimumHeight(200);
    chooseGroupProductButton = new QPushButton(u"SEÇ"_s, p3);
    chooseGroupProductButton->setObjectName(u"btnSec"_s);
    chosenProductLabel = new QLabel(p3);
    chosenProductLabel->setObjectName(u"lblSecilen"_s);
    chosenProductLabel->setWordWrap(true);
    auto *add3 = new QHBoxLayout;
    groupQuantityBox = amountBox(p3, "ceMiktar2", 2);
    groupUnitLabel = new QLabel(p3);
    groupUnitLabel->setObjectName(u"lblBirim2"_s);
    groupVatBox = amountBox(p3, "ceKDV2", 2);
    groupVatBox->setReadOnly(true);
    groupVatBox->setStyleSheet(u"background: #80ff80"_s);
    addGroupProductButton = new QPushButton(u"EKLE"_s, p3);
    addGroupProductButton->setObjectName(u"btnEkle2"_s);
    add3->addWidget(groupQuantityBox);
    add3->addWidget(groupUnitLabel);
    add3->addWidget(groupVatBox);
    add3->addWidget(addGroupProductButton);
    v3->addWidget(groupFindEdit);
    v3->addWidget(groupTree);
    v3->addWidget(chooseGroupProductButton);
    v3->addWidget(chosenProductLabel);
    v3->addLayout(add3);
    sv->addWidget(section(3, stepTitles().at(2), p3));

    // 4. User items.
    auto *p4 = new QWidget;
    auto *f4 = new QFormLayout(p4);
    // The user item name is limited to 250 characters and the unit to 10; the unit starts as
    // "adet" and is kept after each add.
    userItemNameEdit = line(p4, "edDiger", 250);
    userItemQuantityBox = amountBox(p4, "ceMik1", 2);
    userItemQuantityBox->setValue(1);
    userItemUnitEdit = line(p4, "edBirim1", 10);
    userItemUnitEdit->setText(u"adet"_s);
    userItemPriceBox = amountBox(p4, "ceFiyat1", 2);
    userItemPriceLabel = new QLabel(m_editor.priceCaption(), p4);
    userItemPriceLabel->setObjectName(u"lblFiyat1"_s);
    userItemVatBox = amountBox(p4, "ceuserkdv", 2);
    userItemVatBox->setValue(18);
    addUserItemButton = new QPushButton(u"EKLE"_s, p4);
    addUserItemButton->setObjectName(u"btnEkle3"_s);
    exportUserItemsButton = new QPushButton(u"Ver"_s, p4);
    exportUserItemsButton->setObjectName(u"btnkver"_s);
    exportUserItemsButton->setToolTip(u"Kullanıcı tarafından tanımlanan elemanları dosyaya kaydet"_s);
    importUserItemsButton = new QPushButton(u"Al"_s, p4);
    importUserItemsButton->setObjectName(u"btnkal"_s);
    importUserItemsButton->setToolTip(u"Kullanıcı tarafından tanımlanan elemanları dosyadan yükle"_s);
    f4->addRow(u"Tanım"_s, userItemNameEdit);
    f4->addRow(u"Miktar"_s, userItemQuantityBox);
    f4->addRow(u"Birim"_s, userItemUnitEdit);
    f4->addRow(userItemPriceLabel, userItemPriceBox);
    f4->addRow(u"KDV"_s, userItemVatBox);
    auto *b4 = new QHBoxLayout;
    b4->addWidget(addUserItemButton);
    b4->addWidget(exportUserItemsButton);
    b4->addWidget(importUserItemsButton);
    f4->addRow(QString(), b4);
    sv->addWidget(section(4, stepTitles().at(3), p4));

    // 5. Other lines.
    auto *p5 = new QWidget;
    auto *v5 = new QVBoxLayout(p5);
    otherLinesGrid = new QTableWidget(0, 4, p5);
    otherLinesGrid->setObjectName(u"grdDiger"_s);
    otherLinesGrid->setHorizontalHeaderLabels({u"TANIM"_s, u"MİKTAR"_s, u"BİRİM"_s, u"FİYAT (€)"_s});
    otherLinesGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    otherLinesGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    otherLinesGrid->horizontalHeader()->setStretchLastSection(true);
    v5->addWidget(otherLinesGrid);
    auto *b5 = new QHBoxLayout;
    const auto small = [p5, b5](const char *name, const QString &text, const QString &hint = {}) {
        auto *b = new QPushButton(text, p5);
        b->setObjectName(QLatin1String(name));
        b->setToolTip(hint);
        b5->addWidget(b);
        return b;
    };
    addLineButton = small("btnDEkle", u"Ekle"_s);
    editLineButton = small("btnDDuzelt", u"Düzelt"_s);
    deleteLineButton = small("btnDSil", u"Sil"_s);
    exportLinesButton = small("btnveru", u"Ver"_s, u"Tüm Kalemleri bir dosyaya kaydet"_s);
    importLinesButton = small("btnalu", u"Al"_s, u"kalemleri dosyadan oku"_s);
    v5->addLayout(b5);
    sv->addWidget(section(5, stepTitles().at(4), p5));

    m_stepArea = new QScrollArea(left);
    m_stepArea->setObjectName(u"ScrollBox1"_s);
    m_stepArea->setWidget(steps);
    m_stepArea->setWidgetResizable(true);
    lv->addWidget(m_stepArea, 1);

    // Wiring of the steps.
    connect(addProductButton, &QPushButton::clicked, this, &ProformaEditorWindow::addProductClicked);
    connect(chooseGroupProductButton, &QPushButton::clicked, this, &ProformaEditorWindow::chooseGroupProductClicked);
    connect(addGroupProductButton, &QPushButton::clicked, this, &ProformaEditorWindow::addGroupProductClicked);
    connect(addUserItemButton, &QPushButton::clicked, this, &ProformaEditorWindow::addUserItemClicked);
    connect(exportUserItemsButton, &QPushButton::clicked, this, &ProformaEditorWindow::exportUserItemsClicked);
    connect(importUserItemsButton, &QPushButton::clicked, this, &ProformaEditorWindow::importUserItemsClicked);
    connect(addLineButton, &QPushButton::clicked, this, &ProformaEditorWindow::addLineClicked);
    connect(editLineButton, &QPushButton::clicked, this, &ProformaEditorWindow::editLineClicked);
    connect(deleteLineButton, &QPushButton::clicked, this, &ProformaEditorWindow::deleteLineClicked);
    connect(exportLinesButton, &QPushButton::clicked, this, &ProformaEditorWindow::exportLinesClicked);
    connect(importLinesButton, &QPushButton::clicked, this, &ProformaEditorWindow::importLinesClicked);
    // A double click edits the line under it; in an empty grid (where there
    // is no line to click) it adds the first one.
    otherLinesGrid->viewport()->installEventFilter(this);
    // textEdited fires only on typing, so search jumps never start from text set by code.
    connect(productFindEdit, &QLineEdit::textEdited, this, &ProformaEditorWindow::findProduct);
    // toggled fires on this button whenever it is checked or unchecked, so switching either radio
    // button reloads the list once with the new by-code flag.
    connect(findByCodeButton, &QRadioButton::toggled, this, [this] { loadProducts(); });
    connect(productGrid, &QTableWidget::currentCellChanged, this, [this](int row) {
        const bool ok = row >= 0 && row < m_products.size();
        productUnitLabel->setText(ok ? m_products.at(row).unit : QString());
        // The unit and VAT rate of the current product are shown, or cleared when there is no
        // valid row. A rate of 18 shows as "18" and 8.5 as "8.5" under the "0.##" format.
        productVatLabel->setText(ok ? num::formatFloat(u"0.##"_s, m_products.at(row).vatRate) : QString());
        refreshEnabled();
    });
    connect(groupFindEdit, &QLineEdit::textEdited, this, [this](const QString &text) {
        const QString wanted = toTurkishUpper(text);
        // Searching for an empty string with MatchContains returns every node, at any depth,
        // because every text contains it. The first node whose upper-cased text starts with the
        // upper-cased input becomes current, so empty input selects the first node.
        const QList<QTreeWidgetItem *> found =
            groupTree->findItems(QString(), Qt::MatchContains | Qt::MatchRecursive);
        for (QTreeWidgetItem *it : found) {
            if (toTurkishUpper(it->text(0)).startsWith(wanted)) {
                if (groupTree->currentItem() != it)
                    groupTree->setCurrentItem(it);
                break;
            }
        }
    });
    connect(groupTree, &QTreeWidget::currentItemChanged, this, [this] { refreshEnabled(); });
    for (QDoubleSpinBox *b : {productQuantityBox, groupQuantityBox, userItemQuantityBox, userItemPriceBox})
        connect(b, &QDoubleSpinBox::valueChanged, this, [this] { refreshEnabled(); });
    connect(userItemNameEdit, &QLineEdit::textChanged, this, [this] { refreshEnabled(); });

    // Header and pricing fields: a change is taken when the field is left.
    for (QWidget *w : std::initializer_list<QWidget *>{dateEdit, trackingCodeEdit, customerEdit, addressMemo, phoneEdit,
                                                      faxEdit, openingNoteMemo, closingNoteMemo, euroDollarRateBox, localRateBox, discountBox})
        w->installEventFilter(this);
    connect(currencyList, &QComboBox::activated, this, &ProformaEditorWindow::currencyChanged);
    connect(discountModeList, &QComboBox::activated, this, &ProformaEditorWindow::discountModeChanged);
    connect(discountUnitList, &QComboBox::activated, this, &ProformaEditorWindow::discountUnitChanged);
    connect(noVatBox, &QCheckBox::toggled, this, [this](bool on) {
        // The document takes the value even while filling, where it already holds it; only a
        // change by the user marks the document modified and rebuilds.
        m_editor.document().noVat = on;
        if (!m_filling) {
            m_editor.setModified(true);
            m_editor.rebuild();
        }
    });
    connect(picturesBox, &QCheckBox::toggled, this, [this](bool on) {
        // A picture change rebuilds the report but does not mark the document modified.
        m_editor.document().pictures = on;
        if (!m_filling)
            m_editor.rebuild();
    });
    connect(englishBox, &QCheckBox::toggled, this, [this](bool on) {
        m_editor.setEnglish(on);
        if (!m_filling)
            m_editor.rebuild();
    });
    connect(singleLineBox, &QCheckBox::toggled, this, [this](bool on) {
        m_editor.document().singleLine = on;
        // With no lines in the document the single-line setting is stored without marking the
        // document modified or rebuilding.
        if (!m_filling && !m_editor.document().lines.isEmpty()) {
            m_editor.setModified(true);
            m_editor.rebuild();
        }
    });
    connect(exportPricesBox, &QCheckBox::toggled, this, [this](bool on) {
        // While filling, the document already holds the value loaded into the box, so nothing is
        // stored. A change by the user is shown as a notice and reloads the product grid, whose
        // price column follows this flag.
        if (m_filling)
            return;
        m_editor.document().exportPrices = on;
        dialogs().showInfo(
            u"Bundan önce seçilmiş eleman ve hizmetlerin fiyatlarını siz düzenlemelisiniz.\r\n"
            "Bundan sonra seçeceğiniz tüm elemanlar için "_s +
            (on ? u"İHRACAT FİYATLARI"_s : u"NORMAL FİYATLAR"_s) + u" kullanılacaktır."_s);
        loadProducts();
    });
    return left;
}

void ProformaEditorWindow::buildGroupTree()
{
    groupTree->clear();
    // Each group under its parent, brothers in KOD order without case.
    const QList<catalogue::GroupNode> nodes =
        catalogue::groupTreeOf(catalogue::catalogueGroups(catalogueStore()));
    QList<QTreeWidgetItem *> items;
    for (const catalogue::GroupNode &n : nodes) {
        // Each node's parent index must point at an earlier entry in nodes, since items holds only
        // the tree items built so far. The id is kept under UserRole and the group code under
        // UserRole + 1, which chooseGroupProductClicked reads.
        auto *item = n.parent >= 0 ? new QTreeWidgetItem(items.at(n.parent))
                                   : new QTreeWidgetItem(groupTree);
        item->setText(0, n.caption);
        item->setData(0, Qt::UserRole, n.id);
        item->setData(0, Qt::UserRole + 1, n.code);
        items.append(item);
    }
    groupTree->expandAll();
    // Selecting the first top-level node enables SEÇ at once through currentItemChanged and
    // refreshEnabled.
    if (groupTree->topLevelItemCount() > 0)
        groupTree->setCurrentItem(groupTree->topLevelItem(0));
}

void ProformaEditorWindow::loadProducts()
{
    m_products = proforma::catalogueLines(catalogueStore(), findByCodeButton->isChecked());
    const bool exportPrices = m_editor.document().exportPrices;
    productGrid->setRowCount(int(m_products.size()));
    for (int r = 0; r < m_products.size(); ++r) {
        const proforma::CatalogueLine &l = m_products.at(r);
        productGrid->setItem(r, 0, new QTableWidgetItem(l.code));
        // The price column shows the export price or the normal price according to the document
        // flag, with two decimals.
        productGrid->setItem(r, 1, new QTableWidgetItem(num::formatN(
                                   exportPrices ? l.exportPrice : l.price, 2)));
        productGrid->setItem(r, 2, new QTableWidgetItem(l.name));
    }
    // Selecting row 0 fires currentCellChanged, which fills the unit and VAT labels for the first
    // product.
    if (!m_products.isEmpty())
        productGrid->setCurrentCell(0, 0);
    refreshEnabled();
}

void ProformaEditorWindow::findProduct(const QString &text)
{
    // When searching by code, the input is upper-cased and matched case-sensitively, so typing
    // "ab" finds the first code that starts with "AB". When searching by name, the input is
    // matched as typed but without case. The first prefix match becomes current and is scrolled
    // into view; with no match the selection stays where it was.
    const bool byCode = findByCodeButton->isChecked();
    const QString wanted = byCode ? toTurkishUpper(text) : text;
    for (int r = 0; r < m_products.size(); ++r) {
        const QString &v = byCode ? m_products.at(r).code : m_products.at(r).name;
        if (v.startsWith(wanted, byCode ? Qt::CaseSensitive : Qt::CaseInsensitive)) {
            productGrid->setCurrentCell(r, 0);
            productGrid->scrollToItem(productGrid->item(r, 0));
            return;
        }
    }
}

void ProformaEditorWindow::startNew()
{
    // Without the proforma register there is no row to start from, and the call does nothing.
    if (!m_services.proformas)
        return;
    m_filling = true;
    m_editor.fillFromRegisterRow(*m_services.proformas);
    fieldsFromDocument();
    m_filling = false;
    // The product step is shown without taking focus.
    goToStep(2, false);
}

bool ProformaEditorWindow::loadFile(const QString &path, int number)
{
    m_filling = true;
    const bool loaded = m_editor.loadFile(path, number);
    fieldsFromDocument();
    m_filling = false;
    // Setting step 1 first makes m_step valid. The call for step 2 from the list then refuses it
    // if that panel is disabled and, when the window is visible, moves focus into it. The fields
    // are refreshed whether or not the load succeeded.
    goToStep(1, false);
    goToStep(2, true);
    return loaded;
}

void ProformaEditorWindow::fieldsFromDocument()
{
    // The previous m_filling is saved and restored, so this can run inside a caller's own filling
    // block without ending it early.
    const bool was = m_filling;
    m_filling = true;
    const proforma::ProformaDocument &d = m_editor.document();
    dateEdit->setDate(d.date);
    trackingCodeEdit->setText(d.trackingCode);
    customerEdit->setText(d.customer);
    addressMemo->setPlainText(d.address);
    phoneEdit->setText(d.phone);
    faxEdit->setText(d.fax);
    openingNoteMemo->setPlainText(d.firstNote);
    closingNoteMemo->setPlainText(d.lastNote);
    currencyList->setCurrentIndex(d.currency);
    euroDollarRateBox->setValue(d.dollarRate);
    localRateBox->setValue(d.localRate);
    discountModeList->setCurrentIndex(d.discountMode);
    discountUnitList->setCurrentIndex(d.discountKind);
    // The maximum is set before the value. With the amount kind, a discount of 250 would otherwise
    // be clamped to 100 by a box still limited to percent.
    discountBox->setMaximum(d.discountKind == 0 ? 100 : 1e12);
    discountBox->setValue(d.discount);
    // The discount amount and unit are shown only for mode 0, a discount on the total.
    discountBox->setVisible(d.discountMode == 0);
    discountUnitList->setVisible(d.discountMode == 0);
    noVatBox->setChecked(d.noVat);
    exportPricesBox->setChecked(d.exportPrices);
    picturesBox->setChecked(d.pictures);
    singleLineBox->setChecked(d.singleLine);
    userItemPriceLabel->setText(m_editor.priceCaption());
    setWindowTitle(m_editor.caption());
    changedLabel->setText(m_editor.isModified() ? u"Değişti  "_s : QString());
    refreshLines();
    m_filling = was;
}

// Copies only the text, date and number fields; combo boxes and check boxes write to the document
// in their own handlers as soon as they change.
void ProformaEditorWindow::documentFromFields()
{
    proforma::ProformaDocument &d = m_editor.document();
    d.date = dateEdit->date();
    d.trackingCode = trackingCodeEdit->text();
    d.customer = customerEdit->text();
    d.address = addressMemo->toPlainText();
    d.phone = phoneEdit->text();
    d.fax = faxEdit->text();
    d.firstNote = openingNoteMemo->toPlainText();
    d.lastNote = closingNoteMemo->toPlainText();
    d.dollarRate = euroDollarRateBox->value();
    d.localRate = localRateBox->value();
    d.discount = discountBox->value();
}

void ProformaEditorWindow::refreshLines()
{
    // Each line is a map with the keys TANIM, MIKTAR, BIRIM and FIYAT, shown in the four grid
    // columns.
    const QList<QVariantMap> &lines = m_editor.document().lines;
    const int keep = otherLinesGrid->currentRow();
    otherLinesGrid->setRowCount(int(lines.size()));
    for (int r = 0; r < lines.size(); ++r) {
        const QVariantMap &l = lines.at(r);
        otherLinesGrid->setItem(r, 0, new QTableWidgetItem(l.value(u"TANIM"_s).toString()));
        otherLinesGrid->setItem(r, 1, new QTableWidgetItem(
                                    num::formatFloat(u"0.##"_s, l.value(u"MIKTAR"_s).toDouble())));
        otherLinesGrid->setItem(r, 2, new QTableWidgetItem(l.value(u"BIRIM"_s).toString()));
        otherLinesGrid->setItem(r, 3, new QTableWidgetItem(
                                    num::formatN(l.value(u"FIYAT"_s).toDouble(), 2)));
    }
    // The current row is kept and clamped to the new row count. Row 5 with three lines left
    // becomes row 2, and -1 becomes row 0.
    if (!lines.isEmpty())
        otherLinesGrid->setCurrentCell(qBound(0, keep, int(lines.size()) - 1), 0);
}

void ProformaEditorWindow::refreshEnabled()
{
    // Each EKLE button needs a positive quantity. The product one also needs a product list, the
    // group one a pending product from SEÇ, and the user item one a non-blank name and a positive
    // price.
    addProductButton->setEnabled(!m_products.isEmpty() && productQuantityBox->value() > 0);
    chooseGroupProductButton->setEnabled(groupTree->currentItem() != nullptr);
    addGroupProductButton->setEnabled(m_pending.has_value() && groupQuantityBox->value() > 0);
    addUserItemButton->setEnabled(!userItemNameEdit->text().trimmed().isEmpty() && userItemQuantityBox->value() > 0 &&
                         userItemPriceBox->value() > 0);
    // The arrows are disabled at step 1 and step 5, matching the range goToStep accepts.
    backButton->setEnabled(m_step > 1);
    forwardButton->setEnabled(m_step < 5);
}

void ProformaEditorWindow::refreshStepList()
{
    for (int i = 0; i < stepList->count() && i < m_panels.size(); ++i) {
        const bool enabled = m_panels.at(i)->isEnabled();
        const bool done = m_editor.stepDone(i + 1);
        // The delegate reads these roles to draw each step as hidden or shown and as done or open.
        stepList->setItemData(i, enabled, StepListDelegate::VisibleRole);
        stepList->setItemData(i, done, StepListDelegate::DoneRole);
        // The closed list shows the current step's state too.
        stepList->setItemIcon(i, QIcon(!enabled ? QPixmap()
                                       : done   ? StepListDelegate::doneIcon()
                                                : StepListDelegate::openIcon()));
    }
}

void ProformaEditorWindow::showReport()
{
    refreshStepList();
    const QScrollBar *bar = m_report->verticalScrollBar();
    // The vertical scroll position is carried over setLines, so a rebuild after an edit does not
    // jump back to the top of the report.
    const int at = bar ? bar->value() : 0;
    m_report->setLines(m_editor.report().lines);
    if (QScrollBar *b = m_report->verticalScrollBar())
        b->setValue(at);
    // The viewer's own "Yazdır..." prints with the same page furniture.
    const PrintDocument pd = printDocument(m_editor.report());
    m_report->setPrintHeader(pd.header);
    m_report->setPrintFooter(pd.footer);
    m_report->setPrintMargins(pd.margins);
    m_report->setPrintTitle(pd.title);
}

PrintDocument ProformaEditorWindow::printDocument(const proforma::ProformaReport &r) const
{
    return proforma::proformaPrintDocument(r, m_editor.reportEnvironment());
}

void ProformaEditorWindow::goToStep(int step, bool fromList)
{
    // An out-of-range step puts the list back on m_step, undoing a change the combo has already
    // shown.
    if (step < 1 || step > m_panels.size()) {
        stepList->setCurrentIndex(m_step - 1);
        return;
    }
    QWidget *panel = m_panels.at(step - 1);
    // A disabled panel is refused only when asked from the list or arrows; calls from code with
    // fromList false still go there.
    if (!panel->isEnabled() && fromList) {
        stepList->setCurrentIndex(m_step - 1);
        return;
    }
    m_step = step;
    stepList->setCurrentIndex(step - 1);
    m_stepArea->ensureWidgetVisible(panel, 0, 0);
    // The panel is scrolled to the top of the area, not merely into view.
    if (QScrollBar *b = m_stepArea->verticalScrollBar())
        b->setValue(panel->y());
    if (isVisible() && fromList) {
        // Only a request from the list, arrows or clicks moves focus, and only while the window is
        // shown. The array is indexed by step - 1, so its order must match the panel order.
        QWidget *first[] = {dateEdit, productGrid, groupFindEdit, userItemNameEdit, otherLinesGrid};
        first[step - 1]->setFocus();
    }
    refreshEnabled();
}

void ProformaEditorWindow::newClicked()
{
    // The user is asked about leaving the current document first. When newRegisterRow makes a new
    // register row, the editor starts on it; otherwise the window closes with Accepted if the
    // document was never saved or its register number can no longer be found.
    if (!m_services.proformas || !m_editor.confirmLeave(*m_services.proformas))
        return;
    if (m_services.newRegisterRow && m_services.newRegisterRow(this)) {
        startNew();
        return;
    }
    if (m_editor.neverSaved() ||
        !m_services.proformas->locate(u"NUM"_s, m_editor.registerNumber())) {
        m_editor.setModified(false);
        done(QDialog::Accepted);
    }
}

void ProformaEditorWindow::loadClicked()
{
    if (!m_services.proformas || !m_editor.confirmLeave(*m_services.proformas))
        return;
    StoreTable &t = *m_services.proformas;
    bool loaded = false;
    if (m_services.chooseRegisterRow && m_services.chooseRegisterRow(this)) {
        // The file path comes from the register row chosen just now. The modified flag is cleared
        // before loading so the loaded document starts unchanged.
        const QString path = offers::registerFile(offers::RegisterKind::Proformas, t,
                                                  m_editor.dataFolder());
        m_editor.setModified(false);
        loaded = loadFile(path, t.value(u"NUM"_s).toInt());
    }
    if (loaded)
        return;
    // After a refused or failed load, the window closes only when the current document has no
    // register row left to stay on.
    if (m_editor.neverSaved() || !t.locate(u"NUM"_s, m_editor.registerNumber())) {
        m_editor.setModified(false);
        done(QDialog::Accepted);
    }
}

void ProformaEditorWindow::saveClicked()
{
    // Fields whose focus-out has not yet been handled are copied into the document before saving;
    // with no register, nothing is saved.
    documentFromFields();
    if (m_services.proformas)
        m_editor.save(*m_services.proformas);
}

void ProformaEditorWindow::exportClicked()
{
    documentFromFields();
    m_editor.exportReport();
}

bool ProformaEditorWindow::writePdf(const QString &path)
{
    documentFromFields();
    QString error;
    // The PDF is made from printReport with the same report environment as the screen. The rebuild
    // runs whether or not writing succeeded, as print and preview also rebuild afterwards.
    const bool ok = proforma::writeProformaPdf(
        m_editor.printReport(), m_editor.document(), m_editor.reportEnvironment(), path,
        proforma::documentAuthor(offers::dealerDetails(), installSettings().companyName), &error);
    m_editor.rebuild();
    if (!ok)
        dialogs().showError(error);
    return ok;
}

bool ProformaEditorWindow::savePdfClicked()
{
    documentFromFields();
    // A proforma not yet saved to a file gets the save-first notice, because the default PDF path
    // is made beside that file.
    if (m_editor.filePath().isEmpty()) {
        dialogs().showInfo(proforma::saveFirstMessage());
        return false;
    }
    const std::optional<QString> path =
        dialogs().saveFile(u"PDF olarak kaydet"_s, proforma::pdfPathBeside(m_editor.filePath()),
                           u"PDF Dosyaları (*.pdf)|*.pdf"_s, u"pdf"_s);
    // A cancelled file dialog and a failed write both return false; the saved notice appears only
    // after a successful write.
    if (!path || !writePdf(*path))
        return false;
    dialogs().showInfo(proforma::pdfSavedMessage(*path));
    return true;
}

bool ProformaEditorWindow::mailPdfClicked()
{
    documentFromFields();
    if (m_editor.filePath().isEmpty()) {
        dialogs().showInfo(proforma::saveFirstMessage());
        return false;
    }
    std::optional<QString> recipient;
    // The askRecipient function, when set, replaces the recipient dialog. A cancel from either
    // ends the action before any PDF is written.
    if (askRecipient) {
        recipient = askRecipient(QString());
    } else {
        DocumentPdfDialog dlg(u"E-posta ile gönder"_s, {}, QString(), this);
        if (dlg.exec() == QDialog::Accepted)
            recipient = dlg.recipient();
    }
    if (!recipient)
        return false;
    // The mailed PDF is written beside the proforma file without a save dialog, and then handed to
    // the mail program along with the dealer's details and the proforma mail text.
    const QString path = proforma::pdfPathBeside(m_editor.filePath());
    if (!writePdf(path))
        return false;
    return offers::handOverPdf(
        mail,
        proforma::documentMail(proforma::proformaMailText(m_editor.dataFolder()),
                               offers::dealerDetails(), *recipient, path),
        hintLabel, this);
}

void ProformaEditorWindow::printClicked()
{
    documentFromFields();
    const PrintDocument pd = printDocument(m_editor.printReport());
    printWithDialog(pd, this);
    m_editor.rebuild();
}

void ProformaEditorWindow::previewClicked()
{
    documentFromFields();
    const PrintDocument pd = printDocument(m_editor.printReport());
    printPreview(pd, this);
    m_editor.rebuild();
}

void ProformaEditorWindow::addProductClicked()
{
    const int row = productGrid->currentRow();
    // The checks repeat refreshEnabled's conditions, because the click can arrive from a stale
    // row. The product's group code is looked up in the catalogue with the local economy prefix.
    if (row < 0 || row >= m_products.size() || productQuantityBox->value() <= 0)
        return;
    const proforma::CatalogueLine &p = m_products.at(row);
    m_editor.addProduct(p, productQuantityBox->value(),
                        proforma::productGroupCode(catalogueStore(), p.code,
                                                   m_editor.local().economyPrefix));
}

void ProformaEditorWindow::chooseGroupProductClicked()
{
    QTreeWidgetItem *node = groupTree->currentItem();
    if (!node)
        return;
    // The pending product and its quantity are cleared before the search, so a cancelled or failed
    // choice leaves EKLE disabled.
    m_pending.reset();
    chosenProductLabel->clear();
    groupQuantityBox->setValue(0);
    const QString code =
        node->data(0, Qt::UserRole + 1).toString() + (node->childCount() > 0 ? u"%"_s : QString());
    const pool::GroupCondition condition =
        pool::buildGroupCondition(SelectionParameters{}, u"kod"_s, code);
    const bool exportPrices = m_editor.document().exportPrices;
    QList<pool::Candidate> candidates;
    for (const pool::LinkedProduct &row : pool::linkedProducts(condition)) {
        pool::Candidate c;
        c.code = row.product.code;
        c.description = normaliseUnits(row.product.description);
        c.groupId = row.groupId;
        // The group code is cut to 10 characters, and the price follows the document's
        // export-price flag.
        c.groupCode = row.groupCode.left(10);
        c.price = row.product.priceFor(exportPrices);
        candidates.append(c);
    }
    if (candidates.isEmpty()) {
        dialogs().showInfo(pool::nothingFoundMessage(Selector::Kind::General));
        refreshEnabled();
        return;
    }
    Selector::Request request = pool::generalRequest(
        candidates, u"\""_s + node->text(0) + u"\" seçiniz"_s, QString());
    request.exportPrices = exportPrices;
    const std::optional<int> chosen = selector().choose(request);
    // A cancelled selection, or an index outside the offered codes, ends the action with nothing
    // pending.
    if (!chosen || *chosen < 0 || *chosen >= request.codes.size()) {
        refreshEnabled();
        return;
    }
    const QString picked = request.codes.at(*chosen);
    m_editor.setModified(true);
    // A product already in the document is refused with a notice, so the same code is never
    // pending twice.
    if (m_editor.hasProduct(picked)) {
        dialogs().showInfo(
            u"Seçtiğiniz eleman daha önce listeye eklemiş. Lütfen kontrol ediniz."_s);
        refreshEnabled();
        return;
    }
    m_pending = proforma::catalogueLine(catalogueStore(), picked);
    // When the catalogue has no line for the code, a line with only the code and zero amounts is
    // used.
    if (!m_pending)
        m_pending = proforma::CatalogueLine{picked, {}, {}, 0, 0, 0, 0, 0, 0, 0};
    chosenProductLabel->setText(normaliseUnits(m_pending->name));
    groupUnitLabel->setText(m_pending->unit);
    groupVatBox->setValue(m_pending->vatRate);
    // The quantity was set to 0 above, so this always starts the new choice at 1.
    if (groupQuantityBox->value() <= 0)
        groupQuantityBox->setValue(1);
    refreshEnabled();
}

void ProformaEditorWindow::addGroupProductClicked()
{
    if (!m_pending || groupQuantityBox->value() <= 0)
        return;
    // The choice is cleared only when the editor accepts the item, so a refused item can be
    // corrected and added again.
    if (m_editor.addGroupItem(*m_pending, groupQuantityBox->value(), groupUnitLabel->text(),
                              groupVatBox->value())) {
        groupQuantityBox->setValue(0);
        chosenProductLabel->clear();
        m_pending.reset();
    }
    refreshEnabled();
}

void ProformaEditorWindow::addUserItemClicked()
{
    documentFromFields();
    // After a successful add, the name, quantity and price are reset, while the unit and VAT are
    // kept for the next item.
    if (!m_editor.addUserItem(userItemNameEdit->text(), userItemQuantityBox->value(), userItemUnitEdit->text(),
                              userItemPriceBox->value(), userItemVatBox->value()))
        return;
    userItemQuantityBox->setValue(1);
    userItemNameEdit->clear();
    userItemPriceBox->setValue(0);
    refreshEnabled();
}

int ProformaEditorWindow::linesRow() const
{
    return otherLinesGrid->currentRow();
}

void ProformaEditorWindow::editLine(int row, bool adding)
{
    documentFromFields();
    const proforma::ProformaDocument &d = m_editor.document();
    // An edit needs an existing line. When adding, the row is forced to -1, which lineFields and
    // storeLine receive as the mark for a new line.
    if (!adding && (row < 0 || row >= d.lines.size()))
        return;
    if (adding)
        row = -1;
    offers::LineEditDialog::Options options;
    options.title = u"Diğerleri"_s + (adding ? u" (Ekle)"_s : u" (Düzelt)"_s);
    options.priceCaption = m_editor.priceCaption();
    // Per-line discount fields are offered only in mode 1, where the discount applies to the
    // lines.
    options.lineDiscounts = d.discountMode == 1;
    options.withDescription = true;
    offers::LineEditDialog dialog(options, this);
    const proforma::ProformaEditor::LineFields fields = m_editor.lineFields(row);
    dialog.setDescription(fields.description);
    dialog.setValues(fields.values);
    if (dialog.exec() != QDialog::Accepted)
        return;
    m_editor.storeLine(row, dialog.description(), dialog.values());
    refreshLines();
}

void ProformaEditorWindow::editEntry(int index)
{
    documentFromFields();
    // index refers to document().items, not to the grid of other lines.
    if (index < 0 || index >= m_editor.document().items.size())
        return;
    const EquipmentSlot &s = m_editor.document().items.at(index);
    offers::LineEditDialog::Options options;
    options.title = s.description;
    options.priceCaption = m_editor.priceCaption();
    options.lineDiscounts = m_editor.document().discountMode == 1;
    offers::LineEditDialog dialog(options, this);
    dialog.setValues(m_editor.entryValues(index));
    if (dialog.exec() == QDialog::Accepted)
        m_editor.setEntryValues(index, dialog.values());
}

void ProformaEditorWindow::addLineClicked()
{
    editLine(-1, true);
}

void ProformaEditorWindow::editLineClicked()
{
    editLine(linesRow(), false);
}

void ProformaEditorWindow::deleteLineClicked()
{
    const int row = linesRow();
    // The line is removed from the document itself, then the grid is refreshed and the report
    // rebuilt.
    QList<QVariantMap> &lines = m_editor.document().lines;
    if (row < 0 || row >= lines.size())
        return;
    lines.removeAt(row);
    refreshLines();
    m_editor.setModified(true);
    m_editor.rebuild();
}

void ProformaEditorWindow::exportLinesClicked()
{
    // The lines are copied into a TBPRO table with the line-item fields and defaults, the layout
    // the exchange file functions read and write.
    MemoryTable table(u"TBPRO"_s, lineItemFields(), lineItemDefaults());
    table.appendRowsAsRead(m_editor.document().lines);
    offers::writeLinesToFile(table, offers::ExchangeKind::ProformaLines);
}

void ProformaEditorWindow::importLinesClicked()
{
    MemoryTable table(u"TBPRO"_s, lineItemFields(), lineItemDefaults());
    // The table is seeded with the current lines, and afterwards the document takes the table's
    // whole content. Whether the file adds to the lines or replaces them is settled inside
    // readLinesFromFile.
    table.appendRowsAsRead(m_editor.document().lines);
    if (!offers::readLinesFromFile(table, offers::ExchangeKind::ProformaLines))
        return;
    m_editor.document().lines = offers::tableLines(table);
    refreshLines();
    m_editor.setModified(true);
    m_editor.rebuild();
}

void ProformaEditorWindow::exportUserItemsClicked()
{
    offers::writeItemsToFile(m_editor.document().items, offers::ExchangeKind::ProformaItems);
}

void ProformaEditorWindow::importUserItemsClicked()
{
    if (!offers::readItemsFromFile(m_editor.document().items, offers::ExchangeKind::ProformaItems))
        return; // a refused or empty file changes nothing
    m_editor.setModified(true);
    m_editor.rebuild();
}

void ProformaEditorWindow::priceChangeClicked()
{
    if (!m_services.priceChange)
        return;
    // An empty optional means the price dialog was cancelled; the grid is refreshed only after a
    // change.
    if (const std::optional<proforma::PriceChange> c = m_services.priceChange(this)) {
        m_editor.changePrices(*c);
        refreshLines();
    }
}

void ProformaEditorWindow::reportLinkClicked(const QString &href)
{
    const proforma::ReportLink link = proforma::parseReportLink(href);
    QString anchor;
    {
        // The guard covers the whole handling block, so the rebuild inside it runs before the
        // guard ends; the scroll to the anchor comes after, on the rebuilt report.
        proforma::ProformaEditor::RebuildGuard guard(m_editor);
        switch (link.kind) {
        case proforma::ReportLink::ShowProduct:
            if (m_services.productPage)
                m_services.productPage(link.code);
            return;
        case proforma::ReportLink::EditEntry:
            editEntry(link.index);
            anchor = link.anchor();
            break;
        case proforma::ReportLink::EditLine:
            // Line links count from 1, while grid rows and document lines count from 0, so link
            // index 3 edits row 2.
            otherLinesGrid->setCurrentCell(link.index - 1, 0);
            editLine(link.index - 1, false);
            anchor = link.anchor();
            break;
        case proforma::ReportLink::None:
            return;
        default:
            anchor = m_editor.handleLink(link);
            break;
        }
        m_editor.rebuild();
    }
    if (!anchor.isEmpty())
        m_report->scrollToAnchor(anchor);
}

void ProformaEditorWindow::currencyChanged()
{
    const int index = currencyList->currentIndex();
    // activated also fires when the same item is chosen again; an unchanged currency does nothing.
    if (index == m_editor.document().currency)
        return;
    documentFromFields();
    m_editor.document().currency = index;
    m_editor.setModified(true);
    userItemPriceLabel->setText(m_editor.priceCaption());
    // The euro needs no rate, so it counts as 1. Switching to the dollar with a euro/dollar rate
    // of 0 skips the rebuild and puts focus on that rate box; the rebuild then comes from its
    // focus-out once a rate is entered.
    const double rate = index == offers::Dollar        ? euroDollarRateBox->value()
                        : index == offers::LocalCurrency ? localRateBox->value()
                                                         : 1;
    if (rate > 0)
        m_editor.rebuild();
    else
        (index == offers::Dollar ? euroDollarRateBox : localRateBox)->setFocus();
}

void ProformaEditorWindow::discountModeChanged()
{
    const int index = discountModeList->currentIndex();
    if (index == m_editor.document().discountMode)
        return;
    documentFromFields();
    m_editor.document().discountMode = index;
    // The discount amount and unit are shown only in mode 0; per-line discounts are entered in the
    // line dialog.
    discountBox->setVisible(index == 0);
    discountUnitList->setVisible(index == 0);
    m_editor.setModified(true);
    m_editor.rebuild();
}

void ProformaEditorWindow::discountUnitChanged()
{
    const int index = discountUnitList->currentIndex();
    if (index == m_editor.document().discountKind)
        return;
    documentFromFields();
    proforma::ProformaDocument &d = m_editor.document();
    d.discountKind = index;
    m_filling = true;
    // Switching to percent with a discount over 100 resets it to 0, so 250 € becomes 0 % while 40
    // stays 40. m_filling is raised while the box is reset.
    if (index == 0) {
        if (d.discount > 100)
            d.discount = 0;
        discountBox->setMaximum(100);
    } else {
        discountBox->setMaximum(1e12);
    }
    discountBox->setValue(d.discount);
    m_filling = false;
    m_editor.setModified(true);
    m_editor.rebuild();
}

void ProformaEditorWindow::closeEvent(QCloseEvent *event)
{
    // Field edits are copied first so confirmLeave sees them. A refusal ignores the event, and the
    // window stays open.
    documentFromFields();
    if (m_services.proformas && !m_editor.confirmLeave(*m_services.proformas)) {
        event->ignore();
        return;
    }
    event->accept();
    QDialog::closeEvent(event);
}

void ProformaEditorWindow::keyPressEvent(QKeyEvent *event)
{
    const bool gridFocus = productGrid->hasFocus();
    // While the product grid has focus none of these shortcuts apply, and the keys go straight to
    // QDialog.
    if (!gridFocus) {
        switch (event->key()) {
        case Qt::Key_PageUp:
            goToStep(m_step - 1, false);
            return;
        case Qt::Key_PageDown:
            goToStep(m_step + 1, false);
            return;
        case Qt::Key_F8:
            if (m_services.unitConversion)
                m_services.unitConversion(this);
            return;
        case Qt::Key_Escape:
            close();
            return;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Enter moves to the next field, except in a multi-line memo, where it falls through
            // to QDialog.
            if (!qobject_cast<QPlainTextEdit *>(focusWidget())) {
                focusNextChild();
                return;
            }
            break;
        default:
            break;
        }
    }
    QDialog::keyPressEvent(event);
}

bool ProformaEditorWindow::eventFilter(QObject *watched, QEvent *event)
{
    // In an empty grid a double click adds the first line. Otherwise it edits the row under the
    // cursor, or the current row when the click lands below the last row.
    if (event->type() == QEvent::MouseButtonDblClick && watched == otherLinesGrid->viewport()) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton) {
            if (otherLinesGrid->rowCount() == 0) {
                addLineClicked();
            } else {
                const int row = otherLinesGrid->rowAt(mouse->position().toPoint().y());
                editLine(row >= 0 ? row : linesRow(), false);
            }
            return true;
        }
    }
    // Enter on a group node with children opens or closes it.
    if (watched == groupTree && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        QTreeWidgetItem *node = groupTree->currentItem();
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && node &&
            node->childCount() > 0) {
            node->setExpanded(!node->isExpanded());
            return true;
        }
    }
    if (event->type() == QEvent::FocusIn) {
        const QVariant step = watched->property("step");
        // Focus entering any tagged widget sets its step as current without scrolling, so the list
        // follows the user's clicks.
        if (step.isValid() && step.toInt() != m_step) {
            m_step = step.toInt();
            stepList->setCurrentIndex(m_step - 1);
            refreshEnabled();
        }
    } else if (event->type() == QEvent::FocusOut && !m_filling) {
        // The document before the field copy is kept so that only a real change marks it modified
        // or rebuilds it.
        const proforma::ProformaDocument before = m_editor.document();
        documentFromFields();
        const proforma::ProformaDocument &after = m_editor.document();
        bool changed = before.date != after.date || before.trackingCode != after.trackingCode ||
                       before.customer != after.customer || before.address != after.address ||
                       before.phone != after.phone || before.fax != after.fax ||
                       before.firstNote != after.firstNote || before.lastNote != after.lastNote ||
                       before.discount != after.discount;
        const bool rateChanged = before.dollarRate != after.dollarRate ||
                                 before.localRate != after.localRate;
        if (watched == customerEdit && before.customer != after.customer) {
            // The customer name is upper-cased with Turkish rules when its own field is left, and
            // the field shows the result.
            m_editor.document().customer = toTurkishUpper(after.customer);
            customerEdit->setText(m_editor.document().customer);
        }
        if (rateChanged) {
            m_editor.setModified(true);
            // A rate change always marks the document modified, but it rebuilds only when the
            // changed rate is the one the current currency uses, e.g. a new dollar rate while
            // prices are in euro only marks it modified.
            const bool serves = (before.dollarRate != after.dollarRate && after.currency == offers::Dollar) ||
                                (before.localRate != after.localRate &&
                                 after.currency == offers::LocalCurrency);
            if (serves)
                m_editor.rebuild();
        }
        if (changed) {
            m_editor.setModified(true);
            m_editor.rebuild();
        }
    }
    // The base filter gets every event, so none is consumed here except the double click and the
    // Enter on a group node.
    return QDialog::eventFilter(watched, event);
}
