#pragma once

#include <QDialog>
#include <QVariant>

#include <utility>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class StoreTable;

// What the header dialogs of register rows have in common: the number and
// dates at the top, text fields that refuse "<" and ">", Enter moving to the
// next field, F6 saving and F7 cancelling, and the closing question when the
// row has unsaved changes. Works on the table's current row, which the caller
// has put into edit or insert state.
class RegisterHeaderDialog : public QDialog
{
    Q_OBJECT
public:
    // The row's number, read-only; "Yeni" until the row has one.
    QLineEdit *numberField;
    QLabel *dateLabel, *changedLabel;

    // What the number field shows for a row number (none yet: "Yeni").
    static QString numberText(const QVariant &number);
    QPlainTextEdit *notesEdit = nullptr;
    QPushButton *okButton = nullptr, *cancelButton = nullptr;

    void okClicked();
    void cancelClicked();

protected:
    // When a field's text reaches the row: when the row is saved (or the
    // store asks the editors to flush), or at every keystroke.
    enum class Writes { OnSave, AsTyped };

    RegisterHeaderDialog(StoreTable *table, const QString &objectName, const QString &caption,
                         QWidget *parent);

    // Fields and the notes box are made in focus order; the buttons follow
    // in finishLayout().
    QLineEdit *addField(const char *name, const char *fieldName, int capacity, Writes writes);
    QPlainTextEdit *addNotes(Writes writes);
    // Lays out the number and date line, the labelled rows and the buttons;
    // `leading` (may be null) stands at the left of the button row.
    void finishLayout(const QList<std::pair<QString, QWidget *>> &rows, QPushButton *leading);

    StoreTable *table() const { return m_table; }
    // Ends the dialog with `result` without asking the closing question.
    void finish(int result);

    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void reject() override;

private:
    void flushEditors();
    void updateButtons();
    bool save();

    StoreTable *m_table;
    QList<QLineEdit *> m_fields;
    bool m_finished = false;
};
