/*
 * Checks which marks GUI::DrawToolMarks and GUI::DrawRollIndicator request by letting them draw
 * into a canvas that records its calls instead of rendering, so no OpenGL context is needed. A
 * test fills an Overlay with tool state and pick hits, calls Draw for pass 0 or 1, and compares
 * the recorded kinds, points, sizes and colours. The canvas uses simple projections, so the
 * expected pixels can be worked out by hand. The order of the calls is part of what is checked,
 * because the tests index the recorded list directly.
 */
#include "PickerLS.h"
#include "interaction/RollIndicator.h"
#include "interaction/ToolOverlay.h"
#include "mesh/XMesh.h"
#include "support/TestMeshes.h"

#include <QtCore/QString>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

using namespace kalvex;
using GUI::ToolOverlayState;

namespace {

struct Rgba
{
    float r = 0, g = 0, b = 0, a = 1;
    // The comparison is exact, without tolerance, so it suits colours set from literals; a blended
    // channel is compared with EXPECT_NEAR instead.
    bool operator==(const Rgba &o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
};

// One drawing call with the colour current when it was made.
struct Call
{
    std::string m_sKind; ///< "circle", "point", "line", "rect", "triangle", "end", "identity"
    // A circle or point fills one entry, a line or rectangle two, a triangle three; the rest keep
    // Vector's default value.
    Vector m_aPoints[3];
    Vector m_cNormal;
    // Radius passed to DrawCircle, for rings and points alike; it stays 0 for the other kinds.
    float m_fSize = 0;
    int m_iSegments = 0;
    // For an "end" call this holds the bInBegin argument rather than a choice of space.
    bool m_bScreen = false;
    Rgba m_cColor;
};

// An 800 × 600 view whose camera looks along −z: normalised coordinates are world / 10,
// pixels are world × 10, forward (0, 0, 1), up (0, 1, 0).
class RecordingCanvas : public GUI::OverlayCanvas
{
public:
    int Width() const override { return 800; }
    int Height() const override { return 600; }
    void SetColor(float r, float g, float b, float a) override { m_cColor = {r, g, b, a}; }
    void DrawCircle(const Vector &c, const Vector &n, float fRadius, int iSegments, bool bScreen) override
    {
        // Fewer than two segments cannot form a ring, so such a circle is recorded as a "point".
        // The reference from Add is used at once, before another call could make the vector
        // reallocate.
        Add(iSegments < 2 ? "point" : "circle", {c}, bScreen).m_cNormal = n;
        m_aCalls.back().m_fSize = fRadius;
        m_aCalls.back().m_iSegments = iSegments;
    }
    void DrawLine(const Vector &a, const Vector &b, bool bScreen) override { Add("line", {a, b}, bScreen); }
    void DrawRectangle(float l, float t, float r, float b, bool bScreen) override
    {
        // Entry 0 takes the left top corner and entry 1 the right bottom one, both with z = 0.
        Add("rect", {Vector(l, t, 0), Vector(r, b, 0)}, bScreen);
    }
    void DrawTriangle(const Vector &a, const Vector &b, const Vector &c, bool bScreen) override
    {
        Add("triangle", {a, b, c}, bScreen);
    }
    void EndOverlay(bool bInBegin) override { Add("end", {}, bInBegin); }
    void LoadIdentityMatrices() override { Add("identity", {}, false); }
    // All three components are scaled, z included, so the face outline test can compare with its
    // corners times 0.1.
    Vector ProjectToNormalized(const Vector &w) const override { return w * 0.1f; }
    // Depth is dropped and y is not flipped: the world point (1, 2, 3) lands on pixel (10, 20).
    // World up therefore raises the pixel's y, while a mark laid out in pixels goes up by lowering
    // it.
    Vector ProjectToPixels(const Vector &w) const override { return Vector(w.x * 10.0f, w.y * 10.0f, 0.0f); }
    Vector CameraForward() const override { return Vector(0, 0, 1); }
    Vector CameraUp() const override { return Vector(0, 1, 0); }

