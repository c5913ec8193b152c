#pragma once
/// \file KPqxAnimCurves.h
/// Animation curve nodes, curves and evaluators.
///
/// A curve node holds the channels of one animated property: a compound "d" whose children are
/// the channels, each a number holding the channel's current value; the curves of a channel
/// are its source objects. A curve node drives the property it is a source object of; the
/// curve nodes connected as its own source objects are its child curve nodes. The curves here
/// keep their keys as plain records in time order; evaluators answer the current values of
/// properties, not yet their values on the curves.

#include "core/memory/KPqxArray.h"
#include "core/objects/KPqxKeyRecord.h"
#include "core/objects/KPqxObject.h"
#include "core/objects/KPqxObjectOf.h"
#include "core/math/KPqxAffineMatrix.h"
#include "core/math/KPqxVector.h"
#include "core/objects/KPqxAnimCurveKey.h"
#include "animation/KFCurve.h"
#include "animation/KPqxAnimNodeResult.h"
#include "system/KTime.h"

#include <atomic>
#include <cstdint>

namespace pqxsdk_2012_0 {

class KPqxAnimCurve;
class KPqxAnimCurveKeyBase;
class KPqxAnimStack;
class KPqxFile;
class KPqxNode;
class KPqxScene;

class KPqxAnimCurveNode : public KPqxObjectOf<KPqxAnimCurveNode, KPqxObject>
{
public:
    using KPqxObjectOf::KPqxObjectOf;

    /// A curve node named after the property with one channel per component of its value:
    /// "X", "Y", "Z" for three numbers, "W" added for four, one channel named "" for a scalar;
    /// the channels take the property's current value. Made in the scene, or through the
    /// property owner's manager without one; null when it cannot be made.
    static KPqxAnimCurveNode *CreateTypedCurveNode(const KPqxProperty &pProperty, KPqxScene *pScene);

    /// Appends a channel holding the value; an invalid property when it cannot be made.
    KPqxProperty AddChannel(const char *pName, double pValue);
    int GetChannelsCount() const;
    /// The property of channel i; invalid outside the channels.
    KPqxProperty GetChannel(int pChannel) const;
    /// The channel's value as a float (the default when the channel does not exist).
    float GetChannelValue(int pChannel, float pDefault) const;
    bool SetChannelValue(int pChannel, double pValue);
    /// Each channel takes its component of the property's current value.
    void SetChannelValues(const KPqxProperty &pProperty);
    /// The first curve of the channel, null when it has none.
    KPqxAnimCurve *GetChannelCurve(int pChannel) const;
    /// A new curve in the curve node's scene (or through its manager) connected to the channel;
    /// null for a channel that does not exist or when the curve cannot be made.
    KPqxAnimCurve *CreateCurve(int pChannel);
    /// The property this curve node drives: its first destination property.
    KPqxProperty GetDrivenProperty() const { return GetDstProperty(0); }
    /// Widens the span by the keys of every curve of every channel; false when no curve has keys.
    bool GetAnimationInterval(KTimeSpan &pSpan) const;
    /// How rotation curves interpolate, 0 "OFF" to 4 "Squad"; other modes are refused (false).
    bool SetQuaternionInterpolation(int pMode);
    int GetQuaternionInterpolation() const { return mQuaternionInterpolation; }

    /// This curve node when it has the name, else the first of its child curve nodes (at any
    /// depth) that has it; null for an empty name or when none has it.
    KPqxAnimCurveNode *Find(const char *pName);
    /// The index of the channel of that name; 0 for null or "", -1 when no channel has it.
    int GetChannelIndex(const char *pChannelName) const;
    /// Curve i of the channel of the curve node that the name finds, or of this one when it
    /// finds none; null when absent.
    KPqxAnimCurve *GetCurve(int pChannel, int pCurveIndex = 0, const char *pCurveNodeName = nullptr);
    /// A new curve connected to the named channel of the curve node the name finds (this one
    /// when it finds none); null for an unknown channel or when the curve cannot be made.
    KPqxAnimCurve *CreateCurve(const char *pCurveNodeName, const char *pChannelName);

private:
    KPqxProperty GetChannelsRoot(bool pCreate);

    int mQuaternionInterpolation = 0;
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

protected:
    void Destruct(bool pRecursive, bool pDependents) override;

private:
    bool HasKey(int pIndex) const { return mCurve && pIndex >= 0 && pIndex < mCurve->GetKeyCount(); }
    void PushExtrapolation();
    bool StoreWithVersion(KPqxFile *pFile, int pKeyVersion);

    KFCurve *mCurve = nullptr;
};

/// Answers the state of the animation at a time for one animation stack, its context.
class KPqxAnimEvaluator : public KPqxObjectOf<KPqxAnimEvaluator, KPqxObject>
{
public:
    KPqxAnimEvaluator(KPqxSdkManager *pManager, const char *pName);
    /// How many evaluators of any class exist in the process: while none does, a scene knows
    /// without a search that none is among its members.
    static int GetLiveCount() { return sLiveCount.load(std::memory_order_relaxed); }

