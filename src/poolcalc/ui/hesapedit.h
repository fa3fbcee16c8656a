#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class StoreTable;

// The header of a saved calculation's register row: tracking code, customer,
// pool size, description and notes. Works on the table's current row, which
// the caller has put into edit or insert state; OK means the row was saved.
class TFHESAPEDIT : public QDialog
{
    Q_OBJECT
public:
    TFHESAPEDIT(StoreTable *table, const QString &caption, QWidget *parent = nullptr);

    QLabel *lblNum, *lblTarih, *lblDegisim;
    QLineEdit *edTakip, *edMusteri, *edBoyut, *edTanim;
    QPlainTextEdit *mmAciklama;
    QPushButton *btnTamam, *btnVazgec;

    void btnTamamClick();
    void btnVazgecClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void reject() override;

private:
    void flushEditors();
    void updateButtons();
    bool save();

    StoreTable *m_table;
    bool m_finished = false;
};
