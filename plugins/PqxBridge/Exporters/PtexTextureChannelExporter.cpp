/*
 * Writes the paint of a mesh to a ".ptx" file through a registered PaintLayerExporter class and
 * makes the SDK file texture that points to it. The constructor picks the writer class or throws;
 * after that, SetCurrentMesh has to name a mesh before Export, because textures are kept by mesh
 * and then by output name. ExportPoolTexture does the writing: a paint layer goes out directly,
 * while a flattened pool is first copied into a temporary material that the geometry carries
 * during the write.
 */
#include "PtexTextureChannelExporter.h"

#include "PqxExportOptions.h"
#include "PqxExportPreferences.h"
#include "TextureFileNames.h"

#include "ClassDesc.h"
#include "Error.h"
#include "Geometry.h"
#include "Image.h"
#include "Kernel.h"
#include "Layer.h"
#include "LayerContainer.h"
#include "Material.h"
#include "Mesh.h"
#include "PaintLayerExporter.h"
#include "Texture.h"
#include "TexturePool.h"

#include "core/values/KPqxDataType.h"
#include "geometry/KPqxFileTexture.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>

#include <memory>

namespace kalvex {
namespace {

/// Whether an instance of the class lists the extension "ptx"; the instance is deleted, and a
/// class whose instance cannot tell its extensions lists none.
bool ListsPtex(const ClassDesc &cClass)
{
    // The extensions can only be asked of an instance, so a throwaway one is made; the unique_ptr
    // deletes it on every way out.
    std::unique_ptr<Node> pProbe(cClass.CreateInstances(1));
    auto *pExporter = dynamic_cast<PaintLayerExporter *>(pProbe.get());
    if (!pExporter)
        return false;
    try
    {
        const QList<FileExtension> aExtensions = pExporter->SupportedExtensions();
        for (const FileExtension &cExtension : aExtensions)
            if (cExtension.Extension() == QLatin1String("ptx"))
                return true;
    }
    catch (Error *pError)
    {
        pError->Discard();
    }
    return false;
}

/// The folder the ".ptx" files of this export go to, ending in "/"; made when missing.
QString PtexFolder(PqxExportOptions &cContext)
{
    // Without embedding, "/out/head.pqx" gives the folder "/out/head.pqx-files/" beside the
    // exported file. With embedding, the files go to the context's temporary folder.
    QString sFolder = PqxExportPreferences::EmbedTextures()
                          ? cContext.TemporaryFolder(true) + QLatin1Char('/')
                          : QFileInfo(cContext.m_sExportPath + QStringLiteral("-files")).absoluteFilePath() +
                                QLatin1Char('/');
    sFolder.replace(QLatin1Char('\\'), QLatin1Char('/'));
    QDir().mkpath(sFolder);
    return sFolder;
}

/// A new layer in the first channel of the material named like the channel, holding every
/// tile of the flattened pool at its area; null when there is no such channel or its new
/// layer is no texture pool.
TexturePool *CopyIntoNewLayer(Material &cMaterial, const QString &sChannel, TexturePool &cFlattened)
{
    LayerContainer *pChannel = nullptr;
    // The search ends at the first texture that has the name and is also a LayerContainer; one
    // that has only the name is passed over.
    for (unsigned i = 0; i < cMaterial.TextureCount() && !pChannel; ++i)
        if (TexturePool *pTexture = cMaterial.Texture(i); pTexture && pTexture->Name() == sChannel)
            pChannel = dynamic_cast<LayerContainer *>(pTexture);
    auto *pLayer = pChannel ? dynamic_cast<TexturePool *>(pChannel->CreateLayer()) : nullptr;
    if (!pLayer)
        return nullptr;
    for (unsigned j = 0; j < cFlattened.TileCount(); ++j)
    {
        kalvex::Texture *pSource = cFlattened.Tile(j);
        // The target tile is looked up by area, not by index, so the two pools need not number
        // their tiles alike.
        kalvex::Texture *pTarget = pLayer->Tile(cFlattened.TileArea(j), false);
        std::unique_ptr<Image> pImage(dynamic_cast<Image *>(Kernel()->CreateClassInstance(Image::StaticClass())));
        // A tile that lacks its source, target or image is left out, and the remaining ones are
        // still copied.
        if (!pSource || !pTarget || !pImage)
            continue;
        pSource->CopyTo(pImage.get(), true, nullptr, PixelDescriptor::eRGBA);
        pTarget->CopyFrom(pImage.get());
    }
    return pLayer;
}

/// Gives the geometry a material for as long as it lives, and its own one back at the end.
class MaterialSwap
{
public:
    // With a null material the stored geometry is null too, and neither constructor nor destructor
    // does anything; this is the case of a pool that is already a paint layer.
    MaterialSwap(Geometry *pGeometry, Material *pMaterial)
        : m_pGeometry(pMaterial ? pGeometry : nullptr), m_pOwn(m_pGeometry ? m_pGeometry->Material() : nullptr)
    {
        if (m_pGeometry)
            m_pGeometry->SetMaterial(pMaterial);
    }
    ~MaterialSwap()
    {
        if (m_pGeometry)
            m_pGeometry->SetMaterial(m_pOwn);
    }
    // A copy would give the material back a second time, possibly too early.
    MaterialSwap(const MaterialSwap &) = delete;
    MaterialSwap &operator=(const MaterialSwap &) = delete;

private:
    // Has to stay declared before m_pOwn, whose initializer reads it.
    Geometry *m_pGeometry;
    kalvex::Material *m_pOwn;
};

} // namespace

PtexTextureChannelExporter::PtexTextureChannelExporter()
{
    // The registry lists the newest class first: the writer registered last, a plug-in loaded
    // after the built-in one among them, is the one used. Every class is still probed.
    const ClassDesc *pBase = PaintLayerExporter::StaticClass();
    for (const ClassDesc *pClass = ClassDesc::First(); pClass; pClass = pClass->Next())
        if (pClass != pBase && pClass->IsDerivedFrom(pBase) && ListsPtex(*pClass) && !m_pPtexClass)
            m_pPtexClass = pClass;
    // Throwing here means that no exporter object comes into being;
    // PtexMaterialExporter::ChannelExporter catches the error and goes on without the channel.
    if (!m_pPtexClass)
        throw (new Error(QString(), Error::ecGeneral, "PtexTextureChannelExporter::PtexTextureChannelExporter",
                         "Exporters", 1592))
            ->Format(QCoreApplication::translate("NodeExporter", "Cannot find ptex export plugin"));
}

pqxsdk_2012_0::KPqxObject *PtexTextureChannelExporter::Export(Node *pChannel, PqxExportOptions *pContext)
{
    if (!pChannel || !m_pCurrentMesh)
        return nullptr;
    auto it = m_aTextures.find(m_pCurrentMesh);
    if (it == m_aTextures.end())
    {
        // The empty entry marks the mesh as handled before the work starts. An export that yields
        // no texture is therefore not repeated at the next call, and the lookup after DoExport has
        // an entry to find.
        m_aTextures.emplace(m_pCurrentMesh, std::map<QString, pqxsdk_2012_0::KPqxTexture *>());
        DoExport(pChannel, pContext);
        it = m_aTextures.find(m_pCurrentMesh);
    }
    // The inner map is sorted by output name, so with the outputs "Alpha" and "Color" the texture
    // of "Alpha" is returned.
    return it->second.empty() ? nullptr : it->second.begin()->second;
}

pqxsdk_2012_0::KPqxTexture *PtexTextureChannelExporter::Texture(const QString &sOutputName)
{
    const auto itMesh = m_aTextures.find(m_pCurrentMesh);
    if (itMesh == m_aTextures.end())
        return nullptr;
    const auto it = itMesh->second.find(sOutputName);
    return it == itMesh->second.end() ? nullptr : it->second;
}

void PtexTextureChannelExporter::SetTexture(const QString &sOutputName, pqxsdk_2012_0::KPqxTexture *pTexture)
{
    // Without a current mesh the texture is dropped. Otherwise a missing mesh entry is created,
    // and an earlier texture of the same output name is replaced.
    if (m_pCurrentMesh)
        m_aTextures[m_pCurrentMesh][sOutputName] = pTexture;
}

QString PtexTextureChannelExporter::TextureName(TexturePool *pChannel, const QString &sOutputName)
{
    const Geometry *pGeometry = m_pCurrentMesh ? m_pCurrentMesh->Geometry() : nullptr;
    // Puts the geometry's name before the base class's name: "Head" and "Color" become
    // "Head_Color", which keeps the meshes' textures apart.
    return QStringLiteral("%1_%2").arg(pGeometry ? pGeometry->Name() : QString(),
                                       TextureChannelExporterBase::TextureName(pChannel, sOutputName));
}

int PtexTextureChannelExporter::FormatIndex(const QList<FileExtension> &aExtensions, int iFormat)
{
    // Runs backwards, so the last match wins: for the formats 0, 1, 1 and a wanted 1 the result is
    // 2.
    for (qsizetype i = aExtensions.size() - 1; i >= 0; --i)
        if (int(aExtensions[i].ImageFormat()) == iFormat)
            return int(i);
    return -1;
}

pqxsdk_2012_0::KPqxFileTexture *PtexTextureChannelExporter::ExportPoolTexture(TexturePool *pChannel,
                                                                              TexturePool *pPool,
                                                                              PqxExportOptions &cContext)
{
    Material *pMaterial = m_pCurrentMesh ? m_pCurrentMesh->Material() : nullptr;
    Geometry *pGeometry = m_pCurrentMesh ? m_pCurrentMesh->Geometry() : nullptr;
    if (!pChannel || !pPool || !pMaterial || !m_pPtexClass || !cContext.m_pScene)
        return nullptr;
    const QString sGeometry = pGeometry ? pGeometry->Name() : QString();
    const QString sMaterial = pMaterial->Name();
    // Geometry "Head", material "Skin" and pool "Color" lead to "Head_Skin_Color.ptx", each part
    // passed through FileNamePart first.
    const QString sPath = PtexFolder(cContext) + QStringLiteral("%1_%2_%3.ptx")
                                                     .arg(FileNamePart(sGeometry), FileNamePart(sMaterial),
                                                          FileNamePart(pPool->Name()));

    // Declared outside the try block so that the temporary material outlives cSwap, which puts the
    // geometry's own material back.
    std::unique_ptr<Node> pTemporary;
    bool bWritten = false;
    try
    {
        // A flattened pool is no paint layer of the mesh's own material: it is written as a new
        // layer of a temporary material of the same class, which the geometry shows meanwhile.
        TexturePool *pExported = pPool;
        if (!dynamic_cast<Layer *>(pPool))
        {
            pTemporary.reset(pMaterial->RuntimeClass()->CreateInstances(1));
            auto *pTemporaryMaterial = dynamic_cast<Material *>(pTemporary.get());
            pExported = pTemporaryMaterial ? CopyIntoNewLayer(*pTemporaryMaterial, pChannel->Name(), *pPool) : nullptr;
            if (!pExported)
                return nullptr;
        }
        // Listed before writing, so that a file left half-written goes as well.
        if (PqxExportPreferences::EmbedTextures())
            cContext.m_aTemporaryFiles << sPath;
        // Leaving the try block, normally or by an exception, ends the swap before a handler runs,
        // so the geometry is never left with the temporary material.
        const MaterialSwap cSwap(pGeometry, pTemporary ? dynamic_cast<Material *>(pTemporary.get()) : nullptr);
        std::unique_ptr<Node> pInstance(m_pPtexClass->CreateInstances(1));
        if (auto *pExporter = dynamic_cast<PaintLayerExporter *>(pInstance.get()))
        {
            kalvex::Texture *pFirst = pExported->TileCount() ? pExported->Tile(0u) : nullptr;
            // The index refers to this exporter's own list and is what its Export call expects. A
            // pool without tiles is looked up with format value 0.
            int iFormat = FormatIndex(pExporter->SupportedExtensions(), pFirst ? int(pFirst->Format()) : 0);
            if (iFormat < 0)
            {
                Kernel()->Log(QCoreApplication::translate(
                                  "NodeExporter", "PTEX layer format could not be determined. Exporting as 8 bit.") +
                              QLatin1Char('\n'));
                iFormat = 0;
            }
            pExporter->SetAttributeValue(QStringLiteral("Use Base Level"), QStringLiteral("false"));
            pExporter->Export(sPath, iFormat, m_pCurrentMesh, pExported);
            bWritten = true;
        }
    }
    catch (Error *pError)
    {
        // Nothing is reported here: bWritten is still false, and the check below logs the path and
        // raises the flag for both handlers.
        pError->Discard();
    }
    catch (...)
    {
    }
    // The geometry has its own material again by now, so the temporary one can go.
    pTemporary.reset();
    if (!bWritten)
    {
        Kernel()->Log(QCoreApplication::translate("NodeExporter", "Failed to save texture: %1").arg(sPath) +
                      QLatin1Char('\n'));
        cContext.m_bProblems = true;
        return nullptr;
    }

    QString sName = pPool->Name();
    // The prefix is added only when missing: "Color" becomes "Head_Skin_Color", and a pool already
    // named "Head_Skin_Color" keeps its name.
    if (!sName.startsWith(QStringLiteral("%1_%2_").arg(sGeometry, sMaterial)))
        sName = QStringLiteral("%1_%2_%3").arg(sGeometry, sMaterial, sName);
    auto *pFile = pqxsdk_2012_0::KPqxFileTexture::Create(cContext.m_pScene, sName.toUtf8().constData());
    if (!pFile)
        return nullptr;
    pFile->UVSet.Set(pqxsdk_2012_0::KString("uvSet1"));
    pFile->SetFileName(sPath.toUtf8().constData());
    return pFile;
}

} // namespace kalvex
