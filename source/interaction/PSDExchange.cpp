// The layered view documents: the export of the 3D view with the camera code, and the
// re-import of the painted layer into the active camera's stencil.
#include "interaction/PSDExchange.h"

#include "BrushOperation.h"
#include "ClassDesc.h"
#include "Error.h"
#include "Geometry.h"
#include "Kernel.h"
#include "Preferences.h"
#include "Scene.h"
#include "SubdivisionLevel.h"
#include "foundation/XTransformation.h"
#include "gui/dialogs/ModalDialogRunner.h"
#include "gui/dialogs/PSDWatcherDialog.h"
#include "gui/dialogs/ScreenImageSizeDialog.h"
#include "interaction/DesktopOpener.h"
#include "interaction/GUIInterface.h"
#include "interaction/InterfaceWidgets.h"
#include "interaction/PSDCameraCode.h"
#include "libPSD.h"
#include "render/ActiveCamera.h"
#include "render/Stencil.h"
#include "render/XCamera.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFileInfo>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace GUI {
namespace {

// Not owned: `Install` just swaps the pointer, so the installed object must live until another one
// or null replaces it. Null selects the built-in object of `Current`.
PSDExchangeSeams *s_pInstalledPSDSeams = nullptr;

// Looks texts up in the context of the Interface class, so the free functions here and the class's
// methods share one set of translations.
QString PSDTr(const char *pText)
{
    return QCoreApplication::translate("GUI::Interface", pText);
}

void PSDLog(const QString &sText)
{
    kalvex::Kernel()->Log(sText);
}

void ShowPSDMessage(const QString &sText)
{
    kalvex::Kernel()->HUDMessageShow(sText, kalvex::Kernel::hmMessage);
}

QString PSDFileFilter()
{
    return PSDTr("PSD Images") + QStringLiteral(" (*.psd)");
}

// Remembers the folder and not the file, as the start of the next file dialog. Without preferences
// nothing is stored, and `StoredPSDFolder` then answers an empty text.
void StorePSDFolder(const QString &sFile)
{
    if (kalvex::Preferences *pPreferences = kalvex::Kernel()->Preferences())
        pPreferences->defaultPSDdir.SetValue(QFileInfo(sFile).absolutePath(), kalvex::Attribute::tfSilent);
}

QString StoredPSDFolder()
{
    kalvex::Preferences *pPreferences = kalvex::Kernel()->Preferences();
    return pPreferences ? pPreferences->defaultPSDdir.Value() : QString();
}

// Makes the image through the class registry. The cast gives null when the instance is missing or
// is no image, and the caller owns the result.
kalvex::Image *NewPSDImage()
{
    return dynamic_cast<kalvex::Image *>(kalvex::Kernel()->CreateClassInstance(kalvex::Image::StaticClass()));
}

/// Pops the wait cursor pushed at construction, on every way out.
class PSDWaitCursor
{
public:
    PSDWaitCursor() { kalvex::Kernel()->WaitCursorStart(); }
    ~PSDWaitCursor() { kalvex::Kernel()->WaitCursorEnd(); }
    // A copy would end the wait cursor a second time for a single start.
    PSDWaitCursor(const PSDWaitCursor &) = delete;
    PSDWaitCursor &operator=(const PSDWaitCursor &) = delete;
};

/// The camera's values as the code carries them, with the view's integer aspect quotient.
CameraCodeValues ReadCameraCode(kalvex::XCamera &cCamera, kalvex::Transformation &cTransformation)
{
    CameraCodeValues cValues;
    const kalvex::Matrix cMatrix = cTransformation.LocalToWorldMatrix();
    // Copies the 16 floats as they lie in memory. `ApplyCameraCode` copies them back the same way,
    // so the element order never has to be known here.
    std::memcpy(cValues.m_aMatrix, static_cast<const float *>(cMatrix), sizeof(cValues.m_aMatrix));
    cValues.m_cAim = cCamera.Aim();
    cValues.m_cTranslate = cTransformation.Position();
    cValues.m_cRotate = cTransformation.Rotation();
    cValues.m_cScale = cTransformation.Scale();
    cValues.m_fFOV = cCamera.FOV();
    cValues.m_fOrthographic = cCamera.Orthographic() ? 1.0f : 0.0f;
    const int iHeight = kalvex::Kernel()->ViewportHeight();
    // The division is done in integers before the conversion: 1920 by 1080 gives 1 and 2400 by
    // 1000 gives 2. A view without height gives 0 instead of dividing by zero.
    cValues.m_fAspect = iHeight > 0 ? float(kalvex::Kernel()->ViewportWidth() / iHeight) : 0.0f;
    cValues.m_fScale2D = cCamera.Scale2D();
    cValues.m_fAngle2D = cCamera.Angle2D();
    cValues.m_cPosition2D = cCamera.Position2D();
    return cValues;
}

/// The view's integer width-by-height quotient as the aspect check compares it.
QString PSDAspectText(float fAspect)
{
    // Both sides of the check go through this one format, so whole quotients compare as plain
    // texts such as "1" and "2".
    return QStringLiteral("%1").arg(double(fAspect));
}

/// Puts the camera where the code says, showing the stencil faintly meanwhile.
void ApplyCameraCode(kalvex::XCamera &cCamera, kalvex::Stencil &cStencil, const CameraCodeValues &cValues)
{
    // This overwrites the user's visibility, so the caller must have saved it before;
    // `ReimportPSD` does so and puts it back at its end.
    cStencil.m_fVisibility.SetValue(0.001f, kalvex::Attribute::tfSilent);
    cStencil.SetVisible(true);
    cStencil.ActivateTexture();
    cCamera.SetAim(cValues.m_cAim);
    cCamera.SetTarget(cValues.m_cAim, kalvex::Vector(0.0f, 1.0f, 0.0f));
    kalvex::Preferences *pPreferences = kalvex::Kernel()->Preferences();
    // The camera turns around the restored aim unless the localfocus preference is on. Missing
    // preferences count as off.
    if (!pPreferences || !pPreferences->localfocus.Value())
        cCamera.m_cRotationCenter.SetValue(cCamera.m_cAim.Value(), kalvex::Attribute::tfSilent);
    cCamera.SetFOV(cValues.m_fFOV);
    cCamera.SetOrthographic(cValues.m_fOrthographic != 0.0f);
    kalvex::Matrix cMatrix;
    std::memcpy(static_cast<float *>(cMatrix), cValues.m_aMatrix, sizeof(cValues.m_aMatrix));
    // Degrees to radians in single precision: times pi, then times 1/180.
    const float fPi = 3.1415927f;
    // 90 degrees becomes about 1.5708. The camera's angles are taken in radians, while the
    // transformation below gets the stored degrees unchanged.
    const kalvex::Vector cAngles(cValues.m_cRotate.x * fPi * 0.0055555557f, cValues.m_cRotate.y * fPi * 0.0055555557f,
                                 cValues.m_cRotate.z * fPi * 0.0055555557f);
    // Without a transformation the placement is left out, but the lens and the 2D view values are
    // still applied.
    if (kalvex::Transformation *pTransformation = cCamera.Transformation())
    {
        pTransformation->SetPosition(cValues.m_cTranslate);
        pTransformation->SetRotation(cValues.m_cRotate);
        pTransformation->SetScale(cValues.m_cScale);
        // The camera keeps the angles it was given; storing them turns the transformation
        // too, so the matrix, from which the node derives its placement, is set last.
        cCamera.SetYawPitchRoll(cAngles);
        pTransformation->SetLocalToWorldMatrix(cMatrix);
    }
    cCamera.SetScale2D(cValues.m_fScale2D);
    cCamera.SetAngle2D(cValues.m_fAngle2D);
    cCamera.SetPosition2D(cValues.m_cPosition2D);
    cCamera.SetReferenceOrientation(cAngles);
    cCamera.ContentChanged();

    const int iHeight = kalvex::Kernel()->ViewportHeight();
    const float fAspect = iHeight > 0 ? float(kalvex::Kernel()->ViewportWidth() / iHeight) : 0.0f;
    // A different quotient is no failure: the camera stays as restored and the log notes that the
    // picture may not match the view. Small changes of size pass unnoticed, since 1920 by 1080 and
    // 1600 by 1200 both give 1.
    if (PSDAspectText(fAspect) != PSDAspectText(cValues.m_fAspect))
        PSDLog(QStringLiteral("PSD Re-Import: viewport aspect ratio has changed\n"));
}

/// The stencil back to a plain placement of its new image.
void ResetImportedStencil(kalvex::Stencil &cStencil)
{
    using kalvex::Attribute;
    // Flips, tiling, shift, rotation or scale left over from the previous image would move the
    // painted layer against the view it was exported from, so each is put back to neutral.
    cStencil.m_bFlipX.SetValue(false, Attribute::tfSilent);
    cStencil.m_bFlipY.SetValue(false, Attribute::tfSilent);
    cStencil.m_bUseTiles.SetValue(false, Attribute::tfSilent);
    cStencil.m_bShowTiles.SetValue(false, Attribute::tfSilent);
    cStencil.m_fFactor.SetValue(1.0f, Attribute::tfSilent);
    cStencil.m_fOffset.SetValue(1.0f, Attribute::tfSilent);
    cStencil.m_cTranslation.SetValue(kalvex::Vector(0.0f, 0.0f, 0.0f), 0);
    cStencil.UpdateMatrix();
    cStencil.m_fRotation.SetValue(0.0f, 0);
    cStencil.UpdateMatrix();
    cStencil.m_fScale.SetValue(1.0f, 0);
    cStencil.UpdateMatrix();
    // The aspect comes from the newly loaded image, which is why this runs after the layer was
    // loaded. It is a true quotient, about 1.78 for 1920 by 1080, unlike the integer one in the
    // camera code. An image without height keeps the old aspect.
    if (kalvex::Image *pImage = cStencil.StencilImage(); pImage && pImage->Height() > 0)
        cStencil.SetAspect(float(pImage->Width()) / float(pImage->Height()));
    // Shows the stencil even if it was hidden before the import, since the user is meant to see
    // the result. A projection in `ReimportPSD` hides it again.
    cStencil.SetVisible(true);
    cStencil.m_bInvert.SetValue(false, Attribute::tfSilent);
    Interface::Widgets().ShowPropertiesInPanel(&cStencil);
    cStencil.ActivateTexture();
    cStencil.UpdateMatrix();
}

/// The index of the first layer whose name is the name (or begins with it); −1 when none.
/// A layer without a record ends the search with false.
bool FindPSDLayer(const orvt::libPSD::PSDFile *pFile, unsigned iLayers, const QString &sName, bool bPrefix, int &outIndex)
{
    // True together with −1 means that the layers were read and none matched. False means that the
    // search broke off and the user has already been told, so callers need only clean up.
    outIndex = -1;
    for (unsigned i = 0; i < iLayers; ++i)
    {
        const orvt::libPSD::PSDLayerMeta *pLayer = orvt::libPSD::PSDGetLayerMeta(pFile, i);
        if (!pLayer)
        {
            PSDLog(QStringLiteral("PSD Error: bad layer %1 metadata\n").arg(i));
            ShowPSDMessage(PSDTr("Error: Unable to read PSD: no layer data."));
            return false;
        }
        const QString sLayer = pLayer->getName();
        // The prefix form serves the bottom layer, whose name goes on with a code that differs
        // from document to document. With several matches the lowest index wins.
        if (bPrefix ? sLayer.startsWith(sName) : sLayer == sName)
        {
            outIndex = int(i);
            return true;
        }
    }
    return true;
}

/// Decodes the code hidden in the bottom layer's pixels; false when there is none usable.
bool DecodeCodeFromPixels(void *pFile, int iBottom, unsigned iStencilWidth, CameraCodeValues &outValues)
{
    // The text sits in the low bits of four channel bytes per pixel, so an image with another
    // channel count or pixel size cannot hold it and is refused.
    std::unique_ptr<kalvex::Image> pBottom(NewPSDImage());
    if (!pBottom || !pBottom->LoadPSDLayer(pFile, iBottom, false, false) || pBottom->ChannelCount() != 4 ||
        pBottom->BytesPerPixel() != 4)
        return false;
    const auto *pPixels = static_cast<const uint32_t *>(pBottom->Data(0, true));
    // A first pixel that still has the plain fill colour is taken as a background without hidden
    // text.
    if (!pPixels || std::memcmp(pPixels, s_aBackgroundGrey, 4) == 0)
        return false;
    // The text is read from the bottom image, so its own first row and the buffer bound it.
    const int iCount = int(std::min<unsigned>({iStencilWidth, pBottom->Width(), 255u}));
    // `ExtractTextFromPixels` may write one byte more than the count. With the count held to 255,
    // this buffer is just large enough.
    char aText[256] = {};
    ExtractTextFromPixels(pPixels, aText, iCount);
    // The pixels hold the whole layer name, prefix included, so `DecodeCameraCode` can skip the
    // same 20 characters as it does for the name itself.
    return DecodeCameraCode(QString::fromUtf8(aText), outValues);
}

} // namespace

