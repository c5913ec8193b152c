// The OBJ reader's scan and fill over chunks of a large file on several threads give the
// levels, logs, progress and failures of the passes on one thread.
#include "ObjImportSupport.h"
#include "SceneTestSupport.h"

#include "scene/ObjImporter.h"

#include "support/LogCapture.h"

#include <QtCore/QFile>

#include <gtest/gtest.h>

#include <omp.h>

#include <random>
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
    ObjImporter::Failure m_eFailure = ObjImporter::Failure::None;
    int64_t m_iFailureLine = 0;
    uint64_t m_iSkippedFaces = 0;
    std::vector<int64_t> m_aSkippedLines;
};

ObjThreadsImport ImportOnThreads(const QString &sFile, int iThreads)
{
    const int iBefore = omp_get_max_threads();
    omp_set_num_threads(iThreads);
    ObjThreadsImport cResult;
    {
        LogCapture cLog;
        ProgressRecorder cProgress;
        ObjImporter cImporter(sFile);
        const ImportedLevels aLevels(cImporter.Import(0));
        cResult.m_eFailure = cImporter.LastFailure();
        cResult.m_iFailureLine = cImporter.FailureLine();
        cResult.m_iSkippedFaces = cImporter.SkippedFaceCount();
        cResult.m_aSkippedLines = cImporter.SkippedFaceLines();
        for (qsizetype i = 0; i < aLevels.size(); ++i)
        {
            const XSubdivisionLevel &cLevel = aLevels[i];
            std::string s = cLevel.Name().toStdString() + '\n';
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

namespace {

/// A random OBJ text of about iBytes: blanks and line ends of every kind, comments, foreign
/// lines, named and unnamed groups, coordinates and normals, then faces of 1 to 6 corners
/// counted from the front or the back, some naming no vertex or holding a word that is no
/// corner, named groups near the starts of chunks, and a comment and a face line each longer
/// than a chunk. bSecondMesh puts a "v" line among the last faces; bPlain leaves out groups and
/// faces naming no vertex, so that the fill too takes chunks on all threads.
QByteArray RandomLargeObj(unsigned iSeed, int64_t iBytes, bool bSecondMesh, bool bFaces, bool bPlain)
{
    std::mt19937 cRandom(iSeed);
    const auto Chance = [&cRandom](unsigned iPercent) { return cRandom() % 100 < iPercent; };
    const auto LineEnd = [&]() -> QByteArray { return Chance(90) ? "\n" : (Chance(50) ? "\r\n" : "\r"); };
    QByteArray a = Chance(50) ? "\xEF\xBB\xBF" : "";
    // A word of 'f' among the "v" lines would begin a second mesh.
    bool bInFaces = false;
    const auto Extra = [&]() {
        switch (cRandom() % 40 + (bPlain ? 4 : 0))
        {
        case 0: a += "# comment f 1 2 3" + LineEnd(); break;
        case 1: a += "g" + LineEnd(); break;
        case 2: a += "g part" + QByteArray::number(cRandom() % 5) + LineEnd(); break;
        case 3: a += "g   " + LineEnd(); break;
        case 4: a += (bInFaces ? "fancy words" : "unknown words") + LineEnd(); break;
        case 5: a += "vn 0 0 1" + LineEnd(); break;
        case 6: a += "vt 0.5 0.25" + LineEnd(); break;
        case 7: a += "o thing" + LineEnd(); break;
        case 8: a += "  \t " + LineEnd(); break;
        default: break;
        }
    };
    const unsigned iVertices = unsigned(iBytes / (bFaces ? 4 : 1) / 24);
    for (unsigned v = 0; v < iVertices; ++v)
    {
        a += "v " + QByteArray::number(int(cRandom() % 2000) - 1000) + "." + QByteArray::number(cRandom() % 1000) + " 0.5 -" +
             QByteArray::number(cRandom() % 97) + "e-2" + LineEnd();
        Extra();
        if (v == iVertices / 2)
            a += "# " + QByteArray(int(ObjImporter::s_iFillChunk * 3), 'c') + '\n';
    }
    bool bLong = false;
    bInFaces = true;
    while (bFaces && a.size() < iBytes)
    {
        // A named group starts most chunks: only the one before the first face names the mesh.
        if (!bPlain && a.size() % ObjImporter::s_iFillChunk < 64)
            a += "g chunk" + QByteArray::number(a.size() / ObjImporter::s_iFillChunk) + LineEnd();
        Extra();
        if (!bLong && a.size() > iBytes * 2 / 3)
        {
            bLong = true;
            a += "f";
            for (int k = 0; k < 150000; ++k)
                a += ' ' + QByteArray::number(k % 1000 + 1);
            a += LineEnd();
        }
        if (bSecondMesh && a.size() > iBytes * 7 / 8)
        {
            a += "v 1 2 3" + LineEnd();
            bSecondMesh = false;
        }
        const unsigned n = Chance(80) ? 4 : 1 + cRandom() % 6;
        a += "f";
        for (unsigned k = 0; k < n; ++k)
        {
            const unsigned iVertex = 1 + cRandom() % (iVertices / 3);
            if (!bPlain && Chance(1))
                a += " 0";
            else if (Chance(30))
                a += " -" + QByteArray::number(iVertex);
            else
                a += ' ' + QByteArray::number(iVertex) + (Chance(10) ? "/1/1" : "");
        }
        a += Chance(1) ? " junk" : (Chance(5) ? " # end" : "");
        a += LineEnd();
    }
    return bFaces ? a + "f 1 2 3" : a;
}

bool WriteLargeObjFile(const QString &sFile, const QByteArray &aText)
{
    QFile cFile(sFile);
    return cFile.open(QIODevice::WriteOnly | QIODevice::Truncate) && cFile.write(aText) == aText.size();
}

} // namespace

TEST(ObjImporterThreads, RandomLargeFilesScanAndFillAsOnOneThread)
{
    SceneFixture cFixture;
    const struct
    {
        const char *m_pCase;
        bool m_bSecondMesh;
        bool m_bFaces;
        bool m_bPlain;
    } aCases[] = {
        {"one mesh", false, true, false},
        {"one mesh without groups or indices naming no vertex", false, true, true},
        {"two meshes", true, true, false},
        {"vertices and foreign lines only", false, false, false},
    };
    unsigned iSeed = 7;
    for (const auto &c : aCases)
    {
        const QString sFile = cFixture.m_cTemp.filePath(QStringLiteral("random.obj"));
        const int64_t iBytes = ObjImporter::s_iParallelFillBytes + 4 * ObjImporter::s_iFillChunk;
        ASSERT_TRUE(WriteLargeObjFile(sFile, RandomLargeObj(++iSeed, iBytes, c.m_bSecondMesh, c.m_bFaces, c.m_bPlain)));
        const ObjThreadsImport cOne = ImportOnThreads(sFile, 1);
        EXPECT_EQ(cOne.m_aLevels.size(), c.m_bFaces ? (c.m_bSecondMesh ? 2u : 1u) : 0u) << c.m_pCase;
        EXPECT_EQ(cOne.m_eFailure, c.m_bFaces ? ObjImporter::Failure::None : ObjImporter::Failure::NotObj) << c.m_pCase;
        const ObjThreadsImport cMany = ImportOnThreads(sFile, 8);
        EXPECT_TRUE(cMany.m_aLevels == cOne.m_aLevels) << c.m_pCase;
        EXPECT_EQ(cMany.m_sLog, cOne.m_sLog) << c.m_pCase;
        EXPECT_EQ(cMany.m_aProgress, cOne.m_aProgress) << c.m_pCase;
        EXPECT_EQ(cMany.m_eFailure, cOne.m_eFailure) << c.m_pCase;
        EXPECT_EQ(cMany.m_iFailureLine, cOne.m_iFailureLine) << c.m_pCase;
        EXPECT_EQ(cMany.m_iSkippedFaces, cOne.m_iSkippedFaces) << c.m_pCase;
        EXPECT_EQ(cMany.m_aSkippedLines, cOne.m_aSkippedLines) << c.m_pCase;
    }
}

TEST(ObjImporterThreads, EscapeDuringTheScanOrTheFillOfALargeFileLeavesNothing)
{
    SceneFixture cFixture;
    const QString sFile = cFixture.m_cTemp.filePath(QStringLiteral("escape.obj"));
    ASSERT_TRUE(WriteLargeObjFile(sFile, LargeObj(480, false, "f 1 2 3")));
    const int iBefore = omp_get_max_threads();
    omp_set_num_threads(8);
    const int iAlive = LevelsAlive();
    // Run 1 is the scan, run 2 the fill: Escape, pressed as the run starts, is taken however
    // the chunks fell to the threads (the calling thread may take none and report nothing).
    for (int iRun : {1, 2})
    {
        ProgressRecorder cProgress;
        cProgress.m_iCancelInRun = iRun;
        cProgress.m_bCancelAtStart = true;
        ObjImporter cImporter(sFile);
        EXPECT_EQ(cImporter.Import(0).size(), 0) << iRun;
        EXPECT_EQ(cImporter.LastFailure(), ObjImporter::Failure::Cancelled) << iRun;
        EXPECT_EQ(cProgress.m_aRuns.size(), iRun);
    }
    omp_set_num_threads(iBefore);
    EXPECT_EQ(LevelsAlive(), iAlive);
}
