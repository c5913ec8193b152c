#pragma once
/// \file KPqxAnimCurves.h
/// Animation curve nodes, curves and evaluators.
///
/// A curve node holds the channels of one animated property in one layer: a compound "d" whose
/// children are the channels, each holding one component of the property's static value; the
/// curves of a channel are its source objects, curve 0 driving it. A curve node drives the
/// property it is a source object of; the curve nodes connected as its own source objects are
/// its child curve nodes. For the curve library a curve node builds a mirror node over its
/// channels' curves of keys. The curves are animation curves over one curve of keys each.

#include "core/memory/KPqxArray.h"
#include "core/objects/KPqxKeyRecord.h"
#include "core/objects/KPqxObject.h"
#include "core/objects/KPqxObjectOf.h"
#include "core/math/KPqxAffineMatrix.h"
#include "core/math/KPqxVector.h"
#include "core/objects/KPqxAnimCurveKey.h"
#include "animation/KFCurve.h"
#include "scene/KPqxTransformParts.h"
#include "system/KPqxAnimEvalStateCache.h"
#include "system/KPqxChangeSignal.h"
#include "system/KTime.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace pqxsdk_2012_0 {

class KFCurveNode;
class KPqxAnimCurve;
class KPqxAnimCurveKeyBase;
class KPqxAnimLayer;
class KPqxAnimStack;
class KPqxFile;
class KPqxNode;
class KPqxScene;

/// What a curve node animates.
enum KPqxAnimCurveNodeKind
{
    eCurveNodeOther = 0,
    eCurveNodeTranslation = 1,
    eCurveNodeEulerRotation = 2,
    eCurveNodeScaling = 3,
    eCurveNodeQuaternionRotation = 4
};

class KPqxAnimCurveNode : public KPqxObjectOf<KPqxAnimCurveNode, KPqxObject>
{
public:
    using KPqxObjectOf::KPqxObjectOf;

    /// Creates "d", the compound whose children are the channels.
    bool ConstructProperties(bool pForceSet) override;
    /// The typed channel count, the channel values and the quaternion interpolation mode of a
    /// curve node; its curves, connections and mirror stay behind.
    KPqxObject &Copy(const KPqxObject &pOther) override;

    // Creation.
    /// A curve node named after the property (`GetCurveNodeName`) with one channel per
    /// component of its value: "X", "Y" (two), "Z" (three), "W" (four), "0" to "9" and "A" to
    /// "F" (a matrix, row by row), each a "Number"; any other value gives one channel named and
    /// typed as the property. The channels are animatable and hold the property's value. The
    /// node is connected to the scene only; null for a null scene or an invalid property.
    static KPqxAnimCurveNode *CreateTypedCurveNode(const KPqxProperty &pProperty, KPqxScene *pScene);
    /// The same made through the manager and connected to nothing (a holder of values).
    static KPqxAnimCurveNode *CreateTypedCurveNode(const KPqxProperty &pProperty, KPqxSdkManager *pManager);
    /// "T", "R" and "S" for the local translation, rotation and scaling; any other name as it
    /// is; "" for null.
    static KString GetCurveNodeName(const char *pPropertyName);

    // Channels.
    /// Appends a channel, an animatable "Number" holding the value; invalid when it cannot be made.
    KPqxProperty AddChannel(const char *pName, double pValue);
    int GetChannelsCount() const;
    /// The property of channel i; invalid outside the channels.
    KPqxProperty GetChannel(int pChannel) const;
    /// The first channel for null, an invalid property for "", else the channel of the name.
    KPqxProperty FindChannel(const char *pChannelName) const;
    /// The index of the channel of that name; 0 for null or "", -1 when no channel has it.
    int GetChannelIndex(const char *pChannelName) const;
    /// "" outside the channels.
    KString GetChannelName(int pChannel) const;
    /// The channel's value as a float (the default when the channel does not exist).
    float GetChannelValue(int pChannel, float pDefault) const;
    bool SetChannelValue(int pChannel, double pValue);
    /// Each channel takes its component of the property's current value.
    void SetChannelValues(const KPqxProperty &pProperty);
    /// Destroys the channels after those the typed creation made.
    void RemoveUntypedChannels();
    /// How many channels the typed creation made (0 for a node made otherwise).
    int GetTypedChannelCount() const { return mTypedChannelCount; }

    // Curves.
    /// Connects the curve to the channel, after its sources or, in front, as its source 0
    /// (the sources it had follow in their order). False for a null curve or no such channel.
    bool ConnectToChannel(KPqxAnimCurve *pCurve, const KPqxProperty &pChannel, bool pInFront = false);
    bool ConnectToChannel(KPqxAnimCurve *pCurve, const char *pChannelName, bool pInFront = false);
    bool ConnectToChannel(KPqxAnimCurve *pCurve, int pChannel, bool pInFront = false);
    /// False for a null curve or no such channel.
    bool DisconnectFromChannel(KPqxAnimCurve *pCurve, int pChannel);
    bool DisconnectCurve(KPqxAnimCurve *pCurve, int pChannel) { return DisconnectFromChannel(pCurve, pChannel); }
    /// The first curve of the channel, null when it has none.
    KPqxAnimCurve *GetChannelCurve(int pChannel) const;
    /// The number of curves of the channel of the curve node that the name finds
    /// (`FindChildCurveNode`; this one when it finds none); 0 for no such channel.
    int GetCurveCount(int pChannel, const char *pCurveNodeName = nullptr);
    /// Curve i of the channel of the curve node that the name finds, or of this one when it
    /// finds none; null when absent.
    KPqxAnimCurve *GetCurve(int pChannel, int pCurveIndex = 0, const char *pCurveNodeName = nullptr);
    /// A new curve made in the curve node's scene and connected to the channel of the curve
    /// node the name finds, starting from this node's value of the channel. Null for a null or
    /// empty name, a name that finds no node, or no such channel.
    KPqxAnimCurve *CreateCurve(const char *pCurveNodeName, int pChannel = 0);
    KPqxAnimCurve *CreateCurve(const char *pCurveNodeName, const char *pChannelName);
    /// The same on this node's own channel.
    KPqxAnimCurve *CreateCurve(int pChannel);
    /// The curve's default value, when it is a curve of keys.
    static void SetCurveDefaultValue(KPqxAnimCurve *pCurve, double pValue);

