#pragma once
/// \file KPqxIsAnimated.h
/// Whether an object's properties are animated in any animation layer.

namespace pqxsdk_2012_0 {

class KPqxObject;

/// True when some property of the object has a curve node whose channels hold a curve with at
/// least one key, in any layer; false for null. Reads only.
bool KPqxIsAnimated(const KPqxObject *pObject);

} // namespace pqxsdk_2012_0
