#pragma once

#include "platform/dialogs.h"

#include <QDialog>
#include <QIcon>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class HtmlViewer;
class PumpCurveChart;
class QComboBox;
class QLabel;
class QPushButton;
class QSplitter;
class QTreeWidget;
class QTreeWidgetItem;

namespace catalogue
{
class CatalogueSource;
}

namespace pool
{

// The catalogue page shown for a product code in the selector's HTML pane.
using ProductPageBuilder = std::function<QStringList(const QString &code)>;
// Opens the catalogue page of a product group.
using GroupPageOpener = std::function<void(int groupId)>;

// The window shared by the product selectors: a report-style list over an
// HTML pane with the selected product's catalogue page, the "Sıralama " list
// and the buttons "Seçili Ürünün &Grubu", "&SEÇ" and "&Vazgeç". The sort key
// is a signed column number (1-based; positive ascending).
class SelectorWindow : public QDialog
{
    Q_OBJECT
public:
    QTreeWidget *list;
    HtmlViewer *pagePane;
    QLabel *sortLabel;
    QComboBox *sortList;
    QPushButton *groupButton;
    QPushButton *chooseButton;
    QPushButton *cancelButton;

    // Lists the request's rows in the order of its sort key and selects its
    // current row (the first row when it has none). A caption, columns and
    // sort items given by the request replace the window's own.
    void setRequest(const Selector::Request &request);
    const Selector::Request &request() const { return m_request; }
    // The request's row shown at each list position.
    const QList<int> &shownRows() const { return m_order; }

    int sortKey() const { return m_sortKey; }
    // What a click on the column header (0-based) does: the key column again
    // reverses the direction, another column becomes the ascending key.
    void columnClicked(int column);

    // The request's row selected in the list; none while nothing is selected.
    std::optional<int> selectedRow() const;
    // The chosen row of the request after "&SEÇ"; none after "&Vazgeç".
    std::optional<int> chosenRow() const { return m_chosen; }

    // Where the product pages come from; by default the program's catalogue
    // in the request's language, with export prices when it asks for them.
    void setProductPageBuilder(ProductPageBuilder builder) { m_pageBuilder = std::move(builder); }
    void setGroupPageOpener(GroupPageOpener opener) { m_groupOpener = std::move(opener); }
    void setCatalogueSource(catalogue::CatalogueSource *source) { m_source = source; }

    // Places the window at left 10, top 50 over the screen's working area
    // less 20 pixels in width and 130 in height (at least 700 x 500).
    void placeOnScreen();

    void rowSelected();
    void headerClicked(int column) { columnClicked(column); }
    void sortChosen(int index);
    void groupClicked();
    void chooseClicked();
    void cancelClicked();

    ~SelectorWindow() override;

protected:
    SelectorWindow(const QString &caption, const QStringList &columns, const QStringList &sortItems,
                   int initialSortKey, QWidget *parent);

    // Called whenever the selected row changes (none: nothing selected).
    virtual void rowShown(std::optional<int> row) { Q_UNUSED(row); }
    // The pane below the list that shows the product page.
    QSplitter *splitter() const { return m_splitter; }
    // The product code of a row of the request.
    QString codeOf(int row) const;
    // `list` with its entry `index` replaced by `text` (a column caption).
    static QStringList withEntry(QStringList list, int index, const QString &text);

private:
    void fillList(int selectRow);
    void showArrow();
    catalogue::CatalogueSource *source();
    QStringList defaultProductPage(const QString &code);
    void defaultGroupPage(int groupId);

    QSplitter *m_splitter;
    Selector::Request m_request;
    QList<int> m_order;
    int m_sortKey;
    int m_arrowColumn = -1;
    std::optional<int> m_chosen;
    std::optional<QString> m_shownCode; // the product whose page the pane shows
    ProductPageBuilder m_pageBuilder;
    GroupPageOpener m_groupOpener;
    catalogue::CatalogueSource *m_source = nullptr;
    std::unique_ptr<catalogue::CatalogueSource> m_ownSource;
    QIcon m_up;
    QIcon m_down;
};

} // namespace pool
