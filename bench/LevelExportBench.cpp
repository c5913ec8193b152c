// Writing a 4 M-face level out: OBJ text into a file (MB/s) beside `fwrite` of the same bytes,
// and the binary level file (".bio") through `ExportToLevelFile` and read back through the
// level file's reading operations (MB/s of the file). Storing a geometry of four levels up to
// 4 M faces, with the levels' temporary files embedded, into a stream file and loading it back
// (MB/s of the file) beside `cp` of that file and beside reading and writing its bytes through
// the C library: medians of five runs, and the first run's ratios to `cp` on their own.
#include "mesh/XGeometry.h"
#include "objectmodel/SceneServices.h"
#include "objectmodel/XStream.h"
#include "subdivision/LayerChangeFiles.h"
#include "subdivision/LevelFileBin.h"
#include "subdivision/LevelTempFiles.h"
#include "subdivision/SubdivisionSettings.h"
#include "subdivision/XSubdivisionLevel.h"
#include "support/TestMeshes.h"

#include <benchmark/benchmark.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

using kalvex::TC;
using kalvex::Topology;
using kalvex::Vector;

namespace {

/// An n × n quad grid with one coordinate per vertex.
std::unique_ptr<XSubdivisionLevel> MakeGrid(unsigned n)
{
    const unsigned V = (n + 1) * (n + 1), F = n * n;
    auto pLevel = std::make_unique<XSubdivisionLevel>(F, V, 0u, V, true);
    pLevel->SetName(QStringLiteral("Grid"));
    pLevel->AddFaceComponent(Topology::compTCI);
    for (unsigned y = 0; y <= n; ++y)
        for (unsigned x = 0; x <= n; ++x)
        {
            const unsigned v = y * (n + 1) + x;
            pLevel->SetVertexPosition(v, Vector(float(x) * 0.013f, float(y) * 0.017f, float((x * 7 + y * 3) % 11) * 0.001f));
            pLevel->VertexTC(v) = TC(float(x) / float(n), float(y) / float(n));
        }
    kalvex::test::SetGridCorners(*pLevel, n, true);
    pLevel->m_iRecordedFaceCount = F;
    pLevel->m_iRecordedVertexCount = V;
    pLevel->m_iVertexBound = int32_t(V);
    return pLevel;
}

XSubdivisionLevel &Level()
{
    // Kept to the end of the process, as the geometry below: a level destroyed among the
    // library's own statics at exit would outlive what its destructor uses.
    static XSubdivisionLevel *s_pLevel = MakeGrid(2048).release(); // 4 194 304 quads
    return *s_pLevel;
}

QString Scratch(const QString &sName)
{
    return QDir(QDir::tempPath()).filePath(sName);
}

double Seconds(std::chrono::steady_clock::time_point t0)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

void BM_ExportOBJ(benchmark::State &state)
{
    kalvex::detail::SubdivisionSettings::SetLevelMessages(false);
    XSubdivisionLevel &cLevel = Level();
    const QString sFile = Scratch(QStringLiteral("bench_level.obj"));
    double fSeconds = 0, fMegabytes = 0;
    for (auto _ : state)
    {
        QFile cFile(sFile);
        cFile.open(QIODevice::WriteOnly);
        uint32_t iVertexBase = 0, iTCBase = 0;
        int iProgress = 0;
        const auto t0 = std::chrono::steady_clock::now();
        cLevel.ExportOBJToDevice(&cFile, iVertexBase, iTCBase, iProgress, int(cLevel.FaceCount()), false, true, 1.0f);
        cFile.close();
        fSeconds = Seconds(t0);
        fMegabytes = double(QFileInfo(sFile).size()) / 1048576.0;
    }
    // The same bytes through fwrite.
    QFile cIn(sFile);
    cIn.open(QIODevice::ReadOnly);
    const QByteArray aBytes = cIn.readAll();
    const QByteArray aCopy = Scratch(QStringLiteral("bench_level_fwrite.obj")).toLocal8Bit();
    const auto t0 = std::chrono::steady_clock::now();
    FILE *pFile = std::fopen(aCopy.constData(), "wb");
    std::fwrite(aBytes.constData(), 1, size_t(aBytes.size()), pFile);
    std::fclose(pFile);
    const double fFwrite = Seconds(t0);
    state.counters["MB"] = fMegabytes;
    state.counters["OBJ MB/s"] = fMegabytes / fSeconds;
    state.counters["fwrite MB/s"] = fMegabytes / fFwrite;
    QFile::remove(sFile);
    QFile::remove(QString::fromLocal8Bit(aCopy));
}
BENCHMARK(BM_ExportOBJ)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_LevelFileBin(benchmark::State &state)
{
    kalvex::detail::SubdivisionSettings::SetLevelMessages(false);
    XSubdivisionLevel &cLevel = Level();
    const QString sFile = Scratch(QStringLiteral("bench_level.bio"));
    double fWrite = 0, fRead = 0, fMegabytes = 0;
    for (auto _ : state)
    {
        auto t0 = std::chrono::steady_clock::now();
        {
            kalvex::LevelFileBin cFile(sFile, true, 1);
            uint32_t iVertexBase = 0, iTCBase = 0;
            cLevel.ExportToLevelFile(cFile, iVertexBase, iTCBase, true, 1.0f);
        }
        fWrite = Seconds(t0);
        fMegabytes = double(QFileInfo(sFile).size()) / 1048576.0;

        t0 = std::chrono::steady_clock::now();
        kalvex::LevelFileBin cFile(sFile, false, 0);
        QString sName;
        int32_t iIndex, iType, iFaces, iVertices, iTCs;
        cFile.ReadLevel(sName, iIndex, iType, iFaces, iVertices, iTCs);
        Vector p;
        for (int32_t v = 0; v < iVertices; ++v)
            cFile.ReadVertex(p);
        TC c;
        for (int32_t t = 0; t < iTCs; ++t)
            cFile.ReadTC(c);
        kalvex::Store<int> aVertices, aTCs;
        for (int32_t f = 0; f < iFaces; ++f)
            cFile.ReadFace(aVertices, iTCs != 0 ? &aTCs : nullptr);
        fRead = Seconds(t0);
        benchmark::DoNotOptimize(aVertices.Items());
    }
    state.counters["MB"] = fMegabytes;
    state.counters["write MB/s"] = fMegabytes / fWrite;
    state.counters["read MB/s"] = fMegabytes / fRead;
    QFile::remove(sFile);
}
BENCHMARK(BM_LevelFileBin)->Iterations(1)->Unit(benchmark::kMillisecond);

/// Numbers levels as the scene does (level index + geometry identifier × 256), so that each
/// level has temporary files of its own.
class NumberingScene : public kalvex::detail::SceneServices
{
public:
    int LevelID(const kalvex::SubdivisionLevel *pLevel) const override
    {
        const kalvex::Geometry *pGeometry = pLevel->Geometry();
        return pGeometry ? int(pLevel->Index()) + pGeometry->GeometryID() * 256 : -1;
    }
};

/// 256 × 256 quads and three subdivisions: 65 536, 262 144, 1 048 576 and 4 194 304 faces.
/// Each level's vertex file holds one record per vertex, as after layer changes.
kalvex::XGeometry &FourLevels()
{
    static kalvex::XGeometry *s_pGeometry = [] {
        static NumberingScene s_cScene;
        kalvex::detail::SceneServices::Install(&s_cScene);
        auto pBase = MakeGrid(256);
        pBase->BuildAdjacency(true);
        auto *pGeometry = new kalvex::XGeometry();
        pGeometry->AddLevel(pBase.release(), false);
        for (int i = 0; i < 3; ++i)
            pGeometry->GetHighestLevel()->MapNextLevel(true);
        for (XSubdivisionLevel *p = pGeometry->GetLowestLevel(); p; p = p->NextLevel(false))
        {
            QFile cFile(kalvex::detail::LevelTempFiles::FileName(p->TempFileBase(), kalvex::detail::LevelTempFiles::fkVertex));
            cFile.open(QIODevice::WriteOnly | QIODevice::Truncate);
            cFile.write(QByteArray(qsizetype(p->VertexCount()) * kalvex::detail::s_iVertexRecordSize, char(1)));
        }
        return pGeometry;
    }();
    return *s_pGeometry;
}

/// The median of the figures (the middle one, or the mean of the two middle ones).
double Median(std::vector<double> aValues)
{
    std::sort(aValues.begin(), aValues.end());
    const size_t n = aValues.size();
    return n == 0 ? 0.0 : n % 2 ? aValues[n / 2] : (aValues[n / 2 - 1] + aValues[n / 2]) / 2.0;
}

void BM_GeometryFile(benchmark::State &state)
{
    kalvex::detail::SubdivisionSettings::SetLevelMessages(false);
    kalvex::XGeometry &cGeometry = FourLevels();
    const QString sFile = Scratch(QStringLiteral("bench_geometry.kvx"));
    const QString sCopy = Scratch(QStringLiteral("bench_geometry_copy.kvx"));
    std::vector<double> aStore, aLoad, aCopy, aRead, aWrite;
    double fMegabytes = 0;
    unsigned iLoadedFaces = 0;
    for (auto _ : state)
    {
        auto t0 = std::chrono::steady_clock::now();
        {
            kalvex::XStream cStream;
            cStream.Open(sFile, true);
            cStream.WritePointer(&cGeometry);
            cStream.Close();
        }
        aStore.push_back(Seconds(t0));
        fMegabytes = double(QFileInfo(sFile).size()) / 1048576.0;

        t0 = std::chrono::steady_clock::now();
        kalvex::XGeometry *pLoaded = nullptr;
        {
            kalvex::XStream cStream;
            cStream.Open(sFile, false);
            cStream.ReadContents();
            pLoaded = dynamic_cast<kalvex::XGeometry *>(cStream.ReadPointer());
        }
        aLoad.push_back(Seconds(t0));
        iLoadedFaces = 0;
        for (XSubdivisionLevel *p = pLoaded ? pLoaded->GetLowestLevel() : nullptr; p; p = p->NextLevel(false))
            iLoadedFaces += p->FaceCount();
        delete pLoaded;

        t0 = std::chrono::steady_clock::now();
        QProcess::execute(QStringLiteral("cp"), {sFile, sCopy});
        aCopy.push_back(Seconds(t0));
        QFile::remove(sCopy);

        // The same bytes read into memory and written out again through the C library: the
        // plain costs of reading and of writing a file of this size.
        t0 = std::chrono::steady_clock::now();
        QByteArray aBytes;
        {
            FILE *pFile = std::fopen(QFile::encodeName(sFile).constData(), "rb");
            aBytes.resize(qsizetype(QFileInfo(sFile).size()));
            fread(aBytes.data(), 1, size_t(aBytes.size()), pFile);
            std::fclose(pFile);
        }
        aRead.push_back(Seconds(t0));
        t0 = std::chrono::steady_clock::now();
        {
            FILE *pFile = std::fopen(QFile::encodeName(sCopy).constData(), "wb");
            std::fwrite(aBytes.constData(), 1, size_t(aBytes.size()), pFile);
            std::fclose(pFile);
        }
        aWrite.push_back(Seconds(t0));
    }
    // Medians over the runs; the first run alone besides, as it meets memory the system has not
    // handed out for a while (slow to touch again on some virtual machines), while `cp` runs
    // right after the loaded geometry gave its memory back.
    const double fStore = Median(aStore), fLoad = Median(aLoad), fCopy = Median(aCopy);
    state.counters["MB"] = fMegabytes;
    state.counters["faces read"] = double(iLoadedFaces);
    state.counters["store MB/s"] = fMegabytes / fStore;
    state.counters["load MB/s"] = fMegabytes / fLoad;
    state.counters["cp MB/s"] = fMegabytes / fCopy;
    state.counters["fread MB/s"] = fMegabytes / Median(aRead);
    state.counters["fwrite MB/s"] = fMegabytes / Median(aWrite);
    state.counters["store/cp"] = fCopy / fStore;
    state.counters["load/cp"] = fCopy / fLoad;
    state.counters["first store/cp"] = aCopy.front() / aStore.front();
    state.counters["first load/cp"] = aCopy.front() / aLoad.front();
    QFile::remove(sFile);
    QFile::remove(sCopy);
}
BENCHMARK(BM_GeometryFile)->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace
