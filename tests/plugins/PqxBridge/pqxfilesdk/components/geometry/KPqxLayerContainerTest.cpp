// Layer containers: layers and look-ups by type, materials and textures kept in the layers,
// the document and connection hooks, copy and destruction.
#include "core/documents/KPqxScene.h"
#include "geometry/KPqxFileTexture.h"
#include "geometry/KPqxGeometries.h"
#include "geometry/KPqxLayer.h"
#include "geometry/KPqxLayerElements.h"
#include "geometry/KPqxMaterials.h"
#include "scene/KPqxCamera.h"
#include "scene/KPqxNode.h"

#include "../../ManagedObjects.h"

#include <gtest/gtest.h>

#include <vector>

using namespace pqxsdk_2012_0;
using namespace pqxsdk_2012_0::test;

namespace pqx_layer_container_test {

using Element = KPqxLayerElement;

// Exercises layer containers, first as a bare container and then as meshes, and reads back the
// effect of each step on layers, elements, nodes and scenes. The fixture makes one scene on the
// inherited manager. Materials and textures are created on the manager, outside that scene, so a
// later GetScene or GetDocument shows when a call has brought them in. DirectObjects and Indices
// turn an element's two arrays into vectors, so one comparison covers count, order and content.
// Steps within a test build on the state left by earlier ones and can't be reordered freely.
class PqxLayerContainer : public ManagedObjects
{
protected:
    PqxLayerContainer()
        : mScene(KPqxScene::Create(mManager, "scene"))
    {
    }
    // Reads every item as ePqxReference into a plain object pointer, so it serves material
    // elements and would serve other elements that hold object pointers. The null preset keeps a
    // failed read from passing on an old value.
    static std::vector<KPqxObject *> DirectObjects(const Element *pElement)
    {
        std::vector<KPqxObject *> lObjects;
        const KPqxLayerElementArray &lDirect = pElement->GetDirectArray();
        for (int i = 0; i < lDirect.GetCount(); ++i) {
            KPqxObject *lObject = nullptr;
            lDirect.GetAt(i, &lObject, ePqxReference);
            lObjects.push_back(lObject);
        }
        return lObjects;
    }
    static std::vector<int> Indices(const Element *pElement)
    {
        std::vector<int> lIndices;
        for (int i = 0; i < pElement->GetIndexArray().GetCount(); ++i)
            lIndices.push_back(pElement->GetIndexArray().GetAt(i));
        return lIndices;
    }

