/*
 * Builds the order dialog on three tabs: company details filled from readCompanyDetails, an
 * editable grid of order lines with a free-text note per line, and the read-only special terms.
 * The notes live in m_lineNotes, a list kept index-aligned with the grid rows. Every row insert or
 * removal therefore inserts or removes a note at the same index, and the note memo always shows
 * and writes the current row's entry. RowSnapshot holds the current row as it was when it was
 * entered, so cancelLineEdits can restore it or drop a fresh insert. lines(), form() and details()
 * read the widgets back, and acceptOrder checks the required fields and writes the company file
 * before accepting.
 */
#include "proforma/ui/orderwindow.h"

#include "platform/dialogs.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace
{

// Column indexes of m_lineGrid; the order matches the four header labels set in the constructor
// and the fields lines() reads back for each OrderLine.
enum Column { CodeColumn, DescriptionColumn, QuantityColumn, UnitColumn };

// Turns the memo's LF line ends into CRLF, e.g. "a\nb" becomes "a\r\nb"; setMemoText does the
// reverse, so a stored value shows as separate lines and comes back with the same line ends.
QString memoText(const QPlainTextEdit *memo)
{
    return memo->toPlainText().replace(u'\n', u"\r\n"_s);
}

void setMemoText(QPlainTextEdit *memo, const QString &text)
{
    // The const text is copied first because QString::replace changes the string it is called on.
    memo->setPlainText(QString(text).replace(u"\r\n"_s, u"\n"_s));
}

// A field made with required set is only coloured lime; nothing in this helper checks that it is
// filled.
QLineEdit *lineEdit(QWidget *parent, const char *name, bool required = false)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    if (required)
        e->setStyleSheet(u"background-color: lime;"_s);
    return e;
}

} // namespace

