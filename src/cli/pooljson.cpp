/*
 * Turns pool geometry and pool parameters into flat JSON objects for printing, with one key per
 * field. parametersJson nests geometryJson for the main, child and massage pools. Each enumerated
 * or flag field goes through int, so the JSON holds numbers rather than names.
 */
#include "cli/pooljson.h"

using namespace pool;

QJsonObject geometryJson(const PoolGeometry &g)
{
    // The shape enum goes through int, so it is printed as its number.
    return QJsonObject{{"shape", int(g.shape)},   {"width", g.width},     {"length", g.length},
                       {"depth", g.depth},        {"surface", g.surface}, {"volume", g.volume},
                       {"perimeter", g.perimeter}};
}

QJsonObject parametersJson(const PoolParameters &p)
{
    // Fields passed through int, including hasDrainageManhole, come out as JSON numbers; the dates
    // and codes keep their own types.
    return QJsonObject{{"mainShape", int(p.mainShape)},
                       {"mainDepth", p.mainDepth},
                       {"totalSurface", p.totalSurface},
                       {"totalVolume", p.totalVolume},
                       {"totalPerimeter", p.totalPerimeter},
                       {"mainPool", geometryJson(p.mainPool)},
                       {"childPool", geometryJson(p.childPool)},
                       {"massagePool", geometryJson(p.massagePool)},
                       {"calcMethod", int(p.calcMethod)},
                       {"overflowSystem", int(p.overflowSystem)},
                       {"overflowKind", int(p.overflowKind)},
                       {"poolConstruction", int(p.poolConstruction)},
                       {"filterMediaLayers", int(p.filterMediaLayers)},
                       {"tseDisinfection", int(p.tseDisinfection)},
                       {"waterKind", int(p.waterKind)},
                       {"discountApplication", int(p.discountApplication)},
                       {"poolTypeIndex", int(p.poolTypeIndex)},
                       {"hasDrainageManhole", int(p.hasDrainageManhole)},
                       {"offerDate", p.offerDate},
                       {"trackingCode", p.trackingCode}};
}
