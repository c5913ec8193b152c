// DXF files of the DXF writer read by two independent readers: ezdxf audits every file without
// an error and counts the points and faces of its polyface meshes as we wrote them, and the
// independent library reads the same face and vertex totals.
#include "DxfWriterFixture.h"

#include "support/pqx/AssimpOracle.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace pqx_dxf_writer_interop_test {

using namespace pqxsdk_2012_0;
using namespace pqxsdk_2012_0::test;

/// What a reader counts in a file.
struct DxfCounts
{
    // A script line that ends after the file name leaves this at -1, so the check for zero errors
    // fails instead of passing on a count that was never read.
    int mErrors = -1;
    int mPoints = 0;
    int mFaces = 0;
    // Filled by CountWritten alone. The script reports no corners, so this total is compared with
    // the vertices of the other reader.
    int mCorners = 0;
};

class PqxDxfWriterInterop : public DxfWriterFixture
{
protected:
    // Counts the file written last, so it has to run before the next case is written. Flag 192
    // marks a point and 128 a face; both are matched as text, padding included.
    DxfCounts CountWritten() const
    {
        DxfCounts lCounts;
        lCounts.mErrors = 0;
        lCounts.mPoints = int(VertexRecords("   192").size());
        for (const DxfWrittenRecord &lFace : VertexRecords("   128")) {
            ++lCounts.mFaces;
            // A cube left in quads adds 6 x 4 = 24 corners, though it has 8 points.
            lCounts.mCorners += int(lFace.Corners().size());
        }
        return lCounts;
    }
    /// The independent script's counts of the files, by file name.
    std::map<std::string, DxfCounts> CountWithScript(const std::vector<std::string> &pPaths) const
    {
        const std::string lOutput = (mFolder / "counts.txt").string();
        // Script and paths stand in single quotes so that the shell keeps a path with spaces as
        // one argument.
        std::string lCommand = std::string("'") + PQX_PYTHON3 + "' '" + PQX_DXF_SCRIPTS + "/dxf_counts.py'";
        for (const std::string &lPath : pPaths)
            lCommand += " '" + lPath + "'";
        lCommand += " > '" + lOutput + "'";
        // EXPECT rather than ASSERT, because a gtest ASSERT needs a function that returns void.
        EXPECT_EQ(std::system(lCommand.c_str()), 0) << lCommand;
        std::map<std::string, DxfCounts> lCounts;
        std::ifstream lFile(lOutput);
        // Each line holds name, errors, points and faces split by blanks, so a file name must not
        // contain a space.
        for (std::string lLine; std::getline(lFile, lLine);) {
            std::istringstream lWords(lLine);
            std::string lName;
            DxfCounts lFileCounts;
            lWords >> lName >> lFileCounts.mErrors >> lFileCounts.mPoints >> lFileCounts.mFaces;
            lCounts[lName] = lFileCounts;
        }
        return lCounts;
    }
};

TEST_F(PqxDxfWriterInterop, TheIndependentReadersCountWhatWeWrote)
{
    struct Case
    {
        const char *mName;
        std::function<void()> mBuild;
    };
    // The builders capture by reference and run later, inside the loop, after the scene has been
    // emptied for them.
    const Case cCases[] = {
        {"empty", [] {}},
        {"plain", [&] { AddCube("plain"); }},
        {"colours",
         [&] {
             KPqxNode *lNode = AddColoredCube("faces", pqxDouble3{{1.0, 0.0, 0.0}});
             AddPhong(*lNode, "green", pqxDouble3{{0.0, 0.6, 0.2}});
             SetPolygonIndices(*lNode->GetMesh(), {0, 1, 1, 0, 0, 1}, {});
             AddColoredCube("hidden", pqxDouble3{{0.2, 0.2, 0.9}}, 2.0)->Visibility.Set(0.0);
         }},
        {"polygons",
         [&] {
             AddPentagon("five");
             AddColoredCube("my box", pqxDouble3{{0.5, 0.5, 0.5}}, 3.0);
         }},
        {"triangles",
         [&] {
             AddColoredCube("Box", pqxDouble3{{1.0, 0.5, 0.0}});
             SetOption(KPqxWriterDxf::cTriangulateOption, true);
         }},
        {"deformed", [&] { BuildDeformedCube(50.0); }},
        {"patch", [&] { AddPatch("patch", 2); }},
    };
    std::map<std::string, DxfCounts> lOurs;
    std::vector<std::string> lPaths;
    for (const Case &lCase : cCases) {
        SCOPED_TRACE(lCase.mName);
        mScene->Clear();
        // The option outlives a case. Without this reset "deformed" and "patch" would inherit the
        // triangulation switched on by "triangles".
        SetOption(KPqxWriterDxf::cTriangulateOption, false);
        lCase.mBuild();
        const std::string lFile = std::string(lCase.mName) + ".dxf";
        ASSERT_TRUE(WriteDxf(lFile));
        lOurs[lFile] = CountWritten();
        lPaths.push_back(mDxfPath);

        // A file without faces, such as that of "empty", skips this reader and is checked by the
        // script alone.
        if (lOurs[lFile].mFaces > 0) {
            OracleScene lOracle;
            std::string lError;
            ASSERT_TRUE(ReadWithOracle(mDxfPath, lOracle, lError)) << lError;
            EXPECT_EQ(lOracle.mFaces, lOurs[lFile].mFaces);
            // This reader counts one vertex for each face corner, so its total is held against
            // mCorners and not mPoints.
            EXPECT_EQ(lOracle.mVertices, lOurs[lFile].mCorners);
        }
    }

    const std::map<std::string, DxfCounts> lTheirs = CountWithScript(lPaths);
    // Equal sizes plus the lookup of each name below rule out both missing and surplus files. The
    // lookup must come before at(), which throws on an unknown key.
    ASSERT_EQ(lTheirs.size(), lOurs.size());
    for (const auto &[lFile, lCounts] : lOurs) {
        SCOPED_TRACE(lFile);
        ASSERT_EQ(lTheirs.count(lFile), 1u);
        EXPECT_EQ(lTheirs.at(lFile).mErrors, 0);
        EXPECT_EQ(lTheirs.at(lFile).mPoints, lCounts.mPoints);
        EXPECT_EQ(lTheirs.at(lFile).mFaces, lCounts.mFaces);
    }
    // Equal totals would also hold if both sides counted nothing; this makes sure that real faces
    // were compared.
    EXPECT_GT(lOurs["polygons.dxf"].mFaces, 0);
}

} // namespace pqx_dxf_writer_interop_test
