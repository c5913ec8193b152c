// The three cases of materials and paint layers: every material class exported as a Phong with
// the standard material's colours, a channel of two paint layers exported as a layered texture
// of two file textures, and the size and format of a flattened stack of five layers.
#include "PqxTestAssert.h"
#include "PqxTestCases.h"
#include "PqxTestHolders.h"
#include "PqxTestMaterials.h"
#include "TestTextureChannelExporter.h"

#include "Exporters/MaterialExporter.h"
#include "Exporters/PqxExportOptions.h"

#include "Attribute.h"
#include "AxisAlignedBoundingBox.h"
#include "ClassDesc.h"
#include "Image.h"
#include "Kernel.h"
#include "Layer.h"
#include "LayerContainer.h"
#include "Material.h"
#include "TexturePool.h"
#include "Vector.h"

#include "core/documents/KPqxScene.h"
#include "geometry/KPqxFileTexture.h"
#include "geometry/KPqxMaterials.h"
#include "geometry/KPqxTextures.h"

#include <vector>

namespace kalvex::pqxselftest {

namespace {

using pqxsdk_2012_0::KPqxFileTexture;
using pqxsdk_2012_0::KPqxScene;
using pqxsdk_2012_0::KPqxSdkManager;
using pqxsdk_2012_0::KString;

/// The unit UV tile every case works in.
AxisAlignedBoundingBox UnitUVBox()
{
    return AxisAlignedBoundingBox(Vector(0.0f, 0.0f, 0.0f), Vector(1.0f, 1.0f, 1.0f));
}

/// An SDK manager with one scene and export options that target it, ended in the order
/// options, scene, manager.
struct MaterialCaseScene
{
    MaterialCaseScene() { m_cOptions.m_pScene = m_pScene.get(); }

