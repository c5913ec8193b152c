// The whole interchange import of a 1000 × 1000 quad grid level with one coordinate per vertex
// (1 M quads), written in the set-up by the plug-in's exporter as a binary version-7 file,
// beside the OBJ import of the same level written as an OBJ file with its coordinates; each the
// median of three runs, the ratio interchange over OBJ (target at most 1.0). Then the walk alone
// (`PqxImporter::ConvertScene`) over the SDK scene the file reads into, read again before each
// run, in seconds per million quads (target at most 0.3).
#include "BenchSupport.h"

#include "PqxBridge/Exporters/PqxExportPreferences.h"
#include "PqxBridge/Exporters/PqxExporter.h"
#include "PqxBridge/Exporters/PqxSdkManager.h"
#include "PqxBridge/Importers/PqxImportData.h"
#include "PqxBridge/Importers/PqxImportPreferences.h"
#include "PqxBridge/Importers/PqxImporter.h"

#include "Preferences.h"
#include "foundation/XTransformation.h"
#include "mesh/XGeometry.h"
#include "scene/ObjImporter.h"
#include "subdivision/XSubdivisionLevel.h"
#include "support/ServiceFixture.h"
#include "support/TestMeshes.h"

#include "core/documents/KPqxScene.h"
#include "core/manager/KPqxSdkManager.h"
#include "fileio/KPqxIO.h"

#include <QtCore/QDir>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

using kalvex::bench::QuietLog;
using kalvex::bench::SecondsSince;

namespace {

// Writes one square grid to two files and times how fast each is read back, then times the scene
// conversion by itself. Files() builds the fixture on first use, and both benchmarks call it
// before their loops, so the export is in no measured time. MedianWholeImportSeconds runs each
// timed call between an untimed preparation and an untimed clean-up, and the benchmarks publish
// its medians as counters. The fixture must outlive both benchmarks, since it holds the
// preferences and services as well as the files.
constexpr unsigned s_iWholeImportSide = 1000;
// An odd number, so that the median is one of the measured runs and not a value between two.
constexpr int s_iWholeImportRuns = 3;

/// The settings an export and an import need outside the program, and the two files of the
/// grid, written once.
struct WholeImportFiles
{
    WholeImportFiles()
    {
        // The shared memory folder is RAM-backed, which keeps disk speed out of the import times;
        // where it cannot be written, the ordinary temp folder serves.
        const QString sFolder = access("/dev/shm", W_OK) == 0 ? QStringLiteral("/dev/shm") : QDir::tempPath();
        m_pPreferences->temppath.SetValue(sFolder, kalvex::Attribute::tfSilent);
        kalvex::PqxExportPreferences::Register();
        kalvex::PqxImportPreferences::Register();
        // The process id keeps two runs at the same time from overwriting or deleting each other's
        // files.
        m_sPqx = QDir(sFolder).filePath(QStringLiteral("kalvex-wholeimport-%1.pqx").arg(getpid()));
        m_sObj = QDir(sFolder).filePath(QStringLiteral("kalvex-wholeimport-%1.obj").arg(getpid()));
        // Both files come from this one level, so the two importers read the same grid.
        XSubdivisionLevel *pLevel = AddGrid();
        kalvex::PqxExporter cExporter;
        cExporter.SetMeshCount(1);
        cExporter.SetMesh(0, pLevel);
        cExporter.Export(m_sPqx, QString());
        WriteObj(*pLevel);
    }
    // Runs when the static in Files() is destroyed at normal program exit, after both benchmarks
    // have read the files.
    ~WholeImportFiles()
    {
        QFile::remove(m_sPqx);
        QFile::remove(m_sObj);
    }

