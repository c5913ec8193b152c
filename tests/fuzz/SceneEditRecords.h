// What the scene-edit record target and its seed maker share: the record kinds an input names
// and the small scene the records run on.
#pragma once

#include "Node.h"
#include "brush/Operations/SceneEditOperationFactory.h"
#include "brush/Operations/XDeleteGeometryOperation.h"
#include "brush/Operations/XReplaceGeometryOperation.h"
#include "objectmodel/InternalOperation.h"

#include <cstdint>
#include <memory>

namespace fuzz {

/// An input is a stream file holding [kind: int32] and then the record: kinds 0–5 are the
/// internal records of these type codes, 6 the geometry removal, 7 the replacement.
inline constexpr int32_t s_aSceneEditCodes[] = {9, 10, 11, 15, 20, 29};
inline constexpr int32_t s_iRemovalKind = 6;
inline constexpr int32_t s_iReplacementKind = 7;

/// A new empty record of the kind, or null for another number.
inline std::unique_ptr<kalvex::Node> NewSceneEditRecord(int32_t iKind)
{
    if (iKind >= 0 && iKind < 6)
        return std::unique_ptr<kalvex::Node>(Operations::CreateSceneEditOperation(s_aSceneEditCodes[iKind]));
    if (iKind == s_iRemovalKind)
        return std::make_unique<Operations::XDeleteGeometryOperation>();
    if (iKind == s_iReplacementKind)
        return std::make_unique<Operations::XReplaceGeometryOperation>();
    return nullptr;
}

/// Level identifiers 0 and 1 name levels 0 and 1 of the first geometry of the current scene,
/// whatever its identifier, so that one seed fits every run.
inline constexpr int32_t s_iLowLevelID = 0;
inline constexpr int32_t s_iHighLevelID = 1;

} // namespace fuzz
