// The texture files of the UV-tile channel exporter on the graphics card: their names, folders
// and pixels, files kept when referenced, and a save that fails.
#include "ChannelExportFixture.h"

#include "FlattenedPictures.h"

#include "PqxBridge/Exporters/TextureChannelExporter.h"

#include "app/KernelFolders.h"
#include "support/DataFolderScope.h"

#include "geometry/KPqxFileTexture.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QDateTime>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>

#include <gtest/gtest.h>

#include <optional>

namespace kalvex::test::pqxtexturefiles {

namespace {

/// The width, height and digest of a PNG's pixels as the small reader prints them.
QString DecodedPng(const QString &sPath)
{
    // The file is decoded in a separate process. If the reader cannot be started the result is
    // empty, which never equals a digest line, so the comparison fails instead of passing
    // unnoticed.
    QProcess cReader;
    cReader.start(QStringLiteral(KALVEX_PYTHON), {QStringLiteral(PNG_PIXELS), sPath});
    cReader.waitForFinished(60000);
    return QString::fromUtf8(cReader.readAllStandardOutput()).trimmed();
}

/// The same line for the picture, which holds its rows from the bottom.
QString PictureDigest(const Picture &cPicture)
{
    // Has to give the same "width height hash" line as the reader script. PNG rows run from the
    // top, so the loop starts at the highest y. With four bytes per pixel, a 16 by 16 picture
    // hashes 16 rows of 64 bytes.
    QCryptographicHash cHash(QCryptographicHash::Sha256);
    const int iRow = cPicture.width * 4;
    for (int y = cPicture.height - 1; y >= 0; --y)
        cHash.addData(QByteArrayView(reinterpret_cast<const char *>(cPicture.at(0, y)), iRow));
    return QStringLiteral("%1 %2 %3").arg(cPicture.width).arg(cPicture.height).arg(QString::fromLatin1(cHash.result().toHex()));
}

} // namespace

// Exports go to out/head.pqx in the test's temporary folder, so the texture files are expected in
// out/head.pqx-files. A test first requires the GL view, then calls UseGLView, and only then
// changes preferences or paints, because UseGLView replaces the preferences.
class PqxTextureFiles : public ChannelExportFixture
{
protected:
    void SetUp() override
    {
        ChannelExportFixture::SetUp();
        // This name is where the "Default_" in the expected texture and file names comes from.
        m_cMaterial.SetName(QStringLiteral("Default"));
        m_sExport = m_cTemp.path() + QStringLiteral("/out/head.pqx");
        // Makes just the folder of the export file. The "-files" folder beside it is left for the
        // exporter to create.
        QDir().mkpath(m_cTemp.path() + QStringLiteral("/out"));
        m_pContext->m_sExportPath = m_sExport;
        // The project directory is not held by the fixture, so it is cleared both here and in
        // TearDown; otherwise the saved scene of one test would choose the folder in the next.
        detail::SetProjectFilesDirectory(QString());
    }
    void TearDown() override
    {
        // Without this the pool would live until the fixture object is destroyed, which is after
        // the base class has taken down its part.
        m_pLoosePool.reset();
        detail::SetProjectFilesDirectory(QString());
        ChannelExportFixture::TearDown();
    }

    /// A texture pool of the paint plug-in's class named so, in no channel; the test owns it.
    TexturePool *LoosePool(const QString &sName)
    {
        // The instance is made by class name and owned as a Node; the typed pointer returned is a
        // view of it. A second call deletes the earlier pool. The result is null when the instance
        // is no TexturePool, which callers assert.
        m_pLoosePool.reset(ClassDesc::ByName(QStringLiteral("KalvexTexturePool"))->CreateInstances(1));
        auto *pPool = dynamic_cast<TexturePool *>(m_pLoosePool.get());
        if (pPool)
            pPool->SetName(sName);
        return pPool;
    }

