/*
 * Edits the header text fields of a StoreTable's current row in a dialog. The editors start from
 * the row's stored text, and flushEditors writes back only those that differ, either when save
 * posts the row or when the table asks through flushEditorsRequested. Angle brackets are kept out
 * in three ways: the line edits' validator, the key filter on all four editors, and a scrub of the
 * notes after each change. Exits through the buttons go through finish, which sets m_finished so
 * that closeEvent lets the window go without asking. Escape and the close button instead reach
 * closeEvent and its save question. Tamam and Vazgeç are usable only while the table is editing.
 */
#include "offers/ui/proedit.h"

#include "foundation/store/store.h"
#include "platform/dialogs.h"

#include <QCloseEvent>
#include <QDate>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace
{

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

// A null or invalid date gives an empty text; a valid one shows with a two-digit day and month and
// a four-digit year.
QString dateText(const QVariant &v)
{
    const QDate d = v.toDate();
    return d.isValid() ? d.toString(u("dd.MM.yyyy")) : QString();
}

// Matches a key press whose text is exactly one angle bracket.
bool isAngle(const QString &text)
{
    return text == u("<") || text == u(">");
}

} // namespace

TFPROEDIT::TFPROEDIT(StoreTable *table, const QString &caption, bool withLoad, QWidget *parent)
    : QDialog(parent), m_table(table)
{
    setObjectName(u("TFPROEDIT"));
    setWindowTitle(caption);
    setProperty("helpContext", 80);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);

    lblNum = new QLabel(this);
    lblNum->setObjectName(u("lblNum"));
    lblNum->setAutoFillBackground(true);
    QPalette np = lblNum->palette();
    np.setColor(QPalette::Window, Qt::black);
    np.setColor(QPalette::WindowText, Qt::white);
    lblNum->setPalette(np);
    lblNum->setContentsMargins(6, 2, 6, 2);
    lblNum->setMinimumWidth(80);
    lblTarih = new QLabel(this);
    lblTarih->setObjectName(u("lblTarih"));
    lblDegisim = new QLabel(this);
    lblDegisim->setObjectName(u("lblDegisim"));

    // The validator matches the whole text, so any entry holding < or > is refused, pasted text
    // included.
    const QRegularExpression noAngles(u("[^<>]*"));
    // Each line edit keeps its table field name in the "field" property, which flushEditors reads
    // back. Each also gets this dialog's filter for the Enter and angle-bracket keys. Without a
    // table, the edit starts empty.
    const auto field = [&](const char *name, const char *fieldName, int capacity) {
        auto *e = new QLineEdit(this);
        e->setObjectName(u(name));
        e->setValidator(new QRegularExpressionValidator(noAngles, e));
        // capacity caps the length per field: 25 for the tracking code and 50 for the others.
        e->setMaxLength(capacity);
        e->setText(m_table ? m_table->text(u(fieldName)) : QString());
        e->setProperty("field", u(fieldName));
        e->installEventFilter(this);
        return e;
    };
    edTakip = field("edTakip", "TAKIPKODU", 25);
    edMusteri = field("edMusteri", "ADSOYAD", 50);
    edTanim = field("edTanim", "TANIM", 50);

    mmAciklama = new QPlainTextEdit(this);
    mmAciklama->setObjectName(u("mmAciklama"));
    mmAciklama->setPlainText(m_table ? m_table->text(u("ACIKLAMA")) : QString());
    mmAciklama->setMinimumHeight(90);
    mmAciklama->setMaximumHeight(140);
    mmAciklama->installEventFilter(this);
    connect(mmAciklama, &QPlainTextEdit::textChanged, this, [this] {
        // Pasted text loses its angle brackets too.
        const QString t = mmAciklama->toPlainText();
        if (t.contains(QLatin1Char('<')) || t.contains(QLatin1Char('>'))) {
            QString clean = t;
            clean.remove(QLatin1Char('<'));
            clean.remove(QLatin1Char('>'));
            // The blocker keeps setPlainText from re-entering this slot. The cursor is moved to
            // the end because replacing the text resets it.
            const QSignalBlocker block(mmAciklama);
            mmAciklama->setPlainText(clean);
            mmAciklama->moveCursor(QTextCursor::End);
        }
    });

    if (m_table) {
        const QVariant num = m_table->value(u("NUM"));
        // A null NUM shows as blank instead of the variant's text.
        lblNum->setText(num.isNull() ? QString() : num.toString());
        lblTarih->setText(dateText(m_table->value(u("TARIH"))));
        lblDegisim->setText(dateText(m_table->value(u("DTARIH"))));
        // The table can ask for the typed text before it writes the row, and its state changes
        // keep the buttons current.
        connect(m_table, &StoreTable::flushEditorsRequested, this, &TFPROEDIT::flushEditors);
        connect(m_table, &StoreTable::stateChanged, this, &TFPROEDIT::updateButtons);
    }

    auto *head = new QHBoxLayout;
    head->addWidget(new QLabel(u("No :"), this));
    head->addWidget(lblNum);
    head->addStretch(1);
    head->addWidget(new QLabel(u("Tarih :"), this));
    head->addWidget(lblTarih);

    auto *form = new QFormLayout;
    form->addRow(u("Takip Kodu :"), edTakip);
    form->addRow(u("Müşteri :"), edMusteri);
    form->addRow(u("Tanım :"), edTanim);
    form->addRow(u("Açıklama :"), mmAciklama);
    form->addRow(u("Değişim :"), lblDegisim);

    btnYukle = new QPushButton(u("&Yükle"), this);
    btnYukle->setObjectName(u("btnYukle"));
    btnYukle->setToolTip(u("Kayıtlı bir proformayı aç"));
    btnYukle->setVisible(withLoad);
    btnTamam = new QPushButton(u("&Tamam"), this);
    btnTamam->setObjectName(u("btnTamam"));
    btnTamam->setToolTip(u("Kaydet (F6)"));
    btnVazgec = new QPushButton(u("&Vazgeç"), this);
    btnVazgec->setObjectName(u("btnVazgec"));
    btnVazgec->setToolTip(u("Vazgeç (F7)"));
    // With autoDefault off, Enter presses no button; the filter turns Enter into a focus move
    // instead.
    for (QPushButton *b : {btnYukle, btnTamam, btnVazgec})
        b->setAutoDefault(false);
    connect(btnTamam, &QPushButton::clicked, this, &TFPROEDIT::btnTamamClick);
    connect(btnVazgec, &QPushButton::clicked, this, &TFPROEDIT::btnVazgecClick);
    connect(btnYukle, &QPushButton::clicked, this, &TFPROEDIT::btnYukleClick);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(btnYukle);
    buttons->addStretch(1);
    buttons->addWidget(btnTamam);
    buttons->addWidget(btnVazgec);

    auto *column = new QVBoxLayout(this);
    column->addLayout(head);
    column->addLayout(form);
    column->addLayout(buttons);
    setMinimumWidth(420);
    // Sets the buttons for the state the caller left the table in.
    updateButtons();
}

