/*
 * Gives locators their common base: an owner pointer that is copied and serialized, a preparation
 * step that does nothing, and a location call that raises unless a derived class overrides it.
 */
#include "Locator.h"

#include "Mapper.h"
#include "MissingOverride.h"
#include "Stream.h"

namespace kalvex {

Locator::Locator() = default;

// The node part starts out default-constructed; just the owner is taken over.
Locator::Locator(const Locator &cOther)
    : Node(), m_pOwner(cOther.m_pOwner)
{
}

Locator &Locator::operator=(const Locator &cOther)
{
    m_pOwner = cOther.m_pOwner;
    return *this;
}

Locator::~Locator() = default;

void Locator::Serialize(Stream &cStream)
{
    cStream == m_pOwner;
    Node::Serialize(cStream);
}

void Locator::Prepare()
{
}

bool Locator::LocateSurfacePoint(SurfacePoint &, const TargetLocation &)
{
    RaisePureVirtualCalled("Locator::LocateSurfacePoint", "plugins/Bakeworks/Locator", __LINE__);
}

QWidget *Locator::UserInterface()
{
    return nullptr;
}

} // namespace kalvex
