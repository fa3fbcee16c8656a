#pragma once

// The order window: the dealer's company details, the order lines to check
// and the special terms, on three pages. Form name: TFSIPARIS.

#include "proforma/order.h"

#include <QDialog>
#include <QVariant>

#include <functional>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QTableWidget;
class QTabWidget;

class OrderWindow : public QDialog
{
    Q_OBJECT

public:
    // Shows the order page in an HTML window (caption, lines).
    using HtmlShower = std::function<void(const QString &, const QStringList &)>;

    OrderWindow(const QList<proforma::OrderLine> &lines, const QString &companyFile,
                const QString &programCompanyFile, HtmlShower showHtml,
                QWidget *parent = nullptr);

    QList<proforma::OrderLine> lines() const;
    proforma::OrderForm form() const;

    // "Tamam": the required fields, then the company file; the window stays
    // open with the message when either fails.
    void acceptOrder();

    // "Değişklikleri iptal et": the current line as it was when it was
    // entered; a line added and not yet left goes away.
    void cancelLineEdits();

private:
    // The current line as it was entered (values by column and its note).
    struct RowSnapshot {
        int row = -1;
        bool inserted = false;
        QList<QVariant> values;
        QString note;
    };

    void takeRowSnapshot(int row);
    void fillLines(const QList<proforma::OrderLine> &lines);
    void showPage();
    void lineChanged();
    proforma::CompanyDetails details() const;

    QString m_companyFile;
    HtmlShower m_showHtml;
    QTabWidget *m_pages;
    QLineEdit *m_companyEdit;   // edFirma
    QPlainTextEdit *m_billingMemo; // Memo1
    QLineEdit *m_taxOfficeEdit; // Edit1
    QLineEdit *m_taxNumberEdit; // Edit2
    QLineEdit *m_phoneEdit;     // Edit3
    QLineEdit *m_faxEdit;       // Edit4
    QLineEdit *m_mailEdit;      // edMail
    QPlainTextEdit *m_shippingMemo; // Memo2
    QLineEdit *m_personEdit;    // Edit7
    QLineEdit *m_titleEdit;     // Edit8
    QComboBox *m_paymentList;   // ComboBox1
    QPlainTextEdit *m_noteMemo; // Memo3
    QTableWidget *m_lineGrid;
    QPlainTextEdit *m_lineNoteMemo;
    QList<QString> m_lineNotes;
    RowSnapshot m_rowSnapshot;
};
