// The version-6 writer's deformers, caches, poses, control set plugs and constraints: the order
// of skins and clusters, the cluster fields, hidden caches, pose types, and which constraints
// the options let through with the fields of characters and parent constraints.
#include "Writer6Fixture.h"

#include "core/math/KPqxAffineMatrix.h"
#include "core/properties/KPqxProperty.h"
#include "fileio/KPqxIOSettings.h"
#include "geometry/KPqxDeformers.h"
#include "scene/KPqxCache.h"
#include "scene/KPqxCharacter.h"
#include "scene/KPqxConstraints.h"
#include "scene/KPqxControlSetPlug.h"
#include "scene/KPqxPoses.h"
#include "scene/KPqxVertexCacheDeformer.h"
#include "support/pqx/PqxFileTree.h"
#include "support/pqx/PqxTestScenes.h"
#include "writers/KPqxWriterPqx7Options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pqxsdk_2012_0::test::writer6_deformers {

// Every test follows one path: objects are built in `mScene`, `Lists6` writes the wanted object
// lists, and the checks run on the tree read back. Only the lists named in the call are in the
// file, so positions among the objects of one type can be checked exactly.
class PqxWriter6Deformers : public Writer6Fixture
{
protected:
    PqxWriter6Deformers()
        : mScene(NewScene())
    {
    }
    // Runs before the base fixture's own teardown, so the scene goes while everything the base
    // holds is still there. Tests therefore must not destroy `mScene` themselves.
    ~PqxWriter6Deformers() override { mScene->Destroy(); }

    /// The object lists written into a binary memory file, read back.
    PqxFileTree Lists6(std::initializer_list<KPqxWriterPqx6::EObjectList> pLists)
    {
        // Mode 1 is the binary, unencrypted one.
        const Owned<Pqx6TestWriter> lWriter = NewWriter6(1);
        // The lists are written in the order given, and the order checks in the tests depend on
        // that.
        return WriteInto6(*lWriter, true, [&] {
            for (KPqxWriterPqx6::EObjectList lList : pLists)
                lWriter->WriteObjectList(lList, mScene);
        });
    }
    // Takes the first value of each root object of the type, in file order. `at(0)` throws for an
    // object without values, which fails the test instead of reading past the end.
    static std::vector<std::string> Names6(const PqxFileTree &pTree, const char *pType)
    {
        std::vector<std::string> lNames;
        for (const PqxFileNode *lObject : pTree.Root().Children(pType))
            lNames.push_back(lObject->mValues.at(0).AsText());
        return lNames;
    }
    static std::vector<double> IdentityValues6()
    {
        // The 16 values of a 4x4 matrix in one row: steps of 5 hit the diagonal, 0, 5, 10 and 15.
        std::vector<double> lValues(16, 0.0);
        for (int i = 0; i < 4; ++i)
            lValues[i * 5] = 1.0;
        return lValues;
    }

    KPqxScene *mScene;
};

