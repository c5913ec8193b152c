#pragma once
/// \file KPqxScenePasses.h
/// Whole-scene passes. Material and texture assignments come from the readers as indices into
/// the materials and textures connected to the node using a geometry; in memory the layer
/// elements point at the objects themselves (index-to-direct), and the writers want every
/// assigned object connected to the node. The resolve passes run after reading, the connect
/// passes before writing; the others are offered to callers.

#include "core/memory/KPqxArray.h"

namespace pqxsdk_2012_0 {

class KPqxClassId;
class KPqxNode;
class KPqxScene;

/// The name of the string property that marks a material as a reference to an asset.
inline constexpr const char *cPqxAssetReferenceIdName = "ORVTAssetReferenceID";

/// For each geometry member with a node: index and (full only) index-to-direct material
/// elements become index-to-direct, each index naming the node's material (stored once in the
/// direct array) or -1 when it names none; with full, direct elements gain the node's
/// materials they lack.
void ResolveMaterialIndices(KPqxScene *pScene, bool pFull);
/// The same for the texture elements of types 14 to 30 against the node's textures; only a
/// direct element of type 14 gains the node's textures it lacks.
void ResolveTextureIndices(KPqxScene *pScene);
/// Direct material elements become index-to-direct, every material they hold becomes a source
/// of each node using the geometry, and a material carrying an asset reference identifier is
/// replaced by a plain object of its name carrying only that identifier (one for the whole
/// pass) and destroyed. A geometry no node uses loses its material elements.
void ConnectMaterialsToNodes(KPqxScene *pScene);
/// The same for texture elements, without placeholders; indices outside the direct array
/// become -1.
void ConnectTexturesToNodes(KPqxScene *pScene);
/// Below the node, depth first: a skeleton node read from an old record whose parent is no
/// skeleton and that inherits with type 2 inherits with type 1.
void FixSkeletonInheritType(KPqxNode *pNode);
/// Every node member with a NURBS surface gets a NURBS geometry instead; the answer is the last
/// conversion's (false when none ran).
bool ConvertNurbsSurfacesToNurbs(KPqxScene *pScene);
/// Every mesh of a node member whose layer 0 holds normals by polygon vertex recomputes them by
/// control point.
void ComputeMeshVertexNormals(KPqxScene *pScene);
/// Node members with a NURBS curve lose their attribute.
void RemoveNurbsCurveAttributes(KPqxScene *pScene);
/// Nodes sharing an attribute are all shown only when all of them were.
void UnifySharedAttributeVisibility(KPqxScene *pScene);
/// Appends, depth first from the node (itself first), every node with a source of the class.
void CollectNodesWithSourceOfClass(KPqxArray<KPqxNode *> &pNodes, const KPqxClassId &pClassId, KPqxNode *pNode);

} // namespace pqxsdk_2012_0
