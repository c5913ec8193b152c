#pragma once
// The extraction that keeps the target list and the target mode.

#include "Bakeworks.h"

namespace kalvex {

/// Registered with its class version; behaves as the interface until its lists are built.
/// Thread-safety: GUI thread only.
class Info : public Bakeworks
{
    KALVEX_DECLARE_CLASS(Info)
};

} // namespace kalvex
