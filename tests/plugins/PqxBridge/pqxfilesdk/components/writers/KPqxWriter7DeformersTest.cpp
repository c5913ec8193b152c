// The version-7 writer's blocks of skins, clusters, blend shapes and their channels, other
// deformers, caches, implementations, binding tables and binding operators.
#include "WriterFixture.h"

#include "core/math/KPqxAffineMatrix.h"
#include "core/values/KPqxDataType.h"
#include "geometry/KPqxBindings.h"
#include "geometry/KPqxBlendShape.h"
#include "geometry/KPqxDeformers.h"
#include "geometry/KPqxGeometries.h"
#include "geometry/KPqxImplementation.h"
#include "scene/KPqxCache.h"
#include "scene/KPqxNode.h"
#include "scene/KPqxVertexCacheDeformer.h"
#include "support/pqx/PqxFileTree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace pqxsdk_2012_0::test::writer7_deformers {

namespace {

/// The names of the block's fields, sorted, without the property block.
std::vector<std::string> DeformerFieldNames(const PqxFileNode &pBlock)
{
    // Sorting makes the comparison independent of the order in the file. Repeated names are kept,
    // so a field written twice still shows up as a difference.
    std::vector<std::string> lNames;
    for (const PqxFileNode &lChild : pBlock.mChildren)
        if (lChild.mName != "Properties70")
            lNames.push_back(lChild.mName);
    std::sort(lNames.begin(), lNames.end());
    return lNames;
}

// Reads the array held by the field's first value. A missing or empty field gives an empty list,
// so a comparison with expected numbers fails cleanly instead of dereferencing null.
std::vector<double> DeformerNumbers(const PqxFileNode *pField)
{
    if (!pField || pField->mValues.empty())
        return {};
    return pField->mValues[0].mArray;
}

// The matrix starts as the identity and only its translation row is set, with 1 as the last
// component so that it stays affine. Such matrices can be inverted exactly for small whole
// numbers, which lets the tests compare doubles with ==.
KPqxAffineMatrix DeformerTranslation(double x, double y, double z)
{
    KPqxAffineMatrix lMatrix;
    lMatrix.SetT(KPqxVector4(x, y, z, 1.0));
    return lMatrix;
}

/// The translation part of a written matrix of 16 values (the last row).
std::vector<double> DeformerTranslationOf(const PqxFileNode *pField)
{
    const std::vector<double> lValues = DeformerNumbers(pField);
    // Anything but 16 values gives an empty list, which can't equal the three expected numbers.
    // Elements 12 to 14 are x, y and z; element 15 is left out.
    if (lValues.size() != 16)
        return {};
    return {lValues[12], lValues[13], lValues[14]};
}

} // namespace

// Holds one scene for the whole test, in which the objects are created, and writes single blocks
// from it. The base class is constructed first, so NewScene can be called in the initializer list,
// and the destructor here destroys the scene before the base class is torn down.
class PqxWriter7Deformers : public WriterFixture
{
protected:
    PqxWriter7Deformers()
        : mScene(NewScene())
    {
    }
    ~PqxWriter7Deformers() override { mScene->Destroy(); }

    /// The object's block written through its kind into a binary memory file.
    PqxFileTree WriteBlock(KPqxWriterPqx7::EObjectKind pKind, KPqxObject *pObject, const char *pVersion = "PQX201200")
    {
        // A new writer is made for each call, so no state of one block or export version carries
        // over to the next. A failed write is reported from inside the lambda, but the tree is
        // still returned, which is why callers assert that the block exists.
        const Owned<KPqxWriterPqx7> lWriter = NewWriter(1, pVersion);
        return WriteInto(*lWriter, true, [&] { EXPECT_TRUE(lWriter->WriteKindBlock(pKind, pObject)); });
    }

    // Created in the constructor and destroyed in the destructor. Objects that a test doesn't
    // destroy itself are left to the scene.
    KPqxScene *mScene;
};