// ---------------------------------------------------------------------------------------
// Seams

PSDExchangeSeams::~PSDExchangeSeams() = default;

// The sizes passed in are the dialog's starting values. They are replaced only when the dialog is
// accepted, so a cancelled dialog leaves them as they were.
bool PSDExchangeSeams::AskExportSize(int &ioWidth, int &ioHeight)
{
    ScreenImageSizeDialog cDialog(kalvex::Kernel()->MainWindow(), ioWidth, ioHeight, PSDTr("Export Screen Image to PSD"),
                                  PSDTr("Export to PSD..."), QStringLiteral("ExportScreenImagetoPSDHelp"), false);
    if (RunModalDialog(cDialog) != QDialog::Accepted)
        return false;
    // The accepted size is read from the dialog class and not from the instance.
    ioWidth = ScreenImageSizeDialog::Width();
    ioHeight = ScreenImageSizeDialog::Height();
    return true;
}

QString PSDExchangeSeams::AskSaveFile(const QString &sCaption, const QString &sFolder, const QString &sFilter)
{
    return kalvex::Kernel()->SaveFileDialog(sCaption, sFolder, sFilter, true, nullptr);
}

QString PSDExchangeSeams::AskLoadFile(const QString &sCaption, const QString &sFolder, const QString &sFilter)
{
    return kalvex::Kernel()->LoadFileDialog(sCaption, sFolder, sFilter);
}

bool PSDExchangeSeams::OpenWithDesktop(const QString &sFile)
{
    return OpenWithDesktopApplication(sFile);
}

PSDWatcherDialog *PSDExchangeSeams::ShowWatcher(const QString &sFile, const QString &sData,
                                                std::function<void(const QString &, const QString &)> fReload)
{
    // Shown without waiting for it to be closed, so the export can return while the user paints.
    // The dialog lives on the heap because it must outlast this call.
    auto *pDialog = new PSDWatcherDialog(kalvex::Kernel()->MainWindow(), sFile, sData);
    // An empty function is not passed on, so the dialog then keeps whatever it does without a
    // callback.
    if (fReload)
        pDialog->SetReloadCallback(std::move(fReload));
    pDialog->show();
    return pDialog;
}

// As with the three render methods below, the caller takes over the image. Null is a valid answer
// here and makes the export write the document without texture layers.
kalvex::Image *PSDExchangeSeams::UnprojectedTexture(int iWidth, int iHeight, bool bOldMethod)
{
    return kalvex::Kernel()->ExtractUnprojectedTextures(iWidth, iHeight, kalvex::Image::e8integer, false, bOldMethod);
}

kalvex::Image *PSDExchangeSeams::GeometryRender(int iWidth, int iHeight)
{
    // Names flat shading explicitly, whereas `FullRender` calls the form without a shading mode.
    return kalvex::Kernel()->RenderScene(iWidth, iHeight, kalvex::Kernel::FlatShading, kalvex::Image::e8integer, false);
}

kalvex::Image *PSDExchangeSeams::ShadingMap(int iWidth, int iHeight)
{
    return kalvex::Kernel()->ExtractShadingMap(iWidth, iHeight, kalvex::Image::e8integer, false);
}

kalvex::Image *PSDExchangeSeams::FullRender(int iWidth, int iHeight)
{
    return kalvex::Kernel()->RenderScene(iWidth, iHeight, kalvex::Image::e8integer, true);
}

// Answers the previous object so that a caller can put it back when done. Passing null returns to
// the built-in behaviour.
PSDExchangeSeams *PSDExchangeSeams::Install(PSDExchangeSeams *pSeams)
{
    PSDExchangeSeams *pPrevious = s_pInstalledPSDSeams;
    s_pInstalledPSDSeams = pSeams;
    return pPrevious;
}

PSDExchangeSeams &PSDExchangeSeams::Current()
{
    // Built at the first call and kept until the program ends, so references handed out stay
    // valid.
    static PSDExchangeSeams s_cBuiltIn;
    return s_pInstalledPSDSeams ? *s_pInstalledPSDSeams : s_cBuiltIn;
}

// ---------------------------------------------------------------------------------------
// Export

void MakeBackgroundImage(kalvex::Image &cBackground, const kalvex::Image &cModel, const QString &sName)
{
    // Four channels of 8 bits make a pixel exactly four bytes, as `EmbedTextInPixels` needs. Size
    // and channel order follow the model image, so that the layers of the document fit together.
    cBackground.Create(cModel.Width(), cModel.Height(), 4, kalvex::Image::e8integer, false, cModel.channelOrder());
    cBackground.fillTile(cBackground.getBounds(), s_aBackgroundGrey, nullptr);
    const QByteArray aName = sName.toUtf8();
    auto *pPixels = static_cast<uint32_t *>(cBackground.Data(0, true));
    // The text has to fit into the first row with its zero byte. A name of 20 + 216 = 236
    // characters needs 237 pixels, and the strict comparison asks for a width of at least 238. In
    // a narrower image only the layer name carries the code.
    if (pPixels && aName.size() + 1 < qsizetype(cBackground.Width()))
        EmbedTextInPixels(pPixels, aName.constData());
}

// Writes one of two documents: five layers when there is a texture, otherwise three with an empty
// layer to paint on. The full render and the background are needed in both; the texture form also
// needs geometry and shading, the other one the stencil image. The full render doubles as the
// object that opens, describes and closes the document. `outFailedStep` is set only on failure.
bool WritePSDExport(const QString &sFile, const PSDExportImages &cImages, const QString &sBackgroundName,
                    QString &outFailedStep)
{
    kalvex::Image &cFull = *cImages.m_pFull;
    void *pFile = cFull.OpenPSDFile(sFile, true);
    if (!pFile)
    {
        outFailedStep = QStringLiteral("open");
        return false;
    }
    const int iWidth = int(cFull.Width());
    const int iHeight = int(cFull.Height());
    const QString sGeometry = QString::fromLatin1(s_pGeometryLayerName);
    const QString sComposite = QString::fromLatin1(s_pCompositeLayerName);
    bool bWritten = true;
    // Keeps the first failure and answers false from then on, which ends the && chains below at
    // that step. With layer 1 failing, the step reads "layer" and no later layer is written.
    const auto fStep = [&](const char *pStep, bool bDone) {
        if (bWritten && !bDone)
        {
            bWritten = false;
            outFailedStep = QString::fromLatin1(pStep);
        }
        return bWritten;
    };
    if (cImages.m_pTexture)
    {
        // The texture goes in twice: layer 2 with opacity 0 keeps the exported state, and layer 3
        // is the one to paint on. `ReimportPSD` compares the two to find what was painted.
        const QString sOriginal = QString::fromLatin1(s_pOriginalTextureLayerName);
        const QString sTexture = QString::fromLatin1(s_pTextureLayerName);
        const QString sShading = QString::fromLatin1(s_pShadingLayerName);
        // The metadata of the five layers is written before the first pixels, and a layer must
        // have the same index and name in both passes. The composite comes last, under index −1.
        fStep("information", cFull.SetPSDFileInfo(pFile, iWidth, iHeight, 4, 8, 5, 3)) &&
            fStep("metadata", cFull.SavePSDLayerMeta(pFile, 0, sBackgroundName, 1.0f, true, true, 0, 0, -1)) &&
            fStep("metadata", cFull.SavePSDLayerMeta(pFile, 1, sGeometry, 1.0f, true, true, 0, 0, -1)) &&
            fStep("metadata", cFull.SavePSDLayerMeta(pFile, 2, sOriginal, 0.0f, false, true, 0, 0, -1)) &&
            fStep("metadata", cFull.SavePSDLayerMeta(pFile, 3, sTexture, 1.0f, true, false, 0, 0, -1)) &&
            fStep("metadata", cFull.SavePSDLayerMeta(pFile, 4, sShading, 1.0f, true, true, 0, 0, -1)) &&
            fStep("layer", cImages.m_pBackground->SavePSDLayer(pFile, 0, sBackgroundName, 1.0f, true, true, true, 0, 0)) &&
            fStep("layer", cImages.m_pGeometry->SavePSDLayer(pFile, 1, sGeometry, 1.0f, true, true, true, 0, 0)) &&
            fStep("layer", cImages.m_pTexture->SavePSDLayer(pFile, 2, sOriginal, 0.0f, true, true, true, 0, 0)) &&
            fStep("layer", cImages.m_pTexture->SavePSDLayer(pFile, 3, sTexture, 1.0f, true, false, true, 0, 0)) &&
            fStep("layer", cImages.m_pShading->SavePSDLayer(pFile, 4, sShading, 1.0f, true, true, true, 0, 0)) &&
            fStep("layer", cFull.SavePSDLayer(pFile, -1, sComposite, 1.0f, true, false, true, 0, 0));
    }
    else
    {
        const QString sStencil = QString::fromLatin1(s_pStencilLayerName);
        // The caller creates this image but does not fill it; clearing it here gives the user an
        // empty layer. No original is stored in this form, so its re-import has nothing to compare
        // and does not project.
        cImages.m_pStencil->Clear();
        // The full render also serves as the geometry layer, because without a texture the export
        // accepts a missing geometry render.
        fStep("information", cFull.SetPSDFileInfo(pFile, iWidth, iHeight, 4, 8, 3, 2)) &&
            fStep("metadata", cFull.SavePSDLayerMeta(pFile, 0, sBackgroundName, 1.0f, true, true, 0, 0, -1)) &&
            fStep("metadata", cFull.SavePSDLayerMeta(pFile, 1, sGeometry, 1.0f, true, true, 0, 0, -1)) &&
            fStep("metadata", cFull.SavePSDLayerMeta(pFile, 2, sStencil, 1.0f, true, false, 0, 0, -1)) &&
            fStep("layer", cImages.m_pBackground->SavePSDLayer(pFile, 0, sBackgroundName, 1.0f, true, true, true, 0, 0)) &&
            fStep("layer", cFull.SavePSDLayer(pFile, 1, sGeometry, 1.0f, true, true, true, 0, 0)) &&
            fStep("layer", cImages.m_pStencil->SavePSDLayer(pFile, 2, sStencil, 1.0f, true, false, true, 0, 0)) &&
            fStep("layer", cFull.SavePSDLayer(pFile, -1, sComposite, 1.0f, true, false, true, 0, 0));
    }
    // A document with a failed step is discarded by the close.
    const bool bClosed = cFull.ClosePSDFile(pFile);
    // The document is closed even after a failed step. A failing close is reported only when the
    // steps before it succeeded.
    fStep("close", bClosed);
    return bWritten;
}

