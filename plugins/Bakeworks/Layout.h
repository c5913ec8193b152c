#pragma once
// The part of an extraction that decides which target points are visited and feeds them
// to the run.

#include "Node.h"

#include <QtCore/QVector>

class QWidget;

namespace kalvex {

class Bakeworks;
class Mapper;
class SubdivisionLevel;
class TargetLocation;

/// A layout visits the target points of one container's prepared target levels and hands
/// each to the run through the drive operations, which reach the run through the owning
/// extraction; they do nothing unless that is a running extraction.
/// Thread-safety: GUI thread only.
class Layout : public virtual Node
{
    KALVEX_DECLARE_CLASS(Layout)

public:
    Layout();
    Layout(const Layout &cOther);
    Layout &operator=(const Layout &cOther);
    ~Layout() override;

    /// Writes or reads the owner as a node reference, then the node's attributes.
    void Serialize(Stream &cStream) override;

    /// The number of target locations this layout expects to deliver in a run; 0 here.
    virtual unsigned Prepare();
    /// Visits the targets; the base raises the not-overridden error.
    virtual void ProcessSurfaces(const QVector<SubdivisionLevel *> &aTargets);
    /// The layout's option widget; null here.
    virtual QWidget *UserInterface();

    /// Queues a target location for the run.
    void ProcessSurfacePoint(const TargetLocation &cLocation);
    /// Has the run process the queued locations.
    void Flush();
    /// Announces the start of a section (for example one UV tile).
    void BeginSection();
    /// Flushes, then announces the end of the section.
    void EndSection();
    /// While on, full batches are processed on the other threads as the layout goes on
    /// handing over locations; the layout reads none of the stored values until it is off.
    void SetBatchesAhead(bool bOn);

    Bakeworks *m_pOwner = nullptr;

private:
    /// The owner as an extraction operation, or null; looked up again when the owner changes
    /// (the drive operations run once per texel).
    Mapper *OwnerOperation();
    Bakeworks *m_pCheckedOwner = nullptr;
    Mapper *m_pOwnerOperation = nullptr;
};

} // namespace kalvex
