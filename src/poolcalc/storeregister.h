#pragma once

#include "poolcalc/calculationstate.h"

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

} // namespace pool