    // Child curve nodes.
    /// This node when its name begins the mapped name (`GetCurveNodeName`), else the first node
    /// (this one, then its child curve nodes depth first) whose mapped name equals it; null for
    /// an empty name or when none has it.
    KPqxAnimCurveNode *FindChildCurveNode(const char *pName);
    int GetChildCurveNodeCount() const;
    KPqxAnimCurveNode *GetChildCurveNode(int pIndex) const;
    /// Groups child curve nodes: has some, and neither curves of its own nor channels.
    bool IsComposite() const;

    // State.
    /// Whether curve 0 of some channel has keys; a composite node is not animated unless its
    /// children are asked (recursive).
    bool IsAnimated(bool pRecursive = false) const;
    /// Widens the span by the interval of curve 0 of every channel (two keys at least), the
    /// child curve nodes first; false when nothing widened it. The span is never narrowed.
    bool GetAnimationInterval(KTimeSpan &pSpan) const;
    bool GetAnimationInterval(KTime &pStart, KTime &pStop) const;
    /// The kind from the property's data type: the local translation, rotation, quaternion and
    /// scaling, any other type 0.
    void SetKindFromDataType(const KPqxProperty &pProperty);
    KPqxAnimCurveNodeKind GetKind() const { return static_cast<KPqxAnimCurveNodeKind>(mKind); }
    /// How rotation curves interpolate, 0 "OFF" to 4 "Squad"; other modes are refused (false).
    bool SetQuaternionInterpolation(int pMode);
    int GetQuaternionInterpolation() const { return mQuaternionInterpolation; }
    /// Where that is kept, for a read-ahead.
    const void *GetQuaternionInterpolationAddress() const { return &mQuaternionInterpolation; }
    /// The property this curve node drives: its first destination property.
    KPqxProperty GetDrivenProperty() const { return GetDstProperty(0); }

    // The curve library's mirror.
    /// The curve-library node of this curve node, built when missing unless asked not to: one
    /// child per channel (the node itself for one channel) whose curve is the channel's curve
    /// of keys, or a new curve owned by the mirror when the channel has none. Each build starts
    /// by unlinking what the mirror held. Null when it cannot be had.
    KFCurveNode *GetKFCurveNode(bool pDoNotCreate = false);
    /// Takes the channels' curves off the mirror (the curves it owns stay to be destroyed with
    /// it), lets go of its layer link and clears it. Nothing without a mirror.
    void UnlinkMirror();
    /// Unlinks and destroys the mirror.
    void ReleaseKFCurveNode();
    /// The mirror no longer owns the channel's curve (someone took it over).
    void ClearOwnedCurveFlag(int pChannel);
    /// After the channel's animation curve took over a curve of keys: a built mirror holds that
    /// curve for the channel (not owned; a curve it owned there is destroyed), so that it reads
    /// and evaluates what the channel's curve holds. Nothing without mirror or curve.
    void ResetChannelLink(int pChannel);

    // Values.
    /// One double per channel into the array: the value of curve 0 of the channel at the time,
    /// or the channel's own value without a curve; through the mirror with a quaternion mode.
    /// The array must hold `GetChannelsCount` values.
    void Evaluate(double *pValues, KTime pTime);
    /// Each channel takes the default value of its curve (or of the mirror's curve).
    void SyncChannelsFromCurves();

    // Gathering.
    /// Empties the array, then appends the curves of every channel of every curve node of every
    /// layer of the stack, in that order. A null stack leaves the array as it was.
    static void GetAllCurvesOfStack(KPqxAnimStack *pStack, KPqxArray<KPqxAnimCurve *> &pCurves);
    /// Empties the array, then appends, for every layer of the stack and every property of the
    /// object, the curves of every channel of the property's curve node in the layer. Nothing
    /// for a null object or stack.
    static void GetAllCurvesOfObject(KPqxObject *pObject, KPqxAnimStack *pStack, KPqxArray<KPqxAnimCurve *> &pCurves);

protected:
    ~KPqxAnimCurveNode() override = default;
    /// Forgets the key index hints and releases the mirror before the object ends.
    void Destruct(bool pRecursive, bool pDependents) override;

private:
    KPqxProperty GetChannelsRoot() const;
    /// A curve made in the node's scene (through its manager without one) on the channel,
    /// starting from the value.
    KPqxAnimCurve *NewChannelCurve(const KPqxProperty &pChannel, float pDefault);
    static KPqxAnimCurveNode *FillTypedChannels(KPqxAnimCurveNode *pNode, const KPqxProperty &pProperty);

    /// How many channels the typed creation made: 1, 2, 3, 4 or 16.
    uint8_t mTypedChannelCount = 0;
    /// "d"; every child is one channel, in creation order.
    KPqxProperty Channels;
    /// `KPqxAnimCurveNodeKind`.
    int32_t mKind = eCurveNodeOther;
    /// 0 off, 1 "Classic", 2 "Auto", 3 "Slerp", 4 "Squad".
    uint16_t mQuaternionInterpolation = 0;
    /// One start index per channel for the curves' evaluation, made at the first evaluation.
    KPqxArray<int> mKeyIndexHints;
    /// The curve library's node, owned; null until built.
    KFCurveNode *mMirror = nullptr;
    /// One per channel when the mirror was built: 1 when the mirror made that channel's curve
    /// (and destroys it), 0 when it belongs to an animation curve. Empty without a mirror.
    KPqxArray<uint8_t> mOwnedCurveFlags;
};

/// The extrapolation settings of a curve, kept by the object and pushed into its curve of keys
/// before it is stored or handed out.
class KPqxAnimCurveBase : public KPqxObjectOf<KPqxAnimCurveBase, KPqxObject>
{
public:
    using KPqxObjectOf::KPqxObjectOf;

    void SetPreExtrapolation(int pType) { mPreExtrapolation = pType; }
    int GetPreExtrapolation() const { return mPreExtrapolation; }
    void SetPreExtrapolationCount(int pCount) { mPreExtrapolationCount = pCount; }
    int GetPreExtrapolationCount() const { return mPreExtrapolationCount; }
    void SetPostExtrapolation(int pType) { mPostExtrapolation = pType; }
    int GetPostExtrapolation() const { return mPostExtrapolation; }
    void SetPostExtrapolationCount(int pCount) { mPostExtrapolationCount = pCount; }
    int GetPostExtrapolationCount() const { return mPostExtrapolationCount; }

