#pragma once

#include "catalogue/cataloguelines.h"
#include "offers/exchangefile.h"
#include "offers/otheritems.h"
#include "offers/worklineedit.h"
#include "poolcalc/calculationstate.h"

#include <QDialog>
#include <QHash>
#include <QPointer>

#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QSplitter;
class QTabWidget;
class QTableView;
class QTableWidget;
class QToolButton;
class QTreeWidget;
class QVBoxLayout;
class CalcBox;
class CaptionLabel;
class HtmlViewer;
namespace offers
{
class ReportToolbar;
class OfferTexts;
} // namespace offers
namespace catalogue
{
class CatalogueSource;
}

// Chooses the product of a fixed equipment slot. Every product button of the
// calculation window goes through it.
using SlotChooser = std::function<void(pool::CalculationState &, int slot, QWidget *window)>;

// Builds the five report documents of a calculation ("Teklif İcmali",
// "Teklif Detay", "Diğer", "Havuz Kartı", "Boru Çapları"), each a list of HTML lines.
using ReportBuilder = std::function<QList<QStringList>(pool::CalculationState &)>;

// What the calculation window is handed when it is made; each may be left empty.
struct CalculationWindowServices {
    // Empty: the program's own selection of the slot runs (every product
    // button has one, see poolcalc/slotselection.h).
    SlotChooser chooseSlot;
    // Empty: the offer report of the program's catalogue, when the window
    // has a data folder.
    ReportBuilder buildReport;
    // "Proforma": whether the button is enabled for the state, and the
    // command that makes a proforma of the calculation shown. Without them
    // the button stays disabled.
    std::function<bool(const pool::CalculationState &)> proformaEnabled;
    std::function<void(QWidget *window, pool::CalculationState &)> makeProforma;
    // A product link of the report: the product's catalogue page. Without it
    // the link shows nothing.
    std::function<void(const QString &code)> productPage;
    // A mechanical ("M") or electrical ("E") line of the report: opens the
    // line dialog on row `row` (0-based) of TBMEKANIK or TBELK; returns
    // whether the line was changed. Empty: the program's own line dialog.
    std::function<bool(QWidget *window, bool electrical, int row)> editTableLine;
};

// "Havuz Hesapları": the calculation window. A view of its CalculationState:
// the six pages with the 35 section panels, the step list with Back and Next,
// and the report pane. Every box, list and button is built from the model's
// tables and shows the state; user changes go to the state's operations and
// the whole view refreshes from the state afterwards.
// Form TFHAVUZ.
class PoolCalculationWindow : public QDialog
{
    Q_OBJECT
public:
    // The window's result when it closes to load another saved calculation.
    static constexpr int LoadAnotherResult = 2;

    // Creates the window for the data folder (defaults, "secim.ini", texts).
    explicit PoolCalculationWindow(const QString &dataFolder, QWidget *parent = nullptr);
    PoolCalculationWindow(const QString &dataFolder, CalculationWindowServices services,
                          QWidget *parent = nullptr);
    ~PoolCalculationWindow() override;

    pool::CalculationState &state() { return m_state; }

    // Shows the state: boxes, lists, captions, sections, step list, buttons.
    void refresh();
    // Moves the wizard (state and view) to a section index (0-based).
    void goToSection(int index, bool onlyIfVisible);
    // The single entry point of every product button.
    void chooseSlot(int slot);
    // A command button of the wizard (overflow change, construction toggle,
    // flow schemes) by name.
    void pressCommand(const QString &buttonName);
    // Loads the report documents into the viewers (missing ones stay empty).
    void showReport(const QList<QStringList> &documents);

    // Controls reached by handlers and tests.
    QListWidget *stepList;
    QPushButton *backButton, *nextButton;
    QToolButton *unitsButton;
    QTabWidget *pages;
    QTabWidget *reportTabs;
    QList<HtmlViewer *> reportViewers;
    // The report's toolbar (print, preview, find, export, pictures) and the offer texts.
    offers::ReportToolbar *reportBar = nullptr;
    offers::OfferTexts *offerTexts = nullptr;
    QLabel *changedLabel;
    QPushButton *saveButton, *loadButton, *proformaButton, *closeButton;

    // Beside the pump head (section 2): the head the plant needs, the button
    // that writes it into `cePB`, the head loss window, and the duty point of
    // the chosen pumps with what it warns of.
    QLabel *requiredHeadLabel = nullptr;       // lblGerekenBasinc
    QPushButton *requiredHeadButton = nullptr; // btnGerekenBasinc
    QPushButton *headLossButton = nullptr;     // btnBasincKaybi
    QLabel *dutyPointLabel = nullptr;          // lblCalismaNoktasi
    // "Basınç Kaybı": shows the head loss window; the settings it returns go
    // to the calculation. Tests replace the window by a function that edits
    // the settings it is handed.
    using HeadLossEditor = std::function<bool(pool::HydraulicSettings &)>;
    void setHeadLossEditor(HeadLossEditor editor) { m_headLossEditor = std::move(editor); }
    // The offer's date and the customer's and the pool's addresses, on the
    // first step with the customer.
    QDateEdit *offerDateEdit = nullptr;          // DateEdit1
    QPlainTextEdit *customerAddressMemo = nullptr; // Memo1
    QPlainTextEdit *poolAddressMemo = nullptr;     // Memo2
    // The price settings above the report: currency `cbPARA`, the rates
    // `ceUDoran` and `ceTLKUR`, the discount `ceind` with `cbind` and its mode
    // `cbindtur`, the check boxes `cbKDV` and `cbIhracat` (reached through
    // boxWidget, listWidget and checkWidget by those names).
    QWidget *priceSettings = nullptr;

    // "Diğerleri": the catalogue's group tree with its item, the product list,
    // the user-defined items and the mechanical and electrical work lines.
    QTreeWidget *groupTree = nullptr;             // TV
    QLineEdit *groupFindEdit = nullptr;           // edGrupBul
    QPushButton *groupChooseButton = nullptr;     // btnDigerSec
    CaptionLabel *groupProductLabel = nullptr;    // the chosen product
    QDoubleSpinBox *groupQuantityBox = nullptr;   // ceMiktar
    QDoubleSpinBox *groupVatBox = nullptr;        // ceDigerKDV
    QLabel *groupUnitLabel = nullptr;             // lbDigerBirim
    QPushButton *groupAddButton = nullptr;        // btnDigerEkle
    QLineEdit *productFindEdit = nullptr;         // edUrunBul
    QComboBox *productOrderList = nullptr;        // cbUrunBul
    QTableView *productGrid = nullptr;            // the product list
    QDoubleSpinBox *productQuantityBox = nullptr; // ceUrunMik
    QPushButton *productAddButton = nullptr;      // btnUrunEkle
    QLineEdit *userDescriptionEdit = nullptr;     // edDiger
    QDoubleSpinBox *userQuantityBox = nullptr;    // ceMik1
    QLineEdit *userUnitEdit = nullptr;            // edBirim1
    QDoubleSpinBox *userPriceBox = nullptr;       // ceFiyat1
    QLabel *userPriceLabel = nullptr;
    QDoubleSpinBox *userVatBox = nullptr;         // ceuserkdv
    QLineEdit *userGroupEdit = nullptr;           // edGrup1
    QLineEdit *userSubgroupEdit = nullptr;        // edGrup2
    QPushButton *userGroupButton = nullptr;       // btnUserGrup
    QPushButton *userAddButton = nullptr;         // btnDiger
    QTableWidget *mechanicalGrid = nullptr;       // DBGrid1
    QTableWidget *electricalGrid = nullptr;       // DBGrid2
    struct WorkLineButtons {
        QPushButton *add = nullptr, *edit = nullptr, *remove = nullptr;
    };
    WorkLineButtons mechanicalButtons, electricalButtons;
    // "Ver" and "Al" of the mechanical (".hoe") and electrical (".hie") lines
    // and of the user-defined items (".hus").
    struct FileButtons {
        QPushButton *write = nullptr, *read = nullptr;
    };
    FileButtons mechanicalFiles, electricalFiles, userItemFiles;

    CalcBox *boxWidget(const QString &name) const { return m_boxes.value(name); }
    QComboBox *listWidget(const QString &name) const { return m_lists.value(name); }
    QCheckBox *checkWidget(const QString &name) const { return m_checks.value(name); }
    QWidget *sectionPanel(int section) const { return m_panels.value(section); }
    QPushButton *slotButton(int slot) const;
    CaptionLabel *slotCaption(int slot) const;

    // Handlers.
    void stepClicked(int row);
    void backClicked();
    void nextClicked();
    void boxEdited(const QString &name, double value);
    void listChosen(const QString &name, int index);
    void tabChosen(const QString &strip, int index);
    void textEdited(const QString &name, const QString &text);
    // A link of a report viewer: edit, delete, page break or product page;
    // after a change the viewer goes back to the clicked place.
    void reportLinkClicked(HtmlViewer *viewer, const QString &href);
    // "Yükle": closes (after the closing question) with LoadAnotherResult.
    void loadAnother();
    // "Diğerleri".
    void groupFindEdited(const QString &text);
    void groupChooseClicked();
    void groupAddClicked();
    void productFindEdited(const QString &text);
    void productOrderChosen(int index);
    void productAddClicked();
    void userGroupClicked();
    void userAddClicked();
    // "Ver" (write) and "Al" (read) of an exchange file of "Diğerleri".
    void exchangeFileClicked(offers::ExchangeKind kind, bool reading);
    // The offer date and the addresses as the user left them.
    void offerDateEdited(const QDate &date);
    void addressEdited(QPlainTextEdit *memo);
    // "Ekle" (row -1), "Düzelt" and a double click on a work-line grid.
    void workLineOpen(offers::WorkLines lines, int row);
    // "Sil": the current line of the grid.
    void workLineDelete(offers::WorkLines lines);

Q_SIGNALS:
    // A product button was pressed (before the chooser runs).
    void slotRequested(int slot);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void reject() override;
    void showEvent(QShowEvent *event) override;

private:
    struct SlotRow {
        std::function<int()> slot;
        QPushButton *button = nullptr;
        CaptionLabel *caption = nullptr;
        QString buttonCaptionKey; // a caption of the state that names the button
        QString enableKey;        // a control whose enabled flag also counts
    };
    struct Binding {
        QString control;
        QWidget *widget;
    };
    struct TabStripView {
        QString name;
        QTabWidget *tabs;
    };

    void buildWindow();
    void buildSections();
    QWidget *buildPriceSettings(QWidget *parent);
    QPlainTextEdit *addressRow(QWidget *panel, const QString &caption, const QString &name);
    void fileButtons(QWidget *panel, FileButtons &buttons, offers::ExchangeKind kind,
                     const QString &writeHint, const QString &readHint);
    QWidget *addPanel(int section);
    QWidget *boxRow(QWidget *panel, const QString &caption, const QString &name,
                    const QString &visibleKey = QString());
    QComboBox *listRow(QWidget *panel, const QString &caption, const QString &name,
                       const QStringList &items = {});
    QCheckBox *checkRow(QWidget *panel, const QString &caption, const QString &name);
    QWidget *slotRow(QWidget *panel, std::function<int()> slot, const QString &buttonCaption,
                     const QString &boxName, const QString &captionKey = QString(),
                     const QString &enableKey = QString());
    QWidget *slotRow(QWidget *panel, int slot, const QString &buttonCaption, const QString &boxName,
                     const QString &captionKey = QString(), const QString &enableKey = QString());
    QLineEdit *textRow(QWidget *panel, const QString &caption, const QString &name, int maxLength);
    QTabWidget *tabStrip(QWidget *panel, const QString &name, const QStringList &captions,
                         const std::function<void(QWidget *, int)> &fillTab);
    void buildPipeTable(QWidget *panel);
    QVBoxLayout *panelLayout(QWidget *panel) const;
    void bindVisible(const QString &control, QWidget *w) { m_visible.append({control, w}); }
    void bindCaption(const QString &key, QWidget *w) { m_captionLabels.append({key, w}); }

    void buildOtherItems();
    QWidget *buildWorkLines(QWidget *panel, offers::WorkLines lines);
    void loadGroupTree();
    void loadProducts();
    // Reads the product list the first time it is needed (its step shown,
    // its finder used): opening a calculation reads no more of the catalogue
    // than its own products.
    void ensureProducts();
    void refreshOtherItems();
    void refreshWorkLines(offers::WorkLines lines);
    QTableWidget *workLineGrid(offers::WorkLines lines) const;
    const catalogue::GroupNode *currentGroupNode() const;
    int currentProductRow() const;
    void userFieldsEdited();

    void refreshSummary();
    void refreshStepList();
    void refreshHeadLoss();
    void writeRequiredHead();
    void editHeadLoss();
    void showCurrentSection(bool scroll, bool focus);
    void focusSectionControl(int section);
    int sectionOf(QObject *o) const;
    void selectSectionOf(QObject *o);

    pool::CalculationState m_state;
    HeadLossEditor m_headLossEditor;
    // The curve (PARAMS) of the last pump the duty point was worked out for.
    QString m_curveCode, m_curveParams;
    QString m_dataFolder;
    QPushButton *m_overflowChangeButton = nullptr;
    CalculationWindowServices m_services;
    QHash<QString, CalcBox *> m_boxes;
    QHash<QString, QLabel *> m_boxLabels;
    QHash<QString, QComboBox *> m_lists;
    QHash<QString, QCheckBox *> m_checks;
    QHash<QString, QLineEdit *> m_texts;
    QList<SlotRow> m_slotRows;
    QList<Binding> m_visible;
    QList<Binding> m_captionLabels;
    QList<TabStripView> m_strips;
    QHash<int, QWidget *> m_panels;
    QHash<int, int> m_panelPage;
    QList<QScrollArea *> m_pageScrolls;
    QLabel *m_summary = nullptr;
    bool m_refreshing = false;
    bool m_closing = false;
    std::unique_ptr<catalogue::CatalogueSource> m_catalogue;
    QList<catalogue::GroupNode> m_groupNodes;
    bool m_productsRead = false;
    QList<catalogue::CatalogueLine> m_products;
    offers::GroupItemFields m_groupItem;
    offers::UserItemFields m_userItem;
};
