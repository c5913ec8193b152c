// The OBJ reader's fill over chunks of a large file on several threads gives the levels, logs
// and progress of the fill on one thread.
#include "ObjImportSupport.h"
#include "SceneTestSupport.h"

#include "scene/ObjImporter.h"

#include "support/LogCapture.h"

#include <QtCore/QFile>

#include <gtest/gtest.h>

#include <omp.h>

#include <string>
#include <vector>

using namespace kalvex;
using namespace kalvex::test;

namespace {

/// What an import made, byte for byte: every level's positions, coordinates, faces with their
/// coordinate indices and states, the log and the progress runs.
struct ObjThreadsImport
{
    std::vector<std::string> m_aLevels;
    QString m_sLog;
    QStringList m_aProgress;
};

ObjThreadsImport ImportOnThreads(const QString &sFile, int iThreads)
{
    const int iBefore = omp_get_max_threads();
    omp_set_num_threads(iThreads);
    ObjThreadsImport cResult;
    {
        LogCapture cLog;
        ProgressRecorder cProgress;
        const ImportedLevels aLevels(ObjImporter(sFile).Import(0));
        for (qsizetype i = 0; i < aLevels.size(); ++i)
        {
            const XSubdivisionLevel &cLevel = aLevels[i];
            std::string s;
            const auto Add = [&s](const void *p, size_t n) { s.append(static_cast<const char *>(p), n); };
            for (unsigned v = 0; v < cLevel.VertexCount(); ++v)
                Add(&cLevel.VertexPosition(v), sizeof(Vector));
            for (unsigned t = 0; t < cLevel.TCCount(); ++t)
                Add(&const_cast<XSubdivisionLevel &>(cLevel).VertexTC(t), sizeof(TC));
            const bool bQuads = cLevel.Type() == Topology::typeQuad;
            for (unsigned f = 0; f < cLevel.FaceCount(); ++f)
            {
                for (unsigned k = 0; k < cLevel.SideCount(); ++k)
                {
                    const unsigned aCorner[2] = {bQuads ? cLevel.QuadIndex(f, k) : cLevel.TriangleIndex(f, k),
                                                 cLevel.HasTC() ? (bQuads ? cLevel.QuadTCI(f, k) : cLevel.TriangleTCI(f, k)) : 0u};
                    Add(aCorner, sizeof(aCorner));
                }
                const unsigned char iState = cLevel.FaceState(f);
                Add(&iState, 1);
            }
            cResult.m_aLevels.push_back(s);
        }
        cResult.m_sLog = cLog.Text();
        cResult.m_aProgress = cProgress.m_aRuns;
    }
    omp_set_num_threads(iBefore);
    return cResult;
}

/// An n × n grid of one mesh: a byte-order mark, a group line, comments, normals, coordinates,
/// line ends of either kind, negative indices, a face with a word that is no index; quads, or
/// polygons of 3 to 5 corners; then the lines of sTail, the last without its line end.
QByteArray LargeObj(unsigned n, bool bPolygons, const QByteArray &sTail)
{
    QByteArray a = "\xEF\xBB\xBFg grid\n# a large grid\r\n";
    for (unsigned y = 0; y <= n; ++y)
        for (unsigned x = 0; x <= n; ++x)
        {
            a += "v " + QByteArray::number(x * 0.013, 'f', 4) + ' ' + QByteArray::number(y * 0.017, 'f', 4) + ' ' +
                 QByteArray::number(((x * 7 + y * 3) % 11) * 0.001, 'f', 5) + ((x + y) % 9 == 0 ? "\r\n" : "\n");
            a += "vt " + QByteArray::number(x / double(n), 'f', 5) + ' ' + QByteArray::number(y / double(n), 'f', 5) + '\n';
            if ((x + y) % 50 == 0)
                a += "vn 0 0 1\n";
        }
    const unsigned iVertices = (n + 1) * (n + 1);
    for (unsigned y = 0; y < n; ++y)
        for (unsigned x = 0; x < n; ++x)
        {
            const unsigned i = y * (n + 1) + x + 1, j = i + 1, k = i + n + 2, l = i + n + 1;
            const auto Corner = [](unsigned v) { return QByteArray::number(v) + '/' + QByteArray::number(v); };
            if ((x * 13 + y) % 97 == 0)
                a += "f " + Corner(i) + " x " + Corner(k) + '\n';
            else if (bPolygons && x % 3 == 1)
                a += "f " + Corner(i) + ' ' + Corner(j) + ' ' + Corner(k) + '\n';
            else if (bPolygons && x % 3 == 2)
                a += "f " + Corner(i) + ' ' + Corner(j) + ' ' + Corner(k) + ' ' + Corner(l) + ' ' + Corner(l) + '\n';
            else if (y % 5 == 0)
                // The same corners counted back from the last "v" line.
                a += "f " + QByteArray::number(int(i) - int(iVertices) - 1) + ' ' + QByteArray::number(int(j) - int(iVertices) - 1) +
                     ' ' + QByteArray::number(int(k) - int(iVertices) - 1) + ' ' + QByteArray::number(int(l) - int(iVertices) - 1) +
                     " # counted back\r\n";
            else
                a += "f " + Corner(i) + ' ' + Corner(j) + ' ' + Corner(k) + ' ' + Corner(l) + '\n';
        }
    return a + sTail;
}

} // namespace

TEST(ObjImporterThreads, LargeFilesGiveTheSameLevelsLogsAndProgressOnAnyThreadCount)
{
    SceneFixture cFixture;
    const struct
    {
        const char *m_pCase;
        unsigned m_iCells;
        bool m_bPolygons;
        QByteArray m_sTail;
    } aCases[] = {
        // About 19 MB: more chunks than threads.
        {"quads", 480, false, "f 1/1 2/2 483/483 482/482"},
        {"polygons", 220, true, "f 1 2 3"},
        // Logged in the file's order: the threads leave such a file to one pass.
        {"an index that names no vertex", 220, false, "f 1 2 3 999999999\nf 0 1 2 3"},
        {"a line joined to the next", 220, false, "f 1 2 \\\n3 4"},
    };
    for (const auto &c : aCases)
    {
        const QString sFile = cFixture.m_cTemp.filePath(QStringLiteral("large.obj"));
        {
            QFile cFile(sFile);
            ASSERT_TRUE(cFile.open(QIODevice::WriteOnly | QIODevice::Truncate));
            const QByteArray aText = LargeObj(c.m_iCells, c.m_bPolygons, c.m_sTail);
            ASSERT_GE(aText.size(), ObjImporter::s_iParallelFillBytes) << c.m_pCase;
            cFile.write(aText);
        }
        const ObjThreadsImport cOne = ImportOnThreads(sFile, 1);
        ASSERT_EQ(cOne.m_aLevels.size(), 1u) << c.m_pCase;
        for (int iThreads : {3, 8})
        {
            const ObjThreadsImport cMany = ImportOnThreads(sFile, iThreads);
            EXPECT_TRUE(cMany.m_aLevels == cOne.m_aLevels) << c.m_pCase << " on " << iThreads << " threads";
            EXPECT_EQ(cMany.m_sLog, cOne.m_sLog) << c.m_pCase;
            EXPECT_EQ(cMany.m_aProgress, cOne.m_aProgress) << c.m_pCase;
        }
    }
}
