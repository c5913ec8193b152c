#pragma once
// One kind of map an extraction produces.

#include "AttributeFilename.h"
#include "AttributeInstance.h"
#include "Node.h"

namespace kalvex {

/// Takes part in an extraction only while "enabled" is true (false after construction).
/// Thread-safety: GUI thread only.
class Component : public virtual Node
{
    KALVEX_DECLARE_CLASS(Component)

public:
    Component();
    ~Component() override;

    AttributeInstance<bool> m_bEnabled{this, QStringLiteral("enabled"), false};
};

/// The component that writes a map of displacement vectors to the file "targetfilename".
class VectorDisplacementMap : public Component
{
    KALVEX_DECLARE_CLASS(VectorDisplacementMap)

public:
    VectorDisplacementMap();
    ~VectorDisplacementMap() override;

    AttributeFilename m_sTargetFileName{this, QStringLiteral("targetfilename"), false};
};

} // namespace kalvex
