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
#include "system/KTime.h"

#include <cstdint>
#include <unordered_map>

namespace pqxsdk_2012_0 {

class KPqxAnimCurve;
class KPqxAnimCurveKeyBase;
class KPqxAnimStack;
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

class KPqxAnimCurveBase : public KPqxObjectOf<KPqxAnimCurveBase, KPqxObject>
{
public:
    using KPqxObjectOf::KPqxObjectOf;
};

/// A curve of keys in time order. Its key operations are those the concrete curve supplies.
class KPqxAnimCurve : public KPqxObjectOf<KPqxAnimCurve, KPqxAnimCurveBase>
{
public:
    using KPqxObjectOf::KPqxObjectOf;

    /// Room for the count of keys; the key count does not change. False when memory is short.
    virtual bool ResizeKeyBuffer(int) { return false; }
    /// Brackets a series of key changes; brackets nest.
    virtual void KeyModifyBegin() {}
    virtual void KeyModifyEnd() {}
    /// Adds the key at the time, or gives its settings to the key already at that time; answers
    /// the key's index, -1 when it cannot be added.
    virtual int KeyAdd(KTime, const KPqxAnimCurveKeyBase &) { return -1; }
    virtual int KeyGetCount() const { return 0; }
    /// Key i's time and value; 0 outside the keys.
    virtual KTime KeyGetTime(int) const { return KTime(); }
    virtual float KeyGetValue(int) const { return 0.0f; }
    /// The times of the first and last key; false without keys.
    virtual bool GetTimeInterval(KTimeSpan &) const { return false; }
};

class KPqxAnimCurveKFCurve : public KPqxObjectOf<KPqxAnimCurveKFCurve, KPqxAnimCurve>
{
public:
    using KPqxObjectOf::KPqxObjectOf;

    bool ResizeKeyBuffer(int pCount) override;
    void KeyModifyBegin() override { ++mModifyDepth; }
    void KeyModifyEnd() override
    {
        if (mModifyDepth > 0)
            --mModifyDepth;
    }
    int KeyAdd(KTime pTime, const KPqxAnimCurveKeyBase &pKey) override;
    int KeyGetCount() const override { return mKeys.GetCount(); }
    KTime KeyGetTime(int pIndex) const override;
    float KeyGetValue(int pIndex) const override;
    bool GetTimeInterval(KTimeSpan &pSpan) const override;

    /// How many key-modify brackets are open.
    int GetKeyModifyDepth() const { return mModifyDepth; }

protected:
    void Destruct(bool pRecursive, bool pDependents) override;

private:
    KPqxArray<KPqxKeyRecord> mKeys;
    int mModifyDepth = 0;
};

/// Answers the state of the animation at a time for one animation stack, its context.
class KPqxAnimEvaluator : public KPqxObjectOf<KPqxAnimEvaluator, KPqxObject>
{
public:
    using KPqxObjectOf::KPqxObjectOf;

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
    /// or when forced; a reference stays valid until the node is evaluated again. The pivot set
    /// and the target flag are taken for the animated evaluation, which this one is not.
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
    void Destruct(bool pRecursive, bool pDependents) override;

private:
    KPqxAnimCurveNode *GetValueNode() const;

    /// One node's results for the time and pivot set it was evaluated with at last.
    struct NodeRecord
    {
        KTime mTime;
        uint32_t mChangeCount = 0;
        int mPivotSet = 0;
        bool mOutOfDate = false;
        KPqxVector4 mTranslation, mRotation, mScaling;
        KPqxAffineMatrix mLocal, mGlobal;
    };
    /// The node's record, brought up to date.
    const NodeRecord &Evaluate(KPqxNode *pNode, KTime pTime, int pPivotSet, bool pForceEval);
    /// The same below a given depth of parents still to be taken.
    const NodeRecord &Evaluate(KPqxNode *pNode, uint64_t pSerial, KTime pTime, int pPivotSet, bool pForceEval,
                               int pDepth);
    /// The record's local translation, rotation, scaling and transform from the node's
    /// properties, limits and transform cache in the pivot set.
    static void EvaluateLocal(KPqxNode &pNode, int pPivotSet, NodeRecord &pRecord);

    KPqxAnimStack *mContext = nullptr;
    int mCacheResets = 0;
    /// By the node's serial, which no later object gets.
    std::unordered_map<uint64_t, NodeRecord> mNodeRecords;
    /// The property whose value the value curve node holds.
    KPqxProperty mValueProperty;
};

class KPqxAnimEvalClassic : public KPqxObjectOf<KPqxAnimEvalClassic, KPqxAnimEvaluator>
{
public:
    using KPqxObjectOf::KPqxObjectOf;
};

} // namespace pqxsdk_2012_0
