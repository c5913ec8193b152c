// The textures of an imported material: where their files are found, a file texture's layer,
// name and vector attributes, a layered texture's layers with their modes and alphas, the
// background colour of a channel, and textures that cannot be found or read.
#include "PqxImportFixture.h"

#include "PqxBridge/Importers/MaterialImporter.h"
#include "PqxBridge/Importers/ProjectFolder.h"

#include "AttributeInstance.h"
#include "ClassDesc.h"
#include "ImageStore/ImageStore.h"
#include "Layer.h"
#include "LayerContainer.h"
#include "Stratasheet/TextureChannel.h"
#include "support/paint/PaintTestMaterial.h"
#include "texture/KalvexTexturePool.h"
#include "app/KernelFolders.h"

#include "core/documents/KPqxDocumentInfo.h"
#include "core/values/KPqxDataType.h"
#include "geometry/KPqxFileTexture.h"
#include "geometry/KPqxTextures.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

namespace kalvex::test::pqxtextureimport {

namespace {

using pqxsdk_2012_0::KPqxFileTexture;
using pqxsdk_2012_0::KPqxLayeredTexture;

/// An empty file at the path, its folders made; its absolute path.
QString TouchTextureImportFile(const QString &sPath)
{
    // mkpath makes missing parent folders and also succeeds when they exist, so several test files
    // can share one tree.
    QDir().mkpath(QFileInfo(sPath).path());
    QFile cFile(sPath);
    // Opening for writing is what creates the file. Nothing is written, because the lookup test
    // only compares paths and never reads a picture.
    cFile.open(QIODevice::WriteOnly);
    return QFileInfo(sPath).absoluteFilePath();
}

/// A material "lambert1" with a channel "Diffuse" and a text attribute of that name.
class ImportTestMaterial : public PaintTestMaterial
{
public:
    ImportTestMaterial()
    {
        // Storing the descriptors in volatile pointers forces the three StaticClass() calls to be
        // made, so the image, texture pool and channel classes are referenced before a channel is
        // added.
        [[maybe_unused]] const ClassDesc *volatile pImage = ImageStore::StaticClass();
        [[maybe_unused]] const ClassDesc *volatile pPool = KalvexTexturePool::StaticClass();
        [[maybe_unused]] const ClassDesc *volatile pChannel = TextureChannel::StaticClass();
        // The layer names expected by the tests depend on this name: a texture called
        // "lambert1_Base" gives a layer "Base".
        SetName(QStringLiteral("lambert1"));
        m_pChannel = AddChannel(QStringLiteral("Diffuse"));
    }
    // The channel is held as a TexturePool and cast across here, so AddChannel must hand back an
    // object that is also a LayerContainer.
    LayerContainer &Layers() const { return *dynamic_cast<LayerContainer *>(m_pChannel); }
    /// The layers above the channel's own base layer.
    std::vector<TexturePool *> AddedLayers() const
    {
        // Counting starts at 1 because layer 0 is the channel's own. A channel that received
        // nothing therefore gives an empty list, which the missing texture test relies on. A layer
        // that is no TexturePool would show up as a null entry.
        std::vector<TexturePool *> aLayers;
        for (unsigned i = 1; i < Layers().LayerCount(); ++i)
            aLayers.push_back(dynamic_cast<TexturePool *>(Layers().Layer(i)));
        return aLayers;
    }

    TexturePool *m_pChannel = nullptr;
    // Members are constructed before the constructor body runs, so this attribute already exists
    // when the channel of the same name is added. It starts empty, and only the background colour
    // case expects a text in it after the import.
    AttributeInstance<QString> m_cDiffuse{this, QStringLiteral("Diffuse"), QString()};
};

} // namespace

class TextureImport : public PqxImportFixture
{
protected:
    // The project directory is set through a free function and outlives the fixture. Clearing it
    // here, which also happens after a failed assertion, keeps a later test from searching a
    // temporary folder that is gone.
    ~TextureImport() override { detail::SetProjectFilesDirectory(QString()); }

