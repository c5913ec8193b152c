// The interchange export of a 1000 × 1000 quad grid level (one coordinate per vertex, one tile,
// the default material, every face selected), stage by stage, each the median of five runs:
// (1) the scene assembly into a fresh SDK scene, (2) the whole export to a binary file with the
// writer's default compression, (3) the same uncompressed, (4) the text file, (5) stage 1 with
// four sculpt layers each moving a tenth of the vertices exported as blend shapes; and the
// peak resident memory the binary export adds. References in the same run and folder: the same
// arrays written with a plain std::ofstream (points, normals, UVs as doubles, the UV and
// polygon-vertex indices as 32-bit integers, about 96 MB) and zlib's compress2 at level 1 over
// them. Last, a scene of 1000 meshes of 1000 faces, stages 1 and 3, without target.
#include "BenchSupport.h"
#include "PqxGridLevel.h"

#include "PqxBridge/Exporters/PqxExportOptions.h"
#include "PqxBridge/Exporters/PqxExportPreferences.h"
#include "PqxBridge/Exporters/PqxExporter.h"
#include "PqxBridge/Exporters/PqxSdkManager.h"

#include "Preferences.h"
#include "foundation/XTransformation.h"
#include "mesh/Layer3D.h"
#include "mesh/LayerLevel.h"
#include "mesh/XGeometry.h"
#include "subdivision/XSubdivisionLevel.h"
#include "support/ServiceFixture.h"
#include "support/TestMeshes.h"

#include "core/documents/KPqxScene.h"
#include "core/manager/KPqxSdkManager.h"
#include "fileio/KPqxIOSettings.h"
#include "writers/KPqxWriterPqx7Options.h"

#include <zlib.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using kalvex::bench::QuietLog;
using kalvex::bench::SecondsSince;

namespace {

// Faces along each side of the large grid, so 1000 × 1000 gives a million quads. The first three
// benchmarks build that size, while the many-mesh one uses its own small grids.
constexpr unsigned s_iExportSide = 1000;
// Runs behind each median. An odd number gives the sorted times a true middle element.
constexpr int s_iExportRuns = 5;

/// The arrays the file holds for a level, as a plain writer would lay them out.
struct ExportArrays
{
    // Each vertex adds 3 + 3 + 2 doubles, 64 bytes, and each quad adds four entries to both index
    // arrays, 32 bytes.
    std::vector<double> m_aPoints, m_aNormals, m_aUVs;
    std::vector<int32_t> m_aPolygonVertices, m_aUVIndices;

    // Calls fItem five times with a start address and a length in bytes, so the file writer, the
    // compressor and the size count all walk the same arrays in the same order.
    template <class Item>
    void ForEach(Item &&fItem) const
    {
        for (const auto *pArray : {&m_aPoints, &m_aNormals, &m_aUVs})
            fItem(pArray->data(), pArray->size() * sizeof(double));
        for (const auto *pArray : {&m_aPolygonVertices, &m_aUVIndices})
            fItem(pArray->data(), pArray->size() * sizeof(int32_t));
    }
    // Counts in units of 1024 × 1024 bytes. A million quads with about a million vertices hold
    // some 96 million bytes, which comes out here as roughly 91.6.
    double Megabytes() const
    {
        double f = 0.0;
        ForEach([&f](const void *, size_t iBytes) { f += double(iBytes); });
        return f / (1024.0 * 1024.0);
    }
};

/// The services and settings an export needs outside the program, the log kept quiet.
struct ExportEnvironment
{
    // The members below are already built when this body runs, so the preferences object exists
    // before its temporary folder is set. The export preferences are registered here, which is why
    // every benchmark reaches Environment() before it writes one of them.
    ExportEnvironment()
    {
        m_pPreferences->temppath.SetValue(QString::fromStdString(RamFolder()), kalvex::Attribute::tfSilent);
        kalvex::PqxExportPreferences::Register();
    }
    // On Linux /dev/shm is kept in memory, so the file stages measure the writer and not a disk.
    // Where it is not writable, /tmp is used for the exports and the raw reference alike, which
    // keeps the ratios comparable.
    static std::string RamFolder() { return access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp"; }

    QuietLog m_cQuiet;
    kalvex::test::ServiceFixture m_cServices;
    std::unique_ptr<kalvex::Preferences> m_pPreferences = std::make_unique<kalvex::Preferences>();
};

// Built on the first call and shared by all benchmarks until the program ends, so the preferences
// an export changes stay changed for whatever runs next.
ExportEnvironment &Environment()
{
    static ExportEnvironment s_cEnvironment;
    return s_cEnvironment;
}

/// Geometries under their own transformations, each one grid level with every face selected
/// and one coordinate per vertex on the first tile.
struct ExportGrids
{
    // The name takes the count before the new level is added, giving grid0, grid1 and so on
    // without duplicates. The position in m_aLevels later becomes the mesh index in the exporter.
    XSubdivisionLevel *AddGrid(unsigned iWidth, unsigned iHeight)
    {
        XSubdivisionLevel *pLevel =
            kalvex::bench::AddPqxGridLevel(m_cRoot, QStringLiteral("grid%1").arg(m_aLevels.size()), iWidth, iHeight);
        m_aLevels.push_back(pLevel);
        return pLevel;
    }