OrderWindow::OrderWindow(const QList<proforma::OrderLine> &lines, const QString &companyFile,
                         const QString &programCompanyFile, HtmlShower showHtml,
                         QWidget *parent)
    : QDialog(parent), m_companyFile(companyFile), m_showHtml(std::move(showHtml)),
      m_pages(new QTabWidget(this))
{
    // The object names set here and on the fields below are the names the rest of the program uses
    // for this form and its controls.
    setObjectName(u"TFSIPARIS"_s);
    setWindowTitle(u"Sipariş Bilgileri"_s);

    // Company details.
    auto *companyPage = new QWidget(m_pages);
    auto *form = new QFormLayout(companyPage);
    m_companyEdit = lineEdit(companyPage, "edFirma", true);
    m_billingMemo = new QPlainTextEdit(companyPage);
    m_billingMemo->setObjectName(u"Memo1"_s);
    m_taxOfficeEdit = lineEdit(companyPage, "Edit1");
    m_taxNumberEdit = lineEdit(companyPage, "Edit2");
    m_phoneEdit = lineEdit(companyPage, "Edit3");
    m_faxEdit = lineEdit(companyPage, "Edit4", true);
    m_mailEdit = lineEdit(companyPage, "edMail", true);
    m_shippingMemo = new QPlainTextEdit(companyPage);
    m_shippingMemo->setObjectName(u"Memo2"_s);
    m_personEdit = lineEdit(companyPage, "Edit7");
    m_titleEdit = lineEdit(companyPage, "Edit8");
    m_paymentList = new QComboBox(companyPage);
    m_paymentList->setObjectName(u"ComboBox1"_s);
    // The payment terms come from proforma::paymentTerms in list order; the constructor selects
    // index 0 at the end, and form() reads the chosen text, not its index.
    m_paymentList->addItems(proforma::paymentTerms());
    m_noteMemo = new QPlainTextEdit(companyPage);
    m_noteMemo->setObjectName(u"Memo3"_s);
    form->addRow(u"Firma Adı"_s, m_companyEdit);
    form->addRow(u"Fatura Adresi"_s, m_billingMemo);
    form->addRow(u"Vergi Dairesi"_s, m_taxOfficeEdit);
    form->addRow(u"Vergi No"_s, m_taxNumberEdit);
    form->addRow(u"Telefon"_s, m_phoneEdit);
    form->addRow(u"Faks numarası"_s, m_faxEdit);
    form->addRow(u"e-Post Adresi"_s, m_mailEdit);
    form->addRow(u"Sevk Adresi"_s, m_shippingMemo);
    form->addRow(u"Siparişi Veren"_s, m_personEdit);
    form->addRow(u"Ünvanı"_s, m_titleEdit);
    form->addRow(u"Ödeme Şekli"_s, m_paymentList);
    form->addRow(u"Açıklama"_s, m_noteMemo);
    auto *notice = new QLabel(
        u"Siparişinizi e-posta olarak ORVAK'a yollarsanız, SİPARİŞ TEYİD FORMU en kısa zamanda "
        "verdiğiniz numaraya fakslanacaktır. Lütfen gelen formu onaylayıp ORVAK'a "
        "fakslayınız."_s,
        companyPage);
    notice->setWordWrap(true);
    form->addRow(notice);
    m_pages->addTab(companyPage, u"Firma Bilgileri"_s);

    // Order lines.
    auto *linesPage = new QWidget(m_pages);
    auto *linesLayout = new QVBoxLayout(linesPage);
    // The grid starts with no rows; fillLines, called near the end of the constructor, sets the
    // row count and the items.
    m_lineGrid = new QTableWidget(0, 4, linesPage);
    m_lineGrid->setHorizontalHeaderLabels({u"KOD"_s, u"ÜRÜN"_s, u"MİKTAR"_s, u"BİRİM"_s});
    m_lineGrid->horizontalHeader()->setSectionResizeMode(DescriptionColumn,
                                                         QHeaderView::Stretch);
    m_lineGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_lineGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_lineNoteMemo = new QPlainTextEdit(linesPage);
    m_lineNoteMemo->setObjectName(u"memoKalemAciklama"_s);
    auto *buttons = new QHBoxLayout;
    auto *add = new QPushButton(u"Yeni kalem ekle"_s, linesPage);
    auto *edit = new QPushButton(u"Seçili kalemi düzelt"_s, linesPage);
    auto *cancel = new QPushButton(u"Değişklikleri iptal et"_s, linesPage);
    auto *remove = new QPushButton(u"Seçili Kalemi Sil"_s, linesPage);
    add->setObjectName(u"btnYeniKalem"_s);
    edit->setObjectName(u"btnDuzelt"_s);
    cancel->setObjectName(u"btnIptal"_s);
    remove->setObjectName(u"btnSil"_s);
    for (QPushButton *b : {add, edit, cancel, remove})
        buttons->addWidget(b);
    linesLayout->addWidget(m_lineGrid);
    linesLayout->addWidget(new QLabel(u"Seçili Ürün için Açıklama"_s, linesPage));
    linesLayout->addWidget(m_lineNoteMemo);
    linesLayout->addLayout(buttons);
    m_pages->addTab(linesPage, u"Sipariş Kalemleri"_s);
    connect(add, &QPushButton::clicked, this, [this] {
        // Inserts above the current row, or at row 0 when there is none, because qMax raises a
        // currentRow of -1 to 0. The note slot is inserted at the same index so m_lineNotes stays
        // aligned with the rows.
        const int row = qMax(0, m_lineGrid->currentRow());
        m_lineGrid->insertRow(row);
        m_lineNotes.insert(row, QString());
        // Moving to the new row fires currentCellChanged, which records a not-inserted snapshot;
        // the assignment below must come after this call so that it overwrites that snapshot and
        // marks the row as inserted.
        m_lineGrid->setCurrentCell(row, DescriptionColumn);
        // A new line is an insert until it is left: cancelling takes it away.
        m_rowSnapshot = RowSnapshot{row, true, {}, {}};
    });
    connect(edit, &QPushButton::clicked, this, [this] {
        // Focus moves to the grid first so the editor opens there. A freshly inserted row has no
        // items yet, so currentItem is null and nothing opens until a cell gets a value.
        m_lineGrid->setFocus();
        if (QTableWidgetItem *item = m_lineGrid->currentItem())
            m_lineGrid->editItem(item);
    });
    connect(cancel, &QPushButton::clicked, this, &OrderWindow::cancelLineEdits);
    connect(remove, &QPushButton::clicked, this, [this] {
        const int row = m_lineGrid->currentRow();
        if (row < 0)
            return;
        // The row and its note are removed at the same index; lineChanged then loads the memo for
        // whichever row has become current.
        m_lineGrid->removeRow(row);
        m_lineNotes.removeAt(row);
        lineChanged();
    });
    connect(m_lineGrid, &QTableWidget::currentCellChanged, this,
            [this](int row, int, int previousRow) {
                // Leaving a line keeps its edits; the line entered is the one
                // "Değişklikleri iptal et" takes back to.
                if (row != previousRow)
                    takeRowSnapshot(row);
                // Runs on column moves within a row as well, so the memo always shows the current
                // row's note.
                lineChanged();
            });
    connect(m_lineNoteMemo, &QPlainTextEdit::textChanged, this, [this] {
        const int row = m_lineGrid->currentRow();
        // Writes back only for a row that has a note slot. lineChanged blocks this signal while it
        // loads the memo, so loading a note never writes it back.
        if (row >= 0 && row < m_lineNotes.size())
            m_lineNotes[row] = memoText(m_lineNoteMemo);
    });

    // Special terms.
    auto *terms = new QPlainTextEdit(m_pages);
    // The terms are display text only; nothing reads them back into the order.
    terms->setReadOnly(true);
    terms->setPlainText(QStringList{
        u"1. Taraflar arasında çıkacak her türlü ihtilaf halinde İstanbul (Sultanahmet)"_s,
        u"     mahkeme ve icra daireleri yetkili kılınmıştır."_s, QString(),
        u"2. Vadesinde ödenmeyen faturalar için, her ay fatura bedelinin %10'u oranında"_s,
        u"    vade farkı hesabı yapılır ve ayrı bir fatura olarak alıcıya sunulur."_s, QString(),
        u"3. Alıcı tarafından 1 (bir) gün içinde yazılı olarak değişiklik talebinde bulunulmadığı"_s,
        u"    takdirde, işbu sipariş teyid formunda yazılı şartlar taraflar arasındaki satış"_s,
        u"    sözleşmesinde aynen geçerli sayılır."_s, QString(),
        u"4. \"İşbu belge aynı zamanda bir cari hesap sözlşemesi niteliğinde olup, karşılıklı"_s,
        u"    alacak borç ilişkisinin varlığı halinde TTK 87 vd. hükümleri uygulanır.\""_s}
                            .join(u'\n'));
    m_pages->addTab(terms, u"Özel Şartlar"_s);

    auto *bottom = new QHBoxLayout;
    auto *show = new QPushButton(u"Göster"_s, this);
    auto *ok = new QPushButton(u"Tamam"_s, this);
    auto *quit = new QPushButton(u"Vazgeç"_s, this);
    bottom->addWidget(show);
    bottom->addStretch();
    bottom->addWidget(ok);
    bottom->addWidget(quit);
    connect(show, &QPushButton::clicked, this, &OrderWindow::showPage);
    connect(ok, &QPushButton::clicked, this, &OrderWindow::acceptOrder);
    connect(quit, &QPushButton::clicked, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_pages);
    layout->addLayout(bottom);

    // Only the company fields come from the stored details; the payment term starts at the first
    // entry and the note memo starts empty.
    const proforma::CompanyDetails d =
        proforma::readCompanyDetails(companyFile, programCompanyFile);
    m_companyEdit->setText(d.company);
    setMemoText(m_billingMemo, d.billingAddress);
    m_taxOfficeEdit->setText(d.taxOffice);
    m_taxNumberEdit->setText(d.taxNumber);
    m_phoneEdit->setText(d.phone);
    m_faxEdit->setText(d.fax);
    m_mailEdit->setText(d.email);
    setMemoText(m_shippingMemo, d.shippingAddress);
    m_personEdit->setText(d.person);
    m_titleEdit->setText(d.title);
    m_paymentList->setCurrentIndex(0);
    // The lines are filled after all pages exist, and the dialog opens on the company tab.
    fillLines(lines);
    m_pages->setCurrentIndex(0);
}

