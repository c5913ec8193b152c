// COLLADA value arrays: (a) `DaeParseNumber` over ten million "%f" numbers beside `strtod` (C
// locale) over the same text, "dae/strtod" the ratio of the times (below 1 is faster); (b) the
// fill of a normal layer element from a source of 1,000,000 elements (3 million numbers) beside
// libxml2's parse of the same document in memory, which a reader pays anyway ("fill/parse"), and
// the same fill of a source of 100,000 elements ("1M/100k fill" is the ratio of the times for
// ten times the elements); (c) a document of 1,000,000 triangles read end to end, opened and
// read into a scene, beside Debian's assimp reading the same file without post-processing and
// beside libxml2's parse of the file alone: times, peak resident memory and "read/assimp" and
// "read/xml" (each reading runs in a child process of its own, whose peak memory is its own).
// (d) `DaeAddVector3Array` of 1,000,000 vectors beside snprintf("%f") of the same 3,000,000
// numbers into one preallocated buffer ("array/snprintf"), and of 10,000,000 vectors
// ("10M/1M array" is the ratio of the times for ten times the vectors).
// (e) a scene of one node with 1,000,000 triangles (normals and UVs by corner) written end to
// end by the COLLADA writer, beside libxml2's xmlSaveFormatFileEnc of the finished tree alone
// ("build/save": the writer's time less the save, over the save) and beside Debian's assimp
// exporting the same mesh to COLLADA ("write/assimp"); megabytes written a second; and the same
// write of 10,000,000 triangles ("10M/1M write" is the ratio of the times for ten times the
// triangles; about 4 GB at the peak).
// (f) grids of about 200,000 and 400,000 points written end to end, then again with every point
// bound to four of 50 joints: "skin/plain" the time the skin adds over the unskinned write's,
// "400k/200k skinned" the ratio of the skinned writes for twice the points.
// Each figure is the fastest iteration's (the machine is shared).
#include "PqxAssimpReadBench.h"

#include "collada/DaeArrayText.h"
#include "collada/DaeParse.h"
#include "collada/KPqxReaderCollada.h"
#include "collada/KPqxWriterCollada.h"
#include "fileio/KPqxIOSettings.h"
#include "geometry/KPqxDeformers.h"
#include "geometry/KPqxLayer.h"
#include "collada/DaeSource.h"
#include "core/documents/KPqxScene.h"
#include "core/manager/KPqxSdkManager.h"
#include "geometry/KPqxLayerElements.h"
#include "geometry/KPqxMesh.h"
#include "scene/KPqxNode.h"
#include "system/KPqxXmlParsing.h"

#include <benchmark/benchmark.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#ifdef KALVEX_HAVE_ASSIMP
#include <assimp/Exporter.hpp>
#include <assimp/Importer.hpp>
#include <assimp/scene.h>
#endif

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

using namespace pqxsdk_2012_0;
using pqxbench::Clock;
using pqxbench::ChildFigures;
using pqxbench::MeasureInChild;
using pqxbench::Since;

