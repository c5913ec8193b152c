// ASF skeletons in scenes: a hand-written file read into limb nodes with their pivots, end
// nodes and limits under the options, the skeleton kept in the I/O settings, a scene written
// as ASF text with its dummy bones, channels and limits, the writer's errors, and a skeleton
// of twelve joints written and read back.
#include "animation/KPqxAnimCurves.h"
#include "core/documents/KPqxAnimStack.h"
#include "core/documents/KPqxScene.h"
#include "fileio/KPqxFormatOptions.h"
#include "geometry/KPqxSkeleton.h"
#include "motion/KPqxAsfFormat.h"
#include "motion/KPqxAsfSkeleton.h"
#include "scene/KPqxLimits.h"

#include "MotionFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

using namespace pqxsdk_2012_0;
using namespace pqxsdk_2012_0::test;

namespace pqx_asf_reader_writer_test {

/// A root with the bones hip (three rotation channels and limits) → spacer (no channels) →
/// knee → toe (length 0), and arm (a leaf of length 3), in units of 0.45.
std::string AsfSceneText(const std::string &pName = ":name walker\n", const std::string &pKnee = "knee")
{
    // pName is a whole line with its line break, so an empty string drops the line and ":name\n"
    // keeps it without a value. pKnee goes into three places, the bone's record and two hierarchy
    // lines, so passing "hip" gives a file with two bones of one name. The units line makes one
    // file length 2.54 / 0.45, about 5.644 scene units.
    return ":version 1.10\n" + pName +
           ":units\n  mass 1.0\n  length 0.45\n  angle deg\n"
           ":root\n  order TX TY TZ RX RY RZ\n  axis XYZ\n  position 1 2 3\n  orientation 10 20 30\n"
           ":bonedata\n"
           "  begin\n    id 1\n    name hip\n    direction 1 0 0\n    length 2\n    axis 0 0 30 XYZ\n"
           "    dof rx ry rz\n    limits (-10 10)\n      (-20 20)\n      (-inf 30)\n  end\n"
           "  begin\n    id 2\n    name spacer\n    direction 0 1 0\n    length 4\n    axis 0 0 0 XYZ\n    dof\n  end\n"
           "  begin\n    id 3\n    name " +
           pKnee +
           "\n    direction 0 -1 0\n    length 5\n    axis 10 0 0 XYZ\n    dof rx\n    limits (-100 0)\n  end\n"
           "  begin\n    id 4\n    name toe\n    direction 0 0 1\n    length 0\n    axis 0 0 0 XYZ\n    dof rx\n  end\n"
           "  begin\n    id 5\n    name arm\n    direction 0 1 0\n    length 3\n    axis 0 0 0 XYZ\n    dof rz\n  end\n"
           ":hierarchy\n  begin\n    root hip arm\n    hip spacer\n    spacer " +
           pKnee + "\n    " + pKnee + " toe\n  end\n";
}

// The fourth component is 0 because these are offsets or angle triples; ExpectAsfNear leaves it
// out of the comparison.
KPqxVector4 AsfVec(double x, double y, double z) { return KPqxVector4(x, y, z, 0.0); }

/// M·v over the 3×3 part.
KPqxVector4 AsfRotated(const KPqxMatrix &pMatrix, const KPqxVector4 &v)
{
    // Each component is the dot product of one matrix row with v, so row and column order matters:
    // swapping the indices would apply the opposite rotation.
    KPqxVector4 lResult(0.0, 0.0, 0.0, 0.0);
    for (int i = 0; i < 3; ++i)
        lResult[i] = pMatrix[i][0] * v[0] + pMatrix[i][1] * v[1] + pMatrix[i][2] * v[2];
    return lResult;
}

// EXPECT rather than ASSERT lets all three components report, and the streamed index tells which
// one is off. The default tolerance fits values computed in memory; values that went through
// decimal text need a wider one.
void ExpectAsfNear(const KPqxVector4 &pValue, const KPqxVector4 &pExpected, double pTolerance = 1e-9)
{
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(pValue[i], pExpected[i], pTolerance) << "component " << i;
}

// The fixture runs the reader and the writer against one settings object, which also holds the
// skeleton that each leaves behind. Tests reach the options and the skeletons through mSettings,
// and the fixture must release those skeletons itself.
class PqxAsfReaderWriter : public MotionFixture
{
public:
    PqxAsfReaderWriter()
    {
        // Both option groups are filled before a test runs, so the tests can set import and export
        // options by path.
        AsfImportOptionsFiller(*mSettings, nullptr);
        AsfExportOptionsFiller(*mSettings, nullptr);
    }
    /// The settings never destroy the skeletons they hold on their own destruction.
    ~PqxAsfReaderWriter() override
    {
        // Reset destroys a skeleton only while the matching flag says that the settings own it. A
        // test may have cleared a flag, so both are set to true before the two Reset calls; in the
        // other order the skeletons would be left alive.
        mSettings->SetBoolProp(ImportKey("MotionASFSceneOwned").c_str(), true);
        mSettings->SetBoolProp(ExportKey("MotionASFSceneOwned").c_str(), true);
        mSettings->GetImportMotionInfo().Reset(0);
        mSettings->GetExportMotionInfo().Reset(1);
    }

