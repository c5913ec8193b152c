#pragma once
/// \file DaeObjects.h
/// What COLLADA elements give the SDK objects read from them: a name with the element's id
/// kept beside it, and the layer element kind of an input's semantic.

#include "core/string/KString.h"

namespace pqxsdk_2012_0 {

class KPqxObject;

/// Names the object, after the id when the name is empty, and keeps a non-empty id in the
/// object's string property "COLLADA_ID" (made once, reused by later calls).
void DaeSetObjectNameAndId(KPqxObject *pObject, const KString &pName, const KString &pId);

/// A layer element type code and its component count.
struct DaeLayerElementKind
{
    int mLayerElementType = 0;
    int mComponentCount = 0;
};

/// The kind of "NORMAL", "COLOR", "UV" or "TEXCOORD", "TEXTANGENT" and "TEXBINORMAL"; any other
/// semantic leaves the output as the caller set it.
void DaeSemanticToLayerElement(DaeLayerElementKind &outKind, const KString &pSemantic);

} // namespace pqxsdk_2012_0
