/*
 * Edits the header fields of the table's current row, writing each user change into the StoreTable
 * while the row is being edited, and saving or cancelling that row when the window closes. Each
 * field keeps its field name and pushes typed text to the table; flushEditors() copies anything
 * still different before a save or when the store asks for it. The buttons, F6/F7, Escape and the
 * close button all end in save-and-accept or cancel-and-reject, and m_finished marks the outcome
 * as settled so closeEvent asks nothing more.
 */
#include "poolcalc/ui/hesapedit.h"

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

// A null or unparseable value gives an invalid QDate and so an empty label.
QString dateText(const QVariant &v)
{
    const QDate d = v.toDate();
    return d.isValid() ? d.toString(u("dd.MM.yyyy")) : QString();
}

} // namespace

TFHESAPEDIT::TFHESAPEDIT(StoreTable *table, const QString &caption, QWidget *parent)
    : QDialog(parent), m_table(table)
{
    setObjectName(u("TFHESAPEDIT"));
    setWindowTitle(caption);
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
    lblDegisim = new QLabel(this);

    // "<" and ">" cannot be typed into the text fields.
    const QRegularExpression noAngles(u("[^<>]*"));
    // Each line edit keeps its field name in the "field" property, which flushEditors() reads
    // back; textEdited fires only on user edits, so the initial setText writes nothing to the
    // table.
    const auto field = [&](const QString &name, const QString &fieldName) {
        auto *e = new QLineEdit(this);
        e->setObjectName(name);
        e->setValidator(new QRegularExpressionValidator(noAngles, e));
        e->setText(m_table ? m_table->text(fieldName) : QString());
        e->setProperty("field", fieldName);
        e->installEventFilter(this);
        connect(e, &QLineEdit::textEdited, this, [this, e] {
            if (m_table && m_table->isEditing())
                m_table->setUserText(e->property("field").toString(), e->text());
        });
        return e;
    };
    edTakip = field(u("edTakip"), u("TAKIPKODU"));
    edTakip->setMaxLength(25);
    edMusteri = field(u("edMusteri"), u("ADSOYAD"));
    edMusteri->setMaxLength(50);
    edBoyut = field(u("edBoyut"), u("BOYUTLAR"));
    edBoyut->setMaxLength(20);
    edTanim = field(u("edTanim"), u("TANIM"));
    edTanim->setMaxLength(50);
    mmAciklama = new QPlainTextEdit(this);
    mmAciklama->setObjectName(u("mmAciklama"));
    mmAciklama->setPlainText(m_table ? m_table->text(u("ACIKLAMA")) : QString());
    mmAciklama->setMinimumHeight(90);
    // A plain text edit takes no validator, so angle brackets are stripped here and the
    // QSignalBlocker keeps the rewrite from re-entering this slot. Connected after the initial
    // setPlainText, so loading the field writes nothing; the table is written only when the
    // cleaned text differs.
    connect(mmAciklama, &QPlainTextEdit::textChanged, this, [this] {
        QString t = mmAciklama->toPlainText();
        if (t.contains(QLatin1Char('<')) || t.contains(QLatin1Char('>'))) {
            t.remove(QLatin1Char('<'));
            t.remove(QLatin1Char('>'));
            const QSignalBlocker block(mmAciklama);
            mmAciklama->setPlainText(t);
            mmAciklama->moveCursor(QTextCursor::End);
        }
        if (m_table && m_table->isEditing() && t != m_table->text(u("ACIKLAMA")))
            m_table->setUserText(u("ACIKLAMA"), t);
    });

    // With no table the labels and fields stay empty and updateButtons() keeps both buttons
    // disabled.
    if (m_table) {
        const QVariant num = m_table->value(u("NUM"));
        lblNum->setText(num.isNull() ? QString() : num.toString());
        lblTarih->setText(dateText(m_table->value(u("TARIH"))));
        lblDegisim->setText(dateText(m_table->value(u("DTARIH"))));
        connect(m_table, &StoreTable::flushEditorsRequested, this, &TFHESAPEDIT::flushEditors);
        connect(m_table, &StoreTable::stateChanged, this, &TFHESAPEDIT::updateButtons);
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
    form->addRow(u("Havuz Boyutu :"), edBoyut);
    form->addRow(u("Tanım :"), edTanim);
    form->addRow(u("Açıklama :"), mmAciklama);
    form->addRow(u("Değişim :"), lblDegisim);

    btnTamam = new QPushButton(u("&Tamam"), this);
    btnTamam->setObjectName(u("btnTamam"));
    btnTamam->setToolTip(u("Kaydet (F6)"));
    btnVazgec = new QPushButton(u("&Vazgeç"), this);
    btnVazgec->setObjectName(u("btnVazgec"));
    btnVazgec->setToolTip(u("Vazgeç (F7)"));
    // Without auto-default, Enter presses no button; in the line edits it moves focus instead (see
    // eventFilter).
    for (QPushButton *b : {btnTamam, btnVazgec})
        b->setAutoDefault(false);
    connect(btnTamam, &QPushButton::clicked, this, &TFHESAPEDIT::btnTamamClick);
    connect(btnVazgec, &QPushButton::clicked, this, &TFHESAPEDIT::btnVazgecClick);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnTamam);
    buttons->addWidget(btnVazgec);

    auto *column = new QVBoxLayout(this);
    column->addLayout(head);
    column->addLayout(form);
    column->addLayout(buttons);
    setMinimumWidth(420);
    updateButtons();
}

