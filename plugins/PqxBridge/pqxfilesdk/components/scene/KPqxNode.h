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
#include "system/KPqxNodeEvalState.h"
#include "system/KTime.h"

#include <cstddef>
#include <cstdint>

namespace pqxsdk_2012_0 {

class KPqxAnimEvaluator;
class KPqxAnimEvalStateCache;
class KPqxLinkPoint;
class KPqxPropertyPage;
struct KPqxPropertyValue;
struct KPqxNodeMirrorCache;
class KPqxAnimLayer;
class KPqxAnimStack;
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
class KPqxPose;
struct KPqxPivotConversionSet;
class KPqxSkeleton;
class KPqxSubdiv;
class KPqxSurfaceMaterial;
class KPqxTrimNurbsSurface;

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

private:
    // What the node's end reads, in one stretch of its block after the properties an evaluation
    // reads first: the records that live and die with the node share its block instead of
    // taking blocks of their own.
    /// Made in mTransformBlock with the node and ended with the block (null from then on).
    KPqxNodeTransformData *mTransformData = nullptr;
    KPqxError mError;
    KPqxArray<KPqxPose *> mPoses;
    // The listed children beside the object's record, whose name a walk reads as well.
    mutable uint64_t mChildSignal = 0;
    /// Whether every source of the root was a node when the children were listed.
    mutable bool mChildrenAreAllSources = false;
    /// The children listed at change signal mChildSignal (0: none listed).
    mutable KPqxArray<KPqxNode *> mChildren;
    /// The object's own record (see `KPqxObject`), made before these members are.
    alignas(8) unsigned char mObjectDataBlock[kPqxObjectDataBytes];
    /// The transform record's first lines hold what its end reads.
    alignas(KPqxNodeTransformData) unsigned char mTransformBlock[sizeof(KPqxNodeTransformData)];

public:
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
    /// The object's construction; without a source the transform data is reset and
    /// "Visibility" set to 1.0; then, in both cases, shading mode 3.
    bool Construct(const KPqxObject *pFrom) override;
    /// From another node: its look-at target, target rotations, clones of its attributes (in
    /// place of this node's default attribute), visibility (1.0 or 0.0), shading and take modes,
    /// both pivot sets (all but the states), limits, culling mode, name and property values.
    KPqxObject &Copy(const KPqxObject &pOther) override;
    /// The default attribute's type flags; ["Null"] without one.
    KStringList GetTypeFlags() const override;
    /// A value set on a node of a scene marks the node's results in the scene's evaluator out
    /// of date; then the object's handling.
    bool PropertyNotify(int pKind, KPqxProperty &pProperty) override;
    /// After a destination was added to the root, the parent and the scene are found again;
    /// then the object's handling.
    bool ConnectNotify(const KPqxConnectEvent &pEvent) override;
    /// Widens the span by the node's keys (and its attribute's and its children's) in layer
    /// pLayer of the stack, the scene's first stack when none is given; false, with the span
    /// left as it was, without a scene, stack or layer, or when nothing has keys.
    virtual bool GetAnimationInterval(KTimeSpan &pSpan, KPqxAnimStack *pStack = nullptr, int pLayer = 0);
    /// The same with the span given as its start and stop.
    virtual bool GetAnimationInterval(KTime &pStart, KTime &pStop, KPqxAnimStack *pStack = nullptr, int pLayer = 0);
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
    /// A new node of the container's manager connected to the container as a source: a child
    /// of a node, or for a scene a member of it outside the node tree. Null for a null container.
    static KPqxNode *AddNewChild(KPqxObject *pContainer, const char *pName);
    /// Null for a root.
    KPqxNode *GetParent() const;
    /// The document `GetDocument` finds, kept with the parent while the root's destinations
    /// stay as they were.
    KPqxDocument *GetListedDocument() const;
    /// The children, or with recursive every descendant.
    int GetChildCount(bool pRecursive = false) const;
    /// Null out of range.
    KPqxNode *GetChild(int pIndex) const;
    /// The children as the connections list them, kept until the change signal moves: listed
    /// again when refresh is asked, else null once the signal moved; null too when memory is
    /// short (the connections are asked then). A walk over a hierarchy lists each node's
    /// children once through it; `GetChild` and the attribute accessors then read the list.
    const KPqxArray<KPqxNode *> *ListedChildren(bool pRefresh) const;
    /// Lists the children of each node whose list is not current, as `ListedChildren(true)`
    /// would one by one, with the waits for their memory overlapping: a walk lists the
    /// children's children once it has the children. Null entries are skipped.
    static void ListChildrenOf(const KPqxNode *const *pNodes, int pCount);
    /// Asks ahead for what a walk reads of the node: the object's first 64 bytes (two lines
    /// when they straddle), its own record with the name, the listed children and the noted
    /// root point. A walk calls it for the nodes it visits next.
    void PrefetchForWalk() const
    {
        __builtin_prefetch(this);
        __builtin_prefetch(reinterpret_cast<const char *>(this) + 63);
        __builtin_prefetch(&mChildSignal);
        __builtin_prefetch(&mLinkPage);
        for (size_t lOffset = 0; lOffset < sizeof mObjectDataBlock; lOffset += 64)
            __builtin_prefetch(mObjectDataBlock + lOffset);
    }
    /// Asks ahead for the root's connection point when one is noted for the page the root
    /// names, once the node's own lines have arrived from `PrefetchForWalk`.
    void PrefetchRootPoint() const
    {
        if (mLinkPoint && mLinkPage == RootProperty.GetHandle().GetPage())
            __builtin_prefetch(mLinkPoint);
    }
    /// Asks ahead for the note a value written to the node reads, once the node's first lines
    /// have arrived from `PrefetchForWalk`.
    void PrefetchEvalNote() const { __builtin_prefetch(&Note()); }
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

