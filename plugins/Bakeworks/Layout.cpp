#include "Layout.h"

#include "Mapper.h"
#include "MissingOverride.h"
#include "Stream.h"

namespace kalvex {

Layout::Layout() = default;

Layout::Layout(const Layout &cOther)
    : Node(), m_pOwner(cOther.m_pOwner)
{
}

Layout &Layout::operator=(const Layout &cOther)
{
    m_pOwner = cOther.m_pOwner;
    return *this;
}

Layout::~Layout() = default;

void Layout::Serialize(Stream &cStream)
{
    cStream == m_pOwner;
    Node::Serialize(cStream);
}

unsigned Layout::Prepare()
{
    return 0;
}

void Layout::ProcessSurfaces(const QVector<SubdivisionLevel *> &)
{
    RaiseNotOverridden("Layout::ProcessSurfaces", *this, "plugins/Bakeworks/Layout", __LINE__);
}

QWidget *Layout::UserInterface()
{
    return nullptr;
}

Mapper *Layout::Run() const
{
    return dynamic_cast<Mapper *>(m_pOwner);
}

// The extraction keeps no location queue and runs no batches yet, so a point handed over
// is dropped whoever the owner is; the owner is checked first so that a foreign
// extraction is never driven.
void Layout::ProcessSurfacePoint(const TargetLocation &)
{
    if (!Run())
        return;
}

void Layout::Flush()
{
    if (!Run())
        return;
}

void Layout::BeginSection()
{
    if (!Run())
        return;
}

void Layout::EndSection()
{
    if (!Run())
        return;
    Flush();
}

} // namespace kalvex
