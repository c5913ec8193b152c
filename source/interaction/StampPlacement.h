#pragma once
// The values one stroke step shares between its hits while it places the overlay stamp:
// the stamp sizing mode, the dab size, the seven random draws, the offset axes and the
// re-pick picker; and the small formulas of the placement.
// Thread-safety: GUI thread only.

#include "PickerLS.h"
#include "Vector.h"
#include "interaction/GUIInterface.h"

namespace GUI {

/// The largest value of one draw.
constexpr float s_fDrawRange = 32767.0f;

/// One draw of the C library's generator scaled to 0 to 32767, whatever its own range; every
/// random number of a stroke step comes from here, in the step's order, so that a seed given
/// to `srand` repeats a stroke.
int DrawStampRandom();

/// 2 to the power ((r / 32767 × 2 − 1) × amount): 1 for an amount of 0; from ½ to 2 for an
/// amount of 1 as r runs from 0 to 32767.
float JitterFactor(float fDraw, float fAmount);

/// The tangent frame from a direction d and the normal n: V = d × n, normalised; U = n × V.
void FrameFromDirection(const kalvex::Vector &d, const kalvex::Vector &n, kalvex::Vector &outU, kalvex::Vector &outV);

/// Each component c with the plane normal's matching component m becomes c − 2 × m × c.
kalvex::Vector ReflectComponents(const kalvex::Vector &c, const kalvex::Vector &m);

struct Interface::StampCall
{
    bool m_bBegin = false;
    int m_iSizingMode = 0;
    float m_fSize = 0.0f;     ///< e: the dab size of the step, changed by the stamp size
    float m_aDraw[7] = {};    ///< r1 rotation, r2 and r3 flips, r4 and r5 offsets, r6 size, r7 strength
    bool m_bWaiting = false;  ///< once set, the stamp waits for a direction for the rest of the step
    kalvex::Vector m_aOffsetAxes[2];
    kalvex::Vector m_cOffset; ///< the offset of the hit being placed
    kalvex::PickerLS m_cRepick;
};

} // namespace GUI
