#pragma once
// The dab history of the current stroke and the capsule falloff between two dabs.

#include "Vector.h"

#include <cstdint>

namespace kalvex {
class Mesh;
}

namespace Operations {

/// The dabs of one stroke that the brush weights depend on: the current dab, the one before it
/// on the same mirror side, and the last dab of each side. A vertex is weighted by its
/// distance to the capsule between the previous and the current centre, whose radius runs from
/// the previous size to the current one, so fast strokes leave no gaps between dabs.
/// Plain data: the direction queries of the brushes read the dabs directly.
/// Thread-safety: GUI thread only (a falloff query remembers where it measured, in m_fT).
struct StrokeRecord
{
    /// One dab. Positions are in the local space of the mesh.
    struct Dab
    {
        kalvex::Mesh *m_pMesh = nullptr;
        int32_t m_iSide = 0;
        kalvex::Vector m_cScreenPosition;  ///< x, y of the active camera's projection; z = 0
        kalvex::Vector m_cCenterNormal;    ///< unit geometric normal of the picked face
        kalvex::Vector m_cPosition;
        kalvex::Vector m_cForward;         ///< unit direction from the previous position; zero at first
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
    Dab m_aLastDab[2];

    /// Makes the new dab current. Its predecessor is the last dab of the same side (|side|),
    /// unless that side has none yet or bRestart: then the new dab is its own predecessor.
    void AddDab(int iSide, kalvex::Mesh *pMesh, unsigned iFace, const kalvex::Vector &cPosition,
                const kalvex::Vector &cAveragedNormal, float fSize, float fStrength, bool bRestart);
    /// 1 − distance to the capsule / its radius there: 1 on the centre line, 0 on the rim,
    /// negative outside (callers take weights above 0 as inside). In screen space the point
    /// and the dabs are compared by their projections. A point exactly at the current centre
    /// is measured from the previous centre.
    float Falloff(const kalvex::Vector &cPoint, bool bScreenSpace);
    /// Makes the record one sphere: no history, both dabs at the centre with the radius.
    void SetSphere(const kalvex::Vector &cCenter, float fRadius);
};

} // namespace Operations

namespace kalvex {
class Camera;
}

namespace Operations::detail {

/// The current scene's active camera, or null without a scene or camera.
kalvex::Camera *ActiveCamera();

} // namespace Operations::detail
