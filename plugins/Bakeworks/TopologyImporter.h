#pragma once
// The detail transfer that an imported mesh of another topology goes through.

#include "AttributeTransfer.h"

namespace kalvex {

/// Puts a newly imported mesh of another face layout in the place of the active object while
/// keeping its sculpted detail: its "Import" gate transfers the detail of "Source" (the object)
/// onto "Target" (the imported mesh), gives the target the source's name and material, and
/// replaces the source by the target as one undoable step. The settings a user chooses are
/// remembered for the next import. The source, level and target choices are hidden: the
/// creator sets them.
/// Thread-safety: GUI thread only.
class TopologyImporter : public AttributeTransfer
{
    KALVEX_DECLARE_CLASS(TopologyImporter)

public:
    TopologyImporter();

    /// The transfer's own finish, then the target takes the source's name and material and
    /// the remembered settings take the node's.
    void Finish() override;
    /// The "Import" gate only: the transfer, then the replacement (only when the transfer ran:
    /// a question the user declined leaves the old geometry in place).
    void OnNodeEvent(const Attribute &cAttribute, NodeEventType eType) override;
};

} // namespace kalvex
