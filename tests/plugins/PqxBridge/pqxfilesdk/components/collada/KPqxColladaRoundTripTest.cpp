// Documents of independent implementations (pycollada's corpus and the scenes assimp writes)
// read, written by the COLLADA writer and read back: the same nodes, meshes, polygons and
// corners, but for the differences listed with their reasons; the written documents are valid
// against the schema and load in pycollada.
#include "ColladaWriterFixture.h"

#include "collada/KPqxWriterCollada.h"
#include "geometry/KPqxMesh.h"
#include "scene/KPqxNode.h"
#include "support/pqx/OutsideScenes.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <tuple>
#include <vector>

namespace pqx_collada_round_trip_test {

using namespace pqxsdk_2012_0;
using namespace pqxsdk_2012_0::test;
namespace fs = std::filesystem;

struct RoundTripCounts
{
    int mNodes = 0;
    int mMeshes = 0;
    int mPolygons = 0;
    int mCorners = 0;
    bool operator==(const RoundTripCounts &pOther) const
    {
        return std::tie(mNodes, mMeshes, mPolygons, mCorners) ==
               std::tie(pOther.mNodes, pOther.mMeshes, pOther.mPolygons, pOther.mCorners);
    }
};

std::ostream &operator<<(std::ostream &pOut, const RoundTripCounts &pCounts)
{
    return pOut << pCounts.mNodes << " nodes, " << pCounts.mMeshes << " meshes, " << pCounts.mPolygons
                << " polygons, " << pCounts.mCorners << " corners";
}

void CountRoundTripNodes(KPqxNode *pNode, RoundTripCounts &ioCounts)
{
    for (int i = 0; i < pNode->GetChildCount(); ++i) {
        KPqxNode *lChild = pNode->GetChild(i);
        ++ioCounts.mNodes;
        if (const KPqxMesh *lMesh = KPqxCast<KPqxMesh>(lChild->GetNodeAttribute())) {
            ++ioCounts.mMeshes;
            ioCounts.mPolygons += lMesh->GetPolygonCount();
            for (int p = 0; p < lMesh->GetPolygonCount(); ++p)
                ioCounts.mCorners += lMesh->GetPolygonSize(p);
        }
        CountRoundTripNodes(lChild, ioCounts);
    }
}

// A file whose written document is not checked against the schema, or whose counts differ
// after the round trip ("counts"), and why.
struct RoundTripException
{
    const char *mFile;
    const char *mWhat;
    const char *mReason;
};
const RoundTripException cRoundTripExceptions[] = {
    {"node_tree.dae", "schema", "a library node instanced twice is written twice under its one id"},
    {"node_tree_bom.dae", "schema", "a library node instanced twice is written twice under its one id"},
    {"node_tree_utf16.dae", "schema", "a library node instanced twice is written twice under its one id"},
    {"special_names.dae", "schema", "names with blanks, quotes, ampersands and angle brackets are no valid XML ids"},
    {"skin_two_joints.dae", "counts", "skin controllers are not written yet: the instanced controller is missing"},
    {"morph.dae", "counts", "morph controllers are not written yet: the instanced controller is missing"},
};

bool RoundTripExcepted(const std::string &pFile, const std::string &pWhat)
{
    for (const RoundTripException &lException : cRoundTripExceptions)
        if (pFile == lException.mFile && pWhat == lException.mWhat)
            return true;
    return false;
}

class PqxColladaRoundTrip : public PqxColladaWriterDriver
{
protected:
    PqxColladaRoundTrip()
    {
        EXPECT_TRUE(mSettings->SetBoolProp(KPqxWriterCollada::cTriangulateOption, false));
    }

    /// Reads the file, writes the scene and reads that back, comparing the counts.
    void RoundTripFile(const fs::path &pFile)
    {
        const std::string lName = pFile.filename().string();
        SCOPED_TRACE(lName);
        std::ifstream lIn(pFile, std::ios::binary);
        if (!ReadText(std::string(std::istreambuf_iterator<char>(lIn), {})))
            return;
        ++mFilesRead;
        RoundTripCounts lRead;
        CountRoundTripNodes(Root(), lRead);
        const std::string lText = WriteScene();
        ASSERT_FALSE(lText.empty());
        if (!RoundTripExcepted(lName, "schema"))
            ExpectValidColladaSchema(lText);
        ASSERT_TRUE(ReadText(lText));
        RoundTripCounts lBack;
        CountRoundTripNodes(Root(), lBack);
        if (!RoundTripExcepted(lName, "counts")) {
            EXPECT_EQ(lBack, lRead);
        }
    }

    int mFilesRead = 0;
};

TEST_F(PqxColladaRoundTrip, TheIndependentCorpusComesBackWithItsCounts)
{
    const fs::path lCorpus = mFolder / "corpus";
    const std::string lCommand = std::string("'") + PQX_PYTHON3 + "' '" + PQX_COLLADA_SCRIPTS + "/collada_corpus.py' '" +
                                 lCorpus.string() + "' > '" + (mFolder / "corpus.txt").string() + "'";
    ASSERT_EQ(std::system(lCommand.c_str()), 0) << lCommand;
    std::ifstream lList(mFolder / "corpus.txt");
    for (std::string lName; std::getline(lList, lName);)
        RoundTripFile(lCorpus / lName);
    EXPECT_GT(mFilesRead, 5);

    // Names holding quotes, an ampersand and angle brackets are escaped on writing and come
    // back whole: the node's, its mesh's and the geometry's the writer names after the node.
    const char *const cSpecialNode = "Tom & \"Jerry\" <cat>";
    std::ifstream lSpecial(lCorpus / "special_names.dae", std::ios::binary);
    ASSERT_TRUE(ReadText(std::string(std::istreambuf_iterator<char>(lSpecial), {})));
    ASSERT_NE(Find(cSpecialNode), nullptr);
    ASSERT_NE(Find(cSpecialNode)->GetMesh(), nullptr);
    const std::string lMeshName = Find(cSpecialNode)->GetMesh()->GetName();
    EXPECT_NE(lMeshName.find("box 'A' & <B>"), std::string::npos) << lMeshName;
    const std::string lWritten = WriteScene();
    EXPECT_NE(lWritten.find("Tom &amp; &quot;Jerry&quot; &lt;cat&gt;"), std::string::npos) << lWritten;
    ASSERT_TRUE(ReadText(lWritten));
    ASSERT_NE(Find(cSpecialNode), nullptr);
    ASSERT_NE(Find(cSpecialNode)->GetMesh(), nullptr);
    EXPECT_EQ(Find(cSpecialNode)->GetMesh()->GetName(), std::string(cSpecialNode) + "Mesh");
    ExpectPyColladaLoadsAll();
}

TEST_F(PqxColladaRoundTrip, ScenesTheIndependentLibraryWritesComeBackWithTheirCounts)
{
    std::vector<std::string> lErrors;
    const std::vector<std::string> lFiles = WriteOutsideScenes((mFolder / "outside").string(), "collada", "dae", lErrors);
    EXPECT_EQ(lErrors, std::vector<std::string>{});
    for (const std::string &lFile : lFiles)
        RoundTripFile(lFile);
    EXPECT_EQ(mFilesRead, int(lFiles.size()));
    ExpectPyColladaLoadsAll();
}

} // namespace pqx_collada_round_trip_test
