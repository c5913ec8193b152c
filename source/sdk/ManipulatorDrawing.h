#pragma once
/// \file ManipulatorDrawing.h
/// The shapes and the geometry shared by every on-screen manipulator: lit spheres, cones and
/// boxes, rings, the flat marks of the screen overlay, the ring basis and the ray-plane
/// intersection that picking and dragging use.

#include "Color.h"
#include "Vector.h"

#include <memory>

namespace kalvex {

class Camera;

namespace detail {
class FixedFunctionStateScope;
}

/// \name The sizes every manipulator shares
/// @{
/// Handle length over the distance from the camera to the object.
inline constexpr float s_fManipulatorScreenShare = 0.05f;
/// How near (normalised device units) a pick must come to a handle end, or to a ring.
inline constexpr float s_fManipulatorHandleReach = 0.04f;
inline constexpr float s_fManipulatorRingReach = 0.03f;
/// The view ring's radius over the axis rings'.
inline constexpr float s_fManipulatorViewRingScale = 1.2f;
/// Radians of free rotation per cursor fraction (the view's width or height).
inline constexpr float s_fManipulatorTurnRate = -5.0f;
/// @}

/// Saves the OpenGL state that a manipulator's drawing changes (every attribute group, both
/// matrices and the matrix mode) and puts it back when it goes, so that the frames after it
/// are drawn as before. Does nothing without a current context.
/// Thread-safety: the thread whose context is current.
class ManipulatorDrawingScope
{
public:
    ManipulatorDrawingScope();
    ~ManipulatorDrawingScope();
    ManipulatorDrawingScope(const ManipulatorDrawingScope &) = delete;
    ManipulatorDrawingScope &operator=(const ManipulatorDrawingScope &) = delete;

private:
    std::unique_ptr<detail::FixedFunctionStateScope> m_pSaved;
};

/// Two directions perpendicular to the axis and to each other, both of unit length; a ring
/// about the axis runs through centre + (first sin θ + second cos θ) r. The first direction
/// starts from the normalised axis n with two components exchanged and one negated (chosen
/// by the largest components), so that it is never parallel to n.
void PerpendicularBasis(const Vector &cAxis, Vector &outFirst, Vector &outSecond);

/// The point of the ring about the axis (radius r around the centre) at angle θ:
/// centre + (first sin θ + second cos θ) r with the `PerpendicularBasis` of the axis.
Vector RingPoint(const Vector &cCentre, const Vector &cFirst, const Vector &cSecond, float fRadius, float fTheta);

/// The smallest screen distance (normalised device units, depth ignored) from (u, v) to the
/// 41 points of the ring that `DrawManipulatorRing` draws, as the camera projects them;
/// 2 when every point is farther.
float RingScreenDistance(const Camera &cCamera, const Vector &cCentre, const Vector &cAxis, float fRadius, float u, float v);

/// The unit-sphere point (cos α, sin α sin β, sin α cos β), α = aπ/20 and β = bπ/20.
Vector SpherePoint(float fA, float fB);

/// Where the line through p0 and p1 meets the plane n · p = d: p0 + (p1 − p0) t. False, and
/// outPoint untouched, when the line runs parallel to the plane (|n · (p1 − p0)| below 1e-12
/// of |n| |p1 − p0|) or t is not finite.
bool IntersectLinePlane(const Vector &cP0, const Vector &cP1, const Vector &cNormal, float fD, Vector &outPoint);

/// \name Lit handles in world space
/// Each draws into the current OpenGL context with the matrices as they are. Sphere, cone and
/// box enable lighting and face culling and disable culling at the end; every facet's corners
/// run counter-clockwise as seen from the side its normal points to, so culling keeps the
/// outside.
/// @{
/// 20 × 40 quads between `SpherePoint`(i, j) and (i + 1, j + 1), each with the normal at its
/// middle.
void DrawManipulatorSphere(const Vector &cCentre, float fRadius, const Color &cColour);
/// 20 side triangles from the base ring to the apex and 20 bottom triangles.
void DrawManipulatorCone(const Vector &cBase, const Vector &cApex, float fRadius, const Color &cColour);
/// Six quads with corners centre ± a ± b ± c.
void DrawManipulatorBox(const Vector &cCentre, const Vector &a, const Vector &b, const Vector &c, const Color &cColour);
/// Black lines from the centre to the three handle ends.
void DrawManipulatorAxes(const Vector &cCentre, const Vector aEnds[3]);
/// A line strip through 41 points of the circle about the axis (the last equals the first).
void DrawManipulatorRing(const Vector &cCentre, const Vector &cAxis, float fRadius, const Color &cColour);
/// @}

/// The lighting every manipulator draws its handles with: colour material (ambient and
/// diffuse, both faces), smooth shading, light-model ambient 0.2, light 0 alone, directional
/// from (0.7, 0.5, 0.2) in view space with white diffuse, black specular and grey ambient, and
/// a black material. Leaves the model-view matrix the identity.
void SetManipulatorLighting();

/// The flat overlay of the rings, in normalised device coordinates: black lines from the
/// projected centre (aPoints[0]) to the projected handle ends (aPoints[1] to aPoints[3]), a
/// white zigzag at the centre and the red X, green Y and blue Z at the ends. Draws with the
/// matrices as they are (the caller loads identities).
void DrawManipulatorMarks(const Vector aPoints[4]);

/// What the drawing functions above emit, for checks without a display. While a recorder is
/// installed every primitive is handed to it as well as to OpenGL (when a context is current).
/// Thread-safety: GUI thread only; one recorder at a time.
class ManipulatorDrawingRecorder
{
public:
    virtual ~ManipulatorDrawingRecorder() = default;
    /// glBegin with the primitive type (GL_QUADS, GL_TRIANGLES, GL_LINE_STRIP, GL_LINES).
    virtual void Begin(unsigned iMode) = 0;
    virtual void Normal(const Vector &cNormal) = 0;
    virtual void Vertex(const Vector &cVertex) = 0;
    virtual void End() = 0;
    /// glEnable (true) or glDisable (false) of a capability.
    virtual void Enable(unsigned iCapability, bool bOn) = 0;
};

/// Installs the recorder (null removes it); returns the one installed before.
ManipulatorDrawingRecorder *SetManipulatorDrawingRecorder(ManipulatorDrawingRecorder *pRecorder);

} // namespace kalvex
