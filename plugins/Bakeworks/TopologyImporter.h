#pragma once
// The detail transfer that an imported mesh of another topology goes through.

#include "AttributeTransfer.h"

namespace kalvex {

/// Thread-safety: GUI thread only.
class TopologyImporter : public AttributeTransfer
{
    KALVEX_DECLARE_CLASS(TopologyImporter)
};

} // namespace kalvex
