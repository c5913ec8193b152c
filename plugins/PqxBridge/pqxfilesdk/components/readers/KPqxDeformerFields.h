#pragma once
/// \file KPqxDeformerFields.h
/// The fields of deformer records that the three native readers read alike: skin blend lists,
/// cluster lists and bind matrices, the legacy "Link" fields of a geometry block, the full
/// weights of a blend shape channel and the file names of a cache. The readers read the
/// record's "Version" and generic part first and call these on the record's block.
///
/// Numbers come as one array value or as values one by one; both are read. Weight lists never
/// grow beyond the index list, and matrices take at most 16 values.

#include "core/math/KPqxMatrix.h"
#include "core/string/KString.h"

#include <vector>

namespace pqxsdk_2012_0 {

class KPqxBlendShapeChannel;
class KPqxCache;
class KPqxCluster;
class KPqxFile;
class KPqxGeometry;
class KPqxIOSettings;
class KPqxSdkManager;
class KPqxSkin;

namespace KPqxDeformerFields {

inline constexpr const char *cLinkKey = "Import|AdvOptGrp|FileFormat|Pqx|Link";

/// "Linear" 1, "DualQuaternion" 2, "Blend" 3, blind to case; anything else 0.
int SkinningTypeOf(const char *pText);
/// "Additive" 1, "Total1" 2, blind to case; anything else 0.
int LinkModeOf(const char *pText);

/// The numbers of the current field instance: the elements of its array value, else its
/// values one by one.
std::vector<int> ReadInts(KPqxFile &pFile);
std::vector<double> ReadDoubles(KPqxFile &pFile);
/// When the field is present, its first 16 numbers in file order, four per row, the missing
/// ones 0; otherwise the matrix stays. Whether it was present.
bool ReadMatrixField(KPqxFile &pFile, const char *pName, KPqxMatrix &ioMatrix);

/// "SkinningType" and, for "Blend", "Indexes" with "BlendWeights".
void ReadSkinBlend(KPqxFile &pFile, KPqxSkin &pSkin);
/// A cluster record after its generic part: "Mode", "UserData", "Indexes" with "Weights",
/// then "Transform" (T) and "TransformLink" (L) stored as T x L and L, "AssociateModel"'s
/// "Transform" (A) as A x L, and "TransformParent".
void ReadClusterFields(KPqxFile &pFile, KPqxCluster &pCluster);
/// The current "Link" field: its first value names the link node; its block holds the
/// cluster's fields, the transform stored as the affine product T x L.
void ReadLinkField(KPqxFile &pFile, KPqxCluster &pCluster);
/// Every "Link" field of the current geometry block as a new cluster of the geometry's first
/// skin, made (and added to the geometry) when it has none; nothing when the link option is
/// off.
void ReadGeometryLinkFields(KPqxFile &pFile, KPqxSdkManager &pManager, const KPqxIOSettings *pSettings,
                            KPqxGeometry &pGeometry);
/// "FullWeights" into the channel's full weights.
void ReadFullWeights(KPqxFile &pFile, KPqxBlendShapeChannel &pChannel);
/// An absolute cache file name that names no file becomes the relative name resolved in the
/// folder of the file being read, when a file is there.
void ResolveCacheFileName(KPqxFile &pFile, KPqxCache &pCache);

} // namespace KPqxDeformerFields

} // namespace pqxsdk_2012_0