    // Poses: every pose that holds an entry of the node lists itself here, once per entry,
    // so that a destroyed node takes its entries out of each of them.
    /// False without memory.
    bool AddPoseReference(KPqxPose *pPose)
    {
        MarkReached();
        return mPoses.Add(pPose) >= 0;
    }
    /// Removes one listing of the pose.
    void RemovePoseReference(KPqxPose *pPose);
    int GetPoseReferenceCount() const { return mPoses.GetCount(); }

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
    /// The inherit type the transform cache holds.
    int GetTransformInheritType() const { return mTransformData->mCache.mInheritType; }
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
    // Pivot sets: 0 source, which mirrors the pivot properties, and 1 destination. A set other
    // than 0 or 1 is refused: its setters change nothing and its getters answer the defaults.
    // Getters never allocate. Setters follow one write rule: while a set is untouched a default
    // value (compared exactly) is not stored; any other value takes the set out of the untouched
    // state, makes its record, refreshes the record's state and is stored. Setters of set 0 also
    // refresh the transform cache.
    /// The set's state: 0 active, 1 reference. A state of 1 asked for is ignored; another
    /// value is stored in the set and its record, when it has one (none is made).
    void SetPivotState(EPqxPivotSet pPivotSet, int pState);
    int GetPivotState(EPqxPivotSet pPivotSet) const;
    void GetPivotState(EPqxPivotSet pPivotSet, EPqxPivotState &pState) const;
    void GetRotationOrder(EPqxPivotSet pPivotSet, EPqxRotationOrder &pOrder) const;
    bool GetRotationSpaceForLimitOnly(EPqxPivotSet pPivotSet) const;
    EPqxQuaternionInterpolation GetQuaternionInterpolation(EPqxPivotSet pPivotSet) const;
    /// The interpolation is not 0.
    bool GetUseQuaternionForInterpolation(EPqxPivotSet pPivotSet) const;
    // The stored vector or the default (0, 0, 0, 1).
    const KPqxVector4 &GetRotationOffset(EPqxPivotSet pPivotSet) const;
    const KPqxVector4 &GetRotationPivot(EPqxPivotSet pPivotSet) const;
    const KPqxVector4 &GetPreRotation(EPqxPivotSet pPivotSet) const;
    const KPqxVector4 &GetPostRotation(EPqxPivotSet pPivotSet) const;
    const KPqxVector4 &GetScalingOffset(EPqxPivotSet pPivotSet) const;
    const KPqxVector4 &GetScalingPivot(EPqxPivotSet pPivotSet) const;
    // Copies; the geometric scaling's default is (1, 1, 1, 1).
    KPqxVector4 GetGeometricTranslation(EPqxPivotSet pPivotSet) const;
    KPqxVector4 GetGeometricRotation(EPqxPivotSet pPivotSet) const;
    KPqxVector4 GetGeometricScaling(EPqxPivotSet pPivotSet) const;
    /// The write procedure of the nine vectors (`KPqxNodePivot::EVectorSlot`); set 0 refreshes
    /// the cache's vector and bit, or its pre- or post-rotation matrix.
    void SetPivotVector(EPqxPivotSet pPivotSet, int pSlot, const KPqxVector4 &pValue);
    void SetRotationOffset(EPqxPivotSet pPivotSet, KPqxVector4 pValue);
    void SetRotationPivot(EPqxPivotSet pPivotSet, KPqxVector4 pValue);
    /// Euler XYZ angles in degrees, whatever the rotation order.
    void SetPreRotation(EPqxPivotSet pPivotSet, KPqxVector4 pValue);
    void SetPostRotation(EPqxPivotSet pPivotSet, KPqxVector4 pValue);
    void SetScalingOffset(EPqxPivotSet pPivotSet, KPqxVector4 pValue);
    void SetScalingPivot(EPqxPivotSet pPivotSet, KPqxVector4 pValue);
    // The attribute's own transform; it does not enter the node's.
    void SetGeometricTranslation(EPqxPivotSet pPivotSet, KPqxVector4 pValue);
    void SetGeometricRotation(EPqxPivotSet pPivotSet, KPqxVector4 pValue);
    void SetGeometricScaling(EPqxPivotSet pPivotSet, KPqxVector4 pValue);
    /// Set 0 writes the cached order code (2 x order) even when nothing is stored.
    void SetRotationOrder(EPqxPivotSet pPivotSet, EPqxRotationOrder pOrder);
    /// Always stored: the set leaves the untouched state and gets its record.
    void SetRotationSpaceForLimitOnly(EPqxPivotSet pPivotSet, bool pSpaceForLimitOnly);
    /// Set 0 first sets "QuaternionInterpolate".
    void SetQuaternionInterpolation(EPqxPivotSet pPivotSet, EPqxQuaternionInterpolation pMode);
    /// Interpolation 1 for true, 0 for false; no property.
    void SetUseQuaternionForInterpolation(EPqxPivotSet pPivotSet, bool pUseQuaternion);
    /// Fills the whole cache from the set (its defaults without a record); the inherit type and
    /// the rotation limits stay. Nothing for a set other than 0 or 1.
    void UpdateTransformCache(EPqxPivotSet pPivotSet);
    KPqxNodeTransformCache &GetTransformCache() { return mTransformData->mCache; }
    const KPqxNodeTransformCache &GetTransformCache() const { return mTransformData->mCache; }
    /// Both sets untouched and in the reference state, their records at the defaults.
    void ResetTransformData();
    /// Writes set 0 and the limits into the pivot and limit properties, each with a change
    /// notification: "RotationOffset" ... "QuaternionInterpolate", then per channel its
    /// "Active", "MinX", "MinY", "MinZ", "Min", "MaxX", "MaxY", "MaxZ" and "Max".
    /// With changed-only a property that holds its value already is left alone, unnotified.
    void UpdatePropertiesFromPivotsAndLimits(bool pChangedOnly = false);
    /// The same with changed-only, the values the node does not hold itself read from the
    /// records the cache keeps for its class page (filled here when it keeps another page's).
    void UpdatePropertiesFromPivotsAndLimits(KPqxNodeMirrorCache &pCache);
    /// The reverse, after a reader filled the properties: set 0 (only when any pivot property
    /// holds other than its default), set 1 cleared, the limits, and the interpolation of the
    /// "Lcl Rotation" curve node in every stack of the scene.
    void UpdatePivotsAndLimitsFromProperties();
    KPqxNodeLimits &GetLimits() { return mTransformData->mLimits; }
    const KPqxNodeLimits &GetLimits() const { return mTransformData->mLimits; }
    /// The rotation limits' active bit and "RotationActive" together.
    void SetRotationActive(bool pActive);
    /// Disconnects the object from the node's sources.
    bool DisconnectSrcObject(KPqxObject *pObject);

