// Writing a 4 M-face quad mesh record to a file and reading it back, beside a plain copy of the
// same bytes from file to file. The record moves each store in one stream call, so the mesh
// should come close to the copy.
#include "support/TestMeshes.h"
#include "mesh/XMesh.h"
#include "objectmodel/XStream.h"

#include <benchmark/benchmark.h>

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <memory>

namespace {

constexpr unsigned s_iCells = 2048;          // faces per row and column: 4 194 304 quads
constexpr unsigned s_iPoints = s_iCells + 1; // vertices per row and column, one TC each

std::unique_ptr<XMesh> BuildGrid()
{
    auto pMesh = std::make_unique<XMesh>(s_iCells * s_iCells, s_iPoints * s_iPoints, 0u, s_iPoints * s_iPoints, true);
    kalvex::test::SetGridVertices(*pMesh, s_iCells, 1.0f / float(s_iCells), true);
    kalvex::test::SetGridQuads(*pMesh, s_iCells, true);
    pMesh->m_bAdjacencyValid = true;
    return pMesh;
}

struct Scene
{
    QTemporaryDir m_cDir;
    std::unique_ptr<XMesh> m_pMesh = BuildGrid();
    QString File(const char *pName) const { return m_cDir.filePath(QString::fromLatin1(pName)); }
};

Scene &Shared()
{
    static Scene s_cScene;
    return s_cScene;
}

int64_t WriteMesh(XMesh &cMesh, const QString &sFile)
{
    kalvex::XStream cStream;
    cStream.Open(sFile, true);
    cMesh.Serialize(cStream);
    const int64_t iBytes = int64_t(cStream.CurrentPosition());
    cStream.Close();
    return iBytes;
}

void ReadMesh(const QString &sFile)
{
    kalvex::XStream cStream;
    cStream.Open(sFile, false);
    XMesh cMesh;
    cMesh.Serialize(cStream);
    benchmark::DoNotOptimize(cMesh.FaceCount());
}

void BM_MeshWriteAndRead(benchmark::State &cState)
{
    Scene &cScene = Shared();
    const QString sFile = cScene.File("mesh.kvx");
    int64_t iBytes = 0;
    for (auto _ : cState)
    {
        iBytes = WriteMesh(*cScene.m_pMesh, sFile);
        ReadMesh(sFile);
    }
    // Both directions move the record's bytes.
    cState.SetBytesProcessed(2 * iBytes * int64_t(cState.iterations()));
    cState.counters["record_MB"] = double(iBytes) / 1048576.0;
    cState.counters["faces"] = double(cScene.m_pMesh->FaceCount());
}

void BM_MeshWrite(benchmark::State &cState)
{
    Scene &cScene = Shared();
    const QString sFile = cScene.File("mesh.kvx");
    int64_t iBytes = 0;
    for (auto _ : cState)
        iBytes = WriteMesh(*cScene.m_pMesh, sFile);
    cState.SetBytesProcessed(iBytes * int64_t(cState.iterations()));
}

void BM_MeshRead(benchmark::State &cState)
{
    Scene &cScene = Shared();
    const QString sFile = cScene.File("mesh.kvx");
    const int64_t iBytes = WriteMesh(*cScene.m_pMesh, sFile);
    for (auto _ : cState)
        ReadMesh(sFile);
    cState.SetBytesProcessed(iBytes * int64_t(cState.iterations()));
}

// The same bytes read from one file and written to another, in one call each.
void BM_PlainFileCopy(benchmark::State &cState)
{
    Scene &cScene = Shared();
    const QString sSource = cScene.File("mesh.kvx");
    const int64_t iBytes = WriteMesh(*cScene.m_pMesh, sSource);
    const QString sTarget = cScene.File("copy.kvx");
    for (auto _ : cState)
    {
        QFile cIn(sSource);
        cIn.open(QIODevice::ReadOnly);
        const QByteArray aBytes = cIn.readAll();
        QFile cOut(sTarget);
        cOut.open(QIODevice::WriteOnly | QIODevice::Truncate);
        cOut.write(aBytes);
        cOut.close();
    }
    cState.SetBytesProcessed(2 * iBytes * int64_t(cState.iterations()));
}

// The floor of every read into a new mesh: fresh memory of the record's size, touched once.
void BM_TouchFreshMemory(benchmark::State &cState)
{
    Scene &cScene = Shared();
    const int64_t iBytes = WriteMesh(*cScene.m_pMesh, cScene.File("mesh.kvx"));
    for (auto _ : cState)
    {
        auto pBytes = std::make_unique<char[]>(size_t(iBytes));
        benchmark::DoNotOptimize(pBytes.get());
        benchmark::ClobberMemory();
    }
    cState.SetBytesProcessed(iBytes * int64_t(cState.iterations()));
}

} // namespace

BENCHMARK(BM_TouchFreshMemory)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_MeshWriteAndRead)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_MeshWrite)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_MeshRead)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PlainFileCopy)->Unit(benchmark::kMillisecond)->Iterations(3);
