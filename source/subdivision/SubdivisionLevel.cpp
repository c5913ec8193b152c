/*
 * Supplies the base behaviour of a subdivision level, whose working implementation is
 * XSubdivisionLevel. Creation and the two link accessors are routed to that class, while most
 * other operations throw here because a concrete level has to override them. The UV creation
 * switch is one process-wide flag, shared by all levels rather than stored in each.
 */
#include "SubdivisionLevel.h"

#include "subdivision/XSubdivisionLevel.h"

namespace kalvex {

namespace {

// Whether new levels receive texture coordinates. GUI thread only, like all level work.
bool s_bUVCreation = true;

} // namespace

SubdivisionLevel::SubdivisionLevel(FaceType eType) : Mesh(eType)
{
}

SubdivisionLevel::~SubdivisionLevel() = default;

Node *SubdivisionLevel::CreateInstances(unsigned iCount)
{
    // Asking the base class for instances goes to the concrete class, since a plain base object
    // would throw on most calls.
    return XSubdivisionLevel::CreateInstances(iCount);
}

void SubdivisionLevel::SetUVCreation(bool bCreate)
{
    s_bUVCreation = bCreate;
}

bool SubdivisionLevel::UVCreation()
{
    return s_bUVCreation;
}

// The two link accessors answer for the concrete level only; any other implementation has
// no chain and answers none.
SubdivisionLevel *SubdivisionLevel::NextLevel()
{
    XSubdivisionLevel *pLevel = dynamic_cast<XSubdivisionLevel *>(this);
    // Passing false keeps this a lookup that creates no level. It still runs the benchmark check
    // in XSubdivisionLevel::NextLevel, which can turn the level messages off.
    return pLevel ? pLevel->NextLevel(false) : nullptr;
}

SubdivisionLevel *SubdivisionLevel::PrevLevel()
{
    XSubdivisionLevel *pLevel = dynamic_cast<XSubdivisionLevel *>(this);
    return pLevel ? pLevel->m_pPrevLevel.Value() : nullptr;
}

unsigned SubdivisionLevel::Index() const
{
    // No return follows, so this relies on ThrowNotOverridden not coming back.
    ThrowNotOverridden("kalvex::SubdivisionLevel::Index");
}

unsigned SubdivisionLevel::TotalFaceCount() const
{
    ThrowNotOverridden("kalvex::SubdivisionLevel::TotalFaceCount");
}

SubdivisionLevel *SubdivisionLevel::Subdivide(bool, bool, bool)
{
    ThrowNotOverridden("kalvex::SubdivisionLevel::Subdivide");
}

void SubdivisionLevel::CopyTo(SubdivisionLevel *) const
{
    ThrowNotOverridden("kalvex::SubdivisionLevel::CopyTo");
}

void SubdivisionLevel::ApplyChanges(bool)
{
    ThrowNotOverridden("kalvex::SubdivisionLevel::ApplyChanges");
}

void SubdivisionLevel::RecreateUVs(bool)
{
    ThrowNotOverridden("kalvex::SubdivisionLevel::RecreateUVs");
}

// Unlike its neighbours this does nothing instead of throwing, so a level without its own check
// can still be asked.
void SubdivisionLevel::CheckLatticer(unsigned, unsigned) const
{
}

void SubdivisionLevel::ConvertToRelative()
{
    ThrowNotOverridden("kalvex::SubdivisionLevel::ConvertToRelative");
}

void SubdivisionLevel::ConvertToAbsolute()
{
    ThrowNotOverridden("kalvex::SubdivisionLevel::ConvertToAbsolute");
}

kalvex::Geometry *SubdivisionLevel::Geometry() const
{
    ThrowNotOverridden("kalvex::SubdivisionLevel::Geometry");
}

} // namespace kalvex