    virtual void ClearKeys() = 0;
    virtual int GetKeyCount() const = 0;
    /// The key's index; −1 when the key holds no record or it cannot be added.
    virtual int AddKey(KTime pTime, const KPqxAnimCurveKeyBase &pKey, int *pHint = nullptr) = 0;
    virtual bool SetKey(int pIndex, const KPqxAnimCurveKeyBase &pKey) = 0;
    virtual bool RemoveKeys(int pFirst, int pLast) = 0;
    virtual bool RemoveKey(int pIndex) = 0;
    /// The largest time without a curve or outside the keys.
    virtual KTime GetKeyTime(int) const { return KTime(KTime::kInfinite); }
    virtual void SetKeyTime(int pIndex, KTime pTime) = 0;
    virtual float Evaluate(KTime pTime, int *pHint = nullptr) = 0;
    virtual float EvaluateIndex(double pIndex) = 0;
    /// From the first key's time to the last's; false with fewer than two keys.
    virtual bool GetTimeInterval(KTimeSpan &pSpan) const
    {
        pSpan = KTimeSpan{KTime(), KTime()};
        return false;
    }
    virtual bool GetTimeInterval(KTime &pStart, KTime &pStop) const
    {
        KTimeSpan lSpan{pStart, pStop};
        const bool lResult = GetTimeInterval(lSpan);
        pStart = lSpan.mStart;
        pStop = lSpan.mStop;
        return lResult;
    }
    virtual bool Store(KPqxFile *pFile) = 0;
    virtual bool Retrieve(KPqxFile *pFile) = 0;

protected:
    int32_t mPreExtrapolation = 1;
    int32_t mPreExtrapolationCount = 0;
    int32_t mPostExtrapolation = 1;
    int32_t mPostExtrapolationCount = 0;
};

/// A curve of keys in time order: the key operations of the curve library, by key index. Every
/// operation taking an index answers its no-curve value for an index outside the keys.
class KPqxAnimCurve : public KPqxObjectOf<KPqxAnimCurve, KPqxAnimCurveBase>
{
public:
    using KPqxObjectOf::KPqxObjectOf;

    /// Room for the count of keys; the keys stay.
    virtual void ReserveKeys(int pCount) = 0;
    /// Brackets a series of key changes; brackets nest.
    virtual void BeginKeyModify() = 0;
    virtual void EndKeyModify() = 0;
    /// A cubic auto key of value 0 (flags 0x2108) at the time; its index, −1 without a curve.
    virtual int AddKeyAtTime(KTime pTime, int *pHint = nullptr) = 0;
    virtual void SetKeyFull(int pIndex, KTime pTime, float pValue, uint32_t pInterpolation, uint32_t pTangentMode,
                            float pData0, float pData1, uint32_t pWeightedMode, float pRightWeight,
                            float pNextLeftWeight, float pRightVelocity, float pNextLeftVelocity) = 0;
    /// A key keeping the curve's value and slope at the time; its index, −1 without a curve.
    virtual int InsertKey(KTime pTime, int *pHint = nullptr) = 0;
    virtual double FindKey(KTime pTime, int *pHint = nullptr) = 0;
    /// Every key's value (and the default value) × the factor; false without a curve.
    virtual bool ScaleValues(float pFactor) = 0;
    virtual bool ScaleValuesAndTangents(float pFactor) = 0;
    virtual void SetKeyTCB(int pIndex, KTime pTime, float pValue, float pTension, float pContinuity,
                           float pBias) = 0;
    virtual uint32_t GetKeyInterpolation(int pIndex) const = 0;
    virtual void SetKeyInterpolation(int pIndex, uint32_t pInterpolation) = 0;
    virtual uint32_t GetKeyConstantMode(int pIndex) const = 0;
    virtual uint32_t GetKeyTangentMode(int pIndex, bool pIncludeOverrides = false) const = 0;
    virtual void SetKeyConstantMode(int pIndex, uint32_t pMode) = 0;
    virtual void SetKeyTangentMode(int pIndex, uint32_t pMode) = 0;
    virtual KPqxAnimCurveKey GetKey(int pIndex) const = 0;
    virtual float GetKeyValue(int pIndex) const = 0;
    virtual void SetKeyValue(int pIndex, float pValue) = 0;
    virtual void AddToKeyValue(int pIndex, float pDelta) = 0;
    virtual void MultiplyKeyValue(int pIndex, float pFactor) = 0;
    virtual void MultiplyKeyDerivatives(int pIndex, float pFactor) = 0;
    virtual void SetKeyBreak(int pIndex, bool pBreak) = 0;
    virtual bool GetKeyBreak(int pIndex) const = 0;
    virtual float GetKeyLeftDerivative(int pIndex) const = 0;
    virtual void SetKeyLeftDerivative(int pIndex, float pDerivative) = 0;
    virtual float GetKeyLeftAuto(int pIndex, bool pApplyOverrides = false) const = 0;
    virtual KFCurveTangentInfo GetKeyLeftTangentInfo(int pIndex) const = 0;
    virtual void SetKeyLeftTangentInfo(int pIndex, const KFCurveTangentInfo &pInfo, bool pForceDerivative = false) = 0;
    virtual float GetKeyRightDerivative(int pIndex) const = 0;
    virtual void SetKeyRightDerivative(int pIndex, float pDerivative) = 0;
    virtual float GetKeyRightAuto(int pIndex, bool pApplyOverrides = false) const = 0;
    virtual KFCurveTangentInfo GetKeyRightTangentInfo(int pIndex) const = 0;
    virtual void SetKeyRightTangentInfo(int pIndex, const KFCurveTangentInfo &pInfo, bool pForceDerivative = false) = 0;
    virtual bool IsKeyLeftWeighted(int pIndex) const = 0;
    virtual bool IsKeyRightWeighted(int pIndex) const = 0;
    virtual float GetKeyLeftWeight(int pIndex) const = 0;
    virtual float GetKeyRightWeight(int pIndex) const = 0;
    virtual void SetKeyLeftWeight(int pIndex, float pWeight, bool pAdjustTangent = false) = 0;
    virtual void SetKeyRightWeight(int pIndex, float pWeight, bool pAdjustTangent = false) = 0;
    virtual float GetKeyLeftVelocity(int pIndex) const = 0;
    virtual float GetKeyRightVelocity(int pIndex) const = 0;
    virtual float EvaluateLeftDerivative(KTime pTime, int *pHint = nullptr) = 0;
    virtual float EvaluateRightDerivative(KTime pTime, int *pHint = nullptr) = 0;
    /// The curve of keys with the object's extrapolation settings pushed into it; null without.
    virtual KFCurve *GetKFCurve() = 0;
    virtual void CopyFrom(KPqxAnimCurve &pSource, bool pWithKeys = true) = 0;
    virtual int AddKeyRecord(KTime pTime, const KFCurveKeyRecord &pRecord, int *pHint = nullptr) = 0;
    virtual bool SetKeyRecord(int pIndex, const KFCurveKeyRecord &pRecord) = 0;
};

