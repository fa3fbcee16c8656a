#include "proforma/ui/proformaeditorwindow.h"

#include "widgets/findwindow.h"
#include "widgets/htmlviewer.h"
#include "widgets/previewwindow.h"
#include "widgets/printservice.h"
#include "foundation/numfmt.h"
#include "foundation/store/memorytable.h"
#include "foundation/store/sqlitedb.h"
#include "foundation/store/store.h"
#include "foundation/text.h"
#include "offers/exchangefile.h"
#include "offers/registers.h"
#include "offers/sidedocs.h"
#include "offers/ui/reportprinter.h"
#include "platform/dialogs.h"
#include "poolcalc/selection.h"
#include "poolcalc/selectionparams.h"
#include "proforma/ui/proformalinedialog.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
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

const QStringList &stepTitles()
{
    static const QStringList t{u"TANIMLAR"_s, u"ÜRÜN LİSTESİ"_s, u"GRUBUNA GÖRE ÜRÜNLER"_s,
                               u"KULLANICI TARAFINDAN TANIMLANAN ELEMANLAR"_s, u"DİĞERLERİ"_s};
    return t;
}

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
    offers::ReportEnvironment env = offers::programReportEnvironment();
    env.dataFolder = dataFolder;
    m_editor.setReportEnvironment(env);

    auto *split = new QSplitter(this);
    split->addWidget(buildSteps());
    auto *right = new QWidget(split);
    auto *rv = new QVBoxLayout(right);
    lblDegisti = new QLabel(right);
    lblDegisti->setObjectName(u"lblDegisti"_s);
    lblDegisti->setStyleSheet(u"color: red; font-weight: bold"_s);
    lblDegisti->setAlignment(Qt::AlignRight);
    m_report = new HtmlViewer(right);
    m_report->setObjectName(u"HTMLViewer"_s);
    lblIpucu = new QLabel(right);
    lblIpucu->setObjectName(u"lblIpucu"_s);
    rv->addWidget(lblDegisti);
    rv->addWidget(m_report, 1);
    rv->addWidget(lblIpucu);
    split->addWidget(right);
    split->setStretchFactor(1, 1);

    auto *buttons = new QHBoxLayout;
    const auto button = [this, buttons](const char *name, const QString &text, const QString &hint) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(QLatin1String(name));
        b->setToolTip(hint);
        b->setAutoDefault(false);
        buttons->addWidget(b);
        return b;
    };
    btnYeni = button("btnYeni", u"Yeni"_s, {});
    btnYukle = button("btnYukle", u"Yükle"_s, {});
    btnKaydet = button("btnKaydet", u"Kaydet"_s, {});
    btnExport = button("btnExport", u"Export"_s, {});
    btnSiparis = button("btnSiparis", u"SİPARİŞ"_s, {});
    btnRapor = button("btnRapor", u"Yenile"_s, u"Raporu yeniden oluştur"_s);
    btnprint = button("btnprint", u"Yazdır"_s, u"Raporu Yazdır"_s);
    btnPreview = button("btnPreview", u"Önizleme"_s, u"Önizleme"_s);
    btnBul = button("btnBul", u"Bul"_s, u"Seçili rapor içinde Ara"_s);
    btnBirim = button("btnBirim", u"Birim"_s, u"Birim Dönüşüm tablosunu göster"_s);
    btnfiyataa = button("btnfiyataa", u"Fiyat +/-"_s, u"Fiyatları Arttır/Azalt"_s);
    btnBoruFiyat = button("btnBoruFiyat", u"Boru"_s, u"Boru Fiyatları"_s);
    btnUrun = button("btnUrun", u"Ürün"_s, u"Seçili ürünün açıklamasını göster"_s);
    buttons->addStretch(1);
    btnTamam = button("btnTamam", u"Kapat"_s, {});

    auto *main = new QVBoxLayout(this);
    main->addWidget(split, 1);
    main->addLayout(buttons);

    btnSiparis->setEnabled(bool(m_services.order));
    btnfiyataa->setEnabled(bool(m_services.priceChange));
    btnBoruFiyat->setEnabled(bool(m_services.pipePrices));

    connect(&m_editor, &proforma::ProformaEditor::reportChanged, this,
            &ProformaEditorWindow::showReport);
    connect(&m_editor, &proforma::ProformaEditor::modifiedChanged, this,
            [this](bool m) { lblDegisti->setText(m ? u"Değişti  "_s : QString()); });
    connect(&m_editor, &proforma::ProformaEditor::captionChanged, this,
            &QWidget::setWindowTitle);
    connect(m_report, &HtmlViewer::linkClicked, this, &ProformaEditorWindow::reportLinkClicked);
    connect(m_report, &HtmlViewer::linkHovered, this, [this](const QString &href) {
        lblIpucu->setText(proforma::parseReportLink(href).hint(m_editor.wordsTurkish()));
    });
    connect(btnYeni, &QPushButton::clicked, this, &ProformaEditorWindow::btnYeniClick);
    connect(btnYukle, &QPushButton::clicked, this, &ProformaEditorWindow::btnYukleClick);
    connect(btnKaydet, &QPushButton::clicked, this, &ProformaEditorWindow::btnKaydetClick);
    connect(btnExport, &QPushButton::clicked, this, &ProformaEditorWindow::btnExportClick);
    connect(btnSiparis, &QPushButton::clicked, this, [this] { m_services.order(this); });
    connect(btnTamam, &QPushButton::clicked, this, &QDialog::close);
    connect(btnRapor, &QPushButton::clicked, &m_editor, &proforma::ProformaEditor::rebuild);
    connect(btnprint, &QPushButton::clicked, this, &ProformaEditorWindow::btnprintClick);
    connect(btnPreview, &QPushButton::clicked, this, &ProformaEditorWindow::btnPreviewClick);
    connect(btnBul, &QPushButton::clicked, this, [this] { findWindow().openFor(m_report); });
    connect(btnBirim, &QPushButton::clicked, this, [this] {
        if (m_services.unitConversion)
            m_services.unitConversion(this);
    });
    connect(btnfiyataa, &QPushButton::clicked, this, &ProformaEditorWindow::btnfiyataaClick);
    connect(btnBoruFiyat, &QPushButton::clicked, this, [this] { m_services.pipePrices(this); });
    connect(btnUrun, &QPushButton::clicked, this, [this] {
        const int row = grdUrun->currentRow();
        if (m_services.productPage && row >= 0 && row < m_products.size())
            m_services.productPage(m_products.at(row).code);
    });

    buildGroupTree();
    loadProducts();
    m_editor.setModified(false);
    fieldsFromDocument();
    refreshEnabled();
    goToStep(2, false);
    m_editor.rebuild();
}

