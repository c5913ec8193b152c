#pragma once
/// \file KPqxNode.h
/// An element of the scene hierarchy. Every relation is a connection on the node's root
/// property: its children are the nodes connected as its sources, its parent the first node it
/// is a source of, its attributes (what the node is) and materials its sources of those classes;
/// the default attribute is the one at "DefaultAttributeIndex".

#include "core/math/KPqxAffineMatrix.h"
#include "core/objects/KPqxObjectOf.h"
#include "core/properties/KPqxProperty.h"
#include "core/values/KPqxTypes.h"
#include "fileio/KPqxError.h"
#include "scene/KPqxNodeTransformData.h"
#include "system/KTime.h"

namespace pqxsdk_2012_0 {

class KPqxAnimEvaluator;
class KPqxAnimLayer;
class KPqxCachedEffect;
class KPqxCamera;
class KPqxCameraStereo;
class KPqxCameraSwitcher;
class KPqxGeometry;
class KPqxLight;
class KPqxLine;
class KPqxLodGroup;
class KPqxMarker;
class KPqxMesh;
class KPqxNodeAttribute;
class KPqxNull;
class KPqxNurb;
class KPqxNurbsCurve;
class KPqxNurbsSurface;
class KPqxOpticalReference;
class KPqxPatch;
class KPqxSkeleton;
class KPqxSubdiv;
class KPqxSurfaceMaterial;
class KPqxTrimNurbsSurface;

/// Which of a node's two pivot sets.
enum EPqxPivotSet : int
{
    ePqxSourcePivot,
    ePqxDestinationPivot
};

/// 0 "CullingOff", 1 "CullingOnCCW", 2 "CullingOnCW".
enum EPqxCullingMode : int
{
    eCullingOff,
    eCullingOnCCW,
    eCullingOnCW
};

class KPqxNode : public KPqxObjectOf<KPqxNode, KPqxObject>
{
public:
    KPqxNode(KPqxSdkManager *pManager, const char *pName);

    using VectorProperty = KPqxTypedProperty<pqxDouble3, ePqxDouble3>;
    using BoolProperty = KPqxTypedProperty<bool, ePqxBool>;
    using NumberProperty = KPqxTypedProperty<double, ePqxDouble>;
    using EnumProperty = KPqxTypedProperty<int, ePqxEnum>;

    // The properties; the local transform and visibility come first, the rest in the order the
    // writers store them.
    VectorProperty LclTranslation;
    VectorProperty LclRotation;
    VectorProperty LclScaling;
    NumberProperty Visibility;
    BoolProperty VisibilityInheritance;
    EnumProperty QuaternionInterpolate;
    VectorProperty RotationOffset, RotationPivot, ScalingOffset, ScalingPivot;
    BoolProperty TranslationActive;
    VectorProperty TranslationMin, TranslationMax;
    BoolProperty TranslationMinX, TranslationMinY, TranslationMinZ;
    BoolProperty TranslationMaxX, TranslationMaxY, TranslationMaxZ;
    EnumProperty RotationOrder;
    BoolProperty RotationSpaceForLimitOnly;
    NumberProperty RotationStiffnessX, RotationStiffnessY, RotationStiffnessZ;
    NumberProperty AxisLen;
    VectorProperty PreRotation, PostRotation;
    BoolProperty RotationActive;
    VectorProperty RotationMin, RotationMax;
    BoolProperty RotationMinX, RotationMinY, RotationMinZ;
    BoolProperty RotationMaxX, RotationMaxY, RotationMaxZ;
    /// How the node inherits its parent's transform: 0 "RrSs", 1 "RSrs", 2 "Rrs".
    EnumProperty InheritType;
    BoolProperty ScalingActive;
    VectorProperty ScalingMin, ScalingMax;
    BoolProperty ScalingMinX, ScalingMinY, ScalingMinZ;
    BoolProperty ScalingMaxX, ScalingMaxY, ScalingMaxZ;
    VectorProperty GeometricTranslation, GeometricRotation, GeometricScaling;
    NumberProperty MinDampRangeX, MinDampRangeY, MinDampRangeZ;
    NumberProperty MaxDampRangeX, MaxDampRangeY, MaxDampRangeZ;
    NumberProperty MinDampStrengthX, MinDampStrengthY, MinDampStrengthZ;
    NumberProperty MaxDampStrengthX, MaxDampStrengthY, MaxDampStrengthZ;
    NumberProperty PreferedAngleX, PreferedAngleY, PreferedAngleZ;
    /// Reference properties: their first source node is the look-at or up-vector target.
    KPqxProperty LookAtProperty, UpVectorProperty;
    BoolProperty Show;
    BoolProperty NegativePercentShapeSupport;
    KPqxTypedProperty<int, ePqxInt> DefaultAttributeIndex;
    BoolProperty Freeze;
    BoolProperty LODBox;

