#pragma once

// The choice of the disinfection alternative that goes into a proforma made
// from a calculation. Form name: TFDEZSIS.

#include <QDialog>
#include <QStringList>

#include <optional>

class QListWidget;

class AlternativeChoiceDialog : public QDialog
{
    Q_OBJECT

public:
    // `items`: "Seçenek-1 : ..." and so on; the first is selected.
    explicit AlternativeChoiceDialog(const QStringList &items, QWidget *parent = nullptr);
    // The selected position, 1 for the first item.
    int choice() const;

    // 0 without asking for fewer than two items; else the chosen position, or
    // none when the dealer cancels.
    static std::optional<int> choose(const QStringList &items, QWidget *parent);

private:
    QListWidget *m_alternativeList;
};
