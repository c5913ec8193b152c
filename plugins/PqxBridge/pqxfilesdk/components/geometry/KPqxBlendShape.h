#pragma once
/// \file KPqxBlendShape.h
/// Blend shapes: the deformer that pulls a geometry towards target shapes, and its channels.
/// A blend shape is a source of its geometry, its channels are its sources, and a channel's
/// target shapes are the channel's sources; each side finds its owner as its first destination
/// of the owner's class.

#include "core/memory/KPqxArray.h"
#include "core/objects/KPqxDeformerBases.h"
#include "core/objects/KPqxObjectOf.h"

namespace pqxsdk_2012_0 {

class KPqxBlendShapeChannel;
class KPqxGeometry;
class KPqxShape;

class KPqxBlendShape : public KPqxObjectOf<KPqxBlendShape, KPqxDeformer>
{
public:
    using KPqxObjectOf::KPqxObjectOf;

    EDeformerType GetDeformerType() const override { return eBlendShape; }
    /// "Deformer".
    KStringList GetTypeFlags() const override;
    /// Lets go of its own channels, takes the object's copy, then a new copy of each of the
    /// other's channels (with new target shapes), in order.
    KPqxObject &Copy(const KPqxObject &pOther) override;

    /// Connects the channel as a source; false for null or when refused.
    bool AddBlendShapeChannel(KPqxBlendShapeChannel *pChannel);
    /// The channel when it was one of ours and is now disconnected, else null.
    KPqxBlendShapeChannel *RemoveBlendShapeChannel(KPqxBlendShapeChannel *pChannel);
    int GetBlendShapeChannelCount() const;
    /// Null out of range.
    KPqxBlendShapeChannel *GetBlendShapeChannel(int pIndex) const;

    /// The index-th geometry the blend shape deforms, or null.
    KPqxGeometry *GetGeometry(int pIndex = 0) const;
    /// Makes the geometry the blend shape's only one; null only disconnects. True at once when
    /// it is already the first one.
    bool SetGeometry(KPqxGeometry *pGeometry);
};

/// "DeformPercent" says how far the channel is applied; each target shape has a full weight,
/// the percentage at which it is reached, kept in target order.
class KPqxBlendShapeChannel : public KPqxObjectOf<KPqxBlendShapeChannel, KPqxSubDeformer>
{
public:
    using KPqxObjectOf::KPqxObjectOf;

    /// The full weight of a target that is reached at full strength.
    static constexpr double cFullWeight = 100.0;

    ESubDeformerType GetSubDeformerType() const override { return eBlendShapeChannel; }
    /// "SubDeformer".
    KStringList GetTypeFlags() const override;
    /// "DeformPercent", animatable and animated, 0.0 when forced or new.
    bool ConstructProperties(bool pForceSet) override;
    /// The base step, then the channel starts empty: no targets, no weights, 0 percent.
    bool Construct(const KPqxObject *pFrom) override;
    /// Starts empty, takes the object's copy and the percent, then a new copy of each of the
    /// other's targets with its full weight; the other channel ends as it was.
    KPqxObject &Copy(const KPqxObject &pOther) override;

    /// The index-th blend shape the channel belongs to, or null.
    KPqxBlendShape *GetBlendShapeDeformer(int pIndex = 0) const;
    /// Makes the blend shape the channel's only one; null only disconnects. True at once when
    /// it is already the first one.
    bool SetBlendShapeDeformer(KPqxBlendShape *pBlendShape);

    /// Appends the weight and connects the shape; false (and no weight kept) for null, without
    /// memory or when the connection is refused.
    bool AddTargetShape(KPqxShape *pShape, double pFullWeight = cFullWeight);
    /// Drops the shape's weight (later ones move down) and disconnects it; null and no change
    /// for a shape that is not a target.
    KPqxShape *RemoveTargetShape(KPqxShape *pShape);
    int GetTargetShapeCount() const;
    /// Null out of range.
    KPqxShape *GetTargetShape(int pIndex) const;
    /// The last index whose target is the shape, -1 when none.
    int GetTargetShapeIndex(const KPqxShape *pShape) const;
    /// The first weight, null when there is none.
    double *GetTargetShapeFullWeights() const { return mFullWeights.GetCount() > 0 ? mFullWeights.GetArray() : nullptr; }
    int GetFullWeightsCount() const { return mFullWeights.GetCount(); }
    /// Exactly the count of weights: new ones 0.0, a smaller count cuts.
    void SetFullWeightsCount(int pCount);

    KPqxTypedProperty<double, ePqxDouble> DeformPercent;

private:
    void ClearChannel();

    KPqxArray<double> mFullWeights;
};

} // namespace pqxsdk_2012_0
