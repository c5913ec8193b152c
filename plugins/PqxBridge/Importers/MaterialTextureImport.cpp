// The textures of an imported material as paint layers of its channels.
#include "MaterialImporter.h"

#include "PqxImportData.h"

#include "Attribute.h"
#include "Error.h"
#include "Image.h"
#include "Kernel.h"
#include "Layer.h"
#include "LayerContainer.h"
#include "Material.h"
#include "TexturePool.h"

#include "core/values/KPqxDataType.h"
#include "geometry/KPqxFileTexture.h"
#include "geometry/KPqxTextures.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFileInfo>

#include <memory>

namespace kalvex {
namespace {

/// The file's absolute name resolved, else its relative one; empty when neither exists.
QString TextureFilePath(const pqxsdk_2012_0::KPqxFileTexture &cTexture, const PqxImportData &cData)
{
    // The resolved absolute name counts only if a file is there now; a path that was valid on
    // another machine falls through to the relative name.
    const QString sPath = cData.ResolveTexturePath(QString::fromUtf8(cTexture.GetFileName()));
    if (!sPath.isEmpty() && QFileInfo::exists(sPath))
        return sPath;
    // This result gets no existence check of its own here. An empty string is what both import
    // methods take to mean a missing texture.
    return cData.ResolveTexturePath(QString::fromUtf8(cTexture.GetRelativeFileName()));
}

void ReportMissingTexture(const pqxsdk_2012_0::KPqxFileTexture &cTexture, PqxImportData &cData)
{
    // The two-argument arg() fills both places in one pass, so a file name that itself contains
    // "%2" stays intact. The newline is added after translation, which keeps it out of the lookup
    // text.
    cData.Report(QCoreApplication::translate("MaterialImporter", "Could not find texture: %1 or %2")
                     .arg(QString::fromUtf8(cTexture.GetFileName()), QString::fromUtf8(cTexture.GetRelativeFileName())) +
                 QLatin1Char('\n'));
}

/// A new layer of the channel holding the file, named after the texture without the
/// material's name and "_" in front; null when the channel makes no paint layer.
TexturePool *AddTextureLayer(TexturePool &cChannel, LayerContainer &cLayers, const QString &sPath,
                             const pqxsdk_2012_0::KPqxFileTexture &cTexture, const Material &cMaterial)
{
    // The render mode and dirty flag are set before the layer is made, so they stay on the channel
    // even when null is returned.
    cChannel.SetRenderMode(1);
    cChannel.SetDirty(true);
    auto *pLayer = dynamic_cast<TexturePool *>(cLayers.CreateLayer());
    if (!pLayer)
        return nullptr;
    pLayer->SetFileName(sPath);
    QString sName = QString::fromUtf8(cTexture.GetName());
    const QString sPrefix = cMaterial.Name() + QLatin1Char('_');
    // With material "Skin", texture "Skin_Dirt" gives layer "Dirt", while "Skinny" keeps its full
    // name.
    if (sName.startsWith(sPrefix))
        sName.remove(0, sPrefix.size());
    pLayer->SetName(sName);
    pLayer->SetDirty(true);
    return pLayer;
}

/// Whether the first layer's image is the channel's plain colour, which then goes to the
/// material's attribute of the channel's name; an image that cannot be read is reported.
bool TakeBackgroundColour(const pqxsdk_2012_0::KPqxFileTexture &cTexture, TexturePool &cChannel, Material &cMaterial,
                          PqxImportData &cData)
{
    std::unique_ptr<Image> pImage(dynamic_cast<Image *>(Kernel()->CreateClassInstance(Image::StaticClass())));
    if (!pImage)
        return false;
    try
    {
        pImage->Load(TextureFilePath(cTexture, cData), 0);
    }
    catch (Error *pError)
    {
        pError->Discard();
        cData.Report(QStringLiteral("Error Reading texture %1 for channel %2\n")
                         .arg(QString::fromUtf8(cTexture.GetFileName()), cChannel.Name()));
        // False sends the caller on to the ordinary layer path, so an unreadable first image still
        // becomes a layer if its path resolves.
        return false;
    }
    const QString sName = QString::fromUtf8(cTexture.GetName());
    // The name tests are case-sensitive. For channel "Diffuse", a 2 x 2 image named
    // "Skin_Background_Diffuse" is taken as a colour; a 4 x 4 one of that name becomes a layer.
    if (pImage->Width() != 2 || pImage->Height() != 2 || !sName.contains(QLatin1String("Background")) ||
        !sName.contains(cChannel.Name()))
        return false;
    // Without such an attribute the colour is dropped, yet the result is still true and the image
    // makes no layer.
    if (Attribute *pColour = cMaterial.AttributeByID(cChannel.Name()))
    {
        // One pixel stands for the whole image; the other three are not compared with it.
        const Color cPixel = pImage->ColorAt(0u, 0u);
        pColour->SetFromString(
            QStringLiteral("C %1 %2 %3").arg(double(cPixel.r)).arg(double(cPixel.g)).arg(double(cPixel.b)));
    }
    return true;
}

} // namespace

void MaterialImporter::ImportFileTexture(pqxsdk_2012_0::KPqxFileTexture *pTexture, unsigned iChannel,
                                         Material *pMaterial, PqxImportData &cData)
{
    if (!pTexture || !pMaterial)
        return;
    const QString sPath = TextureFilePath(*pTexture, cData);
    // Returning before the channel is fetched means a missing file leaves the material unchanged.
    if (sPath.isEmpty())
        return ReportMissingTexture(*pTexture, cData);
    TexturePool *pChannel = pMaterial->Texture(iChannel);
    // Casting a null channel gives null, so the check below covers both a missing channel and one
    // that holds no layers.
    auto *pLayers = dynamic_cast<LayerContainer *>(pChannel);
    if (!pLayers)
        return;
    for (pqxsdk_2012_0::KPqxProperty cProperty = pTexture->GetFirstProperty(); cProperty.IsValid();
         cProperty = pTexture->GetNextProperty(cProperty))
    {
        const QString sName = QString::fromUtf8(cProperty.GetName().BufferConst());
        if (sName != QLatin1String("VectorSpace") && sName != QLatin1String("VectorEncoding"))
            continue;
        // If Get leaves the variable unwritten, -1 is what reaches the note and the attribute.
        int iValue = -1;
        cProperty.Get(&iValue, pqxsdk_2012_0::ePqxEnum);
        // Only tells what was read: no problem of the import.
        cData.Note(QStringLiteral("PQX: Read in %1 value %2\n").arg(sName).arg(iValue));
        // The value is kept on the channel, not on the layer made afterwards, so it remains even
        // if no layer can be created.
        if (Attribute *pAttribute = pChannel->AddAttribute(Attribute::atInteger, sName))
            pAttribute->SetFromString(QString::number(iValue));
    }
    AddTextureLayer(*pChannel, *pLayers, sPath, *pTexture, *pMaterial);
}

void MaterialImporter::ImportLayeredTexture(pqxsdk_2012_0::KPqxLayeredTexture *pTexture, unsigned iChannel,
                                            Material *pMaterial, PqxImportData &cData)
{
    // A null texture also yields a null channel here, so the single check below guards the loop's
    // use of both pointers.
    TexturePool *pChannel = pMaterial && pTexture ? pMaterial->Texture(iChannel) : nullptr;
    auto *pLayers = dynamic_cast<LayerContainer *>(pChannel);
    if (!pLayers)
        return;
    // The index also selects the blend mode and alpha, so a skipped source does not shift later
    // settings: when source 0 becomes the background colour, source 1 still reads its own at index
    // 1.
    for (int i = 0; i < pTexture->GetSrcObjectCount(); ++i)
    {
        // Sources that are not file textures give null and are passed over without a report.
        auto *pFile = pqxsdk_2012_0::KPqxCast<pqxsdk_2012_0::KPqxFileTexture>(pTexture->GetSrcObject(i));
        if (!pFile)
            continue;
        // Testing the index first means only source 0 is ever loaded as an image here.
        if (i == 0 && TakeBackgroundColour(*pFile, *pChannel, *pMaterial, cData))
            continue;
        const QString sPath = TextureFilePath(*pFile, cData);
        if (sPath.isEmpty())
        {
            ReportMissingTexture(*pFile, cData);
            continue;
        }
        TexturePool *pLayer = AddTextureLayer(*pChannel, *pLayers, sPath, *pFile, *pMaterial);
        if (!pLayer)
            continue;
        // The bottom layer is written "Translucent" (0), which stands for the normal mode there.
        if (int iMode = 0; pTexture->GetTextureBlendMode(i, iMode))
            pLayer->SetBlendMode(i == 0 && iMode == 0 ? 0 : BlendModeFromPqx(iMode, cData));
        // Alpha needs the narrower Layer type; a layer without it keeps its blend mode and gets no
        // transparency.
        if (double fAlpha = 1.0; pTexture->GetTextureAlpha(i, fAlpha))
            if (auto *pPaintLayer = dynamic_cast<Layer *>(pLayer))
                pPaintLayer->SetTransparency(float(fAlpha));
    }
}

} // namespace kalvex
