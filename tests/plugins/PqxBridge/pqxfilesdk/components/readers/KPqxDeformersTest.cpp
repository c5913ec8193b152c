// Deformer records of the three native readers: skins with their blend lists, clusters with
// their lists and bind matrices, the legacy "Link" fields of a geometry block, blend shape
// channels, vertex-cache deformers and the file names of caches.
#include "EmbeddingFixture.h"

#include "core/math/KPqxAffineMatrix.h"
#include "geometry/KPqxBlendShape.h"
#include "geometry/KPqxDeformers.h"
#include "geometry/KPqxMesh.h"
#include "scene/KPqxCache.h"
#include "scene/KPqxVertexCacheDeformer.h"
#include "support/pqx/PqxFixtureNumbers.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

namespace pqxsdk_2012_0::test::deformers {
namespace {

namespace fs = std::filesystem;

using Doubles = std::vector<double>;
using Ints = std::vector<int32_t>;

// Sixteen values in four rows of four, with the translation in the last row, at indexes 12 to 14.
Doubles Translation(double x, double y, double z)
{
    return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, z, 1};
}
const Doubles cIdentity = Translation(0, 0, 0);

KPqxVector4 TranslationOf(const KPqxAffineMatrix &pMatrix)
{
    return pMatrix.GetT();
}

// Compares the translation only, and with a small tolerance because most of the matrices checked
// are results of a multiplication.
void ExpectTranslation(const KPqxAffineMatrix &pMatrix, double x, double y, double z)
{
    const KPqxVector4 lT = TranslationOf(pMatrix);
    EXPECT_NEAR(lT[0], x, 1e-12);
    EXPECT_NEAR(lT[1], y, 1e-12);
    EXPECT_NEAR(lT[2], z, 1e-12);
}

class PqxDeformerRecords : public EmbeddingFixture
{
protected:
    /// Reads the "Rec" record of the fixture with the reader of the version.
    void ReadRecord(int pVersion, const PqxFixtureFile &pFixture, const std::function<void(KPqxReaderNative7 &)> &p7,
                    const std::function<void(KPqxReaderNative6 &)> &p6,
                    const std::function<void(KPqxReaderNative5 &)> &p5, bool pBinary = true)
    {
        // Any version other than 7 and 6 goes to the version 5 reader. The opened reader is not
        // kept beyond the statement, so a callback has to finish its reading before it returns.
        if (pVersion == 7)
            p7(*Open<KPqxReaderNative7>(pFixture, pBinary, "Rec"));
        else if (pVersion == 6)
            p6(*Open<KPqxReaderNative6>(pFixture, pBinary, "Rec"));
        else
            p5(*Open<KPqxReaderNative5>(pFixture, pBinary, "Rec"));
    }
    /// A property record of the version's property block.
    static void AddNumberProperty(PqxFixtureField &pRecord, int pVersion, const char *pName, double pValue)
    {
        // The two property blocks differ in more than their names: a version 7 record has one more
        // string, "Number", ahead of the empty one, so the value stands one place later.
        if (pVersion == 7)
            pRecord.Field("Properties70").Field("P").String(pName).String("double").String("Number").String("").Double(
                pValue);
        else
            pRecord.Field("Properties60").Field("Property").String(pName).String("double").String("").Double(pValue);
    }
};

using PqxSkinsClusters = PqxDeformerRecords;
using PqxBlendShapesCaches = PqxDeformerRecords;

TEST_F(PqxSkinsClusters, SkinsReadAccuracyAndFromVersion101TheirBlendLists)
{
    struct Row
    {
        const char *mCase;
        // The reader chooses the container version of the file and is independent of the record's
        // own version in the next field. That is how a version 6 file can hold a version 101 skin.
        int mReader;
        int mVersion;
        const char *mType; ///< null: no field
        Ints mIndexes;
        Doubles mWeights;
        int mExpectedType;
        Ints mExpectedIndexes;
        Doubles mExpectedWeights;
    };
    // The index list fixes the length: indexes {4, 7} with the one weight {0.25} give weights
    // {0.25, 0}, and the index {4} with two weights keeps only 0.5. The lists count only for the
    // blend type, so "Rigid" leaves them unread although both are written.
    const Row cRows[] = {
        {"version 100 keeps the type", 7, 100, "Blend", {4, 7}, {0.25}, 0, {}, {}},
        {"no field", 7, 101, nullptr, {}, {}, 0, {}, {}},
        {"dual quaternion in lower case", 7, 101, "dualquaternion", {}, {}, 2, {}, {}},
        {"linear", 7, 101, "Linear", {}, {}, 1, {}, {}},
        {"unknown text", 7, 101, "Rigid", {4}, {1}, 0, {}, {}},
        {"blend lists", 7, 101, "Blend", {4, 7}, {0.25}, 3, {4, 7}, {0.25, 0}},
        {"extra weights dropped", 7, 101, "Blend", {4}, {0.5, 0.75}, 3, {4}, {0.5}},
        {"version 6 reads no type", 6, 101, "Blend", {4, 7}, {0.25}, 0, {}, {}},
        {"version 5 reads no type", 5, 101, "Blend", {4, 7}, {0.25}, 0, {}, {}},
    };
    for (const Row &lRow : cRows) {
        SCOPED_TRACE(lRow.mCase);
        PqxFixtureFile lFixture(ContainerVersion(lRow.mReader));
        PqxFixtureField &lRecord = lFixture.Field("Rec");
        lRecord.Field("Version").Int(lRow.mVersion);
        // The field name is spelled with one c, and the accuracy of 30 expected below depends on
        // the reader looking for exactly this spelling.
        lRecord.Field("Link_DeformAcuracy").Double(30);
        lRecord.Field("MultiLayer").Int(1);
        if (lRow.mType)
            lRecord.Field("SkinningType").String(lRow.mType);
        // An empty list in the row means that the field is left out, not that an empty field is
        // written.
        if (!lRow.mIndexes.empty())
            AddNumbers(lRecord.Field("Indexes"), lRow.mIndexes, lRow.mReader == 7);
        if (!lRow.mWeights.empty())
            AddNumbers(lRecord.Field("BlendWeights"), lRow.mWeights, lRow.mReader == 7);
        // A new skin for each row, so that the rows expecting type 0 and no lists see untouched
        // defaults and not values of the row before.
        KPqxSkin *lSkin = KPqxSkin::Create(mManager, "skin");
        ReadRecord(
            lRow.mReader, lFixture, [&](KPqxReaderNative7 &r) { EXPECT_TRUE(r.ReadDeformerSkin(lSkin)); },
            [&](KPqxReaderNative6 &r) { EXPECT_TRUE(r.ReadDeformerSkin(lSkin)); },
            [&](KPqxReaderNative5 &r) { EXPECT_TRUE(r.ReadDeformerSkin(lSkin)); });
        EXPECT_EQ(lSkin->GetDeformAccuracy(), 30.0);
        EXPECT_EQ(lSkin->GetMultiLayer(), lRow.mReader == 5) << "only version 5 reads the flag";
        EXPECT_EQ(int(lSkin->GetSkinningType()), lRow.mExpectedType);
        const int lCount = lSkin->GetControlPointIndicesCount();
        // Stops the test on a wrong count, because the loop below indexes the expected lists with
        // the skin's count.
        ASSERT_EQ(lCount, int(lRow.mExpectedIndexes.size()));
        for (int i = 0; i < lCount; ++i) {
            EXPECT_EQ(lSkin->GetControlPointIndices()[i], lRow.mExpectedIndexes[size_t(i)]);
            EXPECT_EQ(lSkin->GetControlPointBlendWeights()[i], lRow.mExpectedWeights[size_t(i)]);
        }
        lSkin->Destroy();
    }
}

TEST_F(PqxSkinsClusters, ClustersReadModeUserDataAndLists)
{
    struct Row
    {
        const char *mCase;
        const char *mMode; ///< null: no field
        Ints mIndexes;
        // Absent means no "Weights" field at all. The indexes need no such distinction, since an
        // empty list there already leaves the field out.
        std::optional<Doubles> mWeights;
        int mExpectedMode;
        Doubles mExpectedWeights;
    };
    // As with skins, the indexes set the length: three indexes with one weight give {0.5, 0, 0},
    // two indexes with four weights keep the first two, one index without the field gets weight 0,
    // and weights without indexes are dropped altogether. A missing or unknown mode gives 0.
    const Row cRows[] = {
        {"total1 in lower case", "total1", {1, 2, 3}, Doubles{0.5}, 2, {0.5, 0, 0}},
        {"additive", "Additive", {1, 2}, Doubles{0.5, 0.25, 0.125, 1}, 1, {0.5, 0.25}},
        {"no mode", nullptr, {1}, std::nullopt, 0, {0}},
        {"unknown mode", "Normalize", {}, Doubles{1, 2}, 0, {}},
    };
    for (const int lReader : {7, 6, 5})
        for (const Row &lRow : cRows) {
            SCOPED_TRACE(std::string(lRow.mCase) + " version " + std::to_string(lReader));
            PqxFixtureFile lFixture(ContainerVersion(lReader));
            PqxFixtureField &lRecord = lFixture.Field("Rec");
            lRecord.Field("Version").Int(100);
            lRecord.Field("MultiLayer").Int(1);
            if (lRow.mMode)
                lRecord.Field("Mode").String(lRow.mMode);
            lRecord.Field("UserData").String("id").String("data");
            if (!lRow.mIndexes.empty())
                AddNumbers(lRecord.Field("Indexes"), lRow.mIndexes, lReader == 7);
            if (lRow.mWeights)
                AddNumbers(lRecord.Field("Weights"), *lRow.mWeights, lReader == 7);
            KPqxCluster *lCluster = KPqxCluster::Create(mManager, "cluster");
            ReadRecord(
                lReader, lFixture, [&](KPqxReaderNative7 &r) { EXPECT_TRUE(r.ReadCluster(lCluster)); },
                [&](KPqxReaderNative6 &r) { EXPECT_TRUE(r.ReadCluster(lCluster)); },
                [&](KPqxReaderNative5 &r) { EXPECT_TRUE(r.ReadCluster(lCluster)); });
            EXPECT_EQ(int(lCluster->GetLinkMode()), lRow.mExpectedMode);
            EXPECT_EQ(lCluster->GetUserDataID(), KString("id"));
            EXPECT_EQ(lCluster->GetUserData(), KString("data"));
            // The flag is written for every reader, but only the version 5 reader takes it over.
            EXPECT_EQ(lCluster->GetMultiLayer(), lReader == 5);
            const int lCount = lCluster->GetControlPointIndicesCount();
            // Guards the loop below, which reads the row's lists up to the cluster's count.
            ASSERT_EQ(lCount, int(lRow.mIndexes.size()));
            for (int i = 0; i < lCount; ++i) {
                EXPECT_EQ(lCluster->GetControlPointIndices()[i], lRow.mIndexes[size_t(i)]);
                EXPECT_EQ(lCluster->GetControlPointWeights()[i], lRow.mExpectedWeights[size_t(i)]);
            }
            lCluster->Destroy();
        }
}

TEST_F(PqxSkinsClusters, ClusterMatricesAreProductsWithTheLinkMatrix)
{
    struct Row
    {
        const char *mCase;
        std::optional<Doubles> mTransform;
        std::optional<Doubles> mLink;
        std::optional<Doubles> mAssociate;
        std::optional<Doubles> mParent;
        // What the cluster is expected to hold after the read, not what the file says: the file's
        // "Transform" is multiplied by the link matrix before it is stored.
        KPqxVector4 mTransformT; ///< the translations of the stored matrices
        KPqxVector4 mLinkT;
        KPqxVector4 mAssociateT;
    };
    // Twelve values leave the translation row 0, so the product loses the link's translation.
    const Doubles cTwelve(cIdentity.begin(), cIdentity.begin() + 12);
    // In the third row the link (1, 2, 3) is added to the transform (4, 0, 0), giving (5, 2, 3),
    // and to the associate (0, 0, 5), giving (1, 2, 8). The link itself is stored as read, and so
    // is the parent (4, 5, 6). In the last row no field is present and all translations stay 0.
    const Row cRows[] = {
        {"identity and a link translation", cIdentity, Translation(1, 2, 3), std::nullopt, std::nullopt,
         KPqxVector4(1, 2, 3), KPqxVector4(1, 2, 3), KPqxVector4(0, 0, 0)},
        {"twelve values", cTwelve, Translation(1, 2, 3), std::nullopt, std::nullopt, KPqxVector4(0, 0, 0),
         KPqxVector4(1, 2, 3), KPqxVector4(0, 0, 0)},
        {"both translations", Translation(4, 0, 0), Translation(1, 2, 3), Translation(0, 0, 5), Translation(4, 5, 6),
         KPqxVector4(5, 2, 3), KPqxVector4(1, 2, 3), KPqxVector4(1, 2, 8)},
        {"no fields", std::nullopt, std::nullopt, std::nullopt, std::nullopt, KPqxVector4(0, 0, 0),
         KPqxVector4(0, 0, 0), KPqxVector4(0, 0, 0)},
    };
    for (const int lReader : {7, 6, 5})
        for (const Row &lRow : cRows) {
            SCOPED_TRACE(std::string(lRow.mCase) + " version " + std::to_string(lReader));
            // Version 7 files hold the numbers as one array, the older ones as single values in a
            // row.
            const bool lArray = lReader == 7;
            PqxFixtureFile lFixture(ContainerVersion(lReader));
            PqxFixtureField &lRecord = lFixture.Field("Rec");
            lRecord.Field("Version").Int(100);
            if (lRow.mTransform)
                AddNumbers(lRecord.Field("Transform"), *lRow.mTransform, lArray);
            if (lRow.mLink)
                AddNumbers(lRecord.Field("TransformLink"), *lRow.mLink, lArray);
            // This matrix is also called "Transform" but sits inside "AssociateModel", so it must
            // not be mistaken for the cluster's own field.
            if (lRow.mAssociate)
                AddNumbers(lRecord.Field("AssociateModel").Field("Transform"), *lRow.mAssociate, lArray);
            if (lRow.mParent)
                AddNumbers(lRecord.Field("TransformParent"), *lRow.mParent, lArray);
            KPqxCluster *lCluster = KPqxCluster::Create(mManager, "cluster");
            ReadRecord(
                lReader, lFixture, [&](KPqxReaderNative7 &r) { r.ReadCluster(lCluster); },
                [&](KPqxReaderNative6 &r) { r.ReadCluster(lCluster); },
                [&](KPqxReaderNative5 &r) { r.ReadCluster(lCluster); });
            // One matrix serves as the output of all the getters, so each result has to be checked
            // before the next call overwrites it.
            KPqxAffineMatrix lMatrix;
            ExpectTranslation(lCluster->GetTransformMatrix(lMatrix), lRow.mTransformT[0], lRow.mTransformT[1],
                              lRow.mTransformT[2]);
            ExpectTranslation(lCluster->GetTransformLinkMatrix(lMatrix), lRow.mLinkT[0], lRow.mLinkT[1],
                              lRow.mLinkT[2]);
            ExpectTranslation(lCluster->GetTransformAssociateModelMatrix(lMatrix), lRow.mAssociateT[0],
                              lRow.mAssociateT[1], lRow.mAssociateT[2]);
            // The parent matrix is optional and has its own flag. Without the field the flag must
            // stay false, and no value is compared.
            EXPECT_EQ(lCluster->IsTransformParentSet(), lRow.mParent.has_value());
            if (lRow.mParent)
                ExpectTranslation(lCluster->GetTransformParentMatrix(lMatrix), 4, 5, 6);
            lCluster->Destroy();
        }
}

TEST_F(PqxSkinsClusters, AMatrixTakesSixteenValuesTheMissingOnesZero)
{
    // Version 6 one value at a time: seventeen values give the first sixteen, eleven the rest 0.
    Doubles lSeventeen = Translation(7, 8, 9);
    // The seventeenth value. If it were taken in, or shifted the others, the translation (7, 8, 9)
    // checked below would not come out.
    lSeventeen.push_back(99);
    // The second list stops after the third diagonal value: the 2s stand at indexes 0, 5 and 10,
    // which gives a scale of 2, and indexes 11 to 15 are filled with 0. The number paired with
    // each list is the scale to expect.
    for (const auto &[lValues, lScale] : {std::pair{lSeventeen, 1.0}, std::pair{Doubles{2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2}, 2.0}}) {
        PqxFixtureFile lFixture(6100);
        AddNumbers(lFixture.Field("Rec").Field("TransformParent"), lValues, false);
        KPqxCluster *lCluster = KPqxCluster::Create(mManager, "cluster");
        Open<KPqxReaderNative6>(lFixture, true, "Rec")->ReadCluster(lCluster);
        KPqxAffineMatrix lParent;
        lCluster->GetTransformParentMatrix(lParent);
        EXPECT_NEAR(lParent.GetS()[0], lScale, 1e-12);
        // The scale doubles as the mark of the case: only the seventeen values carry a translation
        // to compare.
        if (lScale == 1.0)
            ExpectTranslation(lParent, 7, 8, 9);
        lCluster->Destroy();
    }
}

TEST_F(PqxSkinsClusters, LinkFieldsMakeClustersOfOneSkin)
{
    struct Row
    {
        const char *mCase;
        bool mOption;
        // Decides whether the reader has to create the skin or must find and use the one already
        // on the mesh.
        bool mOwnSkin; ///< the geometry has a skin before the links
    };
    const Row cRows[] = {
        {"new skin", true, false},
        {"the geometry's skin", true, true},
        {"link option off", false, false},
    };
    for (const int lReader : {7, 6, 5})
        for (const Row &lRow : cRows) {
            SCOPED_TRACE(std::string(lRow.mCase) + " version " + std::to_string(lReader));
            PqxFixtureFile lFixture(ContainerVersion(lReader));
            PqxFixtureField &lRecord = lFixture.Field("Rec");
            for (const char *lName : {"Model::Arm", "Model::Leg", "Model::Head"}) {
                // The first string is the name that the cluster must report as its link name. The
                // second plays no part in the checks.
                PqxFixtureField &lLink = lRecord.Field("Link").String(lName).String("ignored");
                lLink.Field("Mode").String("TOTAL1");
                lLink.Field("UserData").String("id").String(lName);
                // The indexes and weights of a link are written as single values for every reader,
                // version 7 included, whereas its matrices follow the reader's version.
                AddNumbers(lLink.Field("Indexes"), Ints{0, 2}, false);
                // Three weights for two indexes: the 9 has no control point and must be dropped,
                // leaving {0.5, 0.25}.
                AddNumbers(lLink.Field("Weights"), Doubles{0.5, 0.25, 9}, false);
                AddNumbers(lLink.Field("Transform"), Translation(4, 0, 0), lReader == 7);
                AddNumbers(lLink.Field("TransformLink"), Translation(1, 2, 3), lReader == 7);
                PqxFixtureField &lAssociate = lLink.Field("AssociateModel").String("Model::Root");
                AddNumbers(lAssociate.Field("Transform"), Translation(0, 0, 5), lReader == 7);
            }
            // A link with a name and nothing else must still become a cluster, the fourth one.
            lRecord.Field("Link").String("Model::Bare");
            // Set on every pass, because the last row turns the option off and the next reader's
            // first row needs it on again.
            SetPqxOption("Link", lRow.mOption);
            KPqxMesh *lMesh = KPqxMesh::Create(mManager, "mesh");
            KPqxSkin *lOwn = nullptr;
            if (lRow.mOwnSkin) {
                lOwn = KPqxSkin::Create(mManager, "own");
                // Attached before the read, so that the reader meets a mesh that already has a
                // skin.
                lMesh->AddDeformer(lOwn);
            }
            ReadRecord(
                lReader, lFixture, [&](KPqxReaderNative7 &r) { EXPECT_TRUE(r.ReadGeometryLinks(lMesh)); },
                [&](KPqxReaderNative6 &r) { EXPECT_TRUE(r.ReadGeometryLinks(lMesh)); },
                [&](KPqxReaderNative5 &r) { EXPECT_TRUE(r.ReadGeometryLinks(lMesh)); });
            if (!lRow.mOption) {
                // With the option off the read still reports success but leaves the mesh without a
                // skin, so the checks after this branch would have nothing to look at.
                EXPECT_EQ(lMesh->GetDeformerCount(KPqxDeformer::eSkin), 0);
                lMesh->Destroy();
                continue;
            }
            ASSERT_EQ(lMesh->GetDeformerCount(KPqxDeformer::eSkin), 1);
            // The count of one checked before makes index 0 valid. With an own skin, it also means
            // that no second skin was added beside it.
            KPqxSkin *lSkin = KPqxCast<KPqxSkin>(lMesh->GetDeformer(0, KPqxDeformer::eSkin));
            if (lOwn) {
                EXPECT_EQ(lSkin, lOwn);
            }
            ASSERT_EQ(lSkin->GetClusterCount(), 4);
            const char *cNames[] = {"Model::Arm", "Model::Leg", "Model::Head", "Model::Bare"};
            // The clusters must come in the order of the "Link" records, the bare one last.
            for (int i = 0; i < 4; ++i) {
                EXPECT_EQ(lSkin->GetCluster(i)->GetLinkName(), KString(cNames[i]));
            }
            KPqxCluster *lArm = lSkin->GetCluster(0);
            EXPECT_EQ(lArm->GetLinkMode(), KPqxCluster::eTotal1);
            EXPECT_EQ(lArm->GetUserData(), KString("Model::Arm"));
            ASSERT_EQ(lArm->GetControlPointIndicesCount(), 2);
            EXPECT_EQ(lArm->GetControlPointIndices()[1], 2);
            EXPECT_EQ(lArm->GetControlPointWeights()[1], 0.25);
            EXPECT_EQ(lArm->GetAssociateModelName(), KString("Model::Root"));
            KPqxAffineMatrix lMatrix;
            // Follows the same products as the cluster records: (4, 0, 0) and the link (1, 2, 3)
            // give (5, 2, 3), and the associate (0, 0, 5) and the link give (1, 2, 8).
            ExpectTranslation(lArm->GetTransformMatrix(lMatrix), 5, 2, 3);
            ExpectTranslation(lArm->GetTransformLinkMatrix(lMatrix), 1, 2, 3);
            ExpectTranslation(lArm->GetTransformAssociateModelMatrix(lMatrix), 1, 2, 8);
            KPqxCluster *lBare = lSkin->GetCluster(3);
            EXPECT_EQ(lBare->GetControlPointIndicesCount(), 0);
            // No matrix field was written for this link, so its transform must have no
            // translation; in particular, nothing may be carried over from the links read before
            // it.
            ExpectTranslation(lBare->GetTransformMatrix(lMatrix), 0, 0, 0);
            lMesh->Destroy();
        }
}

TEST_F(PqxBlendShapesCaches, ChannelsReadFullWeightsAndEveryKindItsGenericPart)
{
    for (const bool lBinary : {true, false}) {
        SCOPED_TRACE(lBinary ? "binary" : "text");
        PqxFixtureFile lFixture(7100);
        PqxFixtureField &lRecord = lFixture.Field("Rec");
        lRecord.Field("Version").Int(100);
        // A property that none of the three classes brings along is looked up later on each
        // object, to show that the generic part of the record was read.
        AddNumberProperty(lRecord, 7, "Custom", 3.5);
        lRecord.Field("FullWeights").Doubles({100, 50});
        KPqxBlendShapeChannel *lChannel = KPqxBlendShapeChannel::Create(mManager, "channel");
        KPqxBlendShape *lShape = KPqxBlendShape::Create(mManager, "shape");
        KPqxVertexCacheDeformer *lDeformer = KPqxVertexCacheDeformer::Create(mManager, "cache deformer");
        // The same record is read three times, each time through a newly opened reader, so that
        // every method starts at the beginning of "Rec" whatever the one before it consumed.
        EXPECT_TRUE(Open<KPqxReaderNative7>(lFixture, lBinary, "Rec")->ReadBlendShapeChannel(lChannel));
        EXPECT_TRUE(Open<KPqxReaderNative7>(lFixture, lBinary, "Rec")->ReadBlendShape(lShape));
        EXPECT_TRUE(Open<KPqxReaderNative7>(lFixture, lBinary, "Rec")->ReadVertexCacheDeformer(lDeformer));
        // An assertion, since the two weights are then read through a plain index.
        ASSERT_EQ(lChannel->GetFullWeightsCount(), 2);
        EXPECT_EQ(lChannel->GetTargetShapeFullWeights()[0], 100.0);
        EXPECT_EQ(lChannel->GetTargetShapeFullWeights()[1], 50.0);
        for (KPqxObject *lObject : std::initializer_list<KPqxObject *>{lChannel, lShape, lDeformer}) {
            EXPECT_EQ(lObject->FindProperty("Custom").Get<double>(ePqxDouble), 3.5) << lObject->GetName();
        }
        // Version 6 keeps its properties in another block with another record layout, so its
        // deformer needs a fixture of its own.
        PqxFixtureFile lFixture6(6100);
        AddNumberProperty(lFixture6.Field("Rec"), 6, "Custom", 4.5);
        KPqxVertexCacheDeformer *lDeformer6 = KPqxVertexCacheDeformer::Create(mManager, "deformer 6");
        EXPECT_TRUE(Open<KPqxReaderNative6>(lFixture6, lBinary, "Rec")->ReadVertexCacheDeformer(lDeformer6));
        EXPECT_EQ(lDeformer6->FindProperty("Custom").Get<double>(ePqxDouble), 4.5);
        // All four are destroyed before the next pass, which creates objects of the same names for
        // the text encoding.
        for (KPqxObject *lObject : std::initializer_list<KPqxObject *>{lChannel, lShape, lDeformer, lDeformer6})
            lObject->Destroy();
    }
}

TEST_F(PqxBlendShapesCaches, AMissingAbsoluteCacheNameIsFoundBesideTheFile)
{
    struct Row
    {
        const char *mCase;
        std::string mAbsolute;
        const char *mRelative;
        bool mBeside; ///< a file of the relative name beside the file read
        std::string mExpectedAbsolute;
    };
    // This cache has the same file name as the one beside the file but lies in another folder, so
    // the resulting path tells which of the two was chosen.
    const std::string lElsewhere = mFolder.File("elsewhere/points.pc2");
    Plant(lElsewhere, "cache");
    // An absolute name that exists wins even when the relative one could be found as well. The
    // relative name is tried only when the absolute one is missing, and if that finds nothing, or
    // is empty, the absolute name stays as it was.
    const Row cRows[] = {
        {"existing absolute name", lElsewhere, "caches/points.pc2", true, lElsewhere},
        {"beside the file", "/nowhere/points.pc2", "caches/points.pc2", true, mFolder.File("caches/points.pc2")},
        {"neither", "/nowhere/points.pc2", "caches/points.pc2", false, "/nowhere/points.pc2"},
        {"no relative name", "/nowhere/points.pc2", "", true, "/nowhere/points.pc2"},
    };
    for (const int lReader : {7, 6})
        for (const Row &lRow : cRows) {
            SCOPED_TRACE(std::string(lRow.mCase) + " version " + std::to_string(lReader));
            // Removes what an earlier row planted; otherwise the "neither" row would find the file
            // of the row before it. Removing a folder that does not exist is no error.
            fs::remove_all(mFolder.File("caches"));
            if (lRow.mBeside)
                Plant(mFolder.File("caches/points.pc2"), "cache");
            KPqxCache *lCache = KPqxCache::Create(mManager, "cache");
            // Both names are put on the cache before the read. The record itself holds only a
            // version, so a changed absolute name can come only from the reader's search.
            lCache->SetCacheFileName(lRow.mRelative, lRow.mAbsolute.c_str());
            PqxFixtureFile lFixture(ContainerVersion(lReader));
            lFixture.Field("Rec").Field("Version").Int(100);
            if (lReader == 7) {
                EXPECT_TRUE(Open<KPqxReaderNative7>(lFixture, true, "Rec")->ReadCache(lCache));
            } else {
                EXPECT_TRUE(Open<KPqxReaderNative6>(lFixture, true, "Rec")->ReadCache(lCache));
            }
            KString lRelative;
            KString lAbsolute;
            lCache->GetCacheFileName(lRelative, lAbsolute);
            // The relative name must survive in every row, also in the one where the absolute name
            // is replaced.
            EXPECT_EQ(lRelative, KString(lRow.mRelative));
            // Both paths are normalised as text first, so that a different spelling of the same
            // path, such as a "." part or a doubled separator, does not fail the test.
            EXPECT_EQ(fs::path(lAbsolute.BufferConst()).lexically_normal(),
                      fs::path(lRow.mExpectedAbsolute).lexically_normal());
            lCache->Destroy();
        }
}

} // namespace
} // namespace pqxsdk_2012_0::test::deformers