    /// Reads the text with the default options changed by the callback; -1 on success, else
    /// the reader's error.
    int ReadAsf(const std::string &pText, const std::function<void(KPqxIOSettings &)> &pOptions = nullptr,
                KPqxScene *pScene = nullptr)
    {
        // The order is open, load the options, change them, read. The callback has to come after
        // GetReadOptions to have the last word on the options, and before Read to have any effect.
        Owned<KPqxReader> lReader(cPqxUnregisteredReaders[3].mCreate(*mManager, *mImporter, 0, 0));
        if (!lReader->FileOpen(WriteText("skeleton.asf", pText).c_str()) || !lReader->GetReadOptions(true))
            return lReader->GetLastErrorID();
        if (pOptions)
            pOptions(*mSettings);
        // Success is -1 because 0 is itself an error the reader reports, as the duplicate name and
        // the damaged file in ReadingCases show.
        return lReader->Read(pScene ? pScene : mScene) ? -1 : lReader->GetLastErrorID();
    }
    Owned<KPqxWriter> NewAsfWriter()
    {
        return Owned<KPqxWriter>(cPqxUnregisteredWriters[4].mCreate(*mManager, *mExporter, 0, 0));
    }
    /// Writes the scene after the default options; -1 on success, else the writer's error.
    int WriteAsf(KPqxDocument *pDocument, const std::string &pPath)
    {
        Owned<KPqxWriter> lWriter = NewAsfWriter();
        if (!lWriter->FileCreate(pPath.c_str()))
            return lWriter->GetLastErrorID();
        lWriter->GetWriteOptions();
        // The message is taken before FileClose so that it is the one Write left. The file is
        // closed even after a failed Write, and the result of closing counts too, since buffered
        // output may fail only when it is flushed.
        const bool lOk = lWriter->Write(pDocument);
        mLastWriterText = lWriter->GetLastErrorString();
        const bool lClosed = lWriter->FileClose();
        return lOk && lClosed ? -1 : lWriter->GetLastErrorID();
    }
    // The offset goes into the source pivot's rotation offset and the rotation into its
    // pre-rotation, while the local translation and rotation stay untouched. These are the fields
    // the reader fills under its default options, so written and read nodes can be compared
    // directly. pParent must not be null.
    KPqxNode *AddJoint(KPqxNode *pParent, const char *pName, const KPqxVector4 &pOffset,
                       const KPqxVector4 &pPreRotation = KPqxVector4(0.0, 0.0, 0.0, 0.0))
    {
        KPqxNode *lNode = KPqxNode::Create(mScene, pName);
        KPqxSkeleton *lSkeleton = KPqxSkeleton::Create(mScene, "");
        lSkeleton->SetSkeletonType(KPqxSkeleton::eLimbNode);
        lNode->SetNodeAttribute(lSkeleton);
        lNode->SetRotationOffset(ePqxSourcePivot, pOffset);
        lNode->SetPreRotation(ePqxSourcePivot, pPreRotation);
        pParent->AddChild(lNode);
        return lNode;
    }
    // The pointer is borrowed: the settings hold the skeleton, and a later read or a Reset with
    // the owned flag set destroys it.
    KPqxAsfSkeleton *ImportSkeleton() { return mSettings->GetImportMotionInfo().GetASFSkeleton(); }