    /// An RGBA8 image file of the size, every pixel of the colour.
    QString ImageFile(const QString &sName, unsigned iSize, const Color &cColour = Color(1.0f, 0.0f, 0.2f, 1.0f))
    {
        // The default colour is the one the background colour case expects back as "C 1 0 0.2".
        // Its parts survive eight bits without loss: 0.2 is 51 of 255.
        ImageStore cImage;
        cImage.Create(iSize, iSize, 4, Image::e8integer, false, PixelDescriptor::eRGBA);
        for (unsigned y = 0; y < iSize; ++y)
            for (unsigned x = 0; x < iSize; ++x)
                cImage.SetColorAt(x, y, cColour);
        const QString sPath = m_cFolder.filePath(sName);
        cImage.Save(sPath, true, nullptr, 0.0f, 0.0f, false);
        return sPath;
    }
    KPqxFileTexture *FileTexture(const char *pName, const QString &sPath, const char *pRelative = "")
    {
        // The texture is created in the fixture's scene, and the path is passed as UTF-8. With the
        // default empty relative name the absolute path is the only one the texture carries.
        KPqxFileTexture *pFile = KPqxFileTexture::Create(m_pPqxScene, pName);
        pFile->SetFileName(sPath.toUtf8().constData());
        pFile->SetRelativeFileName(pRelative);
        return pFile;
    }

