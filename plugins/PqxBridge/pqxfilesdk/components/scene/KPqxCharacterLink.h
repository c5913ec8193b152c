#pragma once
/// \file KPqxCharacterLink.h
/// The record that ties one character node to a scene node: the node (or only its name when
/// no node is set), its offsets and its rotation-space data. The format readers and writers
/// move the fields under the names given beside them. The record knows nothing of the node's
/// back-references: the character's setters keep those.

#include "core/math/KPqxVector.h"
#include "core/properties/KPqxProperty.h"
#include "core/string/KString.h"
#include "scene/KPqxLimits.h"

namespace pqxsdk_2012_0 {

class KPqxNode;

class KPqxCharacterLink
{
public:
    /// Invalid property handles, then the defaults of `Reset`.
    KPqxCharacterLink();
    /// Fresh invalid handles, then the values of the other link.
    KPqxCharacterLink(const KPqxCharacterLink &pOther);
    /// Copies every value field; the six property handles stay this link's own.
    KPqxCharacterLink &operator=(const KPqxCharacterLink &pOther);
    /// Null node, empty name, the values' defaults and no rotation limit enabled with both bounds
    /// (0, 0, 0); the link property becomes invalid, the other five handles stay.
    void Reset();

    KPqxNode *mNode = nullptr;
    /// "NAME": the node's name, kept on its own when no node is set.
    KString mName;
    /// "TOFFSETX" ... "TOFFSETZ".
    KPqxVector4 mOffsetT;
    /// "ROFFSETX" ...
    KPqxVector4 mOffsetR;
    /// "SOFFSETX" ...
    KPqxVector4 mOffsetS;
    /// "PARENTROFFSETX" ...
    KPqxVector4 mParentOffsetR;
    /// When true the writers store the next five fields in a "ROTATIONSPACE" block.
    bool mHasRotationSpace = false;
    /// "XMINENABLE" ... "ZMAXENABLE" and the two bounds.
    KPqxLimits mRotationLimits;
    /// "PRE".
    KPqxVector4 mPreRotation;
    /// "POST".
    KPqxVector4 mPostRotation;
    /// "ORDER".
    int mRotationOrder = 0;
    /// "AXISLEN".
    double mAxisLength = 1.0;

    /// The character's link property of this node.
    KPqxProperty mLinkProperty;
    /// When valid, the 3-double properties that stand for the four offsets.
    KPqxProperty mOffsetTProperty;
    KPqxProperty mOffsetRProperty;
    KPqxProperty mOffsetSProperty;
    KPqxProperty mParentOffsetRProperty;
    /// When valid, the string property that mirrors the name.
    KPqxProperty mNameProperty;
};

} // namespace pqxsdk_2012_0
