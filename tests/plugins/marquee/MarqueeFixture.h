#pragma once
// The marquee brush's tests: a scene whose active camera looks at the origin from (0, 0, 10)
// with a field of view of 90 degrees, through a 3D view of the size the test asks (100 × 100
// by default), and a marquee brush that records what it is asked to do.
//
// In the plane z = 0 the view then spans −10 to 10 in x and y: world x lands in column
// floor(w/2 × (x/10 + 1)) and world y in row floor(h/2 × (1 − y/10)); on a 100 × 100 view one
// pixel is 0.2 world units.

#include "marquee/MarqueeBrush.h"

#include "Kernel.h"
#include "Mesh.h"
#include "Store.h"
#include "ViewPort.h"
#include "render/SceneViewLink.h"
#include "render/XCamera.h"
#include "scene/SceneTestSupport.h"

#include <cmath>
#include <ostream>
#include <vector>

namespace kalvex::test {

/// The view's interface at a fixed size.
class FixedSizeViewPort : public ViewPort
{
public:
    int Width() override { return m_iWidth; }
    int Height() override { return m_iHeight; }

    int m_iWidth = 0;
    int m_iHeight = 0;
};

/// A 3D view of a fixed size, registered as the kernel's view for its lifetime.
class FixedSizeView : public detail::SceneViewLink
{
public:
    FixedSizeView(int iWidth, int iHeight) : m_pPrevious(detail::SetSceneView(this))
    {
        m_cPort.m_iWidth = iWidth;
        m_cPort.m_iHeight = iHeight;
    }
    ~FixedSizeView() override { detail::SetSceneView(m_pPrevious); }
    FixedSizeView(const FixedSizeView &) = delete;
    FixedSizeView &operator=(const FixedSizeView &) = delete;

    kalvex::ViewPort *ViewPort() override { return &m_cPort; }
    int Width() const override { return m_cPort.m_iWidth; }
    int Height() const override { return m_cPort.m_iHeight; }
    void Redraw() override {}
    void SetMessageOpen(bool) override {}

    FixedSizeViewPort m_cPort;

private:
    detail::SceneViewLink *m_pPrevious;
};

/// One call a marquee brush received.
struct MarqueeCall
{
    char m_cKind;          ///< 'B' begin, 'V' vertex, 'E' end
    const Mesh *m_pMesh;   ///< begin only
    int m_iModifier;       ///< begin only
    int m_iTrigger;        ///< begin only
    unsigned m_iVertex;    ///< vertex only
    unsigned m_iFace;      ///< vertex only
    float m_fFalloff;      ///< vertex only
    int m_iMode;           ///< the mode while the call ran

    bool operator==(const MarqueeCall &) const = default;
    friend void PrintTo(const MarqueeCall &c, std::ostream *pOut)
    {
        *pOut << c.m_cKind << "(mesh " << c.m_pMesh << ", modifier " << c.m_iModifier << ", trigger " << c.m_iTrigger
              << ", vertex " << c.m_iVertex << ", face " << c.m_iFace << ", falloff " << c.m_fFalloff << ", mode "
              << c.m_iMode << ")";
    }
};

/// A marquee brush that records its stroke calls and vertices, with a brush size and a falloff
/// that the test sets: the falloff falls linearly from 1 at the centre to 0 at the rim, in
/// 1001 steps.
class RecordingMarquee : public MarqueeBrush
{
public:
    RecordingMarquee()
    {
        m_aFalloff.SetItemCount(1001);
        for (unsigned i = 0; i <= 1000; ++i)
            m_aFalloff[i] = 1.0f - float(i) / 1000.0f;
    }

    void SetMode(enum MarqueeMode eMode) { m_iMode = int(eMode); }
    AttributeEnumeration &ModeAttribute() { return m_iMode; }