void ReimportPSDCallback(const QString &sFile, const QString &)
{
    // The watcher may call back after the interface is gone, and then nothing happens. The second
    // argument, the watcher's data text, is not used.
    if (Interface *pInterface = Interface::Current())
        pInterface->ReimportPSD(sFile);
}

// Asks for size and file, renders the view, writes the document with the camera's code and opens
// it in the desktop's application. The code is stored twice, as the bottom layer's name and in
// that layer's pixels. A watcher then re-imports the file through `ReimportPSDCallback`. Each
// failure before the write leaves without a document, after a log line and a message.
void Interface::ExportScreenToPSD()
{
    PSDExchangeSeams &cSeams = PSDExchangeSeams::Current();
    const auto *pKernel = kalvex::Kernel();
    int iWidth = pKernel->ViewportWidth();
    int iHeight = pKernel->ViewportHeight();
    if (!cSeams.AskExportSize(iWidth, iHeight))
        return;
    const QString sCaption = PSDTr("Export Screen Image to PSD");
    QString sFile = cSeams.AskSaveFile(sCaption, StoredPSDFolder(), PSDFileFilter());
    if (sFile.isEmpty())
        return;
    // Remembered as soon as a file is chosen, so the folder is kept even when the export fails
    // later.
    StorePSDFolder(sFile);

    kalvex::XCamera *pCamera = kalvex::ActiveXCamera();
    kalvex::Transformation *pTransformation = pCamera ? pCamera->Transformation() : nullptr;
    if (!pTransformation)
    {
        PSDLog(QStringLiteral("PSD Export -- no active camera\n"));
        ShowPSDMessage(PSDTr("Error: No active camera -- unable to export PSD."));
        return;
    }

    // Started after the dialogs, so the user does not answer them under a wait cursor.
    PSDWaitCursor cWait;
    // Setting the variable to any value, even an empty one, switches the old method off.
    const bool bOldMethod = !qEnvironmentVariableIsSet("KALVEX_PSD_ISOLATE_LAYER_ON_EXPORT");
    std::unique_ptr<kalvex::Image> pTexture(cSeams.UnprojectedTexture(iWidth, iHeight, bOldMethod));
    std::unique_ptr<kalvex::Image> pGeometry(cSeams.GeometryRender(iWidth, iHeight));
    std::unique_ptr<kalvex::Image> pShading(cSeams.ShadingMap(iWidth, iHeight));
    std::unique_ptr<kalvex::Image> pFull(cSeams.FullRender(iWidth, iHeight));
    // The full render is needed in both document forms. Geometry and shading matter only beside a
    // texture, so without one their absence is accepted.
    if (!pFull || (pTexture && (!pGeometry || !pShading)))
    {
        PSDLog(QStringLiteral("PSD Export -- unable to render the view\n"));
        ShowPSDMessage(PSDTr("Error: Unable to render the view -- PSD not saved."));
        return;
    }
    std::unique_ptr<kalvex::Image> pStencil(NewPSDImage());
    std::unique_ptr<kalvex::Image> pBackground(NewPSDImage());
    // Sized after the finished render rather than the requested numbers, so the layer matches even
    // if the renderer delivers another size.
    pStencil->Create(pFull->Width(), pFull->Height(), 4, kalvex::Image::e8integer, false, pFull->channelOrder());

    // "view" becomes "view.psd" and "view.tif" becomes "view.tif.psd", while "view.PSD" stays.
    // `ReimportPSD` refuses files without this suffix.
    if (QFileInfo(sFile).suffix().toLower() != QLatin1String("psd"))
    {
        PSDLog(QStringLiteral("PSD Export -- appending .psd to filename\n"));
        sFile += QStringLiteral(".psd");
    }

    const QString sCode = EncodeCameraCode(ReadCameraCode(*pCamera, *pTransformation));
    PSDLog(QStringLiteral("PSD Export -- cd len = %1\n").arg(sCode.size()));
    const QString sName = QString::fromLatin1(s_pBackgroundLayerPrefix) + sCode;
    PSDLog(QStringLiteral("Screen Space PSD Export: %1, %2, %3\n").arg(pFull->Width()).arg(pFull->Height()).arg(pFull->ChannelCount()));
    PSDLog(sName);
    MakeBackgroundImage(*pBackground, *pFull, sName);

    QString sFailedStep;
    // The struct only borrows the images; the owners above keep them alive until the write is
    // over. The order of the pointers must follow the order of its fields.
    PSDExportImages cImages{pTexture.get(), pGeometry.get(), pShading.get(), pFull.get(), pStencil.get(), pBackground.get()};
    if (!WritePSDExport(sFile, cImages, sName, sFailedStep))
    {
        PSDLog(QStringLiteral("PSD Export -- unable to write %1 (%2)\n").arg(sFile, sFailedStep));
        ShowPSDMessage(PSDTr("Error: Unable to write PSD file -- PSD not saved."));
        return;
    }
    ShowPSDMessage(PSDTr("PSD Image saved"));

    // The document is already saved here. The variable leaves out the application and the watcher
    // with it, so the user has to start the re-import from the interface.
    if (qEnvironmentVariableIsSet("KALVEX_NO_PSD_LAUNCH"))
        return;
    // The watcher makes sense only when an application has the file open for painting.
    if (cSeams.OpenWithDesktop(sFile))
        cSeams.ShowWatcher(sFile, QString(), &ReimportPSDCallback);
    else
        ShowPSDMessage(PSDTr("Unable to launch associated application for PSD."));
}

