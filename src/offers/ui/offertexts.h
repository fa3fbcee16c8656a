#pragma once

#include <QHash>
#include <QString>
#include <QTabWidget>

class QMenu;
class QPlainTextEdit;
namespace pool
{
class CalculationState;
}

namespace offers
{

// The six free texts of an offer, each in a memo of its tab: "Ön Açıklama"
// (Memo3), "Son Açıklama" (Memo4), "Taahhüt" (heading Memo8 over the text
// Memo5), "ÖDEME ŞARTLARI" (Memo6) and "GARANTİ" (Memo7). A memo's context
// menu loads it from a text file or saves it to one ("datatxt" folder beside
// the data folder), and copies, pastes and cuts. A changed text goes to the
// calculation when its memo loses the focus, and the report is rebuilt.
class OfferTexts : public QTabWidget
{
    Q_OBJECT
public:
    OfferTexts(pool::CalculationState &state, const QString &dataFolder,
                QWidget *parent = nullptr);

    // Memo3 .. Memo8; null for other numbers.
    QPlainTextEdit *memo(int number) const { return m_memos.value(number); }
    // The "datatxt" folder the file commands start in.
    QString textFolder() const;

    // Shows the calculation's texts (after a calculation was loaded); the memo
    // that has the focus is left as it is.
    void refresh();
    // Hands a memo's text to the calculation when it differs; rebuilds the report.
    void commit(int number);

    // The memo's context menu, its commands enabled for the memo's selection
    // and the clipboard: "Yükle...", "Kaydet...", "Kopyala", "Yapıştır", "Kes".
    QMenu *contextMenu(int number);

    // "Yükle...": replaces the memo's text by a text file, then rebuilds.
    void loadFromFile(int number);
    // "Kaydet...": writes the memo to a text file.
    void saveToFile(int number);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPlainTextEdit *addMemo(QWidget *page, int number);
    void setMemoText(int number, const QString &text);

    pool::CalculationState &m_state;
    QString m_dataFolder;
    QHash<int, QPlainTextEdit *> m_memos;
    QMenu *m_menu = nullptr;
};

} // namespace offers