ProformaEditorWindow::~ProformaEditorWindow() = default;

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
    cbISLEM = new QComboBox(left);
    cbISLEM->setObjectName(u"cbISLEM"_s);
    for (int i = 0; i < stepTitles().size(); ++i)
        cbISLEM->addItem(QString(QChar(i + 1)) + toTurkishTitle(stepTitles().at(i)));
    btnGeri = new QToolButton(left);
    btnGeri->setObjectName(u"btnGeri"_s);
    btnGeri->setArrowType(Qt::LeftArrow);
    btnIleri = new QToolButton(left);
    btnIleri->setObjectName(u"btnIleri"_s);
    btnIleri->setArrowType(Qt::RightArrow);
    top->addWidget(cbISLEM, 1);
    top->addWidget(btnGeri);
    top->addWidget(btnIleri);
    lv->addLayout(top);
    connect(cbISLEM, &QComboBox::activated, this, [this](int i) { goToStep(i + 1, true); });
    connect(btnGeri, &QToolButton::clicked, this, [this] { goToStep(m_step - 1, true); });
    connect(btnIleri, &QToolButton::clicked, this, [this] { goToStep(m_step + 1, true); });

    auto *steps = new QWidget;
    auto *sv = new QVBoxLayout(steps);

    // 1. Header and pricing.
    auto *p1 = new QWidget;
    auto *f1 = new QFormLayout(p1);
    DateEdit1 = new QDateEdit(p1);
    DateEdit1->setObjectName(u"DateEdit1"_s);
    DateEdit1->setDisplayFormat(u"dd.MM.yyyy"_s);
    DateEdit1->setCalendarPopup(true);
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
    edTakip = line(p1, "edTakip", proforma::ProformaDocument::kTrackingCodeLength);
    Edit1 = line(p1, "Edit1");
    Memo1 = memo(p1, "Memo1");
    Edit2 = line(p1, "Edit2");
    Edit3 = line(p1, "Edit3");
    Memo2 = memo(p1, "Memo2");
    Memo3 = memo(p1, "Memo3");
    cbPARA = new QComboBox(p1);
    cbPARA->setObjectName(u"cbPARA"_s);
    cbPARA->addItems({u"€ olarak"_s, u"$ olarak"_s, m_editor.local().symbol + u" olarak"_s});
    ceUDoran = amountBox(p1, "ceUDoran", 2);
    ceTLKUR = amountBox(p1, "ceTLKUR", 2);
    ceTLKUR->setSuffix(u" "_s + m_editor.local().symbol);
    cbindtur = new QComboBox(p1);
    cbindtur->setObjectName(u"cbindtur"_s);
    cbindtur->addItems({u"Toplama Uygula"_s, u"Kalemlere Uygula"_s});
    ceind = amountBox(p1, "ceind", 2, 100);
    cbind = new QComboBox(p1);
    cbind->setObjectName(u"cbind"_s);
    cbind->addItems({u"%"_s, u"€"_s});
    const auto check = [](QWidget *parent, const char *name, const QString &text) {
        auto *c = new QCheckBox(text, parent);
        c->setObjectName(QLatin1String(name));
        return c;
    };
    cbKDV = check(p1, "cbKDV", u"KDV uygulama"_s);
    cbIhracat = check(p1, "cbIhracat", u"İhracat Fiyatlarını Kullan"_s);
    cbIhracat->setVisible(false);
    cbResim = check(p1, "cbResim", u"Resim"_s);
    cbMekanikTek = check(p1, "cbMekanikTek", u"Tek Kalem Yaz"_s);
    cbEng = check(p1, "cbEng", u"İngilizce"_s);
    f1->addRow(u"Tarih"_s, DateEdit1);
    f1->addRow(u"Takip Kodu"_s, edTakip);
    f1->addRow(u"Müşteri"_s, Edit1);
    f1->addRow(u"Adres"_s, Memo1);
    f1->addRow(u"Telefon"_s, Edit2);
    f1->addRow(u"Faks"_s, Edit3);
    f1->addRow(u"İlk Açıklama"_s, Memo2);
    f1->addRow(u"Son Açıklama"_s, Memo3);
    f1->addRow(u"Para Birimi"_s, cbPARA);
    f1->addRow(u"€/$ oranı"_s, ceUDoran);
    f1->addRow(u"€ Kuru"_s, ceTLKUR);
    f1->addRow(u"İndirim"_s, cbindtur);
    auto *disc = new QHBoxLayout;
    disc->addWidget(ceind);
    disc->addWidget(cbind);
    f1->addRow(QString(), disc);
    for (QCheckBox *c : {cbKDV, cbResim, cbMekanikTek, cbEng})
        f1->addRow(QString(), c);
    sv->addWidget(section(1, stepTitles().at(0), p1));

    // 2. Product list.
    auto *p2 = new QWidget;
    auto *v2 = new QVBoxLayout(p2);
    auto *find = new QHBoxLayout;
    edBul = line(p2, "edBul");
    rbKod = new QRadioButton(u"Koda göre"_s, p2);
    rbKod->setObjectName(u"rbKod"_s);
    rbKod->setChecked(true);
    rbTanim = new QRadioButton(u"Tanıma Göre"_s, p2);
    rbTanim->setObjectName(u"rbTanim"_s);
    find->addWidget(edBul, 1);
    find->addWidget(rbKod);
    find->addWidget(rbTanim);
    v2->addLayout(find);
    grdUrun = new QTableWidget(0, 3, p2);
    grdUrun->setObjectName(u"grdUrun"_s);
    grdUrun->setHorizontalHeaderLabels({u"KOD"_s, u"FİYAT"_s, u"TANIM"_s});
    grdUrun->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdUrun->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdUrun->horizontalHeader()->setStretchLastSection(true);
    grdUrun->setMinimumHeight(200);
    v2->addWidget(grdUrun);
    auto *add2 = new QHBoxLayout;
    lblBirim = new QLabel(p2);
    lblBirim->setObjectName(u"lblBirim"_s);
    lblKDV = new QLabel(p2);
    lblKDV->setObjectName(u"lblKDV"_s);
    ceMiktar = amountBox(p2, "ceMiktar", 2);
    ceMiktar->setValue(1);
    btnEkle = new QPushButton(u"EKLE"_s, p2);
    btnEkle->setObjectName(u"btnEkle"_s);
    add2->addWidget(lblBirim);
    add2->addWidget(lblKDV);
    add2->addWidget(ceMiktar);
    add2->addWidget(btnEkle);
    v2->addLayout(add2);
    sv->addWidget(section(2, stepTitles().at(1), p2));

    // 3. Products by group.
    auto *p3 = new QWidget;
    auto *v3 = new QVBoxLayout(p3);
    edGrupBul = line(p3, "edGrupBul");
    tvGrup = new QTreeWidget(p3);
    tvGrup->setObjectName(u"tvGrup"_s);
    tvGrup->setHeaderHidden(true);
    tvGrup->setMinimumHeight(200);
    btnSec = new QPushButton(u"SEÇ"_s, p3);
    btnSec->setObjectName(u"btnSec"_s);
    lblSecilen = new QLabel(p3);
    lblSecilen->setObjectName(u"lblSecilen"_s);
    lblSecilen->setWordWrap(true);
    auto *add3 = new QHBoxLayout;
    ceMiktar2 = amountBox(p3, "ceMiktar2", 2);
    lblBirim2 = new QLabel(p3);
    lblBirim2->setObjectName(u"lblBirim2"_s);
    ceKDV2 = amountBox(p3, "ceKDV2", 2);
    ceKDV2->setReadOnly(true);
    ceKDV2->setStyleSheet(u"background: #80ff80"_s);
    btnEkle2 = new QPushButton(u"EKLE"_s, p3);
    btnEkle2->setObjectName(u"btnEkle2"_s);
    add3->addWidget(ceMiktar2);
    add3->addWidget(lblBirim2);
    add3->addWidget(ceKDV2);
    add3->addWidget(btnEkle2);
    v3->addWidget(edGrupBul);
    v3->addWidget(tvGrup);
    v3->addWidget(btnSec);
    v3->addWidget(lblSecilen);
    v3->addLayout(add3);
    sv->addWidget(section(3, stepTitles().at(2), p3));

    // 4. User items.
    auto *p4 = new QWidget;
    auto *f4 = new QFormLayout(p4);
    edDiger = line(p4, "edDiger", 250);
    ceMik1 = amountBox(p4, "ceMik1", 2);
    ceMik1->setValue(1);
    edBirim1 = line(p4, "edBirim1", 10);
    edBirim1->setText(u"adet"_s);
    ceFiyat1 = amountBox(p4, "ceFiyat1", 2);
    lblFiyat1 = new QLabel(m_editor.priceCaption(), p4);
    lblFiyat1->setObjectName(u"lblFiyat1"_s);
    ceuserkdv = amountBox(p4, "ceuserkdv", 2);
    ceuserkdv->setValue(18);
    btnEkle3 = new QPushButton(u"EKLE"_s, p4);
    btnEkle3->setObjectName(u"btnEkle3"_s);
    btnkver = new QPushButton(u"Ver"_s, p4);
    btnkver->setObjectName(u"btnkver"_s);
    btnkver->setToolTip(u"Kullanıcı tarafından tanımlanan elemanları dosyaya kaydet"_s);
    btnkal = new QPushButton(u"Al"_s, p4);
    btnkal->setObjectName(u"btnkal"_s);
    btnkal->setToolTip(u"Kullanıcı tarafından tanımlanan elemanları dosyadan yükle"_s);
    f4->addRow(u"Tanım"_s, edDiger);
    f4->addRow(u"Miktar"_s, ceMik1);
    f4->addRow(u"Birim"_s, edBirim1);
    f4->addRow(lblFiyat1, ceFiyat1);
    f4->addRow(u"KDV"_s, ceuserkdv);
    auto *b4 = new QHBoxLayout;
    b4->addWidget(btnEkle3);
    b4->addWidget(btnkver);
    b4->addWidget(btnkal);
    f4->addRow(QString(), b4);
    sv->addWidget(section(4, stepTitles().at(3), p4));

    // 5. Other lines.
    auto *p5 = new QWidget;
    auto *v5 = new QVBoxLayout(p5);
    grdDiger = new QTableWidget(0, 4, p5);
    grdDiger->setObjectName(u"grdDiger"_s);
    grdDiger->setHorizontalHeaderLabels({u"TANIM"_s, u"MİKTAR"_s, u"BİRİM"_s, u"FİYAT (€)"_s});
    grdDiger->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdDiger->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdDiger->horizontalHeader()->setStretchLastSection(true);
    v5->addWidget(grdDiger);
    auto *b5 = new QHBoxLayout;
    const auto small = [p5, b5](const char *name, const QString &text, const QString &hint = {}) {
        auto *b = new QPushButton(text, p5);
        b->setObjectName(QLatin1String(name));
        b->setToolTip(hint);
        b5->addWidget(b);
        return b;
    };
    btnDEkle = small("btnDEkle", u"Ekle"_s);
    btnDDuzelt = small("btnDDuzelt", u"Düzelt"_s);
    btnDSil = small("btnDSil", u"Sil"_s);
    btnveru = small("btnveru", u"Ver"_s, u"Tüm Kalemleri bir dosyaya kaydet"_s);
    btnalu = small("btnalu", u"Al"_s, u"kalemleri dosyadan oku"_s);
    v5->addLayout(b5);
    sv->addWidget(section(5, stepTitles().at(4), p5));

    m_stepArea = new QScrollArea(left);
    m_stepArea->setObjectName(u"ScrollBox1"_s);
    m_stepArea->setWidget(steps);
    m_stepArea->setWidgetResizable(true);
    lv->addWidget(m_stepArea, 1);

    // Wiring of the steps.
    connect(btnEkle, &QPushButton::clicked, this, &ProformaEditorWindow::btnEkleClick);
    connect(btnSec, &QPushButton::clicked, this, &ProformaEditorWindow::btnSecClick);
    connect(btnEkle2, &QPushButton::clicked, this, &ProformaEditorWindow::btnEkle2Click);
    connect(btnEkle3, &QPushButton::clicked, this, &ProformaEditorWindow::btnEkle3Click);
    connect(btnkver, &QPushButton::clicked, this, &ProformaEditorWindow::btnkverClick);
    connect(btnkal, &QPushButton::clicked, this, &ProformaEditorWindow::btnkalClick);
    connect(btnDEkle, &QPushButton::clicked, this, &ProformaEditorWindow::btnDEkleClick);
    connect(btnDDuzelt, &QPushButton::clicked, this, &ProformaEditorWindow::btnDDuzeltClick);
    connect(btnDSil, &QPushButton::clicked, this, &ProformaEditorWindow::btnDSilClick);
    connect(btnveru, &QPushButton::clicked, this, &ProformaEditorWindow::btnveruClick);
    connect(btnalu, &QPushButton::clicked, this, &ProformaEditorWindow::btnaluClick);
    connect(grdDiger, &QTableWidget::cellDoubleClicked, this,
            [this](int row, int) { editLine(row, grdDiger->rowCount() == 0); });
    connect(edBul, &QLineEdit::textEdited, this, &ProformaEditorWindow::findProduct);
    connect(rbKod, &QRadioButton::toggled, this, [this] { loadProducts(); });
    connect(grdUrun, &QTableWidget::currentCellChanged, this, [this](int row) {
        const bool ok = row >= 0 && row < m_products.size();
        lblBirim->setText(ok ? m_products.at(row).unit : QString());
        lblKDV->setText(ok ? num::formatFloat(u"0.##"_s, m_products.at(row).vatRate) : QString());
        refreshEnabled();
    });
    connect(edGrupBul, &QLineEdit::textEdited, this, [this](const QString &text) {
        const QString wanted = toTurkishUpper(text);
        const QList<QTreeWidgetItem *> found =
            tvGrup->findItems(QString(), Qt::MatchContains | Qt::MatchRecursive);
        for (QTreeWidgetItem *it : found) {
            if (toTurkishUpper(it->text(0)).startsWith(wanted)) {
                if (tvGrup->currentItem() != it)
                    tvGrup->setCurrentItem(it);
                break;
            }
        }
    });
    connect(tvGrup, &QTreeWidget::currentItemChanged, this, [this] { refreshEnabled(); });
    for (QDoubleSpinBox *b : {ceMiktar, ceMiktar2, ceMik1, ceFiyat1})
        connect(b, &QDoubleSpinBox::valueChanged, this, [this] { refreshEnabled(); });
    connect(edDiger, &QLineEdit::textChanged, this, [this] { refreshEnabled(); });

    // Header and pricing fields: a change is taken when the field is left.
    for (QWidget *w : std::initializer_list<QWidget *>{DateEdit1, edTakip, Edit1, Memo1, Edit2,
                                                      Edit3, Memo2, Memo3, ceUDoran, ceTLKUR, ceind})
        w->installEventFilter(this);
    connect(cbPARA, &QComboBox::activated, this, &ProformaEditorWindow::cbPARAChange);
    connect(cbindtur, &QComboBox::activated, this, &ProformaEditorWindow::cbindturChange);
    connect(cbind, &QComboBox::activated, this, &ProformaEditorWindow::cbindChange);
    connect(cbKDV, &QCheckBox::toggled, this, [this](bool on) {
        m_editor.document().noVat = on;
        if (!m_filling) {
            m_editor.setModified(true);
            m_editor.rebuild();
        }
    });
    connect(cbResim, &QCheckBox::toggled, this, [this](bool on) {
        m_editor.document().pictures = on;
        if (!m_filling)
            m_editor.rebuild();
    });
    connect(cbEng, &QCheckBox::toggled, this, [this](bool on) {
        m_editor.setEnglish(on);
        if (!m_filling)
            m_editor.rebuild();
    });
    connect(cbMekanikTek, &QCheckBox::toggled, this, [this](bool on) {
        m_editor.document().singleLine = on;
        if (!m_filling && !m_editor.document().lines.isEmpty()) {
            m_editor.setModified(true);
            m_editor.rebuild();
        }
    });
    connect(cbIhracat, &QCheckBox::toggled, this, [this](bool on) {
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
    tvGrup->clear();
    CatalogueStore &store = catalogueStore();
    const proforma::CatalogueTablesScope tables(store);
    store::Statement st(store.db(), u"SELECT ID, PARENTID, KOD, TANIM FROM gruplar.GRUPLAR"_s);
    struct Row {
        int id, parent;
        QTreeWidgetItem *item;
    };
    QList<Row> rows;
    QHash<int, QTreeWidgetItem *> byId;
    // First pass: every node; second pass: each under its parent, so that a
    // child listed before its parent still finds it.
    while (st.next()) {
        auto *item = new QTreeWidgetItem({st.text(3)});
        item->setData(0, Qt::UserRole, int(st.integer(0)));
        item->setData(0, Qt::UserRole + 1, st.text(2));
        const Row r{int(st.integer(0)), int(st.integer(1)), item};
        rows.append(r);
        byId.insert(r.id, item);
    }
    for (const Row &r : rows) {
        QTreeWidgetItem *parent = r.parent != 0 ? byId.value(r.parent) : nullptr;
        if (parent && parent != r.item)
            parent->addChild(r.item);
        else
            tvGrup->addTopLevelItem(r.item);
    }
    // Brothers in KOD order, compared without case.
    const auto byCode = [](QTreeWidgetItem *a, QTreeWidgetItem *b) {
        return a->data(0, Qt::UserRole + 1).toString().compare(
                   b->data(0, Qt::UserRole + 1).toString(), Qt::CaseInsensitive) < 0;
    };
    const std::function<void(QTreeWidgetItem *)> sortChildren = [&](QTreeWidgetItem *node) {
        QList<QTreeWidgetItem *> kids = node->takeChildren();
        std::stable_sort(kids.begin(), kids.end(), byCode);
        node->addChildren(kids);
        for (QTreeWidgetItem *k : kids)
            sortChildren(k);
    };
    QList<QTreeWidgetItem *> tops;
    while (tvGrup->topLevelItemCount() > 0)
        tops.append(tvGrup->takeTopLevelItem(0));
    std::stable_sort(tops.begin(), tops.end(), byCode);
    tvGrup->addTopLevelItems(tops);
    for (QTreeWidgetItem *t : tops)
        sortChildren(t);
    tvGrup->expandAll();
    if (tvGrup->topLevelItemCount() > 0)
        tvGrup->setCurrentItem(tvGrup->topLevelItem(0));
}

void ProformaEditorWindow::loadProducts()
{
    m_products = proforma::catalogueLines(catalogueStore(), rbKod->isChecked());
    const bool exportPrices = m_editor.document().exportPrices;
    grdUrun->setRowCount(int(m_products.size()));
    for (int r = 0; r < m_products.size(); ++r) {
        const proforma::CatalogueLine &l = m_products.at(r);
        grdUrun->setItem(r, 0, new QTableWidgetItem(l.code));
        grdUrun->setItem(r, 1, new QTableWidgetItem(num::formatN(
                                   exportPrices ? l.exportPrice : l.price, 2)));
        grdUrun->setItem(r, 2, new QTableWidgetItem(l.name));
    }
    if (!m_products.isEmpty())
        grdUrun->setCurrentCell(0, 0);
    refreshEnabled();
}

void ProformaEditorWindow::findProduct(const QString &text)
{
    const bool byCode = rbKod->isChecked();
    const QString wanted = byCode ? toTurkishUpper(text) : text;
    for (int r = 0; r < m_products.size(); ++r) {
        const QString &v = byCode ? m_products.at(r).code : m_products.at(r).name;
        if (v.startsWith(wanted, byCode ? Qt::CaseSensitive : Qt::CaseInsensitive)) {
            grdUrun->setCurrentCell(r, 0);
            grdUrun->scrollToItem(grdUrun->item(r, 0));
            return;
        }
    }
}

void ProformaEditorWindow::startNew()
{
    if (!m_services.proformas)
        return;
    m_filling = true;
    m_editor.fillFromRegisterRow(*m_services.proformas);
    fieldsFromDocument();
    m_filling = false;
    goToStep(2, false);
}

bool ProformaEditorWindow::loadFile(const QString &path, int number)
{
    m_filling = true;
    const bool loaded = m_editor.loadFile(path, number);
    fieldsFromDocument();
    m_filling = false;
    goToStep(1, false);
    goToStep(2, true);
    return loaded;
}

void ProformaEditorWindow::fieldsFromDocument()
{
    const bool was = m_filling;
    m_filling = true;
    const proforma::ProformaDocument &d = m_editor.document();
    DateEdit1->setDate(d.date);
    edTakip->setText(d.trackingCode);
    Edit1->setText(d.customer);
    Memo1->setPlainText(d.address);
    Edit2->setText(d.phone);
    Edit3->setText(d.fax);
    Memo2->setPlainText(d.firstNote);
    Memo3->setPlainText(d.lastNote);
    cbPARA->setCurrentIndex(d.currency);
    ceUDoran->setValue(d.dollarRate);
    ceTLKUR->setValue(d.localRate);
    cbindtur->setCurrentIndex(d.discountMode);
    cbind->setCurrentIndex(d.discountKind);
    ceind->setMaximum(d.discountKind == 0 ? 100 : 1e12);
    ceind->setValue(d.discount);
    ceind->setVisible(d.discountMode == 0);
    cbind->setVisible(d.discountMode == 0);
    cbKDV->setChecked(d.noVat);
    cbIhracat->setChecked(d.exportPrices);
    cbResim->setChecked(d.pictures);
    cbMekanikTek->setChecked(d.singleLine);
    lblFiyat1->setText(m_editor.priceCaption());
    setWindowTitle(m_editor.caption());
    lblDegisti->setText(m_editor.isModified() ? u"Değişti  "_s : QString());
    refreshLines();
    m_filling = was;
}

void ProformaEditorWindow::documentFromFields()
{
    proforma::ProformaDocument &d = m_editor.document();
    d.date = DateEdit1->date();
    d.trackingCode = edTakip->text();
    d.customer = Edit1->text();
    d.address = Memo1->toPlainText();
    d.phone = Edit2->text();
    d.fax = Edit3->text();
    d.firstNote = Memo2->toPlainText();
    d.lastNote = Memo3->toPlainText();
    d.dollarRate = ceUDoran->value();
    d.localRate = ceTLKUR->value();
    d.discount = ceind->value();
}

void ProformaEditorWindow::refreshLines()
{
    const QList<QVariantMap> &lines = m_editor.document().lines;
    const int keep = grdDiger->currentRow();
    grdDiger->setRowCount(int(lines.size()));
    for (int r = 0; r < lines.size(); ++r) {
        const QVariantMap &l = lines.at(r);
        grdDiger->setItem(r, 0, new QTableWidgetItem(l.value(u"TANIM"_s).toString()));
        grdDiger->setItem(r, 1, new QTableWidgetItem(
                                    num::formatFloat(u"0.##"_s, l.value(u"MIKTAR"_s).toDouble())));
        grdDiger->setItem(r, 2, new QTableWidgetItem(l.value(u"BIRIM"_s).toString()));
        grdDiger->setItem(r, 3, new QTableWidgetItem(
                                    num::formatN(l.value(u"FIYAT"_s).toDouble(), 2)));
    }
    if (!lines.isEmpty())
        grdDiger->setCurrentCell(qBound(0, keep, int(lines.size()) - 1), 0);
}

void ProformaEditorWindow::refreshEnabled()
{
    btnEkle->setEnabled(!m_products.isEmpty() && ceMiktar->value() > 0);
    btnSec->setEnabled(tvGrup->currentItem() != nullptr);
    btnEkle2->setEnabled(m_pending.has_value() && ceMiktar2->value() > 0);
    btnEkle3->setEnabled(!edDiger->text().trimmed().isEmpty() && ceMik1->value() > 0 &&
                         ceFiyat1->value() > 0);
    btnGeri->setEnabled(m_step > 1);
    btnIleri->setEnabled(m_step < 5);
}

void ProformaEditorWindow::showReport()
{
    const QScrollBar *bar = m_report->verticalScrollBar();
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
    PrintDocument pd;
    pd.lines = r.lines;
    pd.margins = offers::toPrintMargins(r.printMode ? r.margins
                                                    : offers::printMargins(m_editor.reportEnvironment()));
    const offers::ReportPageFurniture f =
        offers::reportPageFurniture(m_editor.reportEnvironment(), r.disclaimer);
    pd.header = [f](QPainter &p, const PageFrame &fr) { offers::paintReportHeader(p, fr, f); };
    pd.footer = [f](QPainter &p, const PageFrame &fr) { offers::paintReportFooter(p, fr, f); };
    pd.title = u"Proforma"_s;
    return pd;
}

void ProformaEditorWindow::goToStep(int step, bool fromList)
{
    if (step < 1 || step > m_panels.size()) {
        cbISLEM->setCurrentIndex(m_step - 1);
        return;
    }
    QWidget *panel = m_panels.at(step - 1);
    if (!panel->isEnabled() && fromList) {
        cbISLEM->setCurrentIndex(m_step - 1);
        return;
    }
    m_step = step;
    cbISLEM->setCurrentIndex(step - 1);
    m_stepArea->ensureWidgetVisible(panel, 0, 0);
    if (QScrollBar *b = m_stepArea->verticalScrollBar())
        b->setValue(panel->y());
    if (isVisible() && fromList) {
        QWidget *first[] = {DateEdit1, grdUrun, edGrupBul, edDiger, grdDiger};
        first[step - 1]->setFocus();
    }
    refreshEnabled();
}

void ProformaEditorWindow::btnYeniClick()
{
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

void ProformaEditorWindow::btnYukleClick()
{
    if (!m_services.proformas || !m_editor.confirmLeave(*m_services.proformas))
        return;
    StoreTable &t = *m_services.proformas;
    bool loaded = false;
    if (m_services.chooseRegisterRow && m_services.chooseRegisterRow(this)) {
        const QString path = offers::registerFile(offers::RegisterKind::Proformas, t,
                                                  m_editor.dataFolder());
        m_editor.setModified(false);
        loaded = loadFile(path, t.value(u"NUM"_s).toInt());
    }
    if (loaded)
        return;
    if (m_editor.neverSaved() || !t.locate(u"NUM"_s, m_editor.registerNumber())) {
        m_editor.setModified(false);
        done(QDialog::Accepted);
    }
}

void ProformaEditorWindow::btnKaydetClick()
{
    documentFromFields();
    if (m_services.proformas)
        m_editor.save(*m_services.proformas);
}

void ProformaEditorWindow::btnExportClick()
{
    documentFromFields();
    m_editor.exportReport();
}

void ProformaEditorWindow::btnprintClick()
{
    documentFromFields();
    const PrintDocument pd = printDocument(m_editor.printReport());
    printWithDialog(pd, this);
    m_editor.rebuild();
}

void ProformaEditorWindow::btnPreviewClick()
{
    documentFromFields();
    const PrintDocument pd = printDocument(m_editor.printReport());
    printPreview(pd, this);
    m_editor.rebuild();
}

void ProformaEditorWindow::btnEkleClick()
{
    const int row = grdUrun->currentRow();
    if (row < 0 || row >= m_products.size() || ceMiktar->value() <= 0)
        return;
    const proforma::CatalogueLine &p = m_products.at(row);
    m_editor.addProduct(p, ceMiktar->value(),
                        proforma::productGroupCode(catalogueStore(), p.code,
                                                   m_editor.local().economyPrefix));
}

void ProformaEditorWindow::btnSecClick()
{
    QTreeWidgetItem *node = tvGrup->currentItem();
    if (!node)
        return;
    m_pending.reset();
    lblSecilen->clear();
    ceMiktar2->setValue(0);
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
    if (!chosen || *chosen < 0 || *chosen >= request.codes.size()) {
        refreshEnabled();
        return;
    }
    const QString picked = request.codes.at(*chosen);
    m_editor.setModified(true);
    if (m_editor.hasProduct(picked)) {
        dialogs().showInfo(
            u"Seçtiğiniz eleman daha önce listeye eklemiş. Lütfen kontrol ediniz."_s);
        refreshEnabled();
        return;
    }
    m_pending = proforma::catalogueLine(catalogueStore(), picked);
    if (!m_pending)
        m_pending = proforma::CatalogueLine{picked, {}, {}, 0, 0, 0, 0, 0, 0, 0};
    lblSecilen->setText(normaliseUnits(m_pending->name));
    lblBirim2->setText(m_pending->unit);
    ceKDV2->setValue(m_pending->vatRate);
    if (ceMiktar2->value() <= 0)
        ceMiktar2->setValue(1);
    refreshEnabled();
}

void ProformaEditorWindow::btnEkle2Click()
{
    if (!m_pending || ceMiktar2->value() <= 0)
        return;
    if (m_editor.addGroupItem(*m_pending, ceMiktar2->value(), lblBirim2->text(),
                              ceKDV2->value())) {
        ceMiktar2->setValue(0);
        lblSecilen->clear();
        m_pending.reset();
    }
    refreshEnabled();
}

void ProformaEditorWindow::btnEkle3Click()
{
    documentFromFields();
    if (!m_editor.addUserItem(edDiger->text(), ceMik1->value(), edBirim1->text(),
                              ceFiyat1->value(), ceuserkdv->value()))
        return;
    ceMik1->setValue(1);
    edDiger->clear();
    ceFiyat1->setValue(0);
    refreshEnabled();
}

int ProformaEditorWindow::linesRow() const
{
    return grdDiger->currentRow();
}

void ProformaEditorWindow::editLine(int row, bool adding)
{
    documentFromFields();
    QList<QVariantMap> &lines = m_editor.document().lines;
    if (!adding && (row < 0 || row >= lines.size()))
        return;
    const proforma::ProformaDocument &d = m_editor.document();
    ProformaLineDialog dialog(u"Diğerleri"_s + (adding ? u" (Ekle)"_s : u" (Düzelt)"_s),
                              d.discountMode == 1, m_editor.priceCaption(), this);
    proforma::ProformaEditor::EntryValues v;
    if (!adding) {
        const QVariantMap &l = lines.at(row);
        v.price = m_editor.displayPrice(l.value(u"FIYAT"_s).toDouble());
        v.quantity = l.value(u"MIKTAR"_s).toDouble();
        v.unit = l.value(u"BIRIM"_s).toString();
        v.vatRate = l.value(u"KDV"_s).toDouble();
        v.discount = l.value(u"INDIRIM"_s).toDouble();
        v.discountKind = l.value(u"INDTUR"_s).toInt();
        v.weight = l.value(u"AGIRLIK"_s).toDouble();
        v.volume = l.value(u"HACIM"_s).toDouble();
        dialog.setDescription(l.value(u"TANIM"_s).toString());
    } else {
        v.quantity = 1;
        v.unit = u"Adet"_s;
        v.vatRate = 18;
    }
    dialog.setValues(v);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const proforma::ProformaEditor::EntryValues n = dialog.values();
    bool ok = true;
    const double euro = d.priceSettings(m_editor.local()).euroPrice(n.price, &ok);
    if (!ok)
        dialogs().showInfo(offers::conversionRateMessage());
    QVariantMap l = adding ? lineItemDefaults() : lines.at(row);
    l.insert(u"TANIM"_s, dialog.description());
    if (ok || adding)
        l.insert(u"FIYAT"_s, ok ? euro : 0.0);
    l.insert(u"MIKTAR"_s, n.quantity);
    l.insert(u"BIRIM"_s, n.unit);
    l.insert(u"KDV"_s, n.vatRate);
    l.insert(u"INDIRIM"_s, n.discount);
    l.insert(u"INDTUR"_s, n.discountKind);
    l.insert(u"AGIRLIK"_s, n.weight);
    l.insert(u"HACIM"_s, n.volume);
    if (adding)
        lines.append(l);
    else
        lines[row] = l;
    refreshLines();
    m_editor.setModified(true);
    m_editor.rebuild();
}

void ProformaEditorWindow::editEntry(int index)
{
    documentFromFields();
    if (index < 0 || index >= m_editor.document().items.size())
        return;
    const EquipmentSlot &s = m_editor.document().items.at(index);
    ProformaLineDialog dialog(s.description, m_editor.document().discountMode == 1,
                              m_editor.priceCaption(), this);
    dialog.setDescription(s.description);
    dialog.setDescriptionEditable(false);
    dialog.setValues(m_editor.entryValues(index));
    if (dialog.exec() == QDialog::Accepted)
        m_editor.setEntryValues(index, dialog.values());
}

void ProformaEditorWindow::btnDEkleClick()
{
    editLine(-1, true);
}

void ProformaEditorWindow::btnDDuzeltClick()
{
    editLine(linesRow(), false);
}

void ProformaEditorWindow::btnDSilClick()
{
    const int row = linesRow();
    QList<QVariantMap> &lines = m_editor.document().lines;
    if (row < 0 || row >= lines.size())
        return;
    lines.removeAt(row);
    refreshLines();
    m_editor.setModified(true);
    m_editor.rebuild();
}

void ProformaEditorWindow::btnveruClick()
{
    MemoryTable table(u"TBPRO"_s, lineItemFields(), lineItemDefaults());
    table.appendRowsAsRead(m_editor.document().lines);
    offers::writeLinesToFile(table, offers::ExchangeKind::ProformaLines);
}

void ProformaEditorWindow::btnaluClick()
{
    MemoryTable table(u"TBPRO"_s, lineItemFields(), lineItemDefaults());
    table.appendRowsAsRead(m_editor.document().lines);
    if (!offers::readLinesFromFile(table, offers::ExchangeKind::ProformaLines))
        return;
    m_editor.document().lines = offers::tableLines(table);
    refreshLines();
    m_editor.setModified(true);
    m_editor.rebuild();
}

void ProformaEditorWindow::btnkverClick()
{
    offers::writeItemsToFile(m_editor.document().items, offers::ExchangeKind::ProformaItems);
}

void ProformaEditorWindow::btnkalClick()
{
    offers::readItemsFromFile(m_editor.document().items, offers::ExchangeKind::ProformaItems);
    m_editor.setModified(true);
    m_editor.rebuild();
}

void ProformaEditorWindow::btnfiyataaClick()
{
    if (!m_services.priceChange)
        return;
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
            grdDiger->setCurrentCell(link.index - 1, 0);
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

void ProformaEditorWindow::cbPARAChange()
{
    const int index = cbPARA->currentIndex();
    if (index == m_editor.document().currency)
        return;
    documentFromFields();
    m_editor.document().currency = index;
    m_editor.setModified(true);
    lblFiyat1->setText(m_editor.priceCaption());
    const double rate = index == offers::Dollar        ? ceUDoran->value()
                        : index == offers::LocalCurrency ? ceTLKUR->value()
                                                         : 1;
    if (rate > 0)
        m_editor.rebuild();
    else
        (index == offers::Dollar ? ceUDoran : ceTLKUR)->setFocus();
}

void ProformaEditorWindow::cbindturChange()
{
    const int index = cbindtur->currentIndex();
    if (index == m_editor.document().discountMode)
        return;
    documentFromFields();
    m_editor.document().discountMode = index;
    ceind->setVisible(index == 0);
    cbind->setVisible(index == 0);
    m_editor.setModified(true);
    m_editor.rebuild();
}

void ProformaEditorWindow::cbindChange()
{
    const int index = cbind->currentIndex();
    if (index == m_editor.document().discountKind)
        return;
    documentFromFields();
    proforma::ProformaDocument &d = m_editor.document();
    d.discountKind = index;
    m_filling = true;
    if (index == 0) {
        if (d.discount > 100)
            d.discount = 0;
        ceind->setMaximum(100);
    } else {
        ceind->setMaximum(1e12);
    }
    ceind->setValue(d.discount);
    m_filling = false;
    m_editor.setModified(true);
    m_editor.rebuild();
}

void ProformaEditorWindow::closeEvent(QCloseEvent *event)
{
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
    const bool gridFocus = grdUrun->hasFocus();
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
    if (event->type() == QEvent::FocusIn) {
        const QVariant step = watched->property("step");
        if (step.isValid() && step.toInt() != m_step) {
            m_step = step.toInt();
            cbISLEM->setCurrentIndex(m_step - 1);
            refreshEnabled();
        }
    } else if (event->type() == QEvent::FocusOut && !m_filling) {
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
        if (watched == Edit1 && before.customer != after.customer) {
            m_editor.document().customer = toTurkishUpper(after.customer);
            Edit1->setText(m_editor.document().customer);
        }
        if (rateChanged) {
            m_editor.setModified(true);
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
    return QDialog::eventFilter(watched, event);
}
