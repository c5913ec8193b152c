// The version-6 writer on one mesh of a 1000 x 1000 quad grid (normals by point, one UV per
// point, materials all same) written as "PQX201000", each figure beside a reference in the same
// run: the binary write to a file in a RAM-backed folder beside fwrite of the same values' bytes
// and beside the version-7 uncompressed write of the same scene, the text write beside
// std::to_chars into a buffer, and the peak resident memory the write adds beside the largest
// single array.
#include "PqxSdkBench.h"

#include "core/documents/KPqxScene.h"
#include "core/manager/KPqxSdkManager.h"
#include "fileio/KPqxExporter.h"
#include "fileio/KPqxFile.h"
#include "fileio/KPqxIOSettings.h"
#include "geometry/KPqxLayer.h"
#include "geometry/KPqxLayerElements.h"
#include "geometry/KPqxMesh.h"
#include "geometry/KPqxMaterials.h"
#include "scene/KPqxNode.h"
#include "writers/KPqxWriterPqx6.h"
#include "writers/KPqxWriterPqx7.h"
#include "writers/KPqxWriterPqx7Options.h"

#include <sys/wait.h>
#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

using namespace pqxsdk_2012_0;
using pqxbench::Clock;
using pqxbench::Report;
using pqxbench::Since;

namespace {

// Builds a grid once, as a scene and as plain arrays of the same values, and measures how the
// version-6 mesh write compares with simpler ways to output those values. The three benchmarks
// share the static MeshScene, which is built before their loops start. Binary and Text time Write6
// and their references one after the other within an iteration, and PeakMemory runs Write6 in a
// child process to read its memory growth. Counter names give the direction of each ratio.
constexpr int kSide = 1000;

/// The arrays the file holds, as the writer packs them.
struct MeshBytes
{
    std::vector<double> mPoints, mNormals, mUVs;
    std::vector<int32_t> mPolygons, mUVIndex, mMaterials;
    // Returns bytes. The materials are left out because they hold a single entry. For this grid
    // the points win: 1,002,001 points of three doubles make 24,048,024 bytes, level with the
    // normals.
    size_t Largest() const
    {
        size_t lMax = 0;
        for (size_t lSize : {mPoints.size() * 8, mNormals.size() * 8, mUVs.size() * 8, mPolygons.size() * 4,
                             mUVIndex.size() * 4})
            lMax = std::max(lMax, lSize);
        return lMax;
    }
};

// Keeps the scene and mBytes in step: the constructor fills both in the same order, so a change to
// one needs the same change in the other or the references no longer handle the same data. The
// initialisers run in declaration order, and the manager must stay first because the others are
// created from it.
struct MeshScene
{
    KPqxSdkManager *mManager = KPqxSdkManager::Create();
    KPqxIOSettings *mSettings = KPqxIOSettings::Create(mManager, "IOSRoot");
    KPqxExporter *mExporter = KPqxExporter::Create(mManager, "exporter");
    KPqxScene *mScene = KPqxScene::Create(mManager, "scene");
    KPqxMesh *mMesh = nullptr;
    MeshBytes mBytes;

