// Screen images: the scene rendered off screen at a chosen size and written into an image
// file, optionally on a transparent background.
#include "interaction/GUIInterface.h"

#include "ScriptWriter.h"

#include "Error.h"
#include "Image.h"
#include "Kernel.h"
#include "Preferences.h"
#include "app/Kalvex.h"
#include "foundation/StartupSwitches.h"
#include "foundation/StartupOptions.h"
#include "gui/dialogs/ModalDialogRunner.h"
#include "image/ImageFileWriting.h"
#include "gui/dialogs/ScreenImageSizeDialog.h"
#include "interaction/InterfaceWidgets.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtGui/QImage>

#include <memory>

namespace kalvex {

/// Sets byte 3 (alpha) of each of the 4-byte pixels to 255.
void SetOpaqueAlpha(unsigned char *pPixels, int iCount)
{
    // A count of zero or less writes nothing. For a count of 2 the bytes at 3 and 7 are set, and
    // the colour bytes keep their values.
    for (int i = 0; i < iCount; ++i)
        pPixels[4 * i + 3] = 255;
}

} // namespace kalvex

namespace GUI {
namespace {

QString ImageTr(const char *pText)
{
    return QCoreApplication::translate("GUI::Interface", pText);
}

// The script line of this file.
void RecordSaveHiResScreenImage(int iWidth, int iHeight, const QString &sFileName, bool bTransparent, bool bSecondSwitch)
{
    kalvex::ScriptWriter::SaveHiResScreenImage(iWidth, iHeight, sFileName, bTransparent, bSecondSwitch);
}

kalvex::Image *KernelRender(int iWidth, int iHeight)
{
    // Used while no renderer has been set. The caller owns the returned image and keeps it in a
    // unique_ptr.
    return kalvex::Kernel()->RenderScene(iWidth, iHeight, kalvex::Image::e8integer, true);
}

// Null means KernelRender does the work. Because of constinit the null is in place before any
// dynamic initialisation runs, so a renderer set that early is not overwritten later.
constinit Interface::SceneRenderer s_fRenderer = nullptr;

void ShowHUD(const QString &sText)
{
    kalvex::Kernel()->HUDMessageShow(sText, kalvex::Kernel::hmMessage);
}

/// The name with ".png" appended unless its suffix names a format screen images are written in.
QString WithImageSuffix(const QString &sFileName)
{
    // The suffix is what follows the last dot, compared in lower case: "view.JPG" stays as it is,
    // while "view.v2" has the suffix "v2" and becomes "view.v2.png".
    static const QStringList s_aSuffixes = {QStringLiteral("png"), QStringLiteral("bmp"), QStringLiteral("jpg"),
                                            QStringLiteral("jpeg"), QStringLiteral("tif"), QStringLiteral("tiff")};
    if (s_aSuffixes.contains(QFileInfo(sFileName).suffix().toLower()))
        return sFileName;
    return sFileName + QStringLiteral(".png");
}

/// Writes the rendered image; false when the write failed (after its message).
bool WriteImage(kalvex::Image &cImage, const QString &sFileName, bool bTransparent)
{
    // Both branches below treat the memory from scanLine(0) as one run of this many 4-byte pixels,
    // so the converted image must have 4 bytes per pixel and no padding between its rows.
    const int iPixels = int(cImage.Width() * cImage.Height());
    if (bTransparent)
    {
        // The colours premultiplied by their alpha, written through the image class; when that
        // cannot be done, the rendered image as it is.
        try
        {
            // pNode owns the new instance and pCopy only points into it. If the conversion or the
            // cast gives nothing, control falls through to the plain save below without an
            // exception.
            std::unique_ptr<QImage> pImage(cImage.ConvertToQImage());
            std::unique_ptr<kalvex::Node> pNode(kalvex::Kernel()->CreateClassInstance(kalvex::Image::StaticClass()));
            auto *pCopy = dynamic_cast<kalvex::Image *>(pNode.get());
            if (pImage && !pImage->isNull() && pCopy)
            {
                // The multiplication happens in the QImage, so cImage keeps its rendered colours
                // for the fallback save.
                kalvex::Image::MultiplyRGBByAlpha_uc4(pImage->scanLine(0), iPixels);
                pCopy->ConvertFromQImage(*pImage);
                pCopy->Save(sFileName, true, nullptr, 0, 0, false);
                return true;
            }
        }
        catch (kalvex::Error *pError)
        {
            // Errors are thrown as pointers, so the handler has to deal with the object. The user
            // sees no message yet, because the second attempt follows.
            pError->Discard();
        }
        try
        {
            cImage.Save(sFileName, true, nullptr, 0, 0, false);
            return true;
        }
        catch (kalvex::Error *pError)
        {
            pError->Discard();
            ShowHUD(ImageTr("Save screen image failed (1)."));
            return false;
        }
    }
    // Stays false when the conversion gives no image, when an error is thrown and when the file
    // writer fails, so the one message below covers all three.
    bool bWritten = false;
    try
    {
        std::unique_ptr<QImage> pImage(cImage.ConvertToQImage());
        if (pImage && !pImage->isNull())
        {
            // Without this, the alpha left by the renderer would reach formats that store it, and
            // the picture would not be opaque.
            kalvex::SetOpaqueAlpha(pImage->scanLine(0), iPixels);
            bWritten = kalvex::SaveImageFile(*pImage, sFileName);
        }
    }
    catch (kalvex::Error *pError)
    {
        pError->Discard();
    }
    if (!bWritten)
        ShowHUD(ImageTr("Save screen image failed (0)."));
    return bWritten;
}

} // namespace

Interface::SceneRenderer Interface::SetSceneRenderer(SceneRenderer fRenderer)
{
    // The previous renderer is handed back so that a caller can put it back afterwards. Passing
    // null returns to the kernel's rendering.
    const SceneRenderer fPrevious = s_fRenderer;
    s_fRenderer = fRenderer;
    return fPrevious;
}

void Interface::SaveScreenImage()
{
    // The keyword class is needed because the function kalvex::Kernel() hides the class of the
    // same name.
    class kalvex::Kernel *pKernel = kalvex::Kernel();
    ScreenImageSizeDialog cDialog(pKernel->MainWindow(), pKernel->ViewportWidth(), pKernel->ViewportHeight(), ImageTr("Save Screen Image"),
                                  ImageTr("Save Image..."), QStringLiteral("SaveScreenImageHelp"), true);
    if (RunModalDialog(cDialog) != QDialog::Accepted)
        return;
    kalvex::Preferences *pPreferences = pKernel->Preferences();
    const QString sFile = pKernel->SaveFileDialog(ImageTr("Save Screen Image"), pPreferences ? pPreferences->defaultsavescreendir.Value() : QString(),
                                                  ImageTr("Images") + QStringLiteral(" (*.png *.bmp *.tif *.tiff *.jpg *.jpeg)"), true, nullptr);
    // An empty name means that no file was chosen; the stored folder then stays unchanged.
    if (sFile.isEmpty())
        return;
    // Only the folder is kept, as the start of the next dialog: "/pics/a.png" stores "/pics".
    if (pPreferences)
        pPreferences->defaultsavescreendir = QFileInfo(sFile).path();
    SaveHiResScreenImage(sFile, ScreenImageSizeDialog::Width(), ScreenImageSizeDialog::Height(), cDialog.SaveWithTransparency(), false);
}

// Takes the size as given by the caller and checks it before rendering. At 4 bytes per pixel an
// image of 4000 by 3000 needs 48,000,000 bytes of free memory; the product is formed in 64 bits so
// that large sizes do not wrap. No branch returns early, because the wait cursor has to be
// switched off at the end.
void Interface::SaveHiResScreenImage(QString sFileName, int iWidth, int iHeight, bool bTransparent, bool bSecondSwitch)
{
    InterfaceWidgets &cWidgets = Widgets();
    cWidgets.SetWaitCursor(true);
    // The suffix is added before the benchmark folder is applied. In a benchmark run only the file
    // name survives: "/tmp/a" becomes "a.png" inside that folder.
    sFileName = WithImageSuffix(sFileName);
    const bool bBenchmark = kalvex::detail::CurrentStartupSwitches().m_bBenchmark;
    if (bBenchmark)
        sFileName = QDir(kalvex::detail::CurrentStartupOptions().benchmarkFolder).absoluteFilePath(QFileInfo(sFileName).fileName());

    // A size from a script is not trusted: nothing is rendered for an empty image or one the
    // free memory cannot hold.
    const bool bSizeFits = iWidth >= 1 && iHeight >= 1 && 4ull * uint64_t(iWidth) * uint64_t(iHeight) <= Kalvex::FreeMemory();
    // Still null after a refused size, a render error or a renderer that returned nothing; all of
    // these end in message (2).
    std::unique_ptr<kalvex::Image> pImage;
    if (bSizeFits)
    {
        try
        {
            pImage.reset(s_fRenderer ? s_fRenderer(iWidth, iHeight) : KernelRender(iWidth, iHeight));
        }
        catch (kalvex::Error *pError)
        {
            pError->Report(QString());
        }
    }
    if (!pImage)
        ShowHUD(ImageTr("Save screen image failed (2)."));
    else if (WriteImage(*pImage, sFileName, bTransparent))
    {
        // The pixels are no longer needed once the file is written, so their memory is released
        // before the message and the script line.
        pImage.reset();
        ShowHUD(bBenchmark ? ImageTr("The image has been saved<br>in the benchmark folder.") : ImageTr("Image saved"));
        // Recorded only after a successful write, and with the final name, so the script line
        // names the file that was really written.
        RecordSaveHiResScreenImage(iWidth, iHeight, sFileName, bTransparent, bSecondSwitch);
    }
    cWidgets.SetWaitCursor(false);
}

} // namespace GUI