/// The animation curve over one owned curve of keys.
class KPqxAnimCurveKFCurve : public KPqxObjectOf<KPqxAnimCurveKFCurve, KPqxAnimCurve>
{
public:
    KPqxAnimCurveKFCurve(KPqxSdkManager *pManager, const char *pName);

    /// The curve when it is of this class, else null.
    static KPqxAnimCurveKFCurve *Cast(KPqxObject *pObject);

    void ClearKeys() override;
    int GetKeyCount() const override { return mCurve ? mCurve->GetKeyCount() : 0; }
    int AddKey(KTime pTime, const KPqxAnimCurveKeyBase &pKey, int *pHint = nullptr) override;
    bool SetKey(int pIndex, const KPqxAnimCurveKeyBase &pKey) override;
    bool RemoveKeys(int pFirst, int pLast) override;
    bool RemoveKey(int pIndex) override;
    KTime GetKeyTime(int pIndex) const override;
    void SetKeyTime(int pIndex, KTime pTime) override;
    float Evaluate(KTime pTime, int *pHint = nullptr) override;
    float EvaluateIndex(double pIndex) override;
    bool GetTimeInterval(KTimeSpan &pSpan) const override;
    using KPqxAnimCurve::GetTimeInterval;
    bool Store(KPqxFile *pFile) override;
    bool Retrieve(KPqxFile *pFile) override;

    void ReserveKeys(int pCount) override;
    void BeginKeyModify() override;
    void EndKeyModify() override;
    int AddKeyAtTime(KTime pTime, int *pHint = nullptr) override;
    void SetKeyFull(int pIndex, KTime pTime, float pValue, uint32_t pInterpolation, uint32_t pTangentMode, float pData0,
                    float pData1, uint32_t pWeightedMode, float pRightWeight, float pNextLeftWeight,
                    float pRightVelocity, float pNextLeftVelocity) override;
    int InsertKey(KTime pTime, int *pHint = nullptr) override;
    double FindKey(KTime pTime, int *pHint = nullptr) override;
    bool ScaleValues(float pFactor) override;
    bool ScaleValuesAndTangents(float pFactor) override;
    void SetKeyTCB(int pIndex, KTime pTime, float pValue, float pTension, float pContinuity, float pBias) override;
    void SetKeyTangentMode(int pIndex, uint32_t pMode) override;
    void MultiplyKeyDerivatives(int pIndex, float pFactor) override;
    void SetKeyLeftDerivative(int pIndex, float pDerivative) override;
    void SetKeyRightDerivative(int pIndex, float pDerivative) override;
    void SetKeyLeftTangentInfo(int pIndex, const KFCurveTangentInfo &pInfo, bool pForceDerivative = false) override;
    void SetKeyRightTangentInfo(int pIndex, const KFCurveTangentInfo &pInfo, bool pForceDerivative = false) override;
    void SetKeyLeftWeight(int pIndex, float pWeight, bool pAdjustTangent = false) override;
    void SetKeyRightWeight(int pIndex, float pWeight, bool pAdjustTangent = false) override;
    uint32_t GetKeyInterpolation(int pIndex) const override;
    void SetKeyInterpolation(int pIndex, uint32_t pInterpolation) override;
    uint32_t GetKeyConstantMode(int pIndex) const override;
    uint32_t GetKeyTangentMode(int pIndex, bool pIncludeOverrides = false) const override;
    void SetKeyConstantMode(int pIndex, uint32_t pMode) override;
    KPqxAnimCurveKey GetKey(int pIndex) const override;
    float GetKeyValue(int pIndex) const override;
    void SetKeyValue(int pIndex, float pValue) override;
    void AddToKeyValue(int pIndex, float pDelta) override;
    void MultiplyKeyValue(int pIndex, float pFactor) override;
    void SetKeyBreak(int pIndex, bool pBreak) override;
    bool GetKeyBreak(int pIndex) const override;
    float GetKeyLeftDerivative(int pIndex) const override;
    float GetKeyLeftAuto(int pIndex, bool pApplyOverrides = false) const override;
    KFCurveTangentInfo GetKeyLeftTangentInfo(int pIndex) const override;
    float GetKeyRightDerivative(int pIndex) const override;
    float GetKeyRightAuto(int pIndex, bool pApplyOverrides = false) const override;
    KFCurveTangentInfo GetKeyRightTangentInfo(int pIndex) const override;
    bool IsKeyLeftWeighted(int pIndex) const override;
    bool IsKeyRightWeighted(int pIndex) const override;
    float GetKeyLeftWeight(int pIndex) const override;
    float GetKeyRightWeight(int pIndex) const override;
    float GetKeyLeftVelocity(int pIndex) const override;
    float GetKeyRightVelocity(int pIndex) const override;
    float EvaluateLeftDerivative(KTime pTime, int *pHint = nullptr) override;
    float EvaluateRightDerivative(KTime pTime, int *pHint = nullptr) override;
    KFCurve *GetKFCurve() override;
    void CopyFrom(KPqxAnimCurve &pSource, bool pWithKeys = true) override;
    int AddKeyRecord(KTime pTime, const KFCurveKeyRecord &pRecord, int *pHint = nullptr) override;
    bool SetKeyRecord(int pIndex, const KFCurveKeyRecord &pRecord) override;

    /// The curve's default value; 0 without a curve.
    float GetDefaultValue() const { return mCurve ? mCurve->GetDefaultValue() : 0.0f; }
    /// As `Store` with the key version of the earlier array layout.
    bool StoreLegacy(KPqxFile *pFile);
    /// Takes the curve over (the current one is destroyed unless it is the same).
    void SetKFCurve(KFCurve *pCurve);
    /// The curve as it stands, for reading: unlike `GetKFCurve`, nothing is pushed into it.
    const KFCurve *PeekKFCurve() const { return mCurve; }
    /// `Evaluate` of this class with the caller's memo of the segment it sampled last.
    float EvaluateWithMemo(KTime pTime, int *pHint, KFCurveSegmentMemo &pMemo)
    {
        return mCurve ? mCurve->Evaluate(pTime, pHint, pMemo) : 0.0f;
    }

protected:
    void Destruct(bool pRecursive, bool pDependents) override;

private:
    bool HasKey(int pIndex) const { return mCurve && pIndex >= 0 && pIndex < mCurve->GetKeyCount(); }
    void PushExtrapolation();
    bool StoreWithVersion(KPqxFile *pFile, int pKeyVersion);

