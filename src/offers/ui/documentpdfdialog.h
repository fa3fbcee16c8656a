#pragma once

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class QCheckBox;
class QDialogButtonBox;
class QLineEdit;

// Asks what goes into a document's PDF: which documents are bound (a tick
// per document; OK needs at least one) and, when the PDF is mailed, the
// recipient's e-mail address (filled with the customer's, editable). The
// caller reads the answers and does the work.
class DocumentPdfDialog : public QDialog
{
    Q_OBJECT
public:
    struct Document {
        QString caption;
        bool ticked = false;
        bool enabled = true;
    };

    // No documents: no ticks. No recipient: no e-mail field.
    DocumentPdfDialog(const QString &caption, const QList<Document> &documents,
                      const std::optional<QString> &recipient, QWidget *parent = nullptr);

    // Indexes of the ticked documents, in the order they were given.
    QList<int> chosen() const;
    QString recipient() const;

    QList<QCheckBox *> documentBoxes;
    QLineEdit *recipientEdit = nullptr;
    QDialogButtonBox *buttons = nullptr;

private:
    void refreshEnabled();
};