    /// Four layers locked to the level, each with a record on every tenth vertex.
    void AddLayers(XSubdivisionLevel &cLevel)
    {
        // The level's geometry has to be an XGeometry, since the result of the cast is used
        // without a test.
        auto *pGeometry = dynamic_cast<kalvex::XGeometry *>(cLevel.Geometry());
        Layer3D *pAfter = nullptr;
        for (unsigned l = 0; l < 4; ++l)
        {
            // Each new layer is handed the one created before it, and the first is handed null.
            Layer3D *pLayer = pGeometry->CreateSculptLayer(pAfter, nullptr);
            pAfter = pLayer;
            pLayer->SetName(QStringLiteral("layer%1").arg(l));
            pLayer->LockToLevel(&cLevel);
            LayerLevel *pEntry = pLayer->FindLayerLevel(&cLevel);
            // Rounded down, so l + r * 10 stays below the vertex count: with 1005 vertices there
            // are 100 records, and the last one of layer 3 sits on vertex 993.
            const unsigned iRecords = cLevel.VertexCount() / 10;
            // The record count is set before the loop, which writes the records by index.
            pEntry->SetVertexCount(iRecords);
            for (unsigned r = 0; r < iRecords; ++r)
            {
                LayerLevel::VertexData &cRecord = pEntry->m_aRecords[r];
                // The layer number shifts the start, so layer 0 moves vertices 0, 10, 20 and layer
                // 3 moves 3, 13, 23. No vertex belongs to two layers.
                cRecord.m_iVertex = l + r * 10;
                // The offsets run through 0.01 to 0.07 along z and start over after seven records.
                // The + 1 keeps every record from being a zero move.
                cRecord.m_vDelta = kalvex::Vector(0.0f, 0.0f, 0.01f * float(r % 7 + 1));
                cRecord.m_fMask = 1.0f;
            }
        }
    }

    // Hands the levels over in the order they were added. The count is set first, because SetMesh
    // then fills the places by index.
    void SetMeshes(kalvex::PqxExporter &cExporter) const
    {
        cExporter.SetMeshCount(unsigned(m_aLevels.size()));
        for (unsigned i = 0; i < m_aLevels.size(); ++i)
            cExporter.SetMesh(i, m_aLevels[i]);
    }