    // Text of the last Write, kept because the writer is gone once WriteAsf returns. It is not
    // updated when FileCreate fails.
    std::string mLastWriterText;
};

TEST_F(PqxAsfReaderWriter, ReadsLimbNodesWithPivotsAndEndNodes)
{
    ASSERT_EQ(ReadAsf(AsfSceneText()), -1);
    KPqxNode *lReference = mScene->GetRootNode()->GetChild(0);
    ASSERT_NE(lReference, nullptr);
    EXPECT_STREQ(lReference->GetName(), "walker:reference");
    ASSERT_EQ(lReference->GetChildCount(), 1);
    KPqxNode *lRoot = lReference->GetChild(0);
    EXPECT_STREQ(lRoot->GetName(), "root");
    // The dummy spacer is gone and knee follows its parent hip's other children; the leaf toe of
    // no length gets no end node, the leaf arm one.
    KPqxNode *lHip = FindNode("hip"), *lKnee = FindNode("knee"), *lArm = FindNode("arm");
    ASSERT_TRUE(lHip && lKnee && lArm);
    EXPECT_EQ(FindNode("spacer"), nullptr);
    EXPECT_EQ(lKnee->GetParent(), lHip);
    EXPECT_EQ(FindNode("toe")->GetParent(), lKnee);
    EXPECT_EQ(FindNode("toe")->GetChildCount(), 0);
    ASSERT_EQ(lArm->GetChildCount(), 1);
    EXPECT_STREQ(lArm->GetChild(0)->GetName(), "arm_End");

    // Centimetres per file length: 2.54 / 0.45 is about 5.644, so hip's length 2 becomes about
    // 11.289 and arm's length 3 about 16.933.
    const double lUnit = 2.54 / 0.45;
    KPqxMatrix lRootAxis, lHipAxis, lKneeAxis;
    // These repeat the axis lines of the text: the root's orientation 10 20 30, hip's 0 0 30 and
    // knee's 10 0 0, each in XYZ order.
    lRootAxis.SetEulerOrdered(10, 20, 30, 0);
    lHipAxis.SetEulerOrdered(0, 0, 30, 0);
    lKneeAxis.SetEulerOrdered(10, 0, 0, 0);
    for (KPqxNode *lNode : {lRoot, lHip, lKnee, lArm}) {
        SCOPED_TRACE(lNode->GetName());
        ASSERT_NE(lNode->GetSkeleton(), nullptr);
        EXPECT_EQ(lNode->GetSkeleton()->GetSkeletonType(), KPqxSkeleton::eLimbNode);
        // With the default options the base pose sits in the pivots, so the local values stay zero
        // even though the file gives the root a position and an orientation.
        ExpectAsfNear(MotionFixture::Vec(lNode->LclTranslation.Get()), AsfVec(0, 0, 0));
        ExpectAsfNear(MotionFixture::Vec(lNode->LclRotation.Get()), AsfVec(0, 0, 0));
        EXPECT_TRUE(lNode->GetRotationActive());
    }
    // The root's vector is zero; a bone's offset is its parent's vector in the parent's axis,
    // knee's the sum of hip's and the collapsed spacer's.
    ExpectAsfNear(lRoot->GetRotationOffset(ePqxSourcePivot), AsfVec(0, 0, 0));
    ExpectAsfNear(lRoot->GetPreRotation(ePqxSourcePivot), AsfVec(10, 20, 30), 1e-9);
    ExpectAsfNear(lHip->GetRotationOffset(ePqxSourcePivot), AsfVec(0, 0, 0));
    // hip adds (1, 0, 0) times 2 and spacer (0, 1, 0) times 4, so the sum is about (11.289,
    // 22.578, 0). It is then turned into hip's axis, because knee hangs directly below hip once
    // spacer is dropped.
    ExpectAsfNear(lKnee->GetRotationOffset(ePqxSourcePivot), AsfRotated(lHipAxis, AsfVec(2 * lUnit, 4 * lUnit, 0)),
                  1e-9);
    KPqxMatrix lRelative;
    // The axes in the file are global, while a pre-rotation is relative to the parent. Multiplying
    // by a transposed matrix, which for a rotation is its inverse, leaves only the difference
    // between the parent's axis and the bone's. knee is measured against hip, not against the
    // collapsed spacer.
    KPqxMatrix::MultiplyByTransposed3x3(lRelative, lRootAxis, lHipAxis);
    ExpectAsfNear(lHip->GetPreRotation(ePqxSourcePivot), lRelative.GetEulerAngles(), 1e-9);
    KPqxMatrix::MultiplyByTransposed3x3(lRelative, lHipAxis, lKneeAxis);
    ExpectAsfNear(lKnee->GetPreRotation(ePqxSourcePivot), lRelative.GetEulerAngles(), 1e-9);
    // arm's axis is 0 0 0, so its vector (0, 1, 0) times 3 needs no turning and reaches the end
    // node only scaled.
    ExpectAsfNear(lArm->GetChild(0)->GetRotationOffset(ePqxSourcePivot), AsfVec(0, 3 * lUnit, 0), 1e-9);
    // No limits without the option.
    EXPECT_FALSE(lHip->GetLimits().GetRotationLimits().GetAnyMinMaxActive());

    ASSERT_NE(ImportSkeleton(), nullptr);
    EXPECT_STREQ(ImportSkeleton()->mName, "walker");
    // The fallback is false, so this passes only if the property exists and is true.
    EXPECT_TRUE(mSettings->GetBoolProp(ImportKey("MotionASFSceneOwned").c_str(), false));
}

TEST_F(PqxAsfReaderWriter, ReadingCases)
{
    const std::string cImport = "Import|AdvOptGrp|FileFormat|Acclaim_ASF|";
    // The inner function outlives the call that makes it, so it keeps its own copy of the path
    // prefix. The option name is stored as a bare pointer and must be a string literal or live as
    // long.
    auto lOption = [cImport](const char *pName, bool pValue) {
        return [cImport, pName, pValue](KPqxIOSettings &s) { s.SetBoolProp((cImport + pName).c_str(), pValue); };
    };
    struct Case
    {
        const char *mName;
        std::string mText;
        std::function<void(KPqxIOSettings &)> mOptions;
        int mResult;
        // The checks return void because the ASSERT macros need that. A failed ASSERT inside a
        // check leaves only that check, and the loop goes on to the next case.
        std::function<void(PqxAsfReaderWriter &)> mCheck;
    };
    const Case cCases[] = {
        {"no name", AsfSceneText(""), nullptr, -1,
         [](PqxAsfReaderWriter &t) { EXPECT_NE(t.FindNode("ASF:reference"), nullptr); }},
        {"an empty name", AsfSceneText(":name\n"), nullptr, -1,
         [](PqxAsfReaderWriter &t) { EXPECT_NE(t.FindNode("Untitled:reference"), nullptr); }},
        {"no reference node", AsfSceneText(), lOption("MotionCreateReferenceNode", false), -1,
         [](PqxAsfReaderWriter &t) { EXPECT_STREQ(t.mScene->GetRootNode()->GetChild(0)->GetName(), "root"); }},
        {"dummy nodes kept", AsfSceneText(), lOption("MotionDummyNodes", true), -1,
         [](PqxAsfReaderWriter &t) {
             ASSERT_NE(t.FindNode("spacer"), nullptr);
             EXPECT_EQ(t.FindNode("knee")->GetParent(), t.FindNode("spacer"));
         }},
        {"base values in the local transform", AsfSceneText(),
         [lOption](KPqxIOSettings &s) {
             // Translation and rotation have separate options, so both must be switched off to
             // move the whole base pose into the local transform.
             lOption("MotionBaseTInOffset", false)(s);
             lOption("MotionBaseRInPrerotation", false)(s);
         },
         -1,
         [](PqxAsfReaderWriter &t) {
             KPqxNode *lRoot = t.FindNode("root");
             // The root's position arrives as the numbers in the file, 1 2 3, without the factor
             // 2.54 / 0.45 that bone lengths get.
             ExpectAsfNear(MotionFixture::Vec(lRoot->LclTranslation.Get()), AsfVec(1, 2, 3));
             ExpectAsfNear(MotionFixture::Vec(lRoot->LclRotation.Get()), AsfVec(10, 20, 30), 1e-9);
             ExpectAsfNear(lRoot->GetPreRotation(ePqxSourcePivot), AsfVec(0, 0, 0));
         }},
        {"limits", AsfSceneText(), lOption("MotionLimits", true), -1,
         [](PqxAsfReaderWriter &t) {
             // The pairs in the text follow the dof order rx ry rz. The third pair (-inf 30) gives
             // z a maximum of 30 and no active minimum, so the minimum reads as 0 there.
             const KPqxLimits &lHip = t.FindNode("hip")->GetLimits().GetRotationLimits();
             bool x, y, z;
             lHip.GetMinActive(x, y, z);
             EXPECT_TRUE(x && y && !z) << "rz has no minimum";
             lHip.GetMaxActive(x, y, z);
             EXPECT_TRUE(x && y && z);
             ExpectAsfNear(lHip.GetMin(), AsfVec(-10, -20, 0));
             ExpectAsfNear(lHip.GetMax(), AsfVec(10, 20, 30));
             EXPECT_TRUE(t.FindNode("hip")->GetLimits().GetRotationLimitActive());
             EXPECT_FALSE(t.FindNode("hip")->GetLimits().GetTranslationLimits().GetAnyMinMaxActive());
         }},
        {"two bones of one name", AsfSceneText(":name walker\n", "hip"), nullptr, 0,
         [](PqxAsfReaderWriter &t) {
             EXPECT_EQ(t.mScene->GetRootNode()->GetChildCount(), 0) << "the node tree is unchanged";
         }},
        {"a damaged file", ":version 1.10\n:root\n  order TX\n:bonedata\n  begin\n    name a\n  end\n", nullptr, 0,
         nullptr},
    };
    for (const Case &lCase : cCases) {
        SCOPED_TRACE(lCase.mName);
        // Without clearing, nodes of the previous case would still be there: GetChild(0) and
        // FindNode could return them, and the check for an unchanged tree could not expect zero
        // children.
        mScene->Clear();
        ASSERT_EQ(ReadAsf(lCase.mText, lCase.mOptions), lCase.mResult);
        if (lCase.mCheck)
            lCase.mCheck(*this);
    }
}

TEST_F(PqxAsfReaderWriter, SkeletonIsHandedToTheSettings)
{
    // A second read destroys the first skeleton (a leak would show under the address sanitizer).
    ASSERT_EQ(ReadAsf(AsfSceneText()), -1);
    KPqxAsfSkeleton *lFirst = ImportSkeleton();
    KPqxScene *lOther = KPqxScene::Create(mManager, "other");
    ASSERT_EQ(ReadAsf(AsfSceneText(""), nullptr, lOther), -1);
    ASSERT_NE(ImportSkeleton(), nullptr);
    // The skeleton's name stays empty when the file has no name line. The "ASF" seen in
    // ReadingCases appears only in the reference node's name.
    EXPECT_STREQ(ImportSkeleton()->mName, "");
    (void)lFirst;
    // Reset keeps a skeleton the settings do not own and destroys an owned one.
    mSettings->SetBoolProp(ImportKey("MotionASFSceneOwned").c_str(), false);
    KPqxAsfSkeleton *lKept = ImportSkeleton();
    mSettings->GetImportMotionInfo().Reset(0);
    ASSERT_EQ(ImportSkeleton(), lKept);
    mSettings->SetBoolProp(ImportKey("MotionASFSceneOwned").c_str(), true);
    // With the flag set again the same call destroys the skeleton and clears the pointer, so the
    // Reset in the fixture's destructor finds nothing to free.
    mSettings->GetImportMotionInfo().Reset(0);
    EXPECT_EQ(ImportSkeleton(), nullptr);
}

TEST_F(PqxAsfReaderWriter, WritesDummiesChannelsAndLimits)
{
    KPqxNode *lRoot = AddJoint(mScene->GetRootNode(), "Hips", AsfVec(0, 0, 0));
    // The writer takes the selected node as the skeleton's root; with nothing selected it refuses
    // the scene, as WriterErrors shows.
    lRoot->SetSelected(true);
    // A and B start away from the root, at (0, 5, 0) and (3, 0, 0). An ASF bone begins where its
    // parent ends and the root has no length, so a dummy bone has to bridge each gap.
    KPqxNode *lA = AddJoint(lRoot, "A", AsfVec(0, 5, 0), AsfVec(0, 0, 10));
    KPqxNode *lB = AddJoint(lRoot, "B", AsfVec(3, 0, 0));
    AddJoint(lA, "A_End", AsfVec(0, 2.54, 0));
    AddJoint(lB, "B_End", AsfVec(2.54, 0, 0));
    KPqxLimits &lLimits = lB->GetLimits().GetRotationLimits();
    // The sides are switched separately: x has both, y none, z only a minimum. An inactive side is
    // printed as inf, which gives (-1, 1), (-inf, inf) and (-3, inf).
    lLimits.SetMinActive(true, false, true);
    lLimits.SetMaxActive(true, false, false);
    lLimits.SetMin(AsfVec(-1, 0, -3));
    lLimits.SetMax(AsfVec(1, 0, 0));
    lA->GetLimits().GetRotationLimits().SetMinActive(true, true, true);
    lA->SetPostRotation(ePqxSourcePivot, AsfVec(0, 0, 0.5));

    const std::string lPath = PathOf("out.asf");
    ASSERT_EQ(WriteAsf(mScene, lPath), -1) << mLastWriterText;
    const std::string lText = ReadText(lPath);
    for (const char *lPart : {":name ASF\n", "  begin\n    root ADummy BDummy\n", "    ADummy A\n", "    BDummy B\n",
                              "    name ADummy\n", "    name BDummy\n"})
        EXPECT_NE(lText.find(lPart), std::string::npos) << lPart << "\n" << lText;
    // Without translation channels a bone has three rotation channels; its limits follow them,
    // and a bone whose node has a post-rotation prints none, also behind a dummy bone.
    const size_t lB0 = lText.find("    name B\n");
    ASSERT_NE(lB0, std::string::npos);
    EXPECT_NE(lText.find("    dof rx ry rz\n    limits( -1.000000 , 1.000000 )\n( -inf , inf )\n( -3.000000 , inf )\n",
                         lB0),
              std::string::npos)
        << lText;
    const size_t lA0 = lText.find("    name A\n");
    EXPECT_NE(lText.find("    dof rx ry rz\n    limits( -inf , inf )\n( -inf , inf )\n( -inf , inf )\n", lA0),
              std::string::npos)
        << lText;
    // B's bone carries its end node's vector: 2.54 cm is one unit.
    EXPECT_NE(lText.find("    direction 1 0 0\n    length 1\n", lB0), std::string::npos);
    ASSERT_NE(mSettings->GetExportMotionInfo().GetASFSkeleton(), nullptr);
    // The node is called Hips, but the skeleton's root bone is always named "root".
    EXPECT_STREQ(mSettings->GetExportMotionInfo().GetASFSkeleton()->mRoot->mName, "root");
}

TEST_F(PqxAsfReaderWriter, WriterErrors)
{
    KPqxNode *lRoot = AddJoint(mScene->GetRootNode(), "Hips", AsfVec(0, 0, 0));
    KPqxNode *lChild = AddJoint(lRoot, "Spine", AsfVec(0, 1, 0));
    struct Case
    {
        const char *mName;
        std::function<KPqxDocument *(PqxAsfReaderWriter &)> mPrepare;
        int mError;
        const char *mText;
    };
    // The cases run in order and build on each other: the root must be unselected for the third,
    // the fourth selects it for the rest, and each later one renames the same child, which
    // replaces the previous fault with its own.
    const Case cCases[] = {
        {"null document", [](PqxAsfReaderWriter &) { return nullptr; }, 4, nullptr},
        {"not a scene", [lDocument = KPqxDocument::Create(mManager, "document")](PqxAsfReaderWriter &) { return lDocument; }, 5, nullptr},
        {"no selected root", [](PqxAsfReaderWriter &t) { return t.mScene; }, 2, "Scene must have a single root node."},
        {"a blank in a name",
         [lRoot, lChild](PqxAsfReaderWriter &t) {
             lRoot->SetSelected(true);
             lChild->SetName("Spine 1");
             return t.mScene;
         },
         2, "Spaces are not allowed in ASF node names."},
        {"root below the root",
         [lChild](PqxAsfReaderWriter &t) {
             lChild->SetName("root");
             return t.mScene;
         },
         2, "Model name \"root\" is only allowed for the ASF root node."},
        {"a name too long",
         [lChild](PqxAsfReaderWriter &t) {
             // 251 characters is one more than the longest name allowed.
             lChild->SetName(std::string(251, 'n').c_str());
             return t.mScene;
         },
         6, "Node names longer than 250 characters are not allowed in ASF files."},
    };
    for (const Case &lCase : cCases) {
        SCOPED_TRACE(lCase.mName);
        KPqxDocument *lDocument = lCase.mPrepare(*this);
        ASSERT_EQ(WriteAsf(lDocument, PathOf("errors.asf")), lCase.mError);
        if (lCase.mText) {
            EXPECT_EQ(mLastWriterText, lCase.mText);
        }
    }
    // A valid name and the selected root make the scene writable again, so the failures below come
    // from the file and not from the nodes.
    lChild->SetName("Spine");
    Owned<KPqxWriter> lWriter = NewAsfWriter();
    EXPECT_FALSE(lWriter->Write(mScene));
    EXPECT_EQ(lWriter->GetLastErrorID(), 1) << "no file";
    // The directory does not exist, so the file cannot be created, and the writer must not report
    // itself as open afterwards.
    EXPECT_FALSE(lWriter->FileCreate(PathOf("missing/out.asf").c_str()));
    EXPECT_FALSE(lWriter->IsFileOpen());
    // On Linux this device opens normally and refuses written data as if the disk were full, which
    // tests a failure after a successful FileCreate.
    EXPECT_EQ(WriteAsf(mScene, "/dev/full"), 3);
}

TEST_F(PqxAsfReaderWriter, TwelveJointsWrittenAndReadBack)
{
    // root → spine → chest → {neck → head, lshoulder → lelbow → lwrist, rshoulder → relbow →
    // rwrist}, and root → pelvis; every leaf has an end node named after it.
    struct Joint
    {
        const char *mName, *mParent;
        KPqxVector4 mOffset, mPre;
    };
    const std::vector<Joint> cJoints = {
        {"spine", "root", AsfVec(0, 10, 0), AsfVec(2, 0, 0)},
        {"pelvis", "root", AsfVec(0, -5, 1), AsfVec(0, 3, -4)},
        {"chest", "spine", AsfVec(0, 12, 1), AsfVec(0, 0, 5)},
        {"neck", "chest", AsfVec(0, 8, 0), AsfVec(-3, 0, 0)},
        {"head", "neck", AsfVec(0, 4, 1), AsfVec(1, 2, 3)},
        {"lshoulder", "chest", AsfVec(6, 6, 0), AsfVec(0, 0, 8)},
        {"lelbow", "lshoulder", AsfVec(12, 0, 0), AsfVec(0, 5, 0)},
        {"lwrist", "lelbow", AsfVec(10, 0, 0.5), AsfVec(4, 0, 0)},
        {"rshoulder", "chest", AsfVec(-6, 6, 0), AsfVec(0, 0, -8)},
        {"relbow", "rshoulder", AsfVec(-12, 0, 0), AsfVec(0, -5, 0)},
        {"rwrist", "relbow", AsfVec(-10, 0, -0.5), AsfVec(-4, 0, 0)},
    };
    KPqxNode *lRoot = AddJoint(mScene->GetRootNode(), "root", AsfVec(0, 0, 0));
    lRoot->SetSelected(true);
    std::map<std::string, KPqxNode *> lNodes = {{"root", lRoot}};
    for (const Joint &lJoint : cJoints) {
        // A parent must stand above its children in the table. Looking up a name not yet added
        // would insert a null pointer, and AddJoint would then use it as the parent.
        lNodes[lJoint.mName] = AddJoint(lNodes[lJoint.mParent], lJoint.mName, lJoint.mOffset, lJoint.mPre);
        lNodes[lJoint.mName]->GetLimits().GetRotationLimits().SetMinActive(true, false, false);
    }
    // These four joints have no child joint, so the end node gives their bones a direction and a
    // length.
    for (const char *lLeaf : {"pelvis", "head", "lwrist", "rwrist"})
        AddJoint(lNodes[lLeaf], (std::string(lLeaf) + "_End").c_str(), AsfVec(0, 3, 1));

    const std::string lPath = PathOf("twelve.asf");
    ASSERT_EQ(WriteAsf(mScene, lPath), -1) << mLastWriterText;
    // A separate scene keeps the read nodes apart from the written ones, which have the same
    // names.
    KPqxScene *lBack = KPqxScene::Create(mManager, "back");
    ASSERT_EQ(ReadAsf(ReadText(lPath), nullptr, lBack), -1);
    KPqxNode *lBackRoot = lBack->GetRootNode()->FindChild("root", true);
    ASSERT_NE(lBackRoot, nullptr);
    // Both counts cover all descendants: eleven joints and four end nodes make 15. A dummy bone
    // left in the tree would raise the number on the read side.
    EXPECT_EQ(lBackRoot->GetChildCount(true), lRoot->GetChildCount(true));
    for (const auto &[lName, lNode] : lNodes) {
        // Index -1 stands for the node itself and the rest for its children. This reaches the end
        // nodes, which are not in the map; inner joints are simply compared more than once.
        for (int c = -1; c < lNode->GetChildCount(); ++c) {
            KPqxNode *lWritten = c < 0 ? lNode : lNode->GetChild(c);
            SCOPED_TRACE(lWritten->GetName());
            KPqxNode *lRead = lBack->GetRootNode()->FindChild(lWritten->GetName(), true);
            ASSERT_NE(lRead, nullptr);
            // The root is left out because its parents differ: the scene's root node on the
            // written side, the reference node on the read side.
            if (lWritten != lRoot) {
                EXPECT_STREQ(lRead->GetParent()->GetName(), lWritten->GetParent()->GetName());
            }
            // The values went through decimal text and a change of units, hence 1e-4 instead of
            // the default 1e-9.
            ExpectAsfNear(lRead->GetRotationOffset(ePqxSourcePivot), lWritten->GetRotationOffset(ePqxSourcePivot), 1e-4);
            // Only the end nodes have no children here. An end node is written as its parent
            // bone's vector, so the file has no axis from which its pre-rotation could be
            // compared.
            if (lWritten->GetChildCount() > 0) {
                ExpectAsfNear(lRead->GetPreRotation(ePqxSourcePivot), lWritten->GetPreRotation(ePqxSourcePivot), 1e-4);
            }
        }
    }
}

TEST_F(PqxAsfReaderWriter, ContainerNodesAndTheCurrentStack)
{
    struct Case
    {
        const char *mName;
        KPqxObject *mContainer;
        bool mMade;
        KPqxNode *mParent;
    };
    KPqxNode *lNode = KPqxNode::Create(mScene, "holder");
    mScene->GetRootNode()->AddChild(lNode);
    // With the scene as container the new node belongs to the scene but has no parent; it is not
    // put under the root node. A null container yields no node.
    const Case cCases[] = {
        {"a node", lNode, true, lNode},
        {"the scene", mScene, true, nullptr},
        {"no container", nullptr, false, nullptr},
    };
    for (const Case &lCase : cCases) {
        SCOPED_TRACE(lCase.mName);
        KPqxNode *lNew = KPqxNode::AddNewChild(lCase.mContainer, "made");
        ASSERT_EQ(lNew != nullptr, lCase.mMade);
        if (!lNew)
            continue;
        EXPECT_EQ(lNew->GetParent(), lCase.mParent);
        EXPECT_EQ(lNew->GetScene(), mScene);
        EXPECT_STREQ(lNew->GetName(), "made");
    }

    KPqxAnimEvaluator *lEvaluator = mScene->GetEvaluator();
    ASSERT_NE(lEvaluator, nullptr);
    EXPECT_EQ(lEvaluator->GetCurrentAnimStack(), nullptr) << "no stack";
    mScene->CreateAnimStack("first");
    mScene->CreateAnimStack("second");
    KPqxAnimStack *lFirst = mScene->RootProperty.GetSrcObject<KPqxAnimStack>(0);
    KPqxAnimStack *lSecond = mScene->RootProperty.GetSrcObject<KPqxAnimStack>(1);
    // Creating a second stack does not change the current one: as long as no context is set, the
    // evaluator falls back to the scene's first stack.
    EXPECT_EQ(lEvaluator->GetCurrentAnimStack(), lFirst) << "the scene's first stack";
    lEvaluator->SetContext(lSecond);
    EXPECT_EQ(lEvaluator->GetCurrentAnimStack(), lSecond) << "the context";
}

} // namespace pqx_asf_reader_writer_test
