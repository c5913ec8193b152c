#include "Layout.h"

#include "Bakeworks.h"
#include "Mapper.h"
#include "MissingOverride.h"
#include "Stream.h"

namespace kalvex {

Layout::Layout() = default;

Layout::Layout(const Layout &cOther)
    : Node(), m_pOwner(cOther.m_pOwner)
{
}

Mapper *Layout::OwnerOperation()
{
    if (m_pOwner != m_pCheckedOwner)
    {
        m_pCheckedOwner = m_pOwner;
        m_pOwnerOperation = dynamic_cast<Mapper *>(m_pOwner);
    }
    return m_pOwnerOperation;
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

// The drive operations reach the run through the owner; with no owner, or one that is not an
// extraction operation, they do nothing, and the operation ignores them while it is not running.
void Layout::ProcessSurfacePoint(const TargetLocation &cLocation)
{
    if (auto *pMapper = OwnerOperation())
        pMapper->AddLocation(cLocation);
}

void Layout::Flush()
{
    if (auto *pMapper = OwnerOperation())
        pMapper->ProcessBatch();
}

void Layout::BeginSection()
{
    if (auto *pMapper = OwnerOperation())
        pMapper->SendPhase(PhaseSectionStart);
}

void Layout::EndSection()
{
    if (auto *pMapper = OwnerOperation())
    {
        pMapper->ProcessBatch();
        pMapper->SendPhase(PhaseSectionEnd);
    }
}

void Layout::SetBatchesAhead(bool bOn)
{
    if (auto *pMapper = OwnerOperation())
        pMapper->SetBatchesAhead(bOn);
}

} // namespace kalvex