    /// "grid" below its own transformation: one level, one coordinate per vertex on the
    /// first tile, every face selected.
    XSubdivisionLevel *AddGrid()
    {
        // A row of n quads has n + 1 vertices: 1000 quads need 1001, which makes 1,002,001
        // vertices for 1,000,000 faces.
        const unsigned n = s_iWholeImportSide, iRow = n + 1;
        auto *pPlacement = new kalvex::XTransformation();
        m_cRoot.AddChild(pPlacement);
        auto *pGeometry = new kalvex::XGeometry();
        pPlacement->AddChild(pGeometry);
        pGeometry->SetName(QStringLiteral("grid"));
        pGeometry->SetMaterial(nullptr);
        auto *pLevel = new XSubdivisionLevel(n * n, iRow * iRow, 0, 0, true);
        for (unsigned y = 0; y <= n; ++y)
            for (unsigned x = 0; x <= n; ++x)
                pLevel->SetVertexPosition(y * iRow + x, kalvex::Vector(float(x), float(y), 0.0f));
        for (unsigned y = 0; y < n; ++y)
            for (unsigned x = 0; x < n; ++x)
            {
                const unsigned f = y * n + x, v = y * iRow + x;
                // Counter-clockwise seen from positive z. The quad at x = 2, y = 1 is face 1002
                // with v = 1003, and its corners are 1003, 1004, 2005 and 2004.
                const unsigned aCorners[4] = {v, v + 1, v + 1 + iRow, v + iRow};
                for (unsigned k = 0; k < 4; ++k)
                    pLevel->SetQuadIndex(f, k, aCorners[k]);
            }
        pLevel->BuildAdjacency(true);
        // The scale 1/n takes positions 0 to 1000 to coordinates 0 to 1.
        kalvex::test::MapTCsFromPositions(*pLevel, 1.0f / float(n));
        pGeometry->AddLevel(pLevel, false);
        pGeometry->SetActiveLevel(pLevel);
        // The flag is added with an or, so the other state bits of the face are kept.
        for (unsigned f = 0; f < pLevel->FaceCount(); ++f)
            pLevel->FaceState(f) |= kalvex::Topology::stateSelected;
        return pLevel;
    }

    /// The level's positions, coordinates and faces (each corner with its coordinate).
    void WriteObj(const XSubdivisionLevel &cLevel) const
    {
        std::FILE *pFile = std::fopen(m_sObj.toLocal8Bit().constData(), "wb");
        if (!pFile)
            return;
        std::fprintf(pFile, "g grid\n");
        for (unsigned v = 0; v < cLevel.VertexCount(); ++v)
        {
            const kalvex::Vector &p = cLevel.VertexPosition(v);
            // Six significant digits are enough here: the positions are whole numbers up to 1000
            // and the coordinates are thousandths, so a larger side could lose digits in the text.
            std::fprintf(pFile, "v %g %g %g\n", double(p.x), double(p.y), double(p.z));
        }
        for (unsigned t = 0; t < cLevel.TCCount(); ++t)
            std::fprintf(pFile, "vt %g %g\n", double(cLevel.VertexTC(t).u), double(cLevel.VertexTC(t).v));
        for (unsigned f = 0; f < cLevel.FaceCount(); ++f)
        {
            std::fprintf(pFile, "f");
            // OBJ counts from 1, the level from 0: face 0 with vertices 0, 1, 1002 and 1001 is
            // written with vertices 1, 2, 1003 and 1002.
            for (unsigned k = 0; k < 4; ++k)
                std::fprintf(pFile, " %u/%u", cLevel.QuadIndex(f, k) + 1, cLevel.QuadTCI(f, k) + 1);
            std::fprintf(pFile, "\n");
        }
        std::fclose(pFile);
    }

