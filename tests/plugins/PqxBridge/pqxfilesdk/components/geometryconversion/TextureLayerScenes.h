#pragma once
// Scenes for the texture layer converter's tests: a node holding a strip of quads, Phong
// materials, file and layered textures on channels, and material, texture and UV elements
// written from plain lists.
#include "core/documents/KPqxScene.h"
#include "geometry/KPqxFileTexture.h"
#include "geometry/KPqxLayer.h"
#include "geometry/KPqxLayerElements.h"
#include "geometry/KPqxMaterials.h"
#include "geometry/KPqxMesh.h"
#include "geometry/KPqxTextures.h"
#include "geometryconversion/KPqxTextureLayerConverter.h"
#include "geometryconversion/KPqxTextureLayerConverterItems.h"
#include "scene/KPqxNode.h"

#include "../../ManagedObjects.h"
#include "support/pqx/PqxTestScenes.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace pqxsdk_2012_0::test {

/// A texture of a stack with the blend mode recorded for it.
using StackEntry = std::pair<KPqxTexture *, int>;

/// A row of a table of conversions: what it builds, the result expected and what it checks.
struct TextureLayerCase
{
    const char *mName;
    std::function<void()> mBuild;
    bool mResult;
    std::function<void()> mCheck;
};

class TextureLayerFixture : public ManagedObjects
{
protected:
    TextureLayerFixture()
        : mScene(KPqxScene::Create(mManager, "scene"))
    {
    }

    /// A node of the name holding a strip of the count of quads (no layer yet).
    KPqxNode *AddStripNode(const char *pName, int pPolygons)
    {
        std::vector<KPqxVector4> lPoints;
        std::vector<std::vector<int>> lPolygons;
        for (int i = 0; i <= pPolygons; ++i) {
            lPoints.emplace_back(double(i), 0.0, 0.0);
            lPoints.emplace_back(double(i), 1.0, 0.0);
        }
        for (int i = 0; i < pPolygons; ++i)
            lPolygons.push_back({2 * i, 2 * i + 2, 2 * i + 3, 2 * i + 1});
        KPqxMesh *lMesh = PqxMeshFromPolygons(mScene, lPoints, lPolygons, (std::string(pName) + "Mesh").c_str());
        KPqxNode *lNode = PqxSceneAddNode(*mScene, nullptr, pName);
        lNode->SetNodeAttribute(lMesh);
        return lNode;
    }
    KPqxSurfacePhong *AddPhong(const char *pName) { return KPqxSurfacePhong::Create(mScene, pName); }
    KPqxFileTexture *AddFileTexture(const char *pName, const char *pUVSet = "")
    {
        KPqxFileTexture *lTexture = KPqxFileTexture::Create(mScene, pName);
        lTexture->UVSet.Set(KString(pUVSet));
        return lTexture;
    }
    KPqxLayeredTexture *AddStack(const char *pName, const std::vector<StackEntry> &pEntries)
    {
        KPqxLayeredTexture *lStack = KPqxLayeredTexture::Create(mScene, pName);
        for (size_t i = 0; i < pEntries.size(); ++i) {
            lStack->RootProperty.ConnectSrcObject(pEntries[i].first);
            lStack->SetTextureBlendMode(int(i), pEntries[i].second);
        }
        return lStack;
    }
    static void PutOnChannel(KPqxSurfaceMaterial *pMaterial, const char *pChannel, KPqxTexture *pTexture)
    {
        pMaterial->FindProperty(pChannel, true).ConnectSrcObject(pTexture);
    }
    static int ChannelTextureCount(const KPqxSurfaceMaterial *pMaterial, const char *pChannel)
    {
        return pMaterial->FindProperty(pChannel, true).GetSrcObjectCount<KPqxTexture>();
    }
    static KPqxTexture *ChannelTexture(const KPqxSurfaceMaterial *pMaterial, const char *pChannel)
    {
        return pMaterial->FindProperty(pChannel, true).GetSrcObject<KPqxTexture>(0);
    }

