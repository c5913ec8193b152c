// DXF files written by an independent implementation, read by the DXF reader and by an
// independent reader: the polygons and their corners in world coordinates equal what the
// writing script placed, under every object derivation, and the polygon totals equal the
// independent reader's, but for the differences listed with their reasons.
#include "core/documents/KPqxScene.h"
#include "dxf/KPqxReaderDxf.h"
#include "fileio/KPqxFormatOptions.h"
#include "fileio/KPqxIOSettings.h"
#include "geometry/KPqxMesh.h"
#include "scene/KPqxNode.h"
#include "support/pqx/AssimpOracle.h"
#include "support/pqx/PqxFormatFixture.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace pqx_dxf_interop_test {

using namespace pqxsdk_2012_0;
using namespace pqxsdk_2012_0::test;
namespace fs = std::filesystem;

// A file and why the independent reader's face total differs from ours.
struct DxfInteropDifference
{
    const char *mFile;
    const char *mReason;
};
// Both tests look files up here. An entry turns the check round, so the totals must then differ;
// one that has become needless fails its test instead of hiding a later change.
const DxfInteropDifference cDxfInteropDifferences[] = {
    {"lines_and_face.dxf", "LINE entities are not read; the independent reader makes a face of each"},
    {"lineTest.dxf", "LINE entities are not read; the independent reader makes a face of each"},
    {"issue_2229.dxf", "the independent reader reads one face fewer; every one of the file's 1,290 face records "
                       "is well formed"},
    {"nested_blocks.dxf", "the independent reader leaves out the insertions inside a block; the script's "
                          "placement of them is checked above"},
};

// The comparison is of the whole file name, without its folder and with case.
bool DxfInteropDiffers(const std::string &pFile)
{
    for (const DxfInteropDifference &lDifference : cDxfInteropDifferences)
        if (pFile == lDifference.mFile)
            return true;
    return false;
}

using DxfWorldPoint = std::array<double, 3>;

// What the script says a file holds.
struct DxfExpected
{
    // Stays -1 when the file cannot be opened or has no "faces" line, which the test's check for
    // more than 0 then catches.
    int mFaces = -1;
    std::vector<DxfWorldPoint> mPoints;
};

// The first word of a line selects its meaning: "faces 12" sets the count, "point 1 0 2.5" adds a
// corner. Lines with another first word are passed over.
DxfExpected ReadDxfExpected(const fs::path &pPath)
{
    DxfExpected lExpected;
    std::ifstream lFile(pPath);
    for (std::string lLine; std::getline(lFile, lLine);) {
        std::istringstream lWords(lLine);
        // A new stream takes the global locale, under which a decimal comma could end "2.5" at the
        // 2.
        lWords.imbue(std::locale::classic());
        std::string lKind;
        lWords >> lKind;
        if (lKind == "faces") {
            lWords >> lExpected.mFaces;
        } else if (lKind == "point") {
            DxfWorldPoint lPoint{};
            lWords >> lPoint[0] >> lPoint[1] >> lPoint[2];
            lExpected.mPoints.push_back(lPoint);
        }
    }
    return lExpected;
}

// The polygons below the node and their corners through the nodes' transforms.
void GatherDxfWorld(KPqxNode *pNode, int &ioPolygons, std::vector<DxfWorldPoint> &ioPoints)
{
    // A node without a mesh adds nothing itself, but its children are still visited.
    if (KPqxMesh *lMesh = pNode->GetMesh()) {
        const KPqxAffineMatrix &lGlobal = pNode->EvaluateGlobalTransform();
        ioPolygons += lMesh->GetPolygonCount();
        // The walk goes over polygon corners, not control points. A point shared by two polygons
        // is therefore listed twice, and one that no polygon uses is not listed.
        for (int i = 0; i < lMesh->GetPolygonVertexCount(); ++i) {
            const KPqxVector4 lWorld = lGlobal.MultT(lMesh->GetControlPoints()[lMesh->GetPolygonVertices()[i]]);
            ioPoints.push_back({lWorld[0], lWorld[1], lWorld[2]});
        }
    }
    // Counts and points add up through the recursion, so the caller starts with 0 and an empty
    // list.
    for (int i = 0; i < pNode->GetChildCount(); ++i)
        GatherDxfWorld(pNode->GetChild(i), ioPolygons, ioPoints);
}

// Every point of the first list has one within 1e-5 in the second.
void ExpectDxfPointsCovered(const std::vector<DxfWorldPoint> &pPoints, const std::vector<DxfWorldPoint> &pIn,
                            const char *pWhat)
{
    // This covers one direction only and ignores how often a point occurs; an empty first list
    // passes. Callers that need equal sets of positions call it twice with the lists exchanged.
    for (const DxfWorldPoint &lPoint : pPoints) {
        bool lFound = false;
        for (const DxfWorldPoint &lOther : pIn)
            lFound |= std::fabs(lPoint[0] - lOther[0]) < 1e-5 && std::fabs(lPoint[1] - lOther[1]) < 1e-5 &&
                      std::fabs(lPoint[2] - lOther[2]) < 1e-5;
        // A failed expectation does not end the loop, so every uncovered point is reported.
        EXPECT_TRUE(lFound) << pWhat << " (" << lPoint[0] << ", " << lPoint[1] << ", " << lPoint[2] << ")";
    }
}

