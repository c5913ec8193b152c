// One layer or mask of a source channel written onto the targets' layouts by a nested
// extraction run, and the written images loaded into the targets.
#include "Tintcarry/MultiLayersTransfer.h"

#include "Tintcarry/LayerWalk.h"
#include "Tintcarry/Tintcarry.h"
#include "Tintcarry/TransferNames.h"

#include "Bakeworks/Bakeworks.h"
#include "Bakeworks/Layout.h"
#include "Bakeworks/Locator.h"
#include "Bakeworks/Utilizer.h"

#include "ClassDesc.h"
#include "Geometry.h"
#include "Image.h"
#include "Kernel.h"
#include "SubdivisionLevel.h"
#include "Texture.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include <algorithm>
#include <memory>
#include <vector>

namespace kalvex {

namespace {

const QString s_sTargetMode = QStringLiteral("Target Mode");

std::vector<SubdivisionLevel *> TargetLevels(const Bakeworks &cRun)
{
    std::vector<SubdivisionLevel *> aTargets;
    for (int c = 0; c < cRun.TargetContainerCount(); ++c)
        for (int i = 0; i < cRun.TargetMeshCountInContainer(c); ++i)
            aTargets.push_back(cRun.TargetMesh(c, i));
    return aTargets;
}

QString ModelName(const SubdivisionLevel *pLevel)
{
    const Geometry *pGeometry = pLevel ? pLevel->Geometry() : nullptr;
    return pGeometry ? pGeometry->Name() : QString();
}

/// The layer at the index of the stack, or its mask at the mask index (−1: the layer).
Layer *ExtractedNode(const LayerContainer &cStack, unsigned iLayer, int iMask)
{
    Layer *pLayer = iLayer < cStack.LayerCount() ? cStack.Layer(iLayer) : nullptr;
    if (!pLayer || iMask < 0)
        return pLayer;
    return dynamic_cast<Layer *>(pLayer->ChildByClass(Layer::StaticClass(), unsigned(iMask)));
}

/// The part of an image name before the target names: every file of the run begins with it.
QString WrittenPrefix(const QString &sFileName)
{
    return sFileName.left(sFileName.indexOf(QLatin1String("%s")));
}

/// Deletes the images of an earlier run under the name, so that only what the next run writes
/// is found; the images written so far in this run (named in the list) stay.
void RemoveEarlierImages(const QString &sFolder, const QString &sFileName, const QStringList &aWrittenNow)
{
    const QString sPrefix = WrittenPrefix(sFileName);
    const QDir cFolder(sFolder);
    for (const QString &sFile : cFolder.entryList(QDir::Files, QDir::Unsorted))
        if (sFile.startsWith(sPrefix) &&
            std::none_of(aWrittenNow.begin(), aWrittenNow.end(),
                         [&](const QString &sWritten) { return sFile.startsWith(QFileInfo(sWritten).completeBaseName()); }))
            QFile::remove(cFolder.filePath(sFile));
}

/// Whether the image writer wrote the path: the file itself, or the tiles of a layout of
/// several UV tiles, which carry a "_u<U>_v<V>" suffix before the extension.
bool ImageWritten(const QString &sPath)
{
    if (QFileInfo::exists(sPath))
        return true;
    const QFileInfo cPath(sPath);
    const QString sStart = cPath.completeBaseName() + QStringLiteral("_u");
    for (const QString &sFile : cPath.dir().entryList(QDir::Files, QDir::Unsorted))
        if (sFile.startsWith(sStart) && sFile.endsWith(QLatin1Char('.') + cPath.suffix()))
            return true;
    return false;
}

/// Loads every tile of the new layer that the target's faces cover at once and marks them
/// dirty: its files are deleted at the next repaint, and the next save must write its pixels.
void LoadAllTiles(TexturePool &cPool, const SubdivisionLevel &cTarget)
{
    for (const AxisAlignedBoundingBox &cArea : UsedUVTiles(cTarget))
        cPool.Tile(cArea, false);
    cPool.SetTilesDirty();
}

/// A name of a scene's channel, layer or mask as part of an image name: its folder separators
/// would place the image, and what the clean-up deletes, outside the transfer folder.
QString FileNamePart(QString sName)
{
    return sName.replace(QLatin1Char('/'), QLatin1Char('_')).replace(QLatin1Char('\\'), QLatin1Char('_'));
}

void CopyAttribute(const Node &cFrom, Node &cTo, const QString &sID)
{
    cTo.SetAttributeValue(sID, cFrom.AttributeValue(sID));
}

} // namespace

bool MultiLayersTransfer::TransferLayer(Material *pSourceMaterial, TexturePool *pSourceChannel, unsigned iLayer, int iMask,
                                        unsigned iWidth, QString &sFileName)
{
    if (!m_pExtraction || !pSourceChannel)
        return false;
    const ClassDesc *pMapperClass = ClassDesc::ByName(QStringLiteral("Mapper"));
    if (!pMapperClass)
        return false;
    std::unique_ptr<Node> pRunNode(pMapperClass->CreateInstances(1));
    auto *pRun = dynamic_cast<Bakeworks *>(pRunNode.get());
    if (!pRun)
        return false;
    Bakeworks &cOuter = *m_pExtraction;

    const std::vector<SubdivisionLevel *> aTargets = TargetLevels(cOuter);
    pRun->SetTargetCount(int(aTargets.size()));
    for (size_t i = 0; i < aTargets.size(); ++i)
        pRun->SetTarget(int(i), aTargets[i]);
    CopyAttribute(cOuter, *pRun, s_sTargetMode);
    pRun->SetSourceCount(cOuter.SourceCount());
    for (unsigned s = 0; s < cOuter.SourceCount(); ++s)
        pRun->SetSource(s, cOuter.Source(s));
    for (const char *pID : {"lowlimitsurface", "highlimitsurface", "locatemethod"})
        CopyAttribute(cOuter, *pRun, QString::fromLatin1(pID));

    Locator *pOuterLocator = cOuter.GetLocator();
    if (!pOuterLocator)
        return false;
    const ClassDesc *pSubdivisionLocator = ClassDesc::ByName(QStringLiteral("SubdivisionLocator"));
    const ClassDesc *pRayCaster = ClassDesc::ByName(QStringLiteral("RayCaster"));
    if (pSubdivisionLocator && pOuterLocator->RuntimeClass() == pSubdivisionLocator)
        pRun->SetLocatorType(pSubdivisionLocator);
    else if (pRayCaster && pOuterLocator->RuntimeClass() == pRayCaster)
        if (Locator *pLocator = pRun->GetLocator())
            for (const char *pID : {"raycenter", "rayrange", "pickbothsides"})
                CopyAttribute(*pOuterLocator, *pLocator, QString::fromLatin1(pID));

    if (Layout *pLayout = pRun->Layout())
    {
        const unsigned iSize = iLayer == 0 ? iWidth : MapSize(iWidth);
        pLayout->SetAttributeValue(QStringLiteral("width"), QString::number(iSize));
        pLayout->SetAttributeValue(QStringLiteral("height"), QString::number(iSize));
        pLayout->SetAttributeValue(QStringLiteral("antialiasing"), QString::number(m_iAntialiasing.Value()));
        pLayout->SetAttributeValue(QStringLiteral("showprogressdlg"), QStringLiteral("false"));
        if (const std::optional<unsigned> iBleed = TransferEdgeBleed(iLayer, iSize))
            pLayout->SetAttributeValue(QStringLiteral("edgebleed"), QString::number(*iBleed));
    }

    auto *pStack = dynamic_cast<LayerContainer *>(pSourceChannel);
    const QString sChannel = pSourceChannel->Node::Name();
    const QString sFolder = m_sExtractLayerPath.Value();
    QString sName;
    for (int c = 0; c < pRun->ComponentCount(); ++c)
    {
        Component *pComponent = pRun->ComponentByIndex(c);
        if (!pComponent)
            continue;
        const bool bCarrier = pComponent->RuntimeClass()->Name() == QLatin1String("Tintcarry");
        pComponent->m_bEnabled.SetValue(bCarrier, Attribute::tfSilent);
        if (!bCarrier)
            continue;
        if (auto *pChannels = dynamic_cast<AttributeEnumeration *>(pComponent->AttributeByID(QStringLiteral("channel"))))
        {
            pChannels->Clear();
            int iChosen = -1;
            for (LayerContainer *pOther : tintcarry::LayerStacks(pSourceMaterial))
            {
                const unsigned iItem = pChannels->AddItem(pOther->Name());
                if (iChosen < 0 && pOther->Name() == sChannel)
                    iChosen = int(iItem);
            }
            // The choice's change event names the channel the component looks the layer up by.
            pChannels->SetValue(std::max(iChosen, 0), 0);
        }
        pComponent->SetAttributeValue(QStringLiteral("layerindex"), QString::number(iLayer));
        if (iMask >= 0)
            pComponent->SetAttributeValue(QStringLiteral("layermaskindex"), QString::number(iMask));
        Layer *pExtracted = pStack ? ExtractedNode(*pStack, iLayer, iMask) : nullptr;
        auto *pExtractedPool = dynamic_cast<TexturePool *>(pExtracted);
        QString sExtension = QStringLiteral("png");
        QString sFormat = TransferFormatText(-1);
        if (iLayer != 0 && pExtractedPool)
        {
            sExtension = TransferFileExtension(pExtractedPool);
            // A mask or layer that never had a file of its own would give the image no type.
            if (sExtension.isEmpty())
                sExtension = QStringLiteral("png");
            Texture *pFirst = pExtractedPool->TileCount() > 0 ? pExtractedPool->Tile(0u) : nullptr;
            const Image *pImage = pFirst ? pFirst->AsImage() : nullptr;
            sFormat = TransferFormatText(pImage ? int(const_cast<Image *>(pImage)->Format()) : -1);
        }
        const Layer *pLayer = pStack && iLayer < pStack->LayerCount() ? pStack->Layer(iLayer) : nullptr;
        const QString sLayerName = FileNamePart(pLayer ? pLayer->Name() : QString());
        const QString sMaskName = FileNamePart(iMask >= 0 && pExtracted ? pExtracted->Name() : QString());
        sName = TransferFileName(QStringLiteral("MLT"), FileNamePart(sChannel), sLayerName, sMaskName, sExtension);
        // The images of a run are loaded only once all are written: two layers of one name
        // must not share their files.
        for (int n = 2; m_aTransferredFiles.contains(QString(sName).remove(QLatin1String("%s"))); ++n)
            sName = TransferFileName(QStringLiteral("MLT"), FileNamePart(sChannel),
                                     sLayerName + QStringLiteral(" (%1)").arg(n), sMaskName, sExtension);
        if (pComponent->m_pUtilizer)
        {
            pComponent->m_pUtilizer->SetAttributeValue(QStringLiteral("filemask"), sFolder + sName);
            pComponent->m_pUtilizer->SetAttributeValue(QStringLiteral("selectedfilter"), sFormat);
        }
    }
    if (sName.isEmpty())
        return false;
    sFileName = sName;
    RemoveEarlierImages(sFolder, sName, m_aTransferredFiles);
    // A run that took no part wrote nothing: its layer is not loaded from files of another run.
    const bool bRan = pRun->Execute(false);
    QString sEntry = sName;
    m_aTransferredFiles.append(sEntry.remove(QLatin1String("%s")));
    return bRan;
}

void MultiLayersTransfer::ImportLayer(TexturePool *pSourceChannel, unsigned iLayer, int iMask, const QString &sFileName,
                                      QStringList &aTargetLayers)
{
    if (!m_pExtraction || !pSourceChannel)
        return;
    const std::vector<SubdivisionLevel *> aTargets = TargetLevels(*m_pExtraction);
    const bool bPerTarget = m_pExtraction->AttributeValue(s_sTargetMode) == QLatin1String("1");
    QString sTargetNames;
    if (!bPerTarget)
        for (const SubdivisionLevel *pTarget : aTargets)
            sTargetNames += ModelName(pTarget);
    if (!m_bBakeToTargetModel.Value())
        return;
    if (iMask < 0)
        aTargetLayers = QStringList(QList<QString>(qsizetype(aTargets.size())));
    auto *pSourceStack = dynamic_cast<LayerContainer *>(pSourceChannel);
    Layer *pSourceLayer = pSourceStack && iLayer < pSourceStack->LayerCount() ? pSourceStack->Layer(iLayer) : nullptr;
    if (!pSourceLayer)
        return;
    const QString sChannel = pSourceChannel->Node::Name();
    for (size_t t = 0; t < aTargets.size(); ++t)
    {
        SubdivisionLevel *pTarget = aTargets[t];
        Geometry *pGeometry = pTarget ? pTarget->Geometry() : nullptr;
        Material *pMaterial = pGeometry ? pGeometry->Material() : nullptr;
        LayerContainer *pChannel = nullptr;
        for (LayerContainer *pStack : tintcarry::LayerStacks(pMaterial))
            if (pStack->Name() == sChannel)
            {
                pChannel = pStack;
                break;
            }
        if (!pChannel)
            continue;
        if (bPerTarget)
            sTargetNames = ModelName(pTarget);
        QString sPath = m_sExtractLayerPath.Value() + sFileName;
        sPath.replace(QLatin1String("%s"), sTargetNames);
        // Only what this run wrote is loaded; a layer over a missing file would be blank.
        if (!ImageWritten(sPath))
        {
            Kernel()->Log(QStringLiteral("MultiLayersTransfer: no image %1 was written; the target \"%2\" gets no layer\n")
                              .arg(sPath, ModelName(pTarget)));
            continue;
        }
        Layer *pNew = nullptr;
        if (iMask < 0)
        {
            auto *pSourcePool = dynamic_cast<TexturePool *>(pSourceLayer);
            if (!pSourcePool)
                continue;
            const QString sName = ReplaceMode() ? pSourceLayer->Name() : FreePaintLayerName(*pChannel);
            aTargetLayers[qsizetype(t)] = sName;
            pNew = CreateLayerFromFile(pChannel, sPath, sName, pSourceLayer->Transparency(), pSourceLayer->Visible(),
                                       pSourcePool->BlendMode());
        }
        else
        {
            auto *pSourceMask = dynamic_cast<Layer *>(pSourceLayer->ChildByClass(Layer::StaticClass(), unsigned(iMask)));
            const QString sLayerName = qsizetype(t) < aTargetLayers.size() ? aTargetLayers[qsizetype(t)] : QString();
            Layer *pTargetLayer = nullptr;
            for (unsigned l = 0; !sLayerName.isEmpty() && l < pChannel->LayerCount(); ++l)
                if (pChannel->Layer(l) && pChannel->Layer(l)->Name() == sLayerName)
                    pTargetLayer = pChannel->Layer(l);
            auto *pMaskPool = dynamic_cast<TexturePool *>(pSourceMask);
            if (!pSourceMask || !pTargetLayer || !pMaskPool)
                continue;
            const QString sName = ReplaceMode() ? pSourceMask->Name() : NextMaskName(*pTargetLayer);
            pNew = CreateLayerFromFile(pChannel, sPath, sName, pSourceMask->Transparency(), pSourceMask->Visible(),
                                       pMaskPool->BlendMode());
            if (pNew)
                pChannel->ReparentLayer(pNew, pTargetLayer);
        }
        if (auto *pPool = dynamic_cast<TexturePool *>(pNew))
            LoadAllTiles(*pPool, *pTarget);
        pMaterial->ContentChanged();
    }
}

} // namespace kalvex
