// The solo material in a view of 800 × 600 (llvmpipe under the test command's X server): one
// activation with eight scene lights beside the same uniforms set with plain glUniform calls,
// the rebuild of the light structures with its recompile (one more light each time), and a frame of a mesh of a million
// quads under the solo material beside the same frame under the default material.
#include "Kernel.h"
#include "Mattecoat/Mattecoat.h"
#include "ViewFrameTime.h"
#include "foundation/DataDirectory.h"
#include "foundation/Interactivity.h"
#include "mesh/XGeometry.h"
#include "render/DirectionalLight.h"
#include "render/PointLight.h"
#include "render/sceneview/SceneViewFixture.h"
#include "subdivision/XSubdivisionLevel.h"

#include <QtOpenGL/QOpenGLFunctions_4_5_Compatibility>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>

namespace {

using namespace kalvex;
using Clock = std::chrono::steady_clock;

/// The view with eight lights (four directional, four point), a square under a solo
/// material; made on first use and kept to the end of the program.
struct SoloView
{
    SoloView() : m_cView(800, 600)
    {
        detail::SetDataDirectory(QStringLiteral(KALVEX_OUTPUT_DIR));
        m_cView.m_pView->m_bShowGrid = false;
        for (int i = 0; i < 8; ++i)
            m_cView.m_cScene.m_pScene->AddLight(i % 2 ? static_cast<Light *>(new PointLight()) : new DirectionalLight(), nullptr);
        m_pSquare = m_cView.AddSquare(2, 200.0f);
        test::GiveSquareUVs(*m_pSquare->GetLowestLevel(), 200.0f);
        // The plug-in's class, kept linked by naming it.
        [[maybe_unused]] const ClassDesc *volatile pClass = Mattecoat::StaticClass();
        const ClassDesc *pByName = ClassDesc::ByName(QStringLiteral("Mattecoat"));
        m_pMaterial = pByName ? dynamic_cast<Mattecoat *>(pByName->CreateInstances(1)) : nullptr;
        m_pSquare->SetMaterialOverride(m_pMaterial);
        m_cView.Paint(); // the view's context exists from its first paint on
    }
    static SoloView &Get()
    {
        static SoloView *s_pView = new SoloView();
        return *s_pView;
    }
    bool Ready() const { return m_pMaterial && m_pMaterial->Effect() && m_pMaterial->Effect()->IsBuilt(); }

