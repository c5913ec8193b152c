// The test-mode tools. The voxel sketching brush's volume: marching cubes over
// the sphere of radius 10 into the level (BuildMesh) and without the level
// (March), beside the pass that only computes the 32768 cell codes; a union and
// a subtraction of a radius-8 stamp placed off the grid points. Printed: µs per
// call.
#include "Cellsculpt/VoxelVolume.h"

#include "BenchSupport.h"
#include "SubdivisionLevel.h"
#include "scene/SceneTestSupport.h"

#include <benchmark/benchmark.h>

#include <memory>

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

} // namespace
