// The test-mode tools. The voxel sketching brush's volume: marching cubes over
// the sphere of radius 10 into the level (BuildMesh) and without the level
// (March), beside the pass that only computes the 32768 cell codes; a union and
// a subtraction of a radius-8 stamp placed off the grid points. Printed: µs per
// call.
// The object selection brush: one curvature estimate over a gathered region of
// 1,024 faces; the 3 × 3 Jacobi solver beside Eigen's self-adjoint solver on the
// same matrices; the curvature display of 1,000 recorded faces in one frame at
// 256 × 256. Printed: µs per call.
#include "Cellsculpt/VoxelVolume.h"
#include "Pickstroke/CurvatureTensorEstimator.h"
#include "Pickstroke/Pickstroke.h"

#include "BenchSupport.h"
#include "Kernel.h"
#include "SurfacePoint.h"
#include "foundation/Interactivity.h"
#include "render/sceneview/SceneViewFixture.h"
#include "support/TestLevels.h"
#include "SubdivisionLevel.h"
#include "scene/SceneTestSupport.h"

#include <benchmark/benchmark.h>

#include <Eigen/Dense>

#include <QtGui/QOpenGLContext>
#include <QtOpenGL/QOpenGLFunctions_4_5_Compatibility>
#include <QtOpenGL/QOpenGLVersionFunctionsFactory>

#include <memory>
#include <random>
#include <vector>

