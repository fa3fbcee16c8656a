#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class StoreTable;

// The header of a proforma's register row: tracking code, customer,
// description and notes. Works on the table's current row, which the caller
// has put into edit or insert state. Results: Accepted after the row was
// saved, Rejected after its changes were cancelled, LoadResult for "&Yükle"
// (the changes are cancelled; the caller lets the user pick a saved proforma).
class TFPROEDIT : public QDialog
{
    Q_OBJECT
public:
    static constexpr int LoadResult = 4;

    // `withLoad` shows the "&Yükle" button (a new proforma from the main
    // window); editing a listed row has no use for it.
    TFPROEDIT(StoreTable *table, const QString &caption, bool withLoad = true,
              QWidget *parent = nullptr);

    QLabel *lblNum, *lblTarih, *lblDegisim;
    QLineEdit *edTakip, *edMusteri, *edTanim;
    QPlainTextEdit *mmAciklama;
    QPushButton *btnTamam, *btnVazgec, *btnYukle;

    void btnTamamClick();
    void btnVazgecClick();
    void btnYukleClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void reject() override;

private:
    void flushEditors();
    void updateButtons();
    bool save();
    void finish(int result);

    StoreTable *m_table;
    bool m_finished = false;
};
