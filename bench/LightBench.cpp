// Lights on the machine's OpenGL (llvmpipe in CI): the shadow depth map of a scene of one
// million quads at two map sizes, and the directional light's arrow symbol.
#include "BenchSupport.h"
#include "MeshRenderer.h"
#include "Texture.h"
#include "foundation/XTransformation.h"
#include "mesh/XGeometry.h"
#include "render/DirectionalLight.h"
#include "support/gl/GLTestContext.h"
#include "render/XCamera.h"
#include "scene/XScene.h"
#include "scene/XSceneServices.h"
#include "subdivision/XSubdivisionLevel.h"
#include "support/TestMeshes.h"

#include <QtCore/QDir>
#include <QtCore/QLibrary>
#include <QtOpenGL/QOpenGLFunctions_4_5_Compatibility>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

using namespace kalvex;

namespace {

/// Draws an n × n grid of unit quads from one client-side vertex array.
class GridRenderer : public MeshRenderer
{
public:
    GridRenderer(QOpenGLFunctions_4_5_Compatibility &cGL, unsigned n) : m_cGL(cGL)
    {
        m_aCorners.reserve(size_t(n) * n * 12);
        for (unsigned j = 0; j < n; ++j)
            for (unsigned i = 0; i < n; ++i)
                for (const auto &c : {std::pair{i, j}, std::pair{i + 1, j}, std::pair{i + 1, j + 1}, std::pair{i, j + 1}})
                    m_aCorners.insert(m_aCorners.end(), {float(c.first), float(c.second), 0.0f});
    }
    void Render(const Selector *, bool, const Camera *, const AxisAlignedBoundingBox &) override
    {
        m_cGL.glEnableClientState(GL_VERTEX_ARRAY);
        m_cGL.glVertexPointer(3, GL_FLOAT, 0, m_aCorners.data());
        m_cGL.glDrawArrays(GL_QUADS, 0, GLsizei(m_aCorners.size() / 3));
        m_cGL.glDisableClientState(GL_VERTEX_ARRAY);
    }
    float LODLevel() const override { return 0.0f; }
    void SetLODLevel(float) override {}
    bool WireFrameMode() const override { return false; }
    void SetWireFrameMode(bool) override {}
    void OnMeshChange() override {}
    void OnVertexPositionChange(unsigned, unsigned) override {}
    void OnVertexStateChange(unsigned, unsigned) override {}

private:
    QOpenGLFunctions_4_5_Compatibility &m_cGL;
    std::vector<float> m_aCorners;
};

/// A current scene with an active camera, one light and, when asked, one geometry of n × n
/// quads; run in the build's output folder, where the depth shaders are.
struct LightBenchScene
{
    LightBenchScene(test::GLTestContext &cGL, unsigned n)
    {
        // The depth map is a texture of the texture plug-in, loaded as the program loads it.
        QLibrary cTexturePlugin(QStringLiteral(KALVEX_PLUGIN_DIR "/Texture.kvp"));
        cTexturePlugin.load();
        QDir::setCurrent(QStringLiteral(KALVEX_OUTPUT_DIR));
        detail::MakeSceneCurrent(m_pScene.get());
        auto *pCamera = new XCamera();
        m_pScene->AddCamera(pCamera);
        m_pScene->SetActiveCamera(pCamera);
        pCamera->SetPosition(Vector(0.0f, 0.0f, 500.0f));
        pCamera->SetTarget(Vector(0.0f, 0.0f, 0.0f), Vector(0.0f, 1.0f, 0.0f));
        if (n > 0)
        {
            auto *pLevel = new XSubdivisionLevel(n * n, (n + 1) * (n + 1), 0u, 0u, true);
            test::SetGridVertices(*pLevel, n, 1.0f, false);
            test::SetGridCorners(*pLevel, n, false);
            pLevel->AddChild(new GridRenderer(cGL.GL(), n));
            auto *pGeometry = new XGeometry();
            pGeometry->AddLevel(pLevel, false);
            m_pScene->AddGeometry(pGeometry, nullptr);
        }
        m_pLight = new DirectionalLight();
        m_pScene->AddLight(m_pLight, nullptr);
        m_pLight->TransformationImpl()->SetRotation(Vector(30.0f, 40.0f, 0.0f));
    }
    ~LightBenchScene()
    {
        m_pScene.reset();
        detail::MakeSceneCurrent(nullptr);
    }

    bench::QuietLog m_cQuiet;
    std::unique_ptr<XScene> m_pScene = std::make_unique<XScene>();
    DirectionalLight *m_pLight = nullptr;
};

// One map of the 1000 × 1000-quad scene at the resolution index (3: 512, 5: 2048).
void ValidateShadowMapMillionQuads(benchmark::State &cState)
{
    test::GLTestContext cGL(64, 64);
    if (!cGL.IsCurrent())
    {
        cState.SkipWithError("no OpenGL 4.5 compatibility context");
        return;
    }
    LightBenchScene cScene(cGL, 1000);
    cScene.m_pLight->m_iDepthMapResolution.SetValue(int(cState.range(0)), Attribute::tfSilent);
    cScene.m_pLight->m_bCastShadows.SetValue(true, Attribute::tfSilent);
    cScene.m_pLight->ValidateShadowMap(); // texture and programs made outside the loop
    if (!cScene.m_pLight->ShadowDepthMap())
    {
        cState.SkipWithError("no depth texture class");
        return;
    }
    for (auto _ : cState)
    {
        cScene.m_pLight->ValidateShadowMap();
        cGL.GL().glFinish();
    }
    cState.counters["side"] = double(cScene.m_pLight->ShadowDepthMap()->Width());
}
BENCHMARK(ValidateShadowMapMillionQuads)->Arg(3)->Arg(5)->Unit(benchmark::kMillisecond);

// The four arrows of a directional light into a 256 × 256 target.
void DirectionalLightSymbol(benchmark::State &cState)
{
    test::GLTestContext cGL(256, 256);
    if (!cGL.IsCurrent())
    {
        cState.SkipWithError("no OpenGL 4.5 compatibility context");
        return;
    }
    LightBenchScene cScene(cGL, 0);
    cScene.m_pLight->m_bShowLight.SetValue(true, Attribute::tfSilent);
    for (auto _ : cState)
    {
        cScene.m_pLight->Render();
        cGL.GL().glFinish();
    }
}
BENCHMARK(DirectionalLightSymbol)->Unit(benchmark::kMicrosecond);

} // namespace
