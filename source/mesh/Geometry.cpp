/*
 * Gives the geometry interface its base behaviour. Level lookups and the active level are passed
 * to XGeometry when a run-time cast finds that the object is one; for any other class the lookups
 * yield null and the active level lives in the attribute held here. Of the other operations, some
 * answer with a neutral zero, false or null, and some end in ThrowNotOverridden, so a subclass
 * must supply those before they are called.
 */
#include "Geometry.h"

#include "SubdivisionLevel.h"
#include "mesh/XGeometry.h"
#include "subdivision/XSubdivisionLevel.h"

#include <QtCore/QCoreApplication>

namespace kalvex {

namespace {

/// The concrete geometry behind the interface, or null for any other implementation: the
/// interface's level accessors serve the concrete geometry only.
XGeometry *Concrete(const Geometry *pGeometry)
{
    // The const is cast away so that the const accessors can share this helper. While the base
    // constructor or destructor runs the cast yields null, as the object is then no XGeometry.
    return dynamic_cast<XGeometry *>(const_cast<Geometry *>(pGeometry));
}

} // namespace

Geometry::Geometry() : m_pActiveLevel(this, QStringLiteral("Active Level"))
{
    m_pActiveLevel.SetName(QCoreApplication::translate("kalvex::XGeometry", "Active Level"));
    m_pActiveLevel.SetValue(nullptr, Attribute::tfSilent);
}

Geometry::~Geometry() = default;

Node *Geometry::CreateInstances(unsigned iCount)
{
    return CreateInstancesOf<XGeometry>(iCount);
}

unsigned Geometry::LevelCount() const
{
    return 0;
}

SubdivisionLevel *Geometry::LowestLevel() const
{
    XGeometry *pConcrete = Concrete(this);
    return pConcrete ? pConcrete->GetLowestLevel() : nullptr;
}

SubdivisionLevel *Geometry::HighestLevel() const
{
    XGeometry *pConcrete = Concrete(this);
    return pConcrete ? pConcrete->GetHighestLevel() : nullptr;
}

SubdivisionLevel *Geometry::Level(unsigned iIndex) const
{
    XGeometry *pConcrete = Concrete(this);
    return pConcrete ? pConcrete->GetLevel(iIndex) : nullptr;
}

void Geometry::AddLevel(SubdivisionLevel *, bool)
{
    ThrowNotOverridden("kalvex::Geometry::AddLevel");
}

bool Geometry::RemoveHighestLevel()
{
    return false;
}

SubdivisionLevel *Geometry::ActiveLevel() const
{
    // Must read from the same place SetActiveLevel writes to: an XGeometry keeps its own active
    // level, and the attribute here stays unused for it.
    XGeometry *pConcrete = Concrete(this);
    return pConcrete ? pConcrete->GetActiveLevel() : m_pActiveLevel.Value();
}

bool Geometry::ChangeActiveLevel(const SubdivisionLevel *)
{
    return false;
}

unsigned Geometry::LayerCount() const
{
    // No return statement follows, so this call must not come back.
    ThrowNotOverridden("kalvex::Geometry::LayerCount");
}

LayerMeshData *Geometry::LayerData(unsigned, const SubdivisionLevel *) const
{
    return nullptr;
}

LayerMeshData *Geometry::LayerData(const QString &) const
{
    ThrowNotOverridden("kalvex::Geometry::LayerData");
}

kalvex::Material *Geometry::Material() const
{
    ThrowNotOverridden("kalvex::Geometry::Material");
}

void Geometry::SetMaterial(kalvex::Material *)
{
    ThrowNotOverridden("kalvex::Geometry::SetMaterial");
}

kalvex::Material *Geometry::MaterialOverride() const
{
    ThrowNotOverridden("kalvex::Geometry::MaterialOverride");
}

void Geometry::SetMaterialOverride(kalvex::Material *)
{
    ThrowNotOverridden("kalvex::Geometry::SetMaterialOverride");
}

void Geometry::SetActiveLevel(SubdivisionLevel *pLevel)
{
    // A level that is not an XSubdivisionLevel reaches the concrete geometry as null, just as a
    // null pLevel does.
    if (XGeometry *pConcrete = Concrete(this))
        pConcrete->SetActiveLevel(dynamic_cast<XSubdivisionLevel *>(pLevel));
    else
        m_pActiveLevel.SetValue(pLevel, Attribute::tfSilent);
}

int Geometry::GeometryID() const
{
    ThrowNotOverridden("kalvex::Geometry::GeometryID");
}

void Geometry::ImportUVs(const Geometry *, MatchMode, float)
{
    ThrowNotOverridden("kalvex::Geometry::ImportUVs");
}

} // namespace kalvex
