// OBJ files written by an independent implementation, and small hand-written ones, read by the
// OBJ reader and by an independent reader: polygons and corners, and the materials with their
// diffuse colours, equal what the independent reader finds, but for the differences listed
// with their reasons.
#include "core/documents/KPqxScene.h"
#include "geometry/KPqxMaterials.h"
#include "geometry/KPqxMesh.h"
#include "obj/KPqxReaderObj.h"
#include "scene/KPqxNode.h"
#include "support/pqx/AssimpOracle.h"
#include "support/pqx/OutsideScenes.h"
#include "support/pqx/PqxFormatFixture.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

namespace pqx_obj_interop_test {

using namespace pqxsdk_2012_0;
using namespace pqxsdk_2012_0::test;
namespace fs = std::filesystem;

// A file ("*" for any) and the figure in which the reader differs from the independent one,
// and why; "read" for a file the reader refuses.
struct ObjInteropDifference
{
    const char *mFile;
    // Compared as a whole string with what the test asks for: "read", "polygons", "corners", or
    // "material " followed by the material's name.
    const char *mWhat;
    const char *mReason;
};
// In points_lines.obj the elements have one, two and three corners, 6 in all, of which the reader
// keeps the triangle: 1 polygon with 3 corners. An entry here changes what BothReadersAgree
// expects of that file, so a new one belongs here only with a reason.
const ObjInteropDifference cObjInteropDifferences[] = {
    {"points_lines.obj", "polygons", "points and lines are not imported"},
    {"points_lines.obj", "corners", "points and lines are not imported"},
    {"utf16.obj", "read", "a UTF-16 file is refused"},
    {"*", "material defaultMat", "a mesh without materials gets the texture converter's default one"},
};

// True when a row names this file, or any file through "*", and exactly this figure.
bool ObjInteropDiffers(const std::string &pFile, const std::string &pWhat)
{
    for (const ObjInteropDifference &lDifference : cObjInteropDifferences)
        if ((pFile == lDifference.mFile || std::string(lDifference.mFile) == "*") && pWhat == lDifference.mWhat)
            return true;
    return false;
}

// Gives the test a scratch folder with the process id in its name, so that processes running at
// the same time do not delete each other's files. It is emptied before use and removed afterwards.
class PqxObjInterop : public PqxFormatFixture
{
protected:
    PqxObjInterop()
        : mFolder(fs::path(PQX_FORMATS_SCRATCH) / ("obj_interop_" + std::to_string(::getpid())))
    {
        fs::remove_all(mFolder);
        fs::create_directories(mFolder);
    }
    ~PqxObjInterop() override
    {
        // The error code overload keeps a failed removal from throwing out of the destructor.
        std::error_code lError;
        fs::remove_all(mFolder, lError);
    }
    std::string WriteFixture(const std::string &pName, const std::string &pText) const
    {
        // Binary mode keeps line ends and zero bytes as given, which the UTF-16 text needs. The
        // stream is a temporary, so the file is closed before its path is returned.
        std::ofstream(mFolder / pName, std::ios::binary) << pText;
        return (mFolder / pName).string();
    }