    KFCurve *mCurve = nullptr;
};

/// Answers the state of the animation at a time for one animation stack, its context: where a
/// node is and what a property's value is. Results are kept in a cache by the current time;
/// a new time marks every entry out of date, and an entry is computed again when next asked
/// for. The computation itself is the subclass's.
class KPqxAnimEvaluator : public KPqxObjectOf<KPqxAnimEvaluator, KPqxObject>
{
public:
    KPqxAnimEvaluator(KPqxSdkManager *pManager, const char *pName);
    /// How many evaluators of any class exist in the process: while none does, a scene knows
    /// without a search that none is among its members.
    static int GetLiveCount() { return sLiveCount.load(std::memory_order_relaxed); }

    /// The stack set; when none, the first stack of the evaluator's scene, which then becomes
    /// the context. Null when there is none.
    KPqxAnimStack *GetContext() const;
    /// Another stack resets the cache when a stack was set, and becomes the context.
    void SetContext(KPqxAnimStack *pStack);
    /// The context as `GetContext` answers it.
    KPqxAnimStack *GetCurrentAnimStack() const { return GetContext(); }
    /// The time held to the context stack's local time span; 0 without a context stack (no
    /// default context is looked for).
    KTime ValidateTime(KTime pTime) const;

    /// The node's state at the time, computed when its entry is out of date, when forced, or
    /// when it was computed with another pivot set or target flag. A hint naming the node's
    /// entry skips the look-up; any other is replaced by the entry's position. Null for a null
    /// node.
    KPqxNodeEvalState *GetNodeEvaluationState(KPqxNode *pNode, int &pHint, KTime pTime, int pPivotSet = 0,
                                              bool pApplyTarget = false, bool pForceEval = false);

    /// The fields of the node's state; each reference stays valid until the cache is reset.
    /// A null node answers identity and zero vectors. Without a hint, the entry after the one
    /// the last such query answered (`mCursor`) is taken as the caller's hint would be: a pass
    /// over the nodes in the order of their entries reads the cache's keys one after another,
    /// as a pass with hints does. Otherwise a state its node holds for this evaluator and found
    /// current as asked for (see `KeptInNode`) is answered in line.
#define KPQX_NODE_QUERY(Name, Type, Field)                                                                            \
    const Type &Name(KPqxNode *pNode, KTime pTime, int pPivotSet = 0, bool pApplyTarget = false,                    \
                     bool pForceEval = false)                                                                        \
    {                                                                                                                \
        const int lCursor = mCursor;                                                                                 \
        bool lNamed = false;                                                                                         \
        const KPqxNodeEvalState *lKept =                                                                             \
            KeptByHint(pNode, lCursor, pTime, pPivotSet, pApplyTarget, pForceEval, lNamed);                          \
        if (lKept) {                                                                                                 \
            mCursor = lCursor + 1;                                                                                   \
            return lKept->Field;                                                                                     \
        }                                                                                                            \
        int lPosition;                                                                                               \
        if (!lNamed &&                                                                                               \
            (lKept = KeptInNode(pNode, pTime, pPivotSet, pApplyTarget, pForceEval, lPosition))) {                   \
            /* The cursor's entry, whose key was just read, but found while objects were made since: known */         \
            /* again, so that the rest of a pass in order takes the cursor. */                                       \
            if (lPosition == lCursor)                                                                                \
                KnownAt(lPosition);                                                                                  \
            mCursor = lPosition + 1;                                                                                 \
            return lKept->Field;                                                                                     \
        }                                                                                                            \
        /* Out of date, or not the node's: the note and the look-up decide, as without the cursor (taking */          \
        /* the entry the cursor names as a hint here measured no faster: the computation reads the */                \
        /* node's line that holds the note anyway). */                                                               \
        return Name##Whole(pNode, pTime, pPivotSet, pApplyTarget, pForceEval);                                       \
    }                                                                                                                \
    /* The same with the caller's index hint, kept between calls. */                                                 \
    const Type &Name##Fast(KPqxNode *pNode, int &pHint, KTime pTime, int pPivotSet = 0, bool pApplyTarget = false,  \
                           bool pForceEval = false)                                                                  \
    {                                                                                                                \
        bool lNamed = false;                                                                                         \
        const KPqxNodeEvalState *lKept = KeptByHint(pNode, pHint, pTime, pPivotSet, pApplyTarget, pForceEval, lNamed); \
        if (lKept)                                                                                                   \
            return lKept->Field;                                                                                     \
        int lPosition;                                                                                               \
        if (!lNamed &&                                                                                               \
            (lKept = KeptInNode(pNode, pTime, pPivotSet, pApplyTarget, pForceEval, lPosition))) {                   \
            pHint = lPosition;                                                                                       \
            KnownAt(lPosition);                                                                                      \
            return lKept->Field;                                                                                     \
        }                                                                                                            \
        return Name##FastWhole(pNode, pHint, pTime, pPivotSet, pApplyTarget, pForceEval);                            \
    }
    KPQX_NODE_QUERY(GetNodeGlobalTransform, KPqxAffineMatrix, mGlobalTransform)
    KPQX_NODE_QUERY(GetNodeLocalTranslation, KPqxVector4, mLocalTranslation)
    KPQX_NODE_QUERY(GetNodeLocalRotation, KPqxVector4, mLocalRotation)
    KPQX_NODE_QUERY(GetNodeLocalScaling, KPqxVector4, mLocalScaling)
#undef KPQX_NODE_QUERY
    const KPqxAffineMatrix &GetNodeLocalTransform(KPqxNode *pNode, KTime pTime, int pPivotSet = 0,
                                                  bool pApplyTarget = false, bool pForceEval = false);
    const KPqxAffineMatrix &GetNodeLocalTransformFast(KPqxNode *pNode, int &pHint, KTime pTime, int pPivotSet = 0,
                                                      bool pApplyTarget = false, bool pForceEval = false);

    /// The property's value at the time, as a curve node of the evaluator's scene whose
    /// channels hold it. One entry per property handle object (by its address): another handle
    /// of the same property has an entry of its own. Null for an invalid property, an
    /// evaluator in no scene, or short memory.
    KPqxAnimCurveNode *GetPropertyValue(const KPqxProperty &pProperty, KTime pTime, bool pForceEval = false);
    KPqxAnimCurveNode *GetPropertyValueFast(const KPqxProperty &pProperty, int &pHint, KTime pTime,
                                            bool pForceEval = false);

    /// The entry is computed again when next asked for; nothing when it has none.
    void InvalidateNode(const KPqxNode *pNode);
    void InvalidateProperty(const KPqxProperty *pProperty);
    /// Frees every entry; the cache time becomes the no-time value.
    void ResetCache();
    /// Marks every entry out of date when the time differs from the cache's.
    KPqxAnimEvalStateCache *SetCacheTime(KTime pTime);

    /// How many times the cache was reset, and how many node states were computed: for tests.
    int GetCacheResetCount() const { return mCacheResets; }
    int GetNodeEvaluationCount() const { return mNodeEvaluations; }

