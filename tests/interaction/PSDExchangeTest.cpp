// The exchange of the view with an outside editor: the export's layers and the flags of every
// write, the background's hidden name, the checks of every step, the launch, and the
// re-import's error ladder, camera restore, stencil reset and projection.
#include "InterfaceFixture.h"

#include "BrushOperation.h"
#include "Error.h"
#include "ImageStore/ImageStore.h"
#include "Kernel.h"
#include "Preferences.h"
#include "foundation/XTransformation.h"
#include "interaction/PSDCameraCode.h"
#include "interaction/PSDExchange.h"
#include "libPSD.h"
#include "mesh/XGeometry.h"
#include "render/Stencil.h"
#include "render/XCamera.h"
#include "scene/XScene.h"
#include "scene/XSceneServices.h"
#include "support/LogCapture.h"
#include "support/TestLevels.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QProcess>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace kalvex::test {
namespace {

// One list serves every image, so it shows the order of calls across the different renders and not
// just within one. It lives as long as the program, and the fixture clears it for each test.
QStringList &ImageCalls()
{
    static QStringList s_aCalls;
    return s_aCalls;
}

/// The concrete image, recording the flags and integers of every document call; a call can
/// be made to fail.
class RecordingImage : public ImageStore
{
public:
    explicit RecordingImage(QString sTag) : m_sTag(std::move(sTag)) {}

    // Like the other overrides, this notes the call first and then passes it to the real image, so
    // a failing call is listed too and the files on disk are genuine.
    void *OpenPSDFile(const QString &sFile, bool bWrite) override
    {
        ImageCalls() << QStringLiteral("%1 open %2").arg(m_sTag).arg(bWrite);
        return ImageStore::OpenPSDFile(sFile, bWrite);
    }
    bool SetPSDFileInfo(void *pFile, int iWidth, int iHeight, int iChannels, int iDepth, int iLayers, int iTarget) override
    {
        ImageCalls() << QStringLiteral("%1 info %2 %3 %4 %5 %6 %7")
                            .arg(m_sTag).arg(iWidth).arg(iHeight).arg(iChannels).arg(iDepth).arg(iLayers).arg(iTarget);
        return ImageStore::SetPSDFileInfo(pFile, iWidth, iHeight, iChannels, iDepth, iLayers, iTarget);
    }
    bool SavePSDLayerMeta(void *pFile, int iLayer, const QString &sName, float fOpacity, bool bFirst, bool bSecond, int i1,
                          int i2, int i3) override
    {
        // The name is cut to 20 characters, exactly the length of the background prefix. The 216
        // characters of camera code, which change with the camera, thus stay out of the expected
        // lists.
        ImageCalls() << QStringLiteral("%1 meta %2 %3 %4 %5 %6 %7 %8 %9")
                            .arg(m_sTag).arg(iLayer).arg(sName.left(20)).arg(fOpacity).arg(bFirst).arg(bSecond).arg(i1).arg(i2).arg(i3);
        return ImageStore::SavePSDLayerMeta(pFile, iLayer, sName, fOpacity, bFirst, bSecond, i1, i2, i3);
    }
    bool SavePSDLayer(void *pFile, int iLayer, const QString &sName, float fOpacity, bool b1, bool b2, bool b3, int i1,
                      int i2) override
    {
        ImageCalls() << QStringLiteral("%1 layer %2 %3 %4 %5 %6 %7 %8 %9")
                            .arg(m_sTag).arg(iLayer).arg(sName.left(20)).arg(fOpacity).arg(b1).arg(b2).arg(b3).arg(i1).arg(i2);
        // A layer the document does not have fails inside the writer, as a failed write does.
        return ImageStore::SavePSDLayer(pFile, m_bFailLayer ? 99 : iLayer, sName, fOpacity, b1, b2, b3, i1, i2);
    }
    bool ClosePSDFile(void *pFile) override
    {
        ImageCalls() << QStringLiteral("%1 close").arg(m_sTag);
        return ImageStore::ClosePSDFile(pFile);
    }

    // Begins each recorded line and tells which render made the call: the document calls and the
    // layer writes come from different images.
    QString m_sTag;
    bool m_bFailLayer = false;
};

/// An image of one colour (bytes in memory, red first).
template <class T = ImageStore, class... Args>
T *Filled(int iWidth, int iHeight, uint32_t iRGBA, Args &&...aArgs)
{
    // Gives back a new image that the caller has to delete. Further arguments go to the
    // constructor, which is how a RecordingImage gets its tag.
    auto *pImage = new T(std::forward<Args>(aArgs)...);
    pImage->Create(unsigned(iWidth), unsigned(iHeight), 4, Image::e8integer, false, PixelDescriptor::eRGBA);
    uint8_t aPixel[4];
    // Copies the number as it lies in memory. On a little-endian machine 0xFF0000FF becomes FF 00
    // 00 FF, which is opaque red, and 0x80000000 is half-transparent black.
    std::memcpy(aPixel, &iRGBA, 4);
    pImage->fillTile(pImage->getBounds(), aPixel, nullptr);
    return pImage;
}

/// Answers the dialogs, the desktop and the renders, and records what was asked.
class FakeSeams : public GUI::PSDExchangeSeams
{
public:
    // Notes the size it was offered before replacing it, so a test sees both what the exporter
    // proposed and what it then worked with. Returning false stands for a cancelled dialog.
    bool AskExportSize(int &ioWidth, int &ioHeight) override
    {
        m_aAsked << QStringLiteral("size %1 %2").arg(ioWidth).arg(ioHeight);
        ioWidth = m_iWidth;
        ioHeight = m_iHeight;
        return m_bAccept;
    }
    // Both file dialogs answer with the same m_sFile, so an export followed by a re-import uses
    // one file unless a test changes it. An empty name stands for a cancelled dialog.
    QString AskSaveFile(const QString &sCaption, const QString &sFolder, const QString &sFilter) override
    {
        m_aAsked << QStringLiteral("save %1|%2|%3").arg(sCaption, sFolder, sFilter);
        return m_sFile;
    }
    QString AskLoadFile(const QString &sCaption, const QString &sFolder, const QString &sFilter) override
    {
        m_aAsked << QStringLiteral("load %1|%2|%3").arg(sCaption, sFolder, sFilter);
        return m_sFile;
    }
    bool OpenWithDesktop(const QString &sFile) override
    {
        m_aAsked << QStringLiteral("launch %1").arg(sFile);
        return m_bLaunches;
    }
    // Keeps the reload callback so that a test can fire it by hand in place of a watcher. It gives
    // back null, so the caller has to cope with having no dialog.
    GUI::PSDWatcherDialog *ShowWatcher(const QString &sFile, const QString &sData,
                                       std::function<void(const QString &, const QString &)> fReload) override
    {
        m_aAsked << QStringLiteral("watch %1%2").arg(sFile, sData);
        m_fReload = std::move(fReload);
        return nullptr;
    }
    // Null makes the exporter write its three-layer form with a stencil in place of the two
    // texture layers.
    Image *UnprojectedTexture(int iWidth, int iHeight, bool bOldMethod) override
    {
        m_aAsked << QStringLiteral("unproject %1").arg(bOldMethod);
        return m_bTexture ? Filled<RecordingImage>(iWidth, iHeight, m_iTexture, QStringLiteral("texture")) : nullptr;
    }
    Image *GeometryRender(int iWidth, int iHeight) override
    {
        return Filled<RecordingImage>(iWidth, iHeight, 0xFF00FF00u, QStringLiteral("geometry"));
    }
    Image *ShadingMap(int iWidth, int iHeight) override
    {
        return Filled<RecordingImage>(iWidth, iHeight, 0x80000000u, QStringLiteral("shading"));
    }
    Image *FullRender(int iWidth, int iHeight) override
    {
        if (!m_bFull)
            return nullptr;
        auto *pImage = Filled<RecordingImage>(iWidth, iHeight, 0xFF0000FFu, QStringLiteral("full"));
        // The failure switch is passed on to this image alone, so with it set only the layers
        // written through the full render fail.
        pImage->m_bFailLayer = m_bFailLayers;
        return pImage;
    }

