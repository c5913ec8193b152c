// The image files of a paint layer read from a scene file: only names inside the scene's files
// folder are read, a missing image leaves the layer with its reference, and a save keeps the
// reference or writes the image once it has come back.
#include "texture/KalvexTexturePool.h"

#include "Kernel.h"
#include "Texture.h"
#include "app/KernelFolders.h"
#include "objectmodel/XStream.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>

#include <gtest/gtest.h>

#include <memory>

using namespace kalvex;

namespace {

// A scene "scene.kvx" in a folder of its own, its files folder "scene-files/" made and set as
// the kernel's while the object lives.
struct SceneFolder
{
    SceneFolder()
    {
        detail::SetProjectFilesDirectory(Path(QStringLiteral("scene.kvx")));
        QDir().mkpath(Files());
    }
    ~SceneFolder() { detail::SetProjectFilesDirectory(QString()); }
    QString Path(const QString &sName) const { return QDir(m_cRoot.path()).filePath(sName); }
    static QString Files() { return Kernel()->ProjectFilesDirectory(); }

    QTemporaryDir m_cRoot;
};

bool WriteImage(const QString &sPath, QRgb iColour)
{
    QImage cImage(8, 8, QImage::Format_ARGB32);
    cImage.fill(iColour);
    return cImage.save(sPath, "PNG");
}

// A layer of one painted tile named "Red", saved under the name into the files folder, and its
// record as a file of its own.
QByteArray SavedLayerRecord(const QString &sName, const QString &sRecord)
{
    KalvexTexturePool cPool;
    cPool.SetFileName(QStringLiteral("<8,red,opaque,8>"));
    Texture *pTile = cPool.Tile(AxisAlignedBoundingBox(Vector(0.5f, 0.5f, 0.0f), Vector(0.6f, 0.6f, 0.0f)), false);
    EXPECT_NE(pTile, nullptr);
    if (pTile)
        pTile->SetLive(false); // its record loads it into memory again
    cPool.Node::SetName(QStringLiteral("Red"));
    cPool.Save(sName, QString(), nullptr, false);
    XStream cStream;
    cStream.Open(sRecord, true);
    cStream.WritePointer(&cPool);
    EXPECT_TRUE(cStream.Close());
    QFile cFile(sRecord);
    return cFile.open(QIODevice::ReadOnly) ? cFile.readAll() : QByteArray();
}

struct ReadLayer
{
    std::unique_ptr<KalvexTexturePool> m_pPool;
    QVector<XStream::MissingImage> m_aMissing;
    bool HasPixels() const
    {
        Texture *pTile = m_pPool && m_pPool->TileCount() == 1 ? m_pPool->Tile(0u) : nullptr;
        return pTile && pTile->Location() != 0;
    }
};

ReadLayer ReadRecord(const QString &sRecord, const QByteArray &aBytes)
{
    QFile cFile(sRecord);
    EXPECT_TRUE(cFile.open(QIODevice::WriteOnly | QIODevice::Truncate) && cFile.write(aBytes) == aBytes.size());
    cFile.close();
    XStream cStream;
    cStream.Open(sRecord, false);
    ReadLayer cRead;
    cRead.m_pPool.reset(dynamic_cast<KalvexTexturePool *>(cStream.ReadPointer()));
    cRead.m_aMissing = cStream.m_aMissingImages;
    return cRead;
}

// The path as long as the length, by "./" parts (and one "/" more) before its file name.
QString Padded(const QString &sFolder, const QString &sFile, qsizetype iLength)
{
    QString sPath = sFolder;
    while (sPath.size() + sFile.size() + 2 <= iLength)
        sPath += QStringLiteral("./");
    if (sPath.size() + sFile.size() < iLength)
        sPath += QLatin1Char('/');
    return sPath + sFile;
}

} // namespace