protected:
    ~KPqxAnimEvaluator() override;
    void Destruct(bool pRecursive, bool pDependents) override;

    /// Computes the node's state at the time in the stack.
    virtual void EvaluateNodeTransform(KPqxNodeEvalState &pState, KPqxNode &pNode, KTime pTime, KPqxAnimStack *pStack,
                                       int pPivotSet, bool pApplyTarget) = 0;
    /// Writes the property's value at the time into the holder's channels.
    virtual void EvaluatePropertyValue(KPqxAnimCurveNode &pHolder, const KPqxProperty &pProperty, KTime pTime,
                                       KPqxAnimStack *pStack) = 0;

    /// The local transform of a state that is current (see `KPqxNodeEvalState::mLocalOfChild`).
    virtual const KPqxAffineMatrix &LocalTransformOf(KPqxNodeEvalState &pState) { return pState.mGlobalTransform; }

    /// The cache, for the records its states make on demand.
    KPqxAnimEvalStateCache &GetStateCache() { return mCache; }

    /// Whether the computation `EvaluateNodeTransform` was last called for was forced: it
    /// then takes nothing from what earlier computations kept. Read before anything else.
    bool mForcedEvaluation = false;

    /// Where a key curve keeps the counts a sampling from a memo checks, as distances from the
    /// curve's address (the same for every curve), learnt from a curve a computation read: the
    /// read-ahead of a record, which may name a curve since destroyed, computes the addresses
    /// without a call on the curve. -1: not learnt yet.
    ptrdiff_t mCurveCountsOffset = -1;
    ptrdiff_t mCurveDropsOffset = -1;

    /// Computes the out-of-date state at the time from its record of what stands still (see
    /// `KPqxNodeEvalState::Steady`), which answers for the signal, the layout, the context, the
    /// pivot set and the target flag, and the parent's state (null for a record without parent;
    /// pParentCurrent: found clean and current, not one under way); false when the record does
    /// not reach, with nothing of the state written. The caller notes the parent's state. Only
    /// the class that makes the records computes from them.
    virtual bool ComputeFromSteady(KPqxNodeEvalState &, KTime, const KPqxNodeEvalState *, bool) { return false; }

    /// The node's state for a composition of another node's: parent, target or up node.
    const KPqxNodeEvalState *DependencyState(KPqxNode *pNode, int32_t &pHint, KTime pTime, int pPivotSet,
                                             bool pApplyTarget);

private:
    static inline std::atomic<int> sLiveCount{0};

    /// The node's state when the node holds it for this evaluator's cache, and the evaluator
    /// noted it there (`NoteKept`) at the cache's current serial and the change signal now,
    /// with the pivot set and target flag asked for, the time being the cache's and the query
    /// not forced: the state is then clean, current, not under way and the node's, as the
    /// look-up in the cache would find it. pPosition receives its entry's position. Null
    /// otherwise, with nothing changed: the whole way then decides.
    [[gnu::always_inline]] KPqxNodeEvalState *KeptInNode(KPqxNode *pNode, KTime pTime, int pPivotSet,
                                                         bool pApplyTarget, bool pForceEval, int &pPosition)
    {
        if (!pNode || pForceEval || unsigned(pPivotSet) > 1u)
            return nullptr;
        const KPqxNode::EvalNote &lNote = pNode->Note();
        if (lNote.mKept != mCache.GetCurrentSerial() + KeptCode(pPivotSet, pApplyTarget) ||
            lNote.mKeptSignal != KPqxGetChangeSignal() || pTime != mCache.GetTime())
            return nullptr;
        pPosition = lNote.mKeptIndex;
        return pNode->EvalSlotState();
    }
    /// The state of the entry the hint names, when the hint names the node's entry (the key's
    /// stamp is the stamp now: no object was made since the entry was found to be the node's,
    /// nor anything changed since its state was found current) and the entry is clean,
    /// not under way, found current at the change signal now and computed with the pivot set
    /// and target flag asked for, the time being the cache's and the query not forced: what the
    /// look-up of a kept state takes by the hint. It reads the entry's key alone (pivot set 0
    /// or 1), which a pass in order reads one after another, and not the node: a pass over the
    /// nodes' notes instead reads a line of each node, the nodes' spacing apart, and
    /// measured about twice as slow on a large scene. Null otherwise;
    /// pNamed then tells whether the hint named the node's entry (whose state its note then
    /// does not answer either: the whole way decides).
    [[gnu::always_inline]] KPqxNodeEvalState *KeptByHint(KPqxNode *pNode, int pHint, KTime pTime, int pPivotSet,
                                                         bool pApplyTarget, bool pForceEval, bool &pNamed)
    {
        if (!pNode || pHint < 0 || pHint >= mCache.GetNodeEntryCount())
            return nullptr;
        const KPqxAnimEvalStateCache::NodeKey &lKey = mCache.KeyAt(pHint);
        pNamed = lKey.mNode == pNode && lKey.mStamp == KPqxAnimEvalStateCache::Stamp();
        // The key's own note of a kept state answers for the dirty bit, the flag of a state
        // under way, the pivot set and the target flag (see `NodeKey::mKept`).
        if (!pNamed || pForceEval || unsigned(pPivotSet) > 1u || pTime != mCache.GetTime() ||
            lKey.mKept != mCache.GetCurrentSerial() + KeptCode(pPivotSet, pApplyTarget))
            return nullptr;
        return lKey.mState;
    }
    /// The node found by its note holds a state current now: its key takes the stamp now, so
    /// that a hint (or the cursor) naming the entry answers without the node from here on
    /// (objects made since the key's stamp leave it behind). Written only when it moved; a
    /// query without a hint writes it only for the cursor's entry, whose key it has just read.
    void KnownAt(int pPosition)
    {
        KPqxAnimEvalStateCache::NodeKey &lKey = mCache.KeyAt(pPosition);
        if (const uint64_t lStamp = KPqxAnimEvalStateCache::Stamp(); lKey.mStamp != lStamp)
            lKey.mStamp = lStamp;
    }
    static uint64_t KeptCode(int pPivotSet, bool pApplyTarget) { return uint64_t(pPivotSet) * 2 + pApplyTarget; }
    /// Notes in the node that its state at the position is current as the look-up of a kept
    /// state would find it (see `KeptInNode`); nothing for a state outside its node or one
    /// that is not so. The state was just found current or computed, and is clean.
    void NoteKept(KPqxNode &pNode, int pPosition, KTime pTime, int pPivotSet, bool pApplyTarget);
    /// Writes the note that `KeptInNode` reads, for the state at the position, at the signal
    /// given: the caller has checked that the state is current so.
    void WriteKept(KPqxNode &pNode, int pPosition, int pPivotSet, bool pApplyTarget, uint64_t pSignal)
    {
        KPqxNode::EvalNote &lNote = pNode.Note();
        lNote.mKeptIndex = pPosition;
        lNote.mKept = mCache.GetCurrentSerial() + KeptCode(pPivotSet, pApplyTarget);
        lNote.mKeptSignal = pSignal;
    }
    /// Takes the state out of its node's note: it is about to be computed.
    static void DropKept(KPqxNode &pNode) { pNode.Note().mKept = 0; }
    /// The key's note of the same (`NodeKey::mKept`), for a state in the node's room or not.
    void WriteKeptKey(KPqxAnimEvalStateCache::NodeKey &pKey, int pPivotSet, bool pApplyTarget)
    {
        pKey.mKept = mCache.GetCurrentSerial() + KeptCode(pPivotSet, pApplyTarget);
    }
