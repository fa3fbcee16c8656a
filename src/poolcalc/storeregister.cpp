#include "poolcalc/storeregister.h"

#include "foundation/store/store.h"

namespace pool
{

void StoreCalculationRegister::removeRow(int number)
{
    if (!m_table)
        return;
    if (!m_table->isOpen() && !m_table->open())
        return;
    // The store's handlers report a failed delete to the user.
    if (m_table->locate(QStringLiteral("NUM"), number))
        m_table->remove();
}

} // namespace pool
