#pragma once

#include "poolcalc/calculationstate.h"

#include <QDate>

class StoreTable;

namespace pool
{

// The register of saved calculations kept in the HESAP table of the catalogue
// store: a calculation that was never saved takes its row with it on close.
class StoreCalculationRegister final : public CalculationRegister
{
public:
    explicit StoreCalculationRegister(StoreTable *hesapTable) : m_table(hesapTable) {}
    void removeRow(int number) override;

private:
    StoreTable *m_table;
};

// Presets the row of a new calculation that was just appended to the
// register: the dates and the main pool's dimensions ("8x4x1,4").
void fillNewRegisterRow(StoreTable &table, const PoolParametersInput &input, const QDate &today);
// The number of the register's current row.
int registerRowNumber(const StoreTable &table);

} // namespace pool