    /// The kinds of the calls, blank-separated.
    std::string Kinds() const
    {
        std::string s;
        for (const Call &c : m_aCalls)
            s += (s.empty() ? "" : " ") + c.m_sKind;
        return s;
    }
    // The result refers into m_aCalls and dies with the next Draw, which clears that list; copy it
    // if it must last longer. When no call matches, an empty shared Call comes back, so the
    // caller's comparison fails instead of reading past the list.
    const Call &First(const std::string &sKind) const
    {
        for (const Call &c : m_aCalls)
            if (c.m_sKind == sKind)
                return c;
        static const Call s_cNone;
        return s_cNone;
    }

    std::vector<Call> m_aCalls;
    Rgba m_cColor;

private:
    // Takes at most three points, the size of Call::m_aPoints. The current colour is copied into
    // the call, so a later SetColor leaves earlier calls as they were. The returned reference
    // holds until the list next grows or is cleared.
    Call &Add(const char *pKind, std::initializer_list<Vector> aPoints, bool bScreen)
    {
        Call c;
        c.m_sKind = pKind;
        int i = 0;
        for (const Vector &p : aPoints)
            c.m_aPoints[i++] = p;
        c.m_bScreen = bScreen;
        c.m_cColor = m_cColor;
        m_aCalls.push_back(c);
        return m_aCalls.back();
    }
};

void ExpectVector(const Vector &a, const Vector &b)
{
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

const Rgba s_cBlack{0, 0, 0, 1};
const Rgba s_cGrey{0.5f, 0.5f, 0.5f, 1};

// A brush tool with the cursor at (0.5, 0.25) = pixel (400, 150), size 100, strength 30.
struct Overlay
{
    // The cursor is a fraction of the view: 0.5 · 800 = 400 and 0.25 · 600 = 150. Fields not set
    // here keep the defaults of ToolOverlayState, and the tests change just what they are about.
    Overlay()
    {
        m_cState.m_bHasTool = true;
        m_cState.m_iToolKind = 1;
        m_cState.m_fCursorX = 0.5f;
        m_cState.m_fCursorY = 0.25f;
        m_cState.m_fBrushSize = 100.0f;
        m_cState.m_fBrushStrength = 30.0f;
        // The state points at this object's own picker, so a copied Overlay would still read the
        // hits of the one it was copied from.
        m_cState.m_pPicker = &m_cPicker;
    }
    // The tests use pass 0 for the point under the cursor and pass 1 for its mirrored point. The
    // picker takes ownership of the hit, and m_bHasHits has to be raised together with the list.
    void AddHit(const Vector &cWorld, const Vector &cNormal, int iPass)
    {
        auto pHit = std::make_unique<PickHit>();
        pHit->m_cPosition = cWorld;
        pHit->m_cNormal = cNormal;
        pHit->m_iPass = iPass;
        m_cPicker.m_aHits.push_back(std::move(pHit));
        m_cPicker.m_bHasHits = true;
    }
    // Clearing first means the result holds this pass alone. It is the same canvas each time, so a
    // reference kept from an earlier Draw shows the newer calls. The current colour is not reset
    // between draws.
    RecordingCanvas &Draw(int iPass)
    {
        m_cCanvas.m_aCalls.clear();
        GUI::DrawToolMarks(m_cState, m_cCanvas, iPass);
        return m_cCanvas;
    }

    PickerLS m_cPicker;
    ToolOverlayState m_cState;
    RecordingCanvas m_cCanvas;
};

} // namespace

TEST(ToolOverlay, CircleSegmentsNeverEvaluateTheLogarithmAtOrBelowOne)
{
    // The expected counts fit 50 · log10(radius) with a floor of 128: 1000 gives 150, 400 gives
    // 130.1 and so 130, while 100 would give 100 and is raised to 128. Zero, negative, NaN and
    // infinite radii must end at the floor too, where a logarithm has no usable result.
    const struct
    {
        float fRadius;
        int iSegments;
    } aCases[] = {{100.0f, 128}, {1000.0f, 150}, {400.0f, 130}, {1.0f, 128}, {0.5f, 128}, {0.0f, 128}, {-3.0f, 128},
                  {std::numeric_limits<float>::quiet_NaN(), 128}, {std::numeric_limits<float>::infinity(), 128}};
    for (const auto &c : aCases)
        EXPECT_EQ(GUI::CircleSegments(c.fRadius), c.iSegments) << c.fRadius;
}

TEST(ToolOverlay, SimpleCursorForSelectionPickerStrokeOrHiddenRing)
{
    // Each row is enough by itself to replace the ring: two tool kinds, a stroke in progress, and
    // a brush cursor switched off.
    const struct
    {
        int iKind;
        bool bStroke;
        bool bBrushCursor;
    } aCases[] = {{5, false, true}, {27, false, true}, {1, true, true}, {1, false, false}};
    for (const auto &c : aCases)
    {
        Overlay f;
        // The hit and the strength indicator are set although they must have no effect here: a
        // ring or a strength line would show up in the kinds and fail the test.
        f.AddHit(Vector(1, 2, 3), Vector(0, 0, 1), 0);
        f.m_cState.m_iToolKind = c.iKind;
        f.m_cState.m_bStrokeInProgress = c.bStroke;
        f.m_cState.m_bBrushCursor = c.bBrushCursor;
        f.m_cState.m_bStrengthIndicator = true;
        const RecordingCanvas &cCanvas = f.Draw(0);
        ASSERT_EQ(cCanvas.Kinds(), "point point end") << c.iKind;
        // The larger black point comes first so that the small grey one drawn after it stays
        // visible as its centre.
        EXPECT_EQ(cCanvas.m_aCalls[0].m_fSize, 3.0f);
        EXPECT_EQ(cCanvas.m_aCalls[0].m_cColor, s_cBlack);
        EXPECT_EQ(cCanvas.m_aCalls[1].m_fSize, 1.0f);
        EXPECT_EQ(cCanvas.m_aCalls[1].m_cColor, s_cGrey);
        ExpectVector(cCanvas.m_aCalls[1].m_aPoints[0], Vector(400, 150, 0));
        EXPECT_TRUE(cCanvas.m_aCalls[1].m_bScreen);
    }
}

TEST(ToolOverlay, NoToolDrawsNothingAndEndsNothing)
{
    Overlay f;
    f.m_cState.m_bHasTool = false;
    // Even the closing "end" is absent, so without a tool the canvas is not touched at all.
    EXPECT_EQ(f.Draw(0).Kinds(), "");
}

TEST(ToolOverlay, BrushMarksByToolSpaceSurfaceAndPass)
{
    // Screen space: the ring at the cursor facing the screen, whatever was picked.
    {
        Overlay f;
        f.m_cState.m_bScreenSpace = true;
        const RecordingCanvas &c = f.Draw(0);
        ASSERT_EQ(c.Kinds(), "circle point point end");
        ExpectVector(c.m_aCalls[0].m_aPoints[0], Vector(400, 150, 0));
        ExpectVector(c.m_aCalls[0].m_cNormal, Vector(0, 0, 1));
        EXPECT_EQ(c.m_aCalls[0].m_fSize, 100.0f);
        EXPECT_EQ(c.m_aCalls[0].m_iSegments, 128);
        EXPECT_TRUE(c.m_aCalls[0].m_bScreen);
    }
    // World space with nothing under the cursor: a black 7-pixel and a white 5-pixel square.
    {
        Overlay f;
        const RecordingCanvas &c = f.Draw(0);
        ASSERT_EQ(c.Kinds(), "rect rect end");
        // The black square reaches 3 pixels either side of the cursor (400, 150), giving 397 to
        // 403 and 147 to 153; the white one below reaches 2 pixels and leaves a black rim.
        ExpectVector(c.m_aCalls[0].m_aPoints[0], Vector(397, 147, 0));
        ExpectVector(c.m_aCalls[0].m_aPoints[1], Vector(403, 153, 0));
        EXPECT_EQ(c.m_aCalls[0].m_cColor, s_cBlack);
        ExpectVector(c.m_aCalls[1].m_aPoints[0], Vector(398, 148, 0));
        ExpectVector(c.m_aCalls[1].m_aPoints[1], Vector(402, 152, 0));
        EXPECT_EQ(c.m_aCalls[1].m_cColor, (Rgba{1, 1, 1, 1}));
    }
    // On a surface, pass 0: in the surface for an oriented tool, facing the camera otherwise.
    for (bool bOriented : {true, false})
    {
        Overlay f;
        f.m_cState.m_bOrientedToSurface = bOriented;
        // A size of 1000 rather than the default 100 lifts the segment count above its floor, so
        // 150 shows that the count follows the brush size.
        f.m_cState.m_fBrushSize = 1000.0f;
        f.AddHit(Vector(1, 2, 3), Vector(0, 1, 0), 0);
        const RecordingCanvas &c = f.Draw(0);
        ASSERT_EQ(c.Kinds(), "circle point point end");
        ExpectVector(c.m_aCalls[0].m_aPoints[0], Vector(1, 2, 3));
        // The hit's normal (0, 1, 0) differs from the reversed camera forward (0, 0, -1), so the
        // two orientations cannot be mistaken for each other.
        ExpectVector(c.m_aCalls[0].m_cNormal, bOriented ? Vector(0, 1, 0) : Vector(0, 0, -1));
        EXPECT_EQ(c.m_aCalls[0].m_iSegments, 150);
        EXPECT_FALSE(c.m_aCalls[0].m_bScreen);
    }
    // Pass 1: dots at the mirrored point, or nothing of the brush without one.
    {
        Overlay f;
        f.AddHit(Vector(1, 2, 3), Vector(0, 1, 0), 0);
        // The hit of pass 0 must not stand in for a missing one of pass 1, yet the overlay is
        // still closed with "end".
        EXPECT_EQ(f.Draw(1).Kinds(), "end");
        f.AddHit(Vector(-1, 2, 3), Vector(0, 1, 0), 1);
        const RecordingCanvas &c = f.Draw(1);
        ASSERT_EQ(c.Kinds(), "point point end");
        ExpectVector(c.m_aCalls[0].m_aPoints[0], Vector(-1, 2, 3));
        EXPECT_FALSE(c.m_aCalls[0].m_bScreen);
        // A screen-space ring of pass 1 sits on the mirrored point in pixels.
        f.m_cState.m_bScreenSpace = true;
        // The mirrored point (-1, 2, 3) times 10 gives pixel (-10, 20); the cursor at (400, 150)
        // plays no part in pass 1.
        ExpectVector(f.Draw(1).m_aCalls[0].m_aPoints[0], Vector(-10, 20, 0));
    }
    // A size drag keeps the ring where the press began.
    {
        Overlay f;
        f.m_cState.m_bScreenSpace = true;
        f.m_cState.m_bSizeDrag = true;
        f.m_cState.m_fPressX = 0.25f;
        f.m_cState.m_fPressY = 0.5f;
        // The press at (0.25, 0.5) is pixel (200, 300), well away from the cursor's (400, 150), so
        // following the cursor would be noticed.
        ExpectVector(f.Draw(0).m_aCalls[0].m_aPoints[0], Vector(200, 300, 0));
    }
}

TEST(ToolOverlay, StrengthLineOnlyInPassZeroAndNotForFaceSelection)
{
    // Without a surface: s pixels straight up from the cursor, a 3-pixel point at its end.
    {
        Overlay f;
        f.m_cState.m_bScreenSpace = true;
        f.m_cState.m_bStrengthIndicator = true;
        const RecordingCanvas &c = f.Draw(0);
        ASSERT_EQ(c.Kinds(), "circle point point line point end");
        ExpectVector(c.m_aCalls[3].m_aPoints[0], Vector(400, 150, 0));
        // Strength 30 is taken off y because screen y grows downwards: 150 - 30 = 120.
        ExpectVector(c.m_aCalls[3].m_aPoints[1], Vector(400, 120, 0));
        EXPECT_EQ(c.m_aCalls[3].m_cColor, s_cBlack);
        ExpectVector(c.m_aCalls[4].m_aPoints[0], Vector(400, 120, 0));
        EXPECT_EQ(c.m_aCalls[4].m_fSize, 3.0f);
    }
    // With a surface: from the projected point s along the camera's up, projected.
    {
        Overlay f;
        f.m_cState.m_bStrengthIndicator = true;
        f.AddHit(Vector(1, 2, 3), Vector(0, 1, 0), 0);
        f.AddHit(Vector(-1, 2, 3), Vector(0, 1, 0), 1);
        // Copied, not referenced, because the next Draw clears the list. The line's end is (1, 2,
        // 3) + 30 · (0, 1, 0) = (1, 32, 3) in the world, which projects to (10, 320).
        const Call cLine = f.Draw(0).First("line");
        ExpectVector(cLine.m_aPoints[0], Vector(10, 20, 0));
        ExpectVector(cLine.m_aPoints[1], Vector(10, 320, 0));
        // Pass 1 has its own hit and still draws the two dots, so the missing line is due to the
        // pass and not to a missing surface.
        EXPECT_EQ(f.Draw(1).Kinds(), "point point end");
        f.m_cState.m_iToolKind = GUI::tkFaceSelection;
        EXPECT_EQ(f.Draw(0).Kinds(), "circle point point end");
    }
}

TEST(ToolOverlay, SteadyStrokeStringTautOrSlack)
{
    // Anchor at pixel (200, 150), distance 0.125 · 800 = 100 pixels along +x.
    Overlay f;
    // With the ring off, the simple cursor takes calls 0 and 1, and the marks of the string start
    // at index 2.
    f.m_cState.m_bBrushCursor = false;
    f.m_cState.m_bSteadyStroke = true;
    f.m_cState.m_fAnchorX = 0.25f;
    f.m_cState.m_fAnchorY = 0.25f;
    f.m_cState.m_fSteadyStrokeDistance = 0.125f;
    // Taut: the cursor 200 pixels away, r = 2: a green line and the arrowhead at E = (300, 150).
    {
        const RecordingCanvas &c = f.Draw(0);
        ASSERT_EQ(c.Kinds(), "point point line triangle point point end");
        ExpectVector(c.m_aCalls[2].m_aPoints[0], Vector(200, 150, 0));
        ExpectVector(c.m_aCalls[2].m_aPoints[1], Vector(300, 150, 0));
        // The ratio r = (400 - 200) / 100 = 2 appears in the green channel unclamped; the canvas
        // records colours just as they are passed.
        EXPECT_EQ(c.m_aCalls[2].m_cColor, (Rgba{1, 2, 1, 1}));
        ExpectVector(c.m_aCalls[3].m_aPoints[0], Vector(300, 150, 0));
        // The arrowhead's base lies 8 pixels back from the tip towards the anchor and 3 pixels to
        // each side of the line: x = 300 - 8 = 292, y = 150 ± 3.
        ExpectVector(c.m_aCalls[3].m_aPoints[1], Vector(292, 147, 0));
        ExpectVector(c.m_aCalls[3].m_aPoints[2], Vector(292, 153, 0));
        ExpectVector(c.m_aCalls[5].m_aPoints[0], Vector(200, 150, 0));
    }
    // Slack: the cursor 10 pixels away, r = 0.1: alpha 0.02, a black circle of radius 50
    // around the anchor and a light green 4-pixel point at the cursor.
    f.m_cState.m_fCursorX = 0.2625f;
    {
        const RecordingCanvas &c = f.Draw(0);
        ASSERT_EQ(c.Kinds(), "point point line circle point point point end");
        EXPECT_NEAR(c.m_aCalls[2].m_cColor.a, 0.02f, 1e-6f);
        // The radius is half the string's length of 100 pixels.
        EXPECT_EQ(c.m_aCalls[3].m_fSize, 50.0f);
        EXPECT_EQ(c.m_aCalls[3].m_cColor, s_cBlack);
        EXPECT_EQ(c.m_aCalls[4].m_fSize, 4.0f);
        EXPECT_NEAR(c.m_aCalls[4].m_cColor.g, 1.0f, 1e-6f);
        ExpectVector(c.m_aCalls[4].m_aPoints[0], Vector(210, 150, 0));
    }
    // No string without both anchor coordinates or below the smallest distance.
    f.m_cState.m_fAnchorY = 0.0f;
    // An anchor coordinate of 0 counts as not set, even though the other one is still 0.25. The
    // simple cursor is drawn regardless.
    EXPECT_EQ(f.Draw(0).Kinds(), "point point end");
    f.m_cState.m_fAnchorY = 0.25f;
    f.m_cState.m_fSteadyStrokeDistance = 0.004f;
    EXPECT_EQ(f.Draw(0).Kinds(), "point point end");
}

TEST(ToolOverlay, PickedFaceOutlineHasFourEdgesAlsoOnTriangles)
{
    const auto pQuads = test::MakeXMesh(test::Grid(2, 1));
    const auto pTriangles = test::MakeXMesh(test::TwoTriangles());
    for (const XMesh *pMesh : {pQuads.get(), pTriangles.get()})
    {
        Overlay f;
        // The outline does not depend on a tool. Without one there is no "end" either, so the
        // expected list stops after the fourth edge.
        f.m_cState.m_bHasTool = false;
        f.m_cState.m_bShowPickedFace = true;
        f.m_cState.m_pMeshUnderCursor = pMesh;
        f.m_cState.m_iFaceUnderCursor = 1;
        const RecordingCanvas &c = f.Draw(0);
        // The identity matrices must be loaded before the first line, because the edges are given
        // in normalised coordinates, already projected.
        ASSERT_EQ(c.Kinds(), "identity line line line line");
        const bool bQuads = pMesh == pQuads.get();
        // Face 1 of the grid: (1, 0), (2, 0), (2, 1), (1, 1); of the triangles: 2, 1, 3.
        const Vector aCorners[4] = {bQuads ? Vector(1, 0, 0) : Vector(0, 1, 0), bQuads ? Vector(2, 0, 0) : Vector(1, 0, 0),
                                    bQuads ? Vector(2, 1, 0) : Vector(1, 1, 0.5f), bQuads ? Vector(1, 1, 0) : Vector(1, 1, 0.5f)};
        // Call 0 is the identity, hence k + 1. On a triangle the last corner is repeated, so edge
        // 2 runs from (1, 1, 0.5) to itself and edge 3 closes the outline back to corner 0.
        for (int k = 0; k < 4; ++k)
        {
            ExpectVector(c.m_aCalls[size_t(k + 1)].m_aPoints[0], aCorners[k] * 0.1f);
            ExpectVector(c.m_aCalls[size_t(k + 1)].m_aPoints[1], aCorners[(k + 1) % 4] * 0.1f);
            EXPECT_EQ(c.m_aCalls[size_t(k + 1)].m_cColor, (Rgba{0.3f, 0.6f, 1.0f, 1}));
        }
        // The outline's blue must not leak into later drawing: the colour is black again, as it
        // was before the call.
        EXPECT_EQ(f.m_cCanvas.m_cColor, s_cBlack);
        // A face the mesh does not have draws no outline.
        f.m_cState.m_iFaceUnderCursor = 7;
        // Neither mesh reaches index 7, and the check must come before the matrices are loaded,
        // since not even "identity" is recorded.
        EXPECT_EQ(f.Draw(0).Kinds(), "");
    }
}

namespace {

// Shows icons when it has one; records the request either way.
class IconCanvas : public RecordingCanvas
{
public:
    // The return value steers DrawRollIndicator: false makes it draw the arrow instead, true makes
    // it stop after the icon.
    bool DrawIcon(const QString &sFileName, const Vector &cCentre, float fAlpha) override
    {
        m_sIcon = sFileName;
        m_cIconAt = cCentre;
        m_fIconAlpha = fAlpha;
        return m_bHasIcon;
    }
    bool m_bHasIcon = false;
    QString m_sIcon;
    Vector m_cIconAt;
    // Starts below the valid range, so an alpha that was never passed cannot be mistaken for 0.
    float m_fIconAlpha = -1.0f;
};

} // namespace

TEST(RollIndicator, TheIconOrAnArrowWhoseSweepFollowsTheStrength)
{
    const Vector cAt(400, 300, 0);
    const float r = GUI::s_fRollArrowRadius;
    // The arc starts at the top; half strength ends at the bottom, full strength at the top.
    const struct
    {
        // Strength 3 ends where strength 1 does: the sweep stops at one full turn and the opacity
        // at 1.
        float m_fStrength;
        Vector m_cArcEnd;
    } aCases[] = {{0.5f, Vector(400, 300 + r, 0)}, {1.0f, Vector(400, 300 - r, 0)}, {3.0f, Vector(400, 300 - r, 0)}};
    for (const auto &c : aCases)
    {
        SCOPED_TRACE(c.m_fStrength);
        IconCanvas cCanvas;
        GUI::DrawRollIndicator(cCanvas, QStringLiteral("icons/roll.png"), c.m_fStrength, cAt);
        EXPECT_EQ(cCanvas.m_sIcon, QStringLiteral("icons/roll.png"));
        EXPECT_EQ(cCanvas.m_fIconAlpha, std::min(c.m_fStrength, 1.0f));
        // At least two pieces of arc and the arrowhead; the check also keeps the size() - 2 below
        // from wrapping around.
        ASSERT_GE(cCanvas.m_aCalls.size(), 3u);
        EXPECT_EQ(cCanvas.m_aCalls.back().m_sKind, "triangle");
        const Call &cFirst = cCanvas.m_aCalls.front();
        EXPECT_TRUE(cFirst.m_bScreen);
        ExpectVector(cFirst.m_aPoints[0], Vector(400, 300 - r, 0));
        EXPECT_EQ(cFirst.m_cColor, (Rgba{1, 1, 1, std::min(c.m_fStrength, 1.0f)}));
        // The call before the closing triangle is the last piece of the arc, and its second point
        // is where the sweep ends.
        ExpectVector(cCanvas.m_aCalls[cCanvas.m_aCalls.size() - 2].m_aPoints[1], c.m_cArcEnd);
    }

    // A readable icon replaces the arrow; no strength draws nothing at all.
    IconCanvas cIcon;
    cIcon.m_bHasIcon = true;
    GUI::DrawRollIndicator(cIcon, QStringLiteral("icons/roll.png"), 0.25f, cAt);
    EXPECT_EQ(cIcon.Kinds(), "");
    ExpectVector(cIcon.m_cIconAt, cAt);
    // NaN fails every ordered comparison, so it has to be turned away like zero and negative
    // strengths, before the icon is even asked for.
    for (float fNone : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()})
    {
        IconCanvas cCanvas;
        GUI::DrawRollIndicator(cCanvas, QStringLiteral("icons/roll.png"), fNone, cAt);
        EXPECT_EQ(cCanvas.Kinds(), "");
        EXPECT_TRUE(cCanvas.m_sIcon.isEmpty());
    }
}