    test::ViewFixture m_cView;
    XGeometry *m_pSquare = nullptr;
    Mattecoat *m_pMaterial = nullptr;
};

bool ViewReady(benchmark::State &cState)
{
    detail::SetNonInteractive(true);
    if (!test::EnsureWidgetsApplication())
    {
        cState.SkipWithError("no display");
        return false;
    }
    SoloView &v = SoloView::Get();
    v.m_cView.m_pView->makeCurrent();
    if (!v.Ready())
    {
        v.m_cView.m_pView->doneCurrent();
        cState.SkipWithError("the solo material's effect was not built");
        return false;
    }
    return true;
}

// One activation and deactivation with eight lights (the time measured), beside the same
// uniforms (the matrices, the camera, eight light records, the two textures) set with plain
// glUniform calls around glUseProgram ("plain_us", "ratio"; targets: within 3×, 50 µs).
void MattecoatActivationEightLights(benchmark::State &cState)
{
    if (!ViewReady(cState))
        return;
    SoloView &v = SoloView::Get();
    const Mesh *pMesh = v.m_pSquare->GetLowestLevel();
    const uint32_t iProgram = v.m_pMaterial->Effect()->Program();
    auto &gl = *QOpenGLVersionFunctionsFactory::get<QOpenGLFunctions_4_5_Compatibility>(QOpenGLContext::currentContext());
    const char *const aMatrices[] = {"modelMatrix", "inverseTransposedModelMatrix", "cameraMatrix",
                                     "mModelViewMatrix", "mInverseTransposedModelViewMatrix", "lightMatrix"};
    std::vector<GLint> aMatrixLocations, aLightLocations;
    for (const char *pName : aMatrices)
        aMatrixLocations.push_back(gl.glGetUniformLocation(iProgram, pName));
    for (int i = 0; i < 8; ++i)
        for (const char *pMember : {"position", "color", "attenuation"})
            aLightLocations.push_back(gl.glGetUniformLocation(iProgram, QByteArray("newLights[" + QByteArray::number(i) + "]." + pMember)));
    const GLint iCamera = gl.glGetUniformLocation(iProgram, "vCameraPosition");
    const GLint aSamplers[2] = {gl.glGetUniformLocation(iProgram, "diffuseTexture"), gl.glGetUniformLocation(iProgram, "backgroundTexture")};
    Matrix cMatrix;
    cMatrix.SetIdentity();
    v.m_pMaterial->Activate(pMesh, AxisAlignedBoundingBox(), Color());
    v.m_pMaterial->Deactivate();
    double fMaterialSeconds = 0.0, fPlainSeconds = 0.0;
    for (auto _ : cState)
    {
        const auto t0 = Clock::now();
        benchmark::DoNotOptimize(v.m_pMaterial->Activate(pMesh, AxisAlignedBoundingBox(), Color()));
        v.m_pMaterial->Deactivate();
        const auto t1 = Clock::now();
        gl.glUseProgram(iProgram);
        for (GLint iLocation : aMatrixLocations)
            gl.glUniformMatrix4fv(iLocation, 1, GL_FALSE, cMatrix);
        gl.glUniform3f(iCamera, 0.0f, 0.0f, 1.0f);
        for (size_t i = 0; i < aLightLocations.size(); i += 3)
        {
            gl.glUniform3f(aLightLocations[i], 0.0f, 0.0f, 1.0f);
            gl.glUniform4f(aLightLocations[i + 1], 1.0f, 1.0f, 1.0f, 1.0f);
            gl.glUniform1f(aLightLocations[i + 2], 0.0f);
        }
        for (int i = 0; i < 2; ++i)
        {
            gl.glUniform1i(aSamplers[i], i);
            gl.glActiveTexture(GLenum(GL_TEXTURE0 + i));
            gl.glBindTexture(GL_TEXTURE_2D, v.m_pMaterial->BackgroundTextureName());
        }
        gl.glActiveTexture(GL_TEXTURE0);
        gl.glUseProgram(0);
        const auto t2 = Clock::now();
        fMaterialSeconds += std::chrono::duration<double>(t1 - t0).count();
        fPlainSeconds += std::chrono::duration<double>(t2 - t1).count();
        cState.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    }
    gl.glFinish();
    v.m_cView.m_pView->doneCurrent();
    cState.counters["plain_us"] = fPlainSeconds * 1e6 / double(cState.iterations());
    cState.counters["ratio"] = fPlainSeconds > 0.0 ? fMaterialSeconds / fPlainSeconds : 0.0;
}
BENCHMARK(MattecoatActivationEightLights)->UseManualTime()->Iterations(5'000)->Unit(benchmark::kMicrosecond);

// One more light at each iteration: the next activation rebuilds the light structures with a
// recompile of the effect (target: at most 150 ms). The lights stay in the scene.
void MattecoatLightRebuild(benchmark::State &cState)
{
    qputenv("MESA_SHADER_CACHE_DISABLE", "true");
    if (!ViewReady(cState))
        return;
    SoloView &v = SoloView::Get();
    const Mesh *pMesh = v.m_pSquare->GetLowestLevel();
    auto &gl = *QOpenGLVersionFunctionsFactory::get<QOpenGLFunctions_4_5_Compatibility>(QOpenGLContext::currentContext());
    Scene &cScene = *v.m_cView.m_cScene.m_pScene;
    for (auto _ : cState)
    {
        cState.PauseTiming();
        cScene.AddLight(new DirectionalLight());
        cState.ResumeTiming();
        v.m_pMaterial->Activate(pMesh, AxisAlignedBoundingBox(), Color());
        v.m_pMaterial->Deactivate();
        gl.glFinish();
    }
    v.m_cView.m_pView->doneCurrent();
}
BENCHMARK(MattecoatLightRebuild)->Iterations(5)->Unit(benchmark::kMillisecond);

// A frame of a 1000 × 1000 quad square under the solo material, beside the same frame under
// the default material ("default_ms", "ratio"); the best frame of the iterations.
void MattecoatMillionQuadFrame(benchmark::State &cState)
{
    if (!ViewReady(cState))
        return;
    SoloView &v = SoloView::Get();
    v.m_cView.m_pView->doneCurrent();
    v.m_pSquare->SetMaterialOverride(nullptr);
    XGeometry *pLarge = v.m_cView.AddSquare(1000, 200.0f);
    test::GiveSquareUVs(*pLarge->GetLowestLevel(), 200.0f);
    v.m_cView.m_cScene.m_pScene->CreateDefaultMaterial();
    pLarge->SetMaterial(v.m_cView.m_cScene.m_pScene->Material(0));
    double fBestSolo = 1e9, fBestDefault = 1e9;
    for (auto _ : cState)
    {
        pLarge->SetMaterialOverride(v.m_pMaterial);
        bench::ViewFrameSeconds(v.m_cView);
        const double fSolo = bench::ViewFrameSeconds(v.m_cView);
        pLarge->SetMaterialOverride(nullptr);
        bench::ViewFrameSeconds(v.m_cView);
        const double fDefault = bench::ViewFrameSeconds(v.m_cView);
        fBestSolo = std::min(fBestSolo, fSolo);
        fBestDefault = std::min(fBestDefault, fDefault);
        cState.SetIterationTime(fSolo);
    }
    cState.counters["solo_ms"] = fBestSolo * 1000.0;
    cState.counters["default_ms"] = fBestDefault * 1000.0;
    cState.counters["ratio"] = fBestDefault > 0.0 ? fBestSolo / fBestDefault : 0.0;
}
BENCHMARK(MattecoatMillionQuadFrame)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace
