/*
 * Edits the header of a register row held by a StoreTable. The number, date and change date come
 * from NUM, TARIH and DTARIH; the caller adds text fields with addField and addNotes, then
 * finishLayout adds the buttons and layouts. A field writes to the table on each edit or waits for
 * flushEditors, which runs before a save and whenever the table asks. OK or F6 saves through
 * tryPost and closes only on success, and Cancel or F7 drops the edit. Escape and the close button
 * go through closeEvent, which asks about unsaved changes.
 */
#include "foundation/ui/registerheaderdialog.h"
#include "foundation/text.h"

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

using namespace Qt::StringLiterals;

namespace
{

// An invalid or null value leaves the label blank, e.g. for a row without a date.
QString dateText(const QVariant &v)
{
    const QDate d = v.toDate();
    return d.isValid() ? d.toString(u"dd.MM.yyyy"_s) : QString();
}

bool isAngle(const QString &text)
{
    return text == u"<"_s || text == u">"_s;
}

} // namespace

RegisterHeaderDialog::RegisterHeaderDialog(StoreTable *table, const QString &objectName,
                                           const QString &caption, QWidget *parent)
    : QDialog(parent), m_table(table)
{
    setObjectName(objectName);
    setWindowTitle(caption);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);

    numberField = new QLineEdit(this);
    numberField->setObjectName(u"lblNum"_s);
    numberField->setReadOnly(true);
    numberField->setFocusPolicy(Qt::NoFocus);
    QPalette np = numberField->palette();
    np.setColor(QPalette::Base, Qt::black);
    np.setColor(QPalette::Text, Qt::white);
    numberField->setPalette(np);
    numberField->setMinimumWidth(80);
    numberField->setMaximumWidth(120);
    numberField->setText(numberText({}));
    dateLabel = new QLabel(this);
    dateLabel->setObjectName(u"lblTarih"_s);
    changedLabel = new QLabel(this);
    changedLabel->setObjectName(u"lblDegisim"_s);

    if (m_table) {
        const QVariant num = m_table->value(u"NUM"_s);
        numberField->setText(numberText(num));
        dateLabel->setText(dateText(m_table->value(u"TARIH"_s)));
        changedLabel->setText(dateText(m_table->value(u"DTARIH"_s)));
    }
}

// An invalid, null, 0 or -3 value gives "Yeni"; 17 gives "17".
QString RegisterHeaderDialog::numberText(const QVariant &number)
{
    // A row the table has not numbered yet holds no number (or 0).
    if (!number.isValid() || number.isNull() || number.toLongLong() <= 0)
        return u"Yeni"_s;
    return number.toString();
}

QLineEdit *RegisterHeaderDialog::addField(const char *name, const char *fieldName, int capacity,
                                          Writes writes)
{
    // "<" and ">" cannot be typed into the text fields.
    static const QRegularExpression noAngles(u"[^<>]*"_s);
    auto *e = new QLineEdit(this);
    e->setObjectName(u(name));
    e->setValidator(new QRegularExpressionValidator(noAngles, e));
    e->setMaxLength(capacity);
    // The text is filled in before the edit handler is connected, and setText does not emit
    // textEdited in any case, so loading writes nothing back.
    e->setText(m_table ? m_table->text(u(fieldName)) : QString());
    e->setProperty("field", u(fieldName));
    e->installEventFilter(this);
    // AsTyped fields write each user edit at once while the table is editing; the others reach the
    // table only through flushEditors.
    if (writes == Writes::AsTyped) {
        connect(e, &QLineEdit::textEdited, this, [this, e] {
            if (m_table && m_table->isEditing())
                m_table->setUserText(e->property("field").toString(), e->text());
        });
    }
    m_fields.append(e);
    return e;
}

QPlainTextEdit *RegisterHeaderDialog::addNotes(Writes writes)
{
    notesEdit = new QPlainTextEdit(this);
    notesEdit->setObjectName(u"mmAciklama"_s);
    notesEdit->setPlainText(m_table ? m_table->text(u"ACIKLAMA"_s) : QString());
    notesEdit->setMinimumHeight(90);
    connect(notesEdit, &QPlainTextEdit::textChanged, this, [this, writes] {
        // Pasted text loses its angle brackets too.
        QString t = notesEdit->toPlainText();
        if (t.contains(QLatin1Char('<')) || t.contains(QLatin1Char('>'))) {
            t.remove(QLatin1Char('<'));
            t.remove(QLatin1Char('>'));
            // The blocker keeps setPlainText from re-entering this handler; the cursor is moved to
            // the end because replacing the text resets it.
            const QSignalBlocker block(notesEdit);
            notesEdit->setPlainText(t);
            notesEdit->moveCursor(QTextCursor::End);
        }
        if (writes == Writes::AsTyped && m_table && m_table->isEditing() &&
            t != m_table->text(u"ACIKLAMA"_s))
            m_table->setUserText(u"ACIKLAMA"_s, t);
    });
    return notesEdit;
}

