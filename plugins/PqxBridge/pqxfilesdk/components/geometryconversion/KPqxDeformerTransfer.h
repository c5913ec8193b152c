#pragma once
/// \file KPqxDeformerTransfer.h
/// A geometry's skin and blend shapes rebuilt on another geometry through a weight table from
/// the first one's control points (side 0) to the second one's (side 1).

#include <vector>

namespace pqxsdk_2012_0 {

class KPqxCluster;
class KPqxGeometry;
class KPqxSkin;
class KPqxIndexWeightTable;
class KPqxSdkManager;

/// New clusters, one per cluster of the skin and in its order, holding per destination
/// element the cluster weights carried through the table (normalised per destination element
/// first; with a first cluster of the normal link mode the weights are normalised per source
/// point and the links become total-one). Indices outside the table move nothing. False, with
/// nothing made, when memory runs out.
bool KPqxClustersThroughTable(KPqxSdkManager *pManager, const KPqxSkin &pSkin, KPqxIndexWeightTable &pTable,
                              std::vector<KPqxCluster *> &outClusters);
/// The destination's skins give way to a clone of the source's first skin whose clusters hold,
/// per destination point, the cluster weights carried through the table (normalised per
/// destination point first; links of the normal mode become total-one). Indices outside the
/// table move nothing. False when memory runs out.
bool KPqxSkinThroughTable(KPqxSdkManager *pManager, const KPqxGeometry &pSource, KPqxGeometry &pDestination,
                          KPqxIndexWeightTable &pTable);
/// For every blend shape and channel of the source, the destination's one at the same place
/// (made with the source's name when missing) gets a clone of each target whose point for
/// destination point d is the weighted sum of the target's points over d's relations, with
/// weights 1 and normals (w 1) by control point, and the source target's full weight. Source
/// points the target does not have add nothing. False when memory runs out.
bool KPqxBlendShapesThroughTable(KPqxSdkManager *pManager, const KPqxGeometry &pSource, KPqxGeometry &pDestination,
                                 const KPqxIndexWeightTable &pTable);

} // namespace pqxsdk_2012_0
