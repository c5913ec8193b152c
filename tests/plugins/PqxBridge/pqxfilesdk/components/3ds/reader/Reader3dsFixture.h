#pragma once
// 3DS files built with the toolkit's own put operations in a scratch folder, read back by the
// 3DS reader into the fixture's scene.
#include "3ds/reader/KPqxReader3ds.h"
#include "fileio/KPqxIOSettings.h"
#include "support/pqx/Pqx3dsFixtureFile.h"
#include "support/pqx/PqxFormatFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <unistd.h>

namespace pqxsdk_2012_0::test {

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

    /// Writes a mesh file that the filler puts its records into; the path written.
    std::string Write3ds(const std::string &pName, const std::function<void(Tk3dsDatabase *)> &pFill,
                         float pMasterScale = 1.0f)
    {
        const std::string lPath = (mFolder / pName).string();
        EXPECT_TRUE(Write3dsFixtureFile(lPath, pFill, pMasterScale));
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