    /// The 71 properties, defined inside one name-index section; defaults and flags only when
    /// forced or new, enumeration entries every time (an entry already listed is not repeated).
    bool ConstructProperties(bool pForceSet) override;
    /// The object's construction, then shading mode 3.
    bool Construct(const KPqxObject *pFrom) override;
    /// With mode 1 the own counter plus the parent's with mode 1, so a change of any ancestor
    /// shows; other modes the own counter.
    uint32_t GetChangeCount(int pMode = 0) const override;
    /// The default attribute's type name; "Null" without one.
    const char *GetTypeName() const override;

    // Members.
    EPqxCullingMode GetCullingMode() const { return mCullingMode; }
    void SetCullingMode(EPqxCullingMode pMode) { mCullingMode = pMode; }
    /// Records older than this version set the legacy mark on their node.
    static constexpr int cCurrentRecordVersion = 232;
    /// The version a record without "Version" field counts as.
    static constexpr int cRecordVersionWhenAbsent = 100;
    /// Marks the node as read from a legacy record when the record's version (null when the
    /// record has none) is below the current one; a newer record clears the mark.
    void MarkRecordVersion(const int *pVersion);
    bool IsFromOldRecord() const { return mLegacyModel; }
    void SetLegacyModel(bool pLegacy) { mLegacyModel = pLegacy; }

    // Errors: 0 "Index out of range", 1 "Attribute not connected".
    enum EError
    {
        eIndexOutOfRange,
        eAttributeNotConnected
    };
    KPqxError &GetError() { return mError; }
    int GetLastErrorID() const { return mError.GetLastErrorID(); }
    const char *GetLastErrorString() const { return mError.GetLastErrorString(); }

    // Hierarchy.
    /// A new node of the manager connected as the last child; null on a null node.
    KPqxNode *AddNewChild(const char *pName);
    /// Null for a root.
    KPqxNode *GetParent() const;
    /// The children, or with recursive every descendant.
    int GetChildCount(bool pRecursive = false) const;
    /// Null out of range.
    KPqxNode *GetChild(int pIndex) const;
    /// Moves the node from its parent to the end of this node's children; false for null, for
    /// this node or one of its ancestors (which would close a loop), or a refused connection.
    bool AddChild(KPqxNode *pNode);
    /// Disconnects the node from this node's sources; returns it.
    KPqxNode *RemoveChild(KPqxNode *pNode);
    /// The first child (pre-order with recursive) whose name, or initial name, is the text.
    KPqxNode *FindChild(const char *pName, bool pRecursive = true, bool pInitialName = false) const;

    // Attributes.
    int GetNodeAttributeCount() const;
    /// The default attribute, or null.
    KPqxNodeAttribute *GetNodeAttribute() const;
    /// Null out of range.
    KPqxNodeAttribute *GetNodeAttributeByIndex(int pIndex) const;
    /// -1 with error 1 for null or an attribute the node does not hold.
    int GetNodeAttributeIndex(const KPqxNodeAttribute *pAttribute);
    int GetDefaultNodeAttributeIndex() const { return DefaultAttributeIndex.Get(); }
    /// False with error 0 when the index is not that of an attribute.
    bool SetDefaultNodeAttributeIndex(int pIndex);
    /// Makes the attribute the only and default one. An attribute the node already holds only
    /// becomes the default (the result is null). Otherwise every attribute is detached: the
    /// previous default is returned alive, each other one is destroyed unless another node
    /// still holds it. A null attribute leaves the node without attributes (error 0).
    KPqxNodeAttribute *SetNodeAttribute(KPqxNodeAttribute *pAttribute);
    /// Appends the attribute; the first becomes the default. False for null or one held already.
    bool AddNodeAttribute(KPqxNodeAttribute *pAttribute);
    /// Detaches the attribute (the caller owns it); null when the node does not hold it.
    KPqxNodeAttribute *RemoveNodeAttribute(KPqxNodeAttribute *pAttribute);
    KPqxNodeAttribute *RemoveNodeAttributeByIndex(int pIndex);

