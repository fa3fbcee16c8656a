#pragma once

#include <QDialog>
#include <QStringList>

#include <optional>

class QListWidget;
class QPushButton;

// "Grup Seç": a list of group names to choose one from. "&TAMAM" or a double
// click on an entry accepts, "&Vazgeç" cancels.
// Form TFGrupSec.
class GroupChooserDialog : public QDialog
{
    Q_OBJECT
public:
    explicit GroupChooserDialog(QWidget *parent = nullptr);

    QListWidget *groupList;
    QPushButton *okButton;
    QPushButton *cancelButton;

    // Fills the list and selects the entry `current` (none when it is out of
    // range).
    void setGroups(const QStringList &names, int current = 0);
    // The selected entry; none when nothing is selected.
    std::optional<int> selectedIndex() const;

    // Shows the window modally; the chosen entry, or none when cancelled.
    static std::optional<int> choose(const QStringList &names, int current,
                                     QWidget *parent = nullptr);

    void lbGruplarDblClick();
    void okClicked();

private:
    void updateButtons();
};
