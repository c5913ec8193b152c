#pragma once
// The phases of an extraction run, announced to the enabled components and their utilizers.

#include <cstdint>

namespace kalvex {

enum PhaseEventType : int32_t
{
    PhaseSectionStart = 0, ///< the layout begins a section, for example one UV tile
    PhaseSectionEnd = 1,   ///< the layout ends a section, after its queued locations are done
    PhaseLocateStart = 2,  ///< a batch of queued locations is about to be located
    PhaseProcessStart = 3, ///< the batch is located; its values are about to be computed
    PhaseProcessEnd = 4    ///< the batch's values are computed and stored
};

} // namespace kalvex
