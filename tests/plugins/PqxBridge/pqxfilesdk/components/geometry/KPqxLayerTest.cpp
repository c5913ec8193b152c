// Layers: the slots and their accessors, the second reference of the main UV set, element
// creation, the name tables, copy, clearing and memory use.
#include "geometry/KPqxFileTexture.h"
#include "geometry/KPqxGeometries.h"
#include "geometry/KPqxLayer.h"
#include "geometry/KPqxLayerElements.h"

#include "../../ManagedObjects.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace pqxsdk_2012_0;
using namespace pqxsdk_2012_0::test;

namespace pqx_layer_test {

using Element = KPqxLayerElement;

class PqxLayer : public ManagedObjects
{
protected:
    PqxLayer()
        : mMesh(KPqxMesh::Create(mManager, "mesh"))
        , mLayer(mMesh->GetLayer(mMesh->CreateLayer()))
    {
    }
    std::string DataTypeOf(const Element *pElement) const { return pElement->GetDataType().GetName().BufferConst(); }
    bool IsListed(const Element *pElement) const
    {
        for (int i = 0; i < mMesh->GetElementCount(); ++i)
            if (mMesh->GetElement(i) == pElement)
                return true;
        return false;
    }

    KPqxMesh *mMesh;
    KPqxLayer *mLayer;
};

TEST_F(PqxLayer, ANewLayerAnswersNullEverywhere)
{
    ASSERT_NE(mLayer, nullptr);
    EXPECT_EQ(mLayer->GetOwner(), mMesh);
    const std::vector<const Element *> lTyped = {
        mLayer->GetNormals(),       mLayer->GetBinormals(),   mLayer->GetTangents(),     mLayer->GetMaterials(),
        mLayer->GetPolygonGroups(), mLayer->GetUVs(),         mLayer->GetVertexColors(), mLayer->GetSmoothing(),
        mLayer->GetVertexCrease(),  mLayer->GetEdgeCrease(),  mLayer->GetHole(),         mLayer->GetUserData(),
        mLayer->GetVisibility()};
    for (const Element *lElement : lTyped)
        EXPECT_EQ(lElement, nullptr);
    for (int t = -1; t <= 32; ++t) {
        EXPECT_EQ(mLayer->GetLayerElementOfType(t, false), nullptr) << t;
        EXPECT_EQ(mLayer->GetLayerElementOfType(t, true), nullptr) << t;
        EXPECT_EQ(mLayer->GetUVs(t), nullptr) << t;
        EXPECT_EQ(mLayer->GetTextures(t), nullptr) << t;
    }
    EXPECT_EQ(mLayer->GetUVElementCount(), 0);
    EXPECT_EQ(mLayer->GetUVTextureTypes().GetCount(), 0);
    EXPECT_EQ(mLayer->GetUVElements().GetCount(), 0);
}

TEST_F(PqxLayer, SlotsByTypeAndTheSecondReferenceOfTheMainUVs)
{
    auto *lUV = KPqxLayerElementUV::Create(mMesh, "");
    mLayer->SetUVs(lUV, 14);
    EXPECT_EQ(mLayer->GetLayerElementOfType(6, false), lUV);
    EXPECT_EQ(mLayer->GetLayerElementOfType(14, true), lUV);

    KPqxLayer *lOther = mMesh->GetLayer(mMesh->CreateLayer());
    auto *lLoose = KPqxLayerElementUV::Create(mMesh, "");
    lOther->SetLayerElementOfType(lLoose, 14, true);
    EXPECT_EQ(lOther->GetUVs(14), lLoose);
    EXPECT_EQ(lOther->GetLayerElementOfType(6), nullptr) << "the generic setter leaves slot 6";
    lOther->SetLayerElementOfType(lLoose, 1);
    EXPECT_EQ(lOther->GetNormals(), nullptr) << "a UV element is no normal element";

    auto *lEmissive = KPqxLayerElementTexture::Create(mMesh, "");
    mLayer->SetTextures(16, lEmissive);
    EXPECT_EQ(DataTypeOf(lEmissive), "Emissive");
    EXPECT_EQ(mLayer->GetLayerElementOfType(16, false), lEmissive);
    auto *lOutside = KPqxLayerElementTexture::Create(mMesh, "");
    mLayer->SetTextures(31, lOutside);
    EXPECT_EQ(DataTypeOf(lOutside), "LayerElementTexture");
    EXPECT_EQ(mLayer->GetTextures(31), nullptr);
    EXPECT_EQ(mLayer->GetTextures(13), nullptr);
    mLayer->SetLayerElementOfType(lOutside, 17);
    EXPECT_EQ(mLayer->GetTextures(17), lOutside);
    EXPECT_EQ(DataTypeOf(lOutside), "LayerElementTexture") << "only SetTextures names the channel";

    auto *lDiffuse = KPqxLayerElementTexture::Create(mMesh, "");
    mLayer->SetTextures(14, lDiffuse);
    EXPECT_EQ(mLayer->GetLayerElementOfType(14, false), lDiffuse);
    EXPECT_EQ(mLayer->GetLayerElementOfType(14, true), lUV);
    for (int t : {0, 31}) {
        EXPECT_EQ(mLayer->GetLayerElementOfType(t, false), nullptr);
        EXPECT_EQ(mLayer->GetLayerElementOfType(t, true), nullptr);
    }

    auto *lNormalMapUV = KPqxLayerElementUV::Create(mMesh, "");
    mLayer->SetUVs(lNormalMapUV, 23);
    EXPECT_EQ(mLayer->GetUVElementCount(), 2);
    const KPqxArray<int> lTypes = mLayer->GetUVTextureTypes();
    ASSERT_EQ(lTypes.GetCount(), 2);
    EXPECT_EQ(lTypes[0], 14);
    EXPECT_EQ(lTypes[1], 23);
    const KPqxArray<KPqxLayerElementUV *> lUVs = mLayer->GetUVElements();
    ASSERT_EQ(lUVs.GetCount(), 2);
    EXPECT_EQ(lUVs[0], lUV);
    EXPECT_EQ(lUVs[1], lNormalMapUV);
}

TEST_F(PqxLayer, CreateLayerElementOfTypeMakesTheSlotsKind)
{
    struct Case
    {
        int mType;
        bool mIsUV;
        const char *mDataType;
    };
    const Case lCases[] = {
        {1, false, "LayerElementNormal"},        {2, false, "LayerElementBinormal"},
        {3, false, "LayerElementTangent"},       {4, false, "LayerElementMaterial"},
        {5, false, "LayerElementPolygonGroup"},  {7, false, "LayerElementVertexColor"},
        {8, false, "LayerElementSmoothing"},     {9, false, "LayerElementCrease"},
        {10, true, "LayerElementCrease"},        {11, false, "LayerElementHole"},
        {13, false, "LayerElementVisibility"},   {23, true, "LayerElementUV"},
        {23, false, "LayerElementTexture"},      {30, false, "LayerElementTexture"},
    };
    for (const Case &c : lCases) {
        SCOPED_TRACE(c.mType);
        Element *lElement = mLayer->CreateLayerElementOfType(c.mType, c.mIsUV);
        ASSERT_NE(lElement, nullptr);
        EXPECT_EQ(DataTypeOf(lElement), c.mDataType);
        EXPECT_EQ(mLayer->GetLayerElementOfType(c.mType, c.mIsUV), lElement);
        EXPECT_EQ(lElement->GetOwner(), mMesh);
        EXPECT_TRUE(lElement->GetName().IsEmpty());
    }
    EXPECT_EQ(mLayer->GetUVs(14), nullptr);
    Element *lMain = mLayer->CreateLayerElementOfType(6);
    EXPECT_EQ(mLayer->GetUVs(14), lMain);
    Element *lDiffuseUV = mLayer->CreateLayerElementOfType(14, true);
    EXPECT_EQ(mLayer->GetLayerElementOfType(6), lDiffuseUV);
    EXPECT_TRUE(IsListed(lMain)) << "replaced, not destroyed";

    const int lListed = mMesh->GetElementCount();
    EXPECT_EQ(mLayer->CreateLayerElementOfType(12), nullptr);
    EXPECT_EQ(mLayer->CreateLayerElementOfType(0), nullptr);
    EXPECT_EQ(mLayer->CreateLayerElementOfType(31, true), nullptr);
    EXPECT_EQ(mMesh->GetElementCount(), lListed) << "nothing made";
}

TEST_F(PqxLayer, ASetterReplacingAnElementNeitherDestroysNorDetachesIt)
{
    auto *lFirst = KPqxLayerElementNormal::Create(mMesh, "first");
    auto *lSecond = KPqxLayerElementNormal::Create(mMesh, "second");
    mLayer->SetNormals(lFirst);
    mLayer->SetNormals(lSecond);
    EXPECT_EQ(mLayer->GetNormals(), lSecond);
    EXPECT_TRUE(IsListed(lFirst));
    EXPECT_STREQ(lFirst->GetName().BufferConst(), "first");
    lFirst->Destroy();
    EXPECT_EQ(mLayer->GetNormals(), lSecond) << "the replaced element no longer touches the layer";

    // The element ends with its slot emptied; the container ends the replaced ones.
    mLayer->SetNormals(lFirst = KPqxLayerElementNormal::Create(mMesh, ""));
    lFirst->Destroy();
    EXPECT_EQ(mLayer->GetNormals(), nullptr);
    mMesh->Destroy();
    mManager->Destroy();
    mManager = nullptr;
    EXPECT_EQ(Counts().mLive, 0);
}

TEST_F(PqxLayer, TheNameTablesAndChannelDataTypes)
{
    const std::vector<std::string> lTypes = {
        "LayerElementNormal",     "LayerElementBinormal",     "LayerElementTangent",  "LayerElementMaterial",
        "LayerElementPolygonGroup", "LayerElementUV",         "LayerElementColor",    "LayerElementSmoothing",
        "LayerElementVertexCrease", "LayerElementEdgeCrease", "LayerElementHole",     "LayerElementUserData",
        "LayerElementVisibility"};
    struct Channel
    {
        const char *mUV;
        const char *mTexture;
        const char *mDataType;
        EPqxType mValueType;
    };
    const std::vector<Channel> lChannels = {
        {"LayerElementUV", "LayerElementTexture", "Diffuse", ePqxDouble3},
        {"LayerElementDiffuseFactorUV", "LayerElementDiffuseFactorTextures", "DiffuseFactor", ePqxDouble},
        {"LayerElementEmissiveUV", "LayerElementEmissive_Textures", "Emissive", ePqxDouble3},
        {"LayerElementEmissiveFactorUV", "LayerElementEmissiveFactorTextures", "EmissiveFactor", ePqxDouble},
        {"LayerElementAmbientUV", "LayerElementAmbientTextures", "Ambient", ePqxDouble3},
        {"LayerElementAmbientFactorUV", "LayerElementAmbientFactorTextures", "AmbientFactor", ePqxDouble},
        {"LayerElementSpecularUV", "LayerElementSpecularTextures", "Specular", ePqxDouble3},
        {"LayerElementSpecularFactorUV", "LayerElementSpecularFactorTextures", "SpecularFactor", ePqxDouble},
        {"LayerElementShininessUV", "LayerElementShininessTextures", "Shininess", ePqxDouble},
        {"LayerElementNormalMapUV", "LayerElementNormalMapTextures", "NormalMap", ePqxDouble3},
        {"LayerElementBumpUV", "LayerElementBumpTextures", "Bump", ePqxDouble},
        {"LayerElementTransparentUV", "LayerElementTransparentTextures", "Transparent", ePqxDouble3},
        {"LayerElementTransparencyFactorUV", "LayerElementTransparencyFactorTextures", "TransparencyFactor", ePqxDouble},
        {"LayerElementReflectionUV", "LayerElementReflectionTextures", "Reflection", ePqxDouble3},
        {"LayerElementReflectionFactorUV", "LayerElementReflectionFactorTextures", "ReflectionFactor", ePqxDouble},
        {"LayerElementDisplacementUV", "LayerElementDisplacementTextures", "Displacement", ePqxDouble3},
        {"LayerElementVectorDisplacementUV", "LayerElementVectorDisplacementTextures", "VectorDisplacement", ePqxDouble3},
    };
    ASSERT_EQ(std::size(Element::sTypeNames), lTypes.size());
    for (size_t i = 0; i < lTypes.size(); ++i)
        EXPECT_EQ(Element::sTypeNames[i], lTypes[i]);
    ASSERT_EQ(std::size(Element::sTextureNames), lChannels.size());
    ASSERT_EQ(std::size(Element::sTextureUVNames), lChannels.size());
    for (size_t i = 0; i < lChannels.size(); ++i) {
        const int lType = 14 + int(i);
        SCOPED_TRACE(lType);
        EXPECT_STREQ(Element::sTextureUVNames[i], lChannels[i].mUV);
        EXPECT_STREQ(Element::sTextureNames[i], lChannels[i].mTexture);
        const KPqxDataType lDataType = KPqxLayer::GetTextureChannelDataType(lType);
        EXPECT_STREQ(lDataType.GetName().BufferConst(), lChannels[i].mDataType);
        EXPECT_EQ(lDataType.GetType(), lChannels[i].mValueType);
    }
    EXPECT_FALSE(KPqxLayer::GetTextureChannelDataType(13).Valid());
    EXPECT_FALSE(KPqxLayer::GetTextureChannelDataType(31).Valid());
}

/// The values of an element's arrays, as bytes, with its modes and name.
std::string Fingerprint(const Element *pElement)
{
    std::string lText = std::string(pElement->GetName().BufferConst()) + "|" + std::to_string(pElement->GetMappingMode()) +
                        "|" + std::to_string(pElement->GetReferenceMode()) + "|";
    for (const KPqxLayerElementArray *lArray : {static_cast<const KPqxLayerElementArray *>(&pElement->GetDirectArray()),
                                                 static_cast<const KPqxLayerElementArray *>(&pElement->GetIndexArray())}) {
        const KPqxLayerElementArrayStorage *lStorage = lArray->GetStorage();
        for (int i = 0; i < lStorage->GetCount(); ++i)
            lText.append(static_cast<const char *>(lStorage->GetItem(i)), lStorage->GetItemSize());
        lText += "|";
    }
    return lText;
}

TEST_F(PqxLayer, CopyMakesNewElementsWithTheSameValues)
{
    KPqxTexture *lTexture = KPqxFileTexture::Create(mManager, "diffuse");
    auto *lMain = KPqxLayerElementUV::Create(mMesh, "main");
    lMain->SetMappingMode(Element::eBY_POLYGON_VERTEX);
    lMain->SetReferenceMode(Element::eINDEX_TO_DIRECT);
    lMain->GetDirectArray().Add(KPqxVector2(0.25, 0.5));
    lMain->GetDirectArray().Add(KPqxVector2(1, 0));
    for (int i : {1, 0, 1})
        lMain->GetIndexArray().Add(i);
    mLayer->SetUVs(lMain, 14);
    auto *lNormalMap = KPqxLayerElementUV::Create(mMesh, "bumps");
    lNormalMap->GetDirectArray().Add(KPqxVector2(3, 4));
    mLayer->SetUVs(lNormalMap, 23);
    auto *lDiffuse = KPqxLayerElementTexture::Create(mMesh, "paint");
    lDiffuse->GetDirectArray().Add(lTexture);
    lDiffuse->GetIndexArray().Add(0);
    lDiffuse->SetMappingMode(Element::eALL_SAME);
    lDiffuse->SetBlendMode(3);
    lDiffuse->SetAlpha(0.5);
    mLayer->SetTextures(14, lDiffuse);
    auto *lNormals = static_cast<KPqxLayerElementNormal *>(mLayer->CreateLayerElementOfType(1));
    lNormals->GetDirectArray().Add(KPqxVector4(0, 0, 1, 0));
    KPqxArray<KPqxDataType> lColumnTypes;
    lColumnTypes.Add(DTInteger);
    KPqxArray<const char *> lColumnNames;
    lColumnNames.Add("weight");
    auto *lUserData = KPqxLayerElementUserData::Create(mMesh, "extra", 9, lColumnTypes, lColumnNames);
    static_cast<KPqxLayerElementArrayTemplate<int> *>(lUserData->GetDirectArrayVoid(0))->Add(42);
    mLayer->SetUserData(lUserData);

    KPqxMesh *lOther = KPqxMesh::Create(mManager, "other");
    KPqxLayer *lCopy = lOther->GetLayer(lOther->CreateLayer());
    lCopy->Copy(*mLayer);

    for (int t = 1; t <= 30; ++t)
        for (bool lIsUV : {false, true}) {
            const Element *lFrom = mLayer->GetLayerElementOfType(t, lIsUV);
            const Element *lTo = lCopy->GetLayerElementOfType(t, lIsUV);
            SCOPED_TRACE(std::to_string(t) + (lIsUV ? " uv" : ""));
            ASSERT_EQ(lFrom == nullptr, lTo == nullptr);
            if (!lFrom)
                continue;
            EXPECT_NE(lFrom, lTo);
            EXPECT_EQ(lTo->GetOwner(), lOther);
            if (t != 12) {
                EXPECT_EQ(Fingerprint(lTo), Fingerprint(lFrom));
            }
        }
    EXPECT_EQ(lCopy->GetLayerElementOfType(6), lCopy->GetUVs(14));
    EXPECT_EQ(DataTypeOf(lCopy->GetTextures(14)), "LayerElementTexture") << "the source's is Diffuse";
    EXPECT_EQ(lCopy->GetTextures(14)->GetBlendMode(), 3);
    EXPECT_EQ(lCopy->GetTextures(14)->GetAlpha(), 0.5);
    KPqxLayerElementUserData *lCloned = lCopy->GetUserData();
    EXPECT_STREQ(lCloned->GetName().BufferConst(), "extra");
    EXPECT_EQ(lCloned->GetId(), 9);
    EXPECT_STREQ(lCloned->GetDataName(0).BufferConst(), "weight");
    EXPECT_EQ(static_cast<KPqxLayerElementArrayTemplate<int> *>(lCloned->GetDirectArrayVoid(0))->GetAt(0), 42);

    // Copying again replaces the copies; clearing ends them all, the shared UV slot once.
    lCopy->Copy(*mLayer);
    EXPECT_EQ(lOther->GetElementCount(), 5) << "normals, user data, two UV sets and a texture element";
    lCopy->Clear();
    EXPECT_EQ(lOther->GetElementCount(), 0);
    EXPECT_EQ(lCopy->GetLayerElementOfType(6), nullptr);
}

TEST_F(PqxLayer, MemoryUsageCountsEveryOccupiedSlot)
{
    EXPECT_EQ(mLayer->MemoryUsage(), int(sizeof(KPqxLayer)));
    auto *lNormals = static_cast<KPqxLayerElementNormal *>(mLayer->CreateLayerElementOfType(1));
    lNormals->GetDirectArray().SetCount(3);
    auto *lUV = static_cast<KPqxLayerElementUV *>(mLayer->CreateLayerElementOfType(14, true));
    lUV->GetDirectArray().SetCount(2);
    EXPECT_EQ(mLayer->MemoryUsage(), int(sizeof(KPqxLayer)) + 3 * 32 + 2 * 2 * 16) << "slot 6 counts too";
}

} // namespace pqx_layer_test
