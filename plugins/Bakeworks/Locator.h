#pragma once
// The part of an extraction that finds, for one target location, the matching point on
// the source meshes.

#include "Node.h"

class QWidget;

namespace kalvex {

class Mapper;
class SurfacePoint;
class TargetLocation;

/// Thread-safety: GUI thread only, except `LocateSurfacePoint`, which the run calls from
/// worker threads.
class Locator : public virtual Node
{
    KALVEX_DECLARE_CLASS(Locator)

public:
    Locator();
    Locator(const Locator &cOther);
    Locator &operator=(const Locator &cOther);
    ~Locator() override;

    /// Writes or reads the owner as a node reference, then the node's attributes.
    void Serialize(Stream &cStream) override;

    /// Called once per run before the first location is located; nothing here.
    virtual void Prepare();
    /// Fills the source point matching the target and says whether one was found; the base
    /// raises "Pure virtual function called".
    virtual bool LocateSurfacePoint(SurfacePoint &cSource, const TargetLocation &cTarget);
    /// The locator's option widget; null here.
    virtual QWidget *UserInterface();

    Mapper *m_pOwner = nullptr;
};

} // namespace kalvex