// Shows which of the optional fields a skin gets. The older version writes neither the skinning
// type nor the lists, even for a blend skin with indices, and a default skin has no type field in
// the newer one.
TEST_F(PqxWriter7Deformers, SkinFieldsFollowTheExportVersionAndTheSkinningType)
{
    struct Row
    {
        const char *mVersion;
        int mType;
        // Tells whether control points are added to the skin before writing, not whether "Indexes"
        // is expected: the PQX201100 row adds them and still expects no list.
        bool mIndices;
        // Null means that the row expects no "SkinningType" field.
        const char *mSkinningType;
        std::vector<std::string> mFields;
    };
    // Sorted by name, as the lists in the rows must be, because DeformerFieldNames returns sorted
    // names.
    const std::vector<std::string> cAll = {"BlendWeights", "Indexes", "Link_DeformAcuracy", "SkinningType", "Version"};
    // The dual quaternion row is given weights as well as indices, yet only the indices are
    // expected; "BlendWeights" belongs to the blend type alone. The linear row adds no control
    // points, so it has nothing to list.
    const Row cRows[] = {
        {"PQX201100", KPqxSkin::eBlend, true, nullptr, {"Link_DeformAcuracy", "Version"}},
        {"PQX201200", KPqxSkin::eLinear, false, "Linear", {"Link_DeformAcuracy", "SkinningType", "Version"}},
        {"PQX201200", KPqxSkin::eBlend, true, "Blend", cAll},
        {"PQX201200", KPqxSkin::eDualQuaternion, true, "DualQuaternion",
         {"Indexes", "Link_DeformAcuracy", "SkinningType", "Version"}},
        {"PQX201200", KPqxSkin::eDefault, false, nullptr, {"Link_DeformAcuracy", "Version"}},
    };
    for (const Row &lRow : cRows) {
        SCOPED_TRACE(std::string(lRow.mVersion) + " type " + std::to_string(lRow.mType));
        KPqxSkin *lSkin = KPqxSkin::Create(mScene, "skin");
        lSkin->SetDeformAccuracy(25.0);
        lSkin->SetSkinningType(KPqxSkin::ESkinningType(lRow.mType));
        if (lRow.mIndices) {
            lSkin->AddControlPointIndex(4, 0.25);
            lSkin->AddControlPointIndex(9, 0.75);
        }
        // Gives the skin a property of its own, so that the block has a property line to find. The
        // property block is ignored by the field name comparison and checked separately.
        KPqxProperty lStiffness = KPqxProperty::CreateOnObject(lSkin, DTNumber, "Stiffness");
        lStiffness.ModifyFlag(2, true);
        const PqxFileTree lTree = WriteBlock(KPqxWriterPqx7::eSkins, lSkin, lRow.mVersion);
        const PqxFileNode *lBlock = lTree.Find("Deformer");
        ASSERT_NE(lBlock, nullptr);
        EXPECT_EQ(DeformerFieldNames(*lBlock), lRow.mFields);
        // Skins carry version 101, while the clusters, channels and other kinds tested below carry
        // 100.
        EXPECT_EQ(lBlock->Find("Version")->mValues.at(0).AsInteger(), 101);
        EXPECT_EQ(lBlock->Find("Link_DeformAcuracy")->mValues.at(0).AsReal(), 25.0);
        ASSERT_NE(lBlock->Find("Properties70/P"), nullptr) << "the skin's own property";
        EXPECT_EQ(lBlock->Find("Properties70/P")->mValues.at(0).AsText(), "Stiffness");
        if (lRow.mSkinningType) {
            EXPECT_EQ(lBlock->Find("SkinningType")->mValues.at(0).AsText(), lRow.mSkinningType);
        }
        // The name comparison above has already settled which lists must exist. These conditions
        // only keep the rows without them from dereferencing null.
        if (lBlock->Find("Indexes")) {
            EXPECT_EQ(DeformerNumbers(lBlock->Find("Indexes")), (std::vector<double>{4, 9}));
        }
        if (lBlock->Find("BlendWeights")) {
            EXPECT_EQ(DeformerNumbers(lBlock->Find("BlendWeights")), (std::vector<double>{0.25, 0.75}));
        }
        // The scene is shared by the rows, so each skin is removed before the next one of the same
        // name is created.
        lSkin->Destroy();
    }
}

