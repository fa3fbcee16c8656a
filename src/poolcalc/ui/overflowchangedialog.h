#pragma once

#include <QDialog>

#include <optional>

class QPushButton;
class QRadioButton;

// "Taşma Sistemi Değiştir": the three overflow arrangements with the current
// one selected, "&TAMAM" and "&Vazgeç".
// Form name: TFTASMA.
class OverflowChangeDialog : public QDialog
{
    Q_OBJECT
public:
    // `current`: 0 side weir, 1 top overflow, 2 skimmers.
    explicit OverflowChangeDialog(int current, QWidget *parent = nullptr);

    // The arrangement ticked now.
    int choice() const;

    // Shows the window modally; none when it was left with "&Vazgeç".
    static std::optional<int> choose(int current, QWidget *parent);

    QList<QRadioButton *> options;
    QPushButton *okButton;
    QPushButton *cancelButton;
};
