/*
 * Exercises the joint weights of a mesh level from the single record up to the scene. A record has
 * four slots of joint and weight, and the first tests edit, scale and sum such slots. Later ones
 * move weight between a joint, its ancestors and its children, mostly on a strip with joint 1
 * under the skeleton and joints 2 and 3 under joint 1. The rest link the weights to a level, break
 * those links to see which check reports it, and delete the geometry that carries them.
 */
#include "RovezScene.h"

#include "Rovez/Bone.h"
#include "Rovez/MeshBoneData.h"
#include "Rovez/SkeletonReference.h"
#include "brush/Operations/XDeleteGeometryOperation.h"
#include "support/ExpectError.h"

#include <functional>

using namespace kalvex;
using namespace kalvex::test;

TEST(MeshBoneData, SetWeightRemovesReplacesAddsOrRefuses)
{
    struct Case
    {
        const char *m_pWhat;
        MeshBoneData::VertexData m_cBefore;
        int m_iBone;
        float m_fWeight;
        bool m_bResult;
        MeshBoneData::VertexData m_cAfter;
    };
    // A removed joint's slot is closed by the ones behind it, so joint 7 moves from the second
    // slot to the first. Removing a joint that is absent counts as success. A tiny weight such as
    // 5e-7 is taken as 0 and removes, but the test is not for anything below zero: −0.5 is stored.
    // With four slots taken a fifth joint is refused and the record stays as it was.
    const Case aCases[] = {
        {"removing an absent joint", Record({{5, 0.6f}, {7, 0.4f}}), 9, 0.0f, true, Record({{5, 0.6f}, {7, 0.4f}})},
        {"removing the first joint", Record({{5, 0.6f}, {7, 0.4f}}), 5, 0.0f, true, Record({{7, 0.4f}})},
        {"removing in front of joint 0", Record({{3, 0.5f}, {0, 0.3f}, {7, 0.2f}}), 3, 0.0f, true,
         Record({{0, 0.0f}, {7, 0.2f}})},
        {"joint 0 moved to the front keeps its weight", Record({{3, 0.5f}, {0, 0.5f}}), 3, 0.0f, true, Record({{0, 0.5f}})},
        {"5e-7 removes", Record({{5, 0.6f}, {7, 0.4f}}), 5, 5e-7f, true, Record({{7, 0.4f}})},
        {"a negative weight is stored", Record({{5, 0.6f}, {7, 0.4f}}), 7, -0.5f, true, Record({{5, 0.6f}, {7, -0.5f}})},
        {"a new joint takes the first empty slot", Record({{5, 0.6f}, {7, 0.4f}}), 9, 0.2f, true,
         Record({{5, 0.6f}, {7, 0.4f}, {9, 0.2f}})},
        {"a fifth joint", Record({{1, 0.25f}, {2, 0.25f}, {3, 0.25f}, {4, 0.25f}}), 5, 0.1f, false,
         Record({{1, 0.25f}, {2, 0.25f}, {3, 0.25f}, {4, 0.25f}})},
    };
    for (const Case &c : aCases)
    {
        SCOPED_TRACE(c.m_pWhat);
        MeshBoneData::VertexData r = c.m_cBefore;
        EXPECT_EQ(r.SetWeight(uint8_t(c.m_iBone), c.m_fWeight), c.m_bResult);
        ExpectRecord(r, c.m_cAfter);
    }
    // Empty slots hold index 0 with weight 0, so asking for joint 0 finds one of them here. The
    // full record on the next line has no slot for joint 0 and answers 0 as well.
    EXPECT_EQ(Record({{5, 0.6f}, {7, 0.4f}}).Weight(0), 0.0f) << "an empty slot is joint 0's";
    EXPECT_EQ(Record({{1, 0.25f}, {2, 0.25f}, {3, 0.25f}, {4, 0.25f}}).Weight(0), 0.0f);
    EXPECT_FLOAT_EQ(Record({{5, 0.6f}, {0, 0.4f}}).Weight(0), 0.4f);
    EXPECT_FLOAT_EQ(Record({{5, 0.6f}, {7, 0.4f}}).Weight(7), 0.4f);
}

