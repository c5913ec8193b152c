#pragma once
// What the material and channel export tests share: an export context over an SDK scene, paint
// channels of real paint layers (tiles not live) in a test material, and a channel exporter
// whose file textures are named after their pools and which records what it was asked.
#include "PqxExportFixture.h"

#include "PqxBridge/Exporters/MaterialExporterBase.h"
#include "PqxBridge/Exporters/TextureChannelExporterBase.h"

#include "Stratasheet/TextureChannel.h"
#include "Stratasheet/TextureSet.h"
#include "texture/KalvexTexturePool.h"

#include "ClassDesc.h"
#include "Image.h"
#include "ImageStore/ImageStore.h"
#include "Kernel.h"
#include "Layer.h"
#include "Material.h"
#include "Texture.h"
#include "TexturePool.h"
#include "support/paint/PaintTestMaterial.h"

#include "core/manager/KPqxSdkManager.h"
#include "geometry/KPqxFileTexture.h"
#include "geometry/KPqxTextures.h"

#include <QtCore/QSet>
#include <QtCore/QStringList>

#include <map>
#include <memory>
#include <vector>

namespace kalvex::test {

/// Registers the paint and image classes this program links but never names otherwise.
inline void KeepChannelExportClasses()
{
    [[maybe_unused]] const ClassDesc *volatile pImage = ImageStore::StaticClass();
    [[maybe_unused]] const ClassDesc *volatile pPool = KalvexTexturePool::StaticClass();
    [[maybe_unused]] const ClassDesc *volatile pChannel = TextureChannel::StaticClass();
}

/// The unit tile at (u, v).
inline AxisAlignedBoundingBox ChannelExportCell(int u, int v)
{
    return AxisAlignedBoundingBox(Vector(float(u), float(v), 0.0f), Vector(float(u) + 1.0f, float(v) + 1.0f, 1.0f));
}

/// A tile that only tells its size and format.
class SizedTestTile : public kalvex::Texture
{
public:
    SizedTestTile(unsigned iSize, enum Image::Format eFormat) : m_iSize(iSize), m_eFormat(eFormat) {}
    unsigned Width() const override { return m_iSize; }
    unsigned Height() const override { return m_iSize; }
    enum Image::Format Format() override { return m_eFormat; }
    void SetLocation(unsigned) override {}

private:
    unsigned m_iSize;
    enum Image::Format m_eFormat;
};

/// A paint layer of one such tile and a file name.
class SizedTestLayer : public Layer, public TexturePool
{
public:
    SizedTestLayer(unsigned iSize, int iFormat, const QString &sFile)
        : m_cTile(iSize, static_cast<enum Image::Format>(iFormat)), m_sFile(sFile)
    {
    }
    const ClassDesc *RuntimeClass() const override { return TexturePool::StaticClass(); }
    QString Name() override { return Node::Name(); }
    void SetName(const QString &sName) override { Node::SetName(sName); }
    using TexturePool::Tile;
    kalvex::Texture *Tile(const AxisAlignedBoundingBox &, bool) override { return &m_cTile; }
    const QString &FileName() const override { return m_sFile; }

private:
    SizedTestTile m_cTile;
    QString m_sFile;
};

/// One call of `FlattenLayers`: the names of the layers and the tile's area.
struct FlattenCall
{
    QStringList m_aLayers;
    AxisAlignedBoundingBox m_cArea;
};

/// One pool handed to `ExportPoolTexture`.
struct ExportedPool
{
    QString m_sName;
};

/// Textures per output name at one placement; the primary texture is the first name's. File
/// textures are named after their pools; pools named in m_aRefused give none. Flattening
/// answers a 2 × 2 image per tile while m_bFlattenImages is set.
class RecordingChannelExporter : public TextureChannelExporterBase
{
public:
    pqxsdk_2012_0::KPqxObject *Export(Node *pChannel, PqxExportOptions *pContext) override
    {
        m_aFlattenSeen.push_back(Flatten());
        if (!m_bExported && pContext)
        {
            m_bExported = true;
            ExportChannel(pChannel, *pContext);
        }
        return m_aTextures.empty() ? nullptr : m_aTextures.begin()->second;
    }
    pqxsdk_2012_0::KPqxTexture *Texture(const QString &sName) override
    {
        const auto it = m_aTextures.find(sName);
        return it == m_aTextures.end() ? nullptr : it->second;
    }
    void SetTexture(const QString &sName, pqxsdk_2012_0::KPqxTexture *pTexture) override { m_aTextures[sName] = pTexture; }
    pqxsdk_2012_0::KPqxFileTexture *ExportPoolTexture(TexturePool *, TexturePool *pPool, PqxExportOptions &cContext) override
    {
        const QString sName = pPool->Name();
        m_aPools.push_back({sName});
        if (m_aRefused.contains(sName) || !cContext.m_pScene)
            return nullptr;
        return pqxsdk_2012_0::KPqxFileTexture::Create(cContext.m_pScene, sName.toUtf8().constData());
    }
    std::unique_ptr<Image> FlattenLayers(const std::vector<Layer *> &aLayers, PqxExportOptions &,
                                         const AxisAlignedBoundingBox &cArea) override
    {
        FlattenCall cCall{{}, cArea};
        for (Layer *pLayer : aLayers)
            cCall.m_aLayers << pLayer->Name();
        m_aFlattenCalls.push_back(cCall);
        if (!m_bFlattenImages)
            return nullptr;
        std::unique_ptr<Image> pImage(dynamic_cast<Image *>(Kernel()->CreateClassInstance(Image::StaticClass())));
        if (pImage)
            pImage->Create(2, 2, 4, Image::e8integer, false, PixelDescriptor::eRGBA);
        return pImage;
    }

