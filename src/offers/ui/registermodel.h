/*
 * Presents a StoreTable to a grid. m_rows maps each view row to a table row number, and for
 * proformas m_ordered keeps one flag per table row telling whether its order file exists. Both
 * lists are rebuilt only by reload, so callers must reload after the table's rows change. The
 * table's current record is read live in data, so a move needs only a repaint. The current row is
 * marked by colour rather than selection: black with yellow text, or gray when it is an ordered
 * proforma.
 */
#pragma once

#include "foundation/appstate.h"
#include "foundation/numfmt.h"
#include "foundation/store/store.h"
#include "foundation/text.h"
#include "offers/registers.h"
#include "offers/ui/registerwindow.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QDate>
#include <QFileInfo>
#include <QList>

using namespace Qt::StringLiterals;

namespace offers
{

// The colour of a proforma row that has an order.
inline const QColor kOrderedRowColor(0x80, 0xE0, 0x80);

// The rows of the register as the grid shows them: the table's rows in its
// order, only the ordered proformas while that filter is on.
class RegisterModel : public QAbstractTableModel
{
public:
    RegisterModel(RegisterKind kind, StoreTable *table, const QList<RegisterWindow::Column> &cols,
                  QObject *parent)
        : QAbstractTableModel(parent), m_kind(kind), m_table(table), m_columns(cols)
    {
    }

    // Flat table: a valid parent has no children.
    int rowCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : int(m_rows.size());
    }
    int columnCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : int(m_columns.size());
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
            section < m_columns.size())
            return m_columns[section].title;
        return {};
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        // A row past the end of m_rows yields an empty value.
        if (!index.isValid() || index.row() >= m_rows.size())
            return {};
        const int tableRow = m_rows[index.row()];
        const bool current = tableRow == m_table->recNo();
        switch (role) {
        case Qt::DisplayRole:
            return displayText(tableRow, m_columns[index.column()].field);
        case Qt::BackgroundRole:
            // For calculations m_ordered stays empty and value returns false, so only proforma
            // rows can take the ordered colour.
            if (m_kind == RegisterKind::Proformas && m_ordered.value(tableRow))
                return QColor(current ? Qt::gray : kOrderedRowColor);
            return QColor(current ? Qt::black : Qt::white);
        case Qt::ForegroundRole:
            return QColor(current ? Qt::yellow : Qt::black);
        default:
            return {};
        }
    }

    QString displayText(int tableRow, const QString &field) const
    {
        const QVariant v = m_table->valueAt(tableRow, field);
        if (v.isNull())
            return {};
        // NUM is shown with the "#,###" pattern of num::formatFloat. TARIH and DTARIH are shown
        // with a two-digit day and month and a four-digit year.
        if (field == u"NUM"_s)
            return num::formatFloat(u"#,###"_s, v.toDouble());
        if (field == u"TARIH"_s || field == u"DTARIH"_s) {
            const QDate d = v.toDate();
            return d.isValid() ? d.toString(u"dd.MM.yyyy"_s) : QString();
        }
        return v.toString();
    }

    // The order file of a table row (proformas).
    QString orderFileOf(int tableRow) const
    {
        // Builds the row's register file from its NUM, TARIH and DEZSIS and the data folder, then
        // derives the order file that belongs to it.
        return orderFileFor(registerFile(
            RegisterKind::Proformas, m_table->valueAt(tableRow, u"NUM"_s).toInt(),
            m_table->valueAt(tableRow, u"TARIH"_s).toDate(),
            m_table->valueAt(tableRow, u"DEZSIS"_s).toString(), appState().dataFolder));
    }

    void reload()
    {
        beginResetModel();
        m_rows.clear();
        m_ordered.clear();
        // A closed table gives an empty list instead of reading its rows.
        const int n = m_table->isOpen() ? m_table->recordCount() : 0;
        for (int r = 0; r < n; ++r) {
            bool ordered = false;
            if (m_kind == RegisterKind::Proformas) {
                // Each reload checks the disk once per proforma row, listed or not, so m_ordered
                // stays indexed by table row.
                ordered = QFileInfo::exists(orderFileOf(r));
                m_ordered.append(ordered);
            }
            // With the filter off every row is listed. With it on, a calculations register lists
            // none, since ordered stays false there.
            if (!m_onlyOrdered || ordered)
                m_rows.append(r);
        }
        endResetModel();
    }

    void setOnlyOrdered(bool only)
    {
        m_onlyOrdered = only;
        reload();
    }
    bool onlyOrdered() const { return m_onlyOrdered; }

    int tableRowAt(int viewRow) const
    {
        // A view row out of range gives -1, as viewRowOf does for a table row that is filtered
        // out.
        return viewRow >= 0 && viewRow < m_rows.size() ? m_rows[viewRow] : -1;
    }
    int viewRowOf(int tableRow) const { return int(m_rows.indexOf(tableRow)); }
    const QList<RegisterWindow::Column> &columns() const { return m_columns; }

private:
    RegisterKind m_kind;
    StoreTable *m_table;
    QList<RegisterWindow::Column> m_columns;
    QList<int> m_rows;
    QList<bool> m_ordered;
    bool m_onlyOrdered = false;
};

} // namespace offers