TEST(MeshBoneData, NormalizeScalesOnlySumsAboveOne)
{
    // The four weights are changed in place and the result is the divisor that was used. The sums
    // are exact in binary, so the results can be compared without a tolerance.
    float a = 0.5f, b = 0.25f, c = 0.25f, d = 0.0f;
    EXPECT_EQ(MeshBoneData::Normalize(a, b, c, d), 1.0f);
    EXPECT_EQ(a, 0.5f);
    EXPECT_EQ(b, 0.25f);
    // The sum is 2, so each weight is halved.
    a = 1.0f, b = 0.5f, c = 0.5f, d = 0.0f;
    EXPECT_EQ(MeshBoneData::Normalize(a, b, c, d), 2.0f);
    EXPECT_EQ(a, 0.5f);
    EXPECT_EQ(b, 0.25f);
    EXPECT_EQ(c, 0.25f);
    EXPECT_EQ(d, 0.0f);
    // The divisor is 1 here too, so a record without weight is never divided by 0.
    a = b = c = d = 0.0f;
    EXPECT_EQ(MeshBoneData::Normalize(a, b, c, d), 1.0f) << "no weight at all stays";
}

TEST(MeshBoneData, VertexWeightSumsTheMarkedSubtree)
{
    PosedStrip s;
    // Four different weights let each sum show which joints went into it: joint 1 with its subtree
    // is 0.2 + 0.3 + 0.4 = 0.9, without the 0.1 of joint 0.
    s.At(0) = Record({{0, 0.1f}, {1, 0.2f}, {2, 0.3f}, {3, 0.4f}});
    MeshBoneData &md = *s.m_pData;
    EXPECT_FLOAT_EQ(md.VertexWeight(0, 1, false, false), 0.2f);
    EXPECT_FLOAT_EQ(md.VertexWeight(0, 1, true, false), 0.9f);
    EXPECT_FLOAT_EQ(md.VertexWeight(0, 2, true, false), 0.3f) << "marks rebuilt for another joint";
    EXPECT_FLOAT_EQ(md.VertexWeight(0, 0, true, true), 1.0f) << "the skeleton's subtree is every joint";
    EXPECT_EQ(md.m_iMarkedBone, 0);

    // A joint added below joint 2 joins its subtree: the joint count changed, also for the
    // marks of the joint asked before the last.
    s.At(1) = Record({{0, 0.1f}, {2, 0.3f}, {4, 0.25f}});
    // Joint 4 does not exist yet, so its 0.25 is left out although the record names it. These two
    // calls also build marks for joints 2 and 1, which the new joint then makes stale.
    EXPECT_FLOAT_EQ(md.VertexWeight(1, 2, true, false), 0.3f);
    EXPECT_FLOAT_EQ(md.VertexWeight(1, 1, true, false), 0.3f);
    ASSERT_EQ(s.AddJoint(*s.m_pSecond)->m_iIndex, 4);
    // 0.3 + 0.25 = 0.55, now that joint 4 hangs below joint 2. Marks kept from before would still
    // give 0.3.
    EXPECT_FLOAT_EQ(md.VertexWeight(1, 2, true, false), 0.55f);
    EXPECT_FLOAT_EQ(md.VertexWeight(1, 1, true, false), 0.55f);

    struct Clamp
    {
        float m_fSecond;
        float m_fClamped;
    };
    // Clamping allows for rounding: a sum of 1.0000005 comes back unchanged, while 1.000001 and
    // 1.5 become 1. Without the clamp flag the plain sum is returned each time.
    for (const Clamp &c : {Clamp{0.5000005f, 0.5f + 0.5000005f}, Clamp{0.500001f, 1.0f}, Clamp{1.0f, 1.0f}})
    {
        s.At(2) = Record({{1, 0.5f}, {2, c.m_fSecond}});
        EXPECT_EQ(md.VertexWeight(2, 1, true, true), c.m_fClamped) << c.m_fSecond;
        EXPECT_EQ(md.VertexWeight(2, 1, true, false), 0.5f + c.m_fSecond);
    }
    // The strip has eight vertices, so 8 is the first index past the end. ~0u is the largest
    // unsigned value, which would wrap to 0 if a bounds check added 1 to it.
    EXPECT_EQ(md.VertexWeight(8, 1, true, true), 0.0f) << "past the records";
    EXPECT_EQ(md.VertexWeight(~0u, 1, false, false), 0.0f);
}

