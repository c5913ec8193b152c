#pragma once
/// \file KPqxGeometries.h
/// Layer containers and geometries: meshes, patches, NURBS, lines, boundaries and subdivision surfaces.

#include "core/objects/KPqxDeformerBases.h"
#include "core/objects/KPqxObjectOf.h"
#include "geometry/KPqxNodeAttribute.h"

namespace pqxsdk_2012_0 {

class KPqxLayerContainer : public KPqxObjectOf<KPqxLayerContainer, KPqxNodeAttribute>
{
public:
    using KPqxObjectOf::KPqxObjectOf;
};

class KPqxGeometryBase : public KPqxObjectOf<KPqxGeometryBase, KPqxLayerContainer>
{
public:
    using KPqxObjectOf::KPqxObjectOf;
};

class KPqxShape : public KPqxObjectOf<KPqxShape, KPqxGeometryBase>
{
public:
    using KPqxObjectOf::KPqxObjectOf;
};

class KPqxGeometry : public KPqxObjectOf<KPqxGeometry, KPqxGeometryBase>
{
public:
    using KPqxObjectOf::KPqxObjectOf;

    /// The deformers are the geometry's sources of the deformer class, in connection order;
    /// the index of the added one, or -1 when refused.
    int AddDeformer(KPqxDeformer *pDeformer);
    /// How many deformers of the type the geometry has.
    int GetDeformerCount(KPqxDeformer::EDeformerType pType) const;
    /// The index-th deformer of the type, null when absent.
    KPqxDeformer *GetDeformer(int pIndex, KPqxDeformer::EDeformerType pType) const;
};

class KPqxMesh : public KPqxObjectOf<KPqxMesh, KPqxGeometry>
{
public:
    using KPqxObjectOf::KPqxObjectOf;
};

class KPqxPatch : public KPqxObjectOf<KPqxPatch, KPqxGeometry>
{
public:
    using KPqxObjectOf::KPqxObjectOf;
};

class KPqxNurb : public KPqxObjectOf<KPqxNurb, KPqxGeometry>
{
public:
    using KPqxObjectOf::KPqxObjectOf;
};

class KPqxNurbsSurface : public KPqxObjectOf<KPqxNurbsSurface, KPqxGeometry>
{
public:
    using KPqxObjectOf::KPqxObjectOf;
};

class KPqxNurbsCurve : public KPqxObjectOf<KPqxNurbsCurve, KPqxGeometry>
{
public:
    using KPqxObjectOf::KPqxObjectOf;
};

class KPqxLine : public KPqxObjectOf<KPqxLine, KPqxGeometry>
{
public:
    using KPqxObjectOf::KPqxObjectOf;
};

class KPqxTrimNurbsSurface : public KPqxObjectOf<KPqxTrimNurbsSurface, KPqxGeometry>
{
public:
    using KPqxObjectOf::KPqxObjectOf;
};

class KPqxBoundary : public KPqxObjectOf<KPqxBoundary, KPqxGeometry>
{
public:
    using KPqxObjectOf::KPqxObjectOf;
};

class KPqxProceduralGeometry : public KPqxObjectOf<KPqxProceduralGeometry, KPqxGeometry>
{
public:
    using KPqxObjectOf::KPqxObjectOf;
};

class KPqxSubdiv : public KPqxObjectOf<KPqxSubdiv, KPqxGeometry>
{
public:
    using KPqxObjectOf::KPqxObjectOf;
};

} // namespace pqxsdk_2012_0