    // The default attribute when it is of the kind (the class and its type code), else null.
    KPqxNull *GetNull() const;
    KPqxMarker *GetMarker() const;
    KPqxSkeleton *GetSkeleton() const;
    KPqxCamera *GetCamera() const;
    KPqxCameraStereo *GetCameraStereo() const;
    KPqxCameraSwitcher *GetCameraSwitcher() const;
    KPqxLight *GetLight() const;
    KPqxOpticalReference *GetOpticalReference() const;
    KPqxLodGroup *GetLodGroup() const;
    KPqxCachedEffect *GetCachedEffect() const;
    /// Of the geometry codes 4, 5, 6, 13, 14, 15, 16, 19 and 21 only.
    KPqxGeometry *GetGeometry() const;
    // The default attribute when it has the code, else the first attribute with the code; null
    // when that one is not of the class.
    KPqxMesh *GetMesh() const;
    KPqxNurb *GetNurb() const;
    KPqxPatch *GetPatch() const;
    KPqxNurbsCurve *GetNurbsCurve() const;
    KPqxTrimNurbsSurface *GetTrimNurbsSurface() const;
    KPqxNurbsSurface *GetNurbsSurface() const;
    KPqxSubdiv *GetSubdiv() const;
    KPqxLine *GetLine() const;

    // Materials: the node's sources of the material class, in connection order.
    /// The new index; -1 when the object is connected already.
    int AddMaterial(KPqxObject *pMaterial);
    int GetMaterialCount() const;
    /// Null out of range.
    KPqxSurfaceMaterial *GetMaterial(int pIndex) const;
    /// The first of the exact name, -1 when none (or for null).
    int GetMaterialIndex(const char *pName) const;
    bool RemoveAllMaterials();

    // Targets: the only source node of "LookAtProperty" and "UpVectorProperty"; null clears.
    bool SetTarget(KPqxNode *pNode);
    KPqxNode *GetTarget() const;
    bool SetTargetUp(KPqxNode *pNode);
    KPqxNode *GetTargetUp() const;
    void SetPostTargetRotation(const KPqxVector4 &pRotation) { mTransformData->mPostTargetRotation = pRotation; }
    KPqxVector4 GetPostTargetRotation() const { return mTransformData->mPostTargetRotation; }
    void SetUpTargetRotation(const KPqxVector4 &pRotation) { mTransformData->mUpTargetRotation = pRotation; }
    KPqxVector4 GetUpTargetRotation() const { return mTransformData->mUpTargetRotation; }

    // Property shortcuts.
    bool SetVisibility(bool pVisible);
    /// A NaN counts as visible.
    bool GetVisibility() const;
    bool SetVisibilityValue(double pValue);
    double GetVisibilityValue() const;
    /// Writes "InheritType" and the transform data alike; returns the type.
    int SetTransformationInheritType(int pInheritType);
    void GetTransformationInheritType(int &pInheritType) const { pInheritType = GetInheritType(); }
    int GetInheritType() const;
    void SetInheritType(int pInheritType) { SetTransformationInheritType(pInheritType); }
    /// The inherit type the transform data holds.
    int GetTransformInheritType() const { return mTransformData->mInheritType; }
    bool SetRotationActiveProperty(bool pActive);
    bool GetRotationActive() const;
    // Groups of three numbers from and to x, y, z (w of a result 0).
    void SetRotationStiffness(const KPqxVector4 &v);
    KPqxVector4 GetRotationStiffness() const;
    void SetMinDampRange(const KPqxVector4 &v);
    KPqxVector4 GetMinDampRange() const;
    void SetMaxDampRange(const KPqxVector4 &v);
    KPqxVector4 GetMaxDampRange() const;
    void SetMinDampStrength(const KPqxVector4 &v);
    KPqxVector4 GetMinDampStrength() const;
    void SetMaxDampStrength(const KPqxVector4 &v);
    KPqxVector4 GetMaxDampStrength() const;
    void SetPreferedAngle(const KPqxVector4 &v);
    KPqxVector4 GetPreferedAngle() const;