// The normal link mode is expressed by leaving the "Mode" field out; the other two modes are
// written by name. The second half covers a cluster that has control points.
TEST_F(PqxWriter7Deformers, ClusterModesAndLists)
{
    const struct
    {
        KPqxCluster::ELinkMode mMode;
        // Null stands for a mode that writes no field.
        const char *mName;
    } cModes[] = {{KPqxCluster::eNormal, nullptr}, {KPqxCluster::eAdditive, "Additive"}, {KPqxCluster::eTotal1, "Total1"}};
    for (const auto &lMode : cModes) {
        SCOPED_TRACE(int(lMode.mMode));
        KPqxCluster *lCluster = KPqxCluster::Create(mScene, "cluster");
        lCluster->SetLinkMode(lMode.mMode);
        lCluster->SetUserData("id", "data");
        // Both matrices get the same translation, so the link cancels it out: (4, 5, 6) - (4, 5,
        // 6) leaves (0, 0, 0).
        lCluster->SetTransformMatrix(DeformerTranslation(4, 5, 6));
        lCluster->SetTransformLinkMatrix(DeformerTranslation(4, 5, 6));
        const PqxFileTree lTree = WriteBlock(KPqxWriterPqx7::eClusters, lCluster);
        const PqxFileNode *lBlock = lTree.Find("Deformer");
        ASSERT_NE(lBlock, nullptr);
        // Comparing the two conditions covers both directions: a missing field where a name is
        // expected, and an unwanted one for the normal mode.
        ASSERT_EQ(lBlock->Find("Mode") != nullptr, lMode.mName != nullptr);
        if (lMode.mName) {
            EXPECT_EQ(lBlock->Find("Mode")->mValues.at(0).AsText(), lMode.mName);
        }
        ASSERT_NE(lBlock->Find("UserData"), nullptr);
        ASSERT_EQ(lBlock->Find("UserData")->mValues.size(), 2u);
        EXPECT_EQ(lBlock->Find("UserData")->mValues[0].AsText(), "id");
        EXPECT_EQ(lBlock->Find("UserData")->mValues[1].AsText(), "data");
        EXPECT_EQ(lBlock->Find("Indexes"), nullptr) << "no indices, no lists";
        EXPECT_EQ(lBlock->Find("Weights"), nullptr);
        EXPECT_EQ(lBlock->Find("Version")->mValues.at(0).AsInteger(), 100);
        // Equal bind matrices are the identity relative to the link.
        const KPqxAffineMatrix lIdentity;
        // Compares all 16 values, so a wrong rotation or scale is caught as well as a wrong
        // translation.
        EXPECT_EQ(DeformerNumbers(lBlock->Find("Transform")),
                  std::vector<double>(lIdentity.Buffer(), lIdentity.Buffer() + 16));
        lCluster->Destroy();
    }

    KPqxCluster *lCluster = KPqxCluster::Create(mScene, "weighted");
    lCluster->AddControlPointIndex(2, 0.5);
    lCluster->AddControlPointIndex(7, 1.0);
    const PqxFileTree lTree = WriteBlock(KPqxWriterPqx7::eClusters, lCluster);
    const PqxFileNode *lBlock = lTree.Find("Deformer");
    ASSERT_NE(lBlock, nullptr);
    // The two lists run in parallel: control point 2 has weight 0.5 and control point 7 has weight
    // 1.0, in the order they were added.
    EXPECT_EQ(DeformerNumbers(lBlock->Find("Indexes")), (std::vector<double>{2, 7}));
    EXPECT_EQ(DeformerNumbers(lBlock->Find("Weights")), (std::vector<double>{0.5, 1.0}));
    lCluster->Destroy();
}