void TFPROEDIT::flushEditors()
{
    // Nothing is written without a table or outside edit state.
    if (!m_table || !m_table->isEditing())
        return;
    // Typed text goes through the register's upper-casing; unchanged text is
    // left as stored (an imported name keeps its case).
    for (QLineEdit *e : {edTakip, edMusteri, edTanim}) {
        const QString f = e->property("field").toString();
        if (e->text() != m_table->text(f))
            m_table->setUserText(f, e->text());
    }
    // The notes follow the same rule as the line edits: only changed text is written.
    if (mmAciklama->toPlainText() != m_table->text(u("ACIKLAMA")))
        m_table->setUserText(u("ACIKLAMA"), mmAciklama->toPlainText());
}

void TFPROEDIT::updateButtons()
{
    // Tamam and Vazgeç are enabled only while the table reports that it is editing.
    const bool editing = m_table && m_table->isEditing();
    btnTamam->setEnabled(editing);
    btnVazgec->setEnabled(editing);
}

bool TFPROEDIT::save()
{
    if (!m_table || !m_table->isEditing())
        return false;
    // Typed text has to reach the row before the post, or the saved row would keep its stored
    // values.
    flushEditors();
    // A failed save is reported by the store's handlers; the row stays open.
    return tryPost(*m_table);
}

void TFPROEDIT::finish(int result)
{
    // Set before done, so that a close event from here on is accepted without the save question.
    m_finished = true;
    QDialog::done(result);
}

void TFPROEDIT::btnTamamClick()
{
    // The enabled check keeps F6 from saving while the button is disabled. The dialog stays open
    // when the save fails.
    if (btnTamam->isEnabled() && save())
        finish(QDialog::Accepted);
}

void TFPROEDIT::btnVazgecClick()
{
    // The button is enabled only while the table is editing (see updateButtons), so m_table is set
    // below.
    if (!btnVazgec->isEnabled())
        return;
    m_table->cancel();
    finish(QDialog::Rejected);
}

void TFPROEDIT::btnYukleClick()
{
    if (m_table && m_table->isEditing())
        m_table->cancel();
    // LoadResult is 4, distinct from Accepted (1) and Rejected (0), so the caller can tell a load
    // request from a cancel.
    finish(LoadResult);
}

void TFPROEDIT::reject()
{
    // Escape and the window's close button go through the closing question.
    close();
}

void TFPROEDIT::closeEvent(QCloseEvent *event)
{
    // A dialog ending through finish, or one without a table, closes without questions.
    if (m_finished || !m_table) {
        event->accept();
        return;
    }
    if (hasUnsavedChanges(*m_table)) {
        switch (dialogs().askYesNoCancel(u("Değişiklik yaptınız.\r\nKaydetmek ister misiniz?"))) {
        case Dialogs::Answer::Yes:
            // A failed save keeps the dialog open, with the row still in edit state.
            if (!save()) {
                event->ignore();
                return;
            }
            event->accept();
            finish(QDialog::Accepted);
            return;
        case Dialogs::Answer::No:
            m_table->cancel();
            break;
        // Cancel keeps the dialog open and leaves the row untouched.
        case Dialogs::Answer::Cancel:
            event->ignore();
            return;
        }
    } else if (m_table->isEditing()) {
        m_table->cancel();
    }
    event->accept();
    finish(QDialog::Rejected);
}

void TFPROEDIT::keyPressEvent(QKeyEvent *event)
{
    // F6 and F7 go through the click handlers, which check first that their buttons are enabled.
    if (event->key() == Qt::Key_F6) {
        btnTamamClick();
        return;
    }
    if (event->key() == Qt::Key_F7) {
        btnVazgecClick();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool TFPROEDIT::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Swallowing the key keeps < and > out of every filtered editor, including the notes,
        // which have no validator.
        if (isAngle(key->text()))
            return true;
        // In the one-line edits, Enter moves to the next field; in the notes it still starts a new
        // line.
        if (watched != mmAciklama &&
            (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            focusNextChild();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