    // Copies the levels into plain arrays, widening the float values to double. Indices are each
    // level's own and are not shifted by the vertices of earlier levels; the benchmarks call this
    // only on the scene with a single grid.
    ExportArrays Arrays() const
    {
        ExportArrays a;
        for (const XSubdivisionLevel *pLevel : m_aLevels)
        {
            for (unsigned v = 0; v < pLevel->VertexCount(); ++v)
            {
                const kalvex::Vector &p = pLevel->VertexPosition(v), &n = pLevel->VertexNormal(v);
                a.m_aPoints.insert(a.m_aPoints.end(), {double(p.x), double(p.y), double(p.z)});
                a.m_aNormals.insert(a.m_aNormals.end(), {double(n.x), double(n.y), double(n.z)});
                a.m_aUVs.insert(a.m_aUVs.end(), {double(pLevel->VertexTC(v).u), double(pLevel->VertexTC(v).v)});
            }
            for (unsigned f = 0; f < pLevel->FaceCount(); ++f)
                for (unsigned k = 0; k < 4; ++k)
                {
                    // Four corners are read for every face, so the levels must consist of quads
                    // alone.
                    const int32_t iVertex = int32_t(pLevel->QuadIndex(f, k));
                    // The last corner is stored as its bitwise complement, which marks the end of
                    // the polygon without a separate count: corners 0, 1, 1002, 1001 become 0, 1,
                    // 1002, -1002. The UV indices stay plain.
                    a.m_aPolygonVertices.push_back(k == 3 ? ~iVertex : iVertex);
                    a.m_aUVIndices.push_back(int32_t(pLevel->QuadTCI(f, k)));
                }
        }
        return a;
    }