    /// The stack set, or the first stack of the evaluator's scene when none is set.
    KPqxAnimStack *GetContext() const;
    /// A change of stack resets the caches.
    void SetContext(KPqxAnimStack *pStack);
    /// Forgets every result kept: the property value handed out is ended.
    virtual void ResetCaches();
    /// How many times the caches were reset.
    int GetCacheResetCount() const { return mCacheResets; }

    /// The node's transforms at the time from its static local translation, rotation (X, Y, Z
    /// order, degrees) and scaling (w = 1), the global one the local times the parent's global.
    /// A node's results are kept per time and recomputed when the node or an ancestor changed,
    /// or when forced; the results live in the node, so a reference stays valid until the
    /// node is evaluated again (by any evaluator) or ends. The pivot set and the target flag
    /// are taken for the animated evaluation, which this one is not.
    const KPqxAffineMatrix &GetNodeGlobalTransform(KPqxNode *pNode, KTime pTime, int pPivotSet = 0,
                                                   bool pApplyTarget = false, bool pForceEval = false);
    const KPqxAffineMatrix &GetNodeLocalTransform(KPqxNode *pNode, KTime pTime, int pPivotSet = 0,
                                                  bool pApplyTarget = false, bool pForceEval = false);
    const KPqxVector4 &GetNodeLocalTranslation(KPqxNode *pNode, KTime pTime, int pPivotSet = 0,
                                               bool pApplyTarget = false, bool pForceEval = false);
    const KPqxVector4 &GetNodeLocalRotation(KPqxNode *pNode, KTime pTime, int pPivotSet = 0,
                                            bool pApplyTarget = false, bool pForceEval = false);
    const KPqxVector4 &GetNodeLocalScaling(KPqxNode *pNode, KTime pTime, int pPivotSet = 0,
                                           bool pApplyTarget = false, bool pForceEval = false);
    /// A property of the node was set: its results are recomputed when next asked for.
    void MarkOutOfDate(const KPqxNode *pNode);
    /// The property's value at the time, as a curve node whose channels hold it. The evaluator
    /// keeps it, as a source object of its own, until it is asked for another property or its
    /// caches are reset. Null for an invalid property or short memory.
    virtual KPqxAnimCurveNode *GetPropertyValue(const KPqxProperty &pProperty, KTime pTime);

protected:
    ~KPqxAnimEvaluator() override;
    void Destruct(bool pRecursive, bool pDependents) override;

private:
    static inline std::atomic<int> sLiveCount{0};

    KPqxAnimCurveNode *GetValueNode() const;

    /// One node's results for the time and pivot set it was evaluated with at last, kept in
    /// the node.
    using NodeRecord = KPqxAnimNodeResult;
    /// The node's record, brought up to date.
    const NodeRecord &Evaluate(KPqxNode *pNode, KTime pTime, int pPivotSet, bool pForceEval);
    /// The same for a parent, below a given depth of parents still to be taken; null for a
    /// node without a record.
    const NodeRecord *Evaluate(KPqxNode *pNode, KTime pTime, int pPivotSet, int pDepth);
    /// The node's record, null for a node without one. One without this evaluator's tag gets
    /// it and is to be computed afresh (pNew true).
    NodeRecord *RecordOf(KPqxNode *pNode, bool &pNew) const;
    /// True while nothing the record depends on can have changed since it was last found current.
    static bool IsCurrent(const NodeRecord &pRecord, KTime pTime, int pPivotSet);
    /// Checks the record against the node and its parent's record and recomputes it when either
    /// changed (or when forced).
    const NodeRecord &Refresh(KPqxNode *pNode, NodeRecord &pRecord, bool pNew, KTime pTime, int pPivotSet,
                              bool pForceEval, int pDepth);
    /// The record's local translation, rotation, scaling and transform from the node's
    /// properties, limits and transform cache in the pivot set.
    static void EvaluateLocal(KPqxNode &pNode, int pPivotSet, NodeRecord &pRecord);

    KPqxAnimStack *mContext = nullptr;
    int mCacheResets = 0;
    uint64_t mRecordVersions = 0;
    /// The tag on the node records this evaluator keeps: a new one at each reset, so that the
    /// records kept before count as foreign.
    uint64_t mRecordTag = NewRecordTag();
    static uint64_t NewRecordTag();
    /// The property whose value the value curve node holds.
    KPqxProperty mValueProperty;
};

class KPqxAnimEvalClassic : public KPqxObjectOf<KPqxAnimEvalClassic, KPqxAnimEvaluator>
{
public:
    using KPqxObjectOf::KPqxObjectOf;
};

} // namespace pqxsdk_2012_0
