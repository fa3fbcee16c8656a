#pragma once

// Building blocks of the calculation tests: catalogue rows, a pool of given
// measures, a calculation started on a data folder, a product put into a slot.
#include "foundation/store/store.h"
#include "poolcalc/calculationstate.h"
#include "support/testdatafolder.h"

#include <QDate>
#include <QString>
#include <QVariantMap>

namespace poolfixture
{

// The day every test calculation is made on.
inline QDate testDay()
{
    return QDate(2026, 12, 13);
}

// A row of GRUPLAR at the top level; the name defaults to the code.
inline QVariantMap group(int id, const char *code, const char *name = nullptr)
{
    return {{"ID", id},
            {"PARENTID", 0},
            {"KOD", QString::fromUtf8(code)},
            {"TANIM", QString::fromUtf8(name ? name : code)}};
}

// A row of URUNGRP: product `code` in group `groupId`.
inline QVariantMap link(const char *code, int groupId)
{
    return {{"URUN", QString::fromUtf8(code)}, {"GRUP", groupId}};
}

// A rectangular pool of the given measures (metres).
inline pool::PoolGeometry rectangle(double width, double length, double depth)
{
    pool::PoolGeometry g;
    g.shape = pool::Rectangle;
    g.width = width;
    g.length = length;
    g.depth = depth;
    g.computeDerived();
    return g;
}

// A pool of shape "other" with the given measures, 1.5 m deep.
inline pool::PoolGeometry otherShape(double surface, double volume, double perimeter)
{
    pool::PoolGeometry g;
    g.shape = pool::Other;
    g.surface = surface;
    g.volume = volume;
    g.perimeter = perimeter;
    g.depth = 1.5;
    return g;
}

// Makes `data` the program's data folder and opens its catalogue.
inline bool openCatalogueOf(const TestDataFolder &data)
{
    data.makeCurrent();
    return openCatalogue();
}

// A new calculation on `folder` (empty: no catalogue) for the pool `in`.
inline void startCalculation(pool::CalculationState &c, const QString &folder,
                             const pool::PoolParametersInput &in)
{
    c.create(folder, testDay());
    c.startNew(in);
}

// Puts a product into a fixed slot as a selector would.
inline void place(pool::CalculationState &c, int slot, const QString &code, double quantity,
                  double parameter = 0)
{
    EquipmentSlot s = c.equipment().at(slot);
    s.productCode = code;
    s.quantity = quantity;
    s.parameter = parameter;
    c.setSlot(slot, s);
    c.setSlotCaption(slot, code);
}

} // namespace poolfixture