    // Members are built from top to bottom before the constructor body runs and destroyed in
    // reverse, so the tree goes before the preferences and services, and the log stays quiet until
    // last.
    QuietLog m_cQuiet;
    kalvex::test::ServiceFixture m_cServices;
    std::unique_ptr<kalvex::Preferences> m_pPreferences = std::make_unique<kalvex::Preferences>();
    kalvex::TreeNode m_cRoot;
    QString m_sPqx, m_sObj;
};

WholeImportFiles &Files()
{
    // Built on the first call only; a run that selects neither benchmark never makes the grid.
    static WholeImportFiles s_cFiles;
    return s_cFiles;
}

/// The median seconds of the runs of the timed call, each after its untimed preparation and
/// followed by its untimed clean-up.
template <class Prepare, class Timed, class CleanUp>
double MedianWholeImportSeconds(Prepare fPrepare, Timed fTimed, CleanUp fCleanUp)
{
    std::vector<double> aSeconds;
    for (int r = 0; r < s_iWholeImportRuns; ++r)
    {
        fPrepare();
        const auto t0 = std::chrono::steady_clock::now();
        fTimed();
        // Taken before the clean-up, so freeing the results is not measured.
        aSeconds.push_back(SecondsSince(t0));
        fCleanUp();
    }
    std::sort(aSeconds.begin(), aSeconds.end());
    // With three runs this is index 1, so one slow run, such as a first read, does not shift the
    // figure.
    return aSeconds[aSeconds.size() / 2];
}

void BM_PqxWholeImportBesideObj(benchmark::State &cState)
{
    WholeImportFiles &cFiles = Files();
    for (auto _ : cState)
    {
        // Declared outside the timed call so that the importer and the scene it created are still
        // there when the clean-up counts the geometries and frees them.
        std::unique_ptr<kalvex::PqxImporter> pImporter;
        unsigned iGeometries = 0;
        const double fPqx = MedianWholeImportSeconds(
            [&] { pImporter = std::make_unique<kalvex::PqxImporter>(); },
            [&] {
                // Made and destroyed inside the timed call, so its cost is part of the import
                // time.
                kalvex::Scene::LoadData cData;
                pImporter->Import(cFiles.m_sPqx, cData);
            },
            [&] {
                iGeometries = pImporter->SceneCreatedByImporter()->GeometryCount();
                pImporter.reset();
            });
        QList<XSubdivisionLevel *> aLevels;
        // The list keeps the levels past the timed call; the clean-up deletes them and empties the
        // list, so the next run's assignment drops no live pointers.
        const double fObj = MedianWholeImportSeconds([] {}, [&] { aLevels = ObjImporter(cFiles.m_sObj).Import(0); },
                                                     [&] {
                                                         qDeleteAll(aLevels);
                                                         aLevels.clear();
                                                     });
        cState.counters["pqx_ms"] = fPqx * 1e3;
        cState.counters["obj_ms"] = fObj * 1e3;
        cState.counters["ratio"] = fPqx / fObj;
        cState.counters["geometries"] = iGeometries;
    }
}

void BM_PqxConvertSceneQuadGrid(benchmark::State &cState)
{
    WholeImportFiles &cFiles = Files();
    pqxsdk_2012_0::KPqxSdkManager *pManager = kalvex::PqxSdkManager();
    for (auto _ : cState)
    {
        pqxsdk_2012_0::KPqxScene *pRead = nullptr;
        std::unique_ptr<kalvex::PqxImporter> pImporter;
        std::unique_ptr<kalvex::PqxImportData> pData;
        kalvex::Scene::LoadData cLoad;
        const double fSeconds = MedianWholeImportSeconds(
            [&] {
                pRead = pqxsdk_2012_0::KPqxScene::Create(pManager, "");
                auto *pReader = pqxsdk_2012_0::KPqxImporter::Create(pManager, "");
                // When Initialize returns false the import is skipped and the scene stays as
                // created.
                if (pReader->Initialize(cFiles.m_sPqx.toUtf8().constData(), -1, pManager->GetIOSettings()))
                    pReader->Import(pRead);
                pReader->Destroy();
                pImporter = std::make_unique<kalvex::PqxImporter>();
                pData = std::make_unique<kalvex::PqxImportData>();
                // pData only borrows: the read scene, the load data and the importer's scene all
                // belong to others and must stay alive during the conversion.
                pData->m_pPqxScene = pRead;
                pData->m_pLoadData = &cLoad;
                pData->m_pScene = pImporter->SceneCreatedByImporter();
            },
            [&] { kalvex::PqxImporter::ConvertScene(*pData); },
            [&] {
                // The borrower goes first, then the importer, then the scene that was read, so
                // pData never outlives what it points to.
                pData.reset();
                pImporter.reset();
                pRead->Destroy(true, false);
            });
        const double fQuads = double(s_iWholeImportSide) * double(s_iWholeImportSide);
        cState.counters["convert_ms"] = fSeconds * 1e3;
        // The grid is exactly one million quads, so 0.25 s gives 250 in convert_ms and 0.25 here.
        cState.counters["s_per_Mquads"] = fSeconds / (fQuads / 1e6);
    }
}

} // namespace

// One iteration is enough, as the median helper repeats the work itself. The framework's own time
// also covers preparation and clean-up, so the counters are the figures to read.
BENCHMARK(BM_PqxWholeImportBesideObj)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PqxConvertSceneQuadGrid)->Iterations(1)->Unit(benchmark::kMillisecond);