    MeshScene()
    {
        mExporter->SetIOSettings(mSettings);
        const int n = kSide, lPoints = (n + 1) * (n + 1);
        KPqxMesh *lMesh = mMesh = KPqxMesh::Create(mScene, "grid");
        lMesh->InitControlPoints(lPoints);
        for (int i = 0; i < lPoints; ++i) {
            // Column, row and a height: point 1003 is x = 2, y = 1, z = sin(1.003). The sine gives
            // long fractions, so the text write has more than short whole numbers to format.
            const KPqxVector4 lPoint(i % (n + 1), i / (n + 1), std::sin(i * 0.001));
            lMesh->SetControlPointAt(lPoint, i);
            mBytes.mPoints.insert(mBytes.mPoints.end(), {lPoint.GetAt(0), lPoint.GetAt(1), lPoint.GetAt(2)});
        }
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                lMesh->BeginPolygon();
                const int lQuad[] = {y * (n + 1) + x, y * (n + 1) + x + 1, (y + 1) * (n + 1) + x + 1, (y + 1) * (n + 1) + x};
                for (int k = 0; k < 4; ++k) {
                    lMesh->AddPolygon(lQuad[k]);
                    // The complement marks the last corner of a polygon. Quad 0 has corners 0, 1,
                    // 1002 and 1001 and is stored as 0, 1, 1002, -1002. Unlike a minus sign, this
                    // also makes index 0 negative. The UV index keeps the plain value.
                    mBytes.mPolygons.push_back(k == 3 ? ~lQuad[k] : lQuad[k]);
                    mBytes.mUVIndex.push_back(lQuad[k]);
                }
                lMesh->EndPolygon();
            }
        KPqxNode *lNode = KPqxNode::Create(mScene, "gridNode");
        lNode->SetNodeAttribute(lMesh);
        mScene->GetRootNode()->AddChild(lNode);
        // The material hangs on the node; the mesh's material element below refers to it by index
        // 0.
        lNode->AddMaterial(KPqxSurfacePhong::Create(mScene, "paint"));
        if (lMesh->GetLayerCount() == 0)
            lMesh->CreateLayer();
        KPqxLayer *lLayer = lMesh->GetLayer(0);
        auto *lNormals = static_cast<KPqxLayerElementNormal *>(lLayer->CreateLayerElementOfType(KPqxLayerElement::eNORMAL));
        lNormals->SetMappingMode(KPqxLayerElement::eBY_VERTICE);
        auto *lUVs = static_cast<KPqxLayerElementUV *>(
            lLayer->CreateLayerElementOfType(KPqxLayerElement::eDIFFUSE_TEXTURES, true));
        // Each polygon corner looks up its UV through the index array, so 4,000,000 indices share
        // 1,002,001 UVs. The normals need no such array, as they follow the order of the points.
        lUVs->SetMappingMode(KPqxLayerElement::eBY_POLYGON_VERTEX);
        lUVs->SetReferenceMode(KPqxLayerElement::eINDEX_TO_DIRECT);
        for (int i = 0; i < lPoints; ++i) {
            lNormals->GetDirectArray().Add(KPqxVector4(0.0, std::cos(i * 0.001), 1.0));
            mBytes.mNormals.insert(mBytes.mNormals.end(), {0.0, std::cos(i * 0.001), 1.0});
            // The row is a whole-number division first and only then a fraction: point 1003 gets
            // (0.002, 0.001).
            lUVs->GetDirectArray().Add(KPqxVector2((i % (n + 1)) / double(n), (i / (n + 1)) / double(n)));
            mBytes.mUVs.insert(mBytes.mUVs.end(), {(i % (n + 1)) / double(n), (i / (n + 1)) / double(n)});
        }
        // One entry per corner in the order the polygons were added, which is what ties a corner
        // to its UV.
        for (const int32_t lIndex : mBytes.mUVIndex)
            lUVs->GetIndexArray().Add(lIndex);
        auto *lMaterials =
            static_cast<KPqxLayerElementMaterial *>(lLayer->CreateLayerElementOfType(KPqxLayerElement::eMATERIAL));
        lMaterials->SetMappingMode(KPqxLayerElement::eALL_SAME);
        lMaterials->SetReferenceMode(KPqxLayerElement::eINDEX_TO_DIRECT);
        // One index is enough for the whole mesh under eALL_SAME.
        lMaterials->GetIndexArray().Add(0);
        mBytes.mMaterials.push_back(0);
    }
    ~MeshScene()
    {
        // The reverse of the creation order, with the manager last because the other objects were
        // created from it.
        mScene->Destroy();
        mExporter->Destroy();
        mSettings->Destroy();
        mManager->Destroy();
    }