// Call this once, after the fields: rows become form rows in the given order, and the optional
// leading button goes left of the stretch. okButton is created here, so updateButtons must not run
// earlier.
void RegisterHeaderDialog::finishLayout(const QList<std::pair<QString, QWidget *>> &rows,
                                        QPushButton *leading)
{
    okButton = new QPushButton(u"&Tamam"_s, this);
    okButton->setObjectName(u"btnTamam"_s);
    okButton->setToolTip(u"Kaydet (F6)"_s);
    cancelButton = new QPushButton(u"&Vazgeç"_s, this);
    cancelButton->setObjectName(u"btnVazgec"_s);
    cancelButton->setToolTip(u"Vazgeç (F7)"_s);
    // leading may be null; with auto-default off, Enter in a field cannot turn into a button
    // click.
    for (QPushButton *b : {leading, okButton, cancelButton}) {
        if (b)
            b->setAutoDefault(false);
    }
    connect(okButton, &QPushButton::clicked, this, &RegisterHeaderDialog::okClicked);
    connect(cancelButton, &QPushButton::clicked, this, &RegisterHeaderDialog::cancelClicked);

    if (m_table) {
        // flushEditorsRequested lets the table ask for the fields' pending text; stateChanged
        // keeps the buttons in step with editing.
        connect(m_table, &StoreTable::flushEditorsRequested, this,
                &RegisterHeaderDialog::flushEditors);
        connect(m_table, &StoreTable::stateChanged, this, &RegisterHeaderDialog::updateButtons);
    }

    auto *head = new QHBoxLayout;
    head->addWidget(new QLabel(u"No :"_s, this));
    head->addWidget(numberField);
    head->addStretch(1);
    head->addWidget(new QLabel(u"Tarih :"_s, this));
    head->addWidget(dateLabel);

    auto *form = new QFormLayout;
    for (const auto &[label, widget] : rows)
        form->addRow(label, widget);

    auto *buttons = new QHBoxLayout;
    if (leading)
        buttons->addWidget(leading);
    buttons->addStretch(1);
    buttons->addWidget(okButton);
    buttons->addWidget(cancelButton);

    auto *column = new QVBoxLayout(this);
    column->addLayout(head);
    column->addLayout(form);
    column->addLayout(buttons);
    setMinimumWidth(420);
    updateButtons();
}

void RegisterHeaderDialog::flushEditors()
{
    if (!m_table || !m_table->isEditing())
        return;
    // Typed text goes through the register's upper-casing; unchanged text is
    // left as stored (an imported name keeps its case).
    for (QLineEdit *e : std::as_const(m_fields)) {
        const QString f = e->property("field").toString();
        if (e->text() != m_table->text(f))
            m_table->setUserText(f, e->text());
    }
    if (notesEdit && notesEdit->toPlainText() != m_table->text(u"ACIKLAMA"_s))
        m_table->setUserText(u"ACIKLAMA"_s, notesEdit->toPlainText());
}

void RegisterHeaderDialog::updateButtons()
{
    const bool editing = m_table && m_table->isEditing();
    okButton->setEnabled(editing);
    cancelButton->setEnabled(editing);
}

bool RegisterHeaderDialog::save()
{
    if (!m_table || !m_table->isEditing())
        return false;
    // Flushing first brings text held back by non-AsTyped fields into the row before tryPost.
    flushEditors();
    // A failed save is reported by the store's handlers; the row stays open.
    return tryPost(*m_table);
}

void RegisterHeaderDialog::finish(int result)
{
    // The flag is set before done() so any later close passes closeEvent without asking again.
    m_finished = true;
    QDialog::done(result);
}

void RegisterHeaderDialog::okClicked()
{
    // The enabled check matters because F6 calls this directly, whatever the button's state; F7
    // and Cancel work the same way.
    if (okButton->isEnabled() && save())
        finish(QDialog::Accepted);
}

void RegisterHeaderDialog::cancelClicked()
{
    if (!cancelButton->isEnabled())
        return;
    if (m_table && m_table->isEditing())
        m_table->cancel();
    finish(QDialog::Rejected);
}

// Routing Escape through close() lets closeEvent decide; the Cancel button uses cancelClicked
// instead.
void RegisterHeaderDialog::reject()
{
    // Escape and the window's close button go through the closing question.
    close();
}

void RegisterHeaderDialog::closeEvent(QCloseEvent *event)
{
    // A finished dialog, or one without a table, closes at once. Yes saves and keeps the window
    // open if the save fails; No drops the edit and closes as rejected; Cancel keeps the window.
    // With no unsaved changes, an open edit is cancelled quietly.
    if (m_finished || !m_table) {
        event->accept();
        return;
    }
    if (hasUnsavedChanges(*m_table)) {
        switch (dialogs().askYesNoCancel(u"Değişiklik yaptınız.\r\nKaydetmek ister misiniz?"_s)) {
        case Dialogs::Answer::Yes:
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

// Other keys, Escape among them, go on to QDialog, which sends Escape to reject().
void RegisterHeaderDialog::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F6) {
        okClicked();
        return;
    }
    if (event->key() == Qt::Key_F7) {
        cancelClicked();
        return;
    }
    QDialog::keyPressEvent(event);
}

// The filter is installed on each addField edit. Returning true swallows the key, so angle
// brackets never reach the field and Enter never reaches the dialog's default-button handling.
bool RegisterHeaderDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (isAngle(key->text()))
            return true;
        // Enter moves on to the next field; in the notes box it starts a new line.
        if (watched != notesEdit &&
            (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            focusNextChild();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
