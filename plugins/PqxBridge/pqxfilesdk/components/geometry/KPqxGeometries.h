#pragma once
/// \file KPqxGeometries.h
/// Layer containers and geometries: meshes, patches, NURBS, lines, boundaries and subdivision surfaces.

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
