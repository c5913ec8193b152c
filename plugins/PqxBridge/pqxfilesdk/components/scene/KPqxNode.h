#pragma once
/// \file KPqxNode.h
/// An element of the scene hierarchy: its children are the nodes connected as its sources, its
/// parent the first node it is a source of, and its attribute (what the node is) the node
/// attribute connected as its source.

#include "core/math/KPqxAffineMatrix.h"
#include "core/objects/KPqxObjectOf.h"
#include "core/properties/KPqxProperty.h"
#include "core/values/KPqxTypes.h"
#include "system/KTime.h"

namespace pqxsdk_2012_0 {

class KPqxGeometry;
class KPqxLight;
class KPqxMesh;
class KPqxNodeAttribute;
class KPqxSkeleton;
class KPqxSurfaceMaterial;

class KPqxNode : public KPqxObjectOf<KPqxNode, KPqxObject>
{
public:
    using KPqxObjectOf::KPqxObjectOf;

    /// The attribute when it is of that kind (for `GetGeometry` any geometry), else null.
    KPqxSkeleton *GetSkeleton() const;
    KPqxMesh *GetMesh() const;
    KPqxGeometry *GetGeometry() const;

    /// The node's materials: its sources of the material class, in member order.
    int GetMaterialCount() const;
    /// Null out of range.
    KPqxSurfaceMaterial *GetMaterial(int pIndex) const;

    /// How the node inherits its parent's transform (0 to 2, default 0); also kept in the
    /// node's transform data.
    KPqxTypedProperty<int, ePqxEnum> InheritType;
    /// Shown (default true).
    KPqxTypedProperty<bool, ePqxBool> Show;
    int GetInheritType() const;
    /// Writes the property and the transform data alike.
    void SetInheritType(int pInheritType);
    /// The inherit type the transform data holds.
    int GetTransformInheritType() const { return mTransformInheritType; }

    /// Records older than this version set the old-record mark on their node.
    static constexpr int cCurrentRecordVersion = 232;
    /// The version a record without "Version" field counts as.
    static constexpr int cRecordVersionWhenAbsent = 100;
    /// Marks the node as read from an old record when the record's version (null when the
    /// record has none) is below the current one; a newer record clears the mark.
    void MarkRecordVersion(const int *pVersion);
    bool IsFromOldRecord() const { return mFromOldRecord != 0; }

private:
    int mTransformInheritType = 0;
    unsigned char mFromOldRecord = 0;

public:
    /// Null for a root.
    KPqxNode *GetParent() const;
    int GetChildCount() const;
    /// Null out of range.
    KPqxNode *GetChild(int pIndex) const;

    /// The node's attribute, or null.
    KPqxNodeAttribute *GetNodeAttribute() const;
    /// Makes the attribute the node's only one (null removes it); false when the connection is
    /// refused.
    bool SetNodeAttribute(KPqxNodeAttribute *pAttribute);
    /// The attribute when it is a light, else null.
    KPqxLight *GetLight() const;

    /// Which pivots a transform is evaluated with.
    enum EPivotSet
    {
        eSourcePivot,
        eDestinationPivot
    };
    /// The global transform at the time: the local translation, rotation (X, Y, Z order) and
    /// scaling the scene's evaluator answers for the node and each of its parents, the parent's
    /// applied last; the identity for a node in no scene.
    KPqxAffineMatrix EvaluateGlobalTransform(KTime pTime = KTime(), EPivotSet pPivotSet = eSourcePivot,
                                             bool pApplyTarget = false, bool pForceEval = false);

    /// The local transform, animatable: translation and rotation (degrees) (0, 0, 0), scaling
    /// (1, 1, 1).
    bool ConstructProperties(bool pForceSet) override;

    KPqxTypedProperty<pqxDouble3, ePqxDouble3> LclTranslation;
    KPqxTypedProperty<pqxDouble3, ePqxDouble3> LclRotation;
    KPqxTypedProperty<pqxDouble3, ePqxDouble3> LclScaling;
};

} // namespace pqxsdk_2012_0
