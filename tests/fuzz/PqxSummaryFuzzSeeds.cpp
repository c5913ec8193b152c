// Writes the seed corpus of the summary target into the folder given as the argument: files
// with models (one the template marker), devices, a password, the version-5 characters, actors,
// constraint groups and clips, and a binary file carrying a "Summary" record in an extended
// section, in both encodings, each after both mode bytes.
#include "core/memory/KPqxArray.h"
#include "fileio/KPqxFile.h"
#include "fileio/KPqxIOSettings.h"
#include "core/manager/KPqxSdkManager.h"
#include "readers/KPqxFileSummary.h"
#include "support/pqx/PqxFixtureFile.h"

#include "PqxSeedFiles.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

using namespace pqxsdk_2012_0;
using namespace pqxsdk_2012_0::test;

namespace {

PqxFixtureFile Content(int pVersion)
{
    PqxFixtureFile lFile(pVersion);
    lFile.Field("Model").String("Model::Cube");
    lFile.Field("Model").String("Model::~pqxexport~");
    lFile.Field("Device").String("Device::A");
    lFile.Field("CHARACTER").String("one");
    lFile.Field("ACTOR").String("actor");
    PqxFixtureField &lGroup = lFile.Field("Constraints").Field("Group").String("g");
    lGroup.Field("Constraint").String("a");
    lGroup.Field("Constraint").String("b");
    PqxFixtureField &lVideos = lFile.Field("Media").Field("Video");
    lVideos.Field("Video").String("v").Field("Type").String("Clip");
    lVideos.Field("Video").String("w").Field("Type").String("Still");
    lFile.Field("SceneGenericPersistence").Field("Version").Int(100);
    return lFile;
}

/// The binary file with a record appended, through a file opened for update in the folder.
std::vector<unsigned char> WithRecord(const PqxFixtureFile &pFixture, const std::filesystem::path &pFolder)
{
    const std::filesystem::path lPath = pFolder / "summary_record.tmp";
    std::vector<unsigned char> lBytes;
    if (!pFixture.WriteBinary(lPath.string()))
        return lBytes;
    KPqxSdkManager *lManager = KPqxSdkManager::Create();
    KPqxIOSettings *lSettings = KPqxIOSettings::Create(lManager, "IOSRoot");
    lSettings->SetIntProp(KPqxFileSummary::cModelCountKey, 2);
    lSettings->SetBoolProp(KPqxFileSummary::cTemplateKey, true);
    {
        KPqxFile lFile;
        if (lFile.ProjectOpenFile(lPath.string().c_str(), nullptr, false, false, nullptr, true) &&
            KPqxFileSummary::WriteRecord(lFile, *lSettings, nullptr, KPqxArray<KPqxTakeInfo *>()))
            lFile.ProjectClose();
    }
    lSettings->Destroy();
    lManager->Destroy();
    std::ifstream lStream(lPath, std::ios::binary);
    lBytes.assign(std::istreambuf_iterator<char>(lStream), std::istreambuf_iterator<char>());
    std::filesystem::remove(lPath);
    return lBytes;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2)
        return 1;
    std::filesystem::create_directories(argv[1]);
    std::vector<std::vector<unsigned char>> lFiles;
    for (const int lVersion : {5800, 6100, 7100, 7200}) {
        const PqxFixtureFile lFile = Content(lVersion);
        lFiles.push_back(lFile.Binary());
        lFiles.push_back(lFile.Text());
    }
    PqxFixtureFile lProtected = Content(7200);
    lProtected.Password("secret");
    lFiles.push_back(lProtected.Binary());
    for (const int lVersion : {5800, 6100})
        lFiles.push_back(WithRecord(Content(lVersion), argv[1]));
    std::vector<std::vector<unsigned char>> lSeeds;
    for (const std::vector<unsigned char> &lBytes : lFiles) {
        if (lBytes.empty())
            return 1;
        for (const unsigned char lMode : {0, 1}) {
            std::vector<unsigned char> lSeed{lMode};
            lSeed.insert(lSeed.end(), lBytes.begin(), lBytes.end());
            lSeeds.push_back(std::move(lSeed));
        }
    }
    return fuzz::WritePqxSeedFiles(argc, argv, lSeeds, ".summary");
}
