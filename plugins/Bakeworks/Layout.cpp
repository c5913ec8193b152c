#include "Layout.h"

#include "Bakeworks.h"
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

// The extraction keeps no location queue and runs no batches yet, so these hand nothing to
// any owner; with a missing owner, or one that is not a running extraction, they will keep
// doing nothing.
void Layout::ProcessSurfacePoint(const TargetLocation &)
{
}

void Layout::Flush()
{
}

void Layout::BeginSection()
{
}

void Layout::EndSection()
{
    Flush();
}

} // namespace kalvex