    /// A channel "Diffuse" over the number of tiles, its base layer and one layer above it.
    TextureChannel *TiledChannel(unsigned iTiles)
    {
        // The tiles are made on the composite pool in one row, so two tiles are (0, 0) and (1, 0).
        // Their number matters to the names: with more than one tile the exported file gets a tile
        // suffix.
        TextureChannel *pChannel = AddPaintChannel(QStringLiteral("Diffuse"), 1);
        pChannel->CompositePool()->SetFileName(QStringLiteral("<4,gray,opaque,8>"));
        for (unsigned u = 0; u < iTiles; ++u)
            pChannel->CompositePool()->Tile(ChannelExportCell(int(u), 0), false);
        return pChannel;
    }
    /// The layer's file name and name, and a seeded picture on its tile at (u, 0).
    Picture PaintTile(TextureSet &cLayer, const QString &sFile, const QString &sName, int u, int iSize)
    {
        cLayer.SetFileName(sFile);
        cLayer.SetName(sName);
        kalvex::Texture *pTile = cLayer.Tile(ChannelExportCell(u, 0), true);
        // A real file name such as "maps\wall.png" states no size, so the tile may come with
        // another one. It is then created anew, since the picture written below has to fit it
        // exactly.
        if (pTile->Width() != unsigned(iSize))
            pTile->Create(unsigned(iSize), unsigned(iSize), 4, Image::e8integer, Color(0, 0, 0, 0));
        // Size and column make up the seed, so tiles of one size in different columns get
        // different pictures: 16 at u = 1 uses seed 17, at u = 0 seed 16.
        const Picture cPicture = NoisePicture(iSize, uint32_t(iSize + u), 0, 255);
        WritePicture(pTile->OpenGLName(), cPicture);
        return cPicture;
    }

    /// After the view is made: it installs preferences of its own, which lack the export's settings.
    void UseGLView()
    {
        MakePreferences();
        m_cShaders.emplace();
    }

