// The whole-scene passes: material and texture indices resolved against the node's objects,
// assignments connected to the nodes (with asset-reference placeholders), the skeleton
// inheritance repair, the NURBS, normal and visibility passes and the node collection.
#include "core/documents/KPqxScenePasses.h"

#include "core/documents/KPqxScene.h"
#include "core/memory/KPqxMemory.h"
#include "core/values/KPqxDataType.h"
#include "geometry/KPqxGeometries.h"
#include "geometry/KPqxLayer.h"
#include "geometry/KPqxMaterials.h"
#include "geometry/KPqxTexture.h"
#include "scene/KPqxNode.h"
#include "scene/KPqxNodeAttributes.h"
#include "scene/KPqxNurb.h"
#include "scene/KPqxNurbsCurve.h"
#include "scene/KPqxNurbsSurface.h"

#include "../../../ManagedObjects.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace pqxsdk_2012_0;
using namespace pqxsdk_2012_0::test;

namespace pqx_scene_passes_test {

using Element = KPqxLayerElement;

// Small scenes are built by hand, a whole-scene pass is run over them, and the arrays and
// connections it leaves behind are compared with worked results. Each test gets its own scene in
// the manager taken from the base class. The helpers hang nodes below the root, connect materials
// or textures to them and fill layer elements; the readers then turn index arrays, direct arrays
// and node sources into plain vectors. The order of the set-up calls matters, because an index in
// a layer element means a position among the node's connected objects of that kind.
class KPqxScenePasses : public ManagedObjects
{
protected:
    // The scene is created from the base class's manager, which exists by then because a base is
    // constructed before the members.
    KPqxScenePasses()
        : mScene(KPqxScene::Create(mManager, "scene"))
    {
    }

    /// A node of the scene under the root, with the attribute when one is given.
    KPqxNode *MakeNode(const char *pName, KPqxNodeAttribute *pAttribute = nullptr, KPqxNode *pParent = nullptr)
    {
        // Creating the node in the scene does not place it in the tree; the connection on the next
        // line does that, and a null parent stands for the root node.
        KPqxNode *lNode = KPqxNode::Create(mScene, pName);
        (pParent ? pParent : mScene->GetRootNode())->RootProperty.ConnectSrcObject(lNode);
        if (pAttribute)
            lNode->SetNodeAttribute(pAttribute);
        return lNode;
    }
    // The calls for one node number its objects: the first material connected is index 0, the next
    // index 1. With a null node the object is only created in the scene and connected to no node.
    template <typename T>
    T *MakeConnected(const char *pName, KPqxNode *pNode)
    {
        T *lObject = T::Create(mScene, pName);
        if (pNode)
            pNode->RootProperty.ConnectSrcObject(lObject);
        return lObject;
    }
    /// A new element of the type in a new layer of the geometry.
    static Element *AddElement(KPqxLayerContainer *pGeometry, int pType, int pMode, std::vector<int> pIndices = {},
                               std::vector<KPqxObject *> pDirect = {})
    {
        // Every call opens a layer of its own, so one geometry can hold several elements of the
        // same type, and the first call on a fresh mesh fills layer 0, the second layer 1.
        KPqxLayer *lLayer = pGeometry->GetLayer(pGeometry->CreateLayer());
        // A type that is neither material nor normal is taken as a texture type, so a bare number
        // such as 17 gives a texture element. The number itself is not stored here; it picks the
        // slot in SetTextures below.
        Element *lElement = pType == Element::eMATERIAL ? static_cast<Element *>(KPqxLayerElementMaterial::Create(pGeometry, ""))
                            : pType == Element::eNORMAL ? static_cast<Element *>(KPqxLayerElementNormal::Create(pGeometry, ""))
                                                        : static_cast<Element *>(KPqxLayerElementTexture::Create(pGeometry, ""));
        lElement->SetReferenceMode(pMode);
        // The passes are checked on plain items: a material element of its own would mirror
        // the node's materials.
        if (pType == Element::eMATERIAL)
            lElement->GetDirectArray().SetStorage(KPqxNew<KPqxLayerElementArrayStorage>(sizeof(void *)));
        for (int lIndex : pIndices)
            lElement->GetIndexArray().Add(lIndex);
        // Add takes the address of the value, and the value here is the pointer itself, hence the
        // address of the loop variable and not the object.
        for (KPqxObject *lObject : pDirect)
            lElement->GetDirectArray().Add(&lObject, ePqxReference);
        // Materials and normals have one slot per layer, while textures are filed by their texture
        // type and need the setter that takes the typed element.
        if (pType == Element::eMATERIAL || pType == Element::eNORMAL)
            lLayer->SetLayerElementOfType(lElement, pType);
        else
            lLayer->SetTextures(pType, static_cast<KPqxLayerElementTexture *>(lElement));
        return lElement;
    }
    static std::vector<int> Indices(const Element *pElement)
    {
        std::vector<int> lIndices;
        for (int j = 0; j < pElement->GetIndexArray().GetCount(); ++j)
            lIndices.push_back(pElement->GetIndexArray().GetAt(j));
        return lIndices;
    }
    // The objects come back in array order with repeats kept, so a test can check positions as
    // well as contents.
    static std::vector<KPqxObject *> Direct(const Element *pElement)
    {
        std::vector<KPqxObject *> lObjects;
        for (int j = 0; j < pElement->GetDirectArray().GetCount(); ++j) {
            // Starting from null makes an entry that could not be read show up as null in the
            // comparison instead of as an indeterminate pointer.
            KPqxObject *lObject = nullptr;
            pElement->GetDirectArray().GetAt(j, &lObject);
            lObjects.push_back(lObject);
        }
        return lObjects;
    }
    /// The names of the node's sources other than its attribute.
    static std::vector<std::string> SourceNames(const KPqxNode *pNode)
    {
        // Names come in connection order, which the tests compare too. Only attributes are left
        // out, so a child node would be listed as well; the tests call this on nodes without
        // children.
        std::vector<std::string> lNames;
        for (int i = 0; i < pNode->RootProperty.GetSrcObjectCount(); ++i)
            if (const KPqxObject *lSource = pNode->RootProperty.GetSrcObject(i); !lSource->Is(KPqxNodeAttribute::ClassId))
                lNames.emplace_back(lSource->GetName());
        return lNames;
    }