    fs::path mFolder;
};

// The polygons, corners and materials (name to diffuse colour) of every mesh below the node.
struct ObjInteropFigures
{
    int mPolygons = 0;
    int mCorners = 0;
    std::map<std::string, std::array<double, 3>> mMaterials;
};

// Adds to the figures passed in as it walks down the tree, so the caller starts with a fresh set
// for each scene. Materials are keyed by name: one used by several meshes counts once, and the
// colour met last stays.
void GatherObjFigures(KPqxNode *pNode, ObjInteropFigures &ioFigures)
{
    if (KPqxMesh *lMesh = pNode->GetMesh()) {
        ioFigures.mPolygons += lMesh->GetPolygonCount();
        ioFigures.mCorners += lMesh->GetPolygonVertexCount();
        for (int i = 0; i < pNode->GetMaterialCount(); ++i)
            if (auto *lLambert = KPqxCast<KPqxSurfaceLambert>(pNode->GetMaterial(i))) {
                const pqxDouble3 lColor = lLambert->DiffuseColor.Get();
                ioFigures.mMaterials[lLambert->GetName()] = {lColor[0], lColor[1], lColor[2]};
            }
    }
    for (int i = 0; i < pNode->GetChildCount(); ++i)
        GatherObjFigures(pNode->GetChild(i), ioFigures);
}

TEST_F(PqxObjInterop, BothReadersAgree)
{
    std::vector<std::string> lErrors;
    std::vector<std::string> lPaths = WriteOutsideScenes(mFolder.string(), "obj", "obj", lErrors);
    // Without this check the hand-written files alone could let the test pass.
    ASSERT_FALSE(lPaths.empty());
    // Lies in the same folder because materials.obj names it without a path. It is not added to
    // the list, being no scene to read.
    WriteFixture("fixture.mtl", "newmtl red\nKd 1 0 0\nnewmtl blue\nillum 1\nKd 0 0 1\n");
    // Three polygons with 4 + 3 + 3 = 10 corners. Negative indices count back from the last vertex
    // read, so with four vertices -4 -3 -2 means 1 2 3.
    lPaths.push_back(WriteFixture("materials.obj", "mtllib fixture.mtl\nv 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\n"
                                                   "g a\nusemtl red\nf 1 2 3 4\ng b\nusemtl blue\nf -4 -3 -2\n"
                                                   "f 1 3 4\n"));
    lPaths.push_back(WriteFixture("corners.obj", "v 0 0 0\nv 1 0 0\nv 1 1 0\nvt 0 0\nvn 0 0 1\n"
                                                 "f 1/1/1 2/1/1 3/1/1\nf 1//1 2//1 3//1\nf 1/1 2/1 3/1\n"));
    lPaths.push_back(WriteFixture("points_lines.obj", "v 0 0 0\nv 1 0 0\nv 1 1 0\np 1\nl 1 2\nf 1 2 3\n"));
    // The length is given because the text contains zero bytes: 2 for the byte order mark and 16
    // for eight characters. The literal is split so that a digit 0 after \0 is not read as part of
    // the escape.
    lPaths.push_back(WriteFixture("utf16.obj", std::string("\xFF\xFEv\0 \0" "0\0 \0" "0\0 \0" "0\0\n\0", 18)));

    for (const std::string &lPath : lPaths) {
        const std::string lFile = fs::path(lPath).filename().string();
        SCOPED_TRACE(lFile);
        OracleScene lOracle;
        std::string lError;
        ASSERT_TRUE(ReadWithOracle(lPath, lOracle, lError)) << lError;

        // Meshes left from the previous file would otherwise be counted with this one's.
        mScene->Clear();
        KPqxReaderObj lReader(*mManager, 2);
        // Opening has to succeed even for the UTF-16 file; the refusal is expected from Read.
        ASSERT_TRUE(lReader.FileOpen(lPath.c_str()));
        const bool lRead = lReader.Read(mScene);
        // Closed before the result is looked at, since the branches below may leave this pass
        // early.
        lReader.FileClose();
        if (ObjInteropDiffers(lFile, "read")) {
            EXPECT_FALSE(lRead);
            continue;
        }
        ASSERT_TRUE(lRead);
        ObjInteropFigures lOurs;
        GatherObjFigures(mScene->GetRootNode(), lOurs);
        if (!ObjInteropDiffers(lFile, "polygons")) {
            EXPECT_EQ(lOurs.mPolygons, lOracle.mFaces);
        } else {
            // Requires the listed difference to still exist, so an outdated row in the table makes
            // the test fail.
            EXPECT_NE(lOurs.mPolygons, lOracle.mFaces) << "a listed difference that no longer differs";
        }
        if (!ObjInteropDiffers(lFile, "corners")) {
            EXPECT_EQ(lOurs.mCorners, lOracle.mVertices);
        }
        // Compares colours for names that both readers have. The loop after it goes the other way
        // and reports a material that the independent reader does not know, unless the table lists
        // it, as it does defaultMat for any file.
        for (const OracleMaterial &lMaterial : lOracle.mMaterialList) {
            const auto lFound = lOurs.mMaterials.find(lMaterial.mName);
            if (lFound == lOurs.mMaterials.end())
                continue; // the oracle's own default material
            SCOPED_TRACE(lMaterial.mName);
            for (int c = 0; c < 3; ++c)
                EXPECT_NEAR(lFound->second[size_t(c)], lMaterial.mDiffuse[size_t(c)], 1e-6);
        }
        for (const auto &[lName, lColor] : lOurs.mMaterials) {
            bool lKnown = false;
            for (const OracleMaterial &lMaterial : lOracle.mMaterialList)
                lKnown |= lMaterial.mName == lName;
            EXPECT_TRUE(lKnown || ObjInteropDiffers(lFile, "material " + lName)) << lName;
        }
    }
}

} // namespace pqx_obj_interop_test