void OrderWindow::fillLines(const QList<proforma::OrderLine> &lines)
{
    m_lineGrid->setRowCount(int(lines.size()));
    m_lineNotes.clear();
    for (int row = 0; row < lines.size(); ++row) {
        const proforma::OrderLine &l = lines.at(row);
        m_lineGrid->setItem(row, CodeColumn, new QTableWidgetItem(l.code));
        m_lineGrid->setItem(row, DescriptionColumn, new QTableWidgetItem(l.description));
        auto *quantity = new QTableWidgetItem;
        quantity->setData(Qt::EditRole, l.quantity);
        m_lineGrid->setItem(row, QuantityColumn, quantity);
        m_lineGrid->setItem(row, UnitColumn, new QTableWidgetItem(l.unit));
        m_lineNotes << l.note;
    }
}

void OrderWindow::takeRowSnapshot(int row)
{
    // The note is taken with value(), which gives an empty string for a row outside m_lineNotes
    // such as -1. A row of -1 therefore gives a snapshot with no values, and cancelLineEdits never
    // restores it.
    m_rowSnapshot = RowSnapshot{row, false, {}, m_lineNotes.value(row)};
    if (row < 0)
        return;
    for (int column = 0; column < m_lineGrid->columnCount(); ++column) {
        const QTableWidgetItem *item = m_lineGrid->item(row, column);
        // An empty cell is recorded as an invalid QVariant, so cancelLineEdits clears that cell
        // instead of writing a value into it.
        m_rowSnapshot.values << (item ? item->data(Qt::EditRole) : QVariant());
    }
}