    kalvex::TreeNode m_cRoot;
    std::vector<XSubdivisionLevel *> m_aLevels;
};

// The large grid is built once, by whichever benchmark asks first, and then reused. The
// environment is set up before the grid is made, and building falls outside every timed stretch.
ExportGrids &GridScene()
{
    static ExportGrids s_cScene;
    if (s_cScene.m_aLevels.empty())
    {
        Environment();
        s_cScene.AddGrid(s_iExportSide, s_iExportSide);
    }
    return s_cScene;
}

// Takes its own copy of the times, so sorting leaves the caller's order alone. With five values it
// returns index 2; the list must not be empty.
double Median(std::vector<double> aTimes)
{
    std::sort(aTimes.begin(), aTimes.end());
    return aTimes[aTimes.size() / 2];
}

/// The median seconds of the run.
double MedianOf(const std::function<double()> &fRun)
{
    // The run does its own timing and returns seconds, so whatever it prepares or tears down
    // outside its clock stays out of the median.
    std::vector<double> aTimes;
    for (int i = 0; i < s_iExportRuns; ++i)
        aTimes.push_back(fRun());
    return Median(aTimes);
}

/// Seconds of one scene assembly into a fresh SDK scene, which is ended after the clock stops.
double AssembleOnce(const ExportGrids &cScene)
{
    kalvex::PqxExporter cExporter;
    cScene.SetMeshes(cExporter);
    pqxsdk_2012_0::KPqxScene *pScene = pqxsdk_2012_0::KPqxScene::Create(kalvex::PqxSdkManager(), "");
    std::unique_ptr<kalvex::PqxExportOptions> pContext(
        static_cast<kalvex::PqxExportOptions *>(kalvex::PqxExportOptions::CreateInstances(1)));
    pContext->m_pScene = pScene;
    const auto t0 = std::chrono::steady_clock::now();
    cExporter.ExportScene(*pContext);
    const double f = SecondsSince(t0);
    // The options hold a pointer to the scene, so they go first and never outlive it.
    pContext.reset();
    pScene->Destroy(true, false);
    return f;
}

// Selects both settings in ExportOnce: text turns the ASCII preference on, and only compressed
// turns array compression on.
enum class ExportKind
{
    compressed,
    uncompressed,
    text
};

// The process id keeps two runs of the program at the same time from writing to the same file.
std::string ExportPath(const char *pName)
{
    return ExportEnvironment::RamFolder() + "/kalvex_bench_" + std::to_string(getpid()) + pName;
}

/// Seconds of one whole export to the file.
double ExportOnce(const ExportGrids &cScene, ExportKind eKind, const std::string &sPath)
{
    *kalvex::PqxExportPreferences::s_cExportAscii->m_pAttribute = eKind == ExportKind::text;
    // This setting and the ASCII preference above it belong to shared objects and outlast the
    // call. Both are therefore written on every run, before the clock starts, instead of relying
    // on what the previous stage left.
    kalvex::PqxSdkManager()->GetIOSettings()->SetBoolProp(pqxsdk_2012_0::KPqxPqx7Option("Compress_Arrays").BufferConst(),
                                                          eKind == ExportKind::compressed);
    kalvex::PqxExporter cExporter;
    cScene.SetMeshes(cExporter);
    const auto t0 = std::chrono::steady_clock::now();
    cExporter.Export(QString::fromStdString(sPath), QString());
    return SecondsSince(t0);
}

double FileMegabytes(const std::string &sPath)
{
    // Opening at the end makes the read position equal to the file size. A file that cannot be
    // opened gives -1, which cannot be mistaken for an empty file's 0.
    std::ifstream cFile(sPath, std::ios::binary | std::ios::ate);
    return cFile ? double(cFile.tellg()) / (1024.0 * 1024.0) : -1.0;
}

double OfstreamOnce(const ExportArrays &cArrays, const std::string &sPath)
{
    const auto t0 = std::chrono::steady_clock::now();
    {
        // The inner block ends the stream's life before the clock is read, so flushing its buffer
        // and closing the file are part of the measured time.
        std::ofstream cOut(sPath, std::ios::binary);
        cArrays.ForEach([&cOut](const void *pData, size_t iBytes) { cOut.write(static_cast<const char *>(pData), std::streamsize(iBytes)); });
    }
    return SecondsSince(t0);
}

double Compress2Once(const ExportArrays &cArrays)
{
    const auto t0 = std::chrono::steady_clock::now();
    cArrays.ForEach([](const void *pData, size_t iBytes) {
        // compressBound gives the largest size the result can have, so the buffer is large enough
        // even for data that does not shrink. compress2 then overwrites iOut with the real length.
        uLongf iOut = compressBound(uLong(iBytes));
        // Each array is compressed on its own, and allocating and zeroing its buffer counts
        // towards the time.
        std::vector<Bytef> aBuffer(iOut);
        compress2(aBuffer.data(), &iOut, static_cast<const Bytef *>(pData), uLong(iBytes), 1);
        benchmark::DoNotOptimize(aBuffer.data());
    });
    return SecondsSince(t0);
}

/// The peak resident memory (MB) the binary export adds, measured in a forked child whose peak
/// starts at its resident size.
double ExportPeakGrowth(const ExportGrids &cScene, const std::string &sPath)
{
    int aPipe[2];
    if (pipe(aPipe) != 0)
        return -1.0;
    // The peak of a process never falls by itself, so in this process earlier stages could hide
    // the growth. The child begins with the scene already in memory and a peak of its own.
    const pid_t iChild = fork();
    if (iChild == 0)
    {
        close(aPipe[0]);
        const double fBefore = kalvex::bench::StatusMegabytes("VmHWM:");
        ExportOnce(cScene, ExportKind::compressed, sPath);
        const double fGrowth = kalvex::bench::StatusMegabytes("VmHWM:") - fBefore;
        // Eight bytes fit in the pipe's buffer, so the child can write and leave without waiting
        // for the reader.
        const ssize_t iSent = write(aPipe[1], &fGrowth, sizeof fGrowth);
        // _exit skips the static destructors and does not flush the output buffers copied from the
        // parent, which would otherwise print pending text twice.
        _exit(iSent == ssize_t(sizeof fGrowth) ? 0 : 1);
    }
    // The parent gives up its write end before reading. If the child dies without an answer, the
    // read then sees the end of the pipe instead of blocking, and the result is -1.
    close(aPipe[1]);
    double fGrowth = -1.0;
    if (read(aPipe[0], &fGrowth, sizeof fGrowth) != ssize_t(sizeof fGrowth))
        fGrowth = -1.0;
    close(aPipe[0]);
    // Collects the ended child so that it does not remain as a zombie process.
    waitpid(iChild, nullptr, 0);
    return fGrowth;
}

// Only records the outcome as counters. A ratio equal to the limit counts as met, and a missed
// target does not make the benchmark fail.
void SetTarget(benchmark::State &cState, double fRatio, double fLimit)
{
    cState.counters["ratio"] = fRatio;
    cState.counters["target"] = fLimit;
    cState.counters["met"] = fRatio <= fLimit ? 1.0 : 0.0;
}

void BM_PqxExportGrid(benchmark::State &cState)
{
    ExportGrids &s = GridScene();
    // The reference arrays are made once before the loop, so neither reference pays for collecting
    // them.
    const ExportArrays cArrays = s.Arrays();
    const std::string sRaw = ExportPath("raw.bin"), sFile = ExportPath("grid.pqx");
    double fOfstream = 0.0, fCompress = 0.0, fAssemble = 0.0, fCompressed = 0.0, fPlain = 0.0, fText = 0.0;
    double fCompressedMB = 0.0, fPlainMB = 0.0, fTextMB = 0.0;
    for (auto _ : cState)
    {
        // The two references are timed in the same pass as the exports, because the ratios below
        // divide by them.
        fOfstream = MedianOf([&] { return OfstreamOnce(cArrays, sRaw); });
        fCompress = MedianOf([&] { return Compress2Once(cArrays); });
        fAssemble = MedianOf([&] { return AssembleOnce(s); });
        fCompressed = MedianOf([&] { return ExportOnce(s, ExportKind::compressed, sFile); });
        // All three kinds of export overwrite one file, so its size has to be read before the next
        // kind runs.
        fCompressedMB = FileMegabytes(sFile);
        fPlain = MedianOf([&] { return ExportOnce(s, ExportKind::uncompressed, sFile); });
        fPlainMB = FileMegabytes(sFile);
        // Text comes last and leaves the shared ASCII preference on, so it is switched off again
        // after the loop for the benchmarks that follow.
        fText = MedianOf([&] { return ExportOnce(s, ExportKind::text, sFile); });
        fTextMB = FileMegabytes(sFile);
    }
    std::remove(sRaw.c_str());
    std::remove(sFile.c_str());
    *kalvex::PqxExportPreferences::s_cExportAscii->m_pAttribute = false;
    std::printf("grid 1000 x 1000: arrays %.1f MB; ofstream %.1f ms, compress2 %.1f ms\n", cArrays.Megabytes(),
                fOfstream * 1e3, fCompress * 1e3);
    std::printf("  (1) assembly %.1f ms = %.2f x ofstream (target 4)\n", fAssemble * 1e3, fAssemble / fOfstream);
    std::printf("  (2) binary compressed %.1f ms (%.1f MB) = %.2f x (ofstream + compress2) (target 1.5)\n",
                fCompressed * 1e3, fCompressedMB, fCompressed / (fOfstream + fCompress));
    std::printf("  (3) binary uncompressed %.1f ms (%.1f MB) = %.2f x ofstream (target 8)\n", fPlain * 1e3, fPlainMB,
                fPlain / fOfstream);
    std::printf("  (4) text %.1f ms (%.1f MB) = %.2f x ofstream, no target\n", fText * 1e3, fTextMB, fText / fOfstream);
    cState.counters["ofstream ms"] = fOfstream * 1e3;
    cState.counters["compress2 ms"] = fCompress * 1e3;
    cState.counters["assembly ms"] = fAssemble * 1e3;
    cState.counters["compressed ms"] = fCompressed * 1e3;
    cState.counters["uncompressed ms"] = fPlain * 1e3;
    cState.counters["text ms"] = fText * 1e3;
    cState.counters["assembly/ofstream"] = fAssemble / fOfstream;
    // The compressed export is held against writing plus compressing: with 50 ms and 950 ms for
    // the references, an export of 1200 ms gives 1.2.
    cState.counters["compressed/(ofstream+compress2)"] = fCompressed / (fOfstream + fCompress);
    cState.counters["uncompressed/ofstream"] = fPlain / fOfstream;
}

void BM_PqxExportPeakMemory(benchmark::State &cState)
{
    ExportGrids &s = GridScene();
    // Only the size is needed. The arrays are a temporary that is gone before the child is forked.
    const double fArrays = s.Arrays().Megabytes();
    // The name is formed in the parent, so it carries the parent's process id and the parent can
    // delete the file the child wrote.
    const std::string sFile = ExportPath("peak.pqx");
    double fGrowth = -1.0;
    for (auto _ : cState)
        fGrowth = ExportPeakGrowth(s, sFile);
    std::remove(sFile.c_str());
    std::printf("  peak resident growth of the binary export %.1f MB = %.2f x the %.1f MB of arrays (target 3)\n",
                fGrowth, fGrowth / fArrays, fArrays);
    cState.counters["growth MB"] = fGrowth;
    SetTarget(cState, fGrowth / fArrays, 3.0);
}

void BM_PqxExportSculptLayers(benchmark::State &cState)
{
    // A grid of its own: the layers must not reach the other stages.
    Environment();
    ExportGrids cLayered;
    XSubdivisionLevel *pLevel = cLayered.AddGrid(s_iExportSide, s_iExportSide);
    cLayered.AddLayers(*pLevel);
    double fPlain = 0.0, fLayered = 0.0;
    for (auto _ : cState)
    {
        *kalvex::PqxExportPreferences::s_cLayersAsBlendshapes->m_pAttribute = false;
        // The plain time comes from the same layered grid with the preference off, so the
        // difference to the next line is the cost of exporting the layers, not of having them.
        fPlain = MedianOf([&] { return AssembleOnce(cLayered); });
        *kalvex::PqxExportPreferences::s_cLayersAsBlendshapes->m_pAttribute = true;
        fLayered = MedianOf([&] { return AssembleOnce(cLayered); });
    }
    *kalvex::PqxExportPreferences::s_cLayersAsBlendshapes->m_pAttribute = false;
    // Spreads the extra time over the four layers: 100 ms without and 300 ms with them gives 50 ms
    // per layer, a ratio of 0.5 to stage 1.
    const double fPerLayer = (fLayered - fPlain) / 4.0;
    std::printf("  (5) assembly with four layers as blend shapes %.1f ms; per layer %.1f ms = %.2f x stage 1 (target 1)\n",
                fLayered * 1e3, fPerLayer * 1e3, fPerLayer / fPlain);
    cState.counters["stage 1 ms"] = fPlain * 1e3;
    cState.counters["stage 5 ms"] = fLayered * 1e3;
    SetTarget(cState, fPerLayer / fPlain, 1.0);
}

void BM_PqxExportManyMeshes(benchmark::State &cState)
{
    Environment();
    ExportGrids cMany;
    for (int i = 0; i < 1000; ++i)
        cMany.AddGrid(40, 25);
    const std::string sFile = ExportPath("many.pqx");
    double fAssemble = 0.0, fPlain = 0.0;
    for (auto _ : cState)
    {
        fAssemble = MedianOf([&] { return AssembleOnce(cMany); });
        fPlain = MedianOf([&] { return ExportOnce(cMany, ExportKind::uncompressed, sFile); });
    }
    std::remove(sFile.c_str());
    std::printf("1000 meshes of 1000 faces: (1) assembly %.1f ms, (3) binary uncompressed %.1f ms, no target\n",
                fAssemble * 1e3, fPlain * 1e3);
    cState.counters["assembly ms"] = fAssemble * 1e3;
    cState.counters["uncompressed ms"] = fPlain * 1e3;
}

} // namespace

// One iteration is enough, since each stage repeats itself for its median. The time the library
// prints covers the whole loop, so the counters carry the results.
BENCHMARK(BM_PqxExportGrid)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PqxExportPeakMemory)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PqxExportSculptLayers)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PqxExportManyMeshes)->Iterations(1)->Unit(benchmark::kMillisecond);
