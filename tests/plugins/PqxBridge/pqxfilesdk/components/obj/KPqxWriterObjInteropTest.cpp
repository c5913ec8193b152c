// OBJ files of the OBJ writer read by an independent reader: it finds the faces and corners we
// wrote, and every MTL entry with the diffuse colour and the opacity we wrote.
#include "ObjWriterFixture.h"

#include "geometry/KPqxBlendShape.h"
#include "support/pqx/AssimpOracle.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace pqx_obj_writer_interop_test {

using namespace pqxsdk_2012_0;
using namespace pqxsdk_2012_0::test;

/// The faces and corners of an OBJ text's "f" lines.
struct ObjWrittenFaces
{
    int mFaces = 0;
    int mCorners = 0;
};

// Each blank-separated word after the key counts as one corner, whatever slashes it holds: "f 1/1
// 3/3 4/4 2/2" adds one face and four corners.
ObjWrittenFaces CountWrittenFaces(const std::vector<std::string> &pLines)
{
    ObjWrittenFaces lCount;
    for (const std::string &lLine : pLines) {
        // rfind limited to position 0 tests only the start of the line, and the blank in the key
        // keeps other words that begin with f out.
        if (lLine.rfind("f ", 0) != 0)
            continue;
        ++lCount.mFaces;
        std::istringstream lWords(lLine.substr(2));
        for (std::string lWord; lWords >> lWord;)
            ++lCount.mCorners;
    }
    return lCount;
}

/// The diffuse colour (when it has one) and the opacity (1 without a "d" line) of each entry of
/// an MTL text.
struct ObjWrittenEntry
{
    // True only when all three numbers after "Kd" were read.
    bool mHasDiffuse = false;
    std::array<double, 3> mDiffuse{};
    double mOpacity = 1.0;
};

// Lines ahead of the first "newmtl" belong to no entry and are passed over, as are keys other than
// the three handled here.
std::map<std::string, ObjWrittenEntry> ReadWrittenEntries(const std::vector<std::string> &pLines)
{
    std::map<std::string, ObjWrittenEntry> lEntries;
    // The pointer stays valid while further entries are added, because std::map does not move its
    // elements.
    ObjWrittenEntry *lCurrent = nullptr;
    for (const std::string &lLine : pLines) {
        std::istringstream lWords(lLine);
        std::string lKey;
        lWords >> lKey;
        // The name is the rest of the line after the seven characters of "newmtl ", so a name with
        // blanks stays whole.
        if (lKey == "newmtl")
            lCurrent = &lEntries[lLine.substr(7)];
        else if (lCurrent && lKey == "Kd")
            lCurrent->mHasDiffuse =
                bool(lWords >> lCurrent->mDiffuse[0] >> lCurrent->mDiffuse[1] >> lCurrent->mDiffuse[2]);
        else if (lCurrent && lKey == "d")
            lWords >> lCurrent->mOpacity;
    }
    return lEntries;
}

class PqxObjWriterInterop : public ObjWriterFixture
{
};

TEST_F(PqxObjWriterInterop, TheIndependentReaderFindsWhatWeWrote)
{
    struct Case
    {
        const char *mName;
        std::function<void()> mBuild;
    };
    // The builders capture by reference and run only in the loop below, after the scene has been
    // cleared for their case.
    const Case cCases[] = {
        {"plain", [&] { AddCube("plain"); }},
        {"dressed", [&] { BuildDressedCube(); }},
        {"mixed",
         [&] {
             KPqxNode *lGlass = AddCube("glass");
             KPqxSurfaceLambert *lLambert = KPqxSurfaceLambert::Create(mScene, "glass blue");
             lLambert->DiffuseColor.Set(pqxDouble3{{0.25, 0.5, 1.0}});
             lLambert->DiffuseFactor.Set(1.0);
             lLambert->TransparentColor.Set(pqxDouble3{{1.0, 1.0, 1.0}});
             lLambert->TransparencyFactor.Set(0.5);
             lGlass->AddMaterial(lLambert);
             // This cube has no material, so it takes the writer's default entry. That entry has
             // no "Kd" line, which leaves only its opacity to compare.
             AddCube("bare", 2.0);
             KPqxNode *lTriangles = AddCube("triangles", 4.0);
             AddCornerNormals(*lTriangles->GetMesh());
             // Each cube's 6 quads become 12 triangles, so the three cubes should give 36 faces
             // and 108 corners.
             SetOption(KPqxWriterObj::cTriangulateOption, true);
         }},
        {"deformed",
         [&] {
             // The target is the cube at twice its size; at 50 percent a coordinate of 0.5 lies
             // halfway to 1.0, at 0.75. The checks compare counts, so the deformed mesh must still
             // have its 6 faces and 24 corners.
             KPqxMesh &lMesh = *AddCube("deformed")->GetMesh();
             KPqxBlendShape *lBlend = KPqxBlendShape::Create(mScene, "blend");
             KPqxBlendShapeChannel *lChannel = KPqxBlendShapeChannel::Create(mScene, "channel");
             KPqxShape *lShape = KPqxShape::Create(mScene, "target");
             lShape->InitControlPoints(8);
             for (int i = 0; i < 8; ++i)
                 lShape->SetControlPointAt(lMesh.GetControlPoints()[i] * 2.0, i);
             lChannel->AddTargetShape(lShape, 100.0);
             lBlend->AddBlendShapeChannel(lChannel);
             lChannel->DeformPercent.Set(50.0);
             lMesh.AddDeformer(lBlend);
         }},
    };
    for (const Case &lCase : cCases) {
        SCOPED_TRACE(lCase.mName);
        mScene->Clear();
        // The settings outlive a case, so the option that "mixed" turns on has to be turned off
        // again for the next one.
        SetOption(KPqxWriterObj::cTriangulateOption, false);
        lCase.mBuild();
        ASSERT_TRUE(WriteScene(std::string(lCase.mName) + ".obj"));

        OracleScene lOracle;
        std::string lError;
        ASSERT_TRUE(ReadWithOracle(mObjPath, lOracle, lError)) << lError;
        const ObjWrittenFaces lWritten = CountWrittenFaces(ObjLines());
        EXPECT_EQ(lOracle.mFaces, lWritten.mFaces);
        // The reader's vertices are compared with the corners, not with the "v" lines: the plain
        // cube has 24 corners on 8 control points.
        EXPECT_EQ(lOracle.mVertices, lWritten.mCorners);

        // Cases without materials have no MTL file. FileLines then gives no lines, the map stays
        // empty and the expected count at the end is 0.
        const std::map<std::string, ObjWrittenEntry> lEntries = ReadWrittenEntries(FileLines(MtlPath()));
        int lFound = 0;
        for (const OracleMaterial &lMaterial : lOracle.mMaterialList) {
            const auto lEntry = lEntries.find(lMaterial.mName);
            if (lEntry == lEntries.end())
                continue; // the independent reader's own default material
            SCOPED_TRACE(lMaterial.mName);
            ++lFound;
            for (size_t c = 0; lEntry->second.mHasDiffuse && c < 3; ++c)
                EXPECT_NEAR(lMaterial.mDiffuse[c], lEntry->second.mDiffuse[c], 1e-6);
            EXPECT_NEAR(lMaterial.mOpacity, lEntry->second.mOpacity, 1e-6);
        }
        // The loop runs over the reader's materials, so an entry the reader missed shows up only
        // here, as a count that is too low.
        EXPECT_EQ(lFound, int(lEntries.size()));
    }
}

} // namespace pqx_obj_writer_interop_test