    // Optional because it is made in UseGLView, once the view exists, and not together with the
    // fixture.
    std::optional<DataFolderScope> m_cShaders;
    QString m_sExport;
    std::unique_ptr<Node> m_pLoosePool;
};

// Each case paints one tile, exports it and checks the texture's names, its UV offset and the
// pixels read back from the file. All cases write into the same folder, whose file count is
// checked at the end.
TEST_F(PqxTextureFiles, EachPoolAndTileGetsItsFileAndFileTexture)
{
    KALVEX_REQUIRE_GL_VIEW();
    UseGLView();
    struct FileCase
    {
        const char *pTrace;
        unsigned iTiles;
        // Counted from zero here but from one in names: u = 1 gives the suffix "_u2_v1" and a
        // translation of 1.
        int u;
        const char *pFile;  ///< the layer's file name
        const char *pLayer; ///< the layer's name
        int iSize;
        const char *pTexture;
        const char *pWritten;
    };
    // The texture is named after material and layer, unless the layer's name already starts with
    // the material's: "Default_x" stays as it is, while its file still becomes
    // "Default_Default_x.png". A real file lends its own name without the folder, with the
    // backslash taken as a separator. A slash in a layer's name is kept in the texture's name but
    // becomes an underscore in the file's, so "../up" cannot lead out of the folder.
    const std::vector<FileCase> aCases = {
        {"one tile", 1, 0, "<1024,black,transparent,8,png>", "BaseLayer", 1024, "Default_BaseLayer", "Default_BaseLayer.png"},
        {"two tiles", 2, 1, "<16,black,transparent,8,png>", "BaseLayer", 16, "Default_BaseLayer_u2_v1",
         "Default_BaseLayer_u2_v1.png"},
        {"material prefix", 1, 0, "<16,white,opaque,8,png>", "Default_x", 16, "Default_x", "Default_Default_x.png"},
        {"a real file", 1, 0, "maps\\wall.png", "Wall", 16, "Default_Wall", "wall.png"},
        {"a name with a path in it", 1, 0, "<16,white,opaque,8,png>", "../up", 16, "Default_../up", "Default_.._up.png"},
    };
    for (const FileCase &c : aCases)
    {
        SCOPED_TRACE(c.pTrace);
        // Drops the channel of the case before, so the material has a single "Diffuse" channel.
        m_cMaterial.m_aChannels.clear();
        TextureChannel *pChannel = TiledChannel(c.iTiles);
        ASSERT_EQ(pChannel->TileCount(), c.iTiles);
        const Picture cPicture =
            PaintTile(*PaintLayer(*pChannel, 1), QLatin1String(c.pFile), QString::fromUtf8(c.pLayer), c.u, c.iSize);
        kalvex::TextureChannelExporter *pExporter = m_pContext->TextureChannelExporterFor(pChannel);
        // The area selects the tile that is exported and has to be set before ExportPoolTexture is
        // called.
        pExporter->SetArea(ChannelExportCell(c.u, 0));
        pqxsdk_2012_0::KPqxFileTexture *pFile = pExporter->ExportPoolTexture(pChannel, PaintLayer(*pChannel, 1), *m_pContext);
        ASSERT_NE(pFile, nullptr);
        EXPECT_STREQ(pFile->GetName(), c.pTexture);
        const QString sWritten = m_sExport + QStringLiteral("-files/") + QLatin1String(c.pWritten);
        EXPECT_EQ(QString::fromUtf8(pFile->GetFileName()), sWritten);
        EXPECT_EQ(pFile->UVSet.Get(), pqxsdk_2012_0::KString("uvSet1"));
        const pqxsdk_2012_0::pqxDouble3 cTranslation = pFile->Translation.Get();
        EXPECT_EQ(cTranslation[0], double(c.u));
        EXPECT_EQ(cTranslation[1], 0.0);
        EXPECT_EQ(cTranslation[2], 0.0);
        EXPECT_EQ(DecodedPng(sWritten), PictureDigest(cPicture));
    }
    // Five cases with five different names: a smaller number would mean that one file had replaced
    // another.
    EXPECT_EQ(QDir(m_sExport + QStringLiteral("-files")).entryList(QDir::Files).size(), 5);
    EXPECT_FALSE(m_pContext->m_bProblems);
}

// The pool has no file name to ask for a format, so the ending has to follow from the tile's float
// pixels.
TEST_F(PqxTextureFiles, AFlattenedFloatTileIsWrittenAsOpenExr)
{
    KALVEX_REQUIRE_GL_VIEW();
    UseGLView();
    TextureChannel *pChannel = TiledChannel(1);
    TexturePool *pPool = LoosePool(QStringLiteral("Flattened_Diffuse"));
    ASSERT_NE(pPool, nullptr);
    // The blue value of 1.5 lies above what an 8-bit channel can hold.
    pPool->Tile(ChannelExportCell(0, 0), true)->Create(8, 8, 4, Image::e16float, Color(0.25f, 0.5f, 1.5f, 1.0f));
    kalvex::TextureChannelExporter cExporter;
    cExporter.SetArea(ChannelExportCell(0, 0));
    ASSERT_NE(cExporter.ExportPoolTexture(pChannel, pPool, *m_pContext), nullptr) << m_cLog.Text().toStdString();
    const QString sWritten = m_sExport + QStringLiteral("-files/Default_Flattened_Diffuse.exr");
    QProcess cHeader;
    cHeader.start(QStringLiteral("exrheader"), {sWritten});
    // Also false when the tool cannot be started, so the test fails here and not on an empty text.
    ASSERT_TRUE(cHeader.waitForFinished(30000));
    const QString sText = QString::fromUtf8(cHeader.readAllStandardOutput());
    EXPECT_TRUE(sText.contains(QStringLiteral("R, 16-bit floating-point"))) << sText.toStdString();
    EXPECT_TRUE(sText.contains(QStringLiteral("A, 16-bit floating-point"))) << sText.toStdString();
    // The window is given by its first and last pixel, so a tile of 8 by 8 ends at 7.
    EXPECT_TRUE(sText.contains(QStringLiteral("(0 0) - (7 7)"))) << sText.toStdString();
}

TEST_F(PqxTextureFiles, TheFolderFollowsEmbeddingReferencingAndTheSavedScene)
{
    KALVEX_REQUIRE_GL_VIEW();
    UseGLView();
    const QString sScene = m_cTemp.path() + QStringLiteral("/scenes/s.kvx");
    // The scene's folder drops the ending, from "s.kvx" to "s-files", whereas the export's folder
    // keeps it, as in "head.pqx-files".
    const QString sSceneFiles = m_cTemp.path() + QStringLiteral("/scenes/s-files/");
    const QString sExportFiles = m_sExport + QStringLiteral("-files/");
    struct FolderCase
    {
        bool bEmbed, bReference, bSaved;
        QString sFolder; ///< empty: the export's temporary folder
    };
    // Embedding outweighs the other two settings and leads to the temporary folder. Without it,
    // referencing uses the folder of the saved scene; if no scene is saved, or referencing is off,
    // the files go beside the export.
    const std::vector<FolderCase> aCases = {
        {true, false, false, QString()}, {true, true, true, QString()},       {false, false, true, sExportFiles},
        {false, true, true, sSceneFiles}, {false, true, false, sExportFiles},
    };
    for (const FolderCase &c : aCases)
    {
        SCOPED_TRACE(testing::Message() << c.bEmbed << c.bReference << c.bSaved);
        *PqxExportPreferences::s_cEmbedTextures->m_pAttribute = c.bEmbed;
        *PqxExportPreferences::s_cReferenceTextures->m_pAttribute = c.bReference;
        detail::SetProjectFilesDirectory(c.bSaved ? sScene : QString());
        m_cMaterial.m_aChannels.clear();
        TextureChannel *pChannel = TiledChannel(1);
        PaintTile(*PaintLayer(*pChannel, 1), QStringLiteral("<8,white,opaque,8,png>"), QStringLiteral("Paint"), 0, 8);
        // A context for each row, because the temporary folder belongs to it and its removal is
        // part of the check.
        std::unique_ptr<PqxExportOptions> pContext(static_cast<PqxExportOptions *>(PqxExportOptions::CreateInstances(1)));
        pContext->m_pScene = m_pScene;
        pContext->m_sExportPath = m_sExport;
        // The temporary folder's path is known to the context alone, so the table leaves it empty
        // and it is asked for here, while the context still exists.
        const QString sFolder = c.sFolder.isEmpty() ? pContext->TemporaryFolder(false) + QLatin1Char('/') : c.sFolder;
        const QString sPath = sFolder + QStringLiteral("Default_Paint.png");
        kalvex::TextureChannelExporter cExporter;
        cExporter.SetArea(ChannelExportCell(0, 0));
        pqxsdk_2012_0::KPqxFileTexture *pFile = cExporter.ExportPoolTexture(pChannel, PaintLayer(*pChannel, 1), *pContext);
        ASSERT_NE(pFile, nullptr);
        EXPECT_EQ(QString::fromUtf8(pFile->GetFileName()), sPath);
        EXPECT_TRUE(QFileInfo::exists(sPath));
        // Ends the export. The temporary folder must go with the context, while files in the other
        // two folders have to outlast it.
        pContext.reset();
        EXPECT_EQ(QFileInfo::exists(sPath), !c.bEmbed) << "embedded files go with the export";
    }

    // A file already in the scene's folder is referenced as it is.
    *PqxExportPreferences::s_cEmbedTextures->m_pAttribute = false;
    *PqxExportPreferences::s_cReferenceTextures->m_pAttribute = true;
    detail::SetProjectFilesDirectory(sScene);
    const QString sKept = sSceneFiles + QStringLiteral("Default_Paint.png");
    // Three days back, so that writing the file again would clearly show in its modification time.
    const QDateTime cBefore = QDateTime::currentDateTimeUtc().addDays(-3);
    {
        // The folder exists because the fourth row wrote this very file there. Opening it for
        // writing empties it, and the new content is no picture, so saving over it would be
        // noticed.
        QFile cFile(sKept);
        ASSERT_TRUE(cFile.open(QIODevice::WriteOnly));
        cFile.write("kept");
    }
    {
        // Opened a second time because the time can be set on an open file only, and after the
        // first handle has closed, so that the pending write cannot move it forward again.
        QFile cFile(sKept);
        ASSERT_TRUE(cFile.open(QIODevice::ReadOnly));
        ASSERT_TRUE(cFile.setFileTime(cBefore, QFileDevice::FileModificationTime));
    }
    m_cMaterial.m_aChannels.clear();
    TextureChannel *pChannel = TiledChannel(1);
    PaintTile(*PaintLayer(*pChannel, 1), QStringLiteral("<8,white,opaque,8,png>"), QStringLiteral("Paint"), 0, 8);
    kalvex::TextureChannelExporter cExporter;
    cExporter.SetArea(ChannelExportCell(0, 0));
    pqxsdk_2012_0::KPqxFileTexture *pFile = cExporter.ExportPoolTexture(pChannel, PaintLayer(*pChannel, 1), *m_pContext);
    ASSERT_NE(pFile, nullptr);
    EXPECT_EQ(QString::fromUtf8(pFile->GetFileName()), sKept);
    EXPECT_STREQ(pFile->GetName(), "Default_Paint");
    // Compared in whole seconds, as a file system may not keep the finer part.
    EXPECT_EQ(QFileInfo(sKept).lastModified().toSecsSinceEpoch(), cBefore.toSecsSinceEpoch());
    QFile cKept(sKept);
    ASSERT_TRUE(cKept.open(QIODevice::ReadOnly));
    EXPECT_EQ(cKept.readAll(), QByteArray("kept"));
}

// With referencing on, a relative file name is resolved against the application's directory. A
// saved scene is set as well, to show that its folder is not used for a layer that names a file of
// its own.
TEST_F(PqxTextureFiles, AReferencedRelativeFileIsWrittenWhereItsTextureNamesIt)
{
    KALVEX_REQUIRE_GL_VIEW();
    UseGLView();
    *PqxExportPreferences::s_cReferenceTextures->m_pAttribute = true;
    detail::SetProjectFilesDirectory(m_cTemp.path() + QStringLiteral("/scenes/s.kvx"));
    TextureChannel *pChannel = TiledChannel(1);
    PaintTile(*PaintLayer(*pChannel, 1), QStringLiteral("referenced-maps/wall.png"), QStringLiteral("Wall"), 0, 8);
    const QString sFolder = Kernel()->ApplicationDirectory() + QStringLiteral("/referenced-maps");
    // Made before the export, so the picture has a place to be written to.
    QDir().mkpath(sFolder);
    kalvex::TextureChannelExporter cExporter;
    cExporter.SetArea(ChannelExportCell(0, 0));
    pqxsdk_2012_0::KPqxFileTexture *pFile = cExporter.ExportPoolTexture(pChannel, PaintLayer(*pChannel, 1), *m_pContext);
    ASSERT_NE(pFile, nullptr);
    EXPECT_EQ(QString::fromUtf8(pFile->GetFileName()), sFolder + QStringLiteral("/wall.png"));
    EXPECT_TRUE(QFileInfo::exists(sFolder + QStringLiteral("/wall.png")));
    // This folder lies outside the test's temporary folder and is not removed along with it.
    QDir(sFolder).removeRecursively();
}

// The blocked folder makes the save itself fail. The exporter must then return null, log the path,
// flag the problem and take back the file texture it had begun.
TEST_F(PqxTextureFiles, AFailedSaveIsLoggedAndGivesNoTexture)
{
    KALVEX_REQUIRE_GL_VIEW();
    UseGLView();
    // A file where the folder should be: nothing can be written below it.
    QFile cBlocker(m_sExport + QStringLiteral("-files"));
    ASSERT_TRUE(cBlocker.open(QIODevice::WriteOnly));
    cBlocker.close();
    TextureChannel *pChannel = TiledChannel(1);
    PaintTile(*PaintLayer(*pChannel, 1), QStringLiteral("<8,white,opaque,8,png>"), QStringLiteral("Paint"), 0, 8);
    // Counted after painting and right before the export, so a difference can come from the
    // exporter alone.
    const int iObjects = SdkObjectCount();
    m_cLog.Clear();
    kalvex::TextureChannelExporter cExporter;
    cExporter.SetArea(ChannelExportCell(0, 0));
    EXPECT_EQ(cExporter.ExportPoolTexture(pChannel, PaintLayer(*pChannel, 1), *m_pContext), nullptr);
    // Looks for the line within the log, so further messages about the failed save do no harm.
    EXPECT_TRUE(m_cLog.Text().contains(QStringLiteral("Failed to save texture: %1-files/Default_Paint.png\n").arg(m_sExport)))
        << m_cLog.Text().toStdString();
    EXPECT_TRUE(m_pContext->m_bProblems);
    EXPECT_EQ(SdkObjectCount(), iObjects) << "the file texture without file is gone";
}

// The counterpart of the failed save: a pool without a tile in the area also gives null and a log
// line, but it is no problem of the export and m_bProblems stays false.
TEST_F(PqxTextureFiles, ALayerWithoutPixelsInTheAreaIsPassedOverWithoutAProblem)
{
    KALVEX_REQUIRE_GL_VIEW();
    UseGLView();
    TextureChannel *pChannel = TiledChannel(1);
    TexturePool *pPool = LoosePool(QStringLiteral("Untouched"));
    ASSERT_NE(pPool, nullptr);
    const int iObjects = SdkObjectCount();
    m_cLog.Clear();
    kalvex::TextureChannelExporter cExporter;
    cExporter.SetArea(ChannelExportCell(0, 0));
    EXPECT_EQ(cExporter.ExportPoolTexture(pChannel, pPool, *m_pContext), nullptr);
    // The area is logged by its corners, so the cell (0, 0) reads "0,0 - 1,1". The whole log is
    // compared, which also rules out a second message.
    EXPECT_EQ(m_cLog.Text(), QStringLiteral("Texture tile at uv area 0,0 - 1,1 for layer Untouched is invalid, it will not "
                                            "be exported.\n"));
    EXPECT_FALSE(m_pContext->m_bProblems);
    EXPECT_EQ(SdkObjectCount(), iObjects);
    EXPECT_FALSE(QFileInfo::exists(m_sExport + QStringLiteral("-files/Default_Untouched.png")));
}

} // namespace kalvex::test::pqxtexturefiles

namespace kalvex::test::pqxflattening {

namespace {

// The edge of the square tiles, used both in the pools' file names ("<128,gray,opaque,8>") and for
// the pictures, which have to agree in size.
constexpr int s_iFlatTexels = 128;

/// One layer of a flattened stack: mode, transparency, and whether a visible and a hidden
/// child layer mask it.
struct FlatLayerSpec
{
    // Handed unchanged to the layer and to the reference mixer, so both have to number the modes
    // alike.
    int iBlendMode = 0;
    float fTransparency = 1.0f;
    bool bVisibleMask = false;
    bool bHiddenMask = false;
};

} // namespace

// Stack paints layers on the graphics card and remembers their pictures and masks; Reference mixes
// the same pictures on the processor. Reference can therefore take only layers that went through
// Stack, together with the specs they were made from.
class PaintLayerFlatteningGL : public ChannelExportFixture
{
protected:
    /// A channel "Diffuse" with one layer per spec above its base layer, seeded pictures on the
    /// tile (0, 0); the base layer stays out of the list.
    std::vector<Layer *> Stack(const std::vector<FlatLayerSpec> &aSpecs)
    {
        m_pChannel = AddPaintChannel(QStringLiteral("Diffuse"), unsigned(aSpecs.size()));
        std::vector<Layer *> aLayers;
        for (size_t i = 0; i < aSpecs.size(); ++i)
        {
            // Layer 0 is the base layer, so the first spec belongs to layer 1.
            TextureSet *pLayer = PaintLayer(*m_pChannel, unsigned(i + 1));
            // Seeds are spread so that no two pictures of a stack are the same: the second layer
            // uses 11, its visible mask 15 and its hidden one 17. Alpha starts at 30 for layers,
            // whereas masks are fully opaque.
            Paint(pLayer, uint32_t(i * 10 + 1), 30);
            pLayer->SetBlendMode(aSpecs[i].iBlendMode);
            pLayer->SetTransparency(aSpecs[i].fTransparency);
            for (const bool bVisible : {true, false})
                if (bVisible ? aSpecs[i].bVisibleMask : aSpecs[i].bHiddenMask)
                {
                    auto *pMask = new TextureSet(m_pChannel);
                    pMask->Initialize();
                    pLayer->AddChild(pMask);
                    pMask->SetUsage(static_cast<enum TexturePool::Usage>(1));
                    Paint(pMask, uint32_t(i * 10 + (bVisible ? 5 : 7)), 255);
                    // A hidden mask is painted like a visible one, so mixing it in by mistake
                    // would change the result.
                    pMask->SetVisible(bVisible);
                    m_aMasks[pLayer].push_back({pMask, bVisible});
                }
            aLayers.push_back(pLayer);
        }
        return aLayers;
    }
    void Paint(TextureSet *pPool, uint32_t iSeed, int iAlphaLow)
    {
        // The file name carries the size and is set before the tile is asked for, so that the tile
        // comes out at 128 texels.
        pPool->OwnPool()->SetFileName(QStringLiteral("<%1,gray,opaque,8>").arg(s_iFlatTexels));
        const Picture cPicture = NoisePicture(s_iFlatTexels, iSeed, iAlphaLow, 255);
        m_aPictures[pPool] = cPicture;
        WritePicture(pPool->Tile(ChannelExportCell(0, 0), true)->OpenGLName(), cPicture);
    }