    QStringList m_aAsked;
    int m_iWidth = 64;
    int m_iHeight = 48;
    bool m_bAccept = true;
    QString m_sFile;
    bool m_bLaunches = true;
    bool m_bTexture = true;
    uint32_t m_iTexture = 0xFF336699u;
    bool m_bFull = true;
    bool m_bFailLayers = false;
    std::function<void(const QString &, const QString &)> m_fReload;
};

/// A paint brush class of the projection's name that records what the re-import asks.
class Pigmentstroke : public BrushOperation
{
    KALVEX_DECLARE_CLASS(Pigmentstroke)

public:
    Pigmentstroke() { Events() << QStringLiteral("made"); }
    ~Pigmentstroke() override { Events() << QStringLiteral("deleted"); }
    void SetActiveConfiguration(const QString &sName) override { Events() << QStringLiteral("configuration %1").arg(sName); }
    void Flood(Mesh *pMesh, float fStrength, bool bFacing) override
    {
        // The mask has to be noted during the flood, because it is taken off again before the
        // re-import returns and a check afterwards could not see it.
        const auto *pStencil = XCameraOfScene()->Stencil();
        Events() << QStringLiteral("flood %1 %2 %3 mask %4")
                        .arg(pMesh ? "mesh" : "null").arg(fStrength).arg(bFacing).arg(pStencil->OpacityImage() ? "on" : "off");
    }
    static XCamera *XCameraOfScene() { return dynamic_cast<XCamera *>(Kernel()->Scene()->ActiveCamera()); }
    // The list is static because the brush is deleted during the re-import, so its record has to
    // outlive it.
    static QStringList &Events()
    {
        static QStringList s_aEvents;
        return s_aEvents;
    }
};

/// While set, the class makes no brush, as when its plug-in cannot supply one.
bool s_bNoPigmentstroke = false;

// With the flag set the class is still registered and found by name, but yields no object. This
// lets a test reach the case of a brush that cannot be created, apart from that of an unknown
// class.
Node *MakePigmentstroke(unsigned iCount)
{
    return s_bNoPigmentstroke ? nullptr : Pigmentstroke::CreateInstances(iCount);
}

// Registers the class under the name Pigmentstroke with MakePigmentstroke as its factory, so code
// that creates the brush by name gets this recorder.
ClassDesc Pigmentstroke::s_cMyClass(BrushOperation::StaticClass(), BrushOperation::StaticClass(),
                                    QStringLiteral("Pigmentstroke"), QStringLiteral("Pigmentstroke"), &MakePigmentstroke, 0,
                                    0);

bool PigmentstrokeRegistered()
{
    return ClassDesc::ByName(QStringLiteral("Pigmentstroke")) != nullptr;
}

/// A controller whose active paint layer the test decides: none, one, or one that the
/// new-paint-layer command makes.
class PaintingInterface : public GUI::Interface
{
public:
    explicit PaintingInterface(const RecordingWidgets &cWidgets) : m_cWidgets(cWidgets) {}
    Layer *ActivePaintLayer() const override
    {
        // The layer appears only once the command has been recorded, so code that asks before
        // giving the command gets null and has to ask again. Clearing m_aCalls takes the layer
        // away.
        const bool bMade = m_bMadeByCommand && m_cWidgets.m_aCalls.contains(QStringLiteral("new paint layer"));
        // The || binds tighter than the ?:, so either condition is enough for the layer.
        return m_bLayer || bMade ? m_pLayer : nullptr;
    }
    // A reference to the fixture's own recorder, so commands given after construction are seen as
    // well.
    const RecordingWidgets &m_cWidgets;
    bool m_bLayer = false;
    bool m_bMadeByCommand = false;
    Layer *m_pLayer = reinterpret_cast<Layer *>(this); // compared only, never used as a layer
};

class PSDExchange : public ControllerEnvironment
{
protected:
    PSDExchange()
    {
        // Writing to a volatile pointer cannot be optimised away, so the two calls stay and the
        // classes they name are linked in.
        [[maybe_unused]] const ClassDesc *volatile pImageClass = ImageStore::StaticClass();
        [[maybe_unused]] const ClassDesc *volatile pBrushClass = Pigmentstroke::StaticClass();
        // Replaces the controller of the base fixture. The raw pointer is kept to reach the two
        // layer flags, while m_pInterface owns the object.
        auto pInterface = std::make_unique<PaintingInterface>(m_cWidgets);
        m_pPainting = pInterface.get();
        m_pInterface = std::move(pInterface);
        // The previous seams are remembered and put back in the destructor, because m_cSeams ends
        // with the fixture and must not stay installed after it.
        m_pPrevious = GUI::PSDExchangeSeams::Install(&m_cSeams);
        m_pScene = new XScene();
        detail::MakeSceneCurrent(m_pScene);
        m_pScene->CreateDefaultCameras();
        m_cSeams.m_sFile = m_cFolder.filePath(QStringLiteral("view.psd"));
        // Launching is off by default, so an export ends after the save; the test of the launch
        // turns it on itself. The second variable is removed so that the caller's environment
        // cannot change the texture method.
        qputenv("KALVEX_NO_PSD_LAUNCH", "1");
        qunsetenv("KALVEX_PSD_ISOLATE_LAYER_ON_EXPORT");
        ImageCalls().clear();
        Pigmentstroke::Events().clear();
    }
    ~PSDExchange() override
    {
        qunsetenv("KALVEX_NO_PSD_LAUNCH");
        GUI::PSDExchangeSeams::Install(m_pPrevious);
        // The scene is withdrawn as the current one before it is deleted, so the kernel is not
        // left with a pointer to a deleted scene.
        detail::MakeSceneCurrent(nullptr);
        delete m_pScene;
    }

