/*
 * Turns a paint channel into SDK textures by output name. ExportChannel checks the node, gathers
 * the names and takes one of two routes. Flattening composites the visible layers of a name into a
 * temporary pool and exports that pool; the layered route exports the pools of a name singly and
 * connects them as sources of a layered texture. Both hand pools to the derived class's
 * ExportPoolTexture and store results through its SetTexture, so the current placement must be set
 * beforehand.
 */
#include "TextureChannelExporterBase.h"

#include "PqxExportOptions.h"

#include "ClassDesc.h"
#include "Image.h"
#include "Kernel.h"
#include "Layer.h"
#include "LayerContainer.h"
#include "Material.h"
#include "Texture.h"
#include "TexturePool.h"

#include "geometry/KPqxFileTexture.h"
#include "geometry/KPqxTextures.h"

#include <QtCore/QCoreApplication>

#include <set>

namespace kalvex {

pqxsdk_2012_0::KPqxObject *TextureChannelExporterBase::DoExport(Node *pChannel, PqxExportOptions *pContext)
{
    return pContext ? ExportChannel(pChannel, *pContext) : nullptr;
}

QString TextureChannelExporterBase::TextureName(TexturePool *pChannel, const QString &sOutputName)
{
    const Material *pMaterial = pChannel ? pChannel->GetMaterial() : nullptr;
    // Without a channel or material the first part is empty, and "diffuse" gives "_diffuse".
    return QStringLiteral("%1_%2").arg(pMaterial ? pMaterial->Name() : QString(), sOutputName);
}

QString TextureChannelExporterBase::LayerChannelName(Layer *pLayer)
{
    if (!pLayer)
        return QString();
    // An attribute of another type or with an empty string counts as not set. A layer that has no
    // container either gets an empty name.
    if (const Attribute *pName = pLayer->AttributeByID(QStringLiteral("altchannelname"));
        pName && pName->Type() == Attribute::atString && !pName->AsString().isEmpty())
        return pName->AsString();
    const LayerContainer *pChannel = pLayer->Container();
    return pChannel ? pChannel->Name() : QString();
}

QStringList TextureChannelExporterBase::OutputNames(const LayerContainer &cChannel)
{
    std::set<QString> aNames;
    // Starts at 1, so the base layer adds no name of its own. Both export routes start at 0, so it
    // is still exported where its name equals that of a layer above.
    for (unsigned i = 1; i < cChannel.LayerCount(); ++i)
        if (Layer *pLayer = cChannel.Layer(i))
            aNames.insert(LayerChannelName(pLayer));
    return QStringList(aNames.begin(), aNames.end());
}

pqxsdk_2012_0::KPqxObject *TextureChannelExporterBase::ExportChannel(Node *pNode, PqxExportOptions &cContext)
{
    auto *pLayers = dynamic_cast<LayerContainer *>(pNode);
    auto *pChannel = dynamic_cast<TexturePool *>(pNode);
    // The same object has to be both the layer stack and the texture pool.
    if (!pLayers || !pChannel)
        return nullptr;
    const QStringList aNames = OutputNames(*pLayers);
    if (m_bFlatten)
    {
        const ClassDesc *pPoolClass = ClassDesc::ByName(QStringLiteral("KalvexTexturePool"));
        if (!pPoolClass)
            return nullptr;
        ExportFlattened(*pChannel, *pLayers, aNames, *pPoolClass, cContext);
    }
    else
        ExportLayered(*pChannel, *pLayers, aNames, cContext);
    // Read back through the derived class, so this is what was registered: null if the last name
    // failed, even when earlier names succeeded.
    return aNames.isEmpty() ? nullptr : Texture(aNames.last());
}

void TextureChannelExporterBase::ExportFlattened(TexturePool &cChannel, const LayerContainer &cLayers,
                                                 const QStringList &aNames, const ClassDesc &cPoolClass,
                                                 PqxExportOptions &cContext)
{
    for (const QString &sName : aNames)
    {
        std::vector<Layer *> aShown;
        // Collected from layer 0 upwards, the order in which FlattenLayers composites.
        for (unsigned i = 0; i < cLayers.LayerCount(); ++i)
            if (Layer *pLayer = cLayers.Layer(i); pLayer && pLayer->Visible() && LayerChannelName(pLayer) == sName)
                aShown.push_back(pLayer);
        // pMade owns the pool and deletes it at the end of each turn, so ExportPoolTexture must be
        // done with its pixels when it returns.
        std::unique_ptr<Node> pMade(cPoolClass.CreateInstances(1));
        auto *pPool = dynamic_cast<TexturePool *>(pMade.get());
        if (!pPool)
            continue;
        pMade->SetName(QStringLiteral("Flattened_%1").arg(sName));
        for (unsigned t = 0; t < cChannel.TileCount(); ++t)
        {
            const AxisAlignedBoundingBox cArea = cChannel.TileArea(t);
            const std::unique_ptr<Image> pImage = FlattenLayers(aShown, cContext, cArea);
            if (!pImage || pImage->Width() == 0)
                continue;
            if (kalvex::Texture *pTile = pPool->Tile(cArea, false))
                pTile->CopyFrom(pImage.get());
        }
        // A failed export is registered as null, and the loop goes on with the next name.
        SetTexture(sName, ExportPoolTexture(&cChannel, pPool, cContext));
    }
}

void TextureChannelExporterBase::ExportLayered(TexturePool &cChannel, const LayerContainer &cLayers,
                                               const QStringList &aNames, PqxExportOptions &cContext)
{
    if (!cContext.m_pScene)
        return;
    for (const QString &sName : aNames)
    {
        auto *pLayered =
            pqxsdk_2012_0::KPqxLayeredTexture::Create(cContext.m_pScene, TextureName(&cChannel, sName).toUtf8().constData());
        if (!pLayered)
            continue;
        // Sources are numbered as they are connected, so that a layer that gives no file
        // texture leaves no gap and no later layer's settings land on another's source.
        int iConnected = 0;
        for (unsigned i = 0; i < cLayers.LayerCount(); ++i)
        {
            Layer *pLayer = cLayers.Layer(i);
            auto *pPool = dynamic_cast<TexturePool *>(pLayer);
            // The cast of a null layer is null as well, so this test also covers an empty slot.
            if (!pPool || LayerChannelName(pLayer) != sName)
                continue;
            // Children bring only the message and the problem flag; the layer itself is still
            // exported.
            if (pLayer->ChildByClass(Layer::StaticClass(), 0u))
            {
                Kernel()->Log(QCoreApplication::translate("NodeExporter", "Layer %1 has children. They will not be "
                                                                          "exported because PQX does not support "
                                                                          "layer hierarchies.")
                                  .arg(pLayer->Name()) +
                              QLatin1Char('\n'));
                cContext.m_bProblems = true;
            }
            pqxsdk_2012_0::KPqxFileTexture *pFile = ExportPoolTexture(&cChannel, pPool, cContext);
            if (!pFile || !pLayered->GetRootProperty().ConnectSrcObject(pFile))
                continue;
            const int iMode = ToPqxBlendMode(pPool->BlendMode(), cContext);
            // The first connected source gets mode 0 whatever its layer says. Its own mode has
            // been translated by then, so one without counterpart is still logged.
            const int iSourceMode = iConnected == 0 ? 0 : iMode;
            const double fAlpha = double(pLayer->Transparency());
            pLayered->SetTextureAlpha(iConnected, fAlpha);
            pLayered->SetTextureBlendMode(iConnected, iSourceMode);
            pFile->SetDefaultAlpha(fAlpha);
            pFile->SetBlendMode(iSourceMode);
            // Counted only after a successful connection: if the middle one of three layers gives
            // no file, the outer two become sources 0 and 1.
            ++iConnected;
        }
        SetTexture(sName, pLayered);
    }
}

} // namespace kalvex
