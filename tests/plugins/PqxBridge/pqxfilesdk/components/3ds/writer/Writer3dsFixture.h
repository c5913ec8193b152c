/*
 * Builds small scenes, writes them with the 3DS writer and loads the file back as raw toolkit
 * records, so that tests can compare what is stored without going through the SDK's reader. A test
 * adds nodes to the scene, calls WriteScene, which remembers the path, the warnings and the error,
 * and then calls Load, which reads that path into a Loaded3dsFile. Options go through one settings
 * object that lives as long as the fixture and is handed to a new writer at each write. Loading
 * and releasing records both take the toolkit's mutex, so neither may be done by code that already
 * holds it.
 */
#pragma once
// The fixture of the 3DS writer's tests: scenes built through the SDK, written into a scratch
// folder and loaded back with the chunk toolkit's own fetches.
#include "3ds/Tk3dsDatabase.h"
#include "3ds/Tk3dsError.h"
#include "3ds/Tk3dsFile.h"
#include "3ds/Tk3dsMaterials.h"
#include "3ds/Tk3dsMotions.h"
#include "3ds/Tk3dsObjects.h"
#include "3ds/Tk3dsSettings.h"
#include "3ds/access/KPqx3dsSharedFiles.h"
#include "3ds/access/KPqx3dsToolkitLock.h"
#include "3ds/writer/KPqxWriter3ds.h"
#include "fileio/KPqxFormatOptions.h"
#include "fileio/KPqxIOSettings.h"
#include "geometry/KPqxLayer.h"
#include "geometry/KPqxLayerElements.h"
#include "geometry/KPqxMesh.h"
#include "scene/KPqxNode.h"
#include "support/pqx/PqxFormatFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <mutex>
#include <string>
#include <unistd.h>
#include <vector>

namespace pqxsdk_2012_0::test {

/// What the toolkit fetches from a written file: its mesh objects, the counts of the other
/// named objects and the two settings records. Released with the fixture's lock held.
struct Loaded3dsFile
{
    // True when the file could be opened and no toolkit error was pending after the last fetch.
    bool mLoaded = false;
    std::vector<Tk3dsMesh *> mMeshes;
    std::vector<Tk3dsMaterial *> mMaterialRecords;
    // The numbers reported by the database. A record that could not be fetched is counted here but
    // missing from its vector, so the vectors can be shorter.
    uint32_t mMaterials = 0, mOmniLights = 0, mSpotlights = 0, mCameras = 0;
    Tk3dsMeshSettings *mMeshSettings = nullptr;
    Tk3dsKfSettings *mKfSettings = nullptr;
    // The light, camera and background records and the keyframer nodes, in file order.
    std::vector<Tk3dsLight *> mOmniLightRecords, mSpotlightRecords;
    std::vector<Tk3dsCamera *> mCameraRecords;
    Tk3dsBackground *mBackground = nullptr;
    std::vector<Tk3dsObjectMotion *> mObjectNodes;
    std::vector<Tk3dsOmniMotion *> mOmniNodes;
    std::vector<Tk3dsSpotlightMotion *> mSpotNodes;
    std::vector<Tk3dsCameraMotion *> mCameraNodes;