namespace {

using namespace kalvex;

void VoxelCubeCodes(benchmark::State &cState)
{
    VoxelVolume cVolume;
    cVolume.FillSphere(10);
    for (auto _ : cState)
    {
        cVolume.UpdateCubeCodes();
        benchmark::DoNotOptimize(cVolume.CubeCode(16, 16, 16));
    }
}
BENCHMARK(VoxelCubeCodes)->Unit(benchmark::kMicrosecond);

void VoxelMarch(benchmark::State &cState)
{
    VoxelVolume cVolume;
    cVolume.FillSphere(10);
    size_t iTriangles = 0;
    for (auto _ : cState)
        iTriangles = cVolume.March().m_aIndices.size() / 3;
    cState.counters["triangles"] = double(iTriangles);
}
BENCHMARK(VoxelMarch)->Unit(benchmark::kMicrosecond);

void VoxelBuildMesh(benchmark::State &cState)
{
    bench::QuietLog cLog;
    test::SceneFixture f;
    std::unique_ptr<VoxelVolume> pVolume = VoxelVolume::CreateSphereVolume(Vector(0.0f, 0.0f, 0.0f), 10);
    for (auto _ : cState)
        pVolume->BuildMesh();
    cState.counters["faces"] = double(pVolume->Level()->FaceCount());
    pVolume->RemoveFromScene();
}
BENCHMARK(VoxelBuildMesh)->Unit(benchmark::kMicrosecond);

/// The first stroke's cube and a radius-8 stamp placed between grid points.
void VoxelStamp(benchmark::State &cState, bool bSubtract)
{
    bench::QuietLog cLog;
    test::SceneFixture f;
    std::unique_ptr<VoxelVolume> pVolume = VoxelVolume::CreateBoxVolume(Vector(0.0f, 0.0f, 0.0f), 11, 11, 11);
    std::unique_ptr<VoxelVolume> pStamp = VoxelVolume::CreateSphereVolume(Vector(3.25f, -1.5f, 2.75f), 8);
    for (auto _ : cState)
    {
        if (bSubtract)
            pVolume->Subtract(*pStamp);
        else
            pVolume->Union(*pStamp);
        benchmark::DoNotOptimize(pVolume->Sample(16, 16, 16));
    }
    pVolume->RemoveFromScene();
    pStamp->RemoveFromScene();
}
BENCHMARK_CAPTURE(VoxelStamp, Union, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(VoxelStamp, Subtract, true)->Unit(benchmark::kMicrosecond);

/// A 32 × 32 quad grid with a gentle bump, one unit per face.
test::PlainMesh BumpGrid(unsigned n)
{
    test::PlainMesh c = test::Grid(n, n);
    for (Vector &p : c.m_aPositions)
        p.z = 0.01f * ((p.x - 16.0f) * (p.x - 16.0f) + (p.y - 16.0f) * (p.y - 16.0f));
    return c;
}

void CurvatureEstimate(benchmark::State &cState)
{
    auto pLevel = test::MakeLevel(BumpGrid(32));
    const AxisAlignedBoundingBox cBox(Vector(0, 0, 0), Vector(3000, 3000, 3000)); // radius 52: every face
    size_t iFaces = 0;
    for (auto _ : cState)
    {
        CurvatureTensorEstimator e(pLevel.get(), 528, 0, cBox);
        pLevel->EnumerateFaces(528, &e, false);
        Vector n, a, b;
        double f0 = 0.0, f1 = 0.0, f2 = 0.0;
        e.Estimate(n, a, b, f0, f1, f2);
        benchmark::DoNotOptimize(f1);
        iFaces = e.Faces().ItemCount();
    }
    cState.counters["gathered"] = double(iFaces);
}
BENCHMARK(CurvatureEstimate)->Unit(benchmark::kMicrosecond);

std::vector<Eigen::Matrix3d> RandomSymmetric()
{
    std::mt19937 cRandom(11);
    std::uniform_real_distribution<double> cValue(-2.0, 2.0);
    std::vector<Eigen::Matrix3d> a(1000);
    for (Eigen::Matrix3d &M : a)
        for (int i = 0; i < 3; ++i)
            for (int j = i; j < 3; ++j)
                M(i, j) = M(j, i) = cValue(cRandom);
    return a;
}

/// Per matrix: the Jacobi solver, or Eigen's self-adjoint solver on the same matrix.
void Eigenproblem(benchmark::State &cState, bool bEigen)
{
    const std::vector<Eigen::Matrix3d> aMatrices = RandomSymmetric();
    size_t i = 0;
    for (auto _ : cState)
    {
        const Eigen::Matrix3d &M = aMatrices[i++ % aMatrices.size()];
        if (bEigen)
        {
            const Eigen::SelfAdjointEigenSolver<Eigen::Matrix3d> cSolver(M);
            benchmark::DoNotOptimize(cSolver.eigenvalues()(0));
            continue;
        }
        double a[4][4] = {}, v[4][4] = {}, d[4] = {};
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                a[r + 1][c + 1] = M(r, c);
        int iRotations = 0;
        CurvatureTensorEstimator::jacobi(a, 3, d, v, iRotations);
        benchmark::DoNotOptimize(d[1]);
    }
}
BENCHMARK_CAPTURE(Eigenproblem, Jacobi, false)->Unit(benchmark::kNanosecond);
BENCHMARK_CAPTURE(Eigenproblem, Eigen, true)->Unit(benchmark::kNanosecond);

/// The display's frame work: the overlay gate with 1,000 recorded faces, then glFinish.
void CurvatureDisplay(benchmark::State &cState)
{
    bench::QuietLog cLog;
    detail::SetNonInteractive(true);
    if (!test::EnsureWidgetsApplication())
    {
        cState.SkipWithError("no display");
        return;
    }
    test::ViewFixture f(256, 256);
    test::PlainMesh cGrid = test::Grid(40, 25);
    for (Vector &p : cGrid.m_aPositions)
        p = Vector(p.x * 0.1f - 2.0f, p.y * 0.1f - 1.25f, 0.0f);
    XSubdivisionLevel *pLevel = f.m_cScene.AddGeometry(cGrid)->GetLowestLevel();
    Pickstroke cBrush;
    cBrush.BeginStroke(pLevel, BrushOperation::mNone, BrushOperation::ttDefault);
    SurfacePoint cPoint;
    cPoint.Fill(pLevel, 0, 0.5f, 0.5f);
    AxisAlignedBoundingBox cBox;
    cBrush.AddPatch(&cPoint, Vector(0, 0, 0), 1.0f, 1.0f, 1.0f, cBox);
    f.Paint();
    f.m_pView->makeCurrent();
    auto *pGL = QOpenGLVersionFunctionsFactory::get<QOpenGLFunctions_4_5_Compatibility>(QOpenGLContext::currentContext());
    pGL->initializeOpenGLFunctions();
    for (auto _ : cState)
    {
        Kernel()->m_eDrawOverlays.Trigger();
        pGL->glFinish();
    }
    f.m_pView->doneCurrent();
    cState.counters["faces"] = double(cBrush.Record(0).m_aFaces.ItemCount());
}
BENCHMARK(CurvatureDisplay)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
