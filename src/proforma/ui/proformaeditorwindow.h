#pragma once

#include "catalogue/cataloguesource.h"
#include "widgets/printservice.h"
#include "platform/mailclient.h"
#include "proforma/proformaeditor.h"

#include <QDialog>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QTableWidget;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;
class HtmlViewer;
class StoreTable;

// The proforma editor: five steps on the left (header and pricing, product
// list, products by group, user items, other lines), the proforma report on
// the right, and the commands below. Every rule lives in ProformaEditor; the
// window shows it and hands user events to it.
// Form name: TFPROFORMA.
class ProformaEditorWindow : public QDialog
{
    Q_OBJECT
public:
    // What the application hands the window: the register table of
    // proformas, and the tools of other subsystems it opens.
    struct Services {
        StoreTable *proformas = nullptr;
        // The register dialog on a new row (true: OK), and the register list
        // (true: a row was chosen; it is current). Without them "Yeni" and
        // "Yükle" only ask and close.
        std::function<bool(QWidget *)> newRegisterRow;
        std::function<bool(QWidget *)> chooseRegisterRow;
        std::function<void(QWidget *)> unitConversion;      // F8, "Birim Dönüşüm"
        std::function<void(const QString &code)> productPage; // "U" links, productButton
        // The price raise/lower dialog; without it priceChangeButton is disabled.
        std::function<std::optional<proforma::PriceChange>(QWidget *)> priceChange;
        std::function<void(QWidget *)> pipePrices;          // without it pipePricesButton is disabled
        std::function<void(QWidget *)> order;               // "SİPARİŞ"; disabled without it
    };

    ProformaEditorWindow(const QString &dataFolder, Services services, QWidget *parent = nullptr);
    ~ProformaEditorWindow() override;

    proforma::ProformaEditor &editor() { return m_editor; }
    HtmlViewer *report() const { return m_report; }

    // Fills the window for the register table's current row (a new proforma).
    void startNew();
    // Loads a saved proforma for the register row `number`.
    bool loadFile(const QString &path, int number);
    // The step list: 1..5.
    int currentStep() const { return m_step; }
    void goToStep(int step, bool fromList = true);

    // Controls by role; each keeps its form name as its object name.
    QComboBox *stepList, *currencyList, *discountModeList, *discountUnitList;
    QToolButton *backButton, *forwardButton;
    QDateEdit *dateEdit;
    QLineEdit *trackingCodeEdit, *customerEdit, *phoneEdit, *faxEdit, *productFindEdit, *groupFindEdit, *userItemNameEdit, *userItemUnitEdit;
    QPlainTextEdit *addressMemo, *openingNoteMemo, *closingNoteMemo;
    QDoubleSpinBox *euroDollarRateBox, *localRateBox, *discountBox, *productQuantityBox, *groupQuantityBox, *groupVatBox, *userItemQuantityBox,
        *userItemPriceBox, *userItemVatBox;
    QCheckBox *noVatBox, *exportPricesBox, *picturesBox, *singleLineBox, *englishBox;
    QRadioButton *findByCodeButton, *findByNameButton;
    QTableWidget *productGrid, *otherLinesGrid;
    QTreeWidget *groupTree;
    QLabel *productUnitLabel, *productVatLabel, *chosenProductLabel, *groupUnitLabel, *userItemPriceLabel, *changedLabel, *hintLabel;
    QPushButton *addProductButton, *chooseGroupProductButton, *addGroupProductButton, *addUserItemButton, *exportUserItemsButton, *importUserItemsButton, *addLineButton, *editLineButton,
        *deleteLineButton, *exportLinesButton, *importLinesButton;
    QPushButton *pdfButton, *mailButton; // "PDF olarak kaydet", "E-posta ile gönder"
    QPushButton *newButton, *loadButton, *saveButton, *exportButton, *orderButton, *closeButton, *refreshButton,
        *printButton, *previewButton, *findButton, *unitsButton, *priceChangeButton, *pipePricesButton, *productButton;

    // Asks for the recipient of the mailed PDF (none: cancelled); by default
    // the document dialog with its e-mail field. Tests answer it themselves.
    std::function<std::optional<QString>(const QString &proposed)> askRecipient;
    // The mail layer of "E-posta ile gönder"; null: the installation's mail program.
    platform::MailClient *mail = nullptr;

    // Handlers.
    void newClicked();
    void loadClicked();
    void saveClicked();
    void exportClicked();
    // "PDF olarak kaydet": the print-mode report to the file the dealer
    // names, beside the proforma file by default. True when written.
    bool savePdfClicked();
    // "E-posta ile gönder": the PDF beside the proforma file, handed to the
    // mail program. True when the mail program took it.
    bool mailPdfClicked();
    void printClicked();
    void previewClicked();
    void addProductClicked();
    void chooseGroupProductClicked();
    void addGroupProductClicked();
    void addUserItemClicked();
    void addLineClicked();
    void editLineClicked();
    void deleteLineClicked();
    void exportLinesClicked();
    void importLinesClicked();
    void exportUserItemsClicked();
    void importUserItemsClicked();
    void priceChangeClicked();
    void reportLinkClicked(const QString &href);
    void currencyChanged();
    void discountModeChanged();
    void discountUnitChanged();

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildSteps();
    QWidget *section(int step, const QString &title, QWidget *body);
    void buildGroupTree();
    void loadProducts();
    void findProduct(const QString &text);
    void fieldsFromDocument();
    void documentFromFields();
    void refreshLines();
    void refreshEnabled();
    // The step list's done and open marks.
    void refreshStepList();
    void showReport();
    PrintDocument printDocument(const proforma::ProformaReport &report) const;
    bool writePdf(const QString &path);
    void editLine(int row, bool adding);
    void editEntry(int index);
    int linesRow() const;

    // The catalogue the report and the order read names, units and pictures
    // from; it outlives the editor that points at it.
    std::unique_ptr<catalogue::CatalogueSource> m_catalogue;
    proforma::ProformaEditor m_editor;
    Services m_services;
    QScrollArea *m_stepArea = nullptr;
    QList<QWidget *> m_panels;
    HtmlViewer *m_report = nullptr;
    int m_step = 2;
    bool m_filling = false;
    std::optional<proforma::CatalogueLine> m_pending; // the group tree's chosen product
    QList<proforma::CatalogueLine> m_products;        // the product grid's rows
    int m_remembered[3] = {0, 0, 0};                  // currencyList, discountModeList, discountUnitList on entering
};