    static KPqxLayer *LayerOf(KPqxNode *pNode, int pLayer)
    {
        KPqxMesh *lMesh = pNode->GetMesh();
        while (lMesh->GetLayerCount() <= pLayer)
            lMesh->CreateLayer();
        return lMesh->GetLayer(pLayer);
    }
    /// The materials join the node; the element on the layer is index-to-direct with the
    /// indices and the mapping.
    static KPqxLayerElementMaterial *SetMaterials(KPqxNode *pNode, const std::vector<KPqxSurfaceMaterial *> &pMaterials,
                                                  const std::vector<int> &pIndices,
                                                  int pMapping = KPqxLayerElement::eBY_POLYGON, int pLayer = 0)
    {
        for (KPqxSurfaceMaterial *lMaterial : pMaterials)
            pNode->AddMaterial(lMaterial);
        auto *lElement = KPqxLayerElementMaterial::Create(pNode->GetMesh(), "");
        lElement->SetReferenceMode(KPqxLayerElement::eINDEX_TO_DIRECT);
        lElement->SetMappingMode(pMapping);
        KPqxWriteIndexItems(*lElement, pIndices);
        LayerOf(pNode, pLayer)->SetMaterials(lElement);
        return lElement;
    }
    static KPqxLayerElementTexture *SetTextures(KPqxNode *pNode, int pLayer, int pType,
                                                const std::vector<KPqxTexture *> &pTextures,
                                                const std::vector<int> &pIndices, int pBlendMode = 5,
                                                int pMapping = KPqxLayerElement::eBY_POLYGON)
    {
        auto *lElement = KPqxLayerElementTexture::Create(pNode->GetMesh(), "");
        lElement->SetReferenceMode(KPqxLayerElement::eINDEX_TO_DIRECT);
        lElement->SetMappingMode(pMapping);
        lElement->SetBlendMode(pBlendMode);
        KPqxWriteObjectItems(lElement->GetDirectArray(), std::vector<void *>(pTextures.begin(), pTextures.end()));
        KPqxWriteIndexItems(*lElement, pIndices);
        LayerOf(pNode, pLayer)->SetTextures(pType, lElement);
        return lElement;
    }
    /// A UV set of two coordinates mapped by control point.
    static KPqxLayerElementUV *SetUVSet(KPqxNode *pNode, int pLayer, int pType, const char *pName)
    {
        auto *lElement = KPqxLayerElementUV::Create(pNode->GetMesh(), pName);
        lElement->SetMappingMode(KPqxLayerElement::eBY_VERTICE);
        lElement->SetReferenceMode(KPqxLayerElement::eDIRECT);
        lElement->GetDirectArray().Add(KPqxVector2(0.25, 0.5));
        lElement->GetDirectArray().Add(KPqxVector2(0.75, 1.0));
        LayerOf(pNode, pLayer)->SetUVs(lElement, pType);
        return lElement;
    }

    static std::vector<int> Indices(const KPqxLayerElement *pElement)
    {
        return pElement ? KPqxReadIndexItems(*pElement) : std::vector<int>{};
    }
    static std::vector<void *> Items(const KPqxLayerElement *pElement)
    {
        return pElement ? KPqxReadObjectItems(pElement->GetDirectArray()) : std::vector<void *>{};
    }
    /// Whether some layer of the node's mesh holds a texture element.
    static bool AnyTextureElement(KPqxNode *pNode)
    {
        return KPqxTextureLayerConverter::HasTextureElements(pNode->GetMesh());
    }
    /// The plain textures and modes a channel shows: a stack flattened, a texture alone with 5.
    static std::vector<StackEntry> Shown(const KPqxSurfaceMaterial *pMaterial, const char *pChannel)
    {
        std::vector<StackEntry> lShown;
        const KPqxProperty lProperty = pMaterial->FindProperty(pChannel, true);
        KPqxArray<KPqxTextureLayerConverter::TextureWithMode> lList;
        if (const auto *lStack = lProperty.GetSrcObject<KPqxLayeredTexture>(0))
            KPqxTextureLayerConverter::FlattenLayeredTexture(lStack, lList);
        else if (KPqxTexture *lTexture = lProperty.GetSrcObject<KPqxTexture>(0))
            lList.Add({lTexture, 5});
        for (int i = 0; i < lList.GetCount(); ++i)
            lShown.emplace_back(lList[i].mTexture, lList[i].mBlendMode);
        return lShown;
    }

    /// Each row in a scene of its own: built, converted, its result and checks expected, and
    /// for a row that succeeds the checks every successful conversion must pass.
    void RunTextureLayerCases(const std::vector<TextureLayerCase> &pCases,
                              bool (KPqxTextureLayerConverter::*pConvert)(KPqxScene *),
                              const std::function<void()> &pAfterSuccess)
    {
        for (const TextureLayerCase &lCase : pCases) {
            SCOPED_TRACE(lCase.mName);
            mScene = KPqxScene::Create(mManager, lCase.mName);
            lCase.mBuild();
            KPqxTextureLayerConverter lConverter(mManager);
            EXPECT_EQ((lConverter.*pConvert)(mScene), lCase.mResult);
            lCase.mCheck();
            if (lCase.mResult)
                pAfterSuccess();
        }
    }

    KPqxScene *mScene;
};

} // namespace pqxsdk_2012_0::test
