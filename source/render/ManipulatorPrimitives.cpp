// The shapes every manipulator draws (through OpenGL's immediate mode, and through the
// recorder while one is installed) and the geometry that places its rings.
#include "ManipulatorDrawing.h"

#include "Camera.h"
#include "CurrentGLFunctions.h"

#include "render/FixedFunctionStateScope.h"

#include <QtOpenGL/QOpenGLFunctions_4_5_Compatibility>

#include <algorithm>
#include <cmath>

namespace kalvex {
namespace {

constexpr float s_fPrimitivePi = 3.14159265358979f;

// Not owned; null means that nothing is recorded. Each PrimitiveSink copies it on construction, so
// a change takes effect from the next drawing on.
ManipulatorDrawingRecorder *s_pDrawingRecorder = nullptr;

/// Twice the polygon's area along its normal, by its corners' order (Newell's sum): also right
/// for the sphere's quads at the poles, which have two equal corners.
Vector AreaVector(const Vector *pCorners, int iCount)
{
    // Corners are taken relative to the first, so the polygon's position does not matter. The unit
    // square (0,0), (1,0), (1,1), (0,1) adds 0 + 1 + 1 + 0 along z, twice its area of 1.
    Vector cSum;
    for (int i = 0; i < iCount; ++i)
        cSum += (pCorners[i] - pCorners[0]) & (pCorners[(i + 1) % iCount] - pCorners[0]);
    return cSum;
}

/// The calls of one drawing, to the current context and to the recorder.
class PrimitiveSink
{
public:
    // Either target may be null and is tested at each use, so a drawing can be recorded without a
    // GL context.
    PrimitiveSink() : m_pGL(detail::CurrentGLFunctions()), m_pRecorder(s_pDrawingRecorder) {}

