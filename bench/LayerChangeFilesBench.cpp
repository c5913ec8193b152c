// The file half of a sculpt-layer change on 1 M pairs and 28-byte vertex records, beside a
// plain read of the two files and a plain write of the vertex file (the same bytes).
#include "subdivision/LayerChangeFiles.h"

#include <benchmark/benchmark.h>

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <algorithm>
#include <cstring>
#include <numeric>
#include <random>
#include <vector>

namespace {

constexpr uint32_t s_iCount = 1u << 20;
constexpr uint32_t s_iRecordSize = kalvex::detail::s_iVertexRecordSize;

struct Files
{
    Files()
    {
        // Pairs in a shuffled order (vertex v owns record v), every vertex in the layer.
        std::vector<int32_t> aPairs(2 * size_t(s_iCount));
        std::vector<uint32_t> aOrder(s_iCount);
        std::iota(aOrder.begin(), aOrder.end(), 0u);
        std::shuffle(aOrder.begin(), aOrder.end(), std::mt19937(5));
        for (uint32_t i = 0; i < s_iCount; ++i)
        {
            aPairs[2 * i] = int32_t(aOrder[i]);
            aPairs[2 * i + 1] = int32_t(aOrder[i]);
        }
        Write(Indices(), aPairs.data(), aPairs.size() * 4);
        std::vector<char> aRecords(size_t(s_iCount) * s_iRecordSize, 0);
        Write(Vertices(), aRecords.data(), aRecords.size());
        m_aLayer.resize(s_iCount);
        for (uint32_t v = 0; v < s_iCount; ++v)
        {
            m_aLayer[v].m_vDelta = kalvex::Vector(0.001f, 0.002f, 0.003f);
            m_aLayer[v].m_iVertex = v;
        }
    }
    static void Write(const QString &sName, const void *pData, size_t iBytes)
    {
        QFile cFile(sName);
        cFile.open(QIODevice::WriteOnly | QIODevice::Truncate);
        cFile.write(static_cast<const char *>(pData), qint64(iBytes));
    }
    QString Vertices() const { return m_cDir.filePath(QStringLiteral("tmp1v.tmp")); }
    QString Indices() const { return m_cDir.filePath(QStringLiteral("tmp1vi.tmp")); }

    QTemporaryDir m_cDir;
    std::vector<kalvex::LayerVertexData> m_aLayer;
};

Files &TheFiles()
{
    static Files s_cFiles;
    return s_cFiles;
}

// Bytes moved per run: the index file and the vertex file read, the vertex file written.
constexpr int64_t s_iBytesPerRun = int64_t(s_iCount) * (8 + 2 * s_iRecordSize);

void BM_ApplyLayerChangeToFiles(benchmark::State &cState)
{
    Files &cFiles = TheFiles();
    for (auto _ : cState)
        benchmark::DoNotOptimize(kalvex::detail::ApplyLayerChangeToFiles(
            cFiles.Vertices(), cFiles.Indices(), s_iRecordSize, cFiles.m_aLayer.data(), s_iCount, 0.5f, 3));
    cState.SetBytesProcessed(int64_t(cState.iterations()) * s_iBytesPerRun);
}

void BM_PlainReadAndWrite(benchmark::State &cState)
{
    Files &cFiles = TheFiles();
    std::vector<char> aPairs(size_t(s_iCount) * 8), aRecords(size_t(s_iCount) * s_iRecordSize);
    for (auto _ : cState)
    {
        QFile cIndex(cFiles.Indices());
        cIndex.open(QIODevice::ReadOnly);
        cIndex.read(aPairs.data(), qint64(aPairs.size()));
        QFile cIn(cFiles.Vertices());
        cIn.open(QIODevice::ReadOnly);
        cIn.read(aRecords.data(), qint64(aRecords.size()));
        cIn.close();
        Files::Write(cFiles.Vertices(), aRecords.data(), aRecords.size());
        benchmark::ClobberMemory();
    }
    cState.SetBytesProcessed(int64_t(cState.iterations()) * s_iBytesPerRun);
}

} // namespace

BENCHMARK(BM_ApplyLayerChangeToFiles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainReadAndWrite)->Unit(benchmark::kMillisecond);
