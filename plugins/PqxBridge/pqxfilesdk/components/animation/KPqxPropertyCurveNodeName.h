#pragma once
/// \file KPqxPropertyCurveNodeName.h
/// The name under which a property's channel is stored in a curve-node tree.

#include "core/string/KString.h"

namespace pqxsdk_2012_0 {

class KPqxProperty;

/// "T", "R" and "S" for "Lcl Translation", "Lcl Rotation" and "Lcl Scaling"; the property's own
/// name otherwise.
KString KPqxPropertyCurveNodeName(const KPqxProperty &pProperty);

} // namespace pqxsdk_2012_0