    /// The mesh's fields as the version-6 model block holds them, into a file of its own.
    void Write6(int pFileMode, const std::string &pPath)
    {
        KPqxWriterPqx6 lWriter(*mManager, *mExporter, 0);
        // The callers pass 1 for binary and 0 for text. Mode and version are set before the file
        // is created.
        lWriter.SetFileMode(pFileMode);
        lWriter.SetFileExportVersion("PQX201000");
        lWriter.FileCreate(pPath.c_str());
        KPqxFile &lFile = *lWriter.GetFile();
        // The field and its block are opened by hand around WriteMesh, so node and material are
        // not written here, whereas Write7 writes the whole scene. The begin and end calls must
        // stay paired and nested.
        lFile.FieldWriteBegin("Geometry");
        lFile.FieldWriteBlockBegin();
        lWriter.WriteMesh(mMesh);
        lFile.FieldWriteBlockEnd();
        lFile.FieldWriteEnd();
        lWriter.FileClose();
    }
    /// The whole scene through the version-7 writer, uncompressed.
    void Write7(const std::string &pPath)
    {
        // mSettings was given to mExporter in the constructor, and the writer is made from that
        // exporter, so the option is set first. It stays off for later calls.
        mSettings->SetBoolProp(KPqxPqx7Option("Compress_Arrays").BufferConst(), false);
        KPqxWriterPqx7 lWriter(*mManager, mExporter, 1, 0);
        lWriter.FileCreate(pPath.c_str());
        lWriter.Write(mScene);
        lWriter.FileClose();
    }
};

std::string RamPath(const char *pName)
{
    // Process id and name are joined directly: id 4711 and "six.pqx" end in
    // kalvex_bench_4711six.pqx. The id keeps runs at the same time apart.
    return std::string(access("/dev/shm", W_OK) == 0 ? "/dev/shm/" : "/tmp/") + "kalvex_bench_" +
           std::to_string(getpid()) + pName;
}

template <typename Item>
void ForEachArray(const MeshBytes &pBytes, Item &&pItem)
{
    // Two loops because the element types differ. The item gets a size in bytes, not a count:
    // 4,000,000 polygon indices arrive as 16,000,000.
    for (const auto *lArray : {&pBytes.mPoints, &pBytes.mNormals, &pBytes.mUVs})
        pItem(lArray->data(), lArray->size() * sizeof(double));
    for (const auto *lArray : {&pBytes.mPolygons, &pBytes.mUVIndex, &pBytes.mMaterials})
        pItem(lArray->data(), lArray->size() * sizeof(int32_t));
}

MeshScene &Scene()
{
    // Built on the first call, which the benchmarks make before starting a clock or forking.
    static MeshScene sScene;
    return sScene;
}

void Binary(benchmark::State &cState)
{
    MeshScene &s = Scene();
    const std::string lPath = RamPath("six.pqx"), lRaw = RamPath("raw.bin"), lSeven = RamPath("seven.pqx");
    double lSdk = 0.0, lPlain = 0.0, lVersion7 = 0.0;
    for (auto _ : cState) {
        Clock::time_point t0 = Clock::now();
        s.Write6(1, lPath);
        lSdk += Since(t0);
        t0 = Clock::now();
        FILE *lFile = std::fopen(lRaw.c_str(), "wb");
        ForEachArray(s.mBytes, [lFile](const void *pData, size_t pSize) { std::fwrite(pData, 1, pSize, lFile); });
        // Closing flushes what the stream still buffers, so it belongs to the timed part.
        std::fclose(lFile);
        lPlain += Since(t0);
        t0 = Clock::now();
        s.Write7(lSeven);
        lVersion7 += Since(t0);
    }
    // Removed after the loop, so deleting costs none of the three figures anything.
    std::remove(lPath.c_str());
    std::remove(lRaw.c_str());
    std::remove(lSeven.c_str());
    Report(cState, "write ms", lSdk, "fwrite ms", lPlain);
    // Reference over writer, so 20 ms of fwrite beside 50 ms of Write6 gives 0.4, and a higher
    // value is better for the writer. The version ratio below has Write6 as its divisor too.
    cState.counters["plain/sdk"] = lPlain / lSdk;
    cState.counters["version7 ms"] = lVersion7 * 1000.0 / double(cState.iterations());
    cState.counters["version7/version6"] = lVersion7 / lSdk;
}