    /// The shown layers mixed on the processor, each with its visible mask.
    Picture Reference(const std::vector<Layer *> &aLayers, const std::vector<FlatLayerSpec> &aSpecs)
    {
        std::vector<FlattenPass> aPasses;
        for (size_t i = 0; i < aLayers.size(); ++i)
        {
            // Asks the layer and not the spec, so layers hidden after Stack are left out here as
            // well.
            if (!aLayers[i]->Visible())
                continue;
            auto *pLayer = dynamic_cast<TextureSet *>(aLayers[i]);
            const Picture *pMask = nullptr;
            // Stack gives a layer at most one visible mask. A layer without masks gets an empty
            // list from the map and keeps the null pointer.
            for (const auto &[pMaskLayer, bVisible] : m_aMasks[pLayer])
                if (bVisible)
                    pMask = &m_aPictures[pMaskLayer];
            // The passes hold pointers into m_aPictures; a std::map doesn't move its elements, so
            // later lookups leave them valid.
            aPasses.push_back({&m_aPictures[pLayer], aSpecs[i].iBlendMode, aSpecs[i].fTransparency, pMask});
        }
        return ReferenceFlatten(s_iFlatTexels, aPasses);
    }

    /// After the view is made: it installs preferences and a data folder of its own.
    void UseGLView()
    {
        MakePreferences();
        m_cShaders.emplace();
    }

