// A geometry's layers as pools of elements of one type, and its UV elements as UV sets.
#include "core/string/KStringList.h"
#include "geometry/KPqxGeometries.h"
#include "geometry/KPqxLayer.h"
#include "geometry/KPqxLayerElements.h"

#include "../../ManagedObjects.h"

#include <gtest/gtest.h>

using namespace pqxsdk_2012_0;
using namespace pqxsdk_2012_0::test;

namespace pqx_element_access_test {

using Element = KPqxLayerElement;

class PqxElementAccess : public ManagedObjects
{
protected:
    PqxElementAccess()
        : mMesh(KPqxMesh::Create(mManager, "mesh"))
    {
    }
    KPqxMesh *mMesh;
};

TEST_F(PqxElementAccess, CreateFillsEveryEmptySlotElseAppendsALayer)
{
    KPqxLayerElementNormal *lFirst = mMesh->CreateNormalElement();
    ASSERT_NE(lFirst, nullptr);
    ASSERT_EQ(mMesh->GetLayerCount(), 1);
    EXPECT_EQ(mMesh->GetLayer(0)->GetNormals(), lFirst);

    // Normals in layers 0 and 2, none in 1: layer 1 is filled and no layer is added.
    mMesh->CreateLayer();
    mMesh->CreateLayer();
    mMesh->GetLayer(2)->CreateLayerElementOfType(Element::eNORMAL);
    KPqxLayerElementNormal *lGap = mMesh->CreateNormalElement();
    ASSERT_EQ(mMesh->GetLayerCount(), 3);
    EXPECT_EQ(mMesh->GetLayer(1)->GetNormals(), lGap);

    // Every layer holds one: a layer is appended.
    KPqxLayerElementNormal *lAppended = mMesh->CreateNormalElement();
    ASSERT_EQ(mMesh->GetLayerCount(), 4);
    EXPECT_EQ(mMesh->GetLayer(3)->GetNormals(), lAppended);
    EXPECT_EQ(mMesh->GetNormalElementCount(), 4);
    EXPECT_EQ(mMesh->GetNormalElement(1), lGap);
    EXPECT_EQ(static_cast<const KPqxMesh *>(mMesh)->GetNormalElement(3), lAppended);
    EXPECT_EQ(mMesh->GetNormalElement(5), nullptr);
    EXPECT_EQ(mMesh->GetNormalElement(-1), nullptr);

    // With two empty layers, both are filled and the last one's element is answered.
    KPqxLayerElementSmoothing *lSmoothing = mMesh->CreateSmoothingElement();
    EXPECT_EQ(mMesh->GetSmoothingElementCount(), 4);
    EXPECT_EQ(mMesh->GetLayer(3)->GetSmoothing(), lSmoothing);
}

TEST_F(PqxElementAccess, EachTypeReachesItsOwnSlot)
{
    struct Case
    {
        int mType;
        KPqxLayerElement *(*mCreate)(KPqxGeometryBase &);
        int (*mCount)(const KPqxGeometryBase &);
    };
    const Case lCases[] = {
        {Element::eBINORMAL, [](KPqxGeometryBase &g) -> Element * { return g.CreateBinormalElement(); },
         [](const KPqxGeometryBase &g) { return g.GetBinormalElementCount(); }},
        {Element::eTANGENT, [](KPqxGeometryBase &g) -> Element * { return g.CreateTangentElement(); },
         [](const KPqxGeometryBase &g) { return g.GetTangentElementCount(); }},
        {Element::eMATERIAL, [](KPqxGeometryBase &g) -> Element * { return g.CreateMaterialElement(); },
         [](const KPqxGeometryBase &g) { return g.GetMaterialElementCount(); }},
        {Element::ePOLYGON_GROUP, [](KPqxGeometryBase &g) -> Element * { return g.CreatePolygonGroupElement(); },
         [](const KPqxGeometryBase &g) { return g.GetPolygonGroupElementCount(); }},
        {Element::eVERTEX_COLOR, [](KPqxGeometryBase &g) -> Element * { return g.CreateVertexColorElement(); },
         [](const KPqxGeometryBase &g) { return g.GetVertexColorElementCount(); }},
        {Element::eVERTEX_CREASE, [](KPqxGeometryBase &g) -> Element * { return g.CreateVertexCreaseElement(); },
         [](const KPqxGeometryBase &g) { return g.GetVertexCreaseElementCount(); }},
        {Element::eEDGE_CREASE, [](KPqxGeometryBase &g) -> Element * { return g.CreateEdgeCreaseElement(); },
         [](const KPqxGeometryBase &g) { return g.GetEdgeCreaseElementCount(); }},
        {Element::eHOLE, [](KPqxGeometryBase &g) -> Element * { return g.CreateHoleElement(); },
         [](const KPqxGeometryBase &g) { return g.GetHoleElementCount(); }},
        {Element::eVISIBILITY, [](KPqxGeometryBase &g) -> Element * { return g.CreateVisibilityElement(); },
         [](const KPqxGeometryBase &g) { return g.GetVisibilityElementCount(); }},
    };
    for (const Case &lCase : lCases) {
        SCOPED_TRACE(lCase.mType);
        KPqxMesh *lMesh = KPqxMesh::Create(mManager, "mesh");
        KPqxLayerElement *lElement = lCase.mCreate(*lMesh);
        ASSERT_NE(lElement, nullptr);
        EXPECT_EQ(lMesh->GetLayer(0)->GetLayerElementOfType(lCase.mType), lElement);
        EXPECT_EQ(lCase.mCount(*lMesh), 1);
        EXPECT_EQ(lMesh->GetElementOfTypeCount(lCase.mType), 1);
        EXPECT_EQ(lMesh->GetElementOfType(lCase.mType, 0), lElement);
        EXPECT_TRUE(lMesh->RemoveElementOfType(lCase.mType, lElement));
        EXPECT_EQ(lCase.mCount(*lMesh), 0);
    }
}

TEST_F(PqxElementAccess, RemoveEmptiesTheSlotAndKeepsTheElement)
{
    KPqxLayerElementMaterial *lHeld = mMesh->CreateMaterialElement();
    KPqxLayerElementMaterial *lLoose = KPqxLayerElementMaterial::Create(mMesh, "loose");
    EXPECT_FALSE(mMesh->RemoveMaterialElement(lLoose));
    EXPECT_FALSE(mMesh->RemoveMaterialElement(nullptr));
    EXPECT_EQ(mMesh->GetMaterialElementCount(), 1);

    ASSERT_TRUE(mMesh->RemoveMaterialElement(lHeld));
    EXPECT_EQ(mMesh->GetLayer(0)->GetMaterials(), nullptr);
    EXPECT_FALSE(mMesh->RemoveMaterialElement(lHeld));
    // Still alive and still the container's.
    EXPECT_NE(mMesh->GetElement(0), nullptr);
    lHeld->SetName("kept");
    EXPECT_EQ(lHeld->GetName(), "kept");
}

TEST_F(PqxElementAccess, UserDataIsNotMadeAndAddsNoLayer)
{
    EXPECT_EQ(mMesh->CreateUserDataElement(), nullptr);
    EXPECT_EQ(mMesh->CreateUserDataElement(), nullptr);
    EXPECT_EQ(mMesh->CreateElementOfType(Element::eUSER_DATA), nullptr);
    EXPECT_EQ(mMesh->GetLayerCount(), 0);
    EXPECT_EQ(mMesh->GetUserDataElementCount(), 0);
}

TEST_F(PqxElementAccess, TypesOutsideTheRangeDoNothing)
{
    for (int lType : {0, -1, 31}) {
        EXPECT_EQ(mMesh->CreateElementOfType(lType), nullptr);
        EXPECT_EQ(mMesh->GetElementOfTypeCount(lType), 0);
        EXPECT_EQ(mMesh->GetElementOfType(lType, 0), nullptr);
    }
    EXPECT_EQ(mMesh->GetLayerCount(), 0);
}

TEST_F(PqxElementAccess, TextureTypesMeanTheirUVElements)
{
    KPqxLayerElement *lBumpUVs = mMesh->CreateElementOfType(Element::eBUMP_TEXTURES);
    ASSERT_NE(lBumpUVs, nullptr);
    EXPECT_EQ(mMesh->GetLayer(0)->GetUVs(Element::eBUMP_TEXTURES), lBumpUVs);
    EXPECT_EQ(mMesh->GetLayer(0)->GetTextures(Element::eBUMP_TEXTURES), nullptr);

    // Removing the main UV element also empties the legacy slot that refers to it.
    KPqxLayerElement *lMain = mMesh->CreateElementOfType(Element::eDIFFUSE_TEXTURES);
    ASSERT_EQ(mMesh->GetLayer(0)->GetLayerElementOfType(Element::eUV), lMain);
    ASSERT_TRUE(mMesh->RemoveElementOfType(Element::eDIFFUSE_TEXTURES, lMain));
    EXPECT_EQ(mMesh->GetLayer(0)->GetUVs(Element::eDIFFUSE_TEXTURES), nullptr);
    EXPECT_EQ(mMesh->GetLayer(0)->GetLayerElementOfType(Element::eUV), nullptr);
}

TEST_F(PqxElementAccess, UVSetsByNameAcrossLayersAndTypes)
{
    KStringList lNames;
    lNames.Add("stale");
    mMesh->GetUVSetNames(lNames);
    EXPECT_EQ(lNames.GetCount(), 0);
    EXPECT_EQ(mMesh->GetUVSetCount(), 0);
    EXPECT_EQ(mMesh->FindUVSet("map1"), nullptr);

    KPqxLayerElementUV *lMap = mMesh->CreateUVSet("map1");
    ASSERT_NE(lMap, nullptr);
    EXPECT_EQ(mMesh->CreateUVSet("map1"), nullptr);
    EXPECT_EQ(mMesh->FindUVSet("map1"), lMap);
    EXPECT_EQ(mMesh->FindUVSet(KString("map1")), lMap);
    EXPECT_EQ(static_cast<const KPqxMesh *>(mMesh)->FindUVSet("map1"), lMap);
    EXPECT_EQ(mMesh->GetLayer(0)->GetLayerElementOfType(Element::eUV), lMap);

    // Every layer has a main UV element: a second set appends a layer.
    KPqxLayerElementUV *lSecond = mMesh->CreateUVSet("map2");
    ASSERT_EQ(mMesh->GetLayerCount(), 2);
    EXPECT_EQ(mMesh->GetLayer(1)->GetUVs(), lSecond);
    // UV elements of other texture types count too, in layer order, then type order.
    KPqxLayerElement *lSpecular = mMesh->GetLayer(0)->CreateLayerElementOfType(Element::eSPECULAR_TEXTURES, true);
    lSpecular->SetName("shine");
    EXPECT_EQ(mMesh->GetUVSetCount(), 3);
    EXPECT_EQ(mMesh->GetUVSet(0), lMap);
    EXPECT_EQ(mMesh->GetUVSet(1), lSpecular);
    EXPECT_EQ(mMesh->GetUVSet(2), lSecond);
    EXPECT_EQ(mMesh->GetUVSet(3), nullptr);
    // Every set has a name: a null name, taken as the empty one, finds none.
    EXPECT_EQ(mMesh->FindUVSet(static_cast<const char *>(nullptr)), nullptr);

    mMesh->GetUVSetNames(lNames);
    ASSERT_EQ(lNames.GetCount(), 3);
    EXPECT_STREQ(lNames.GetStringAt(0), "map1");
    EXPECT_STREQ(lNames.GetStringAt(1), "shine");
    EXPECT_STREQ(lNames.GetStringAt(2), "map2");
    EXPECT_EQ(lNames.GetReferenceAt(1), nullptr);

    ASSERT_TRUE(mMesh->RemoveUVSet(static_cast<KPqxLayerElementUV *>(lSpecular)));
    EXPECT_EQ(mMesh->GetLayer(0)->GetUVs(Element::eSPECULAR_TEXTURES), nullptr);
    EXPECT_FALSE(mMesh->RemoveUVSet(static_cast<KPqxLayerElementUV *>(lSpecular)));
    EXPECT_EQ(lSpecular->GetName(), "shine");
    ASSERT_TRUE(mMesh->RemoveUVSet(lMap));
    EXPECT_EQ(mMesh->GetLayer(0)->GetLayerElementOfType(Element::eUV), nullptr);
    EXPECT_EQ(mMesh->GetUVSetCount(), 1);
}

TEST_F(PqxElementAccess, CreateUVSetNamesOnlyTheLastElementMade)
{
    mMesh->CreateLayer();
    mMesh->CreateLayer();
    KPqxLayerElementUV *lMade = mMesh->CreateUVSet("both");
    ASSERT_EQ(mMesh->GetLayerCount(), 2);
    EXPECT_EQ(mMesh->GetLayer(1)->GetUVs(), lMade);
    ASSERT_NE(mMesh->GetLayer(0)->GetUVs(), nullptr);
    EXPECT_TRUE(mMesh->GetLayer(0)->GetUVs()->GetName().IsEmpty());
}

} // namespace pqx_element_access_test