#define KPQX_NODE_QUERY(Name, Type)                                                                                   \
    /* Moves the cursor past the entry that answers. */                                                              \
    [[gnu::noinline]] const Type &Name##Whole(KPqxNode *pNode, KTime pTime, int pPivotSet, bool pApplyTarget,       \
                                              bool pForceEval);                                                      \
    [[gnu::noinline]] const Type &Name##FastWhole(KPqxNode *pNode, int &pHint, KTime pTime, int pPivotSet,          \
                                                  bool pApplyTarget, bool pForceEval);
    KPQX_NODE_QUERY(GetNodeGlobalTransform, KPqxAffineMatrix)
    KPQX_NODE_QUERY(GetNodeLocalTranslation, KPqxVector4)
    KPQX_NODE_QUERY(GetNodeLocalRotation, KPqxVector4)
    KPQX_NODE_QUERY(GetNodeLocalScaling, KPqxVector4)
#undef KPQX_NODE_QUERY

    /// Whether the clean state still answers: nothing it was composed from changed since.
    /// `GetNodeEvaluationState` once its look-up of a current state found none: the entry
    /// (the one found, when pFound is a position) or one found or made, checked, and
    /// computed when out of date.
    [[gnu::noinline]] KPqxNodeEvalState *FindOrEvaluateState(KPqxNode *pNode, int &pHint, KTime pTime, int pPivotSet,
                                                             bool pApplyTarget, bool pForceEval, int pFound);
    bool IsCurrent(KPqxNodeEvalState &pState, KPqxAnimEvalStateCache::NodeKey &pKey, KPqxNode &pNode, KTime pTime,
                   int pPivotSet, bool pApplyTarget);
    /// `GetNodeEvaluationState` once its look-up of a current state found none.
    KPqxNodeEvalState *LookUpState(KPqxNode *pNode, int &pHint, KTime pTime, int pPivotSet, bool pApplyTarget,
                                   bool pForceEval);
    /// The node's out-of-date state at the position computed from its record; null, with
    /// nothing changed but the parent's computation, when the record does not answer.
    KPqxNodeEvalState *SteadyState(KPqxNode &pNode, int pPosition, int &pHint, KTime pTime, int pPivotSet,
                                   bool pApplyTarget);
    /// The read-ahead of a pass in order over states computed from their records (see
    /// `KPqxAnimEvalStateCache::ReadAhead`, which takes any other query): a few entries on, the
    /// lines the record and the state name (the curve's counts, the parent's transform);
    /// further on, the record's first lines and the state's lines the computation reads and
    /// writes; further still, the state's line that holds the record's address.
    void ReadAheadOfSteady(int pPosition);
    static constexpr int cSteadyAhead = 2;
    /// The position `ReadAheadOfSteady` was last given (-2: none).
    int mSteadyLast = -2;
    /// The entry after the one the last node query without a hint answered: only ever taken as
    /// a hint is, below the entry count and naming the node at the stamp now (see
    /// `KPqxAnimEvalStateCache::Stamp`), so that a stale one (past a reset, or the entry of a
    /// node since ended) finds nothing.
    int mCursor = 0;

    KPqxAnimEvalStateCache mCache;
    mutable KPqxAnimStack *mContext = nullptr;
    /// Whether the context was taken from the scene, and the change signal when the scene's
    /// stacks were last looked at (0: not looked).
    mutable bool mContextFromScene = false;
    mutable uint64_t mContextSignal = 0;
    int mCacheResets = 0;
    int mNodeEvaluations = 0;
    uint64_t mStateVersions = 0;
    /// How many compositions with another node's state are under way.
    int mDependencyDepth = 0;
    /// The scenes that keep this evaluator (`KPqxScene::GetEvaluator`, `SetEvaluator`): they
    /// forget it when it ends.
    std::vector<KPqxScene *> mKeepingScenes;
    friend class KPqxScene;
};

/// The evaluator every scene uses: the layers of the stack blended over the node's static
/// values, the limits, the pivots, the inherit type and the look-at target.
class KPqxAnimEvalClassic : public KPqxObjectOf<KPqxAnimEvalClassic, KPqxAnimEvaluator>
{
public:
    /// Object flag bit 1 set: the file writers skip the evaluator.
    KPqxAnimEvalClassic(KPqxSdkManager *pManager, const char *pName);
    ~KPqxAnimEvalClassic() override;