    // Transform data.
    void SetShadingMode(EPqxShadingMode pMode) { mTransformData->mShadingMode = pMode; }
    EPqxShadingMode GetShadingMode() const { return mTransformData->mShadingMode; }
    void SetMultiLayer(bool pMultiLayer) { mTransformData->mMultiLayer = pMultiLayer; }
    bool GetMultiLayer() const { return mTransformData->mMultiLayer; }
    void SetMultiTake(int pMode) { mTransformData->mMultiTake = pMode; }
    int GetMultiTake() const { return mTransformData->mMultiTake; }
    /// The state of a pivot set (0 source, 1 destination): 0 active, 1 reference.
    void SetPivotState(EPqxPivotSet pPivotSet, int pState);
    int GetPivotState(EPqxPivotSet pPivotSet) const;
    /// Stores a state other than 1 on the node, then runs on the children depth-first.
    void SetPivotStateRecursive(EPqxPivotSet pPivotSet, int pState);
    /// Copies the text into the names list; nothing for null.
    void AddName(const char *pName);
    int GetAddedNameCount() const { return mTransformData->mNames.GetCount(); }
    /// Null out of range.
    const char *GetAddedName(int pIndex) const;

    // Evaluation.
    /// Which pivots a transform is evaluated with.
    enum EPivotSet
    {
        eSourcePivot,
        eDestinationPivot
    };
    /// The scene evaluator's results for the node at the time (a reference valid until the node
    /// is evaluated again); for a node in no scene a shared identity or (0, 0, 0, 0). Pass the
    /// largest time for no particular time.
    const KPqxAffineMatrix &EvaluateGlobalTransform(KTime pTime = KTime(), EPivotSet pPivotSet = eSourcePivot,
                                                    bool pApplyTarget = false, bool pForceEval = false);
    const KPqxAffineMatrix &EvaluateLocalTransform(KTime pTime = KTime(), EPivotSet pPivotSet = eSourcePivot,
                                                   bool pApplyTarget = false, bool pForceEval = false);
    const KPqxVector4 &EvaluateLocalTranslation(KTime pTime = KTime(), EPivotSet pPivotSet = eSourcePivot,
                                                bool pApplyTarget = false, bool pForceEval = false);
    const KPqxVector4 &EvaluateLocalRotation(KTime pTime = KTime(), EPivotSet pPivotSet = eSourcePivot,
                                             bool pApplyTarget = false, bool pForceEval = false);
    const KPqxVector4 &EvaluateLocalScaling(KTime pTime = KTime(), EPivotSet pPivotSet = eSourcePivot,
                                            bool pApplyTarget = false, bool pForceEval = false);
    /// Widens the span by the curves of the layer on the node's properties, on its default
    /// attribute's and, depth-first, on its children's; true when any reported keys.
    bool GetLayerAnimationInterval(KTimeSpan &pSpan, const KPqxAnimLayer *pLayer) const;

protected:
    ~KPqxNode() override;
    /// Takes the attributes no other node holds along (and the children with recursive), then
    /// ends the transform data.
    void Destruct(bool pRecursive, bool pDependents) override;

private:
    bool SetTargetOf(KPqxProperty &pProperty, KPqxNode *pNode);
    KPqxNode *GetTargetOf(const KPqxProperty &pProperty) const;
    /// The destination of a scanning accessor: the default attribute or the first of the code.
    KPqxNodeAttribute *FindAttributeOfType(int pType) const;
    bool IsSelfOrAncestor(const KPqxNode *pNode) const;
    /// The children as the connections list them, kept until the change signal moves: listed
    /// again when refresh is asked, else null once the signal moved; null too when memory is
    /// short (the connections are asked then).
    const KPqxArray<KPqxNode *> *ListedChildren(bool pRefresh) const;
    /// The scene's evaluator, null for a node in no scene.
    KPqxAnimEvaluator *GetEvaluator() const;

    EPqxCullingMode mCullingMode = eCullingOff;
    bool mLegacyModel = false;
    KPqxNodeTransformData *mTransformData = nullptr;
    KPqxError mError;
    /// The children listed at change signal mChildSignal (0: none listed).
    mutable KPqxArray<KPqxNode *> mChildren;
    mutable uint64_t mChildSignal = 0;
};

} // namespace pqxsdk_2012_0