// Six deformers are expected: two skins at 0 and 1, three clusters at 2 to 4 and the vertex cache
// deformer at 5. The rows vary link mode, indices and optional matrices, and the same rows later
// serve as the expected values.
TEST_F(PqxWriter6Deformers, SkinsComeBeforeTheirClustersWhichCarryTheirFields)
{
    KPqxNode *lBone = PqxSceneAddNode(*mScene, nullptr, "bone");
    KPqxSkin *lSkin = KPqxSkin::Create(mScene, "skin");
    lSkin->SetDeformAccuracy(25.0);
    struct Row
    {
        // Names the cluster and also labels the failures of its row.
        const char *mName;
        KPqxCluster::ELinkMode mMode;
        // Null expects no mode text at all, as for the normal mode.
        const char *mModeText;
        bool mIndices;
        bool mAssociate;
        bool mParent;
    };
    // The middle row has no indices but both optional matrices, the other two the reverse, so each
    // optional field is seen both present and absent.
    const Row cRows[] = {
        {"normalized", KPqxCluster::eNormal, nullptr, true, false, false},
        {"total", KPqxCluster::eTotal1, "Total1", false, true, true},
        {"added", KPqxCluster::eAdditive, "Additive", true, false, false},
    };
    KPqxAffineMatrix lMoved;
    // A pure translation, used for the cluster's transform and its link alike, so that one
    // relative to the other is exactly the identity and can be compared without a tolerance.
    lMoved.SetT(KPqxVector4(1, 2, 3));
    for (const Row &lRow : cRows) {
        KPqxCluster *lCluster = KPqxCluster::Create(mScene, lRow.mName);
        lCluster->SetLinkMode(lRow.mMode);
        lCluster->SetLink(lBone);
        if (lRow.mIndices) {
            lCluster->AddControlPointIndex(3, 0.25);
            lCluster->AddControlPointIndex(5, 0.75);
        }
        lCluster->SetTransformMatrix(lMoved);
        lCluster->SetTransformLinkMatrix(lMoved);
        if (lRow.mAssociate)
            lCluster->SetAssociateModel(lBone);
        if (lRow.mParent)
            lCluster->SetTransformParentMatrix(lMoved);
        lSkin->AddCluster(lCluster);
    }
    // Created after the clusters on purpose: in creation order it would come behind them, so
    // finding it at index 1 shows that skins are gathered first.
    KPqxSkin::Create(mScene, "second");
    KPqxVertexCacheDeformer::Create(mScene, "cached");
    KPqxCache::Create(mScene, "shown");
    // Differs from the cache before it only by this flag, so the flag alone explains its absence
    // from the file.
    KPqxCache::Create(mScene, "hidden")->SetObjectFlags(1, true);

    const PqxFileTree lTree = Lists6({KPqxWriterPqx6::eDeformers, KPqxWriterPqx6::eCaches});
    const std::vector<const PqxFileNode *> lDeformers = lTree.Root().Children("Deformer");
    // An assertion, because the fixed indices below would run past the end of a shorter list.
    ASSERT_EQ(lDeformers.size(), 6u) << lTree.Print();
    EXPECT_EQ(Pqx6FieldValues(lDeformers[0]->Find("Link_DeformAcuracy")), std::vector<double>{25});
    EXPECT_EQ(Pqx6FieldValues(lDeformers[0]->Find("Version")), std::vector<double>{100});
    // Only clusters and the vertex cache deformer lack this field, so its presence is enough to
    // tell that "second" is a skin.
    EXPECT_NE(lDeformers[1]->Find("Link_DeformAcuracy"), nullptr) << "all skins first";
    EXPECT_NE(lDeformers[5]->Find("Version"), nullptr) << "the vertex cache deformer last";
    EXPECT_EQ(lDeformers[5]->Find("Link_DeformAcuracy"), nullptr);
    for (size_t i = 0; i < std::size(cRows); ++i) {
        const Row &lRow = cRows[i];
        SCOPED_TRACE(lRow.mName);
        // Skips the two skins: row 1, "total", is `lDeformers[3]`. This also checks that clusters
        // keep their creation order.
        const PqxFileNode *lCluster = lDeformers[2 + i];
        EXPECT_EQ(Pqx6FieldTexts(lCluster->Find("Mode")),
                  lRow.mModeText ? std::vector<std::string>{lRow.mModeText} : std::vector<std::string>{});
        ASSERT_NE(lCluster->Find("Indexes"), nullptr) << "also without indices";
        ASSERT_NE(lCluster->Find("Weights"), nullptr);
        const std::vector<double> lIndices = lRow.mIndices ? std::vector<double>{3, 5} : std::vector<double>();
        const std::vector<double> lWeights = lRow.mIndices ? std::vector<double>{0.25, 0.75} : std::vector<double>();
        EXPECT_EQ(Pqx6FieldValues(lCluster->Find("Indexes")), lIndices);
        EXPECT_EQ(Pqx6FieldValues(lCluster->Find("Weights")), lWeights);
        EXPECT_EQ(Pqx6FieldValues(lCluster->Find("Transform")), IdentityValues6()) << "relative to an equal link";
        // Unlike `Transform`, the link matrix is written as it was set. Its translation starts at
        // index 12, so the x of (1, 2, 3) is found there.
        const std::vector<double> lLink = Pqx6FieldValues(lCluster->Find("TransformLink"));
        ASSERT_EQ(lLink.size(), 16u);
        EXPECT_EQ(lLink[12], 1.0);
        // Compares presence with the row's flag, so a field written without being set fails as
        // well as a missing one.
        EXPECT_EQ(lCluster->Find("AssociateModel/Transform") != nullptr, lRow.mAssociate);
        EXPECT_EQ(lCluster->Find("TransformParent") != nullptr, lRow.mParent);
    }
    EXPECT_EQ(Names6(lTree, "Cache"), std::vector<std::string>{"Cache::shown"}) << "a hidden cache is not written";
}