    // Copying is ruled out because the destructor releases the raw pointers; a copy would release
    // the same records a second time.
    Loaded3dsFile() = default;
    Loaded3dsFile(const Loaded3dsFile &) = delete;
    Loaded3dsFile &operator=(const Loaded3dsFile &) = delete;
    // Takes the toolkit's mutex itself. A std::mutex cannot be locked twice by one thread, so an
    // object of this type must not go out of scope while that thread holds the lock.
    ~Loaded3dsFile()
    {
        std::lock_guard<std::mutex> lLock(KPqx3dsToolkitMutex());
        // The loops go by reference because the release functions take the address of the pointer.
        for (Tk3dsMesh *&lMesh : mMeshes)
            Tk3dsReleaseMesh(&lMesh);
        for (Tk3dsMaterial *&lMaterial : mMaterialRecords)
            Tk3dsReleaseMaterial(&lMaterial);
        Tk3dsReleaseMeshSettings(&mMeshSettings);
        Tk3dsReleaseKfSettings(&mKfSettings);
        for (Tk3dsLight *&lLight : mOmniLightRecords)
            Tk3dsReleaseLight(&lLight);
        for (Tk3dsLight *&lLight : mSpotlightRecords)
            Tk3dsReleaseLight(&lLight);
        for (Tk3dsCamera *&lCamera : mCameraRecords)
            Tk3dsReleaseCamera(&lCamera);
        Tk3dsReleaseBackground(&mBackground);
        for (Tk3dsObjectMotion *&lMotion : mObjectNodes)
            Tk3dsReleaseObjectMotion(&lMotion);
        for (Tk3dsOmniMotion *&lMotion : mOmniNodes)
            Tk3dsReleaseOmniMotion(&lMotion);
        for (Tk3dsSpotlightMotion *&lMotion : mSpotNodes)
            Tk3dsReleaseSpotlightMotion(&lMotion);
        for (Tk3dsCameraMotion *&lMotion : mCameraNodes)
            Tk3dsReleaseCameraMotion(&lMotion);
    }
    /// The mesh object of the name; null when there is none.
    const Tk3dsMesh *Mesh(const std::string &pName) const
    {
        for (const Tk3dsMesh *lMesh : mMeshes)
            if (pName == lMesh->mName)
                return lMesh;
        return nullptr;
    }
    // The material record of the name, or null. The pointer stays owned by this object and must
    // not be used after it is gone.
    const Tk3dsMaterial *Material(const std::string &pName) const
    {
        for (const Tk3dsMaterial *lMaterial : mMaterialRecords)
            if (pName == lMaterial->mName)
                return lMaterial;
        return nullptr;
    }
};

class Writer3dsFixture : public PqxFormatFixture
{
protected:
    // The folder name joins the process id and the test name, so tests running in parallel
    // processes do not write into each other's files.
    Writer3dsFixture()
        : mFolder(std::filesystem::path(PQX_FORMATS_SCRATCH) /
                  ("3dsw_" + std::to_string(::getpid()) + "_" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name()))
        , mSettings(KPqxIOSettings::Create(mManager, "IOSRoot"))
    {
        // Removes what an earlier run with the same process id and test may have left behind.
        std::filesystem::remove_all(mFolder);
        std::filesystem::create_directories(mFolder);
        // The filler creates the export options first, and the single choice made here is set on
        // top of them. UVs by polygon are therefore off unless a test turns them on.
        Q3dsExportOptionsFiller(*mSettings, nullptr);
        SetOption("TexuvbyPoly", false);
    }
    ~Writer3dsFixture() override
    {
        // The settings go before the base class is torn down, since they were created in its
        // manager.
        mSettings->Destroy();
        std::error_code lError;
        // The overload with an error code does not throw, so a folder that cannot be removed does
        // not end the program from within a destructor.
        std::filesystem::remove_all(mFolder, lError);
    }

    void SetOption(const char *pName, bool pValue)
    {
        const std::string lKey = std::string(KPqxWriter3ds::cOptionPrefix) + pName;
        mSettings->SetBoolProp(lKey.c_str(), pValue);
        // Reads the option back with the opposite value as the default. If the key does not exist,
        // that default comes back and the check fails, so a misspelt option name is noticed
        // instead of silently having no effect.
        ASSERT_EQ(mSettings->GetBoolProp(lKey.c_str(), !pValue), pValue) << lKey;
    }