    void Enable(GLenum eCapability, bool bOn)
    {
        if (m_pGL)
            bOn ? m_pGL->glEnable(eCapability) : m_pGL->glDisable(eCapability);
        if (m_pRecorder)
            m_pRecorder->Enable(eCapability, bOn);
    }
    // Colours go to OpenGL only; a recorder is not told of them.
    void Colour(const Color &cColour)
    {
        if (m_pGL)
            m_pGL->glColor4f(cColour.r, cColour.g, cColour.b, cColour.a);
    }
    void Begin(GLenum eMode)
    {
        if (m_pGL)
            m_pGL->glBegin(eMode);
        if (m_pRecorder)
            m_pRecorder->Begin(eMode);
    }
    void Normal(const Vector &n)
    {
        if (m_pGL)
            m_pGL->glNormal3f(n.x, n.y, n.z);
        if (m_pRecorder)
            m_pRecorder->Normal(n);
    }
    void Vertex(const Vector &p)
    {
        if (m_pGL)
            m_pGL->glVertex3f(p.x, p.y, p.z);
        if (m_pRecorder)
            m_pRecorder->Vertex(p);
    }
    void End()
    {
        if (m_pGL)
            m_pGL->glEnd();
        if (m_pRecorder)
            m_pRecorder->End();
    }
    /// One lit polygon facing along the normal: the corners come in either order and are
    /// emitted counter-clockwise as seen from the side the normal points to.
    void Facet(const Vector *pCorners, int iCount, const Vector &cNormal)
    {
        // A negative product means the corners run clockwise as seen from the normal's side; four
        // corners then go out as 3, 2, 1, 0. Otherwise back-face culling would remove the facet.
        const bool bReverse = (AreaVector(pCorners, iCount) | cNormal) < 0.0f;
        Normal(cNormal);
        for (int i = 0; i < iCount; ++i)
            Vertex(pCorners[bReverse ? iCount - 1 - i : i]);
    }

private:
    QOpenGLFunctions_4_5_Compatibility *m_pGL;
    ManipulatorDrawingRecorder *m_pRecorder;
};

struct ManipulatorMark
{
    float m_aSegments[4][4]; // up to four segments: x0, y0, x1, y1
    int m_iCount;
};

// Half a glyph is h = 0.01 wide and k = 0.02 high, in normalised device units: the zigzag at
// the centre, then the letters X, Y and Z.
constexpr ManipulatorMark s_aManipulatorMarks[4] = {
    {{{-0.01f, -0.02f, -0.01f, 0.02f}, {-0.01f, 0.02f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.01f, 0.02f}, {0.01f, 0.02f, 0.01f, -0.02f}}, 4},
    {{{-0.01f, -0.02f, 0.01f, 0.02f}, {0.01f, -0.02f, -0.01f, 0.02f}}, 2},
    {{{-0.01f, 0.02f, 0.0f, 0.0f}, {0.01f, 0.02f, -0.01f, -0.02f}}, 2},
    {{{-0.01f, 0.02f, 0.01f, 0.02f}, {0.01f, 0.02f, -0.01f, -0.02f}, {-0.01f, -0.02f, 0.01f, -0.02f}}, 3},
};

} // namespace

ManipulatorDrawingScope::ManipulatorDrawingScope()
{
    // The saved state lives as long as this scope and is put back when it ends; without a context
    // there is nothing to save.
    if (QOpenGLFunctions_4_5_Compatibility *pGL = detail::CurrentGLFunctions())
        m_pSaved = std::make_unique<detail::FixedFunctionStateScope>(*pGL);
}

ManipulatorDrawingScope::~ManipulatorDrawingScope() = default;

// Builds two unit vectors perpendicular to the axis and to each other; the axis must have a
// length. The axis (0, 0, 1) gives (1, 0, 0) and (0, -1, 0).
void PerpendicularBasis(const Vector &cAxis, Vector &outFirst, Vector &outSecond)
{
    const Vector n = cAxis.Normalized();
    Vector e1;
    // Each case exchanges the two larger components, one with its sign changed, and keeps the
    // smallest. The product with the axis is then the square of that smallest component, at most
    // 1/3, so the vector is not parallel to the axis and MakeOrthogonal leaves something to
    // normalize.
    if (std::fabs(n.x) > std::fabs(n.z) && std::fabs(n.y) > std::fabs(n.z))
        e1 = Vector(-n.y, n.x, n.z);
    else if (std::fabs(n.y) > std::fabs(n.x))
        e1 = Vector(n.x, -n.z, n.y);
    else
        e1 = Vector(n.z, n.y, -n.x);
    // Made perpendicular, the exchanged vector is shorter than 1 for an oblique axis; unit
    // length keeps the rings round.
    e1.MakeOrthogonal(n);
    outFirst = e1.Normalized();
    outSecond = (outFirst & n).Normalized();
}

Vector RingPoint(const Vector &cCentre, const Vector &cFirst, const Vector &cSecond, float fRadius, float fTheta)
{
    // Angle 0 lies along cSecond and a quarter turn along cFirst. The curve is a circle only if
    // both are perpendicular unit vectors, as PerpendicularBasis supplies.
    return cCentre + (cFirst * std::sin(fTheta) + cSecond * std::cos(fTheta)) * fRadius;
}

float RingScreenDistance(const Camera &cCamera, const Vector &cCentre, const Vector &cAxis, float fRadius, float u, float v)
{
    Vector e1, e2;
    PerpendicularBasis(cAxis, e1, e2);
    // Distances are capped at 2: a ring whose samples all lie farther away yields exactly that.
    float fNearest = 2.0f;
    // These are the 41 points DrawManipulatorRing connects, so the distance refers to the ring as
    // drawn. The nearest sample counts, not the nearest spot on a segment between two.
    for (int i = 0; i <= 80; i += 2)
    {
        const Vector p = cCamera.Project(RingPoint(cCentre, e1, e2, fRadius, float(i) * s_fPrimitivePi / 40.0f));
        fNearest = std::min(fNearest, Vector(p.x - u, p.y - v, 0.0f).Length2D());
    }
    return fNearest;
}

Vector SpherePoint(float fA, float fB)
{
    // One unit is 9 degrees: fA runs from 0 at +x to 20 at −x, and fB from 0 to 40 once around the
    // x axis. (10, 0) gives (0, 0, 1) and (10, 10) gives (0, 1, 0).
    const float fAlpha = fA * s_fPrimitivePi / 20.0f;
    const float fBeta = fB * s_fPrimitivePi / 20.0f;
    return Vector(std::cos(fAlpha), std::sin(fAlpha) * std::sin(fBeta), std::sin(fAlpha) * std::cos(fBeta));
}

// Meets the endless line through both points with the plane where cNormal | p equals fD; the hit
// may lie beyond either point. From (0,0,0) to (0,0,2) with normal (0,0,1) and fD 6, t is 3 and
// the point (0,0,6). On false, outPoint is unchanged.
bool IntersectLinePlane(const Vector &cP0, const Vector &cP1, const Vector &cNormal, float fD, Vector &outPoint)
{
    const Vector cLine = cP1 - cP0;
    const float fDenominator = cNormal | cLine;
    // The limit scales with both lengths, so it judges the angle and not the size. The negated
    // comparison also rejects NaN, and the test for 0 catches a zero-length normal or line, for
    // which the limit itself is 0.
    if (!(std::fabs(fDenominator) >= 1e-12f * cNormal.Length() * cLine.Length()) || fDenominator == 0.0f)
        return false;
    const float t = (fD - (cNormal | cP0)) / fDenominator;
    if (!std::isfinite(t))
        return false;
    outPoint = cP0 + cLine * t;
    return true;
}

void DrawManipulatorSphere(const Vector &cCentre, float fRadius, const Color &cColour)
{
    PrimitiveSink cSink;
    cSink.Enable(GL_LIGHTING, true);
    cSink.Enable(GL_CULL_FACE, true);
    cSink.Colour(cColour);
    cSink.Begin(GL_QUADS);
    for (int i = 0; i < 20; ++i)
        for (int j = 0; j < 40; ++j)
        {
            const float a = float(i), b = float(j);
            const Vector aCorners[4] = {cCentre + SpherePoint(a, b) * fRadius, cCentre + SpherePoint(a + 1.0f, b) * fRadius,
                                        cCentre + SpherePoint(a + 1.0f, b + 1.0f) * fRadius,
                                        cCentre + SpherePoint(a, b + 1.0f) * fRadius};
            // The corners above run clockwise seen from outside; Facet turns them round by the
            // normal at the quad's middle.
            cSink.Facet(aCorners, 4, SpherePoint(a + 0.5f, b + 0.5f));
        }
    cSink.End();
    cSink.Enable(GL_CULL_FACE, false);
}

void DrawManipulatorCone(const Vector &cBase, const Vector &cApex, float fRadius, const Color &cColour)
{
    Vector e1, e2;
    // Base and apex must differ, since their difference gives the axis and the bottom normal.
    PerpendicularBasis(cApex - cBase, e1, e2);
    const Vector cBottomNormal = (cBase - cApex).Normalized();
    PrimitiveSink cSink;
    cSink.Enable(GL_LIGHTING, true);
    cSink.Enable(GL_CULL_FACE, true);
    cSink.Colour(cColour);
    cSink.Begin(GL_TRIANGLES);
    for (int i = 0; i < 20; ++i)
    {
        const Vector r0 = RingPoint(cBase, e1, e2, fRadius, float(i) * s_fPrimitivePi / 10.0f);
        const Vector r1 = RingPoint(cBase, e1, e2, fRadius, float(i + 1) * s_fPrimitivePi / 10.0f);
        // The side's normal points away from the axis, whichever way the basis turns.
        Vector cSideNormal = ((cApex - r0) & (cApex - r1)).Normalized();
        if ((cSideNormal | ((r0 + r1) * 0.5f - cBase)) < 0.0f)
            cSideNormal = -cSideNormal;
        const Vector aSide[3] = {r0, r1, cApex};
        cSink.Facet(aSide, 3, cSideNormal);
        const Vector aBottom[3] = {r1, r0, cBase};
        cSink.Facet(aBottom, 3, cBottomNormal);
    }
    cSink.End();
    cSink.Enable(GL_CULL_FACE, false);
}

void DrawManipulatorBox(const Vector &cCentre, const Vector &a, const Vector &b, const Vector &c, const Color &cColour)
{
    // The vectors reach from the centre to the faces, so an edge is twice as long as its vector.
    // They should be mutually perpendicular, since a face takes its normal from the vector leading
    // to it.
    const Vector aHalf[3] = {a, b, c};
    PrimitiveSink cSink;
    cSink.Enable(GL_LIGHTING, true);
    cSink.Enable(GL_CULL_FACE, true);
    cSink.Colour(cColour);
    cSink.Begin(GL_QUADS);
    for (int iAxis = 0; iAxis < 3; ++iAxis)
        for (float fSide : {1.0f, -1.0f})
        {
            const Vector &n = aHalf[iAxis];
            const Vector &p = aHalf[(iAxis + 1) % 3];
            const Vector &q = aHalf[(iAxis + 2) % 3];
            const Vector cFace = cCentre + n * fSide;
            const Vector aCorners[4] = {cFace - p - q, cFace + p - q, cFace + p + q, cFace - p + q};
            cSink.Facet(aCorners, 4, n.Normalized() * fSide);
        }
    cSink.End();
    cSink.Enable(GL_CULL_FACE, false);
}

void DrawManipulatorAxes(const Vector &cCentre, const Vector aEnds[3])
{
    PrimitiveSink cSink;
    cSink.Colour(Color::black);
    cSink.Begin(GL_LINES);
    for (int i = 0; i < 3; ++i)
    {
        cSink.Vertex(cCentre);
        cSink.Vertex(aEnds[i]);
    }
    cSink.End();
}

void DrawManipulatorRing(const Vector &cCentre, const Vector &cAxis, float fRadius, const Color &cColour)
{
    Vector e1, e2;
    PerpendicularBasis(cAxis, e1, e2);
    PrimitiveSink cSink;
    cSink.Colour(cColour);
    cSink.Begin(GL_LINE_STRIP);
    // At i = 80 the angle is a full turn, so the last point meets the first and the strip closes.
    for (int i = 0; i <= 80; i += 2)
        cSink.Vertex(RingPoint(cCentre, e1, e2, fRadius, float(i) * s_fPrimitivePi / 40.0f));
    cSink.End();
}

void SetManipulatorLighting()
{
    QOpenGLFunctions_4_5_Compatibility *pGL = detail::CurrentGLFunctions();
    if (!pGL)
        return;
    QOpenGLFunctions_4_5_Compatibility &cGL = *pGL;
    cGL.glEnable(GL_COLOR_MATERIAL);
    cGL.glShadeModel(GL_SMOOTH);
    const float aModelAmbient[4] = {0.2f, 0.2f, 0.2f, 1.0f};
    cGL.glLightModelfv(GL_LIGHT_MODEL_AMBIENT, aModelAmbient);
    cGL.glEnable(GL_LIGHTING);
    cGL.glEnable(GL_LIGHT0);
    for (int i = 1; i < 8; ++i)
        cGL.glDisable(GLenum(GL_LIGHT0 + i));
    // The identity fixes the light to the viewer, because OpenGL transforms its position by the
    // modelview matrix. It stays loaded on return, so a caller that needs a camera view loads it
    // afterwards.
    cGL.glMatrixMode(GL_MODELVIEW);
    cGL.glLoadIdentity();
    const float aPosition[4] = {0.7f, 0.5f, 0.2f, 0.0f};
    const float aNone[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    cGL.glLightfv(GL_LIGHT0, GL_POSITION, aPosition);
    cGL.glLightfv(GL_LIGHT0, GL_DIFFUSE, Color::white);
    cGL.glLightfv(GL_LIGHT0, GL_SPECULAR, Color::black);
    cGL.glLightfv(GL_LIGHT0, GL_AMBIENT, Color::gray);
    cGL.glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, aNone);
    cGL.glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, aNone);
    cGL.glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, aNone);
    cGL.glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, aNone);
    cGL.glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
}