    // Dereferences the cast, so it must not be called once a test has set the active camera to
    // null. StencilOf goes through it and has the same condition.
    XCamera &Camera() { return *dynamic_cast<XCamera *>(m_pScene->ActiveCamera()); }
    Stencil &StencilOf() { return *Camera().Stencil(); }
    QStringList HUDTexts() const
    {
        QStringList aTexts;
        for (const RecordingWidgets::HUDCall &cCall : m_cWidgets.m_aHUD)
            aTexts << cCall.m_sHtml;
        return aTexts;
    }
    /// Puts the camera somewhere particular, so a restore is seen.
    void PlaceCamera(const Vector &cPosition, const Vector &cAim, float fFOV, float fZoom)
    {
        Camera().Transformation()->SetPosition(cPosition);
        Camera().SetAim(cAim);
        Camera().SetTarget(cAim, Vector(0.0f, 1.0f, 0.0f));
        Camera().SetFOV(fFOV);
        Camera().SetScale2D(fZoom);
        Camera().SetAngle2D(0.25f);
        Camera().SetPosition2D(Vector(0.1f, -0.05f, 0.0f));
    }

    FakeSeams m_cSeams;
    PaintingInterface *m_pPainting = nullptr;
    XScene *m_pScene = nullptr;

private:
    GUI::PSDExchangeSeams *m_pPrevious = nullptr;
};

/// Writes a document with the layers (name and pixel colour), through the concrete image.
void WriteDocument(const QString &sFile, int iWidth, int iHeight, const std::vector<std::pair<QString, uint32_t>> &aLayers,
                   int iTarget)
{
    // The image serves only to reach the document calls; its own pixels are not written. The
    // ASSERT macros leave just this function, so after a failure the calling test runs on, already
    // marked as failed.
    std::unique_ptr<ImageStore> pWriter(Filled(iWidth, iHeight, 0xFF000000u));
    void *pFile = pWriter->OpenPSDFile(sFile, true);
    ASSERT_NE(pFile, nullptr);
    ASSERT_TRUE(pWriter->SetPSDFileInfo(pFile, iWidth, iHeight, 4, 8, int(aLayers.size()), iTarget));
    // The names of all layers are written before the pixels of the first, the same order as in the
    // recorded export.
    for (size_t i = 0; i < aLayers.size(); ++i)
        ASSERT_TRUE(pWriter->SavePSDLayerMeta(pFile, int(i), aLayers[i].first, 1.0f, true, false, 0, 0, -1));
    for (size_t i = 0; i < aLayers.size(); ++i)
    {
        std::unique_ptr<ImageStore> pLayer(Filled(iWidth, iHeight, aLayers[i].second));
        ASSERT_TRUE(pLayer->SavePSDLayer(pFile, int(i), aLayers[i].first, 1.0f, true, false, true, 0, 0));
    }
    ASSERT_TRUE(pWriter->ClosePSDFile(pFile));
}

// Starts with zeros and empty lists, which is also what a test gets for a file that does not open,
// so its layer counts fail without a crash.
struct ReadBack
{
    int m_iWidth = 0, m_iHeight = 0, m_iDepth = 0, m_iLayers = 0, m_iTarget = 0;
    QStringList m_aNames;
    std::vector<float> m_aOpacities;
};

ReadBack ReadDocument(const QString &sFile)
{
    ReadBack cRead;
    ImageStore cReader;
    void *pFile = cReader.OpenPSDFile(sFile, false);
    if (!pFile)
        return cRead;
    int iChannels = 0;
    cReader.GetPSDFileInfo(pFile, &cRead.m_iWidth, &cRead.m_iHeight, &iChannels, &cRead.m_iDepth, &cRead.m_iLayers,
                           &cRead.m_iTarget);
    for (int i = 0; i < cRead.m_iLayers; ++i)
    {
        // Names and opacities are read through the library itself, since the handle from
        // OpenPSDFile is its PSDFile. The check therefore does not rest on the image class that
        // wrote them.
        const auto *pLayer = orvt::libPSD::PSDGetLayerMeta(static_cast<orvt::libPSD::PSDFile *>(pFile), unsigned(i));
        cRead.m_aNames << pLayer->getName();
        cRead.m_aOpacities.push_back(pLayer->getOpacity());
    }
    cReader.ClosePSDFile(pFile);
    return cRead;
}

QString Identify(const QString &sFile)
{
    QProcess cProcess;
    // Needs the identify command on the machine. It prints width, height and depth for each image
    // in the file, ended by a bar, so a 64 × 48 layer gives "64 48 8|". On failure its error text
    // is returned and shows up in the comparison.
    cProcess.start(QStringLiteral("identify"), {QStringLiteral("-format"), QStringLiteral("%w %h %z|"), sFile});
    if (!cProcess.waitForFinished(60000) || cProcess.exitCode() != 0)
        return QStringLiteral("identify failed: ") + QString::fromUtf8(cProcess.readAllStandardError());
    return QString::fromUtf8(cProcess.readAllStandardOutput());
}

// ---------------------------------------------------------------------------------------
// Export

TEST_F(PSDExchange, ExportWritesFiveLayersWithTheFlagsOfEachWrite)
{
    // The name has no extension, to make the exporter append .psd; the file is looked up below
    // under the longer name.
    m_cSeams.m_sFile = m_cFolder.filePath(QStringLiteral("view"));
    const QString sFolder = QStringLiteral("/start/folder");
    Kernel()->Preferences()->defaultPSDdir.SetValue(sFolder, Attribute::tfSilent);
    PlaceCamera(Vector(1.0f, 2.0f, 30.0f), Vector(0.5f, 0.0f, 0.0f), 40.0f, 1.5f);
    LogCapture cLog;
    m_pInterface->ExportScreenToPSD();

    const QString sFile = m_cFolder.filePath(QStringLiteral("view.psd"));
    // The size dialog starts from 0 by 0, the save dialog from the folder in the preferences. The
    // 1 says the old texture method was asked for, as it is while the isolate variable is unset.
    EXPECT_EQ(m_cSeams.m_aAsked.join('\n').toStdString(),
              "size 0 0\nsave Export Screen Image to PSD|" + sFolder.toStdString() + "|PSD Images (*.psd)\nunproject 1");
    // The preference has moved from the start folder to the folder of the chosen file, so the next
    // dialog opens there.
    EXPECT_EQ(Kernel()->Preferences()->defaultPSDdir.Value(), m_cFolder.path());
    const QString sLog = cLog.Text();
    EXPECT_TRUE(sLog.contains("PSD Export -- appending .psd to filename\n"));
    EXPECT_TRUE(sLog.contains("PSD Export -- cd len = 216\n"));
    EXPECT_TRUE(sLog.contains("Screen Space PSD Export: 64, 48, 4\nBackground. 3DPos = "));
    EXPECT_EQ(HUDTexts(), QStringList({"PSD Image saved"}));

    // The full render opens the document, names all five layers and closes it, while each other
    // render writes its own layer. The numbers after info are width, height, channels, depth,
    // layer count and the layer to paint on, 3. The prefix ends in a space, hence two spaces in
    // the first meta line. The write of layer 0 is absent because it does not go through a
    // recording image. Layer -1 is the merged picture and comes last, before the close.
    const QStringList aExpected = {
        "full open 1",
        "full info 64 48 4 8 5 3",
        "full meta 0 Background. 3DPos =  1 1 1 0 0 -1",
        "full meta 1 Kalvex Geometry 1 1 1 0 0 -1",
        "full meta 2 Kalvex Original Text 0 0 1 0 0 -1",
        "full meta 3 Kalvex Texture (Pain 1 1 0 0 0 -1",
        "full meta 4 Kalvex Shading 1 1 1 0 0 -1",
        "geometry layer 1 Kalvex Geometry 1 1 1 1 0 0",
        "texture layer 2 Kalvex Original Text 0 1 1 1 0 0",
        "texture layer 3 Kalvex Texture (Pain 1 1 0 1 0 0",
        "shading layer 4 Kalvex Shading 1 1 1 1 0 0",
        "full layer -1 Composite Image 1 1 0 1 0 0",
        "full close",
    };
    EXPECT_EQ(ImageCalls().join('\n').toStdString(), aExpected.join('\n').toStdString());

    const ReadBack cRead = ReadDocument(sFile);
    EXPECT_EQ(cRead.m_iLayers, 5);
    EXPECT_EQ(cRead.m_iTarget, 3);
    EXPECT_EQ(cRead.m_iDepth, 8);
    ASSERT_EQ(cRead.m_aNames.size(), 5);
    // Names read back exactly; the filling of their field is not part of them.
    EXPECT_EQ(cRead.m_aNames[0].size(), 236);
    EXPECT_EQ(cRead.m_aNames.mid(1).join('|').toStdString(),
              "Kalvex Geometry|Kalvex Original Texture (do NOT modify)|Kalvex Texture (Paint Here)|Kalvex Shading");
    // The unpainted copy of the texture is stored with opacity 0: it is there to compare with on
    // re-import, but is not seen in the editor.
    EXPECT_EQ(cRead.m_aOpacities[2], 0.0f);
    EXPECT_EQ(cRead.m_aOpacities[3], 1.0f);

    // An outside reader sees the same: the merged image and five 8-bit layers of the size.
    EXPECT_EQ(Identify(sFile).toStdString(), QString("64 48 8|").repeated(6).toStdString());
}

TEST_F(PSDExchange, ExportWithoutTextureWritesThreeLayersWithAClearedStencil)
{
    // Without a texture there is nothing to compare with later, so the document holds background,
    // geometry and an empty stencil, and the layer to paint on is 2.
    m_cSeams.m_bTexture = false;
    m_pInterface->ExportScreenToPSD();
    const ReadBack cRead = ReadDocument(m_cSeams.m_sFile);
    EXPECT_EQ(cRead.m_iLayers, 3);
    EXPECT_EQ(cRead.m_iTarget, 2);
    ASSERT_EQ(cRead.m_aNames.size(), 3);
    EXPECT_EQ(cRead.m_aNames.mid(1), QStringList({"Kalvex Geometry", "Kalvex Stencil (Paint Here)"}));
    EXPECT_TRUE(ImageCalls().contains("full layer 1 Kalvex Geometry 1 1 1 1 0 0")) << "the full render as geometry";

    ImageStore cReader;
    void *pFile = cReader.OpenPSDFile(m_cSeams.m_sFile, false);
    ASSERT_TRUE(cReader.LoadPSDLayer(pFile, 2, false, true));
    cReader.ClosePSDFile(pFile);
    const auto *pBytes = static_cast<const uint8_t *>(cReader.Data(-1, true));
    // Each byte is tested, alpha included, so the stencil has to be fully transparent and not
    // merely black.
    EXPECT_TRUE(std::all_of(pBytes, pBytes + cReader.TotalBytes(), [](uint8_t b) { return b == 0; }));
    EXPECT_EQ(HUDTexts(), QStringList({"PSD Image saved"}));
}

TEST(PSDExchangeBackground, NameGoesIntoThePixelsOnlyWhenItFitsInTheWidth)
{
    [[maybe_unused]] const ClassDesc *volatile pImageClass = ImageStore::StaticClass();
    const QString sName = QStringLiteral("Background. 3DPos = ") + QString(216, 'A'); // 236 bytes and a zero
    // The text takes 236 pixels plus one for its zero, 237 in all. A width of exactly 237 still
    // leaves the row plain; 238 is the first width that carries the name.
    for (int iWidth : {237, 238})
    {
        std::unique_ptr<ImageStore> pModel(Filled(iWidth, 3, 0u));
        ImageStore cBackground;
        GUI::MakeBackgroundImage(cBackground, *pModel, sName);
        ASSERT_EQ(cBackground.Width(), unsigned(iWidth));
        const auto *pBytes = static_cast<const uint8_t *>(cBackground.Data(0, true));
        // The first letter changes the low bits of the first pixel, so comparing this one pixel
        // tells whether a text was written.
        const bool bPlain = std::memcmp(pBytes, GUI::s_aBackgroundGrey, 4) == 0;
        EXPECT_EQ(bPlain, iWidth == 237) << iWidth;
        char aText[257] = {};
        GUI::ExtractTextFromPixels(static_cast<const uint32_t *>(cBackground.Data(0, true)), aText, 256);
        if (iWidth == 238)
        {
            EXPECT_EQ(QString::fromLatin1(aText), sName);
        }
        // Other rows stay plain grey.
        EXPECT_EQ(std::memcmp(cBackground.Data(1, true), GUI::s_aBackgroundGrey, 4), 0);
    }
}

TEST_F(PSDExchange, ExportFailuresAreReportedAndNeverShownAsSaved)
{
    struct Case
    {
        const char *m_pWhat;
        std::function<void()> m_fArrange;
    };
    // The order matters: the loop undoes the first three arrangements, but not the removal of the
    // camera, so that case has to be last.
    const Case aCases[] = {
        {"folder that does not exist",
         [&] { m_cSeams.m_sFile = m_cFolder.filePath(QStringLiteral("missing/view.psd")); }},
        {"no full render", [&] { m_cSeams.m_bFull = false; }},
        {"layer write fails", [&] { m_cSeams.m_bFailLayers = true; }},
        {"no active camera", [&] { m_pScene->SetActiveCamera(nullptr); }},
    };
    const QString sFile = m_cSeams.m_sFile;
    for (const Case &cCase : aCases)
    {
        // Each round starts from working settings, so a case fails for its own reason and not for
        // one left over from the round before.
        m_cWidgets.m_aHUD.clear();
        m_cSeams.m_sFile = sFile;
        m_cSeams.m_bFull = true;
        m_cSeams.m_bFailLayers = false;
        cCase.m_fArrange();
        m_pInterface->ExportScreenToPSD();
        const QStringList aTexts = HUDTexts();
        ASSERT_EQ(aTexts.size(), 1) << cCase.m_pWhat;
        EXPECT_TRUE(aTexts[0].startsWith("Error: ")) << cCase.m_pWhat << ": " << aTexts[0].toStdString();
        EXPECT_FALSE(QFile::exists(m_cSeams.m_sFile)) << cCase.m_pWhat;
        // The pattern also matches names that merely begin with view, so a partly written file
        // under a longer name would be found.
        EXPECT_EQ(QDir(m_cFolder.path()).entryList({"view*"}, QDir::Files), QStringList()) << "no temporary left: " << cCase.m_pWhat;
    }
    // Cancelled dialogs end quietly.
    m_cWidgets.m_aHUD.clear();
    // The scene still has no camera here, yet no error is expected, so a cancelled dialog has to
    // end the export before the missing camera is reported.
    m_cSeams.m_bAccept = false;
    m_pInterface->ExportScreenToPSD();
    m_cSeams.m_bAccept = true;
    m_cSeams.m_sFile.clear();
    m_pInterface->ExportScreenToPSD();
    EXPECT_TRUE(m_cWidgets.m_aHUD.empty());
}

TEST_F(PSDExchange, LaunchAndTextureMethodFollowTheEnvironment)
{
    struct Case
    {
        bool m_bNoLaunch;
        bool m_bIsolate;
        bool m_bLaunches;
        QStringList m_aAsked;
        QStringList m_aHUD;
    };
    const QString sFile = m_cSeams.m_sFile;
    // First case: the launch is off and the isolate variable set, so the new texture method is
    // asked for (0) and nothing follows the save. Second: the launch works and the watcher starts.
    // Third: the launch fails, so no watcher starts and a second message follows the one about the
    // save, which still stands.
    const Case aCases[] = {
        {true, true, true, {"unproject 0"}, {"PSD Image saved"}},
        {false, false, true, {"unproject 1", "launch " + sFile, "watch " + sFile}, {"PSD Image saved"}},
        {false, false, false, {"unproject 1", "launch " + sFile},
         {"PSD Image saved", "Unable to launch associated application for PSD."}},
    };
    for (const Case &cCase : aCases)
    {
        cCase.m_bNoLaunch ? qputenv("KALVEX_NO_PSD_LAUNCH", "1") : qunsetenv("KALVEX_NO_PSD_LAUNCH");
        cCase.m_bIsolate ? qputenv("KALVEX_PSD_ISOLATE_LAYER_ON_EXPORT", "1") : qunsetenv("KALVEX_PSD_ISOLATE_LAYER_ON_EXPORT");
        m_cSeams.m_bLaunches = cCase.m_bLaunches;
        m_cSeams.m_aAsked.clear();
        m_cWidgets.m_aHUD.clear();
        m_pInterface->ExportScreenToPSD();
        // Skips the questions for size and file, which are the same in each case.
        EXPECT_EQ(m_cSeams.m_aAsked.mid(2), cCase.m_aAsked);
        EXPECT_EQ(HUDTexts(), cCase.m_aHUD);
    }
    qunsetenv("KALVEX_PSD_ISOLATE_LAYER_ON_EXPORT");

    // The watcher's reload re-imports the file through the controller.
    ASSERT_TRUE(m_cSeams.m_fReload);
    LogCapture cLog;
    // The callback was stored in the second case and survives the third, which does not reach the
    // watcher. The file has five layers, with the original texture at index 2, and that is the
    // number in the log.
    m_cSeams.m_fReload(sFile, QString());
    EXPECT_TRUE(cLog.Text().contains("PSD: Found Original textures 2\n"));
}

// ---------------------------------------------------------------------------------------
// Re-import

TEST_F(PSDExchange, ReimportRestoresTheCameraAndFindsNoDifferences)
{
    PlaceCamera(Vector(3.0f, 4.0f, 25.0f), Vector(0.5f, 1.0f, -2.0f), 35.0f, 1.25f);
    XCamera &cCamera = Camera();
    const Matrix cMatrix = cCamera.Transformation()->LocalToWorldMatrix();
    const Vector cRotate = cCamera.Transformation()->Rotation();
    // Four stencil settings are moved off the values expected after the import. Afterwards the
    // visibility has to be kept, while flip, scale and inversion have to be reset.
    StencilOf().m_fVisibility.SetValue(0.6f, Attribute::tfSilent);
    StencilOf().m_bFlipX.SetValue(true, Attribute::tfSilent);
    StencilOf().m_fScale.SetValue(3.0f, Attribute::tfSilent);
    StencilOf().m_bInvert.SetValue(true, Attribute::tfSilent);
    m_pInterface->ExportScreenToPSD();

    // Move and zoom the camera, then bring the file back.
    PlaceCamera(Vector(-9.0f, 0.0f, 5.0f), Vector(0.0f, 0.0f, 0.0f), 60.0f, 3.0f);
    // The exported camera was in perspective, so the import has to switch this off again and not
    // only set numbers.
    cCamera.SetOrthographic(true);
    m_cWidgets.m_aHUD.clear();
    LogCapture cLog;
    m_cSeams.m_aAsked.clear();
    m_pInterface->ChooseAndReimportPSD();
    // The dialog opens in the folder of the export just made, because the export stored it in the
    // preferences.
    EXPECT_EQ(m_cSeams.m_aAsked, QStringList({"load Re-Import from PSD|" + m_cFolder.path() + "|PSD Images (*.psd)"}));

    const Matrix cRestored = cCamera.Transformation()->LocalToWorldMatrix();
    // The transformation rebuilds its matrix from the angles it derives from the given one,
    // so the matrix comes back to within the rounding of that decomposition.
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(static_cast<const float *>(cRestored)[i], static_cast<const float *>(cMatrix)[i], 1e-5f) << i;
    EXPECT_EQ(cCamera.Aim(), Vector(0.5f, 1.0f, -2.0f));
    EXPECT_EQ(cCamera.m_cRotationCenter.Value(), Vector(0.5f, 1.0f, -2.0f)) << "localfocus is off";
    EXPECT_EQ(cCamera.FOV(), 35.0f);
    EXPECT_FALSE(cCamera.Orthographic());
    EXPECT_EQ(cCamera.Scale2D(), 1.25f);
    EXPECT_EQ(cCamera.Angle2D(), 0.25f);
    EXPECT_EQ(cCamera.Position2D(), Vector(0.1f, -0.05f, 0.0f));
    // Turns degrees into radians, 0.0055555557 being 1/180, so 90 becomes about 1.5708. The
    // factors stand in this order because the result is compared exactly, and another order could
    // round differently.
    const Vector cAngles(cRotate.x * 3.1415927f * 0.0055555557f, cRotate.y * 3.1415927f * 0.0055555557f,
                         cRotate.z * 3.1415927f * 0.0055555557f);
    EXPECT_EQ(cCamera.ReferenceOrientation(), cAngles);
    // The yaw is kept within one full turn: an angle of -0.5 is expected as about 5.783. Adding
    // the turn before fmod is needed because fmod keeps the sign of its first argument.
    EXPECT_NEAR(cCamera.Yaw(), std::fmod(cAngles.x + 6.2831855f, 6.2831855f), 1e-6f);

    // The stencil holds the painted layer, reset, at its remembered visibility.
    Stencil &cStencil = StencilOf();
    EXPECT_EQ(cStencil.StencilImage()->Width(), 64u);
    EXPECT_EQ(cStencil.m_fVisibility.Value(), 0.6f);
    EXPECT_FALSE(cStencil.m_bFlipX.Value());
    EXPECT_EQ(cStencil.m_fScale.Value(), 1.0f);
    EXPECT_FALSE(cStencil.m_bInvert.Value());
    // Taken from the size of the imported layer, 64 / 48, or about 1.333.
    EXPECT_EQ(cStencil.Aspect(), 64.0f / 48.0f);

    const QString sLog = cLog.Text();
    EXPECT_TRUE(sLog.contains("PSD Import Stencil: Found Bottom Layer 0\n"));
    EXPECT_TRUE(sLog.contains("PSD Import Stencil: NO differences found -- not autoprojecting.\n"));
    EXPECT_FALSE(sLog.contains("viewport aspect ratio has changed"));
    EXPECT_EQ(HUDTexts().value(0), "INFO: No differences found in Texture Layer -- not autoprojecting.");
    EXPECT_EQ(HUDTexts().size(), 2) << "and the stencil key help, without the success message";
    // With equal texture layers the import stops before it makes a brush.
    EXPECT_TRUE(Pigmentstroke::Events().isEmpty());
}

TEST_F(PSDExchange, ReimportErrorLadder)
{
    const QString sFolder = m_cFolder.path();
    WriteDocument(sFolder + "/nolayers.psd", 8, 8, {}, 0);
    WriteDocument(sFolder + "/nopaint.psd", 8, 8, {{"Background. 3DPos = x", 0xFF000000u}, {"Other", 0xFF000000u}}, 0);
    QFile cGarbage(sFolder + "/garbage.psd");
    ASSERT_TRUE(cGarbage.open(QIODevice::WriteOnly));
    // Starts with the PSD signature, so the file opens and the failure comes from its contents,
    // which is the second of the two open errors.
    cGarbage.write("8BPS this is not a document");
    cGarbage.close();
    QProcess cConvert;
    // Needs the convert command on the machine. It makes a document with 16 bits per channel,
    // which WriteDocument cannot do as it fixes the depth at 8.
    cConvert.start(QStringLiteral("convert"), {"-size", "8x8", "xc:red", "-depth", "16", sFolder + "/deep.psd"});
    ASSERT_TRUE(cConvert.waitForFinished(60000));
    ASSERT_EQ(cConvert.exitCode(), 0) << cConvert.readAllStandardError().toStdString();

    struct Case
    {
        QString m_sFile;
        const char *m_pLog;
        const char *m_pHUD;
    };
    // The cases follow the order of the checks: extension, opening, contents, depth, layer count,
    // paint layer. The PNG does not exist, so its message shows that the extension is tested
    // before the file is touched.
    const Case aCases[] = {
        {sFolder + "/view.png", "PSD Re-Import -- file %1 is not a PSD (png)\n", "Error: File is not a PSD"},
        {sFolder + "/absent.psd", "PSD Import Stencil Error: unable to open file\n", "Error: Unable to open PSD file (1)."},
        {sFolder + "/garbage.psd", "PSD Import Stencil Error: Error in PSD file\n", "Error: Unable to open PSD file (2)."},
        {sFolder + "/deep.psd", "PSD Import Stencil Error: bad depth 16\n",
         "Error: Unable to read PSD: bad bit depth (must be 8 bit)."},
        {sFolder + "/nolayers.psd", "PSD Import Stencil Error: no layers found in PSD\n",
         "Error: Unable to read PSD: no layers found."},
        {sFolder + "/nopaint.psd", "PSD Error: unable to find Kalvex Stencil or Texture layer.\n",
         "Error: Unable to find Kalvex Stencil or Texture layer in PSD."},
    };
    for (const Case &cCase : aCases)
    {
        m_cWidgets.m_aHUD.clear();
        // Set to an unusual value in each round, so the check at the end shows that a failed
        // import leaves the visibility alone.
        StencilOf().m_fVisibility.SetValue(0.7f, Attribute::tfSilent);
        LogCapture cLog;
        m_pInterface->ReimportPSD(cCase.m_sFile);
        QString sExpected = QString::fromLatin1(cCase.m_pLog);
        if (sExpected.contains(QStringLiteral("%1")))
            sExpected = sExpected.arg(cCase.m_sFile);
        EXPECT_TRUE(cLog.Text().contains(sExpected))
            << cCase.m_sFile.toStdString() << "\n" << cLog.Text().toStdString();
        EXPECT_EQ(HUDTexts(), QStringList({cCase.m_pHUD})) << cCase.m_sFile.toStdString();
        EXPECT_EQ(StencilOf().m_fVisibility.Value(), 0.7f);
    }

    // Without a camera nothing is opened.
    m_cWidgets.m_aHUD.clear();
    // Comes last because StencilOf, used in the loop, needs an active camera. The log is compared
    // whole, so even a valid path must not lead to any message about opening or layers.
    m_pScene->SetActiveCamera(nullptr);
    LogCapture cLog;
    m_pInterface->ReimportPSD(sFolder + "/nopaint.psd");
    EXPECT_EQ(cLog.Text(), "PSD Re-Import: No camera or stencil on the camera\n");
    EXPECT_EQ(HUDTexts(), QStringList({"Error: No camera or stencil found -- Unable to import PSD."}));
}

/// A stencil whose image reads documents but cannot load their layers: the load fails, or
/// raises an error.
class StencilThatCannotLoad : public Stencil
{
public:
    explicit StencilThatCannotLoad(bool bThrow)
    {
        struct FailingImage : ImageStore
        {
            explicit FailingImage(bool bThrowing) : m_bThrow(bThrowing) {}
            bool LoadPSDLayer(void *, int, bool, bool) override
            {
                // Raises a pointer to a new Error, so it is received by a handler for Error * and
                // not by one for a reference.
                if (m_bThrow)
                    throw new Error(QStringLiteral("no memory for the layer"), Error::ecGeneral, __func__, __FILE__, __LINE__);
                return false;
            }
            bool m_bThrow;
        };
        // The attribute is emptied before the old image is deleted, so it does not refer to freed
        // memory, and is then pointed at the replacement. Both have to name the same image, as
        // code may reach it through either.
        m_pImageAttribute.SetValue(nullptr, Attribute::tfSilent);
        delete m_pImage;
        m_pImage = new FailingImage(bThrow);
        m_pImageAttribute.SetValue(m_pImage, Attribute::tfSilent);
    }
};

TEST_F(PSDExchange, AStencilLayerThatDoesNotLoadLeavesTheStencilAsItWas)
{
    const QString sFile = m_cFolder.filePath(QStringLiteral("painted.psd"));
    WriteDocument(sFile, 8, 8, {{"Background. 3DPos = ", 0xFF000000u}, {"Kalvex Stencil (Paint Here)", 0xFF0000FFu}}, 1);
    for (bool bThrow : {false, true})
    {
        auto *pStencil = new StencilThatCannotLoad(bThrow);
        // The new stencil has to be the one the camera reports; otherwise the import would use the
        // ordinary stencil and load without trouble.
        Camera().AddChild(pStencil, true);
        ASSERT_EQ(Camera().Stencil(), pStencil);
        pStencil->SetVisible(true);
        pStencil->m_fVisibility.SetValue(0.4f, Attribute::tfSilent);
        m_cWidgets.m_aHUD.clear();

        LogCapture cLog;
        m_pInterface->ReimportPSD(sFile);
        // A load that returns false gives its own message with the layer number in the log, while
        // a raised error ends in the general one. The stencil has to come out the same way in both
        // cases.
        if (bThrow)
        {
            EXPECT_EQ(HUDTexts(), QStringList({"ERROR: Importing stencil from PSD failed."}));
        }
        else
        {
            EXPECT_TRUE(cLog.Text().contains("PSD Error: unable to load stencil layer 1\n")) << cLog.Text().toStdString();
            EXPECT_EQ(HUDTexts(), QStringList({"Error: Unable to load texture image from PSD."}));
        }
        EXPECT_TRUE(pStencil->Visible()) << "shown again after it was hidden for the load";
        EXPECT_EQ(pStencil->m_fVisibility.Value(), 0.4f);
        // Taken out of the camera before it is deleted, so the camera is not left with a dead
        // child and the next round starts with a fresh stencil.
        Camera().RemoveChild(pStencil);
        delete pStencil;
    }
}

TEST_F(PSDExchange, LayersAreFoundByNameAndAMissingOrDamagedCodeOnlyWarns)
{
    const QString sFile = m_cFolder.filePath(QStringLiteral("named.psd"));
    struct Case
    {
        std::vector<std::pair<QString, uint32_t>> m_aLayers;
        uint32_t m_iStencilPixel; ///< the painted layer chosen
        const char *m_pWarning;
    };
    // In the first two cases no layer counts as the bottom layer, so the missing code is reported.
    // In the third the layer is found, but five characters are far short of 216, so the message
    // speaks of an error in the code. The stencil is imported each time.
    const Case aCases[] = {
        // The stencil name wins over the texture name, wherever they stand.
        {{{"Kalvex Texture (Paint Here)", 0xFF0000FFu}, {"Kalvex Stencil (Paint Here)", 0xFF00FF00u}},
         0xFF00FF00u,
         "Warning: No camera position encoding - texture may not line up correctly."},
        // Letter case matters for the bottom layer.
        {{{"background. 3DPos = ", 0xFF000000u}, {"Kalvex Texture (Paint Here)", 0xFF0000FFu}},
         0xFF0000FFu,
         "Warning: No camera position encoding - texture may not line up correctly."},
        {{{"Background. 3DPos = 12345", 0xFF000000u}, {"Kalvex Texture (Paint Here)", 0xFF0000FFu}},
         0xFF0000FFu,
         "Warning: error with camera position encoding - texture may not line up correctly."},
    };
    for (const Case &cCase : aCases)
    {
        WriteDocument(sFile, 8, 8, cCase.m_aLayers, 1);
        m_cWidgets.m_aHUD.clear();
        // Remembered to show that without a readable code the camera stays where it was.
        const float fFOV = Camera().FOV();
        m_pInterface->ReimportPSD(sFile);
        EXPECT_EQ(HUDTexts().value(0), cCase.m_pWarning);
        EXPECT_EQ(HUDTexts().size(), 2) << "the warning and the stencil key help";
        EXPECT_EQ(Camera().FOV(), fFOV);
        uint32_t iPixel = 0;
        // Each layer is filled with one colour, so the first pixel of row 0 is enough to tell
        // which layer was loaded.
        std::memcpy(&iPixel, StencilOf().StencilImage()->Data(0, true), 4);
        EXPECT_EQ(iPixel, cCase.m_iStencilPixel);
        EXPECT_TRUE(StencilOf().Visible());
    }
}

TEST_F(PSDExchange, AViewOfOtherProportionsOnlyLogsAndLocalFocusKeepsTheRotationCentre)
{
    // Written from a view twice as wide as high; this one has no size (quotient 0).
    GUI::CameraCodeValues cValues;
    // An identity matrix moved by 20 along z: elements 0, 5, 10 and 15 are the diagonal, and 14 is
    // the z of the translation row. It agrees with m_cTranslate below.
    cValues.m_aMatrix[0] = cValues.m_aMatrix[5] = cValues.m_aMatrix[10] = cValues.m_aMatrix[15] = 1.0f;
    cValues.m_aMatrix[14] = 20.0f;
    cValues.m_cTranslate = Vector(0.0f, 0.0f, 20.0f);
    cValues.m_cScale = Vector(1.0f, 1.0f, 1.0f);
    cValues.m_fFOV = 50.0f;
    cValues.m_fScale2D = 1.0f;
    cValues.m_cAim = Vector(0.0f, 1.0f, 0.0f);
    // Each round changes two things. With 0 the stored quotient equals that of this view and the
    // preference is off; with 2 the quotients differ and the preference is on.
    for (float fAspect : {0.0f, 2.0f})
    {
        // With "localfocus" on, the rotation centre keeps its place.
        Kernel()->Preferences()->localfocus.SetValue(fAspect != 0.0f, Attribute::tfSilent);
        Camera().m_cRotationCenter.SetValue(Vector(5.0f, 5.0f, 5.0f), Attribute::tfSilent);
        cValues.m_fAspect = fAspect;
        const QString sFile = m_cFolder.filePath(QStringLiteral("aspect.psd"));
        WriteDocument(sFile, 8, 8, {{GUI::BackgroundLayerName(cValues), 0xFF000000u}, {"Kalvex Texture (Paint Here)", 0xFF0000FFu}}, 1);
        m_cWidgets.m_aHUD.clear();
        LogCapture cLog;
        m_pInterface->ReimportPSD(sFile);
        EXPECT_EQ(cLog.Text().contains("PSD Re-Import: viewport aspect ratio has changed\n"), fAspect != 0.0f);
        EXPECT_EQ(Camera().FOV(), 50.0f) << "the camera is restored either way";
        // With the preference on, the centre stays at the (5, 5, 5) set above; with it off, it
        // follows the aim from the code, (0, 1, 0).
        EXPECT_EQ(Camera().m_cRotationCenter.Value(), fAspect != 0.0f ? Vector(5.0f, 5.0f, 5.0f) : Vector(0.0f, 1.0f, 0.0f));
        EXPECT_EQ(HUDTexts().value(0), "Stencil imported from PSD successfully.");
    }
}

TEST_F(PSDExchange, CodeInTheBackgroundPixelsRestoresWhenTheNameWasDamaged)
{
    // The row must be wider than the 237 pixels that the name and its zero take, otherwise the
    // background would stay plain and hold no second copy of the code.
    m_cSeams.m_iWidth = 256;
    m_cSeams.m_iHeight = 16;
    m_cSeams.m_bTexture = false;
    PlaceCamera(Vector(3.0f, 4.0f, 25.0f), Vector(0.5f, 1.0f, -2.0f), 35.0f, 1.25f);
    m_pInterface->ExportScreenToPSD();
    const QString sFile = m_cSeams.m_sFile;

    // Rename the bottom layer the way an editor might, keeping its pixels.
    ImageStore cCopy;
    void *pIn = cCopy.OpenPSDFile(sFile, false);
    std::vector<std::unique_ptr<ImageStore>> aLayers;
    const QStringList aNames = ReadDocument(sFile).m_aNames;
    // The layers are read into images of their own while the document is open, since they are
    // written out after it has been closed.
    for (int i = 0; i < 3; ++i)
    {
        aLayers.push_back(std::make_unique<ImageStore>());
        ASSERT_TRUE(aLayers.back()->LoadPSDLayer(pIn, i, false, false));
    }
    cCopy.ClosePSDFile(pIn);
    const QString sDamaged = m_cFolder.filePath(QStringLiteral("damaged.psd"));
    void *pOut = aLayers[0]->OpenPSDFile(sDamaged, true);
    ASSERT_TRUE(aLayers[0]->SetPSDFileInfo(pOut, 256, 16, 4, 8, 3, 2));
    // Of 100 characters 20 are the prefix, so 80 of the 216 code characters remain. The layer is
    // still recognised by its prefix, but its code cannot be decoded.
    const QStringList aRenamed = {aNames[0].left(100), aNames[1], aNames[2]};
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(aLayers[0]->SavePSDLayerMeta(pOut, i, aRenamed[i], 1.0f, true, false, 0, 0, -1));
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(aLayers[size_t(i)]->SavePSDLayer(pOut, i, aRenamed[i], 1.0f, true, false, true, 0, 0));
    ASSERT_TRUE(aLayers[0]->ClosePSDFile(pOut));

    PlaceCamera(Vector(-9.0f, 0.0f, 5.0f), Vector(0.0f, 0.0f, 0.0f), 60.0f, 3.0f);
    m_cWidgets.m_aHUD.clear();
    LogCapture cLog;
    m_pInterface->ReimportPSD(sDamaged);
    EXPECT_TRUE(cLog.Text().contains(
        "PSD Import Stencil: bad camera position encoding in layer name -- trying bg image encoding\n"));
    // The camera was moved away before the import, so these values can only have come from the
    // code in the pixels.
    EXPECT_EQ(Camera().FOV(), 35.0f);
    EXPECT_EQ(Camera().Aim(), Vector(0.5f, 1.0f, -2.0f));
    EXPECT_EQ(HUDTexts().value(0), "Stencil imported from PSD successfully.") << "a three-layer file";
    EXPECT_EQ(HUDTexts().size(), 2) << "and the stencil key help";
}

TEST_F(PSDExchange, PaintedLayerIsProjectedThroughTheBrushOnEveryGeometry)
{
    // A small mesh in the scene, so that there is something to project on; with one geometry one
    // flood is expected.
    auto *pGeometry = new XGeometry();
    pGeometry->AddLevel(MakeLevel(Grid(2, 1)).release(), false);
    m_pScene->AddGeometry(pGeometry, nullptr);
    ASSERT_TRUE(PigmentstrokeRegistered());

    m_cSeams.m_iWidth = 1024;
    m_cSeams.m_iHeight = 8;
    m_pInterface->ExportScreenToPSD();
    // Paint on the texture layer: rewrite the document with another colour there.
    const ReadBack cRead = ReadDocument(m_cSeams.m_sFile);
    const QString sPainted = m_cFolder.filePath(QStringLiteral("painted.psd"));
    // Keeps the exported names, so the camera code still decodes. The original texture stays
    // 0xFF336699 while the painted one becomes 0xFF0000FF, and this difference is what starts the
    // projection.
    WriteDocument(sPainted, 1024, 8,
                  {{cRead.m_aNames[0], 0xFF9C9691u}, {cRead.m_aNames[1], 0xFF00FF00u}, {cRead.m_aNames[2], 0xFF336699u},
                   {cRead.m_aNames[3], 0xFF0000FFu}, {cRead.m_aNames[4], 0x80000000u}},
                  3);

    struct Case
    {
        bool m_bLayer;
        bool m_bMadeByCommand;
        QStringList m_aBrush;
        QStringList m_aHUD;
        bool m_bNoBrush = false;
    };
    // The brush is made, set to its projection configuration, used once with strength 1 while the
    // mask is on, and deleted. The first two cases differ only in where the layer comes from: it
    // is there already, or the command makes it.
    const Case aCases[] = {
        {true, false, {"made", "configuration Projection", "flood mesh 1 0 mask on", "deleted"},
         {"INFO: Modifications found in Imported Texture Layer -- autoprojecting."}},
        {false, true, {"made", "configuration Projection", "flood mesh 1 0 mask on", "deleted"},
         {"INFO: Modifications found in Imported Texture Layer -- autoprojecting."}},
        // No layer can be made: nothing is projected and no INFO is shown.
        {false, false, {}, {"Stencil imported from PSD successfully.", "stencil keys"}, false},
        // Without the brush nothing is projected, and the message says so.
        {true, false, {}, {"INFO: Modifications found in Imported Texture Layer -- projection is not available."}, true},
    };
    for (const Case &cCase : aCases)
    {
        s_bNoPigmentstroke = cCase.m_bNoBrush;
        m_pPainting->m_bLayer = cCase.m_bLayer;
        m_pPainting->m_bMadeByCommand = cCase.m_bMadeByCommand;
        // More than tidying up: PaintingInterface searches this list for the command, so an entry
        // left from an earlier round would make a layer appear too early.
        m_cWidgets.m_aCalls.clear();
        m_cWidgets.m_aHUD.clear();
        Pigmentstroke::Events().clear();
        LogCapture cLog;
        m_pInterface->ReimportPSD(sPainted);
        EXPECT_TRUE(cLog.Text().contains("PSD Import Stencil: differences found -- projecting.\n"));
        EXPECT_EQ(Pigmentstroke::Events(), cCase.m_aBrush);
        // The command is given exactly when no layer was active, even if it then brings none.
        EXPECT_EQ(m_cWidgets.m_aCalls.contains("new paint layer"), !cCase.m_bLayer);
        QStringList aHUD = HUDTexts();
        // The second message is the stencil key help. Its wording is not under test, so a fixed
        // text replaces it before the comparison.
        if (aHUD.size() == 2)
            aHUD[1] = "stencil keys";
        EXPECT_EQ(aHUD, cCase.m_aHUD);
        EXPECT_EQ(StencilOf().OpacityImage(), nullptr) << "the mask is taken off again";
        // The stencil stays visible only in the case without a layer. It is hidden in the case
        // without a brush too, although nothing was projected there.
        EXPECT_EQ(StencilOf().Visible(), !cCase.m_bLayer && !cCase.m_bMadeByCommand) << "hidden after a projection";
    }
    // The flag is shared by the whole program, and the last case leaves it set; later tests would
    // otherwise get no brush.
    s_bNoPigmentstroke = false;
}

} // namespace
} // namespace kalvex::test