// Names that are absolute, climb out with "..", or reach out through a link are not read,
// though a readable image is there; the layer is kept empty and said to have no image.
TEST(SceneNothingLost, StoredImageNamesOutsideTheFilesFolderAreNotRead)
{
    SceneFolder f;
    const QString sName = QString(60, QLatin1Char('n')) + QStringLiteral(".png");
    const QString sRecord = f.Path(QStringLiteral("layer.rec"));
    const QByteArray aSound = SavedLayerRecord(sName, sRecord);
    ASSERT_TRUE(QFileInfo::exists(f.Files() + sName));
    ASSERT_EQ(aSound.count(sName.toLatin1()), 1);

    // A readable image beside the scene and in a folder outside, with a link to that folder
    // inside the files folder.
    ASSERT_TRUE(QDir().mkpath(f.Path(QStringLiteral("outside"))));
    ASSERT_TRUE(WriteImage(f.Path(QStringLiteral("outside/outside.png")), qRgb(0, 255, 0)));
    ASSERT_TRUE(WriteImage(f.Path(QStringLiteral("outside.png")), qRgb(0, 255, 0)));
    ASSERT_TRUE(QFile::link(f.Path(QStringLiteral("outside")), f.Files() + QStringLiteral("link")));
    ASSERT_TRUE(QFile::link(f.Path(QStringLiteral("outside/outside.png")), f.Files() + QStringLiteral("linked.png")));

    const ReadLayer cSound = ReadRecord(sRecord, aSound);
    EXPECT_TRUE(cSound.HasPixels());
    EXPECT_TRUE(cSound.m_aMissing.isEmpty());

    const qsizetype iLength = sName.size();
    for (const QString &sHostile : {Padded(f.Path(QStringLiteral("outside/")), QStringLiteral("outside.png"), iLength),
                                    Padded(QStringLiteral("../"), QStringLiteral("outside.png"), iLength),
                                    Padded(QStringLiteral("..\\"), QStringLiteral("outside.png"), iLength),
                                    Padded(QStringLiteral("link/"), QStringLiteral("outside.png"), iLength),
                                    Padded(QString(), QStringLiteral("linked.png"), iLength)})
    {
        SCOPED_TRACE(sHostile.toStdString());
        ASSERT_EQ(sHostile.size(), iLength);
        QByteArray aBytes = aSound;
        aBytes.replace(sName.toLatin1(), sHostile.toLatin1());
        const ReadLayer cRead = ReadRecord(sRecord, aBytes);
        ASSERT_NE(cRead.m_pPool, nullptr);
        EXPECT_FALSE(cRead.HasPixels()) << "the outside image was read";
        EXPECT_TRUE(cRead.m_pPool->IsStoredNameRefused());
        EXPECT_EQ(cRead.m_pPool->FileName(), sHostile) << "the layer keeps what it stored";
        ASSERT_EQ(cRead.m_aMissing.size(), 1);
        EXPECT_EQ(cRead.m_aMissing[0].m_sLayer, QStringLiteral("Red"));
        EXPECT_EQ(cRead.m_aMissing[0].m_sFile, sHostile);
        EXPECT_TRUE(cRead.m_aMissing[0].m_bRefused);
    }

    // Without a files folder a stored name is looked for nowhere, not in the working folder.
    const QString sWorking = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(f.Files()));
    detail::SetProjectFilesDirectory(QString());
    const ReadLayer cNowhere = ReadRecord(sRecord, aSound);
    QDir::setCurrent(sWorking);
    EXPECT_FALSE(cNowhere.HasPixels());
    ASSERT_EQ(cNowhere.m_aMissing.size(), 1);
    EXPECT_FALSE(cNowhere.m_aMissing[0].m_bRefused);
}

// The files folder moved away: the layer loads without its image and a save, also under a new
// name, keeps the reference; once the image is back, the next save writes it beside the scene.
TEST(SceneNothingLost, LayerImageMissingAtLoadIsKeptUntilItComesBack)
{
    SceneFolder f;
    const QString sRecord = f.Path(QStringLiteral("layer.rec"));
    const QByteArray aSound = SavedLayerRecord(QStringLiteral("layer.png"), sRecord);
    const QString sImage = f.Files() + QStringLiteral("layer.png");
    ASSERT_TRUE(QFileInfo::exists(sImage));
    const QString sMoved = f.Path(QStringLiteral("moved-files"));
    ASSERT_TRUE(QDir().rename(f.Files(), sMoved));

    ReadLayer cRead = ReadRecord(sRecord, aSound);
    ASSERT_NE(cRead.m_pPool, nullptr);
    KalvexTexturePool &cPool = *cRead.m_pPool;
    EXPECT_FALSE(cRead.HasPixels());
    ASSERT_EQ(cRead.m_aMissing.size(), 1);
    EXPECT_EQ(cRead.m_aMissing[0].m_sLayer, QStringLiteral("Red"));
    EXPECT_EQ(cRead.m_aMissing[0].m_sFile, sImage);
    EXPECT_FALSE(cRead.m_aMissing[0].m_bRefused);
    EXPECT_EQ(cPool.MissingImageFile(), sImage);

    // Saved as another scene: the layer keeps its name, and nothing is written for it.
    detail::SetProjectFilesDirectory(f.Path(QStringLiteral("other.kvx")));
    QDir().mkpath(f.Files());
    cPool.Save(QStringLiteral("Material_Red.png"), QString(), nullptr, true);
    EXPECT_EQ(cPool.FileName(), QStringLiteral("layer.png"));
    EXPECT_TRUE(QDir(f.Files()).isEmpty());
    EXPECT_FALSE(cRead.HasPixels());

    // The folder is back where the scene was read from: the next save reads the image and
    // writes it under the new name beside the new scene.
    ASSERT_TRUE(QDir().rename(sMoved, f.Path(QStringLiteral("scene-files"))));
    cPool.Save(QStringLiteral("Material_Red.png"), QString(), nullptr, true);
    EXPECT_EQ(cPool.FileName(), QStringLiteral("Material_Red.png"));
    EXPECT_TRUE(cRead.HasPixels());
    EXPECT_TRUE(cPool.MissingImageFile().isEmpty());
    const QImage cWritten(f.Files() + QStringLiteral("Material_Red.png"));
    ASSERT_EQ(cWritten.size(), QSize(8, 8));
    EXPECT_EQ(cWritten.pixel(3, 3), qRgb(255, 0, 0));
}
