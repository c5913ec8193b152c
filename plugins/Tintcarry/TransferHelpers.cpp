// The transfer folder and the layer helpers shared by the transfer functions.
#include "Tintcarry.h"

#include "Kernel.h"
#include "Layer.h"
#include "LayerContainer.h"
#include "Preferences.h"
#include "TexturePool.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QStringList>

namespace kalvex {

// The result ends with a slash on every path, because callers append file names to it directly. A
// temporary folder "/tmp" gives "/tmp/PLTransfer/"; if that folder cannot be created, "/tmp/"
// itself is returned.
QString TransferFolder()
{
    const Preferences *pPreferences = Kernel()->Preferences();
    QString sTemporary = pPreferences ? pPreferences->temppath.Value() : QString();
    // Without a temporary folder the transfer folder would land in the file system's root.
    if (sTemporary.isEmpty())
        sTemporary = QDir::tempPath();
    if (!sTemporary.endsWith(QLatin1Char('/')))
        sTemporary += QLatin1Char('/');
    const QString sFolder = sTemporary + QStringLiteral("PLTransfer/");
    if (QFileInfo(sFolder).isDir() || QDir().mkpath(sFolder))
        return sFolder;
    return sTemporary;
}

void RemoveTransferFiles(const QString &sPrefix)
{
    const QString sFolder = TransferFolder();
    // The underscore closes the prefix: "MLT" matches "MLT_a.png" but not "MLT2_a.png".
    const QString sStart = sPrefix + QLatin1Char('_');
    const QDir cFolder(sFolder);
    for (const QString &sFile : cFolder.entryList(QDir::Files | QDir::Hidden, QDir::Unsorted))
        if (sFile.startsWith(sStart))
            QFile::remove(cFolder.filePath(sFile));
}

Layer *CreateLayerFromFile(LayerContainer *pChannel, const QString &sPath, const QString &sName, float fTransparency,
                           bool bVisible, int iBlendMode)
{
    Layer *pLayer = pChannel ? pChannel->CreateLayer() : nullptr;
    auto *pPool = dynamic_cast<TexturePool *>(pLayer);
    // Without a channel the result is null. A layer that is no texture pool is returned as
    // created, with none of the settings below applied.
    if (!pPool)
        return pLayer;
    pLayer->SetTransparency(fTransparency);
    pLayer->SetVisible(bVisible);
    pPool->SetFileName(sPath);
    pLayer->SetName(sName);
    pPool->SetDirty(true);
    pPool->SetBlendMode(iBlendMode);
    pChannel->SetActiveLayer(pLayer);
    if (auto *pChannelPool = dynamic_cast<TexturePool *>(pChannel))
    {
        // The channel itself is marked dirty as well as the new layer, since its content now
        // includes that layer.
        pChannelPool->SetDirty(true);
        pChannelPool->SetRenderMode(1);
    }
    return pLayer;
}

QString LayerFileExtension(TexturePool *pLayer)
{
    // A null layer or a name without a suffix gives an empty string, which callers must handle.
    const QString sName = pLayer ? pLayer->FileName() : QString();
    if (!sName.contains(QLatin1Char('<')))
        return QFileInfo(sName).suffix().toLower();
    QString sFields = sName;
    sFields.remove(QLatin1Char('<')).remove(QLatin1Char('>'));
    if (!sFields.contains(QLatin1Char(',')))
        return QStringLiteral("png");
    // Fields count from 0, so this takes the fifth: "<a,b,c,d,TIF>" gives "tif". With fewer than
    // five fields the result is empty.
    return sFields.section(QLatin1Char(','), 4, 4).toLower();
}

} // namespace kalvex
