#pragma once
/// \file vxCacheTypeName.h
/// The names of the channel data types in a cache description.

namespace pqxsdk_2012_0 {

/// The code of the name (exact, case-sensitive); 0 for a name not known.
int vxCacheTypeFromName(const char *pName);
/// The name of the code; "UnknownData" for codes without one.
const char *vxCacheTypeName(int pType);

} // namespace pqxsdk_2012_0