// One pose of each kind holds the same node, so the two differ in their type and name only.
TEST_F(PqxWriter6Deformers, PosesAndControlSetPlugsCarryTheirTypes)
{
    KPqxNode *lLeg = PqxSceneAddNode(*mScene, nullptr, "Leg");
    // The bind pose is made first, which is why it is expected at index 0 and the rest pose at 1.
    for (const bool lBind : {true, false}) {
        KPqxPose *lPose = KPqxPose::Create(mScene, lBind ? "bind" : "rest");
        lPose->SetIsBindPose(lBind);
        lPose->Add(lLeg, KPqxMatrix(), false, false);
        mScene->AddPose(lPose);
    }
    mScene->CreateControlSetPlug("plug");
    const PqxFileTree lTree = Lists6({KPqxWriterPqx6::ePoses, KPqxWriterPqx6::eControlSetPlugs});
    const std::vector<const PqxFileNode *> lPoses = lTree.Root().Children("Pose");
    ASSERT_EQ(lPoses.size(), 2u) << lTree.Print();
    EXPECT_EQ(Pqx6FieldTexts(lPoses[0]->Find("Type")), std::vector<std::string>{"BindPose"});
    EXPECT_EQ(Pqx6FieldTexts(lPoses[1]->Find("Type")), std::vector<std::string>{"RestPose"});
    EXPECT_EQ(Pqx6FieldValues(lPoses[1]->Find("Version")), std::vector<double>{100});
    // The node is referred to by its type and name together, "Model::Leg", not by the bare name.
    EXPECT_EQ(Pqx6FieldTexts(lPoses[1]->Find("PoseNode/Node")), std::vector<std::string>{"Model::Leg"});
    EXPECT_NE(lPoses[1]->Find("PoseNode/Local"), nullptr);
    const PqxFileNode *lPlug = lTree.Find("ControlSetPlug");
    ASSERT_NE(lPlug, nullptr);
    EXPECT_EQ(Pqx6FieldValues(lPlug->Find("MultiLayer")), std::vector<double>{0});
    EXPECT_EQ(lPlug->Count("Type"), 1);
}

using PqxWriter6Constraints = PqxWriter6Deformers;

