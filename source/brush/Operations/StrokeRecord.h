#pragma once
// The dab history of the stroke being drawn: the current and the previous dab, between which
// brushes interpolate their direction, and the last dab of each mirror side.

#include "Vector.h"

#include <cstdint>

namespace kalvex {
class Mesh;
}

namespace Operations {

/// Created by the interaction code when a stroke begins and deleted when it ends.
/// Thread-safety: GUI thread only.
struct StrokeRecord
{
    /// One dab of the stroke.
    struct Dab
    {
        kalvex::Mesh *m_pMesh = nullptr;
        int32_t m_iSide = 0;
        kalvex::Vector m_cScreenPosition;  ///< x, y in the active camera's projection, z = 0
        kalvex::Vector m_cCenterNormal;    ///< unit geometric normal of the picked face
        kalvex::Vector m_cPosition;        ///< local space of the mesh
        kalvex::Vector m_cForward;         ///< unit step from the previous position; zero at first
        kalvex::Vector m_cRight;           ///< unit forward × centre normal
        kalvex::Vector m_cAveragedNormal;  ///< as the caller passed it
        float m_fSize = 0.0f;
        float m_fStrength = 0.0f;
    };

    /// Where the last falloff query found its nearest point: 0 at the current dab, 1 at the
    /// previous one.
    float m_fT = 0.0f;
    Dab m_cCurrent;
    Dab m_cPrevious;
    Dab m_aLastDab[2]; ///< the last dab of side 0 and of side 1
};

} // namespace Operations