void DrawManipulatorMarks(const Vector aPoints[4])
{
    static const Color s_aMarkColours[4] = {Color::white, Color::red, Color::green, Color::blue};
    PrimitiveSink cSink;
    cSink.Colour(Color::black);
    cSink.Begin(GL_LINES);
    for (int i = 1; i < 4; ++i)
    {
        // The points are the centre and the three axis ends, in the same units as the glyphs; z is
        // replaced by 0 so that everything lies in one plane.
        cSink.Vertex(Vector(aPoints[0].x, aPoints[0].y, 0.0f));
        cSink.Vertex(Vector(aPoints[i].x, aPoints[i].y, 0.0f));
    }
    cSink.End();
    for (int iPoint = 0; iPoint < 4; ++iPoint)
    {
        const ManipulatorMark &cMark = s_aManipulatorMarks[iPoint];
        const Vector &P = aPoints[iPoint];
        cSink.Colour(s_aMarkColours[iPoint]);
        cSink.Begin(GL_LINES);
        for (int i = 0; i < cMark.m_iCount; ++i)
        {
            // Strokes are offsets from the point: the X glyph at (0.5, 0.5) begins with a line
            // from (0.49, 0.48) to (0.51, 0.52).
            const float *s = cMark.m_aSegments[i];
            cSink.Vertex(Vector(P.x + s[0], P.y + s[1], 0.0f));
            cSink.Vertex(Vector(P.x + s[2], P.y + s[3], 0.0f));
        }
        cSink.End();
    }
}

ManipulatorDrawingRecorder *SetManipulatorDrawingRecorder(ManipulatorDrawingRecorder *pRecorder)
{
    // The former recorder is returned so that the caller can put it back; passing null stops
    // recording.
    ManipulatorDrawingRecorder *pBefore = s_pDrawingRecorder;
    s_pDrawingRecorder = pRecorder;
    return pBefore;
}

} // namespace kalvex