    PqxHeldSdkManager m_pManager{KPqxSdkManager::Create()};
    PqxHeldSdkObject<KPqxScene> m_pScene{KPqxScene::Create(m_pManager.get(), "")};
    PqxExportOptions m_cOptions;
};

void SetAttributeText(Material &cMaterial, const char *pID, const char *pText)
{
    if (Attribute *pAttribute = cMaterial.AttributeByID(QLatin1String(pID)))
        pAttribute->SetFromString(QLatin1String(pText), 1);
}

/// A new layer on top of the channel's stack with the blank-image file name and the name; null
/// when the channel gives no paint layer.
TexturePool *AddNamedLayer(LayerContainer &cChannel, const char *pFileName, const char *pName)
{
    Layer *pLayer = cChannel.CreateLayer();
    auto *pPool = dynamic_cast<TexturePool *>(pLayer);
    if (!pPool)
        return nullptr;
    pPool->SetFileName(QLatin1String(pFileName));
    pLayer->SetName(QLatin1String(pName));
    return pPool;
}

/// The channel's base layer, given the blank-image file name and the name.
Layer *NameBaseLayer(LayerContainer &cChannel, const char *pFileName, const char *pName)
{
    Layer *pBase = cChannel.Layer(0);
    if (auto *pPool = dynamic_cast<TexturePool *>(pBase))
    {
        pPool->SetFileName(QLatin1String(pFileName));
        pBase->SetName(QLatin1String(pName));
    }
    return pBase;
}

/// Texture channel 0 of the material shown (render mode 1), as a layer stack; null without one.
LayerContainer *ShownLayerChannel(Material &cMaterial)
{
    TexturePool *pChannel = cMaterial.Texture(0);
    if (!pChannel)
        return nullptr;
    pChannel->SetRenderMode(1);
    return dynamic_cast<LayerContainer *>(pChannel);
}

/// Runs the body with an instance of each material class in turn; the standard material's
/// instance goes to the body, the others are only made and deleted.
template <class Body>
void ForStandardMaterialInstance(Body fBody)
{
    ForEachMaterialClass([&](const ClassDesc &cClass) {
        PqxHeldNode<Material> pMaterial(CreateMaterialOf(cClass));
        if (pMaterial && IsStandardMaterialClass(cClass))
            fBody(*pMaterial.get());
    });
}

} // namespace

void ExportMaterialCase()
{
    MaterialCaseScene cScene;
    ForEachMaterialClass([&](const ClassDesc &cClass) {
        PqxHeldNode<Material> pMaterial(CreateMaterialOf(cClass));
        const bool bStandard = IsStandardMaterialClass(cClass);
        if (bStandard && pMaterial)
        {
            SetAttributeText(*pMaterial.get(), "Specular", "C 1.0 2.0 3.0");
            SetAttributeText(*pMaterial.get(), "Diffuse", "C 4.0 5.0 6.0");
            SetAttributeText(*pMaterial.get(), "reflectivity", "123");
        }
        MaterialExporter cExporter;
        MaterialPlacement cPlacement;
        cPlacement.m_cArea = UnitUVBox();
        const auto *pF = pqxsdk_2012_0::KPqxCast<pqxsdk_2012_0::KPqxSurfacePhong>(
            pMaterial ? cExporter.ExportMaterial(pMaterial.get(), &cScene.m_cOptions, cPlacement, nullptr) : nullptr);
        PQX_TEST_ASSERT(pF != nullptr, "pF != 0");
        if (!bStandard)
            return;
        const pqxsdk_2012_0::pqxDouble3 cSpecular{{1.0, 2.0, 3.0}}, cDiffuse{{4.0, 5.0, 6.0}};
        PQX_TEST_ASSERT(pF->GetSpecularColor().Get() == cSpecular,
                        "pF->GetSpecularColor().Get() == pqxDouble3( 1.0, 2.0, 3.0 )");
        PQX_TEST_ASSERT(pF->GetDiffuseColor().Get() == cDiffuse,
                        "pF->GetDiffuseColor().Get() == pqxDouble3( 4.0, 5.0, 6.0 )");
        PQX_TEST_ASSERT(pF->GetReflectionFactor().Get() == 123.0, "pF->GetReflectionFactor().Get() == 123");
    });
}

void ExportTextureLayerCase()
{
    MaterialCaseScene cScene;
    ForStandardMaterialInstance([&](Material &cMaterial) {
        LayerContainer *pChannel = ShownLayerChannel(cMaterial);
        if (!pChannel)
            return;
        const AxisAlignedBoundingBox cBox = UnitUVBox();
        if (TexturePool *pTop = AddNamedLayer(*pChannel, "<1024,black,transparent,8,png>", "TestLayer"))
            pChannel->SetActiveLayer(dynamic_cast<Layer *>(pTop));
        dynamic_cast<TexturePool *>(pChannel)->Tile(cBox, true);
        NameBaseLayer(*pChannel, "<1024,black,transparent,8,png>", "BaseLayer");

        // The exporter keeps its textures per UV tile: `Export` opens the tile's entry and
        // exports the channel into it.
        TextureChannelExporter cExporter;
        cExporter.SetArea(cBox);
        const auto *pPqxLT = pqxsdk_2012_0::KPqxCast<pqxsdk_2012_0::KPqxLayeredTexture>(
            cExporter.Export(dynamic_cast<Node *>(pChannel), &cScene.m_cOptions));
        PQX_TEST_ASSERT(pPqxLT, "pPqxLT");
        const pqxsdk_2012_0::KPqxProperty &cSources = pPqxLT->GetRootProperty();
        PQX_TEST_ASSERT(cSources.GetSrcObjectCount<KPqxFileTexture>() == 2,
                        "pPqxLT->GetSrcObjectCount( PQX_TYPE(KPqxFileTexture) ) == 2");
        Kernel()->Log(QString::fromUtf8(cSources.GetSrcObject<KPqxFileTexture>(1)->GetName()) + QLatin1Char('\n'));
        PQX_TEST_ASSERT(KString("Default_TestLayer") == cSources.GetSrcObject<KPqxFileTexture>(1)->GetName(),
                        "KString(\"Default_TestLayer\" ) == pPqxLT->GetSrcObject( PQX_TYPE(KPqxFileTexture), 1 )->GetName()");
        PQX_TEST_ASSERT(KString("Default_BaseLayer") == cSources.GetSrcObject<KPqxFileTexture>(0)->GetName(),
                        "KString(\"Default_BaseLayer\" ) == pPqxLT->GetSrcObject( PQX_TYPE(KPqxFileTexture), 0 )->GetName()");
    });
}

void ExportFlattenedTextureLayerCase()
{
    MaterialCaseScene cScene;
    ForStandardMaterialInstance([&](Material &cMaterial) {
        LayerContainer *pChannel = ShownLayerChannel(cMaterial);
        if (!pChannel)
            return;
        std::vector<Layer *> aLayers;
        const char *const aStack[][2] = {{"TestLayer1", "<1024,black,transparent,8,png>"},
                                         {"TestLayer2", "<2048,black,transparent,16,tif>"},
                                         {"TestLayer3", "<512,black,transparent,32,exr>"},
                                         {"TestLayer4", "<4096,black,transparent,8,png>"}};
        for (const auto &aLayer : aStack)
            if (TexturePool *pPool = AddNamedLayer(*pChannel, aLayer[1], aLayer[0]))
                aLayers.push_back(dynamic_cast<Layer *>(pPool));
        aLayers.push_back(NameBaseLayer(*pChannel, "<64,black,transparent,8,png>", "Background"));

        TestTextureChannelExporter cExporter;
        const AxisAlignedBoundingBox cBox = UnitUVBox();
        const TextureChannelExporterBase::FlattenFormat cFormat = TextureChannelExporterBase::LayerTileInfo(aLayers, cBox);
        const unsigned iWidth = cFormat.m_iWidth, iHeight = cFormat.m_iHeight;
        const int iFormat = cFormat.m_iFormat;
        const QString &sFileFmt = cFormat.m_sExtension;
        PQX_TEST_ASSERT(iWidth == 4096, "iWidth == 4096");
        PQX_TEST_ASSERT(iHeight == 4096, "iHeight == 4096");
        PQX_TEST_ASSERT(iFormat == int(Image::e32float), "iFormat == Image::e32float");
        PQX_TEST_ASSERT(sFileFmt == QLatin1String("exr"), "sFileFmt == \"exr\"");
        // The exporter composites at its current tile only: the unit tile.
        cExporter.SetArea(cBox);
        const std::unique_ptr<Image> pFlattened = cExporter.FlattenLayers(aLayers, cScene.m_cOptions, cBox);
        PQX_TEST_ASSERT(pFlattened, "pFlattened");
    });
}

} // namespace kalvex::pqxselftest
