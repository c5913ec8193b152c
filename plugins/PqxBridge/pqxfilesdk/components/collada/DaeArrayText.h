#pragma once
/// \file DaeArrayText.h
/// The array elements of sources: the values' text built in one growing buffer (linear in the
/// number of values) and stored with `DaeAddArray`. The text begins with a line break. Nothing
/// is added when the buffer cannot be had.

#include "core/memory/KPqxArray.h"
#include "core/math/KPqxVector.h"
#include "core/string/KStringList.h"

#include <libxml/tree.h>

namespace pqxsdk_2012_0 {

/// "float_array": components 0 to 2 of each vector, one vector a line; "count" 3 a vector.
void DaeAddVector3Array(xmlNode *pParent, const char *pId, const KPqxArray<KPqxVector4> &pValues);
/// "float_array": both components, one vector a line; "count" 2 a vector.
void DaeAddVector2Array(xmlNode *pParent, const char *pId, const KPqxArray<KPqxVector2> &pValues);
/// "float_array": sixteen values a line, each line begun by a line break, no break at the end.
void DaeAddDoubleArray(xmlNode *pParent, const char *pId, const KPqxArray<double> &pValues);
/// "float_array": the four components, one vector a line; "count" 4 a vector.
void DaeAddVector4Array(xmlNode *pParent, const char *pId, const KPqxArray<KPqxVector4> &pValues);
/// "Name_array": the names separated by blanks; a line break instead of the blank before the
/// name that takes the running length past 70, the running length then starting at 0.
void DaeAddNameArray(xmlNode *pParent, const char *pId, const KStringList &pNames);

} // namespace pqxsdk_2012_0