void Text(benchmark::State &cState)
{
    MeshScene &s = Scene();
    const std::string lPath = RamPath("text.pqx");
    double lSdk = 0.0, lPlain = 0.0;
    std::vector<char> lBuffer(64 * 1024 * 1024);
    for (auto _ : cState) {
        Clock::time_point t0 = Clock::now();
        // This time includes creating and writing the file, while the reference only formats in
        // memory.
        s.Write6(0, lPath);
        lSdk += Since(t0);
        t0 = Clock::now();
        char *lAt = lBuffer.data();
        char *const lEnd = lBuffer.data() + lBuffer.size();
        for (const auto *lArray : {&s.mBytes.mPoints, &s.mBytes.mNormals, &s.mBytes.mUVs})
            for (const double v : *lArray) {
                lAt = std::to_chars(lAt, lEnd, v).ptr;
                *lAt++ = ',';
            }
        for (const auto *lArray : {&s.mBytes.mPolygons, &s.mBytes.mUVIndex, &s.mBytes.mMaterials})
            for (const int32_t v : *lArray) {
                lAt = std::to_chars(lAt, lEnd, v).ptr;
                *lAt++ = ',';
            }
        benchmark::DoNotOptimize(lAt);
        lPlain += Since(t0);
    }
    std::remove(lPath.c_str());
    Report(cState, "write ms", lSdk, "to_chars ms", lPlain);
    cState.counters["plain/sdk"] = lPlain / lSdk;
}

long PeakResidentKb()
{
    std::ifstream lStatus("/proc/self/status");
    std::string lLine;
    // The line reads like "VmHWM:   123456 kB". Cutting the six characters of the label leaves a
    // number that stol reads past the spaces and up to the unit, giving 123456. Without such a
    // line the result is 0.
    while (std::getline(lStatus, lLine))
        if (lLine.rfind("VmHWM:", 0) == 0)
            return std::stol(lLine.substr(6));
    return 0;
}

void PeakMemory(benchmark::State &cState)
{
    MeshScene &s = Scene();
    // Named before the fork, so the child writes under the parent's process id and the parent can
    // remove the file afterwards.
    const std::string lPath = RamPath("peak.pqx");
    long lAdded = 0;
    for (auto _ : cState) {
        // A forked child starts with its peak at its resident size, so the peak it reaches
        // after the write is what the write added.
        int lPipe[2];
        // Without a pipe the loop ends and the added peak stays 0.
        if (pipe(lPipe) != 0)
            break;
        const pid_t lChild = fork();
        if (lChild == 0) {
            close(lPipe[0]);
            const long lBefore = PeakResidentKb();
            s.Write6(1, lPath);
            const long lGrowth = PeakResidentKb() - lBefore;
            const ssize_t lSent = write(lPipe[1], &lGrowth, sizeof lGrowth);
            // Leaves without running static destructors or flushing stdio buffers copied from the
            // parent, which would otherwise tear down the shared scene in the child or print
            // pending output twice.
            _exit(lSent == ssize_t(sizeof lGrowth) ? 0 : 1);
        }
        // The parent must drop its own write end before reading; otherwise a child that ends
        // without sending would leave the read waiting for ever instead of meeting the end of the
        // pipe.
        close(lPipe[1]);
        long lGrowth = 0;
        // A short or empty read leaves lAdded as it was.
        if (read(lPipe[0], &lGrowth, sizeof lGrowth) == ssize_t(sizeof lGrowth))
            lAdded = std::max(lAdded, lGrowth);
        close(lPipe[0]);
        // Collects the finished child so that it does not remain as a zombie.
        waitpid(lChild, nullptr, 0);
    }
    std::remove(lPath.c_str());
    cState.counters["added peak MB"] = double(lAdded) / 1024.0;
    cState.counters["largest array MB"] = double(s.mBytes.Largest()) / (1024.0 * 1024.0);
    // Kilobytes are turned into bytes to match Largest(): 46,969 KB added beside 24,048,024 bytes
    // gives about 2.0.
    cState.counters["added/largest"] = double(lAdded) * 1024.0 / double(s.mBytes.Largest());
}

} // namespace

BENCHMARK(Binary)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(Text)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(PeakMemory)->Unit(benchmark::kMillisecond)->Iterations(1);
