#pragma once

#include "catalogue/history.h"

#include <QColor>
#include <QDialog>

class QListWidget;

// The history list window "Tarihçe": one owner-drawn row per history entry.
// Form name: TFHISTORY.
class HistoryWindow : public QDialog
{
    Q_OBJECT
public:
    explicit HistoryWindow(QWidget *parent = nullptr);

    QListWidget *list() const { return m_list; }
    // Fills the list from the history and selects its selected entry.
    void fill(const catalogue::NavigationHistory &history);

    // The picture of a kind's rows (index into the tool bar pictures) and the
    // caption colour of an unselected row.
    static int kindPicture(catalogue::HistoryKind kind);
    static QColor kindColor(catalogue::HistoryKind kind);

Q_SIGNALS:
    void rowChosen(int row);

private:
    QListWidget *m_list;
};