TEST(MeshBoneData, AddAndRemoveWeightMoveWeightAlongTheChain)
{
    PosedStrip s;
    // Selects the method under test. AddWeight gets positive amounts and RemoveWeight negative
    // ones, while PaintWeight is given either and acts by the sign.
    enum Kind
    {
        Add,
        Remove,
        Paint
    };
    struct Case
    {
        const char *m_pWhat;
        MeshBoneData::VertexData m_cBefore;
        Kind m_eKind;
        int m_iBone;
        float m_fAmount;
        // Whether the joints between this one and joint 0 take part. When false, adding takes
        // nothing from other joints, and removed weight goes straight to joint 0. PaintWeight has
        // no such argument, so its cases do not use the value.
        bool m_bAncestors;
        bool m_bResult;
        MeshBoneData::VertexData m_cAfter;
    };
    // Adding 0.6 to joint 2 takes all 0.5 of joint 1 and then 0.1 of joint 0, so joint 2 ends at
    // 0.3 + 0.6 = 0.9. Taking 0.3 away fills joint 1 from 0.9 to 1.0 and passes the other 0.2 to
    // joint 0. Taking 0.5 from joint 1, which has 0.1, leaves 0.4 to its children, 0.2 from each,
    // and joint 0 receives the full 0.5. A joint that finds no slot must be refused before any
    // donor is reduced.
    const Case aCases[] = {
        {"joint 0 gives", Record({{0, 1.0f}}), Add, 2, 0.3f, true, true, Record({{0, 0.7f}, {2, 0.3f}})},
        {"nearest donor first, then joint 0", Record({{0, 0.2f}, {1, 0.5f}, {2, 0.3f}}), Add, 2, 0.6f, true, true,
         Record({{0, 0.1f}, {2, 0.9f}})},
        {"a donor left at −5e-7 is removed", Record({{0, 0.7f}, {1, 0.3f}}), Add, 2, 0.3000005f, true, true,
         Record({{0, 0.7f}, {2, 0.3000005f}})},
        {"the joint gets its subtree weight plus the amount", Record({{0, 0.5f}, {1, 0.2f}, {2, 0.3f}}), Add, 1, 0.1f,
         false, true, Record({{0, 0.5f}, {1, 0.6f}, {2, 0.3f}})},
        {"no slot for the joint: the donors keep theirs", Record({{0, 0.4f}, {1, 0.2f}, {3, 0.2f}, {4, 0.2f}}), Add, 2,
         0.1f, true, false, Record({{0, 0.4f}, {1, 0.2f}, {3, 0.2f}, {4, 0.2f}})},
        {"the parent receives", Record({{0, 0.2f}, {1, 0.5f}, {2, 0.3f}}), Remove, 2, -0.1f, true, true,
         Record({{0, 0.2f}, {1, 0.6f}, {2, 0.2f}})},
        {"a receiver full at 1 passes the rest on", Record({{0, 0.1f}, {1, 0.9f}, {2, 0.4f}}), Remove, 2, -0.3f, true,
         true, Record({{0, 0.3f}, {1, 1.0f}, {2, 0.1f}})},
        {"the shortfall is shared by the children", Record({{0, 0.2f}, {1, 0.1f}, {2, 0.4f}, {3, 0.3f}}), Remove, 1,
         -0.5f, false, true, Record({{0, 0.7f}, {2, 0.2f}, {3, 0.1f}})},
        {"an empty slot takes the fill as joint 0", Record({{1, 0.5f}, {2, 0.5f}}), Remove, 2, -0.2f, false, true,
         Record({{1, 0.5f}, {2, 0.3f}, {0, 0.2f}})},
        {"painting adds", Record({{0, 1.0f}}), Paint, 2, 0.3f, true, true, Record({{0, 0.7f}, {2, 0.3f}})},
        {"painting removes", Record({{0, 0.2f}, {1, 0.5f}, {2, 0.3f}}), Paint, 2, -0.1f, true, true,
         Record({{0, 0.2f}, {1, 0.6f}, {2, 0.2f}})},
        {"painting below 1e-6 does nothing", Record({{0, 0.5f}, {2, 0.5f}}), Paint, 2, 5e-7f, true, false,
         Record({{0, 0.5f}, {2, 0.5f}})},
        {"painting above −1e-6 does nothing", Record({{0, 0.5f}, {2, 0.5f}}), Paint, 2, -5e-7f, true, false,
         Record({{0, 0.5f}, {2, 0.5f}})},
    };
    MeshBoneData &md = *s.m_pData;
    for (const Case &c : aCases)
    {
        SCOPED_TRACE(c.m_pWhat);
        // Each case overwrites the whole record, so none depends on the one before it.
        s.At(5) = c.m_cBefore;
        const auto iBone = uint8_t(c.m_iBone);
        const bool bResult = c.m_eKind == Add      ? md.AddWeight(5, iBone, c.m_fAmount, c.m_bAncestors)
                             : c.m_eKind == Remove ? md.RemoveWeight(5, iBone, c.m_fAmount, c.m_bAncestors)
                                                   : md.PaintWeight(5, iBone, c.m_fAmount);
        EXPECT_EQ(bResult, c.m_bResult);
        ExpectRecord(s.At(5), c.m_cAfter);
    }

    // Indices from files may lie past the records: answered false, nothing written.
    const QVector<MeshBoneData::VertexData> aBefore = md.m_aVertexData;
    EXPECT_FALSE(md.AddWeight(8, 1, 0.5f, true));
    EXPECT_FALSE(md.RemoveWeight(8, 1, -0.5f, true));
    EXPECT_FALSE(md.PaintWeight(~0u, 1, 0.5f));
    // The setters return nothing, so the comparison at the end is what shows that they wrote
    // nothing.
    md.SetVertexWeight(8, 1, 0.5f);
    md.SetVertexColor(8, Color(1, 1, 1, 1));
    EXPECT_EQ(md.Joints(8), (std::array<uint8_t, 4>{}));
    EXPECT_EQ(md.Weights(8, true), (std::array<float, 4>{}));
    EXPECT_EQ(md.m_aVertexData.size(), aBefore.size());
    // A record is 20 bytes, four joint indices of one byte and four floats. Comparing raw memory
    // also catches a changed index in a slot whose weight is 0.
    EXPECT_EQ(std::memcmp(md.m_aVertexData.constData(), aBefore.constData(), size_t(aBefore.size()) * 20), 0);
}

