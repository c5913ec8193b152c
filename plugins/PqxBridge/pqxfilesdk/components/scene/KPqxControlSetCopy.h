#pragma once
/// \file KPqxControlSetCopy.h
/// Takes one control set's content into another, each node passed through a mapping first: the
/// same node for a character copy, the node of the same name in its own hierarchy for a pose.

#include "scene/KPqxControlSet.h"

#include <functional>

namespace pqxsdk_2012_0 {

/// The node that stands in the destination for a source node; null when there is none.
using KPqxNodeMapping = std::function<KPqxNode *(KPqxNode *)>;

/// The type (with the lock flag, the two lock flags too); every link the source has, with its
/// node mapped (null when unmapped) and its name; every effector the source has whose node maps,
/// with its five flags; and each first auxiliary effector whose node maps. "UseAxis" and the
/// auxiliary effectors 2 to 14 stay the destination's.
void KPqxCopyControlSet(KPqxControlSet &pDestination, const KPqxControlSet &pSource, bool pWithLocks,
                        const KPqxNodeMapping &pMapping);

} // namespace pqxsdk_2012_0