    std::optional<DataFolderScope> m_cShaders;
    TextureChannel *m_pChannel = nullptr;
    std::map<const TexturePool *, Picture> m_aPictures;
    std::map<const TextureSet *, std::vector<std::pair<TextureSet *, bool>>> m_aMasks;
};

TEST_F(PaintLayerFlatteningGL, LayersMixOverTransparentBlackAsTheReferenceMixes)
{
    KALVEX_REQUIRE_GL_VIEW();
    UseGLView();
    // A single layer, three layers with different modes and transparencies, a layer with a visible
    // and a hidden mask, and one with a hidden mask alone, which has to mix as if it had none.
    const std::vector<std::vector<FlatLayerSpec>> aStacks = {
        {{0, 1.0f}},
        {{0, 1.0f}, {3, 0.5f}, {8, 0.75f}},
        {{0, 1.0f}, {0, 0.8f, true, true}},
        {{0, 1.0f}, {0, 0.6f, false, true}},
    };
    for (const std::vector<FlatLayerSpec> &aSpecs : aStacks)
    {
        SCOPED_TRACE(aSpecs.size());
        m_cMaterial.m_aChannels.clear();
        const std::vector<Layer *> aLayers = Stack(aSpecs);
        kalvex::TextureChannelExporter cExporter;
        cExporter.SetArea(ChannelExportCell(0, 0));
        const std::unique_ptr<Image> pImage = cExporter.FlattenLayers(aLayers, *m_pContext, ChannelExportCell(0, 0));
        ASSERT_NE(pImage, nullptr);
        // Having nothing to mix is reported as an image of width 0 and not as null, so the size is
        // checked before the pixels.
        ASSERT_EQ(pImage->Width(), unsigned(s_iFlatTexels));
        // A difference of 2 is accepted, since the card and the processor don't round alike.
        EXPECT_LE(PictureDifference(PictureOfImage(*pImage), Reference(aLayers, aSpecs)), 2);
        EXPECT_LE(PictureDifference(PictureOfImage(*pImage), Reference(aLayers, aSpecs)), 2);
        for (Layer *pLayer : aLayers)
            EXPECT_EQ(dynamic_cast<TexturePool *>(pLayer)->Tile(ChannelExportCell(0, 0), false)->Location(), 2u);
    }
}

// An empty list, a cell other than the exporter's area and a stack of hidden layers all have to
// give an image of width 0. The calls are dereferenced directly, so null would not do.
TEST_F(PaintLayerFlatteningGL, InvalidTilesAndHiddenOrDistantLayersAreLeftOut)
{
    KALVEX_REQUIRE_GL_VIEW();
    UseGLView();
    std::vector<Layer *> aLayers = Stack({{0, 1.0f}, {3, 0.5f}});
    kalvex::TextureChannelExporter cExporter;
    cExporter.SetArea(ChannelExportCell(0, 0));
    EXPECT_EQ(cExporter.FlattenLayers({}, *m_pContext, ChannelExportCell(0, 0))->Width(), 0u);
    EXPECT_EQ(cExporter.FlattenLayers(aLayers, *m_pContext, ChannelExportCell(1, 0))->Width(), 0u)
        << "a tile away from the current one";
    for (Layer *pLayer : aLayers)
        pLayer->SetVisible(false);
    EXPECT_EQ(cExporter.FlattenLayers(aLayers, *m_pContext, ChannelExportCell(0, 0))->Width(), 0u);
    // The second layer may stay hidden, because its place in the list is taken by the broken one
    // below.
    aLayers[0]->SetVisible(true);

    // A tile of a format the mixer cannot take: logged once, the other layer still mixed.
    SizedTestLayer cBroken(4, 9, QString());
    cBroken.SetName(QStringLiteral("Broken"));
    aLayers[1] = &cBroken;
    m_cLog.Clear();
    const std::unique_ptr<Image> pImage = cExporter.FlattenLayers(aLayers, *m_pContext, ChannelExportCell(0, 0));
    // The comparison covers the whole log, so a repeated message for the same layer would fail it.
    EXPECT_EQ(m_cLog.Text(), QStringLiteral("Texture tile at uv area 0,0 - 1,1 for layer Broken is invalid, it will "
                                            "not be exported.\n"));
    ASSERT_EQ(pImage->Width(), unsigned(s_iFlatTexels));
    // The reference gets the first layer alone, with the spec it was made from: the broken one
    // must leave no trace in the pixels.
    EXPECT_LE(PictureDifference(PictureOfImage(*pImage), Reference({aLayers[0]}, {{0, 1.0f}})), 2);
}

} // namespace kalvex::test::pqxflattening