    // Pivot reset: the subtree's pivots, pre- and post-rotations and geometric transforms are
    // taken out while each node keeps its place over time. Conversions run from set 0 to set 1
    // (source to destination) or the other way; a null stack name is the scene's first stack.
    /// Folds the pivots into offsets unless skipped, resets set 1, makes every set 0 active,
    /// converts the animation of every stack of the scene (or the static values without one)
    /// to set 1, resets set 0, and with reset limits switches every limit off. The geometries'
    /// pivots are applied once and the rotation-offset correction added once, in the first
    /// stack's pass, however many stacks the scene has.
    void ResetPivotsAndConvertAnimation(double pFrameRate, bool pKeyReduce, bool pSkipPivotFolding,
                                        bool pResetLimits);
    /// `ConvertPivotAnimation` on the node, then on its children depth-first.
    void ConvertPivotAnimationRecursive(const char *pStackName, bool pSourceToDestination, double pFrameRate,
                                        bool pKeyReduce);
    /// Converts the node's translation, rotation and scaling in the stack from one pivot set
    /// to the other, applies the geometry's pivot and adds the rotation-offset correction to
    /// the first stack's translation.
    void ConvertPivotAnimation(const char *pStackName, bool pSourceToDestination, double pFrameRate,
                               bool pKeyReduce);
    /// Every pivot of the set of the node and of its descendants back to its default, the
    /// pre- and post-rotation only where the set's rotations are not for limits only; the
    /// geometries' pivots become the identity.
    void ResetPivotSetRecursive(EPqxPivotSet pPivotSet);
    /// Moves the rotation and scaling pivots of set 0 into the offsets and the geometric
    /// translation, below root nodes, keeping the clusters and bind poses in step.
    void FoldPivotsIntoOffsets(const KPqxVector4 &pOffset);
    /// Switches every limit of the node and its descendants off through the properties.
    static void ResetLimitsRecursive(KPqxNode *pNode);
    /// A conversion in the scene's first stack that also takes the parent's rotation pivots
    /// into account, for the node and its descendants; the properties stay.
    void ConvertPivotAnimationInFirstStack(bool pSourceToDestination, double pFrameRate, bool pKeyReduce);
    /// The set as the pivot conversion reads it.
    KPqxPivotConversionSet GetPivotConversionSet(EPqxPivotSet pPivotSet) const;