// The cluster's own matrix and the associate's are written relative to the link, while the link
// and parent matrices are written as they were set. Pure translations are used so that the
// relative values can be worked out by subtraction.
TEST_F(PqxWriter7Deformers, ClusterMatricesAreRelativeToTheLink)
{
    for (const bool lWithAssociateAndParent : {false, true}) {
        SCOPED_TRACE(lWithAssociateAndParent);
        KPqxCluster *lCluster = KPqxCluster::Create(mScene, "cluster");
        lCluster->SetTransformMatrix(DeformerTranslation(1, 2, 3));
        lCluster->SetTransformLinkMatrix(DeformerTranslation(10, 0, 0));
        if (lWithAssociateAndParent) {
            lCluster->SetAssociateModel(KPqxNode::Create(mScene, "associate"));
            lCluster->SetTransformAssociateModelMatrix(DeformerTranslation(0, 5, 0));
            lCluster->SetTransformParentMatrix(DeformerTranslation(7, 7, 7));
        }
        const PqxFileTree lTree = WriteBlock(KPqxWriterPqx7::eClusters, lCluster);
        const PqxFileNode *lBlock = lTree.Find("Deformer");
        ASSERT_NE(lBlock, nullptr);
        // Two fields of the block can share the name "Transform": the cluster's own comes first
        // and the parent's, if there is one, second. The associate's is nested inside
        // "AssociateModel" and isn't among them.
        const std::vector<const PqxFileNode *> lTransforms = lBlock->Children("Transform");
        ASSERT_EQ(lTransforms.size(), lWithAssociateAndParent ? 2u : 1u);
        // inverse(link) x transform: (1, 2, 3) - (10, 0, 0).
        EXPECT_EQ(DeformerTranslationOf(lTransforms[0]), (std::vector<double>{-9, 2, 3}));
        EXPECT_EQ(DeformerTranslationOf(lBlock->Find("TransformLink")), (std::vector<double>{10, 0, 0}));
        ASSERT_EQ(lBlock->Find("AssociateModel") != nullptr, lWithAssociateAndParent);
        if (lWithAssociateAndParent) {
            // inverse(link) x associate: (0, 5, 0) - (10, 0, 0).
            EXPECT_EQ(DeformerTranslationOf(lBlock->Find("AssociateModel/Transform")),
                      (std::vector<double>{-10, 5, 0}));
            // The parent matrix is not made relative to the link; if it were, this would be (-3,
            // 7, 7).
            EXPECT_EQ(DeformerTranslationOf(lTransforms[1]), (std::vector<double>{7, 7, 7}));
        }
        lCluster->Destroy();
    }
}

TEST_F(PqxWriter7Deformers, ChannelWritesItsPercentAndOneFullWeightPerTarget)
{
    KPqxBlendShapeChannel *lChannel = KPqxBlendShapeChannel::Create(mScene, "smile");
    // The percent is the channel's current strength and is written even without targets. It has no
    // effect on the full weights checked later.
    lChannel->DeformPercent.Set(40.0);
    PqxFileTree lTree = WriteBlock(KPqxWriterPqx7::eBlendShapeChannels, lChannel);
    ASSERT_NE(lTree.Find("Deformer"), nullptr);
    EXPECT_EQ(lTree.Find("Deformer/DeformPercent")->mValues.at(0).AsReal(), 40.0);
    EXPECT_EQ(lTree.Find("Deformer/FullWeights"), nullptr) << "no targets, no weights";

    ASSERT_TRUE(lChannel->AddTargetShape(KPqxShape::Create(mScene, "half"), 50.0));
    // The weight is left out here and defaults to 100, which gives the second number of the list
    // below.
    ASSERT_TRUE(lChannel->AddTargetShape(KPqxShape::Create(mScene, "full")));
    // The same channel is written again, now with two targets. The weights come in the order in
    // which the targets were added.
    lTree = WriteBlock(KPqxWriterPqx7::eBlendShapeChannels, lChannel);
    EXPECT_EQ(DeformerNumbers(lTree.Find("Deformer/FullWeights")), (std::vector<double>{50.0, 100.0}));
    EXPECT_EQ(lTree.Find("Deformer/Version")->mValues.at(0).AsInteger(), 100);
}