TEST(MeshBoneData, ReadersColoursAndVertexWeight)
{
    PosedStrip s;
    MeshBoneData &md = *s.m_pData;
    md.SetVertexWeight(3, 2, 0.75f);
    // Setting joint 0 to 0 leaves joint 2 in the first slot; the zeros after it are empty slots.
    md.SetVertexWeight(3, 0, 0.0f);
    EXPECT_EQ(md.Joints(3), (std::array<uint8_t, 4>{2, 0, 0, 0}));
    s.At(4) = Record({{1, 1.0f}, {2, 0.5f}, {3, 0.5f}});
    EXPECT_EQ(md.Weights(4, false), (std::array<float, 4>{1.0f, 0.5f, 0.5f, 0.0f}));
    // The stored weights add up to 2, so the normalized reading halves them.
    EXPECT_EQ(md.Weights(4, true), (std::array<float, 4>{0.5f, 0.25f, 0.25f, 0.0f}));

    md.SetVertexColor(7, Color(0.2f, 0.8f, 1.0f, 0.5f));
    // Four bytes for each vertex, so vertex 7 starts at 28. Channels are scaled by 255 and cut
    // off, not rounded: 0.5 gives 127.5 and is stored as 127.
    EXPECT_EQ(md.m_aColors.mid(28, 4), (QVector<uint8_t>{51, 204, 255, 127}));
    md.SetVertexColor(6, Color(-1.0f, 2.0f, 0.999f, 0.0f));
    // Values outside 0 to 1 are clamped first, and 0.999 × 255 = 254.7 becomes 254.
    EXPECT_EQ(md.m_aColors.mid(24, 4), (QVector<uint8_t>{0, 255, 254, 0}));
}

TEST(MeshBoneData, LinkingUnderALevelResetsAndBindsTheWeights)
{
    SceneFixture cScene;
    XGeometry *pGeometry = cScene.AddGeometry(Vector(), Vector(), Vector(1, 1, 1), Grid(2, 1));
    SubdivisionLevel *pLevel = pGeometry->LowestLevel();

    // Under a node that is no mesh nothing happens.
    MeshBoneData cLoose;
    cLoose.m_aVertexData = {Record({{3, 1.0f}})};
    TreeNode cHolder;
    cHolder.AddChild(&cLoose);
    EXPECT_EQ(cLoose.m_aVertexData.size(), 1);
    EXPECT_EQ(cLoose.m_pSkeleton, nullptr);
    EXPECT_NE(cLoose.Name(), QStringLiteral("bonedata"));
    // cHolder is destroyed before cLoose, so the child is taken out while both still exist.
    cHolder.RemoveChild(&cLoose);

    // Under the level: no skeleton exists yet, so one is made with its placement and reference.
    auto *pData = new MeshBoneData();
    // One record and two colour bytes do not fit the level's six vertices, so linking has to
    // replace both arrays and not just extend them.
    pData->m_aVertexData = {Record({{3, 1.0f}})};
    pData->m_aColors = {9, 9};
    pLevel->AddChild(pData);
    ASSERT_EQ(pData->VertexCount(), 6u);
    for (const MeshBoneData::VertexData &r : std::as_const(pData->m_aVertexData))
        ExpectRecord(r, Record({{0, 1.0f}}));
    ASSERT_NE(pData->m_pSkeleton, nullptr);
    EXPECT_EQ(Skeleton::ByMesh(pLevel, false), pData->m_pSkeleton);
    // The reference hangs under the geometry, while the weights hang under one of its levels.
    auto *pReference = dynamic_cast<SkeletonReference *>(pGeometry->ChildByClass(SkeletonReference::StaticClass(), 0u));
    ASSERT_NE(pReference, nullptr);
    EXPECT_EQ(pReference->LastModifiedLevelIndex(), 0);
    // Four zero bytes for each of the six vertices.
    EXPECT_EQ(pData->m_aColors, QVector<uint8_t>(24, 0));
    EXPECT_EQ(pData->Name(), QStringLiteral("bonedata"));

    // Linked again, the weights are reset and the skeleton and the level index kept.
    Skeleton *pSkeleton = pData->m_pSkeleton;
    // A weight that differs from the default, so that the reset on linking again can be seen.
    pData->SetVertexWeight(2, 1, 0.5f);
    pReference->SetLastModifiedLevelIndex(0);
    pLevel->RemoveChild(pData);
    pLevel->AddChild(pData);
    ExpectRecord(pData->m_aVertexData[2], Record({{0, 1.0f}}));
    EXPECT_EQ(pData->m_pSkeleton, pSkeleton);
    EXPECT_EQ(pReference->LastModifiedLevelIndex(), 0);
    EXPECT_NO_THROW(pData->CheckValidity(Node::dlVerbose));
    EXPECT_NO_THROW(pSkeleton->CheckValidity());
}