// ---------------------------------------------------------------------------------------
// Re-import

void Interface::ChooseAndReimportPSD()
{
    // A cancelled dialog gives an empty name, with which `ReimportPSD` returns at once.
    ReimportPSD(PSDExchangeSeams::Current().AskLoadFile(PSDTr("Re-Import from PSD"), StoredPSDFolder(), PSDFileFilter()));
}

// Loads the painted layer into the active camera's stencil image, moves the camera back to where
// the document was exported, and projects the changed parts onto the geometries. The order
// matters: layers are looked up first, then the stencil is hidden and filled, then the camera is
// set, and only then are the differences projected. A missing or damaged camera code gives just a
// warning; an unreadable document or a missing painted layer ends the import.
void Interface::ReimportPSD(const QString &sFile)
{
    if (sFile.isEmpty())
        return;
    StorePSDFolder(sFile);
    const QString sSuffix = QFileInfo(sFile).suffix();
    if (sSuffix.toLower() != QLatin1String("psd"))
    {
        PSDLog(QStringLiteral("PSD Re-Import -- file %1 is not a PSD (%2)\n").arg(sFile, sSuffix));
        ShowPSDMessage(PSDTr("Error: File is not a PSD"));
        return;
    }
    kalvex::XCamera *pCamera = kalvex::ActiveXCamera();
    kalvex::Stencil *pStencil = pCamera ? pCamera->Stencil() : nullptr;
    kalvex::Image *pStencilImage = pStencil ? pStencil->StencilImage() : nullptr;
    // The stencil's own image opens the document and receives the layer, so a stencil without an
    // image cannot import either.
    if (!pStencilImage)
    {
        PSDLog(QStringLiteral("PSD Re-Import: No camera or stencil on the camera\n"));
        ShowPSDMessage(PSDTr("Error: No camera or stencil found -- Unable to import PSD."));
        return;
    }

    PSDWaitCursor cWait;
    // Both values are read before anything is changed, because `fFinish` and the end of the import
    // rely on them.
    const float fVisibility = pStencil->m_fVisibility.Value();
    const bool bWasShown = pStencil->Visible();
    void *pFile = nullptr;
    bool bHidden = false;
    // Every way out closes the document and, once the stencil was hidden, shows it as it
    // was with its visibility, so a failed load never leaves it invisible.
    const auto fFinish = [&] {
        if (pFile)
            pStencilImage->ClosePSDFile(pFile);
        // Clearing the handle, and `bHidden` below, makes a second call harmless: the document is
        // not closed twice and the stencil is not reset twice.
        pFile = nullptr;
        if (!bHidden)
            return;
        bHidden = false;
        pStencil->m_fVisibility.SetValue(fVisibility, kalvex::Attribute::tfSilent);
        pStencil->SetVisible(bWasShown);
        if (bWasShown)
            pStencil->ActivateTexture();
    };
    // Tells log and user before cleaning up. It answers nothing, so the callers can report and
    // leave in one return statement.
    const auto fFail = [&](const QString &sLog, const char *pMessage) {
        PSDLog(sLog);
        ShowPSDMessage(PSDTr(pMessage));
        fFinish();
    };
    try
    {
        pFile = pStencilImage->OpenPSDFile(sFile, false);
        auto *pHandle = static_cast<orvt::libPSD::PSDFile *>(pFile);
        if (!pFile)
            return fFail(QStringLiteral("PSD Import Stencil Error: unable to open file\n"), "Error: Unable to open PSD file (1).");
        // A handle alone does not prove a good document; the error state of the library is asked
        // as well, here and again after reading the metadata.
        if (orvt::libPSD::PSDGetLastError(pHandle) != 0)
            return fFail(QStringLiteral("PSD Import Stencil Error: Error in PSD file\n"), "Error: Unable to open PSD file (2).");
        const orvt::libPSD::PSDFileMeta *pMeta = orvt::libPSD::PSDGetFileMeta(pHandle);
        if (!pMeta || orvt::libPSD::PSDGetLastError(pHandle) != 0)
            return fFail(QStringLiteral("PSD Import Stencil Error: bad file metadata\n"), "Error: Unable to read PSD file information.");
        if (pMeta->header.depth != 8)
            return fFail(QStringLiteral("PSD Import Stencil Error: bad depth %1\n").arg(pMeta->header.depth),
                         "Error: Unable to read PSD: bad bit depth (must be 8 bit).");
        const unsigned iLayers = pMeta->GetNbLayers();
        if (iLayers == 0)
            return fFail(QStringLiteral("PSD Import Stencil Error: no layers found in PSD\n"), "Error: Unable to read PSD: no layers found.");

        // `FindPSDLayer` has already shown its own message, so this way out only cleans up.
        const auto fLayerFailed = [&] { fFinish(); };
        int iOriginal = -1;
        if (!FindPSDLayer(pHandle, iLayers, QString::fromLatin1(s_pOriginalTextureLayerName), false, iOriginal))
            return fLayerFailed();
        std::unique_ptr<kalvex::Image> pOriginal;
        bool bOriginalLoaded = false;
        // The original is optional. When it is missing or does not load, the import goes on, but
        // nothing can be compared and so nothing is projected.
        if (iOriginal >= 0)
        {
            PSDLog(QStringLiteral("PSD: Found Original textures %1\n").arg(iOriginal));
            pOriginal.reset(NewPSDImage());
            bOriginalLoaded = pOriginal && pOriginal->LoadPSDLayer(pFile, iOriginal, false, true);
        }
        else
            PSDLog(QStringLiteral("PSD: Could not find Original texture in PSD\n"));

        int iPainted = -1;
        if (!FindPSDLayer(pHandle, iLayers, QString::fromLatin1(s_pStencilLayerName), false, iPainted))
            return fLayerFailed();
        // The stencil layer comes from documents exported without a texture, the texture layer
        // from those with one. If a document has both, the stencil layer wins.
        if (iPainted < 0 && !FindPSDLayer(pHandle, iLayers, QString::fromLatin1(s_pTextureLayerName), false, iPainted))
            return fLayerFailed();
        if (iPainted < 0)
            return fFail(QStringLiteral("PSD Error: unable to find Kalvex Stencil or Texture layer.\n"),
                         "Error: Unable to find Kalvex Stencil or Texture layer in PSD.");

        // The image is about to be overwritten, so the stencil is taken out of the display first.
        // `bHidden` is set afterwards and makes every later failure show it again as it was.
        pStencil->DeactivateTexture();
        pStencil->SetVisible(false);
        bHidden = true;
        if (!pStencilImage->LoadPSDLayer(pFile, iPainted, false, true))
            return fFail(QStringLiteral("PSD Error: unable to load stencil layer %1\n").arg(iPainted),
                         "Error: Unable to load texture image from PSD.");

        int iBottom = -1;
        if (!FindPSDLayer(pHandle, iLayers, QString::fromLatin1(s_pBackgroundLayerPrefix), true, iBottom))
            return fLayerFailed();
        bool bCameraRestored = false;
        if (iBottom < 0)
        {
            PSDLog(QStringLiteral("PSD Import Stencil: Cannot find camera position encoding\n"));
            ShowPSDMessage(PSDTr("Warning: No camera position encoding - texture may not line up correctly."));
        }
        else
        {
            PSDLog(QStringLiteral("PSD Import Stencil: Found Bottom Layer %1\n").arg(iBottom));
            CameraCodeValues cValues;
            // The record cannot be null here, since the search has just read the name from it.
            bool bDecoded = DecodeCameraCode(orvt::libPSD::PSDGetLayerMeta(pHandle, unsigned(iBottom))->getName(), cValues);
            if (!bDecoded)
            {
                PSDLog(QStringLiteral("PSD Import Stencil: bad camera position encoding in layer name -- trying bg image encoding\n"));
                // The pixels are a second chance when the name still begins with the prefix but
                // its code is damaged. A name cut to 100 characters, for instance, leaves 80 after
                // the prefix and fails the length check.
                if (pStencilImage->Width() >= 256)
                    bDecoded = DecodeCodeFromPixels(pFile, iBottom, pStencilImage->Width(), cValues);
            }
            // Without a usable code the camera stays where it is. The painted image is still
            // imported, but may not line up.
            if (!bDecoded)
            {
                PSDLog(QStringLiteral("PSD Import Stencil: bad camera position encoding\n"));
                ShowPSDMessage(PSDTr("Warning: error with camera position encoding - texture may not line up correctly."));
            }
            else
            {
                ApplyCameraCode(*pCamera, *pStencil, cValues);
                bCameraRestored = true;
            }
        }

        // Nothing below reads the document any more. The cleared handle keeps the exception path
        // from closing it again.
        pStencilImage->ClosePSDFile(pFile);
        pFile = nullptr;
        ResetImportedStencil(*pStencil);

        bool bNoDifferences = false;
        bool bProjected = false;
        // Both are needed: without the restored camera the paint would land in the wrong place,
        // and without the original there is no telling what was painted.
        if (bCameraRestored && bOriginalLoaded)
        {
            // The block grows with the longer side: 4096 gives 8 with a half block of 4, and 1024
            // gives 2 with 1. At 800 the division gives 1, which is raised to 2 so that the half
            // block never becomes 0.
            const int iBlock = std::max(2, int(std::max(pStencilImage->Width(), pStencilImage->Height()) / 512));
            bool bDiffers = false;
            std::unique_ptr<kalvex::Image> pMask(pOriginal->ComputeDifferenceMask(pStencilImage, iBlock, iBlock / 2, bDiffers));
            if (pMask && bDiffers)
            {
                PSDLog(QStringLiteral("PSD Import Stencil: differences found -- projecting.\n"));
                // The user may leave the dialog without creating a layer, so the layer is asked
                // for again below. If there is still none, the stencil stays visible and can be
                // projected by hand.
                if (!ActivePaintLayer())
                    Widgets().ShowNewPaintLayerDialog();
                if (ActivePaintLayer())
                {
                    // Set before the brush is known to exist, so the stencil is hidden and the
                    // plain success message left out in either case.
                    bProjected = true;
                    // The mask confines the projection to the blocks that differ. The stencil is
                    // given a bare pointer, so it must be taken off again before `pMask` goes out
                    // of scope.
                    pStencil->SetOpacityImage(pMask.get());
                    const kalvex::ClassDesc *pClass = kalvex::ClassDesc::ByName(QStringLiteral("Pigmentstroke"));
                    // An unregistered class gives no node, and a node of another type gives no
                    // brush. Both end in the message that projection is not available.
                    std::unique_ptr<kalvex::Node> pNode(pClass ? pClass->CreateInstances(1) : nullptr);
                    auto *pBrush = dynamic_cast<kalvex::BrushOperation *>(pNode.get());
                    if (pBrush)
                    {
                        pBrush->SetActiveConfiguration(QStringLiteral("Projection"));
                        // Floods the active level of each geometry in the scene; geometries
                        // without one are passed over.
                        if (kalvex::Scene *pScene = kalvex::Kernel()->Scene())
                            for (unsigned i = 0; i < pScene->GeometryCount(); ++i)
                                if (kalvex::Geometry *pGeometry = pScene->Geometry(i); pGeometry && pGeometry->ActiveLevel())
                                    pBrush->Flood(pGeometry->ActiveLevel(), 1.0f, false);
                    }
                    pNode.reset();
                    pStencil->SetOpacityImage(nullptr);
                    if (pBrush)
                        ShowPSDMessage(PSDTr("INFO: Modifications found in Imported Texture Layer -- autoprojecting."));
                    else
                        ShowPSDMessage(PSDTr("INFO: Modifications found in Imported Texture Layer -- projection is not available."));
                    // The paint is now in the layer, and a stencil still shown would lie over the
                    // same picture a second time.
                    pStencil->DeactivateTexture();
                    pStencil->SetVisible(false);
                }
            }
            else
            {
                // A mask that could not be made is treated like an unchanged picture: the stencil
                // stays shown and nothing is projected.
                bNoDifferences = true;
                PSDLog(QStringLiteral("PSD Import Stencil: NO differences found -- not autoprojecting.\n"));
                ShowPSDMessage(PSDTr("INFO: No differences found in Texture Layer -- not autoprojecting."));
            }
        }

        // Undoes the faint visibility of `ApplyCameraCode`. Unlike `fFinish`, this does not bring
        // back the earlier shown state, because a successful import is meant to leave the stencil
        // visible unless it was projected.
        pStencil->m_fVisibility.SetValue(fVisibility, kalvex::Attribute::tfSilent);
        bHidden = false;
        pCamera->RequestRedraw();
        // Left out when a warning or one of the messages about differences was shown, which it
        // would otherwise replace or contradict.
        if (bCameraRestored && !bNoDifferences && !bProjected)
            ShowPSDMessage(PSDTr("Stencil imported from PSD successfully."));
        if (!bProjected)
            ShowHUDMessage(5, QString(), QString());
    }
    catch (kalvex::Error *pError)
    {
        // The error arrives as a pointer and is discarded first. `fFinish` then closes the
        // document if it is still open and restores the stencil if it is still hidden.
        pError->Discard();
        fFinish();
        ShowPSDMessage(PSDTr("ERROR: Importing stencil from PSD failed."));
    }
    // Reached after a finished import and after a caught error, while the early returns above skip
    // it. The active camera is asked for anew and may be null.
    if (kalvex::XCamera *pActive = kalvex::ActiveXCamera())
        pActive->RequestRedraw();
    kalvex::Kernel()->Redraw();
}

} // namespace GUI
