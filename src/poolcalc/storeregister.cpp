/*
 * Removes a calculation's row from the register table by its NUM field, and presets and reads the
 * fields of a register row.
 */
#include "poolcalc/storeregister.h"

#include "foundation/store/store.h"

using namespace Qt::StringLiterals;

namespace pool
{

void StoreCalculationRegister::removeRow(int number)
{
    if (!m_table)
        return;
    // A closed table is opened on demand. A missing table, a failed open or a number with no row
    // each end the call without a delete.
    if (!m_table->isOpen() && !m_table->open())
        return;
    // The store's handlers report a failed delete to the user.
    if (m_table->locate(u"NUM"_s, number))
        m_table->remove();
}

void fillNewRegisterRow(StoreTable &table, const PoolParametersInput &input, const QDate &today)
{
    // Both date fields start at today.
    table.setValue(u"TARIH"_s, today);
    table.setValue(u"DTARIH"_s, today);
    table.setValue(u"BOYUTLAR"_s, registerDimensionsText(input.mainPool));
}

int registerRowNumber(const StoreTable &table)
{
    return table.value(u"NUM"_s).toInt();
}

} // namespace pool
