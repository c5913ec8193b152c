// The name links of version-5 files laid out before version 6: children, skin cluster links
// and targets resolved once the models are read.
#include "LegacyFileFixture.h"

#include "core/documents/KPqxScene.h"
#include "geometry/KPqxDeformers.h"
#include "geometry/KPqxMesh.h"
#include "scene/KPqxNode.h"

#include <functional>
#include <string>
#include <vector>

namespace pqxsdk_2012_0::test {
namespace {

// Only direct children are listed, in the order the node holds them, so a comparison with this
// list checks the order as well as the names.
std::vector<std::string> ChildNamesOf(const KPqxNode &pNode)
{
    std::vector<std::string> lNames;
    for (int i = 0; i < pNode.GetChildCount(); ++i)
        lNames.push_back(pNode.GetChild(i)->GetName());
    return lNames;
}

class PqxLegacyLinks5 : public LegacyFileFixture
{
protected:
    /// A legacy model of the name, its block holding the child names given.
    PqxFixtureField &LegacyModel(const char *pName, const std::vector<const char *> &pChildren = {})
    {
        PqxFixtureField &lModel = mFixture.Field("Model").String(pName);
        lModel.Field("Version").Int(232);
        // Without child names the "Children" block is left out altogether rather than written
        // empty.
        if (!pChildren.empty()) {
            PqxFixtureField &lChildren = lModel.Field("Children");
            for (const char *lChild : pChildren)
                lChildren.String(lChild);
        }
        return lModel;
    }
};

TEST_F(PqxLegacyLinks5, ChildNamesBuildTheTreeAndTargetNamesTheTargets)
{
    // The models are deliberately out of name order, and C and K stand after the parents that list
    // them. The links can therefore be made only once all models are read.
    LegacyModel("Model::B");
    LegacyModel("Model::A");
    // P2 stands before P1 in the file, yet C ends up under P2. The later parent is the later one
    // in name order, not in file order. C is named here with its prefix and by P1 without it, and
    // both forms refer to the same model.
    LegacyModel("Model::P2", {"Model::C"});
    LegacyModel("Model::P1", {"C"});
    // The unknown name is passed over and does not stop K, which comes after it, from being
    // linked.
    LegacyModel("Model::P", {"Missing", "K"});
    LegacyModel("Model::K");
    LegacyModel("Model::C");
    PqxFixtureField &lAiming = LegacyModel("Model::M");
    lAiming.Field("LookAtModel").String("Model::A");
    lAiming.Field("UpVectorModel").String("K");
    PqxFixtureField &lLost = LegacyModel("Model::N");
    lLost.Field("LookAtModel").String("Gone");
    lLost.Field("UpVectorModel").String("Gone");
    // The expectations are the same for both values: the "Link" option affects neither the tree
    // nor the targets, only the cluster links tested further down.
    for (const bool lLinks : {true, false}) {
        SCOPED_TRACE(lLinks ? "links on" : "links off");
        SetPqxOption("Link", lLinks);
        KPqxScene *lScene = ReadLegacyFile();
        KPqxNode &lRoot = *lScene->GetRootNode();
        // Models without parent in name order; "C", listed twice, under the later parent.
        EXPECT_EQ(ChildNamesOf(lRoot), (std::vector<std::string>{"A", "B", "M", "N", "P", "P1", "P2"}));
        EXPECT_EQ(ChildNamesOf(*lRoot.FindChild("P2")), std::vector<std::string>{"C"});
        EXPECT_TRUE(ChildNamesOf(*lRoot.FindChild("P1")).empty());
        EXPECT_EQ(ChildNamesOf(*lRoot.FindChild("P")), std::vector<std::string>{"K"});
        KPqxNode *lM = lRoot.FindChild("M");
        EXPECT_EQ(lM->GetTarget(), lRoot.FindChild("A"));
        EXPECT_EQ(lM->GetTargetUp(), lRoot.FindChild("K"));
        EXPECT_EQ(lRoot.FindChild("N")->GetTarget(), nullptr);
    }
}

TEST_F(PqxLegacyLinks5, AChildNameThatWouldCloseALoopIsRefused)
{
    // L1 comes first and takes L2. When L2 then asks for L1, its own parent, that one name is
    // refused, while Leaf from the same list is still linked.
    LegacyModel("Model::L1", {"L2"});
    LegacyModel("Model::L2", {"L1", "Leaf"});
    LegacyModel("Model::Leaf");
    LegacyModel("Model::Self", {"Self"});
    KPqxScene *lScene = ReadLegacyFile();
    KPqxNode &lRoot = *lScene->GetRootNode();
    EXPECT_EQ(ChildNamesOf(lRoot), (std::vector<std::string>{"L1", "Self"}));
    EXPECT_EQ(ChildNamesOf(*lRoot.FindChild("L1")), std::vector<std::string>{"L2"});
    EXPECT_EQ(ChildNamesOf(*lRoot.FindChild("L2")), std::vector<std::string>{"Leaf"});
    EXPECT_TRUE(ChildNamesOf(*lRoot.FindChild("Self")).empty());
    // Counted through the whole tree: L1, L2, Leaf and Self. A refused link loses no model.
    EXPECT_EQ(lRoot.GetChildCount(true), 4);
    // The scene is still delivered, so the error left in the file is what tells of the refused
    // names.
    EXPECT_EQ(mReader->mFile->GetError().GetLastErrorID(), KPqxFile::eInvalidData);
}

/// A cluster of the skin naming its link and associate model.
KPqxCluster *AddNamedCluster(KPqxSdkManager *pManager, KPqxSkin &pSkin, const char *pLink, const char *pAssociate)
{
    // Only names are stored here. The link and the associate model stay null until
    // ResolveLegacyClusterLinks looks the names up in the tree.
    KPqxCluster *lCluster = KPqxCluster::Create(pManager, "");
    lCluster->SetLinkName(pLink);
    lCluster->SetAssociateModelName(pAssociate);
    pSkin.AddCluster(lCluster);
    return lCluster;
}

// A scene built by hand: "Body" with a mesh of two skins, "Rig" holding "Bone" and "Socket",
// and "Aimed" with a target set before.
TEST_F(PqxLegacyLinks5, OnlyTheFirstSkinsClustersResolveAndOnlyWithTheOption)
{
    for (const bool lLinks : {true, false}) {
        SCOPED_TRACE(lLinks ? "links on" : "links off");
        SetPqxOption("Link", lLinks);
        Owned<KPqxReaderNative5> lReader = Open<KPqxReaderNative5>(true);
        KPqxScene *lScene = KPqxScene::Create(mManager, "scene");
        KPqxNode &lRoot = *lScene->GetRootNode();
        KPqxNode *lBody = lRoot.AddNewChild("Body");
        // Bone and Socket lie one level below Rig, so finding them takes a search of the whole
        // tree and not just of the root's children.
        KPqxNode *lRig = lRoot.AddNewChild("Rig");
        KPqxNode *lBone = lRig->AddNewChild("Bone");
        KPqxNode *lSocket = lRig->AddNewChild("Socket");
        KPqxMesh *lMesh = KPqxMesh::Create(mManager, "mesh");
        lBody->SetNodeAttribute(lMesh);
        KPqxSkin *lFirst = KPqxSkin::Create(mManager, "first");
        KPqxSkin *lSecond = KPqxSkin::Create(mManager, "second");
        lMesh->AddDeformer(lFirst);
        lMesh->AddDeformer(lSecond);
        KPqxCluster *lLinked = AddNamedCluster(mManager, *lFirst, "Bone", "Socket");
        KPqxCluster *lUnknown = AddNamedCluster(mManager, *lFirst, "Nowhere", "");
        // The names are those of the first skin's cluster, which do resolve. If this cluster stays
        // without a link, the cause is its skin and not its names.
        KPqxCluster *lOfSecond = AddNamedCluster(mManager, *lSecond, "Bone", "Socket");
        // A target name naming nothing clears a target set before.
        KPqxNode *lAimed = lRoot.AddNewChild("Aimed");
        lAimed->SetTarget(lBone);
        // The tables are filled by hand, with the name looked for as the key and the node that
        // aims as the value.
        lReader->mLookAtNames.Add("Gone", lAimed);
        lReader->mUpVectorNames.Add("Socket", lAimed);
        // All three steps answer true even where a name is unknown or the option is off, so the
        // result has to be checked on the objects.
        EXPECT_TRUE(lReader->ResolveLegacyClusterLinks(&lRoot));
        EXPECT_TRUE(lReader->ResolveLegacyTargets(&lRoot));
        EXPECT_TRUE(lReader->ResolveLegacyUpVectorTargets(&lRoot));
        EXPECT_EQ(lLinked->GetLink(), lLinks ? lBone : nullptr);
        EXPECT_EQ(lLinked->GetAssociateModel(), lLinks ? lSocket : nullptr);
        EXPECT_EQ(lUnknown->GetLink(), nullptr);
        EXPECT_EQ(lUnknown->GetAssociateModel(), nullptr);
        EXPECT_EQ(lOfSecond->GetLink(), nullptr) << "a second skin keeps its names unresolved";
        // Bone was set as the target before, so null shows that the unknown name was acted on.
        // This holds for both values of the option.
        EXPECT_EQ(lAimed->GetTarget(), nullptr);
        EXPECT_EQ(lAimed->GetTargetUp(), lSocket);
    }
}

} // namespace
} // namespace pqxsdk_2012_0::test
