// Writes the seed corpus of the native read target into the folder given as the argument: the
// fixture files of the reader suites, each once behind every reader choice byte.
#include "support/pqx/PqxFixtureFile.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

using namespace pqxsdk_2012_0::test;

namespace {

using Seed = std::pair<std::string, std::vector<unsigned char>>;

// Builds 24 named seeds: four for each of the first four versions in the loop, two for 8000 and
// six after it. A fixture that fails adds a line to outError but keeps its place in the list, so
// the caller has to check the text and not the count.
std::vector<Seed> ReaderFixtures(std::string &outError)
{
    std::vector<Seed> lSeeds;
    // The name becomes part of a file name in main, so it must be unique or one seed would
    // overwrite another.
    const auto lAdd = [&](const std::string &pName, const PqxFixtureFile &pFixture, bool pBinary) {
        std::vector<unsigned char> lBytes = pBinary ? pFixture.Binary() : pFixture.Text();
        // Empty output is the sign of failure here; the fixture's own error text gives the reason.
        if (lBytes.empty())
            outError += pName + ": " + pFixture.GetError() + "\n";
        lSeeds.emplace_back(pName, std::move(lBytes));
    };
    for (int lVersion : {5800, 6100, 7100, 7200, 8000}) {
        const std::string lName = "v" + std::to_string(lVersion);
        // Version 8000 is written as text only, here and for the camera variant below.
        if (lVersion != 8000)
            lAdd(lName + "b", PqxFixtureFile(lVersion), true);
        lAdd(lName + "t", PqxFixtureFile(lVersion), false);
        PqxFixtureFile lCamera(lVersion);
        lCamera.CameraResolution("Cam", "Fixed Resolution", 640, 480);
        if (lVersion != 8000)
            lAdd(lName + "cb", lCamera, true);
        lAdd(lName + "ct", lCamera, false);
    }
    PqxFixtureFile l57(5700);
    l57.VersionLine("; PQX 5.7.0 project file");
    lAdd("v5700t", l57, false);
    PqxFixtureFile l45(4050);
    l45.VersionLine("; Cinetrex 4.5 project file").WithoutHeaderExtension();
    lAdd("v4050t", l45, false);
    lAdd("v7100e", PqxFixtureFile(7100).Encrypted(), true);
    PqxFixtureFile lPassword(7100);
    lPassword.Password("secret");
    lAdd("v7100p", lPassword, true);
    PqxFixtureFile lFields(7200);
    PqxFixtureField &lObjects = lFields.Field("Objects");
    PqxFixtureField &lModel = lObjects.Field("Model").Long(42).String("Model::Cube").String("Mesh");
    lModel.Field("Version").Int(232);
    lModel.Field("Vertices").Doubles({0, 0, 0, 1, 0, 0, 0, 1, 0});
    lModel.Field("PolygonVertexIndex").Ints({0, 1, -3});
    lModel.Field("Visible").Bool(true);
    lAdd("v7200fb", lFields, true);
    lAdd("v7200ft", lFields, false);
    return lSeeds;
}

} // namespace

int main(int pArgc, char **pArgv)
{
    if (pArgc != 2)
        return 2;
    const std::string lFolder = pArgv[1];
    std::filesystem::create_directories(lFolder);
    std::string lError;
    const std::vector<Seed> lSeeds = ReaderFixtures(lError);
    // Starts false when a fixture failed, so the run ends with 1 even if each file is written.
    bool lWritten = lError.empty();
    // Three files per seed, such as v7100e_0, v7100e_1 and v7100e_2, so each reader also meets
    // containers of versions other than its own.
    for (const auto &[lName, lBytes] : lSeeds)
        for (unsigned char lChoice : {0, 1, 2}) {
            std::ofstream lOut(lFolder + "/" + lName + "_" + std::to_string(lChoice), std::ios::binary);
            // The target masks this byte with 3 to pick the reader. Values 0 to 2 leave bits 2 to
            // 4 clear, so these seeds start with its three import options off.
            lOut.put(char(lChoice));
            lOut.write(reinterpret_cast<const char *>(lBytes.data()), std::streamsize(lBytes.size()));
            lWritten = lWritten && bool(lOut);
        }
    if (!lError.empty())
        std::fputs(lError.c_str(), stderr);
    return lWritten ? 0 : 1;
}