// The first half counts constraints under all four settings of the two options; the second half
// writes once more with both on and looks at the fields of the three objects.
TEST_F(PqxWriter6Constraints, TheOptionsChooseTheConstraintsAndCharactersWriteEveryLinkField)
{
    // `CreateCharacter` gives an index, which `GetCharacter` turns into the object.
    KPqxCharacter *lCharacter = mScene->GetCharacter(mScene->CreateCharacter("hero"));
    // `Set` takes the value by address, so it needs a variable of exactly the type named beside
    // it.
    const bool lLocked = true;
    lCharacter->FindProperty("LockXForm").Set(&lLocked, ePqxBool);
    KPqxNode *lParentNode = PqxSceneAddNode(*mScene, nullptr, "parent");
    KPqxConstraintParent *lSourced = KPqxConstraintParent::Create(mScene, "sourced");
    lSourced->AddConstraintSource(lParentNode);
    lSourced->SetRotationOffset(lParentNode, KPqxVector4(10, 20, 30));
    lSourced->SetTranslationOffset(lParentNode, KPqxVector4(1, 2, 3));
    // Has no source and no offsets, as the counterpart to "sourced".
    KPqxConstraintParent::Create(mScene, "alone");
    struct Row
    {
        bool mConstraint;
        bool mCharacter;
        int mCharacters;
        // Constraints that are not characters: "sourced" and "alone", so 2 or 0.
        int mOthers;
    };
    // All four combinations, to show that the options work independently: with only "Constraint"
    // on, the character is missing and both others stay.
    for (const Row &lRow : {Row{true, true, 1, 2}, Row{false, true, 1, 0}, Row{true, false, 0, 2}, Row{false, false, 0, 0}}) {
        SCOPED_TRACE(std::to_string(lRow.mConstraint) + std::to_string(lRow.mCharacter));
        mSettings->SetBoolProp(KPqxPqx7Option("Constraint").BufferConst(), lRow.mConstraint);
        mSettings->SetBoolProp(KPqxPqx7Option("Character").BufferConst(), lRow.mCharacter);
        const PqxFileTree lTree = Lists6({KPqxWriterPqx6::eConstraints});
        int lCharacters = 0;
        // Characters share the "Constraint" type with the others and are told apart by their
        // `CHARACTERIZE` block. With both options on, 3 objects less 1 character leave 2.
        for (const PqxFileNode *lConstraint : lTree.Root().Children("Constraint"))
            lCharacters += lConstraint->Find("CHARACTERIZE") ? 1 : 0;
        EXPECT_EQ(lCharacters, lRow.mCharacters) << lTree.Print();
        EXPECT_EQ(lTree.Root().Count("Constraint") - lCharacters, lRow.mOthers);
    }

    // The last row left both options off in the shared settings, so they must be turned on again
    // before this write.
    mSettings->SetBoolProp(KPqxPqx7Option("Constraint").BufferConst(), true);
    mSettings->SetBoolProp(KPqxPqx7Option("Character").BufferConst(), true);
    const PqxFileTree lTree = Lists6({KPqxWriterPqx6::eConstraints});
    const std::vector<const PqxFileNode *> lConstraints = lTree.Root().Children("Constraint");
    const PqxFileNode *lHero = nullptr;
    const PqxFileNode *lWithSource = nullptr;
    const PqxFileNode *lAlone = nullptr;
    for (const PqxFileNode *lConstraint : lConstraints) {
        // The conditional yields the variable itself, which is then assigned. A name with neither
        // "hero" nor "sourced" lands in `lAlone`.
        const std::string lName = lConstraint->mValues.at(0).AsText();
        (lName.find("hero") != std::string::npos ? lHero : lName.find("sourced") != std::string::npos ? lWithSource : lAlone) =
            lConstraint;
    }
    ASSERT_TRUE(lHero && lWithSource && lAlone) << lTree.Print();
    // Follows the property set above, while `LOCK_PICK` was not touched and is expected as 0.
    EXPECT_EQ(Pqx6FieldValues(lHero->Find("LOCK_XFORM")), std::vector<double>{1});
    EXPECT_EQ(Pqx6FieldValues(lHero->Find("LOCK_PICK")), std::vector<double>{0});
    EXPECT_EQ(Pqx6FieldValues(lHero->Find("MultiLayer")), std::vector<double>{0});
    // The character was given no links, yet each of these fields must be there with a block of its
    // own.
    for (const char *lField : {"REFERENCE", "LEFT_FLOOR", "RIGHT_FLOOR", "LEFT_HANDFLOOR", "RIGHT_HANDFLOOR", "BASE",
                               "AUXILIARY", "SPINE", "NECK", "ROLL", "SPECIAL", "LEFTHAND", "RIGHTHAND", "LEFTFOOT",
                               "RIGHTFOOT", "PROPS"}) {
        ASSERT_NE(lHero->Find(lField), nullptr) << lField;
        EXPECT_TRUE(lHero->Find(lField)->mHasBlock) << lField;
    }
    EXPECT_EQ(Pqx6FieldValues(lWithSource->Find("Version")), std::vector<double>{101});
    // Rotation comes first, then translation, whatever the order of the setters; the last three
    // values were not set here.
    EXPECT_EQ(Pqx6FieldValues(lWithSource->Find("Offset")), (std::vector<double>{10, 20, 30, 1, 2, 3, 0, 0, 0}));
    // Without a source, neither the version nor the offset is written.
    EXPECT_EQ(lAlone->Find("Version"), nullptr);
    EXPECT_EQ(lAlone->Find("Offset"), nullptr);
}

} // namespace pqxsdk_2012_0::test::writer6_deformers
