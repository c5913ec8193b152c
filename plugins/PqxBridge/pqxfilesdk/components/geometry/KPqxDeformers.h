#pragma once
/// \file KPqxDeformers.h
/// Skins, blend shapes, vertex-cache deformers, their parts, and weighted maps of geometry.

#include "core/objects/KPqxDeformerBases.h"
#include "core/objects/KPqxObject.h"
#include "core/objects/KPqxObjectOf.h"

namespace pqxsdk_2012_0 {

class KPqxGeometryWeightedMap : public KPqxObjectOf<KPqxGeometryWeightedMap, KPqxObject>
{
public:
    using KPqxObjectOf::KPqxObjectOf;
};

class KPqxSkin : public KPqxObjectOf<KPqxSkin, KPqxDeformer>
{
public:
    using KPqxObjectOf::KPqxObjectOf;

    EDeformerType GetDeformerType() const override { return eSkin; }
};

class KPqxBlendShape : public KPqxObjectOf<KPqxBlendShape, KPqxDeformer>
{
public:
    using KPqxObjectOf::KPqxObjectOf;

    EDeformerType GetDeformerType() const override { return eBlendShape; }
};

class KPqxVertexCacheDeformer : public KPqxObjectOf<KPqxVertexCacheDeformer, KPqxDeformer>
{
public:
    using KPqxObjectOf::KPqxObjectOf;

    EDeformerType GetDeformerType() const override { return eVertexCache; }
};

class KPqxCluster : public KPqxObjectOf<KPqxCluster, KPqxSubDeformer>
{
public:
    using KPqxObjectOf::KPqxObjectOf;

    ESubDeformerType GetSubDeformerType() const override { return eCluster; }
};

class KPqxBlendShapeChannel : public KPqxObjectOf<KPqxBlendShapeChannel, KPqxSubDeformer>
{
public:
    using KPqxObjectOf::KPqxObjectOf;

    ESubDeformerType GetSubDeformerType() const override { return eBlendShapeChannel; }
};

} // namespace pqxsdk_2012_0
