#pragma once
// The picker's GL tests: a 200 × 150 scene view looking through the default perspective camera
// at squares placed in the plane z = 0 (or parallel to it), and a picker of its own.

#include "Gpuhit/Gpuhit.h"
#include "MeshRenderer/KVMeshRenderer.h"
#include "SurfacePoint.h"
#include "objectmodel/MeshRendererChoice.h"
#include "render/XCamera.h"
#include "render/sceneview/SceneViewFixture.h"
#include "support/TestLevels.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>

namespace kalvex::test {

constexpr int s_iViewWidth = 200;
constexpr int s_iViewHeight = 150;

/// n × n quads of side fSize / n facing the camera, centred at the point; positions are the
/// mesh's own (the geometry's transformation stays the identity).
inline PlainMesh PlacedSquare(unsigned n, float fSize, const Vector &cCentre)
{
    PlainMesh cMesh = Grid(n, n);
    for (Vector &p : cMesh.m_aPositions)
        p = cCentre + Vector((p.x / float(n) - 0.5f) * fSize, (p.y / float(n) - 0.5f) * fSize, 0.0f);
    return cMesh;
}

/// The mean of the quad's corners, in the mesh's space (here also the world's).
inline Vector Centre(const Mesh &cMesh, unsigned f)
{
    Vector c(0.0f, 0.0f, 0.0f);
    for (unsigned k = 0; k < 4; ++k)
        c = c + cMesh.QuadVertexPosition(f, k) * 0.25f;
    return c;
}

/// A view with the scene's meshes and a picker that the test drives directly.
struct PickFixture : ViewFixture
{
    PickFixture() : ViewFixture(s_iViewWidth, s_iViewHeight), m_pPicker(std::make_unique<Gpuhit>())
    {
        m_pPreviousRenderer = detail::MeshRendererClass();
        Paint();
    }
    ~PickFixture()
    {
        // The picker's textures and render target are freed in the view's context.
        m_pView->makeCurrent();
        m_pPicker.reset();
        m_pView->doneCurrent();
        detail::SetMeshRendererClass(m_pPreviousRenderer);
    }
    PickFixture(const PickFixture &) = delete;
    PickFixture &operator=(const PickFixture &) = delete;

    XGeometry *Add(const PlainMesh &cMesh, unsigned iLevels = 1)
    {
        XGeometry *pGeometry = m_cScene.AddGeometry(cMesh, iLevels);
        for (unsigned l = 0; l < pGeometry->LevelCount(); ++l)
            SceneFixture::Level(*pGeometry, l)->RecalculateNormals(true);
        return pGeometry;
    }
    /// Where the world point shows in the view, from the top left.
    std::pair<float, float> Window(const Vector &cWorld)
    {
        float x = -1.0f, y = -1.0f;
        Camera()->ProjectToWindow(cWorld, x, y, nullptr);
        return {x, y};
    }
    bool Pick(float x, float y, SurfacePoint &outPoint)
    {
        m_pView->makeCurrent();
        m_pPicker->SetFramebufferSize(s_iViewWidth, s_iViewHeight);
        const bool bHit = m_pPicker->Pick(Camera(), x, y, outPoint);
        m_pView->doneCurrent();
        return bHit;
    }
    bool PickAt(const Vector &cWorld, SurfacePoint &outPoint)
    {
        const auto [x, y] = Window(cWorld);
        return Pick(x, y, outPoint);
    }

    std::unique_ptr<Gpuhit> m_pPicker;
    const ClassDesc *m_pPreviousRenderer = nullptr;
};

} // namespace kalvex::test