TEST(MeshBoneData, CheckValidityNamesTheFirstProblem)
{
    PosedStrip s;
    MeshBoneData cLoose;
    ExpectError([&] { cLoose.CheckValidity(); }, QStringLiteral("MeshBoneData has no parent mesh"), "MeshBoneData::CheckValidity");
    // Leaves seven records for eight vertices.
    s.m_pData->m_aVertexData.removeLast();
    ExpectError([&] { s.m_pData->CheckValidity(); }, QStringLiteral("Joint weight array doesn't match vertex array"),
                "MeshBoneData::CheckValidity");

    // The skeleton checks the weights of every level of its geometries.
    Skeleton cOther;
    struct Case
    {
        const char *m_pMessage;
        Skeleton *m_pLinked;
    };
    for (const Case &c : {Case{"MeshBoneData has no skeleton", nullptr}, Case{"MeshBoneData refers to wrong skeleton", &cOther}})
    {
        SCOPED_TRACE(c.m_pMessage);
        // The link is broken directly in the field, and the error has to come from the skeleton's
        // check, not from that of the weights.
        s.m_pData->m_pSkeleton = c.m_pLinked;
        ExpectError([&] { s.m_pSkeleton->CheckValidity(); }, QString::fromLatin1(c.m_pMessage), "Skeleton::CheckValidity");
    }
    // Also needed because cOther is destroyed before the strip, which would leave the weights with
    // a dangling link.
    s.m_pData->m_pSkeleton = s.m_pSkeleton;
    // The weights are still one record short here, so this check passes on the links and does not
    // compare the record count.
    EXPECT_NO_THROW(s.m_pSkeleton->CheckValidity());
}

TEST(MeshBoneData, RemovingTheGeometryDeletesItsWeightsByClassName)
{
    PosedStrip s;
    SubdivisionLevel *pLevel = s.m_pGeometry->LowestLevel();
    s.m_pData->SetVertexWeight(3, 1, 0.5f);
    // Copied before the removal, to show afterwards that the level lost its weights but kept its
    // vertices.
    const Vector cPosition = pLevel->VertexPosition(3);
    Operations::XDeleteGeometryOperation cRemoval;
    // The geometry has to be marked before the operation is executed. It leaves the scene but is
    // still there to be examined below, so the lookups go through it and its level and no longer
    // through s.m_pData.
    cRemoval.MarkForDeletion(s.m_pGeometry);
    EXPECT_TRUE(cRemoval.ExecuteAndInvert());
    EXPECT_EQ(s.m_cScene.m_pScene->GeometryCount(), 0u);
    EXPECT_EQ(pLevel->ChildByClass(MeshBoneData::StaticClass(), 0u), nullptr);
    EXPECT_EQ(pLevel->FirstChild(), nullptr);
    EXPECT_EQ(s.m_pGeometry->ChildByClass(SkeletonReference::StaticClass(), 0u), nullptr);
    EXPECT_EQ(pLevel->VertexCount(), 8u);
    EXPECT_EQ(pLevel->VertexPosition(3), cPosition);
}