    /// The local translation, rotation and scaling: the properties, the layers, the limits.
    void ComputeLocalTRS(KPqxNodeEvalState &pState, KPqxNode &pNode, KTime pTime, KPqxAnimStack *pStack);
    /// The first layer replaces the values with its curve nodes' (kept in the state); a later
    /// one blends into them.
    void EvaluateLayerTRS(KPqxNodeEvalState &pState, KPqxNode &pNode, KPqxVector4 &t, KPqxVector4 &r,
                          KPqxVector4 &s, KTime pTime, KPqxAnimLayer &pLayer, bool pBlend);
    /// Kinds of `EvaluateAndBlendLayer`.
    enum EBlendKind : int
    {
        eBlendNumbers,
        eBlendRotation,
        eBlendScaling
    };
    /// Blends the layer's curve node of the property into the values; nothing without one.
    void EvaluateAndBlendLayer(double *pValues, int pCount, const KPqxProperty &pProperty,
                               const KPqxNodeEvalState *pState, KTime pTime, KPqxAnimLayer &pLayer, EBlendKind pKind);
    /// mode 0 additive v + w·x, 1 override w·x, 2 passthrough w·x + (1 − w)·v.
    static void BlendNumbers(double *pValues, int pCount, const double *pLayer, int pMode, double w);
    /// Accumulation 0 multiplies absolute values, 1 blends as numbers.
    static void BlendScaling(double *pValues, int pCount, const double *pLayer, int pMode, int pAccumulation,
                             double w);
    /// Accumulation 1 by channel (as numbers), 0 by layer (through quaternions in the order).
    static void BlendRotation(double *pValues, int pCount, const double *pLayer, int pMode, int pAccumulation,
                              double w, int pRotationOrder);
    /// The global transform from the parent's, the pivots, the inherit type and the target.
    void ComputeGlobalTransform(KPqxNodeEvalState &pState, KPqxNode &pNode, KTime pTime, int pPivotSet,
                                bool pApplyTarget);
    /// The global transform combined with the parent's inverse: local · parent global = global,
    /// written into pLocal; the global transform itself for a state without parent.
    void ComputeLocalTransform(const KPqxNodeEvalState &pState, KPqxAffineMatrix &pLocal);
    /// How many computations took the state's record of what stands still: for tests.
    int GetSteadyComputationCount() const { return mSteadyComputations; }

protected:
    void Destruct(bool pRecursive, bool pDependents) override;
    const KPqxAffineMatrix &LocalTransformOf(KPqxNodeEvalState &pState) override;
    void EvaluateNodeTransform(KPqxNodeEvalState &pState, KPqxNode &pNode, KTime pTime, KPqxAnimStack *pStack,
                               int pPivotSet, bool pApplyTarget) override;
    void EvaluatePropertyValue(KPqxAnimCurveNode &pHolder, const KPqxProperty &pProperty, KTime pTime,
                               KPqxAnimStack *pStack) override;
    bool ComputeFromSteady(KPqxNodeEvalState &pState, KTime pTime, const KPqxNodeEvalState *pParentState,
                           bool pParentCurrent) override;

private:
    /// Room for the count in the buffer, which only grows; false on short memory.
    static bool Reserve(double *&pBuffer, int &pCapacity, int pCount);
    /// The stack's layers in order, kept while no connection changes.
    const KPqxArray<KPqxAnimLayer *> &LayersOf(const KPqxAnimStack &pStack);
    /// The "Mute" value of the layer at that index of the list `LayersOf` gave last.
    bool IsLayerMuted(int pIndex) const;
    /// The curve node's channel count, and for the first three channels their value records
    /// and first curves.
    static void ListChannels(KPqxNodeEvalState::Channels &pListed, const KPqxAnimCurveNode *pCurveNode);
    /// Notes in the state the lines its computation read outside it, for the read-ahead.
    static void NoteReadAhead(KPqxNodeEvalState &pState, const KPqxNode &pNode);
    /// Notes the node's value records in the state when they and the node's and transform
    /// data's first lines are all its computation read (see `mFirstRecord`), dropping the
    /// state's list; false, with nothing noted, otherwise.
    static bool NoteRecords(KPqxNodeEvalState &pState, const KPqxNode &pNode);
    /// The state at another time from its record of what stands still (see
    /// `KPqxNodeEvalState::Steady`), when that record still answers for the stack, pivot set
    /// and target flag and the parent's 3x3 part is the one noted; false otherwise, with
    /// nothing of the state written.
    bool RecomputeSteady(KPqxNodeEvalState &pState, KTime pTime, const KPqxAnimStack *pStack, int pPivotSet,
                         bool pApplyTarget);
    /// The sampling and composition of `RecomputeSteady` with the parent's state found (see
    /// `ComputeFromSteady`).
    bool ComposeSteady(KPqxNodeEvalState &pState, KTime pTime, const KPqxNodeEvalState *pParentState,
                       bool pParentCurrent);
    /// After a whole computation begun at change signal pSignal: the state's record of what
    /// stands still, made when nothing but the translation's curves in the first layer depend
    /// on the time, dropped otherwise; whether it was made.
    bool NoteSteady(KPqxNodeEvalState &pState, KPqxNode &pNode, KTime pTime, KPqxAnimStack *pStack, int pPivotSet,
                    bool pApplyTarget, uint64_t pSignal);
    /// The record's read-ahead list for a computation from it.
    void NoteSteadyReadAhead(KPqxNodeEvalState::Steady &pSteady, const KPqxNode &pNode);

    /// The inverse of a parent's global transform that each child's local transform is composed
    /// with, kept for the last parent transform met and matched by its bits (siblings are mostly
    /// evaluated one after another). Its rotation and scale parts are kept in its state.
    struct ParentParts
    {
        KPqxAffineMatrix mGlobal;
        KPqxAffineMatrix mInverse;
        bool mHasInverse = false;
    };
    /// The parts, noted for this transform (the previous ones dropped unless they were its own).
    ParentParts &NoteParent(const KPqxAffineMatrix &pGlobal);
    ParentParts mParentParts;

    KPqxArray<KPqxAnimLayer *> mLayers;
    const KPqxAnimStack *mLayersStack = nullptr;
    uint64_t mLayersSignal = 0;
    /// The layers' "Mute" value records at page layout mLayersLayout (0: none found).
    KPqxArray<const KPqxPropertyValue *> mLayerMutes;
    uint64_t mLayersLayout = 0;

    int mSteadyComputations = 0;
    /// The key index the last sampling from a record computed: the curves of a scene often
    /// share their key times.
    KFCurveSegmentIndex mSampleIndex;
    /// The pivot offset the last `ComputeGlobalTransform` added to the local translation.
    double mPivotOffset[3] = {};
    double *mValues = nullptr;
    int mValueCapacity = 0;
    double *mLayerValues = nullptr;
    int mLayerCapacity = 0;
};

} // namespace pqxsdk_2012_0