    KPqxScene *mScene;
};

TEST_F(PqxLayerContainer, LayersAndLookUpsByType)
{
    KPqxLayerContainer *lContainer = KPqxLayerContainer::Create(mManager, "container");
    ASSERT_NE(lContainer, nullptr);
    EXPECT_EQ(lContainer->GetLayerCount(), 0);
    EXPECT_EQ(lContainer->GetLayer(0), nullptr);
    // CreateLayer returns the index of the new layer, so the first call gives 0 and the second 1.
    EXPECT_EQ(lContainer->CreateLayer(), 0);
    EXPECT_EQ(lContainer->CreateLayer(), 1);
    EXPECT_EQ(lContainer->GetLayer(-1), nullptr);
    EXPECT_EQ(lContainer->GetLayer(2), nullptr);

    KPqxLayer *lFirst = lContainer->GetLayer(0);
    KPqxLayer *lSecond = lContainer->GetLayer(1);
    lSecond->CreateLayerElementOfType(Element::eNORMAL);
    // The first argument counts only layers that hold the type. Layer 0 has no normals yet, so
    // entry 0 of type 1 is the second layer and entry 1 doesn't exist.
    EXPECT_EQ(lContainer->GetLayerOfType(0, 1), lSecond);
    EXPECT_EQ(lContainer->GetLayerOfType(1, 1), nullptr);
    EXPECT_EQ(lContainer->GetLayerIndexOfType(0, 1), 1);
    // This is the inverse look-up: it takes a layer index and gives its rank among the layers with
    // that type. Layer 1 ranks 0, while layer 0, which lacks the element, and layer 2, which is
    // out of range, both give -1.
    EXPECT_EQ(lContainer->GetTypedLayerIndex(1, 1), 0);
    EXPECT_EQ(lContainer->GetTypedLayerIndex(0, 1), -1);
    EXPECT_EQ(lContainer->GetTypedLayerIndex(2, 1), -1);

    // For type 14 the flag chooses between a UV element and a texture element, and one layer can
    // hold both. The first layer gets both and the second only the texture, hence the counts 1 and
    // 2 below.
    lFirst->CreateLayerElementOfType(14, true);
    lFirst->CreateLayerElementOfType(14, false);
    lSecond->CreateLayerElementOfType(14, false);
    lFirst->CreateLayerElementOfType(Element::eNORMAL);
    EXPECT_EQ(lContainer->GetLayerCountOfType(14, true), 1) << "diffuse UV elements";
    EXPECT_EQ(lContainer->GetLayerCountOfType(14, false), 2) << "diffuse texture elements";
    EXPECT_EQ(lContainer->GetLayerCountOfType(1, false), 2);
    EXPECT_EQ(lContainer->GetLayerCountOfType(1, true), 0) << "only UV elements count with the flag";
    EXPECT_EQ(lContainer->GetLayerOfType(0, 14, true), lFirst);
    // Layer 0 has normals by now, so the rank of layer 1 has moved from 0 to 1. Ranks must not be
    // kept across a change to a lower layer.
    EXPECT_EQ(lContainer->GetTypedLayerIndex(1, 1), 1);
}

TEST_F(PqxLayerContainer, MaterialsJoinTheLayersAndTheScene)
{
    KPqxMesh *lMesh = KPqxMesh::Create(mScene, "mesh");
    KPqxSurfaceMaterial *lRed = KPqxSurfacePhong::Create(mManager, "red");
    KPqxSurfaceMaterial *lBlue = KPqxSurfacePhong::Create(mManager, "blue");

    // The last argument puts the material into the given layer rather than on a node, and the
    // result is its index in that layer's element.
    EXPECT_EQ(lMesh->AddMaterial(lRed, 2, nullptr, true), 0);
    ASSERT_EQ(lMesh->GetLayerCount(), 3) << "layers 0 to 2 made";
    KPqxLayerElementMaterial *lElement = lMesh->GetLayer(2)->GetMaterials();
    ASSERT_NE(lElement, nullptr);
    // A material element made this way has no owner, whereas the texture element made by
    // AddTexture further down is owned by the mesh.
    EXPECT_EQ(lElement->GetOwner(), nullptr);
    EXPECT_EQ(lMesh->GetLayer(0)->GetMaterials(), nullptr);
    // Set by hand to show which adds touch the mapping: the refused duplicate leaves eALL_SAME
    // alone, and a real second material switches it to eBY_POLYGON.
    lElement->SetMappingMode(Element::eALL_SAME);
    EXPECT_EQ(lMesh->AddMaterial(lRed, 2, nullptr, true), -1) << "already held";
    EXPECT_EQ(lElement->GetMappingMode(), Element::eALL_SAME);
    EXPECT_EQ(lMesh->AddMaterial(lBlue, 2, nullptr, true), 1);
    EXPECT_EQ(lElement->GetMappingMode(), Element::eBY_POLYGON);
    EXPECT_EQ(DirectObjects(lElement), (std::vector<KPqxObject *>{lRed, lBlue}));
    // Both materials were created on the manager. Adding them to a mesh that lives in the scene is
    // what brings them into it.
    EXPECT_EQ(lRed->GetScene(), mScene);
    EXPECT_EQ(lBlue->GetScene(), mScene);
    EXPECT_EQ(lMesh->AddMaterial(lRed, -1, nullptr, true), -1);

    EXPECT_EQ(lMesh->AddMaterial(KPqxSurfacePhong::Create(mManager, "green"), 2, nullptr, true), 2);
    // The conversion fills the index array with one entry per material in order, so three
    // materials give 0, 1, 2. It works only from direct mode, so a repeated call is refused.
    EXPECT_TRUE(lMesh->MakeMaterialsIndexToDirect(2));
    EXPECT_EQ(lElement->GetReferenceMode(), Element::eINDEX_TO_DIRECT);
    EXPECT_EQ(Indices(lElement), (std::vector<int>{0, 1, 2}));
    EXPECT_FALSE(lMesh->MakeMaterialsIndexToDirect(2)) << "no longer direct";
    EXPECT_FALSE(lMesh->MakeMaterialsIndexToDirect(0)) << "no material element";
    EXPECT_FALSE(lMesh->MakeMaterialsIndexToDirect(5));

    // Without the layer flag the materials are the node's.
    EXPECT_EQ(lMesh->AddMaterial(lRed), -1) << "no node";
    EXPECT_EQ(lMesh->GetMaterialCount(), 0);
    EXPECT_EQ(lMesh->GetMaterialIndex("red"), -1);
    EXPECT_EQ(lMesh->GetMaterial(0), nullptr);
    // From here the mesh has a node, and adds without the flag go there with indices of the node's
    // own list: blue 0, red 1. The three materials in layer 2 play no part in these counts.
    KPqxNode *lNode = KPqxNode::Create(mScene, "node");
    lNode->SetNodeAttribute(lMesh);
    EXPECT_EQ(lMesh->AddMaterial(lBlue), 0);
    EXPECT_EQ(lMesh->AddMaterial(lRed), 1);
    EXPECT_EQ(lMesh->GetMaterialCount(), 2);
    EXPECT_EQ(lMesh->GetMaterialIndex("red"), 1);
    EXPECT_EQ(lMesh->GetMaterial(0), lBlue);
    KPqxNode *lOther = KPqxNode::Create(mScene, "other");
    // A node passed in takes precedence over the mesh's own one and keeps a separate list, so red
    // is 0 here though it is 1 on the first node.
    EXPECT_EQ(lMesh->AddMaterial(lRed, 0, lOther), 0);
    EXPECT_EQ(lMesh->GetMaterialCount(0, lOther), 1);
}

TEST_F(PqxLayerContainer, AMaterialElementMirrorsTheNodeItIsConnectedTo)
{
    KPqxMesh *lMesh = KPqxMesh::Create(mManager, "mesh");
    lMesh->CreateLayer();
    auto *lElement = static_cast<KPqxLayerElementMaterial *>(lMesh->GetLayer(0)->CreateLayerElementOfType(Element::eMATERIAL));
    KPqxNode *lNode = KPqxNode::Create(mManager, "node");
    KPqxSurfaceMaterial *lA = KPqxSurfacePhong::Create(mManager, "A");
    KPqxSurfaceMaterial *lB = KPqxSurfacePhong::Create(mManager, "B");
    lNode->AddMaterial(lA);
    lNode->AddMaterial(lB);
    // The materials are already on the node and nothing is written to the element directly, so
    // connecting the mesh must be what fills it, in the node's order.
    lNode->SetNodeAttribute(lMesh);
    ASSERT_EQ(lMesh->GetNode(0), lNode);
    EXPECT_EQ(DirectObjects(lElement), (std::vector<KPqxObject *>{lA, lB}));
}

TEST_F(PqxLayerContainer, TexturesAreKeptOnceAndCountedByMode)
{
    KPqxMesh *lMesh = KPqxMesh::Create(mScene, "mesh");
    KPqxTexture *lWood = KPqxFileTexture::Create(mManager, "wood");
    KPqxTexture *lStone = KPqxFileTexture::Create(mManager, "stone");
    // The arguments are texture, layer and element type. Layer 1 doesn't exist yet, so both layers
    // 0 and 1 are made, as the count below confirms.
    EXPECT_EQ(lMesh->AddTexture(lWood, 1, 16), 0);
    EXPECT_EQ(lMesh->AddTexture(lStone, 1, 16), 1);
    EXPECT_EQ(lMesh->AddTexture(lWood, 1, 16), 0) << "the index it already has";
    EXPECT_EQ(lMesh->AddTexture(lWood, 1, 13), -1);
    ASSERT_EQ(lMesh->GetLayerCount(), 2);
    KPqxLayerElementTexture *lElement = lMesh->GetLayer(1)->GetTextures(16);
    ASSERT_NE(lElement, nullptr);
    EXPECT_STREQ(lElement->GetDataType().GetName().BufferConst(), "Emissive");
    EXPECT_EQ(lElement->GetOwner(), lMesh);
    EXPECT_EQ(lWood->GetScene(), mScene);

    // An index past the last texture and a layer without an element of the type both give null.
    // The look-up by name below is case-sensitive.
    EXPECT_EQ(lMesh->GetLayerTexture(1, 1, 16), lStone);
    EXPECT_EQ(lMesh->GetLayerTexture(2, 1, 16), nullptr);
    EXPECT_EQ(lMesh->GetLayerTexture(0, 0, 16), nullptr);
    EXPECT_EQ(lMesh->GetLayerTextureIndex("stone", 1, 16), 1);
    EXPECT_EQ(lMesh->GetLayerTextureIndex("Stone", 1, 16), -1);
    EXPECT_EQ(lMesh->GetLayerTextureIndex("stone", 1, 17), -1);
    EXPECT_EQ(lMesh->GetLayerTextureCount(1, 16), 2);
    EXPECT_EQ(lMesh->GetLayerTextureCount(0, 16), 0);

    // In index mode the textures come from the node and no longer from the direct array, so wood
    // and stone drop out of the look-ups and a mesh without a node has none.
    lElement->SetReferenceMode(Element::eINDEX);
    for (int i : {0, 2, 2, 5})
        lElement->GetIndexArray().Add(i);
    EXPECT_EQ(lMesh->GetLayerTextureCount(1, 16), 0) << "no node";
    EXPECT_EQ(lMesh->GetLayerTexture(0, 1, 16), nullptr);
    KPqxNode *lNode = KPqxNode::Create(mScene, "node");
    lNode->SetNodeAttribute(lMesh);
    std::vector<KPqxTexture *> lHeld;
    for (const char *lName : {"a", "b", "c"}) {
        lHeld.push_back(KPqxFileTexture::Create(mManager, lName));
        lNode->RootProperty.ConnectSrcObject(lHeld.back());
    }
    EXPECT_EQ(lMesh->GetLayerTextureCount(1, 16), 3) << "four distinct indices, three textures";
    // Position 1 picks the node's second texture, "b". It isn't mapped through the index array,
    // whose entry 1 is 2 and would give "c".
    EXPECT_EQ(lMesh->GetLayerTexture(1, 1, 16), lHeld[1]) << "the node's in index mode";
}

TEST_F(PqxLayerContainer, SetDocumentReachesTheTexturesOnlyOnce)
{
    KPqxMesh *lMesh = KPqxMesh::Create(mManager, "mesh");
    KPqxTexture *lWood = KPqxFileTexture::Create(mManager, "wood");
    ASSERT_EQ(lMesh->AddTexture(lWood, 0, 14), 0);
    KPqxLayerElementTexture *lElement = lMesh->GetLayer(0)->GetTextures(14);
    // Index mode takes the direct textures out of the look-ups, yet the call below must still
    // reach wood.
    lElement->SetReferenceMode(Element::eINDEX);

    lMesh->SetDocument(mScene);
    EXPECT_EQ(lMesh->GetDocument(), mScene);
    EXPECT_EQ(lWood->GetDocument(), mScene);
    EXPECT_EQ(lElement->GetReferenceMode(), Element::eINDEX) << "restored after the walk";

    KPqxScene *lOtherScene = KPqxScene::Create(mManager, "other");
    KPqxTexture *lStone = KPqxFileTexture::Create(mManager, "stone");
    // Held without the scene hearing of it.
    lElement->GetDirectArray().Add(lStone);
    // Stone acts as a probe: it would gain a document if the textures were walked again, so its
    // null shows that the refused call stops before them.
    lMesh->SetDocument(lOtherScene);
    EXPECT_EQ(lMesh->GetDocument(), mScene) << "never moved between documents";
    EXPECT_EQ(lStone->GetDocument(), nullptr);
    lMesh->SetDocument(mScene);
    EXPECT_EQ(lStone->GetDocument(), nullptr) << "already its document: nothing happens";
}

TEST_F(PqxLayerContainer, CopyAndDestruct)
{
    KPqxMesh *lSource = KPqxMesh::Create(mManager, "source");
    lSource->CreateLayer();
    lSource->CreateLayer();
    auto *lNormals = static_cast<KPqxLayerElementNormal *>(lSource->GetLayer(0)->CreateLayerElementOfType(1));
    lNormals->GetDirectArray().Add(KPqxVector4(0, 1, 0, 0));
    lSource->GetLayer(1)->CreateLayerElementOfType(8);

    KPqxMesh *lCopy = KPqxMesh::Create(mManager, "copy");
    lCopy->CreateLayer();
    KPqxLayer *lFormer = lCopy->GetLayer(0);
    // A source of another class is turned down as a whole, so the layers and also the name stay.
    lCopy->Copy(*KPqxCamera::Create(mManager, "camera"));
    EXPECT_EQ(lCopy->GetLayer(0), lFormer) << "another class: nothing changes";
    EXPECT_STREQ(lCopy->GetName(), "copy");

    // The copy is deep: the former single layer gives way to two new ones with their own elements,
    // and the normal's value is carried over.
    lCopy->Copy(*lSource);
    ASSERT_EQ(lCopy->GetLayerCount(), 2);
    EXPECT_NE(lCopy->GetLayer(0), lSource->GetLayer(0));
    ASSERT_NE(lCopy->GetLayer(0)->GetNormals(), nullptr);
    EXPECT_NE(lCopy->GetLayer(0)->GetNormals(), lNormals);
    EXPECT_EQ(lCopy->GetLayer(0)->GetNormals()->GetDirectArray().GetAt(0), KPqxVector4(0, 1, 0, 0));
    EXPECT_NE(lCopy->GetLayer(1)->GetSmoothing(), nullptr);
    EXPECT_EQ(lCopy->GetElementCount(), 2);

    // Destruction ends the layers and the elements only listed.
    lCopy->GetLayer(0)->SetNormals(KPqxLayerElementNormal::Create(lCopy, ""));
    KPqxLayerElementCrease::Create(lCopy, "");
    lCopy->Destroy();
    lSource->Destroy();
    // The manager goes before the count is read, because the scene and the camera still live in
    // it. The pointer is then dead and is set to null.
    mManager->Destroy();
    mManager = nullptr;
    EXPECT_EQ(Counts().mLive, 0);
}

} // namespace pqx_layer_container_test
