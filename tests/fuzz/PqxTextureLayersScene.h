// One mesh node built from bytes for the texture layer converter's fuzz target and its seeds:
// the polygon count, Phong materials, a material element, a pool of file and layered textures
// (a stack may hold itself), texture elements of types 14 to 30 with any modes, textures and
// indices, and named or unnamed UV elements. Bytes past the end read as 0.
#pragma once

#include "PqxMeshConvertBytes.h"

#include "core/documents/KPqxScene.h"
#include "core/manager/KPqxSdkManager.h"
#include "geometry/KPqxFileTexture.h"
#include "geometry/KPqxLayer.h"
#include "geometry/KPqxLayerElements.h"
#include "geometry/KPqxMaterials.h"
#include "geometry/KPqxMesh.h"
#include "geometry/KPqxTextures.h"
#include "geometryconversion/KPqxTextureLayerConverterItems.h"
#include "scene/KPqxNode.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace fuzz {

/// The byte layout, in order:
///   polygons (mod 64), materials (mod 4), material flags (bit 0 an element on layer 0, bit 1
///   one on layer 1 too, bit 2 all same, bit 3 direct references), index count (mod 65) and
///   that many signed indices;
///   textures (mod 9), each a kind byte (bit 0 layered, bits 1-2 the UV set name), and for a
///   layered one a source count (mod 4) with that many pool positions and blend modes;
///   texture elements (mod 7), each layer (mod 4), type (14 + mod 17), mapping (mod 6),
///   reference (mod 3), signed blend mode, direct count (mod 5) with pool positions (255 for
///   none), index count (mod 65) with signed indices;
///   UV elements (mod 5), each layer (mod 4), type (14 + mod 17), name (mod 4).
inline pqxsdk_2012_0::KPqxScene *BuildPqxTextureLayerScene(pqxsdk_2012_0::KPqxSdkManager *pManager,
                                                          const uint8_t *pData, size_t pSize)
{
    using namespace pqxsdk_2012_0;
    static const char *const cNames[] = {"", "uvA", "uvB", "UVSet0"};
    pqxsdk_2012_0::fuzz::PqxMeshConvertReader lBytes(pData, pSize);
    auto lBelow = [&lBytes](int pLimit) { return lBytes.Byte() % pLimit; };
    KPqxScene *lScene = KPqxScene::Create(pManager, "scene");
    const int lPolygons = lBelow(64);
    KPqxMesh *lMesh = KPqxMesh::Create(lScene, "mesh");
    lMesh->InitControlPoints(2 * lPolygons + 2);
    for (int p = 0; p < lPolygons; ++p) {
        lMesh->BeginPolygon();
        for (const int lCorner : {2 * p, 2 * p + 2, 2 * p + 3, 2 * p + 1})
            lMesh->AddPolygon(lCorner);
        lMesh->EndPolygon();
    }
    KPqxNode *lNode = KPqxNode::Create(lScene, "node");
    lScene->GetRootNode()->AddChild(lNode);
    lNode->SetNodeAttribute(lMesh);
    auto lLayer = [&](int pIndex) {
        while (lMesh->GetLayerCount() <= pIndex)
            lMesh->CreateLayer();
        return lMesh->GetLayer(pIndex);
    };

    for (int m = lBelow(4); m > 0; --m)
        lNode->AddMaterial(KPqxSurfacePhong::Create(lScene, ("phong" + std::to_string(m)).c_str()));
    const int lFlags = lBytes.Byte();
    std::vector<int> lIndices(size_t(lBelow(65)));
    for (int &lIndex : lIndices)
        lIndex = lBytes.Signed();
    for (int l = 0; l < 2; ++l) {
        if ((lFlags & (1 << l)) == 0)
            continue;
        auto *lElement = KPqxLayerElementMaterial::Create(lMesh, "");
        lElement->SetMappingMode(lFlags & 4 ? KPqxLayerElement::eALL_SAME : KPqxLayerElement::eBY_POLYGON);
        lElement->SetReferenceMode(lFlags & 8 ? KPqxLayerElement::eDIRECT : KPqxLayerElement::eINDEX_TO_DIRECT);
        KPqxWriteIndexItems(*lElement, lIndices);
        lLayer(l)->SetMaterials(lElement);
    }

    std::vector<KPqxTexture *> lPool;
    std::vector<int> lKinds;
    for (int t = lBelow(9); t > 0; --t) {
        const int lKind = lBytes.Byte();
        const std::string lName = "texture" + std::to_string(t);
        KPqxTexture *lTexture = nullptr;
        if (lKind & 1)
            lTexture = KPqxLayeredTexture::Create(lScene, lName.c_str());
        else
            lTexture = KPqxFileTexture::Create(lScene, lName.c_str());
        lTexture->UVSet.Set(KString(cNames[(lKind >> 1) & 3]));
        lPool.push_back(lTexture);
        lKinds.push_back(lKind);
    }
    // Stacks are filled once every texture exists, so that one may hold itself or a later one.
    for (size_t t = 0; t < lPool.size(); ++t) {
        auto *lStack = KPqxCast<KPqxLayeredTexture>(lPool[t]);
        if (!lStack)
            continue;
        for (int s = lBelow(4); s > 0 && !lPool.empty(); --s) {
            KPqxTexture *lSource = lPool[size_t(lBelow(int(lPool.size())))];
            if (lSource != lStack)
                lStack->RootProperty.ConnectSrcObject(lSource);
            lStack->SetTextureBlendMode(lStack->GetLayerRecordCount() - 1, lBytes.Signed());
        }
    }

    for (int e = lBelow(7); e > 0; --e) {
        KPqxLayer *lTarget = lLayer(lBelow(4));
        const int lType = KPqxLayerElement::eTEXTURE_FIRST + lBelow(17);
        auto *lElement = KPqxLayerElementTexture::Create(lMesh, "");
        lElement->SetMappingMode(lBelow(6));
        lElement->SetReferenceMode(lBelow(3));
        lElement->SetBlendMode(lBytes.Signed());
        std::vector<void *> lDirect(size_t(lBelow(5)));
        for (void *&lItem : lDirect) {
            const int lAt = lBytes.Byte();
            lItem = lAt < int(lPool.size()) ? lPool[size_t(lAt)] : nullptr;
        }
        KPqxWriteObjectItems(lElement->GetDirectArray(), lDirect);
        std::vector<int> lTextureIndices(size_t(lBelow(65)));
        for (int &lIndex : lTextureIndices)
            lIndex = lBytes.Signed();
        KPqxWriteIndexItems(*lElement, lTextureIndices);
        lTarget->SetTextures(lType, lElement);
    }
    for (int u = lBelow(5); u > 0; --u) {
        KPqxLayer *lTarget = lLayer(lBelow(4));
        const int lType = KPqxLayerElement::eTEXTURE_FIRST + lBelow(17);
        auto *lElement = KPqxLayerElementUV::Create(lMesh, cNames[lBelow(4)]);
        lElement->SetMappingMode(KPqxLayerElement::eBY_VERTICE);
        lElement->GetDirectArray().Add(KPqxVector2(0.5, 0.5));
        lTarget->SetUVs(lElement, lType);
    }
    return lScene;
}

} // namespace fuzz
