#pragma once
/// \file KPqxAnimCurves.h
/// Animation curve nodes, curves and evaluators.
///
/// A curve node holds the channels of one animated property: a compound "d" whose children are
/// the channels, each a number holding the channel's current value; the curves of a channel
/// are its source objects. A curve node drives the property it is a source object of; the
/// curve nodes connected as its own source objects are its child curve nodes.

#include "core/objects/KPqxObject.h"
#include "core/objects/KPqxObjectOf.h"
#include "system/KPqxAnimKeyHooks.h"
#include "system/KTime.h"

namespace pqxsdk_2012_0 {

class KPqxAnimCurve;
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
};

class KPqxAnimCurveBase : public KPqxObjectOf<KPqxAnimCurveBase, KPqxObject>
{
public:
    using KPqxObjectOf::KPqxObjectOf;
};

class KPqxAnimCurve : public KPqxObjectOf<KPqxAnimCurve, KPqxAnimCurveBase>
{
public:
    using KPqxObjectOf::KPqxObjectOf;

    /// The times of the first and last key; false without keys.
    virtual bool GetTimeInterval(KTimeSpan &) const { return false; }
};

class KPqxAnimCurveKFCurve : public KPqxObjectOf<KPqxAnimCurveKFCurve, KPqxAnimCurve>
{
public:
    using KPqxObjectOf::KPqxObjectOf;
};

class KPqxAnimEvaluator : public KPqxObjectOf<KPqxAnimEvaluator, KPqxObject>
{
public:
    using KPqxObjectOf::KPqxObjectOf;
};

class KPqxAnimEvalClassic : public KPqxObjectOf<KPqxAnimEvalClassic, KPqxAnimEvaluator>
{
public:
    using KPqxObjectOf::KPqxObjectOf;
};

/// The key object's make, copy and end, which the registration installs as the key hooks. Keys
/// carry no objects yet: make and copy answer null, ending does nothing.
KPqxAnimKeyObject *KPqxAnimKeyCreate(void *pKeyHandle, const void *pArguments);
KPqxAnimKeyObject *KPqxAnimKeyClone(const KPqxAnimKeyObject *pKey);
void KPqxAnimKeyDestroy(KPqxAnimKeyObject *pKey);

} // namespace pqxsdk_2012_0
