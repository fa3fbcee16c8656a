#pragma once

// Box names and rules that several parts of the calculation share.

#include "poolcalc/calculationnames.h"
#include "poolcalc/calculationstate.h"
#include "poolcalc/wizardsections.h"

#include <QString>
#include <QStringList>

namespace pool::boxes
{

// The circulation time and the realised time of the main, child and massage pool.
inline const QString &circulationBox(int pool)
{
    static const QString boxes[3] = {BoxName::ceSS, BoxName::ceSsCocuk, BoxName::ceSSMasaj};
    return boxes[pool];
}

inline const QString &realizedBox(int pool)
{
    static const QString boxes[3] = {BoxName::cessnew, BoxName::cessnewc, BoxName::cessnewm};
    return boxes[pool];
}

// The sections that wait for the pump (and the filter it sizes).
inline constexpr int kSectionsAfterPump[] = {wizard::Filter,  wizard::Quartz, wizard::Anthracite,
                                      wizard::Zeolite, wizard::Pipes,  wizard::Flocculation};

// The dosing pump (0..2) a quantity box counts, or -1.
inline int dosingPumpOfBox(const QString &name)
{
    if (name == BoxName::ceDP1)
        return 0;
    if (name == BoxName::ceDP2)
        return 1;
    if (name == BoxName::ceDP3)
        return 2;
    return -1;
}

// Boxes that are results in the TSE method.
inline bool tseReadOnly(const QString &name)
{
    static const QStringList fixed{BoxName::ceFH, BoxName::ceSS, BoxName::ceSsCocuk,
                                   BoxName::ceSSMasaj, BoxName::ceNozulm2};
    if (fixed.contains(name))
        return true;
    for (const PipeRowBoxes &r : pipeRows()) {
        if (name == r.share || name == r.velocity)
            return true;
    }
    return false;
}

// Boxes whose slot quantity keeps its decimals.
inline bool keepsDecimals(const QString &box)
{
    return box == BoxName::ceKuvars1 || box == BoxName::ceKuvars2 || box == BoxName::ceKuvars3 ||
           box == BoxName::ceAntrasit || box == BoxName::ceZeolit || box == BoxName::ceizgara;
}

} // namespace pool::boxes