    KPqxScene *mScene;
};

TEST_F(KPqxScenePasses, LayerElementArraysCheckTypesBoundsAndReadAccess)
{
    // The array goes through these states: {7}, then {3, 7} after the insertion at 0, then {3, 7,
    // 9} once the read lock is gone.
    KPqxLayerElementArrayTemplate<int> lArray;
    const int32_t lSeven = 7;
    EXPECT_EQ(lArray.Add(&lSeven, ePqxInt), 0);
    const int32_t lThree = 3;
    EXPECT_EQ(lArray.InsertAt(0, &lThree, ePqxInt), 0);
    // With two items the positions 0 to 2 are open to an insertion, 2 meaning the end, so 3 is
    // refused with -1 and the array stays as it was.
    EXPECT_EQ(lArray.InsertAt(3, &lThree, ePqxInt), -1) << "past the end";
    KPqxObject *lNone = nullptr;
    EXPECT_EQ(lArray.Add(&lNone, ePqxReference), -1) << "another value type";
    // The 7 was added first at position 0 and moved to 1 when the 3 was inserted before it.
    EXPECT_EQ(lArray.Find(&lSeven, ePqxInt), 1);
    // SetAt replaces existing items only: with two items, position 2 is refused although an
    // insertion there would be accepted.
    EXPECT_FALSE(lArray.SetAt(2, 0));
    // While this lock is held the raw items can be read through the pointer, and Add answers -1.
    // Release gives the lock back, after which the same Add succeeds at position 2.
    void *lLocked = lArray.GetLocked(KPqxLayerElementArray::eLOCK_READ);
    ASSERT_NE(lLocked, nullptr);
    EXPECT_EQ(static_cast<const int32_t *>(lLocked)[0], 3);
    EXPECT_EQ(lArray.Add(9), -1) << "no change while read";
    lArray.Release(&lLocked);
    EXPECT_EQ(lArray.Add(9), 2);
    EXPECT_EQ(lArray.GetCount(), 3);

    KPqxMesh *lMesh = KPqxMesh::Create(mScene, "mesh");
    // The material element lands in layer 0 and the texture element of type 17 in layer 1.
    Element *lMaterials = AddElement(lMesh, Element::eMATERIAL, Element::eDIRECT);
    AddElement(lMesh, 17, Element::eDIRECT);
    EXPECT_EQ(lMesh->GetLayerCountOfType(Element::eMATERIAL), 1);
    // The first argument counts only the layers that hold the type. Position 0 for type 17 is
    // therefore layer 1 of the mesh, and position 1 does not exist although the mesh has two
    // layers.
    EXPECT_EQ(lMesh->GetLayerOfType(0, 17), lMesh->GetLayer(1));
    EXPECT_EQ(lMesh->GetLayerOfType(1, 17), nullptr);
    // The second argument changes what is counted: the type 17 element that was just found gives 0
    // when it is true.
    EXPECT_EQ(lMesh->GetLayerCountOfType(17, true), 0);
    // Destroying an element must also clear the slot of the layer that held it; otherwise
    // GetMaterials would return a dangling pointer and the count would still be 1.
    Element::Destroy(lMaterials);
    EXPECT_EQ(lMesh->GetLayer(0)->GetMaterials(), nullptr);
    EXPECT_EQ(lMesh->GetLayerCountOfType(Element::eMATERIAL), 0);
}

TEST_F(KPqxScenePasses, ResolvingMaterialIndicesNamesEachMaterialOnceAndRefusesOthers)
{
    KPqxMesh *lMesh = KPqxMesh::Create(mScene, "mesh");
    KPqxNode *lNode = MakeNode("node", lMesh);
    auto *lA = MakeConnected<KPqxSurfaceMaterial>("A", lNode);
    auto *lB = MakeConnected<KPqxSurfaceMaterial>("B", lNode);
    auto *lC = MakeConnected<KPqxSurfaceMaterial>("C", lNode);
    // Indices mean positions among the node's materials A, B and C, so 0 to 2 are valid. The list
    // mixes a repeat (2), one past the end (3) and two negatives. The lowest int is written as a
    // subtraction because its digits alone do not fit an int.
    Element *lElement = AddElement(lMesh, Element::eMATERIAL, Element::eINDEX, {2, 0, 2, 3, -1, 1, -2147483647 - 1});
    // A mesh without a node has no list of materials its index 5 could be looked up in, so the
    // pass has to leave both its mode and its index alone.
    KPqxMesh *lLoose = KPqxMesh::Create(mScene, "no node");
    Element *lUnused = AddElement(lLoose, Element::eMATERIAL, Element::eINDEX, {5});

    ResolveMaterialIndices(mScene, false);
    EXPECT_EQ(lElement->GetReferenceMode(), Element::eINDEX_TO_DIRECT);
    // Direct entries are created in order of first use, not in node order: index 2 comes first and
    // gives C, then 0 gives A, then 1 gives B.
    EXPECT_EQ(Direct(lElement), (std::vector<KPqxObject *>{lC, lA, lB}));
    // The second 2 reuses C's entry 0. The 3, the -1 and the lowest int name no material and
    // become -1, but they keep their places so that the array still matches the geometry's items.
    EXPECT_EQ(Indices(lElement), (std::vector<int>{0, 1, 0, -1, -1, 2, -1}));
    EXPECT_EQ(lUnused->GetReferenceMode(), Element::eINDEX) << "a geometry without node is skipped";
    EXPECT_EQ(Indices(lUnused), std::vector<int>{5});
}

TEST_F(KPqxScenePasses, OnlyTheFullResolveExtendsDirectElementsAndRevisitsResolvedOnes)
{
    // Both rounds use the same set-up, so the flag alone accounts for any difference in the
    // results.
    for (const bool lFull : {false, true}) {
        SCOPED_TRACE(lFull);
        KPqxMesh *lMesh = KPqxMesh::Create(mScene, "mesh");
        KPqxNode *lNode = MakeNode("node", lMesh);
        auto *lA = MakeConnected<KPqxSurfaceMaterial>("A", lNode);
        auto *lB = MakeConnected<KPqxSurfaceMaterial>("B", lNode);
        // The node has A and B but the direct array lists only A, which leaves B for the full
        // resolve to append.
        Element *lDirect = AddElement(lMesh, Element::eMATERIAL, Element::eDIRECT, {}, {lA});
        // This element already claims to be resolved while its direct array is empty, so its
        // indices 1 and 7 still refer to the node's materials.
        Element *lIndexed = AddElement(lMesh, Element::eMATERIAL, Element::eINDEX_TO_DIRECT, {1, 7});

        ResolveMaterialIndices(mScene, lFull);
        EXPECT_EQ(lDirect->GetReferenceMode(), Element::eDIRECT);
        EXPECT_EQ(Direct(lDirect), lFull ? (std::vector<KPqxObject *>{lA, lB}) : std::vector<KPqxObject *>{lA});
        // In the full round index 1 finds B, which becomes direct entry 0, and 7 finds nothing and
        // becomes -1. In the other round the mode alone makes the pass skip the element.
        EXPECT_EQ(Indices(lIndexed), lFull ? (std::vector<int>{0, -1}) : (std::vector<int>{1, 7}));
        EXPECT_EQ(Direct(lIndexed), lFull ? std::vector<KPqxObject *>{lB} : std::vector<KPqxObject *>{});
        // The mesh and node go away so that the second round does not resolve the first round's
        // elements again.
        lMesh->Destroy();
        lNode->Destroy();
    }
}

TEST_F(KPqxScenePasses, ResolvingTextureIndicesCoversEveryTextureTypeAndExtendsOnlyDiffuse)
{
    KPqxMesh *lMesh = KPqxMesh::Create(mScene, "mesh");
    KPqxNode *lNode = MakeNode("node", lMesh);
    auto *lT0 = MakeConnected<KPqxTexture>("T0", lNode);
    auto *lT1 = MakeConnected<KPqxTexture>("T1", lNode);
    // The first and last texture types mark the ends of the range, so a loop that stops one type
    // too early leaves one of these elements unresolved.
    Element *lFirst = AddElement(lMesh, Element::eTEXTURE_FIRST, Element::eINDEX, {1, 1, 2});
    Element *lLast = AddElement(lMesh, Element::eTEXTURE_LAST, Element::eINDEX_TO_DIRECT, {0, -4});
    // This has the same texture type as lFirst but sits in a later layer, which shows that the
    // pass does not stop at the first layer holding a type.
    Element *lDiffuse = AddElement(lMesh, Element::eTEXTURE_FIRST, Element::eDIRECT);
    Element *lOther = AddElement(lMesh, 15, Element::eDIRECT);

    ResolveTextureIndices(mScene);
    EXPECT_EQ(lFirst->GetReferenceMode(), Element::eINDEX_TO_DIRECT);
    EXPECT_EQ(Direct(lFirst), std::vector<KPqxObject *>{lT1});
    // Both 1s name T1, the only direct entry, and become 0. The 2 lies past the node's two
    // textures and becomes -1.
    EXPECT_EQ(Indices(lFirst), (std::vector<int>{0, 0, -1}));
    EXPECT_EQ(Direct(lLast), std::vector<KPqxObject *>{lT0});
    // An element already in index-to-direct mode is resolved here too, whereas the material pass
    // does that only when its flag is true.
    EXPECT_EQ(Indices(lLast), (std::vector<int>{0, -1}));
    // An empty direct element of the first texture type receives all the node's textures in node
    // order; the one of type 15 stays empty.
    EXPECT_EQ(Direct(lDiffuse), (std::vector<KPqxObject *>{lT0, lT1}));
    EXPECT_TRUE(Direct(lOther).empty());
}

TEST_F(KPqxScenePasses, ConnectingIndexesDirectElementsAndConnectsTheirObjectsToEveryNode)
{
    KPqxMesh *lMesh = KPqxMesh::Create(mScene, "mesh");
    // Both nodes carry the same mesh, so each assignment has to be connected twice, once per node.
    KPqxNode *lFirst = MakeNode("first", lMesh);
    KPqxNode *lSecond = MakeNode("second", lMesh);
    auto *lA = KPqxSurfaceMaterial::Create(mScene, "A");
    auto *lB = KPqxSurfaceMaterial::Create(mScene, "B");
    auto *lT = KPqxTexture::Create(mScene, "T");
    Element *lMaterials = AddElement(lMesh, Element::eMATERIAL, Element::eDIRECT, {}, {lA, lB});
    // One texture is listed, so only index 0 is valid; 1 is past the end and -3 is negative, and
    // both must end as -1.
    Element *lTextures = AddElement(lMesh, 20, Element::eINDEX_TO_DIRECT, {0, 1, -3, 0}, {lT});
    KPqxMesh *lLoose = KPqxMesh::Create(mScene, "no node");
    AddElement(lLoose, Element::eMATERIAL, Element::eDIRECT, {}, {lA});
    AddElement(lLoose, 14, Element::eDIRECT, {}, {lT});
    AddElement(lLoose, 30, Element::eDIRECT, {}, {lT});

    // Running materials before textures is what puts A and B ahead of T in the source lists
    // checked below.
    ConnectMaterialsToNodes(mScene);
    ConnectTexturesToNodes(mScene);
    EXPECT_EQ(lMaterials->GetReferenceMode(), Element::eINDEX_TO_DIRECT);
    // A direct element gets the identity as its indices: two entries give 0 and 1, so each item
    // keeps the material it had.
    EXPECT_EQ(Indices(lMaterials), (std::vector<int>{0, 1}));
    EXPECT_EQ(Indices(lTextures), (std::vector<int>{0, -1, -1, 0}));
    for (const KPqxNode *lNode : {lFirst, lSecond})
        EXPECT_EQ(SourceNames(lNode), (std::vector<std::string>{"A", "B", "T"}));
    // With no node to connect to, the assignments of the loose mesh are removed altogether, for
    // the material and for both texture types.
    for (int lType : {int(Element::eMATERIAL), 14, 30})
        EXPECT_EQ(lLoose->GetLayerCountOfType(lType), 0) << lType;
    EXPECT_EQ(lLoose->GetLayerCount(), 3) << "the layers stay, without their elements";
}

TEST_F(KPqxScenePasses, MaterialsWithAnAssetReferenceBecomeOneSharedPlaceholder)
{
    KPqxMesh *lMesh1 = KPqxMesh::Create(mScene, "mesh1");
    KPqxMesh *lMesh2 = KPqxMesh::Create(mScene, "mesh2");
    KPqxNode *lNode1 = MakeNode("node1", lMesh1);
    KPqxNode *lNode2 = MakeNode("node2", lMesh2);
    auto *lAsset = KPqxSurfaceMaterial::Create(mScene, "steel");
    KPqxTypedProperty<KString, ePqxString> lId;
    // The property with this name is what marks a material as an asset reference; lPlain has none
    // and must come through the pass unchanged.
    lId = KPqxProperty::CreateOnObject(lAsset, DTKString, "ORVTAssetReferenceID", "", true);
    lId.Set(KString("asset-42"));
    auto *lPlain = KPqxSurfaceMaterial::Create(mScene, "paint");
    Element *lElement1 = AddElement(lMesh1, Element::eMATERIAL, Element::eDIRECT, {}, {lAsset, lPlain});
    // The same material twice: the node gets it once, so the direct array has a position
    // without a node material.
    Element *lElement2 = AddElement(lMesh2, Element::eMATERIAL, Element::eDIRECT, {}, {lAsset, lAsset});
    // Counted after the whole set-up, so the comparison below sees only what the pass creates and
    // destroys.
    const int lMaterials = mManager->GetObjectCount();

    ConnectMaterialsToNodes(mScene);
    // The name lives on in the placeholder, but that is a plain object and not a material, so the
    // material search does not find it.
    EXPECT_EQ(mScene->FindMaterial("steel"), nullptr);
    EXPECT_EQ(mManager->GetObjectCount(), lMaterials) << "one placeholder made, one material destroyed";
    // The placeholder is connected after the plain material, so the source order is paint, steel
    // although the direct array lists steel first.
    EXPECT_EQ(SourceNames(lNode1), (std::vector<std::string>{"paint", "steel"}));
    EXPECT_EQ(SourceNames(lNode2), std::vector<std::string>{"steel"});
    KPqxObject *lPlaceholder = lNode1->RootProperty.FindSrcObject("steel");
    ASSERT_NE(lPlaceholder, nullptr);
    // Two nodes using one material must end with the same placeholder object, not with two of
    // equal name.
    EXPECT_EQ(lNode2->RootProperty.FindSrcObject("steel"), lPlaceholder);
    EXPECT_EQ(lPlaceholder->GetClassId(), KPqxObject::ClassId);
    EXPECT_EQ(lPlaceholder->GetScene(), mScene);
    EXPECT_EQ(lPlaceholder->FindProperty("ORVTAssetReferenceID", DTKString).Get<KString>(ePqxString),
              KString("asset-42"));
    EXPECT_EQ(lNode1->GetMaterialCount(), 1);
    // The replacement happens in place: position 0 now holds the placeholder and position 1 still
    // holds paint, so existing indices keep their meaning.
    EXPECT_EQ(Direct(lElement1), (std::vector<KPqxObject *>{lPlaceholder, lPlain}))
        << "no layer element keeps the destroyed material";
    EXPECT_EQ(Direct(lElement2), (std::vector<KPqxObject *>{lPlaceholder, lPlaceholder}));
}

TEST_F(KPqxScenePasses, TwoAssetMaterialsOfOneNodeAreBothReplaced)
{
    KPqxMesh *lMesh = KPqxMesh::Create(mScene, "mesh");
    KPqxNode *lNode = MakeNode("node", lMesh);
    std::vector<KPqxObject *> lAssets;
    // Two marked materials follow each other on one node. A walk that loses its place when the
    // first is taken out would leave the second unreplaced.
    for (const char *lName : {"first", "second"}) {
        auto *lMaterial = KPqxSurfaceMaterial::Create(mScene, lName);
        const KString lValue(lName);
        KPqxProperty::CreateOnObject(lMaterial, DTKString, "ORVTAssetReferenceID", "", true).Set(&lValue, ePqxString);
        lAssets.push_back(lMaterial);
    }
    AddElement(lMesh, Element::eMATERIAL, Element::eDIRECT, {}, lAssets);
    ConnectMaterialsToNodes(mScene);
    // Neither placeholder counts as a material, so the scene has none left, while the node still
    // shows both names in their old order.
    EXPECT_EQ(mScene->GetMaterialCount(), 0);
    EXPECT_EQ(SourceNames(lNode), (std::vector<std::string>{"first", "second"}));
}

TEST_F(KPqxScenePasses, OldSkeletonNodesUnderNonSkeletonsInheritWithTypeOne)
{
    // One row describes a node and the inherit type expected after the repair. A value changes
    // from 2 to 1 only when the node is a skeleton, its record is old and its parent is no
    // skeleton.
    struct Case
    {
        const char *mName;
        bool mSkeleton;
        // A null pointer means the record had no version, which is different from a version of 0.
        const int *mVersion;
        int mInheritType;
        int mParent; // index into the cases, -1 for the root's child
        int mExpected;
    };
    // These two values sit on either side of the limit: 231 still counts as old, 232 no longer
    // does.
    static const int lOld = 231, lCurrent = 232;
    const Case lCases[] = {
        {"group", false, nullptr, 2, -1, 2},         // no skeleton
        {"hip", true, nullptr, 2, 0, 1},             // no version counts as old
        {"knee", true, &lOld, 2, 1, 2},              // parent is a skeleton
        {"current", true, &lCurrent, 2, 0, 2},       // read from a current record
        {"other type", true, &lOld, 0, 0, 0},        // inherits otherwise
        {"plain", false, &lOld, 2, 2, 2},            // below a skeleton, but no skeleton
        {"deep", true, &lOld, 2, 5, 1},              // reached depth first, under "plain"
    };
    // Nodes are built in table order, so a row may name only an earlier row as its parent.
    std::vector<KPqxNode *> lNodes;
    for (const Case &lCase : lCases) {
        // The cast gives both branches one common pointer type, which the conditional expression
        // needs.
        KPqxNodeAttribute *lAttribute = lCase.mSkeleton ? static_cast<KPqxNodeAttribute *>(KPqxSkeleton::Create(mScene, lCase.mName))
                                                        : KPqxNull::Create(mScene, lCase.mName);
        KPqxNode *lNode = MakeNode(lCase.mName, lAttribute, lCase.mParent < 0 ? nullptr : lNodes[lCase.mParent]);
        lNode->MarkRecordVersion(lCase.mVersion);
        lNode->SetInheritType(lCase.mInheritType);
        lNodes.push_back(lNode);
    }
    FixSkeletonInheritType(mScene->GetRootNode());
    for (size_t i = 0; i < lNodes.size(); ++i) {
        EXPECT_EQ(lNodes[i]->GetInheritType(), lCases[i].mExpected) << lCases[i].mName;
        // The inherit type can be read in two ways, and the repair has to leave both with the same
        // value.
        EXPECT_EQ(lNodes[i]->GetTransformInheritType(), lCases[i].mExpected) << lCases[i].mName;
    }
}

TEST_F(KPqxScenePasses, NodesCarryInheritTypeShowAndTheOldRecordMark)
{
    KPqxNode *lNode = MakeNode("node");
    EXPECT_EQ(lNode->GetInheritType(), 0);
    EXPECT_EQ(lNode->InheritType.GetPropertyDataType().GetName(), KString("Enum"));
    EXPECT_TRUE(lNode->Show.Get());
    // A node that was never marked is not old; only a marked version below 232, or a mark without
    // version, makes it so.
    EXPECT_FALSE(lNode->IsFromOldRecord());
    const int lVersions[] = {0, 231, 232, 1000};
    const bool lOld[] = {true, true, false, false};
    for (size_t i = 0; i < std::size(lVersions); ++i) {
        lNode->MarkRecordVersion(&lVersions[i]);
        EXPECT_EQ(lNode->IsFromOldRecord(), lOld[i]) << lVersions[i];
    }
    // The last mark was 1000, which is not old, so this also shows that a later mark replaces an
    // earlier one.
    lNode->MarkRecordVersion(nullptr);
    EXPECT_TRUE(lNode->IsFromOldRecord()) << "a record without version is old";
}

TEST_F(KPqxScenePasses, AttributePassesActOnlyOnTheirKindOfNode)
{
    auto *lSurface = KPqxNurbsSurface::Create(mScene, "surface");
    auto *lCurve = KPqxNurbsCurve::Create(mScene, "curve");
    auto *lByVertex = KPqxMesh::Create(mScene, "by vertex");
    auto *lByPoint = KPqxMesh::Create(mScene, "by point");
    auto *lBare = KPqxMesh::Create(mScene, "bare");
    // The 0 is the reference mode; the mapping mode, which decides whether the normals are
    // computed again, is set on the returned element.
    AddElement(lByVertex, Element::eNORMAL, 0)->SetMappingMode(Element::eBY_POLYGON_VERTEX);
    AddElement(lByPoint, Element::eNORMAL, 0)->SetMappingMode(Element::eBY_VERTICE);
    KPqxNode *lSurfaceNode = MakeNode("surface", lSurface);
    KPqxNode *lCurveNode = MakeNode("curve", lCurve);
    for (KPqxMesh *lMesh : {lByVertex, lByPoint, lBare})
        MakeNode(lMesh->GetName(), lMesh);
    // A node without an attribute checks that the passes cope with a null attribute while they
    // walk the scene.
    MakeNode("empty");

    // The result tells whether a surface was converted: true here, and false for the second call
    // at the end, when only the converted attribute is left.
    EXPECT_TRUE(ConvertNurbsSurfacesToNurbs(mScene));
    ComputeMeshVertexNormals(mScene);
    RemoveNurbsCurveAttributes(mScene);
    const KPqxNodeAttribute *lConverted = lSurfaceNode->GetNodeAttribute();
    ASSERT_NE(lConverted, nullptr);
    EXPECT_EQ(lConverted->GetClassId(), KPqxNurb::ClassId);
    // The curve pass takes the attribute away but leaves the node itself in the scene.
    EXPECT_EQ(lCurveNode->GetNodeAttribute(), nullptr);
    // Only the mesh with normals by polygon vertex gets them anew, by control point.
    EXPECT_EQ(lByVertex->GetLayer(0)->GetNormals()->GetMappingMode(), Element::eBY_VERTICE);
    EXPECT_EQ(lByPoint->GetLayer(0)->GetNormals()->GetMappingMode(), Element::eBY_VERTICE);
    // The mapping mode cannot tell a skipped mesh from a recomputed one here, since both read by
    // control point. The empty direct array sets them apart.
    EXPECT_EQ(lByPoint->GetLayer(0)->GetNormals()->GetDirectArray().GetCount(), 0);
    // Either outcome means no normals were made: there is no layer at all, or there is one without
    // normals.
    EXPECT_TRUE(lBare->GetLayerCount() == 0 || !lBare->GetLayer(0)->GetNormals());
    EXPECT_FALSE(ConvertNurbsSurfacesToNurbs(mScene)) << "no surface left";
}

TEST_F(KPqxScenePasses, NodesSharingAnAttributeAreShownOnlyWhenAllWere)
{
    auto *lShared = KPqxMesh::Create(mScene, "shared");
    auto *lOwn = KPqxMesh::Create(mScene, "own");
    KPqxNode *lNodes[] = {MakeNode("a", lShared), MakeNode("b", lShared), MakeNode("c", lShared)};
    KPqxNode *lAlone = MakeNode("alone", lOwn);
    // One hidden node out of the three that share the mesh is enough to hide the other two.
    lNodes[1]->Show.Set(false);
    // This node shares its mesh with no other, so its own setting has to survive, and so does that
    // of the shown node below.
    lAlone->Show.Set(false);
    KPqxNode *lShownAlone = MakeNode("shown", KPqxMesh::Create(mScene, "another"));

    UnifySharedAttributeVisibility(mScene);
    for (const KPqxNode *lNode : lNodes)
        EXPECT_FALSE(lNode->Show.Get()) << lNode->GetName();
    EXPECT_FALSE(lAlone->Show.Get());
    EXPECT_TRUE(lShownAlone->Show.Get());
}

TEST_F(KPqxScenePasses, CollectsNodesWithASourceOfTheClassDepthFirstSelfFirst)
{
    KPqxNode *lRoot = mScene->GetRootNode();
    KPqxNode *lA = MakeNode("a");
    KPqxNode *lA1 = MakeNode("a1", nullptr, lA);
    KPqxNode *lB = MakeNode("b");
    // The root, a1 and b get a material, while a gets only a texture. The walk must therefore pass
    // through a, which does not match, to reach a1.
    for (KPqxNode *lNode : {lRoot, lA1, lB})
        MakeConnected<KPqxSurfaceMaterial>("m", lNode);
    MakeConnected<KPqxTexture>("t", lA);
    KPqxArray<KPqxNode *> lFound;
    CollectNodesWithSourceOfClass(lFound, KPqxSurfaceMaterial::ClassId, lRoot);
    // The count is asserted first because the next check reads three items through the raw array
    // pointer.
    ASSERT_EQ(lFound.GetCount(), 3);
    EXPECT_EQ(std::vector<KPqxNode *>(lFound.GetArray(), lFound.GetArray() + 3),
              (std::vector<KPqxNode *>{lRoot, lA1, lB}));
    lFound.Clear();
    // The search starts at a1 and goes downwards only, so the texture on its parent a is not
    // found.
    CollectNodesWithSourceOfClass(lFound, KPqxTexture::ClassId, lA1);
    EXPECT_EQ(lFound.GetCount(), 0);
}

} // namespace pqx_scene_passes_test
