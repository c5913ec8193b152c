#pragma once
/// \file KPqxProceduralGeometry.h
/// A geometry whose definition is procedural: it holds nothing of its own, only the
/// geometry's content and the properties it is given.

#include "geometry/KPqxGeometries.h"

namespace pqxsdk_2012_0 {

class KPqxProceduralGeometry : public KPqxObjectOf<KPqxProceduralGeometry, KPqxGeometry>
{
public:
    using KPqxObjectOf::KPqxObjectOf;

protected:
    ~KPqxProceduralGeometry() override = default;
};

} // namespace pqxsdk_2012_0