namespace {

/// The numbers printed with "%f" and a blank after each, in the C locale.
std::string PrintedNumbers(size_t pCount)
{
    std::setlocale(LC_NUMERIC, "C");
    const std::vector<double> lValues = pqxbench::SmoothDoubles(pCount);
    std::string lText;
    lText.reserve(pCount * 12);
    char lNumber[64];
    for (double lValue : lValues) {
        const int n = std::snprintf(lNumber, sizeof lNumber, "%f ", lValue - 60.0);
        lText.append(lNumber, size_t(n));
    }
    return lText;
}

void BM_DaeParseNumber(benchmark::State &cState)
{
    constexpr size_t kNumbers = 10'000'000;
    const std::string lText = PrintedNumbers(kNumbers);
    double lBestDae = std::numeric_limits<double>::max();
    double lBestStrtod = std::numeric_limits<double>::max();
    for (auto _ : cState) {
        double lSum = 0.0;
        Clock::time_point t0 = Clock::now();
        const char *p = lText.c_str();
        double lValue = 0.0;
        while (DaeParseNumber(lValue, p, &p))
            lSum += lValue;
        lBestDae = std::min(lBestDae, Since(t0));

        t0 = Clock::now();
        const char *q = lText.c_str();
        for (;;) {
            char *lEnd = nullptr;
            const double lRead = std::strtod(q, &lEnd);
            if (lEnd == q)
                break;
            lSum -= lRead;
            q = lEnd;
        }
        lBestStrtod = std::min(lBestStrtod, Since(t0));
        benchmark::DoNotOptimize(lSum);
    }
    cState.counters["dae ns/number"] = lBestDae * 1e9 / double(kNumbers);
    cState.counters["strtod ns/number"] = lBestStrtod * 1e9 / double(kNumbers);
    cState.counters["dae/strtod"] = lBestDae / lBestStrtod;
}
BENCHMARK(BM_DaeParseNumber)->Iterations(5)->Unit(benchmark::kMillisecond);

std::string NormalSourceDocument(int pElements)
{
    const std::string lNumbers = PrintedNumbers(size_t(pElements) * 3);
    return "<source id=\"n\"><float_array count=\"" + std::to_string(pElements * 3) + "\">" + lNumbers +
           "</float_array><technique_common><accessor count=\"" + std::to_string(pElements) +
           "\" stride=\"3\"/></technique_common></source>";
}

/// The seconds of one fill of a new normal element from the document's source.
double FillSeconds(KPqxMesh *pMesh, xmlDocPtr pDocument)
{
    KPqxLayerElementNormal *lNormal = KPqxLayerElementNormal::Create(pMesh, "");
    const Clock::time_point t0 = Clock::now();
    DaeFillVectorElement(lNormal, xmlDocGetRootElement(pDocument), 3);
    const double lSeconds = Since(t0);
    benchmark::DoNotOptimize(lNormal->GetDirectArray().GetCount());
    lNormal->Destroy();
    return lSeconds;
}

void BM_DaeFillVectorElement(benchmark::State &cState)
{
    KPqxSdkManager *lManager = KPqxSdkManager::Create();
    KPqxMesh *lMesh = KPqxMesh::Create(lManager, "mesh");
    const std::string lLarge = NormalSourceDocument(1'000'000);
    const std::string lSmall = NormalSourceDocument(100'000);
    xmlDocPtr lSmallDocument = KPqxXmlReadMemory(lSmall.data(), lSmall.size());
    // One parse before the timed ones: the heap then holds blocks of the document's sizes, as in
    // a reader that has read a file before, and the parse figure no longer depends on what the
    // fills gave back (a cold heap pays page faults for the parse's copies of the text).
    xmlFreeDoc(KPqxXmlReadMemory(lLarge.data(), lLarge.size()));
    double lBestParse = std::numeric_limits<double>::max();
    double lBestFill = std::numeric_limits<double>::max();
    double lBestSmallFill = std::numeric_limits<double>::max();
    for (auto _ : cState) {
        const Clock::time_point t0 = Clock::now();
        xmlDocPtr lDocument = KPqxXmlReadMemory(lLarge.data(), lLarge.size());
        lBestParse = std::min(lBestParse, Since(t0));
        if (!lDocument || !lSmallDocument) {
            cState.SkipWithError("the document does not parse");
            break;
        }
        lBestFill = std::min(lBestFill, FillSeconds(lMesh, lDocument));
        lBestSmallFill = std::min(lBestSmallFill, FillSeconds(lMesh, lSmallDocument));
        xmlFreeDoc(lDocument);
    }
    xmlFreeDoc(lSmallDocument);
    lManager->Destroy();
    cState.counters["parse ms"] = lBestParse * 1e3;
    cState.counters["fill ms"] = lBestFill * 1e3;
    cState.counters["fill/parse"] = lBestFill / lBestParse;
    cState.counters["100k fill ms"] = lBestSmallFill * 1e3;
    cState.counters["1M/100k fill"] = lBestFill / lBestSmallFill;
}
BENCHMARK(BM_DaeFillVectorElement)->Iterations(5)->Unit(benchmark::kMillisecond);

/// A document of one "triangles" of the triangle count over 500,000 positions, with normals and
/// UVs indexed by corner, written to the path.
void WriteTriangleDocument(const std::string &pPath, int pTriangles)
{
    constexpr int kPoints = 500'000;
    std::ofstream lOut(pPath, std::ios::binary);
    lOut << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<COLLADA xmlns=\"http://www.collada.org/2005/11/"
            "COLLADASchema\" version=\"1.4.1\"><library_geometries><geometry id=\"g\"><mesh>";
    const auto lSource = [&](const char *pId, int pStride) {
        lOut << "<source id=\"" << pId << "\"><float_array id=\"" << pId << "-a\" count=\"" << kPoints * pStride << "\">"
             << PrintedNumbers(size_t(kPoints) * size_t(pStride)) << "</float_array><technique_common><accessor source=\"#"
             << pId << "-a\" count=\"" << kPoints << "\" stride=\"" << pStride << "\"/></technique_common></source>";
    };
    lSource("p", 3);
    lSource("n", 3);
    lSource("t", 2);
    lOut << "<vertices id=\"v\"><input semantic=\"POSITION\" source=\"#p\"/></vertices><triangles count=\""
         << pTriangles << "\"><input semantic=\"VERTEX\" source=\"#v\" offset=\"0\"/><input semantic=\"NORMAL\" "
         << "source=\"#n\" offset=\"1\"/><input semantic=\"TEXCOORD\" source=\"#t\" offset=\"2\"/><p>";
    std::string lIndices;
    for (int t = 0; t < pTriangles; ++t) {
        for (int k = 0; k < 3; ++k) {
            const std::string lIndex = std::to_string((t / 2 + k * 7919 + t % 2) % kPoints);
            for (int i = 0; i < 3; ++i)
                lIndices.append(lIndex).push_back(' ');
        }
        if (lIndices.size() > (1u << 20)) {
            lOut << lIndices;
            lIndices.clear();
        }
    }
    lOut << lIndices << "</p></triangles></mesh></geometry></library_geometries><library_visual_scenes>"
         << "<visual_scene id=\"s\"><node id=\"n\"><instance_geometry url=\"#g\"/></node></visual_scene>"
         << "</library_visual_scenes><scene><instance_visual_scene url=\"#s\"/></scene></COLLADA>\n";
}

bool ReadWithColladaReader(const std::string &pPath)
{
    KPqxSdkManager *lManager = KPqxSdkManager::Create();
    KPqxScene *lScene = KPqxScene::Create(lManager, "scene");
    bool lRead = false;
    {
        KPqxReaderCollada lReader(*lManager, 0);
        lRead = lReader.FileOpen(pPath.c_str()) && lReader.Read(lScene);
        lReader.FileClose();
    }
    // The reading counts only when the mesh came out whole.
    KPqxNode *lNode = lScene->GetRootNode()->GetChildCount() == 1 ? lScene->GetRootNode()->GetChild(0) : nullptr;
    const KPqxMesh *lMesh = lNode ? KPqxCast<KPqxMesh>(lNode->GetNodeAttribute()) : nullptr;
    lRead = lRead && lMesh && lMesh->GetPolygonCount() == 1'000'000;
    lManager->Destroy();
    return lRead;
}

void BM_DaeReadMillionTriangles(benchmark::State &cState)
{
    const std::string lPath = (std::filesystem::temp_directory_path() /
                               ("pqx_collada_bench_" + std::to_string(::getpid()) + ".dae")).string();
    WriteTriangleDocument(lPath, 1'000'000);
    ChildFigures lOurs, lXml, lAssimp;
    for (auto _ : cState) {
        pqxbench::KeepBest(lOurs, MeasureInChild([&] { return ReadWithColladaReader(lPath); }));
        pqxbench::KeepBest(lXml, MeasureInChild([&] {
            xmlDocPtr lDocument = xmlReadFile(lPath.c_str(), nullptr, XML_PARSE_NONET | XML_PARSE_HUGE);
            xmlFreeDoc(lDocument);
            return lDocument != nullptr;
        }));
        pqxbench::KeepBest(lAssimp, pqxbench::MeasureAssimpRead(lPath));
    }
    std::filesystem::remove(lPath);
    if (lOurs.mSeconds < 0.0 || lXml.mSeconds < 0.0) {
        cState.SkipWithError("the document does not read");
        return;
    }
    pqxbench::SetReadCounters(cState, lOurs, lAssimp);
    cState.counters["xml ms"] = lXml.mSeconds * 1e3;
    cState.counters["xml MiB"] = lXml.mPeakMiB;
    cState.counters["read/xml"] = lOurs.mSeconds / lXml.mSeconds;
}
BENCHMARK(BM_DaeReadMillionTriangles)->Iterations(3)->Unit(benchmark::kMillisecond);

KPqxArray<KPqxVector4> BenchVectors(size_t pCount)
{
    const std::vector<double> lValues = pqxbench::SmoothDoubles(pCount * 3);
    KPqxArray<KPqxVector4> lVectors;
    for (size_t i = 0; i < pCount; ++i)
        lVectors.Add(KPqxVector4(lValues[3 * i] - 60.0, lValues[3 * i + 1], lValues[3 * i + 2] * 3.0));
    return lVectors;
}

/// The fastest of the runs of one array element of the vectors.
double BestArraySeconds(const KPqxArray<KPqxVector4> &pVectors, int pRuns)
{
    double lBest = std::numeric_limits<double>::max();
    for (int r = 0; r < pRuns; ++r) {
        xmlNode *lParent = xmlNewNode(nullptr, reinterpret_cast<const xmlChar *>("source"));
        const Clock::time_point t0 = Clock::now();
        DaeAddVector3Array(lParent, "p-array", pVectors);
        lBest = std::min(lBest, Since(t0));
        benchmark::DoNotOptimize(lParent->children);
        xmlFreeNode(lParent);
    }
    return lBest;
}

void BM_DaeWriteVector3Array(benchmark::State &cState)
{
    std::setlocale(LC_NUMERIC, "C");
    constexpr size_t kVectors = 1'000'000;
    const KPqxArray<KPqxVector4> lVectors = BenchVectors(kVectors);
    double lBestArray = std::numeric_limits<double>::max();
    double lBestPrintf = std::numeric_limits<double>::max();
    std::vector<char> lBuffer(kVectors * 3 * 24 + 2);
    for (auto _ : cState) {
        lBestArray = std::min(lBestArray, BestArraySeconds(lVectors, 1));
        const Clock::time_point t0 = Clock::now();
        char *p = lBuffer.data();
        *p++ = '\n';
        for (int i = 0; i < lVectors.GetCount(); ++i) {
            const KPqxVector4 &v = lVectors[i];
            p += std::snprintf(p, 24, "%f", v[0]);
            *p++ = ' ';
            p += std::snprintf(p, 24, "%f", v[1]);
            *p++ = ' ';
            p += std::snprintf(p, 24, "%f", v[2]);
            *p++ = '\n';
        }
        lBestPrintf = std::min(lBestPrintf, Since(t0));
        benchmark::DoNotOptimize(lBuffer.data());
    }
    const double lBestLarge = BestArraySeconds(BenchVectors(kVectors * 10), 2);
    cState.counters["array ms"] = lBestArray * 1e3;
    cState.counters["snprintf ms"] = lBestPrintf * 1e3;
    cState.counters["array/snprintf"] = lBestArray / lBestPrintf;
    cState.counters["10M array ms"] = lBestLarge * 1e3;
    cState.counters["10M/1M array"] = lBestLarge / lBestArray;
}
BENCHMARK(BM_DaeWriteVector3Array)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

namespace {

/// A grid of triangles (two a cell) with a normal and a UV for every corner, directly.
KPqxMesh *BenchTriangleGrid(KPqxScene *pScene, int pTriangles)
{
    const int lColumns = 1000;
    const int lRows = (pTriangles / 2 + lColumns - 1) / lColumns;
    KPqxMesh *lMesh = KPqxMesh::Create(pScene, "grid");
    lMesh->InitControlPoints((lRows + 1) * (lColumns + 1));
    for (int r = 0; r <= lRows; ++r)
        for (int c = 0; c <= lColumns; ++c)
            lMesh->SetControlPointAt(KPqxVector4(c * 0.01, r * 0.01, 0.001 * ((r * 7 + c * 3) % 11)),
                                     r * (lColumns + 1) + c);
    if (!lMesh->GetLayer(0))
        lMesh->CreateLayer();
    auto *lNormals = KPqxLayerElementNormal::Create(lMesh, "");
    lNormals->SetMappingMode(KPqxLayerElement::eBY_POLYGON_VERTEX);
    lNormals->SetReferenceMode(KPqxLayerElement::eDIRECT);
    auto *lUVs = KPqxLayerElementUV::Create(lMesh, "map");
    lUVs->SetMappingMode(KPqxLayerElement::eBY_POLYGON_VERTEX);
    lUVs->SetReferenceMode(KPqxLayerElement::eDIRECT);
    for (int t = 0; t < pTriangles; ++t) {
        const int lCell = t / 2, r = lCell / lColumns, c = lCell % lColumns;
        const int a = r * (lColumns + 1) + c, b = a + 1, d = a + lColumns + 1, e = d + 1;
        const int lCorners[2][3] = {{a, b, e}, {a, e, d}};
        lMesh->BeginPolygon();
        for (const int lPoint : lCorners[t % 2]) {
            lMesh->AddPolygon(lPoint);
            lNormals->GetDirectArray().Add(KPqxVector4(0.0, 0.0, 1.0));
            const KPqxVector4 lAt = lMesh->GetControlPoints()[lPoint];
            lUVs->GetDirectArray().Add(KPqxVector2(lAt[0], lAt[1]));
        }
        lMesh->EndPolygon();
    }
    lMesh->GetLayer(0)->SetNormals(lNormals);
    lMesh->GetLayer(0)->SetUVs(lUVs);
    return lMesh;
}

struct BenchWriteFigures
{
    double mWrite = -1.0;
    double mSave = -1.0;
    double mAssimp = -1.0;
    double mMegabytes = 0.0;
};

void KeepFastest(double &ioBest, double pSeconds)
{
    if (pSeconds >= 0.0 && (ioBest < 0.0 || pSeconds < ioBest))
        ioBest = pSeconds;
}

#ifdef KALVEX_HAVE_ASSIMP
/// The same corners as one assimp mesh (a vertex each corner) under the root node.
aiScene *BenchAssimpScene(const KPqxMesh &pMesh)
{
    auto *lScene = new aiScene();
    lScene->mRootNode = new aiNode("grid");
    lScene->mRootNode->mNumMeshes = 1;
    lScene->mRootNode->mMeshes = new unsigned[1]{0};
    lScene->mNumMeshes = 1;
    lScene->mMeshes = new aiMesh *[1] { new aiMesh() };
    lScene->mNumMaterials = 1;
    lScene->mMaterials = new aiMaterial *[1] { new aiMaterial() };
    aiMesh *lMesh = lScene->mMeshes[0];
    const int lFaces = pMesh.GetPolygonCount();
    const unsigned lCorners = unsigned(lFaces) * 3;
    lMesh->mNumVertices = lCorners;
    lMesh->mVertices = new aiVector3D[lCorners];
    lMesh->mNormals = new aiVector3D[lCorners];
    lMesh->mTextureCoords[0] = new aiVector3D[lCorners];
    lMesh->mNumUVComponents[0] = 2;
    lMesh->mNumFaces = unsigned(lFaces);
    lMesh->mFaces = new aiFace[size_t(lFaces)];
    lMesh->mPrimitiveTypes = aiPrimitiveType_TRIANGLE;
    const auto *lNormals = pMesh.GetLayer(0)->GetNormals();
    const auto *lUVs = pMesh.GetLayer(0)->GetUVs();
    for (int f = 0; f < lFaces; ++f) {
        aiFace &lFace = lMesh->mFaces[f];
        lFace.mNumIndices = 3;
        lFace.mIndices = new unsigned[3];
        for (int v = 0; v < 3; ++v) {
            const unsigned k = unsigned(f) * 3 + unsigned(v);
            const KPqxVector4 lPoint = pMesh.GetControlPoints()[pMesh.GetPolygonVertex(f, v)];
            const KPqxVector4 lNormal = lNormals->GetDirectArray().GetAt(int(k));
            const KPqxVector2 lUV = lUVs->GetDirectArray().GetAt(int(k));
            lMesh->mVertices[k] = aiVector3D(float(lPoint[0]), float(lPoint[1]), float(lPoint[2]));
            lMesh->mNormals[k] = aiVector3D(float(lNormal[0]), float(lNormal[1]), float(lNormal[2]));
            lMesh->mTextureCoords[0][k] = aiVector3D(float(lUV[0]), float(lUV[1]), 0.0f);
            lFace.mIndices[v] = k;
        }
    }
    return lScene;
}
#endif

/// The writer's, the save's and assimp's fastest times over the runs for a grid of the size.
BenchWriteFigures MeasureColladaWrite(int pTriangles, int pRuns, bool pOthers)
{
    BenchWriteFigures lFigures;
    const std::string lPath = (std::filesystem::temp_directory_path() /
                               ("pqx_collada_write_bench_" + std::to_string(::getpid()) + ".dae")).string();
    KPqxSdkManager *lManager = KPqxSdkManager::Create();
    KPqxScene *lScene = KPqxScene::Create(lManager, "scene");
    KPqxMesh *lMesh = BenchTriangleGrid(lScene, pTriangles);
    KPqxNode *lNode = KPqxNode::Create(lScene, "grid");
    lScene->GetRootNode()->AddChild(lNode);
    lNode->SetNodeAttribute(lMesh);
    KPqxIOSettings *lSettings = KPqxIOSettings::Create(lManager, "IOSRoot");
    lSettings->SetBoolProp(KPqxWriterCollada::cTriangulateOption, false);
    for (int i = 0; i < pRuns; ++i) {
        KPqxWriterCollada lWriter(*lManager, 0);
        lWriter.SetIOSettings(lSettings);
        const Clock::time_point t0 = Clock::now();
        const bool lWritten = lWriter.FileCreate(lPath.c_str()) && lWriter.Write(lScene) && lWriter.FileClose();
        KeepFastest(lFigures.mWrite, lWritten ? Since(t0) : -1.0);
    }
    std::error_code lError;
    lFigures.mMegabytes = double(std::filesystem::file_size(lPath, lError)) / 1e6;
    if (pOthers) {
        xmlDocPtr lDocument = xmlReadFile(lPath.c_str(), nullptr, XML_PARSE_NONET | XML_PARSE_HUGE);
        for (int i = 0; lDocument && i < pRuns; ++i) {
            const Clock::time_point t0 = Clock::now();
            const bool lSaved = xmlSaveFormatFileEnc(lPath.c_str(), lDocument, "utf-8", 1) > 0;
            KeepFastest(lFigures.mSave, lSaved ? Since(t0) : -1.0);
        }
        xmlFreeDoc(lDocument);
#ifdef KALVEX_HAVE_ASSIMP
        aiScene *lOracleScene = BenchAssimpScene(*lMesh);
        for (int i = 0; i < pRuns; ++i) {
            Assimp::Exporter lExporter;
            const Clock::time_point t0 = Clock::now();
            const bool lExported = lExporter.Export(lOracleScene, "collada", lPath) == aiReturn_SUCCESS;
            KeepFastest(lFigures.mAssimp, lExported ? Since(t0) : -1.0);
        }
        delete lOracleScene;
#endif
    }
    std::filesystem::remove(lPath, lError);
    lSettings->Destroy();
    lManager->Destroy();
    return lFigures;
}

void BM_DaeWriteMillionTriangles(benchmark::State &cState)
{
    BenchWriteFigures lLarge, lTenTimes;
    for (auto _ : cState) {
        lLarge = MeasureColladaWrite(1'000'000, 3, true);
        // Ten times the triangles, the faster of two runs: about 4 GB at the peak.
        lTenTimes = MeasureColladaWrite(10'000'000, 2, false);
    }
    if (lLarge.mWrite < 0.0 || lLarge.mSave < 0.0 || lTenTimes.mWrite < 0.0) {
        cState.SkipWithError("the document does not write");
        return;
    }
    cState.counters["write ms"] = lLarge.mWrite * 1e3;
    cState.counters["save ms"] = lLarge.mSave * 1e3;
    cState.counters["build/save"] = (lLarge.mWrite - lLarge.mSave) / lLarge.mSave;
    cState.counters["MB/s"] = lLarge.mMegabytes / lLarge.mWrite;
    cState.counters["10M write ms"] = lTenTimes.mWrite * 1e3;
    cState.counters["10M/1M write"] = lTenTimes.mWrite / lLarge.mWrite;
    if (lLarge.mAssimp > 0.0) {
        cState.counters["assimp ms"] = lLarge.mAssimp * 1e3;
        cState.counters["write/assimp"] = lLarge.mWrite / lLarge.mAssimp;
    }
}
BENCHMARK(BM_DaeWriteMillionTriangles)->Iterations(1)->Unit(benchmark::kMillisecond);

/// Binds every point of the mesh to four of the joints (a quarter each), the joints nodes of
/// the scene, one cluster a joint.
void BenchSkinMesh(KPqxScene *pScene, KPqxMesh *pMesh, int pJoints)
{
    KPqxSkin *lSkin = KPqxSkin::Create(pScene, "skin");
    pMesh->AddDeformer(lSkin);
    std::vector<KPqxCluster *> lClusters;
    for (int j = 0; j < pJoints; ++j) {
        KPqxCluster *lCluster = KPqxCluster::Create(pScene, "");
        KPqxNode *lJoint = KPqxNode::Create(pScene, ("joint" + std::to_string(j)).c_str());
        pScene->GetRootNode()->AddChild(lJoint);
        lCluster->SetLink(lJoint);
        lSkin->AddCluster(lCluster);
        lClusters.push_back(lCluster);
    }
    for (int v = 0; v < pMesh->GetControlPointsCount(); ++v)
        for (int i = 0; i < 4; ++i)
            lClusters[size_t((v + i) % pJoints)]->AddControlPointIndex(v, 0.25);
}

/// The fastest of the runs' writes of the grid of about the points, without and with a skin.
std::pair<double, double> MeasureSkinnedWrite(int pPoints, int pRuns)
{
    const std::string lPath = (std::filesystem::temp_directory_path() /
                               ("pqx_collada_skin_bench_" + std::to_string(::getpid()) + ".dae")).string();
    KPqxSdkManager *lManager = KPqxSdkManager::Create();
    KPqxScene *lScene = KPqxScene::Create(lManager, "scene");
    KPqxMesh *lMesh = BenchTriangleGrid(lScene, 2 * 1000 * (pPoints / 1001 - 1));
    KPqxNode *lNode = KPqxNode::Create(lScene, "grid");
    lScene->GetRootNode()->AddChild(lNode);
    lNode->SetNodeAttribute(lMesh);
    KPqxIOSettings *lSettings = KPqxIOSettings::Create(lManager, "IOSRoot");
    lSettings->SetBoolProp(KPqxWriterCollada::cTriangulateOption, false);
    const auto lFastest = [&]() {
        double lBest = -1.0;
        for (int i = 0; i < pRuns; ++i) {
            KPqxWriterCollada lWriter(*lManager, 0);
            lWriter.SetIOSettings(lSettings);
            const Clock::time_point t0 = Clock::now();
            const bool lWritten = lWriter.FileCreate(lPath.c_str()) && lWriter.Write(lScene) && lWriter.FileClose();
            KeepFastest(lBest, lWritten ? Since(t0) : -1.0);
        }
        return lBest;
    };
    const double lPlain = lFastest();
    BenchSkinMesh(lScene, lMesh, 50);
    const double lSkinned = lFastest();
    std::error_code lError;
    std::filesystem::remove(lPath, lError);
    lSettings->Destroy();
    lManager->Destroy();
    return {lPlain, lSkinned};
}

void BM_DaeWriteSkinnedMesh(benchmark::State &cState)
{
    std::pair<double, double> lSmall, lLarge;
    for (auto _ : cState) {
        lSmall = MeasureSkinnedWrite(200'200, 3);
        lLarge = MeasureSkinnedWrite(400'400, 3);
    }
    if (lSmall.first < 0.0 || lSmall.second < 0.0 || lLarge.second < 0.0) {
        cState.SkipWithError("the document does not write");
        return;
    }
    cState.counters["200k plain ms"] = lSmall.first * 1e3;
    cState.counters["200k skinned ms"] = lSmall.second * 1e3;
    cState.counters["skin/plain"] = (lSmall.second - lSmall.first) / lSmall.first;
    cState.counters["400k plain ms"] = lLarge.first * 1e3;
    cState.counters["400k skinned ms"] = lLarge.second * 1e3;
    cState.counters["400k/200k skinned"] = lLarge.second / lSmall.second;
}
BENCHMARK(BM_DaeWriteSkinnedMesh)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