    // Character links: the back-references the character classes keep on the nodes they link.
    /// Appends the entry; its index, or -1 when the list cannot grow.
    int AddCharacterLink(KPqxObject *pObject, int pLinkKind, int pNodeId, int pSubId);
    /// Removes the first entry equal in all four, the others keeping their order; its index, or
    /// -1 for a null object or no such entry.
    int RemoveCharacterLink(KPqxObject *pObject, int pLinkKind, int pNodeId, int pSubId);
    int GetCharacterLinkCount() const { return mTransformData->mCharacterLinks.GetCount(); }
    /// False for an index outside the entries or any null output.
    bool GetCharacterLink(int pIndex, KPqxObject **pObject, int *pLinkKind, int *pNodeId, int *pSubId) const;
    /// The index of the first entry equal in all four; -1 for none or a null object.
    int FindCharacterLink(const KPqxObject *pObject, int pLinkKind, int pNodeId, int pSubId) const;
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

public:
    /// As the object's, reading the node's own record at its place in the block.
    void Destroy(bool pRecursive = false, bool pDependents = false) override;

protected:
    ~KPqxNode() override;
    /// Clears the control-set slots that hold the node, takes its entries out of every pose,
    /// takes the attributes no other node holds along (and the children with recursive); the
    /// transform data ends with the block.
    void Destruct(bool pRecursive, bool pDependents) override;

public:
    /// Asks for the lines of an ended node's block that the end of the block reads and writes
    /// (for a batch that ends many blocks, a few nodes ahead of the one it ends).
    static void PrefetchBlockEnd(const KPqxNode *pNode);

private:
    /// One node's conversion in the stacks in order (none: the static values alone): the
    /// geometry's pivot applied and the correction added once; curve nodes made in a later
    /// stack start from the values of before; the properties take the first stack's values.
    void ConvertPivotAnimationInStacks(const KPqxArray<const char *> &pStacks, bool pSourceToDestination,
                                       double pFrameRate, bool pKeyReduce, KPqxGeometry *pGeometry);
    /// The node, then its descendants depth-first, each with its geometry (or null).
    void CollectSubtree(KPqxArray<KPqxNode *> &pNodes, KPqxArray<KPqxGeometry *> &pGeometries);
    /// `ResetPivotSetRecursive` and `ResetLimitsRecursive` on the node alone (with its geometry).
    void ResetPivotSet(EPqxPivotSet pPivotSet, KPqxGeometry *pGeometry);
    static void ResetLimits(KPqxNode &pNode);
    bool SetTargetOf(KPqxProperty &pProperty, KPqxNode *pNode);
    KPqxNode *GetTargetOf(const KPqxProperty &pProperty) const;
    /// The destination of a scanning accessor: the default attribute or the first of the code.
    KPqxNodeAttribute *FindAttributeOfType(int pType) const;
    bool IsSelfOrAncestor(const KPqxNode *pNode) const;
    /// The scene's evaluator, null for a node in no scene.
    KPqxAnimEvaluator *GetEvaluator() const;
    /// Asks for the memory an evaluation of the node reads: the node's own lines, its transform
    /// cache and the value records it noted. They then arrive together while the evaluator is
    /// found, rather than one after another as the evaluation reaches them.
    void PrefetchForEvaluation() const;
    /// The parent, the scene and the document, the first node, the first scene and the first
    /// document among the destinations, found in one walk of them and kept while the root's
    /// destinations stay as they were.
    struct Links
    {
        KPqxNode *mParent = nullptr;
        KPqxScene *mScene = nullptr;
        KPqxDocument *mDocument = nullptr;
    };
    const Links &ListedLinks() const;
    /// The destination stamp of the root's connection point (0 without one).
    uint64_t RootStamp() const;
    /// The root's connection point (null without one), noted for later questions.
    const KPqxLinkPoint *RootPoint() const;
    struct ChildListing;
    struct ChildListSource;
    /// `ListChildrenOf` for at most 16 nodes, listed at the signal.
    static void ListChildrenOfGroup(const KPqxNode *const *pNodes, int pCount, uint64_t pSignal);
    /// Adds each source that is a node's root to its listing, in order.
    static void ListChildSources(ChildListSource *pSources, int pCount);
    /// Stores by the write rule: false, with nothing stored, while the set is untouched and
    /// the value is its default; otherwise the record (null when it cannot be made).
    KPqxNodePivot *PivotToWrite(EPqxPivotSet pPivotSet, bool pIsDefault);
    /// The set's record or the shared default record; the default one for a set other than 0 or 1.
    const KPqxNodePivot &PivotOf(int pPivotSet) const;
    /// Asks ahead for the memory of the properties that mirror set 0 and the limits.
    void PrefetchMirrors() const;
    /// Copies the other node's pivot values into the set; set 0 refreshes the cache.
    void CopyPivotSet(EPqxPivotSet pPivotSet, const KPqxNode &pOther);

