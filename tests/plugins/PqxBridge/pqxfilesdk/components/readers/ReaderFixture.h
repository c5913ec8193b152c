#pragma once
// A manager with an importer and its settings for the reader tests, fixture files in a folder
// of their own, and the temporary folder pointed there so that temporary copies can be seen.
#include "core/manager/KPqxSdkManager.h"
#include "core/memory/KPqxMemory.h"
#include "fileio/KPqxIO.h"
#include "fileio/KPqxIOSettings.h"
#include "readers/KPqxReaderNative5.h"
#include "readers/KPqxReaderNative6.h"
#include "readers/KPqxReaderNative7.h"
#include "support/pqx/PqxFixtureFile.h"
#include "system/KPqxTempFileName.h"

#include "../../ManagedObjects.h"
#include "../fileio/StreamFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace pqxsdk_2012_0::test {

class ReaderFixture : public ManagedObjects
{
protected:
    ReaderFixture()
        : mImporter(KPqxImporter::Create(mManager, "importer"))
        , mSettings(KPqxIOSettings::Create(mManager, "IOSRoot"))
    {
        mImporter->SetIOSettings(mSettings);
        const char *lOld = std::getenv("TMPDIR");
        mOldTemp = lOld ? lOld : "";
        mHadTemp = lOld != nullptr;
        setenv("TMPDIR", mFolder.File("tmp").c_str(), 1);
        std::filesystem::create_directory(mFolder.File("tmp"));
    }
    ~ReaderFixture() override
    {
        if (mHadTemp)
            setenv("TMPDIR", mOldTemp.c_str(), 1);
        else
            unsetenv("TMPDIR");
        mImporter->Destroy();
        mSettings->Destroy();
    }

    template <typename Reader>
    Owned<Reader> Make()
    {
        return Owned<Reader>(KPqxNew<Reader>(*mManager, *mImporter, 0));
    }

    /// The fixture written to a file of the folder, binary or text.
    std::string Write(const PqxFixtureFile &pFixture, bool pBinary, const std::string &pName = std::string())
    {
        std::string lName = pName;
        if (lName.empty()) {
            lName = std::to_string(pFixture.GetVersion());
            lName += pBinary ? "b.pqx" : "t.pqx";
        }
        const std::string lPath = mFolder.File(lName);
        EXPECT_TRUE(pBinary ? pFixture.WriteBinary(lPath) : pFixture.WriteText(lPath)) << lPath << " "
                                                                                          << pFixture.GetError();
        return lPath;
    }

    /// "<stem><number>.pqx", a file name of the folder.
    static std::string FileName(const std::string &pStem, int pNumber)
    {
        std::string lName = pStem;
        lName.append(std::to_string(pNumber)).append(".pqx");
        return lName;
    }

    /// The names of the files in the private temporary folder that start with the prefix.
    std::vector<std::string> TempFiles(const std::string &pPrefix = "kpqxreader") const
    {
        std::vector<std::string> lNames;
        const std::string lFolder = KPqxGetPrivateTempFolder().BufferConst();
        std::error_code lError;
        for (const auto &lEntry : std::filesystem::directory_iterator(lFolder, lError))
            if (lEntry.path().filename().string().rfind(pPrefix, 0) == 0)
                lNames.push_back(lEntry.path().string());
        return lNames;
    }

    KPqxImporter *mImporter;
    KPqxIOSettings *mSettings;
    StreamFolder mFolder;
    std::string mOldTemp;
    bool mHadTemp = false;
};

} // namespace pqxsdk_2012_0::test