class PqxDxfInterop : public PqxFormatFixture
{
protected:
    // The process number in the folder name keeps test processes running at the same time from
    // deleting each other's files.
    PqxDxfInterop()
        : mFolder(fs::path(PQX_FORMATS_SCRATCH) / ("dxf_interop_" + std::to_string(::getpid())))
        , mSettings(KPqxIOSettings::Create(mManager, "IOSRoot"))
    {
        fs::remove_all(mFolder);
        fs::create_directories(mFolder);
        // Fills in the import options before a test sets one of them by its path.
        DxfImportOptionsFiller(*mSettings, nullptr);
    }
    ~PqxDxfInterop() override
    {
        mSettings->Destroy();
        // With an error code, a failed removal does not throw out of the destructor.
        std::error_code lError;
        fs::remove_all(mFolder, lError);
    }

    fs::path mFolder;
    KPqxIOSettings *mSettings;
};

TEST_F(PqxDxfInterop, TheIndependentCorpusReadsAsItWasWritten)
{
    const fs::path lCorpus = mFolder / "corpus";
    // The script gets the corpus folder as its argument and prints the file names, which the shell
    // redirects to a list beside that folder. The quotes keep paths with blanks whole.
    const std::string lCommand = std::string("'") + PQX_PYTHON3 + "' '" + PQX_DXF_SCRIPTS + "/dxf_corpus.py' '" +
                                 lCorpus.string() + "' > '" + (mFolder / "corpus.txt").string() + "'";
    ASSERT_EQ(std::system(lCommand.c_str()), 0) << lCommand;
    std::vector<std::string> lNames;
    std::ifstream lList(mFolder / "corpus.txt");
    for (std::string lName; std::getline(lList, lName);)
        lNames.push_back(lName);
    // With an empty list the loop below would pass without checking a file.
    ASSERT_FALSE(lNames.empty());

    for (const std::string &lFile : lNames) {
        SCOPED_TRACE(lFile);
        const fs::path lPath = lCorpus / lFile;
        // The extension is replaced on a copy, "a.dxf" becoming "a.expect", since the path itself
        // is still needed for both readers.
        const DxfExpected lExpected = ReadDxfExpected(fs::path(lPath).replace_extension(".expect"));
        ASSERT_GT(lExpected.mFaces, 0);
        int lOursByLayer = -1;
        // By layer, by entity and by block: the nodes differ, but polygons and world corners must
        // not.
        for (int lDerivation : {0, 1, 2}) {
            SCOPED_TRACE(lDerivation);
            mSettings->SetEnumProp("Import|AdvOptGrp|Dxf|ObjectDerivation", lDerivation);
            // Without this, polygons of the previous pass would be counted again.
            mScene->Clear();
            KPqxReaderDxf lReader(*mManager, 2);
            lReader.SetIOSettings(mSettings);
            ASSERT_TRUE(lReader.FileOpen(lPath.c_str()));
            ASSERT_TRUE(lReader.Read(mScene));
            KString lMessages;
            lReader.GetMessageText(lMessages);
            EXPECT_STREQ(lMessages.BufferConst(), "");
            lReader.FileClose();

            int lPolygons = 0;
            std::vector<DxfWorldPoint> lPoints;
            GatherDxfWorld(mScene->GetRootNode(), lPolygons, lPoints);
            EXPECT_EQ(lPolygons, lExpected.mFaces);
            // Together the two calls show that neither side has a position the other lacks.
            ExpectDxfPointsCovered(lPoints, lExpected.mPoints, "a corner the script did not write");
            ExpectDxfPointsCovered(lExpected.mPoints, lPoints, "a corner the reader did not place");
            // One total is enough for the comparison below, as each derivation has already been
            // held against the script's count.
            if (lDerivation == 0)
                lOursByLayer = lPolygons;
        }

        OracleScene lOracle;
        std::string lError;
        ASSERT_TRUE(ReadWithOracle(lPath.string(), lOracle, lError)) << lError;
        if (DxfInteropDiffers(lFile)) {
            EXPECT_NE(lOursByLayer, lOracle.mFaces) << "a listed difference that no longer differs";
        } else {
            EXPECT_EQ(lOursByLayer, lOracle.mFaces);
        }
    }
}

TEST_F(PqxDxfInterop, ThePackagedModelsHaveTheIndependentReadersFaces)
{
    const fs::path lModels = "/usr/share/assimp/models/DXF";
    // The models come from a system package, so their absence skips the test instead of failing
    // it.
    if (!fs::is_directory(lModels))
        GTEST_SKIP() << "assimp-testmodels is not installed";
    int lCompared = 0;
    for (const fs::directory_entry &lEntry : fs::directory_iterator(lModels)) {
        if (lEntry.path().extension() != ".dxf")
            continue;
        const std::string lFile = lEntry.path().filename().string();
        SCOPED_TRACE(lFile);
        mScene->Clear();
        KPqxReaderDxf lReader(*mManager, 2);
        lReader.SetIOSettings(mSettings);
        ASSERT_TRUE(lReader.FileOpen(lEntry.path().c_str()));
        // The result is kept so that the file is closed before a failed assertion leaves the test.
        const bool lRead = lReader.Read(mScene);
        lReader.FileClose();
        ASSERT_TRUE(lRead) << lFile;
        int lPolygons = 0;
        std::vector<DxfWorldPoint> lPoints;
        GatherDxfWorld(mScene->GetRootNode(), lPolygons, lPoints);
        OracleScene lOracle;
        std::string lError;
        ASSERT_TRUE(ReadWithOracle(lEntry.path().string(), lOracle, lError)) << lError;
        if (DxfInteropDiffers(lFile)) {
            EXPECT_NE(lPolygons, lOracle.mFaces) << "a listed difference that no longer differs";
        } else {
            EXPECT_EQ(lPolygons, lOracle.mFaces);
        }
        ++lCompared;
    }
    // Guards against a folder that exists but holds no file with the extension ".dxf".
    EXPECT_GT(lCompared, 0);
}

} // namespace pqx_dxf_interop_test