    // GoogleTest builds a new fixture object for each test, so each starts with an empty folder,
    // which is removed with its images when the test ends.
    QTemporaryDir m_cFolder;
};

TEST_F(TextureImport, AFileTextureBecomesOneNamedLayerOfItsChannel)
{
    const QString sWood = ImageFile(QStringLiteral("wood.png"), 4);
    struct NameCase
    {
        const char *pTexture;
        const char *pLayer;
    };
    // A leading "lambert1_" is the material's name and is cut off, leaving "Diffuse". In
    // "Diffuse_lambert1" the material's name stands at the end, so the name is kept whole.
    for (const NameCase &c : {NameCase{"lambert1_Diffuse", "Diffuse"}, NameCase{"Diffuse_lambert1", "Diffuse_lambert1"}})
    {
        SCOPED_TRACE(c.pTexture);
        // A new material for each name keeps the count of added layers at exactly one.
        ImportTestMaterial cMaterial;
        MaterialImporter::ImportFileTexture(FileTexture(c.pTexture, sWood), 0, &cMaterial, m_cData);
        const std::vector<TexturePool *> aLayers = cMaterial.AddedLayers();
        ASSERT_EQ(aLayers.size(), 1u);
        EXPECT_EQ(aLayers[0]->Name(), QLatin1String(c.pLayer));
        EXPECT_EQ(aLayers[0]->FileName(), sWood);
        EXPECT_EQ(cMaterial.m_pChannel->RenderMode(), 1u);
    }
    // This must be checked before the vector texture below, whose import writes a line of its own.
    EXPECT_TRUE(m_cLog.Text().isEmpty());
    EXPECT_FALSE(m_cData.m_bProblems);

    // The vector settings of a vector displacement texture reach the channel.
    ImportTestMaterial cMaterial;
    KPqxFileTexture *pVector = FileTexture("lambert1_Vector", sWood);
    // The setting is attached to the texture object as a property named "VectorSpace" and has to
    // be there before the import, which finds it on the texture and logs its value.
    pqxsdk_2012_0::KPqxProperty cSpace =
        pqxsdk_2012_0::KPqxProperty::CreateOnObject(pVector, pqxsdk_2012_0::DTEnum, "VectorSpace", "", true);
    const int iSpace = 1;
    cSpace.Set(&iSpace, pqxsdk_2012_0::ePqxEnum);
    MaterialImporter::ImportFileTexture(pVector, 0, &cMaterial, m_cData);
    EXPECT_EQ(m_cLog.Text(), QStringLiteral("PQX: Read in VectorSpace value 1\n"));
    EXPECT_FALSE(m_cData.m_bProblems) << "a line that only tells";
    // The value arrives on the channel, not on the new layer or the material. The cast also checks
    // that it is stored as an int attribute.
    const auto *pAttribute = dynamic_cast<const AttributeInstance<int> *>(cMaterial.m_pChannel->AttributeByID(
        QStringLiteral("VectorSpace")));
    ASSERT_NE(pAttribute, nullptr);
    EXPECT_EQ(pAttribute->Value(), 1);
}

TEST_F(TextureImport, AMissingTextureIsReportedAndAChannelWithoutLayersTakesNothing)
{
    ImportTestMaterial cMaterial;
    // This path is never created, so neither the absolute name nor the relative one leads to a
    // file.
    const QString sGone = m_cFolder.filePath(QStringLiteral("gone.png"));
    MaterialImporter::ImportFileTexture(FileTexture("lambert1_Diffuse", sGone, "maps/gone.png"), 0, &cMaterial, m_cData);
    EXPECT_EQ(m_cLog.Text(), QStringLiteral("Could not find texture: %1 or maps/gone.png\n").arg(sGone));
    EXPECT_TRUE(cMaterial.AddedLayers().empty());
    EXPECT_TRUE(m_cData.m_bProblems);

    // Only the log is cleared. m_bProblems is still set by the missing texture above, so the
    // second half makes no statement about it.
    m_cLog.Clear();
    // The image exists and is readable. The 5, where the other calls pass 0, is what leaves the
    // material without a new layer, and that happens without a message.
    MaterialImporter::ImportFileTexture(FileTexture("lambert1_Diffuse", ImageFile(QStringLiteral("wood.png"), 4)), 5,
                                        &cMaterial, m_cData);
    EXPECT_TRUE(m_cLog.Text().isEmpty());
    EXPECT_TRUE(cMaterial.AddedLayers().empty());
}

TEST_F(TextureImport, ALayeredTextureGivesLayersWithTheirModesAndAlphas)
{
    struct LayeredCase
    {
        const char *pTrace;
        QString sFirst;        ///< the first layer's file
        const char *pFirstName;
        QStringList aLayers;   ///< the names of the layers made
        QString sColour;       ///< the material's "Diffuse" afterwards
        QString sLog;
    };
    // The file exists and has an image's extension but holds plain text, so it is found and then
    // fails to be read. Unlike a missing file, it still gets its layer.
    const QString sNotAnImage = m_cFolder.filePath(QStringLiteral("notes.png"));
    {
        // The inner block closes the file, so the text is on disk before an import tries to read
        // it.
        QFile cText(sNotAnImage);
        ASSERT_TRUE(cText.open(QIODevice::WriteOnly));
        cText.write("not a picture");
    }
    // The second and third cases differ in image size only: as 2 x 2 pixels "Diffuse_Background"
    // becomes the material's colour and makes no layer, as 4 x 4 it stays an ordinary layer. Its
    // name is kept whole because it does not begin with the material's name.
    const std::vector<LayeredCase> aCases = {
        {"plain", ImageFile(QStringLiteral("base.png"), 4), "lambert1_Base",
         {QStringLiteral("Base"), QStringLiteral("Dark"), QStringLiteral("Light")}, QString(), QString()},
        {"background colour", ImageFile(QStringLiteral("back.png"), 2), "Diffuse_Background",
         {QStringLiteral("Dark"), QStringLiteral("Light")}, QStringLiteral("C 1 0 0.2"), QString()},
        {"large background", ImageFile(QStringLiteral("back4.png"), 4), "Diffuse_Background",
         {QStringLiteral("Diffuse_Background"), QStringLiteral("Dark"), QStringLiteral("Light")}, QString(), QString()},
        {"unreadable first", sNotAnImage, "lambert1_Notes",
         {QStringLiteral("Notes"), QStringLiteral("Dark"), QStringLiteral("Light")}, QString(),
         QStringLiteral("Error Reading texture %1 for channel Diffuse\n").arg(sNotAnImage)},
    };
    const QString sDark = ImageFile(QStringLiteral("dark.png"), 4);
    const QString sLight = ImageFile(QStringLiteral("light.png"), 4);
    for (const LayeredCase &c : aCases)
    {
        SCOPED_TRACE(c.pTrace);
        m_cLog.Clear();
        ImportTestMaterial cMaterial;
        KPqxLayeredTexture *pLayered = KPqxLayeredTexture::Create(m_pPqxScene, "lambert1_Diffuse");
        // By the table in PqxBlendModeTable.h these file modes become 0 (Normal), 3 (Multiply) and
        // 8 (Screen), the numbers checked further down.
        const int aModes[] = {4, 2, 12};
        const double aAlphas[] = {1.0, 0.5, 0.75};
        const std::pair<const char *, QString> aFiles[] = {
            {c.pFirstName, c.sFirst}, {"lambert1_Dark", sDark}, {"lambert1_Light", sLight}};
        for (int i = 0; i < 3; ++i)
        {
            // The texture is connected first, and its mode and alpha are then set by the index
            // that this connection gave it. The connection order is also the order of the layers,
            // bottom first.
            ASSERT_TRUE(pLayered->GetRootProperty().ConnectSrcObject(FileTexture(aFiles[i].first, aFiles[i].second)));
            ASSERT_TRUE(pLayered->SetTextureBlendMode(i, aModes[i]));
            ASSERT_TRUE(pLayered->SetTextureAlpha(i, aAlphas[i]));
        }
        MaterialImporter::ImportLayeredTexture(pLayered, 0, &cMaterial, m_cData);
        const std::vector<TexturePool *> aLayers = cMaterial.AddedLayers();
        QStringList aNames;
        for (TexturePool *pLayer : aLayers)
            aNames << pLayer->Name();
        EXPECT_EQ(aNames, c.aLayers);
        EXPECT_EQ(cMaterial.m_cDiffuse.Value(), c.sColour);
        EXPECT_EQ(m_cLog.Text(), c.sLog);
        // The last two are always the dark Multiply layer at 0.5 and the light Screen one at 0.75.
        ASSERT_GE(aLayers.size(), 2u);
        // Counting from the end finds the dark layer whether or not the bottom texture made a
        // layer: two layers give index 0, three give 1. The size check before it keeps the
        // unsigned subtraction from wrapping.
        const size_t iDark = aLayers.size() - 2;
        EXPECT_EQ(aLayers[iDark]->BlendMode(), 3);
        // The alpha is carried over unchanged: 0.5 in the file is a Transparency() of 0.5, and a
        // fully opaque layer has 1.
        EXPECT_FLOAT_EQ(dynamic_cast<Layer *>(aLayers[iDark])->Transparency(), 0.5f);
        EXPECT_EQ(aLayers[iDark + 1]->BlendMode(), 8);
        EXPECT_FLOAT_EQ(dynamic_cast<Layer *>(aLayers[iDark + 1])->Transparency(), 0.75f);
        // In the background colour case the first texture made no layer, so there is no bottom
        // layer to check.
        if (aLayers.size() == 3)
        {
            EXPECT_EQ(aLayers[0]->BlendMode(), 0);
            EXPECT_FLOAT_EQ(dynamic_cast<Layer *>(aLayers[0])->Transparency(), 1.0f);
        }
    }

    // "Translucent" is the normal mode of the bottom layer only.
    m_cLog.Clear();
    ImportTestMaterial cMaterial;
    KPqxLayeredTexture *pLayered = KPqxLayeredTexture::Create(m_pPqxScene, "lambert1_Diffuse");
    for (int i = 0; i < 2; ++i)
    {
        ASSERT_TRUE(pLayered->GetRootProperty().ConnectSrcObject(FileTexture(i ? "lambert1_Light" : "lambert1_Dark", i ? sLight : sDark)));
        ASSERT_TRUE(pLayered->SetTextureBlendMode(i, 0));
    }
    MaterialImporter::ImportLayeredTexture(pLayered, 0, &cMaterial, m_cData);
    ASSERT_EQ(cMaterial.AddedLayers().size(), 2u);
    // Both textures have mode 0, yet the log holds one line: the bottom one is accepted silently
    // and the one above it is reported. Its layer is made all the same, as the count of two shows.
    EXPECT_EQ(m_cLog.Text(), QStringLiteral("Unknown layered texture blend mode: 0 will be converted to the normal blend "
                                            "mode\n"));
}

TEST_F(TextureImport, ANameIsFoundAsWrittenBesideTheFileOrInTheProject)
{
    QTemporaryDir cRoot;
    const QString sDocument = cRoot.filePath(QStringLiteral("D"));
    const QString sProject = cRoot.filePath(QStringLiteral("P"));
    const QString sOwn = TouchTextureImportFile(cRoot.filePath(QStringLiteral("own/wood.png")));
    TouchTextureImportFile(sDocument + QStringLiteral("/own/wood.png")); // a decoy the written name never reaches
    const QString sBeside = TouchTextureImportFile(sDocument + QStringLiteral("/wood.png"));
    const QString sInProject = TouchTextureImportFile(sProject + QStringLiteral("/tex/stone.png"));
    // A scene may come without document info, and the source address set next needs one to be
    // stored in.
    if (!m_pPqxScene->GetDocumentInfo())
        m_pPqxScene->SetDocumentInfo(pqxsdk_2012_0::KPqxDocumentInfo::Create(m_pManager, ""));
    // Only the folder of this address matters for the lookup; scene.pqx itself is never created.
    m_pPqxScene->GetDocumentInfo()->SrcDocumentUrl.Set(
        pqxsdk_2012_0::KString((sDocument + QStringLiteral("/scene.pqx")).toUtf8().constData()));
    detail::SetProjectFilesDirectory(sProject + QStringLiteral("/s.kvx"));
    EXPECT_EQ(ProjectFolder(), sProject) << "the folder above \"s-files\"";

    struct PathCase
    {
        QString sName;
        QString sFound;
    };
    // Beside the document only the bare file name counts: "maps/wood.png" is found as D/wood.png
    // although D has no "maps" folder. In the project the relative path is kept, so
    // "tex/stone.png" is P/tex/stone.png. The absolute "gone/wood.png" does not fall back to
    // D/wood.png.
    const std::vector<PathCase> aCases = {
        {sOwn, sOwn},
        {QStringLiteral("maps/wood.png"), sBeside},
        {QStringLiteral("tex/stone.png"), sInProject},
        {cRoot.filePath(QStringLiteral("gone/wood.png")), QString()}, // absolute: only tested
        {QStringLiteral("maps/missing.png"), QString()},
        {QStringLiteral("tex"), QString()}, // a folder is no texture
        {QString(), QString()},
    };
    for (const PathCase &c : aCases)
        EXPECT_EQ(m_cData.ResolveTexturePath(c.sName), c.sFound) << c.sName.toStdString();

    // Without a project the name that was found a moment ago gives an empty path, which proves
    // that the project folder was its only source.
    detail::SetProjectFilesDirectory(QString());
    EXPECT_EQ(ProjectFolder(), QString());
    EXPECT_EQ(m_cData.ResolveTexturePath(QStringLiteral("tex/stone.png")), QString());
    // A failed lookup alone raises no problem; the missing texture test sees the flag set when a
    // whole texture import fails.
    EXPECT_FALSE(m_cData.m_bProblems);
}

} // namespace kalvex::test::pqxtextureimport