    /// A mesh node below the parent (the root when null) holding the points and polygons.
    KPqxNode *AddMesh(const char *pName, const std::vector<KPqxVector4> &pPoints,
                      const std::vector<std::vector<int>> &pPolygons, KPqxNode *pParent = nullptr)
    {
        // The mesh itself stays unnamed; the name goes to the node, and that is the one the tests
        // look for in the file.
        KPqxMesh *lMesh = KPqxMesh::Create(mScene, "");
        lMesh->InitControlPoints(int(pPoints.size()));
        for (size_t i = 0; i < pPoints.size(); ++i)
            lMesh->SetControlPointAt(pPoints[i], int(i));
        // Each inner list is one polygon of indices into the points given. They are added between
        // BeginPolygon and EndPolygon, so polygons may differ in size, such as a quad next to a
        // triangle.
        for (const std::vector<int> &lPolygon : pPolygons) {
            lMesh->BeginPolygon();
            for (int lPoint : lPolygon)
                lMesh->AddPolygon(lPoint);
            lMesh->EndPolygon();
        }
        KPqxNode *lNode = KPqxNode::Create(mScene, pName);
        lNode->SetNodeAttribute(lMesh);
        (pParent ? pParent : mScene->GetRootNode())->AddChild(lNode);
        return lNode;
    }
    /// A unit quad in the XY plane.
    KPqxNode *AddQuad(const char *pName, KPqxNode *pParent = nullptr)
    {
        return AddMesh(pName, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {{0, 1, 2, 3}}, pParent);
    }
    /// One normal per control point, direct.
    static void SetPointNormals(KPqxMesh &pMesh, const std::vector<KPqxVector4> &pNormals)
    {
        KPqxLayerElementNormal *lNormals = KPqxLayerElementNormal::Create(&pMesh, "");
        lNormals->SetMappingMode(KPqxLayerElement::eBY_VERTICE);
        lNormals->SetReferenceMode(KPqxLayerElement::eDIRECT);
        for (const KPqxVector4 &lNormal : pNormals)
            lNormals->GetDirectArray().Add(lNormal);
        // Layer 0 has to exist on the mesh already. The normals are matched to control points by
        // position, so the caller passes as many as there are points, in the same order.
        pMesh.GetLayer(0)->SetNormals(lNormals);
    }
    /// Layer 0's diffuse UVs of the mapping, direct, with the values.
    static void SetUVs(KPqxMesh &pMesh, int pMapping, const std::vector<KPqxVector2> &pUVs)
    {
        // The number and order of the values must suit the mapping: by control point, a quad takes
        // four, and the third one belongs to its third point.
        KPqxLayerElementUV *lUVs = KPqxLayerElementUV::Create(&pMesh, "");
        lUVs->SetMappingMode(pMapping);
        lUVs->SetReferenceMode(KPqxLayerElement::eDIRECT);
        for (const KPqxVector2 &lUV : pUVs)
            lUVs->GetDirectArray().Add(lUV);
        pMesh.GetLayer(0)->SetUVs(lUVs, KPqxLayerElement::eDIFFUSE_TEXTURES);
    }

    /// Writes the scene to the name below the scratch folder; whether `Write` succeeded. The
    /// warnings and the error are kept.
    bool WriteScene(const std::string &pName = "scene.3ds") { return WriteSceneTo((mFolder / pName).string()); }
    bool WriteSceneTo(const std::string &pPath)
    {
        // Set before anything can fail, so mPath names the last file tried, whether or not it was
        // written.
        mPath = pPath;
        // A new writer for each call, so no option, warning or error is carried over from one
        // write to the next.
        KPqxWriter3ds lWriter(*mManager, 9);
        lWriter.SetIOSettings(mSettings);
        if (!lWriter.FileCreate(mPath.c_str())) {
            // When the file cannot be created, just the code is updated; the warnings, the text
            // and the scale keep the values of the write before.
            mErrorCode = lWriter.GetLastErrorID();
            return false;
        }
        const bool lWritten = lWriter.Write(mScene);
        KString lWarnings;
        lWriter.GetWarnings(lWarnings);
        mWarnings = lWarnings.BufferConst();
        mErrorCode = lWriter.GetLastErrorID();
        // The error string may be null, and a std::string must not be assigned from a null
        // pointer.
        mErrorText = lWriter.GetLastErrorString() ? lWriter.GetLastErrorString() : "";
        mMasterScale = lWriter.GetMasterScale();
        // Needed for a Write that failed and left the file open; after a successful one it has
        // nothing left to close.
        lWriter.FileClose();
        return lWritten;
    }

    /// The count of records got by index, each made by the init first.
    template <typename Record, typename Init, typename Get>
    static void LoadRecords3ds(Tk3dsDatabase *pDatabase, uint32_t pCount, Init pInit, Get pGet,
                               std::vector<Record *> &outRecords)
    {
        // The init allocates the record and the get fills it through the same pointer. A pointer
        // that is null after that is left out, and the others keep the order of the file and pass
        // to the vector's owner.
        for (uint32_t i = 0; i < pCount; ++i) {
            Record *lRecord = nullptr;
            pInit(&lRecord);
            pGet(pDatabase, i, &lRecord);
            if (lRecord)
                outRecords.push_back(lRecord);
        }
    }

