// The 3DS writer end to end on one mesh as large as a mesh object holds: 65,535 vertices,
// 65,535 triangles, 40 materials by polygon and 8 diffuse textures by polygon with UVs by
// control point, written into a file of the page cache beside Debian's assimp exporting the
// same mesh (split by material, as its scenes keep it) to 3DS, one after the other in each
// iteration. "sdk/plain" is the writer's median time over assimp's (2.0 or less meets the aim).
#include "PqxSdkBench.h"

#include "3ds/writer/KPqxWriter3ds.h"
#include "core/documents/KPqxScene.h"
#include "core/manager/KPqxSdkManager.h"
#include "geometry/KPqxFileTexture.h"
#include "geometry/KPqxLayer.h"
#include "geometry/KPqxLayerElements.h"
#include "geometry/KPqxMaterials.h"
#include "geometry/KPqxMesh.h"
#include "scene/KPqxNode.h"

#ifdef KALVEX_HAVE_ASSIMP
#include <assimp/Exporter.hpp>
#include <assimp/scene.h>
#endif

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

using namespace pqxsdk_2012_0;
using pqxbench::Clock;
using pqxbench::Since;

namespace {

// Both counts sit at the largest value a 16-bit number holds, so raising either one leaves the
// range of a single mesh object.
constexpr int cBench3dsPoints = 65535;
// Must not exceed the point count: a triangle's number is also the index of its first point, which
// is not wrapped.
constexpr int cBench3dsFaces = 65535;
// 65,535 is 255 * 257, so the sheet has 257 full rows and no partial one.
constexpr int cBench3dsColumns = 255;
constexpr int cBench3dsMaterials = 40;
// Must divide the material count. Because 40 is a multiple of 8, f % 8 equals (f % 40) % 8, so the
// faces of one material share one texture, which the assimp scene relies on.
constexpr int cBench3dsTextures = 8;

/// Point i of the sheet: a gently curved grid of 255 columns.
std::array<double, 3> Bench3dsPoint(int i)
{
    // The division is done on integers before the conversion, so y is a whole row: point 256 gives
    // x = 1, y = 1.
    const double x = i % cBench3dsColumns, y = i / cBench3dsColumns;
    return {x, y, std::sin(x * 0.05) * std::cos(y * 0.05)};
}

/// Triangle f of the sheet: a point, its right neighbour and the point above it.
std::array<int, 3> Bench3dsTriangle(int f)
{
    // The wrap keeps the last triangles in range: f = 65534 gives 65534, 0 and 254. At the right
    // edge the "neighbour" is the first point of the next row, as in 254, 255, 509.
    return {f, (f + 1) % cBench3dsPoints, (f + cBench3dsColumns) % cBench3dsPoints};
}

// Builds the sheet as one mesh below the root node. The caller does not release the scene itself
// but destroys the manager it was created with.
KPqxScene *Bench3dsScene(KPqxSdkManager &pManager)
{
    KPqxScene *lScene = KPqxScene::Create(&pManager, "bench");
    KPqxMesh *lMesh = KPqxMesh::Create(lScene, "");
    lMesh->InitControlPoints(cBench3dsPoints);
    lMesh->CreateLayer();
    KPqxLayerElementUV *lUVs = KPqxLayerElementUV::Create(lMesh, "");
    // One UV per control point, so the loop below has to add them in control point order.
    lUVs->SetMappingMode(KPqxLayerElement::eBY_VERTICE);
    for (int i = 0; i < cBench3dsPoints; ++i) {
        const std::array<double, 3> p = Bench3dsPoint(i);
        lMesh->SetControlPointAt(KPqxVector4(p[0], p[1], p[2]), i);
        // Rows are divided by the column count too, so V runs slightly past 1: the last row gives
        // 256 / 255.
        lUVs->GetDirectArray().Add(KPqxVector2(p[0] / cBench3dsColumns, p[1] / cBench3dsColumns));
    }
    lMesh->GetLayer(0)->SetUVs(lUVs, KPqxLayerElement::eDIFFUSE_TEXTURES);
    KPqxNode *lNode = KPqxNode::Create(lScene, "sheet");
    lNode->SetNodeAttribute(lMesh);
    lScene->GetRootNode()->AddChild(lNode);
    // The order of adding matters: polygons refer to these materials by their position, 0 to 39.
    for (int m = 0; m < cBench3dsMaterials; ++m)
        lNode->AddMaterial(KPqxSurfacePhong::Create(lScene, ("paint" + std::to_string(m)).c_str()));
    for (int t = 0; t < cBench3dsTextures; ++t) {
        KPqxFileTexture *lTexture = KPqxFileTexture::Create(lScene, ("tex" + std::to_string(t)).c_str());
        lTexture->SetFileName(("tex" + std::to_string(t) + ".png").c_str());
        lMesh->AddTexture(lTexture, 0, KPqxLayerElement::eDIFFUSE_TEXTURES);
    }
    lMesh->InitMaterialIndices(KPqxLayerElement::eBY_POLYGON);
    // Looked up only after the textures are added above, since the element found is used straight
    // away.
    KPqxLayerElementTexture *lTextures = lMesh->GetLayer(0)->GetTextures(KPqxLayerElement::eDIFFUSE_TEXTURES);
    lTextures->SetMappingMode(KPqxLayerElement::eBY_POLYGON);
    lTextures->SetReferenceMode(KPqxLayerElement::eINDEX_TO_DIRECT);
    // Starts from an empty array so that entry f belongs to polygon f; leftover entries would
    // shift every assignment.
    lTextures->GetIndexArray().Clear();
    for (int f = 0; f < cBench3dsFaces; ++f) {
        lMesh->BeginPolygon(f % cBench3dsMaterials);
        for (int lPoint : Bench3dsTriangle(f))
            lMesh->AddPolygon(lPoint);
        lMesh->EndPolygon();
        lTextures->GetIndexArray().Add(f % cBench3dsTextures);
    }
    return lScene;
}

#ifdef KALVEX_HAVE_ASSIMP
/// The same sheet as assimp keeps it: one mesh per material holding the points its faces use.
aiScene *Bench3dsOutsideScene()
{
    // The scene's destructor frees the nodes, meshes, materials and arrays hung below it, so they
    // are allocated with new and new[] and must not be freed separately.
    aiScene *lScene = new aiScene();
    lScene->mRootNode = new aiNode("sheet");
    lScene->mNumMeshes = lScene->mNumMaterials = cBench3dsMaterials;
    lScene->mMeshes = new aiMesh *[cBench3dsMaterials];
    lScene->mMaterials = new aiMaterial *[cBench3dsMaterials];
    lScene->mRootNode->mNumMeshes = cBench3dsMaterials;
    lScene->mRootNode->mMeshes = new unsigned[cBench3dsMaterials];
    for (int m = 0; m < cBench3dsMaterials; ++m) {
        aiMaterial *lMaterial = new aiMaterial();
        const aiString lName(("paint" + std::to_string(m)).c_str());
        lMaterial->AddProperty(&lName, AI_MATKEY_NAME);
        const aiString lFile(("tex" + std::to_string(m % cBench3dsTextures) + ".png").c_str());
        lMaterial->AddProperty(&lFile, AI_MATKEY_TEXTURE_DIFFUSE(0));
        lScene->mMaterials[m] = lMaterial;
        // Maps a sheet point to its index in this material's mesh, -1 while unused; it starts
        // afresh for each material.
        std::vector<int> lLocal(cBench3dsPoints, -1);
        std::vector<int> lPoints;
        std::vector<std::array<int, 3>> lFaces;
        // Visits exactly the faces with f % 40 == m. Materials 0 to 14 get 1,639 faces, the others
        // 1,638.
        for (int f = m; f < cBench3dsFaces; f += cBench3dsMaterials) {
            std::array<int, 3> lFace = Bench3dsTriangle(f);
            for (int &lPoint : lFace) {
                if (lLocal[size_t(lPoint)] < 0) {
                    lLocal[size_t(lPoint)] = int(lPoints.size());
                    lPoints.push_back(lPoint);
                }
                // Rewrites the corner in place, sheet index to local index. For material 0, face 0
                // turns from 0, 1, 255 into 0, 1, 2. Neighbouring faces differ in material, so few
                // points are shared and the 40 meshes hold 196,350 vertices together.
                lPoint = lLocal[size_t(lPoint)];
            }
            lFaces.push_back(lFace);
        }
        aiMesh *lMesh = new aiMesh();
        lMesh->mName = ("sheet" + std::to_string(m)).c_str();
        lMesh->mMaterialIndex = unsigned(m);
        lMesh->mPrimitiveTypes = aiPrimitiveType_TRIANGLE;
        lMesh->mNumVertices = unsigned(lPoints.size());
        lMesh->mVertices = new aiVector3D[lPoints.size()];
        lMesh->mTextureCoords[0] = new aiVector3D[lPoints.size()];
        lMesh->mNumUVComponents[0] = 2;
        for (size_t i = 0; i < lPoints.size(); ++i) {
            const std::array<double, 3> p = Bench3dsPoint(lPoints[i]);
            lMesh->mVertices[i] = aiVector3D(float(p[0]), float(p[1]), float(p[2]));
            lMesh->mTextureCoords[0][i] =
                aiVector3D(float(p[0] / cBench3dsColumns), float(p[1] / cBench3dsColumns), 0.0f);
        }
        lMesh->mNumFaces = unsigned(lFaces.size());
        lMesh->mFaces = new aiFace[lFaces.size()];
        for (size_t f = 0; f < lFaces.size(); ++f) {
            lMesh->mFaces[f].mNumIndices = 3;
            lMesh->mFaces[f].mIndices = new unsigned[3];
            for (int k = 0; k < 3; ++k)
                lMesh->mFaces[f].mIndices[k] = unsigned(lFaces[f][size_t(k)]);
        }
        lScene->mMeshes[m] = lMesh;
        lScene->mRootNode->mMeshes[m] = unsigned(m);
    }
    return lScene;
}
#endif

// Both scenes are built once, before the loop, so only creating the writer or exporter and writing
// the file is timed. A failure leaves the loop but still reaches the cleanup.
void BM_Pqx3dsWriteMesh(benchmark::State &pState)
{
    // The process id keeps runs at the same time from sharing a folder.
    const std::filesystem::path lFolder =
        std::filesystem::temp_directory_path() / ("pqx_3ds_writer_bench_" + std::to_string(::getpid()));
    std::filesystem::create_directories(lFolder);
    const std::string lOurs = (lFolder / "sdk.3ds").string(), lTheirs = (lFolder / "assimp.3ds").string();
    KPqxSdkManager *lManager = KPqxSdkManager::Create();
    KPqxScene *lScene = Bench3dsScene(*lManager);
#ifdef KALVEX_HAVE_ASSIMP
    aiScene *lOutside = Bench3dsOutsideScene();
#endif
    std::vector<double> lSdkTimes, lPlainTimes;
    for (auto _ : pState) {
        const Clock::time_point t0 = Clock::now();
        KPqxWriter3ds lWriter(*lManager, 9);
        if (!lWriter.FileCreate(lOurs.c_str()) || !lWriter.Write(lScene)) {
            pState.SkipWithError("the 3DS writer failed");
            break;
        }
        // Taken while the writer still exists; its destruction at the end of the iteration counts
        // in neither time.
        lSdkTimes.push_back(Since(t0));
#ifdef KALVEX_HAVE_ASSIMP
        const Clock::time_point t1 = Clock::now();
        Assimp::Exporter lExporter;
        if (lExporter.Export(lOutside, "3ds", lTheirs) != AI_SUCCESS) {
            pState.SkipWithError(lExporter.GetErrorString());
            break;
        }
        lPlainTimes.push_back(Since(t1));
#endif
    }
    const double lSdk = pqxbench::Median(lSdkTimes);
    // Without any assimp time our own median stands in, so "sdk/plain" reads 1 and "assimp ms"
    // repeats "sdk ms"; neither is then a measurement.
    const double lPlain = lPlainTimes.empty() ? lSdk : pqxbench::Median(lPlainTimes);
    pState.counters["sdk ms"] = lSdk * 1000.0;
    pState.counters["assimp ms"] = lPlain * 1000.0;
    pState.counters["sdk/plain"] = lPlain > 0.0 ? lSdk / lPlain : 0.0;
    // Has to be read before the folder is removed below.
    pState.counters["bytes"] = double(std::filesystem::file_size(lOurs));
#ifdef KALVEX_HAVE_ASSIMP
    delete lOutside;
#endif
    lManager->Destroy();
    std::error_code lError;
    // The error code overload keeps a failed removal from throwing after the results are set.
    std::filesystem::remove_all(lFolder, lError);
}

} // namespace

// The fixed count gives each median at most seven samples.
BENCHMARK(BM_Pqx3dsWriteMesh)->Unit(benchmark::kMillisecond)->Iterations(7);