    EPqxCullingMode mCullingMode = eCullingOff;
    bool mLegacyModel = false;
    /// Ends the transform record once.
    void EndTransformData();
    /// The position of the node's entry in the evaluation cache whose tag is noted (0: none).
    /// Only a node with transform data is noted. It lies right after the room for a state
    /// (see `EvalNote`).
    struct EvalNote
    {
        uint64_t mTag = 0;
        int mIndex = -1;
        /// Written only by the cache the room is lent to, once it found the state in the room
        /// current: the position of its entry there, the cache's current serial plus the pivot
        /// set (0 or 1) times 2 plus the target flag (0: none), and the change signal then.
        /// While the serial and the signal stand, a query with that pivot set and target flag
        /// takes the state without a look at the cache's entry: the line of the note, which the
        /// state's translation row shares, is all it reads of the node.
        int mKeptIndex = -1;
        uint64_t mKept = 0;
        uint64_t mKeptSignal = 0;
    };
    static_assert(sizeof(EvalNote) <= 32, "the note shares its line with the state's translation row");
    /// The value records of "Lcl Translation", "Lcl Rotation", "Lcl Scaling" and "InheritType"
    /// as the page look-ups found them at page layout mLocalValueLayout (0: not looked up).
    friend class KPqxAnimEvaluator;
    friend class KPqxAnimEvalClassic;
    friend class KPqxAnimEvalStateCache;
    mutable const KPqxPropertyValue *mLocalValues[4] = {};
    mutable uint64_t mLocalValueLayout = 0;
    /// The node's page and its template with their own layout counts when the records were
    /// looked up (null: not noted, the records are looked up again once the page layout
    /// moved). While both counts stand, the look-ups would find the same records whatever
    /// other pages did meanwhile: a tree built after the look-ups keeps them.
    mutable const KPqxPropertyPage *mLocalValuePage = nullptr;
    mutable const KPqxPropertyPage *mLocalValueTemplate = nullptr;
    mutable uint64_t mLocalValuePageLayout = 0;
    mutable uint64_t mLocalValueTemplateLayout = 0;
    /// Finds the four records again, noting the pages' counts when every look-up went through
    /// the node's own page and at most its template.
    void FindLocalValues() const;
    /// The same after a write of the record of that index, with the written property's id.
    void FindLocalValueAfterWrite(int pIndex, int pId) const;
    /// Whether the records found by the last `FindLocalValues` are still those it would find.
    bool LocalValuesStand() const;
    friend class KPqxNodeValueNotices;
    /// The notices of the writes a hold kept back on the page, with the bits of the written ids.
    void GiveHeldValueNotices(const KPqxPropertyPage *pPage, uint32_t pIds, uint32_t pWrites);
    /// The links found at change signal mLinkSignal (0: none found), from the root's
    /// destinations at destination stamp mLinkStamp.
    mutable Links mLinks;
    mutable uint64_t mLinkSignal = 0;
    mutable uint64_t mLinkStamp = 0;
    /// The root's connection point, noted in the page mLinkPage: while the root's handle names
    /// that page, the stamp is read from the point itself, without looking the root up in the
    /// page again (null: none noted).
    mutable const KPqxLinkPoint *mLinkPoint = nullptr;
    mutable const KPqxPropertyPage *mLinkPage = nullptr;
    /// Room for the node's evaluated state, lent to one evaluation cache of the node's manager
    /// at a time (the first that asks for it): the state then lives in the node's block, whose
    /// pages were mapped in when the node was made, rather than in fresh memory of the cache.
    /// The cache that holds it and the position of its entry there (null: free). The node
    /// gives it back when its transform data ends, the cache when it is reset or ends, so that
    /// neither ever reaches into the other once one of them is gone.
    KPqxAnimEvalStateCache *mEvalSlotOwner = nullptr;
    int mEvalSlotPosition = -1;
    /// The room for a state, 32 bytes past a line boundary, and the note right after it: the
    /// state's last 32 bytes (its global transform's translation row) and the note then start
    /// a line together. Only the note is written by the node (when it is made); a state is
    /// made in the room when lent.
    /// The 8 bytes past the note only set the spacing of nodes in their pool: 2,736 bytes
    /// rather than 2,720, at which a pass at a new time over nodes made one after another
    /// measured 5-15 % slower on the states in their blocks.
    static constexpr size_t cEvalAreaBytes = 63 + sizeof(KPqxNodeEvalState) + sizeof(EvalNote) + 8;
    alignas(8) unsigned char mEvalArea[cEvalAreaBytes];
    static uintptr_t EvalRoomIn(uintptr_t pArea) { return ((pArea + 32 + 63) & ~uintptr_t(63)) - 32; }
    unsigned char *EvalRoom() const
    {
        return reinterpret_cast<unsigned char *>(EvalRoomIn(reinterpret_cast<uintptr_t>(mEvalArea)));
    }
    /// Where the note of the node at the address lies, computed from the address alone: the
    /// read-ahead asks for the note of nodes that may have ended.
    static const void *NoteAddressOf(const KPqxNode *pNode)
    {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
        constexpr size_t lArea = offsetof(KPqxNode, mEvalArea);
#pragma GCC diagnostic pop
        return reinterpret_cast<const void *>(EvalRoomIn(reinterpret_cast<uintptr_t>(pNode) + lArea) +
                                              sizeof(KPqxNodeEvalState));
    }
    KPqxNodeEvalState *EvalSlotState() const { return reinterpret_cast<KPqxNodeEvalState *>(EvalRoom()); }
    EvalNote &Note() const { return *reinterpret_cast<EvalNote *>(EvalRoom() + sizeof(KPqxNodeEvalState)); }

public:
    /// The root's own connection point, as the page holds it for the root (null without one):
    /// the point the node noted answers while the root's handle names the page it was noted
    /// in, without a look-up in the page.
    const KPqxLinkPoint *GetRootLinkPoint() const { return RootPoint(); }
    /// Asks ahead for the transform record's lines the pivot and limit sync reads first (the
    /// pivot records and the limits), once the node's own lines have arrived from
    /// `PrefetchForWalk`.
    void PrefetchTransformData() const
    {
        if (const KPqxNodeTransformData *lData = mTransformData) {
            __builtin_prefetch(lData->mPivots);
            __builtin_prefetch(&lData->mLimits);
            __builtin_prefetch(reinterpret_cast<const char *>(&lData->mLimits + 1) - 1);
        }
    }
    /// Asks ahead for set 0's own pivot record, once the transform record's first line has
    /// arrived from `PrefetchTransformData`; nothing while the set reads the shared defaults.
    void PrefetchSourcePivot() const
    {
        if (const KPqxNodeTransformData *lData = mTransformData; lData && lData->mPivots[0])
            __builtin_prefetch(lData->mPivots[0]);
    }

public:
    // Read-ahead for the writer's walk over a list of nodes.
    /// Asks ahead for the node's line of the culling mode, which a node block reads last.
    void PrefetchCullingMode() const { __builtin_prefetch(&mCullingMode); }
    /// Asks ahead for the lines of the links the node keeps with its parent and their signal,
    /// which a node block reads for its document.
    void PrefetchListedLinks() const
    {
        __builtin_prefetch(&mLinks);
        __builtin_prefetch(&mLinkSignal);
    }
    /// Asks ahead for the transform record's line of the shading, layer and take values, once
    /// the node's own lines have arrived from `PrefetchForWalk`.
    void PrefetchTailValues() const
    {
        if (const KPqxNodeTransformData *lData = mTransformData)
            __builtin_prefetch(&lData->mShadingMode);
    }
    /// The root's connection point noted for the page the root names (null when none is noted
    /// or the root names another page), read without a look-up: for asking ahead for it.
    const KPqxLinkPoint *GetNotedRootPoint() const
    {
        return mLinkPage == RootProperty.GetHandle().GetPage() ? mLinkPoint : nullptr;
    }
};

/// Holds back the notices of the value writes to a node's own page for a run of writes that
/// nothing else runs inside (a reader's block of records), for a node of this very class (a
/// kind derived from it may handle notices otherwise) without listeners: its notice of a
/// write to come consents and changes nothing, and those of the writes made are given as the
/// hold ends, as many as they were: the records of the local values found again when one of
/// them was written, the node's results in the scene's evaluator marked out of date, its
/// change count and the change signal raised once a write. A hold inside a hold leaves it to
/// the outer one.
class KPqxNodeValueNotices
{
public:
    explicit KPqxNodeValueNotices(KPqxObject *pObject);
    ~KPqxNodeValueNotices();
    KPqxNodeValueNotices(const KPqxNodeValueNotices &) = delete;
    KPqxNodeValueNotices &operator=(const KPqxNodeValueNotices &) = delete;

private:
    KPqxNode *mNode = nullptr;
    KPqxPropertyPage *mPage = nullptr;
};

} // namespace pqxsdk_2012_0