// These kinds have no fields of their own beyond the version, so whatever else they hold has to
// appear in the property block.
TEST_F(PqxWriter7Deformers, OtherKindsWriteVersion100AndTheirProperties)
{
    const struct
    {
        KPqxWriterPqx7::EObjectKind mKind;
        KPqxObject *mObject;
        const char *mBlock;
    } cRows[] = {
        {KPqxWriterPqx7::eVertexCacheDeformers, KPqxVertexCacheDeformer::Create(mScene, "cached"), "Deformer"},
        {KPqxWriterPqx7::eBlendShapes, KPqxBlendShape::Create(mScene, "blend"), "Deformer"},
        {KPqxWriterPqx7::eCaches, KPqxCache::Create(mScene, "cache"), "Cache"},
        {KPqxWriterPqx7::eImplementations, KPqxImplementation::Create(mScene, "shader"), "Implementation"},
    };
    for (const auto &lRow : cRows) {
        SCOPED_TRACE(lRow.mObject->GetName());
        KPqxProperty lNote = KPqxProperty::CreateOnObject(lRow.mObject, DTInteger, "Note");
        lNote.ModifyFlag(2, true);
        const PqxFileTree lTree = WriteBlock(lRow.mKind, lRow.mObject);
        const PqxFileNode *lBlock = lTree.Find(lRow.mBlock);
        ASSERT_NE(lBlock, nullptr);
        // The second value of the block is the object's name including its prefix, not the bare
        // name.
        EXPECT_EQ(lBlock->mValues.at(1).AsText(), std::string(lRow.mObject->GetNameWithPrefix().BufferConst()));
        EXPECT_EQ(DeformerFieldNames(*lBlock), std::vector<std::string>{"Version"});
        EXPECT_EQ(lBlock->Find("Version")->mValues.at(0).AsInteger(), 100);
        // Searches all the property lines rather than the first, since a kind may write other
        // properties besides the added one.
        bool lNoted = false;
        for (const PqxFileNode *lLine : lBlock->Find("Properties70")->Children("P"))
            lNoted = lNoted || lLine->mValues.at(0).AsText() == "Note";
        EXPECT_TRUE(lNoted);
    }
}

// Tables and operators share a base class and the same entry layout, so one loop fills and checks
// both; only the kind and the block name differ.
TEST_F(PqxWriter7Deformers, BindingsWriteOneEntryOfFourStringsEach)
{
    const struct
    {
        KPqxWriterPqx7::EObjectKind mKind;
        KPqxBindingTableBase *mTable;
        const char *mBlock;
    } cRows[] = {
        {KPqxWriterPqx7::eBindingTables, KPqxBindingTable::Create(mScene, "table"), "BindingTable"},
        {KPqxWriterPqx7::eBindingOperators, KPqxBindingOperator::Create(mScene, "operator"), "BindingOperator"},
    };
    for (const auto &lRow : cRows) {
        SCOPED_TRACE(lRow.mBlock);
        for (const char *lName : {"Diffuse", "Specular"}) {
            // The reference is used only within this pass and fetched anew for the next entry, so
            // it doesn't matter whether adding an entry moves the earlier ones.
            KPqxBindingTableEntry &lEntry = lRow.mTable->AddNewEntry();
            lEntry.SetSource(lName);
            // The flag picks the side: true sets the type of the source, false that of the
            // destination. In the file each type follows its own name.
            lEntry.SetEntryType("PropertyEntry", true);
            lEntry.SetDestination((std::string("shader.") + lName).c_str());
            lEntry.SetEntryType("SemanticEntry", false);
        }
        const PqxFileTree lTree = WriteBlock(lRow.mKind, lRow.mTable);
        const PqxFileNode *lBlock = lTree.Find(lRow.mBlock);
        ASSERT_NE(lBlock, nullptr);
        EXPECT_EQ(lBlock->Find("Version")->mValues.at(0).AsInteger(), 100);
        const std::vector<const PqxFileNode *> lEntries = lBlock->Children("Entry");
        ASSERT_EQ(lEntries.size(), 2u);
        std::vector<std::string> lSecond;
        // The second entry is compared in full, which fixes the order as source, source type,
        // destination, destination type. For the first, its source is enough to show that entries
        // keep the order of adding.
        for (const PqxFileValue &lValue : lEntries[1]->mValues)
            lSecond.push_back(lValue.AsText());
        EXPECT_EQ(lSecond, (std::vector<std::string>{"Specular", "PropertyEntry", "shader.Specular", "SemanticEntry"}));
        EXPECT_EQ(lEntries[0]->mValues.at(0).AsText(), "Diffuse");
    }
}

} // namespace pqxsdk_2012_0::test::writer7_deformers