void TFHESAPEDIT::flushEditors()
{
    if (!m_table || !m_table->isEditing())
        return;
    for (QLineEdit *e : {edTakip, edMusteri, edBoyut, edTanim}) {
        const QString f = e->property("field").toString();
        if (e->text() != m_table->text(f))
            m_table->setUserText(f, e->text());
    }
    if (mmAciklama->toPlainText() != m_table->text(u("ACIKLAMA")))
        m_table->setUserText(u("ACIKLAMA"), mmAciklama->toPlainText());
}

void TFHESAPEDIT::updateButtons()
{
    const bool editing = m_table && m_table->isEditing();
    btnTamam->setEnabled(editing);
    btnVazgec->setEnabled(editing);
}

bool TFHESAPEDIT::save()
{
    if (!m_table || !m_table->isEditing())
        return false;
    // Flushing first makes the post include text that is in the editors but not yet in the table.
    flushEditors();
    // A failed save is reported by the store's handlers; the row stays open.
    return tryPost(*m_table);
}

void TFHESAPEDIT::btnTamamClick()
{
    // F6 calls this directly, so the enabled check also stops a save when the row is not being
    // edited.
    if (!btnTamam->isEnabled())
        return;
    if (save()) {
        // Set before accept() so any later close passes straight through closeEvent without the
        // question.
        m_finished = true;
        accept();
    }
}

void TFHESAPEDIT::btnVazgecClick()
{
    if (!btnVazgec->isEnabled())
        return;
    if (m_table && m_table->isEditing())
        m_table->cancel();
    m_finished = true;
    // Calls QDialog::reject() directly, skipping the overridden reject() and its question, since
    // the row is already cancelled.
    QDialog::reject();
}

void TFHESAPEDIT::reject()
{
    // Escape and the window's close button go through the closing question.
    close();
}

void TFHESAPEDIT::closeEvent(QCloseEvent *event)
{
    if (m_finished || !m_table) {
        event->accept();
        return;
    }
    if (hasUnsavedChanges(*m_table)) {
        switch (dialogs().askYesNoCancel(u("Değişiklik yaptınız.\r\nKaydetmek ister misiniz?"))) {
        case Dialogs::Answer::Yes:
            // A failed save ignores the close so the user can correct the row; on success the
            // dialog is accepted as with OK.
            if (!save()) {
                event->ignore();
                return;
            }
            m_finished = true;
            event->accept();
            setResult(QDialog::Accepted);
            QDialog::accept();
            return;
        case Dialogs::Answer::No:
            // Discards the edits and falls through to the shared reject path below.
            m_table->cancel();
            break;
        case Dialogs::Answer::Cancel:
            event->ignore();
            return;
        }
    } else if (m_table->isEditing()) {
        // Edit state without changes is still cancelled so the row does not stay open after the
        // window closes.
        m_table->cancel();
    }
    m_finished = true;
    event->accept();
    QDialog::reject();
}

void TFHESAPEDIT::keyPressEvent(QKeyEvent *event)
{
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

bool TFHESAPEDIT::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Installed only on the four line edits: Return or Enter moves to the next field and is
        // consumed, so the notes box still takes Enter as a newline.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            focusNextChild();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