void OrderWindow::cancelLineEdits()
{
    const int row = m_lineGrid->currentRow();
    // Acts only on the row that was snapshotted; with no current row, or after the snapshotted row
    // has gone, it does nothing.
    if (row < 0 || row != m_rowSnapshot.row)
        return;
    // The snapshot is copied because removeRow and setCurrentCell below can fire
    // currentCellChanged, which replaces m_rowSnapshot.
    const RowSnapshot snapshot = m_rowSnapshot;
    // A row inserted and not yet left is removed together with its note. The current cell moves to
    // the row that took its place, or to the new last row. For example, removing row 4 of 5 leaves
    // rows 0 to 3, and qMin(4, 3) selects row 3.
    if (snapshot.inserted) {
        m_lineGrid->removeRow(row);
        m_lineNotes.removeAt(row);
        if (m_lineGrid->rowCount() > 0)
            m_lineGrid->setCurrentCell(qMin(row, m_lineGrid->rowCount() - 1), 0);
        lineChanged();
        return;
    }
    // Each column goes back to its recorded value: an invalid value empties the cell by deleting
    // its item, and any other value is written into a new item under EditRole.
    for (int column = 0; column < snapshot.values.size(); ++column) {
        if (!snapshot.values.at(column).isValid()) {
            delete m_lineGrid->takeItem(row, column);
            continue;
        }
        auto *item = new QTableWidgetItem;
        item->setData(Qt::EditRole, snapshot.values.at(column));
        m_lineGrid->setItem(row, column, item);
    }
    if (row < m_lineNotes.size())
        m_lineNotes[row] = snapshot.note;
    // The row does not change here, so no new snapshot is taken; lineChanged reloads the restored
    // note into the memo.
    m_lineGrid->setCurrentCell(row, 0);
    lineChanged();
}

void OrderWindow::lineChanged()
{
    const int row = m_lineGrid->currentRow();
    // The blocker keeps the textChanged handler from copying the loaded note back into
    // m_lineNotes. With no current row, the memo is emptied and disabled, so nothing can be typed
    // without a row to hold it.
    const QSignalBlocker block(m_lineNoteMemo);
    setMemoText(m_lineNoteMemo, row >= 0 && row < m_lineNotes.size() ? m_lineNotes.at(row)
                                                                     : QString());
    m_lineNoteMemo->setEnabled(row >= 0);
}

QList<proforma::OrderLine> OrderWindow::lines() const
{
    QList<proforma::OrderLine> out;
    const auto text = [this](int row, int column) {
        const QTableWidgetItem *item = m_lineGrid->item(row, column);
        return item ? item->data(Qt::EditRole).toString() : QString();
    };
    for (int row = 0; row < m_lineGrid->rowCount(); ++row)
        out << proforma::OrderLine{text(row, CodeColumn), text(row, DescriptionColumn),
                                   text(row, QuantityColumn).toDouble(), text(row, UnitColumn),
                                   m_lineNotes.value(row)};
    return out;
}

proforma::CompanyDetails OrderWindow::details() const
{
    proforma::CompanyDetails d;
    d.company = m_companyEdit->text();
    d.billingAddress = memoText(m_billingMemo);
    d.taxOffice = m_taxOfficeEdit->text();
    d.taxNumber = m_taxNumberEdit->text();
    d.phone = m_phoneEdit->text();
    d.fax = m_faxEdit->text();
    d.email = m_mailEdit->text();
    d.shippingAddress = memoText(m_shippingMemo);
    d.person = m_personEdit->text();
    d.title = m_titleEdit->text();
    return d;
}

proforma::OrderForm OrderWindow::form() const
{
    proforma::OrderForm f;
    f.company = details();
    f.paymentTerm = m_paymentList->currentText();
    f.note = memoText(m_noteMemo);
    // The time is taken on each call, so the preview from showPage and any later call by the owner
    // of the dialog each carry their own time.
    f.now = QDateTime::currentDateTime();
    return f;
}

void OrderWindow::showPage()
{
    // Without a shower function the Göster button does nothing.
    if (m_showHtml)
        m_showHtml(u"Sipariş"_s, proforma::orderPageLines(form(), lines()));
}

void OrderWindow::acceptOrder()
{
    // The required fields are checked before anything is written, so an incomplete form leaves the
    // company file untouched. A failed write shows its error and keeps the dialog open; only after
    // both steps does accept() close it with Accepted.
    const QString missing = proforma::missingFieldsMessage(details());
    if (!missing.isEmpty()) {
        dialogs().showInfo(missing);
        return;
    }
    QString error;
    if (!details().write(m_companyFile, &error)) {
        dialogs().showError(error);
        return;
    }
    accept();
}
