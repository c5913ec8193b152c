#pragma once
// The locator that finds the source point through the subdivision of the target.

#include "Locator.h"

namespace kalvex {

/// Registered under the locate method "Subdivision". Thread-safety: as `Locator`.
class SubdivisionLocator : public Locator
{
    KALVEX_DECLARE_CLASS(SubdivisionLocator)
};

} // namespace kalvex