    void BeginStroke(Mesh *pMesh, Modifier eModifier, TriggerType eTrigger) override
    {
        m_aCalls.push_back({'B', pMesh, int(eModifier), int(eTrigger), 0, 0, 0.0f, int(MarqueeMode())});
        MarqueeBrush::BeginStroke(pMesh, eModifier, eTrigger);
    }
    void EndStroke() override
    {
        m_aCalls.push_back({'E', nullptr, 0, 0, 0, 0, 0.0f, int(MarqueeMode())});
        MarqueeBrush::EndStroke();
    }
    void ProcessMarqueeVertex(unsigned iVertex, unsigned iFace, float fFalloff) override
    {
        m_aCalls.push_back({'V', nullptr, 0, 0, iVertex, iFace, fFalloff, int(MarqueeMode())});
    }
    float BrushSize() const override { return m_fSize; }
    const Store<float> &FalloffData() const override { return m_aFalloff; }

    /// The vertex calls of the last marquee, in order.
    std::vector<MarqueeCall> Vertices() const
    {
        std::vector<MarqueeCall> a;
        for (const MarqueeCall &c : m_aCalls)
            if (c.m_cKind == 'V')
                a.push_back(c);
        return a;
    }
    std::vector<unsigned> VertexIndices() const
    {
        std::vector<unsigned> a;
        for (const MarqueeCall &c : Vertices())
            a.push_back(c.m_iVertex);
        return a;
    }

    /// A drag through the view points in the mode: begin, one move per point, end. The calls
    /// of the drag itself are forgotten first, so that m_aCalls holds what the end did.
    void Drag(enum MarqueeMode eMode, const std::vector<std::pair<float, float>> &aPoints, int iModifier = 0,
              int iTrigger = 0)
    {
        SetMode(eMode);
        BeginStroke(nullptr, Modifier(iModifier), TriggerType(iTrigger));
        AxisAlignedBoundingBox cDirty;
        for (const auto &p : aPoints)
            MouseMove(p.first, p.second, 0.0f, 0.0f, cDirty);
        m_aCalls.clear();
        EndStroke();
        // The first call recorded is this end itself.
        if (!m_aCalls.empty())
            m_aCalls.erase(m_aCalls.begin());
    }

    float m_fSize = 1.0f;
    Store<float> m_aFalloff;
    std::vector<MarqueeCall> m_aCalls;
};

/// A scene with the camera above and the view of the size.
struct MarqueeFixture
{
    explicit MarqueeFixture(int iWidth = 100, int iHeight = 100) : m_cView(iWidth, iHeight)
    {
        m_cScene.m_pScene->CreateDefaultCameras();
        m_pCamera = dynamic_cast<XCamera *>(m_cScene.m_pScene->ActiveCamera());
        m_pCamera->SetPosition(Vector(0.0f, 0.0f, 10.0f));
        m_pCamera->SetTarget(Vector(0.0f, 0.0f, 0.0f), Vector(0.0f, 1.0f, 0.0f));
        m_pCamera->SetOrthographic(false);
        m_pCamera->SetFOV(float(M_PI) / 2.0f);
        m_pCamera->SetNear(1.0f);
        m_pCamera->SetFar(100.0f);
        m_pCamera->SetAspectRatio(float(iWidth) / float(iHeight));
    }

    /// A geometry whose level 0 has the positions and the quads (none: the vertices alone).
    XGeometry *Add(const std::vector<Vector> &aPositions, const PolygonList &aQuads = {})
    {
        PlainMesh cMesh;
        cMesh.m_aPositions = aPositions;
        cMesh.m_aFaces = aQuads;
        return m_cScene.AddGeometry(cMesh);
    }
    static XSubdivisionLevel *Level(XGeometry *pGeometry) { return SceneFixture::Level(*pGeometry, 0); }

    /// The world point of the plane z = 0 at the centre of the pixel (column, row).
    Vector PixelCentre(float fColumn, float fRow) const
    {
        const float w = float(m_cView.m_cPort.m_iWidth);
        const float h = float(m_cView.m_cPort.m_iHeight);
        return Vector(((fColumn + 0.5f) / (w / 2.0f) - 1.0f) * 10.0f, (1.0f - (fRow + 0.5f) / (h / 2.0f)) * 10.0f, 0.0f);
    }
    /// World units per pixel in the plane z = 0 (square pixels).
    float PixelSize() const { return 20.0f / float(m_cView.m_cPort.m_iHeight); }

    SceneFixture m_cScene;
    FixedSizeView m_cView;
    XCamera *m_pCamera = nullptr;
};

} // namespace kalvex::test