    std::map<QString, pqxsdk_2012_0::KPqxTexture *> m_aTextures;
    std::vector<ExportedPool> m_aPools;
    std::vector<FlattenCall> m_aFlattenCalls;
    std::vector<bool> m_aFlattenSeen;
    QSet<QString> m_aRefused;
    bool m_bFlattenImages = true;
    bool m_bExported = false;
};

/// A material exporter whose channels are served by recording exporters, one per channel node.
class ChannelTestMaterialExporter : public MaterialExporterBase
{
public:
    TextureChannelExporterBase *ChannelExporter(Node *pChannel, PqxExportOptions *) override
    {
        std::unique_ptr<RecordingChannelExporter> &pExporter = m_aExporters[pChannel];
        if (!pExporter)
            pExporter = std::make_unique<RecordingChannelExporter>();
        return pExporter.get();
    }
    pqxsdk_2012_0::KPqxObject *ExportMaterial(Node *, PqxExportOptions *, const MaterialPlacement &, unsigned *) override
    {
        return nullptr;
    }
    void SetKind(int iKind, bool bNormalMap)
    {
        m_iKind = iKind;
        m_bNormalMap = bNormalMap;
    }
    RecordingChannelExporter *Recorder(Node *pChannel)
    {
        const auto it = m_aExporters.find(pChannel);
        return it == m_aExporters.end() ? nullptr : it->second.get();
    }

    std::map<Node *, std::unique_ptr<RecordingChannelExporter>> m_aExporters;
};

class ChannelExportFixture : public PqxNodeExportFixture
{
protected:
    void SetUp() override
    {
        KeepChannelExportClasses();
        PqxNodeExportFixture::SetUp();
        m_cMaterial.SetName(QStringLiteral("Skin"));
    }

    /// A channel of the material with a base layer "<name> Background" and layers named
    /// "<name> 1", "<name> 2", … above it; render mode 1.
    TextureChannel *AddPaintChannel(const QString &sName, unsigned iLayersAbove)
    {
        auto *pChannel = dynamic_cast<TextureChannel *>(m_cMaterial.AddChannel(sName));
        if (!pChannel)
            return nullptr;
        pChannel->SetRenderMode(1);
        for (unsigned i = 1; i <= iLayersAbove; ++i)
            pChannel->CreateLayer()->SetName(QStringLiteral("%1 %2").arg(sName).arg(i));
        return pChannel;
    }
    static TextureSet *PaintLayer(TextureChannel &cChannel, unsigned iIndex)
    {
        return dynamic_cast<TextureSet *>(cChannel.Layer(iIndex));
    }

    int SdkObjectCount() const { return m_pScene->GetPqxSdkManager()->GetObjectCount(); }

    PaintTestMaterial m_cMaterial;
};

} // namespace kalvex::test