    /// Loads the last written file with the toolkit.
    void Load(Loaded3dsFile &outFile) const
    {
        // The lock covers the whole load, because the error state cleared and tested here is
        // shared by the toolkit's users.
        std::lock_guard<std::mutex> lLock(KPqx3dsToolkitMutex());
        // Drops errors from earlier calls, so that the test for pending errors at the end speaks
        // for this load alone.
        Tk3dsClearErrors();
        Tk3dsFile *lFile = Tk3dsOpenFile(mPath.c_str(), "rb");
        Tk3dsDatabase *lDatabase = nullptr;
        Tk3dsInitDatabase(&lDatabase);
        Tk3dsLoadDatabase(lFile, lDatabase);
        for (uint32_t i = 0, n = Tk3dsCountMeshes(lDatabase); i < n; ++i) {
            Tk3dsMesh *lMesh = nullptr;
            Tk3dsGetMeshByIndex(lDatabase, i, &lMesh);
            if (lMesh)
                outFile.mMeshes.push_back(lMesh);
        }
        outFile.mMaterials = Tk3dsCountMaterials(lDatabase);
        for (uint32_t i = 0; i < outFile.mMaterials; ++i) {
            Tk3dsMaterial *lMaterial = nullptr;
            Tk3dsGetMaterialByIndex(lDatabase, i, &lMaterial);
            if (lMaterial)
                outFile.mMaterialRecords.push_back(lMaterial);
        }
        outFile.mOmniLights = Tk3dsCountOmniLights(lDatabase);
        outFile.mSpotlights = Tk3dsCountSpotlights(lDatabase);
        outFile.mCameras = Tk3dsCountCameras(lDatabase);
        LoadRecords3ds(lDatabase, outFile.mOmniLights, Tk3dsInitLight, Tk3dsGetOmniLightByIndex,
                       outFile.mOmniLightRecords);
        LoadRecords3ds(lDatabase, outFile.mSpotlights, Tk3dsInitSpotlight, Tk3dsGetSpotlightByIndex,
                       outFile.mSpotlightRecords);
        LoadRecords3ds(lDatabase, outFile.mCameras, Tk3dsInitCamera, Tk3dsGetCameraByIndex, outFile.mCameraRecords);
        Tk3dsInitBackground(&outFile.mBackground);
        Tk3dsGetBackground(lDatabase, &outFile.mBackground);
        // The lambdas bring inits with extra arguments down to the single pointer that
        // LoadRecords3ds passes. The zeros ask for no keys up front.
        LoadRecords3ds(
            lDatabase, Tk3dsCountObjectMotions(lDatabase),
            [](Tk3dsObjectMotion **ioMotion) { Tk3dsInitObjectMotion(ioMotion, 0, 0, 0, 0, 0); },
            Tk3dsGetObjectMotionByIndex, outFile.mObjectNodes);
        LoadRecords3ds(
            lDatabase, Tk3dsCountOmniMotions(lDatabase),
            [](Tk3dsOmniMotion **ioMotion) { Tk3dsInitOmniMotion(ioMotion, 0, 0); }, Tk3dsGetOmniMotionByIndex,
            outFile.mOmniNodes);
        LoadRecords3ds(
            lDatabase, Tk3dsCountSpotlightMotions(lDatabase),
            [](Tk3dsSpotlightMotion **ioMotion) { Tk3dsInitSpotlightMotion(ioMotion, 0, 0, 0, 0, 0, 0); },
            Tk3dsGetSpotlightMotionByIndex, outFile.mSpotNodes);
        LoadRecords3ds(
            lDatabase, Tk3dsCountCameraMotions(lDatabase),
            [](Tk3dsCameraMotion **ioMotion) { Tk3dsInitCameraMotion(ioMotion, 0, 0, 0, 0); },
            Tk3dsGetCameraMotionByIndex, outFile.mCameraNodes);
        Tk3dsInitMeshSettings(&outFile.mMeshSettings);
        Tk3dsGetMeshSettings(lDatabase, &outFile.mMeshSettings);
        Tk3dsInitKfSettings(&outFile.mKfSettings);
        Tk3dsGetKfSettings(lDatabase, &outFile.mKfSettings);
        // Taken before the release, the close and the clearing that follow, so that those calls
        // cannot change the result.
        outFile.mLoaded = lFile && !Tk3dsErrorPending();
        Tk3dsReleaseDatabase(&lDatabase);
        KPqx3dsCloseUnshared(lFile);
        Tk3dsClearErrors();
        // A failed load marks the test as failed but does not stop it, so tests that go on to use
        // a record by pointer or index check first that it is there.
        EXPECT_TRUE(outFile.mLoaded) << mPath;
    }

    std::filesystem::path mFolder;
    KPqxIOSettings *mSettings;
    std::string mPath;
    std::string mWarnings;
    std::string mErrorText;
    // Stays -1 until a write has been tried, so it cannot be mistaken for a result.
    int mErrorCode = -1;
    double mMasterScale = 0.0;
};

} // namespace pqxsdk_2012_0::test
