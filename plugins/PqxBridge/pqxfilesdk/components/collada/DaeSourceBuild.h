#pragma once
/// \file DaeSourceBuild.h
/// COLLADA sources: a value array with the id + "-array" and a `technique_common` accessor
/// that walks it, built under the parent from SDK arrays. Each builder answers the new
/// `source` element (null when it cannot be made).

#include "core/math/KPqxAffineMatrix.h"
#include "core/math/KPqxMatrix.h"
#include "core/math/KPqxVector.h"
#include "core/memory/KPqxArray.h"
#include "core/string/KString.h"
#include "core/string/KStringList.h"

#include <libxml/tree.h>

namespace pqxsdk_2012_0 {

/// x, y, z of each item; accessor stride 3 with float params "X", "Y", "Z".
xmlNode *DaeAddVector3Source(xmlNode *pParent, const char *pId, const KPqxArray<KPqxVector4> &pValues);
/// Both components of each item; accessor stride 2 with float params "S", "T".
xmlNode *DaeAddVector2Source(xmlNode *pParent, const char *pId, const KPqxArray<KPqxVector2> &pValues);
/// A source filled by `DaeFillColorSource`.
xmlNode *DaeAddColorSource(xmlNode *pParent, const char *pId, const KPqxArray<KPqxVector4> &pColors);
/// Into an existing source: the four components of each colour; accessor stride 4 with params
/// "R", "G", "B", "A" of type "double".
void DaeFillColorSource(xmlNode *pSource, const char *pId, const KPqxArray<KPqxVector4> &pColors);
/// The values sixteen a line. Without names one accessor of all values with one unnamed float
/// param; else one accessor a name, of count values / names and stride the name count (left
/// out when 1), its param named by the name (unnamed when empty).
xmlNode *DaeAddFloatSource(xmlNode *pParent, const char *pId, const KStringList &pParamNames,
                           const KPqxArray<double> &pValues);
/// A "Name_array"; one accessor without stride whose one param has the type and no name.
xmlNode *DaeAddNameSource(xmlNode *pParent, const char *pId, const KStringList &pNames, const char *pParamType);
/// Each matrix in COLLADA order (the translation in the fourth column), one a line; accessor
/// stride 16 with one unnamed param "float4x4".
xmlNode *DaeAddAffineMatrixSource(xmlNode *pParent, const char *pId, const KPqxArray<KPqxAffineMatrix> &pMatrices);
/// As `DaeAddAffineMatrixSource` with each matrix written as stored.
xmlNode *DaeAddMatrixSource(xmlNode *pParent, const char *pId, const KPqxArray<KPqxMatrix> &pMatrices);
/// The key count times stride values on one line; accessor of the key count with the stride
/// always written and that many unnamed float params. Null, nothing added, for a null parent
/// or buffer.
xmlNode *DaeAddFloatValuesSource(xmlNode *pParent, const char *pId, const double *pValues, int pKeyCount,
                                 int pStride);
/// The same with a "Name_array" of the names and params of type "name".
xmlNode *DaeAddNameValuesSource(xmlNode *pParent, const char *pId, const KString *pNames, int pKeyCount,
                                int pStride);

} // namespace pqxsdk_2012_0
