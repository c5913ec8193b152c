#pragma once
// 3DS files built with the toolkit's own put operations in a scratch folder, read back by the
// 3DS reader into the fixture's scene.
#include "3ds/KPqxReader3ds.h"
#include "3ds/Tk3dsDatabase.h"
#include "3ds/Tk3dsError.h"
#include "3ds/Tk3dsFile.h"
#include "3ds/Tk3dsMaterials.h"
#include "3ds/Tk3dsMotions.h"
#include "3ds/Tk3dsObjects.h"
#include "3ds/Tk3dsSettings.h"
#include "fileio/KPqxIOSettings.h"
#include "support/pqx/PqxFormatFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <unistd.h>

namespace pqxsdk_2012_0::test {

/// A new record of the toolkit with its name set.
inline Tk3dsMaterial *New3dsMaterial(const char *pName)
{
    Tk3dsMaterial *lMaterial = nullptr;
    Tk3dsInitMaterial(&lMaterial);
    Tk3dsCopyFixedName(lMaterial->mName, kTk3dsMaterialNameSize, pName);
    return lMaterial;
}

/// A map of the name with the toolkit's defaults.
inline void Set3dsMap(Tk3dsMap &pMap, const char *pName)
{
    Tk3dsInitMap(&pMap);
    Tk3dsCopyFixedName(pMap.mName, kTk3dsMapNameSize, pName);
}

/// A triangle mesh of the name.
inline Tk3dsMesh *New3dsTriangle(const char *pName)
{
    Tk3dsMesh *lMesh = nullptr;
    Tk3dsInitMesh(&lMesh, 3, 1, kTk3dsMeshVertices | kTk3dsMeshFaces);
    Tk3dsCopyFixedName(lMesh->mName, kTk3dsObjectNameSize, pName);
    lMesh->mVertices[1] = {1.0f, 0.0f, 0.0f};
    lMesh->mVertices[2] = {0.0f, 1.0f, 0.0f};
    return lMesh;
}

class Pqx3dsReaderFixture : public PqxFormatFixture
{
protected:
    Pqx3dsReaderFixture()
        : mFolder(std::filesystem::path(PQX_FORMATS_SCRATCH) /
                  ("3ds_" + std::to_string(::getpid()) + "_" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name()))
        , mSettings(KPqxIOSettings::Create(mManager, "IOSRoot"))
    {
        std::filesystem::remove_all(mFolder);
        std::filesystem::create_directories(mFolder);
        Tk3dsClearErrors();
    }
    ~Pqx3dsReaderFixture() override
    {
        mSettings->Destroy();
        Tk3dsClearErrors();
        std::error_code lError;
        std::filesystem::remove_all(mFolder, lError);
    }

    /// Writes a mesh file that the filler puts its records into; the path written. The mesh
    /// settings are put first, so that the filler may change them through the record.
    std::string Write3ds(const std::string &pName, const std::function<void(Tk3dsDatabase *)> &pFill,
                         float pMasterScale = 1.0f)
    {
        const std::string lPath = (mFolder / pName).string();
        Tk3dsDatabase *lDatabase = nullptr;
        Tk3dsInitDatabase(&lDatabase);
        Tk3dsNewDatabase(lDatabase, kTk3dsMeshFile);
        Tk3dsMeshSettings *lSettings = nullptr;
        Tk3dsInitMeshSettings(&lSettings);
        lSettings->mMasterScale = pMasterScale;
        lSettings->mAmbientLight = {0.25f, 0.5f, 0.75f};
        Tk3dsPutMeshSettings(lDatabase, lSettings);
        Tk3dsReleaseMeshSettings(&lSettings);
        pFill(lDatabase);
        Tk3dsFile *lFile = Tk3dsOpenFile(lPath.c_str(), "wb");
        Tk3dsSaveDatabase(lFile, lDatabase);
        Tk3dsCloseFile(lFile);
        Tk3dsReleaseDatabase(&lDatabase);
        EXPECT_FALSE(Tk3dsErrorPending()) << Tk3dsGetErrorList()->mCode;
        Tk3dsClearErrors();
        return lPath;
    }

    /// Puts the material and releases it.
    static void Put3dsMaterial(Tk3dsDatabase *pDatabase, Tk3dsMaterial *pMaterial)
    {
        Tk3dsPutMaterial(pDatabase, pMaterial);
        Tk3dsReleaseMaterial(&pMaterial);
    }

    /// Opens and reads the file with the reader into the scene; whether the read succeeded.
    bool Read3ds(KPqxReader3ds &pReader, const std::string &pPath, KPqxScene *pScene = nullptr)
    {
        pReader.SetIOSettings(mSettings);
        EXPECT_TRUE(pReader.FileOpen(pPath.c_str()));
        const bool lRead = pReader.Read(pScene ? pScene : mScene);
        pReader.GetMessageText(mMessages);
        pReader.FileClose();
        return lRead;
    }
    bool Read3ds(const std::string &pPath)
    {
        KPqxReader3ds lReader(*mManager, 3);
        return Read3ds(lReader, pPath);
    }

    std::filesystem::path mFolder;
    KPqxIOSettings *mSettings;
    KString mMessages;
};

} // namespace pqxsdk_2012_0::test
