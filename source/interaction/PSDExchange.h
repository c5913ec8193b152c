#pragma once
// The exchange of the 3D view with an outside image editor through layered documents: the
// export writes the view's renders as layers, with the camera code in the bottom layer's
// name (and in its pixels), and the re-import loads the painted layer back into the active
// camera's stencil, restores the camera from the code and projects what was painted.
//
// What needs the user, the desktop or the renderer goes through `PSDExchangeSeams`, so that
// the decisions and the documents are tested without dialogs, an editor or a GPU.
// Thread-safety: GUI thread only.

#include "Image.h"

#include <QtCore/QString>

#include <functional>

namespace GUI {

class PSDWatcherDialog;

/// The names of the layers of a view document.
inline const char *const s_pGeometryLayerName = "Kalvex Geometry";
inline const char *const s_pOriginalTextureLayerName = "Kalvex Original Texture (do NOT modify)";
inline const char *const s_pTextureLayerName = "Kalvex Texture (Paint Here)";
inline const char *const s_pShadingLayerName = "Kalvex Shading";
inline const char *const s_pStencilLayerName = "Kalvex Stencil (Paint Here)";
inline const char *const s_pCompositeLayerName = "Composite Image";
/// The background's pixel value, as its four bytes in memory (an opaque grey).
constexpr uint8_t s_aBackgroundGrey[4] = {0x91, 0x96, 0x9C, 0xFF};

/// The dialogs, the desktop and the renders of the exchange. The built-in form shows the
/// real dialogs and renders through the kernel; tests install their own (`Install`).
class PSDExchangeSeams
{
public:
    virtual ~PSDExchangeSeams();

    /// The size dialog of the export, starting at the view's size; false when cancelled.
    virtual bool AskExportSize(int &ioWidth, int &ioHeight);
    /// The file dialogs; an empty answer when cancelled.
    virtual QString AskSaveFile(const QString &sCaption, const QString &sFolder, const QString &sFilter);
    virtual QString AskLoadFile(const QString &sCaption, const QString &sFolder, const QString &sFilter);
    /// Opens the file in the desktop's application for it; false when that failed. The
    /// file's absolute path goes to the desktop's opener as one argument, never through a
    /// shell.
    virtual bool OpenWithDesktop(const QString &sFile);
    /// Shows a modeless watcher of the file with its data text (a channel's name, or empty)
    /// and returns it, or null when none is shown; its re-import button calls fReload, when
    /// given, with the file and the data.
    virtual PSDWatcherDialog *ShowWatcher(const QString &sFile, const QString &sData,
                                          std::function<void(const QString &, const QString &)> fReload);
    /// The renders, owned by the caller; null when they cannot be made.
    virtual kalvex::Image *UnprojectedTexture(int iWidth, int iHeight, bool bOldMethod);
    virtual kalvex::Image *GeometryRender(int iWidth, int iHeight);
    virtual kalvex::Image *ShadingMap(int iWidth, int iHeight);
    virtual kalvex::Image *FullRender(int iWidth, int iHeight);

    /// Replaces the seams (null: the built-in ones) and returns the previous; the object is
    /// not owned and must outlive its installation.
    static PSDExchangeSeams *Install(PSDExchangeSeams *pSeams);
    static PSDExchangeSeams &Current();
};

/// The images of one export, owned by the caller. Without a texture the document has three
/// layers, the third from the stencil image.
struct PSDExportImages
{
    kalvex::Image *m_pTexture = nullptr;    ///< the unprojected paint texture, or null
    kalvex::Image *m_pGeometry = nullptr;
    kalvex::Image *m_pShading = nullptr;
    kalvex::Image *m_pFull = nullptr;       ///< writes the document; its size is the document's
    kalvex::Image *m_pStencil = nullptr;    ///< cleared before use
    kalvex::Image *m_pBackground = nullptr; ///< see `MakeBackgroundImage`
};

/// Makes the image the size and channel order of the model, 4 channels of 8 bits, every
/// pixel the background grey; when the name's UTF-8 bytes and a zero fit in fewer pixels
/// than the image is wide, hides the name in its first row.
void MakeBackgroundImage(kalvex::Image &cBackground, const kalvex::Image &cModel, const QString &sName);

/// Writes the layers of the export through the full render: five (background, geometry,
/// untouched texture, texture to paint on, shading; target 3) with a texture, else three
/// (background, full render as geometry, cleared stencil; target 2), then the merged image.
/// Every step is checked; the file is closed on every way out. False, with the failed step
/// ("open", "information", "metadata", "layer" or "close"), when the document could not be
/// written whole; the file then stays as it was.
bool WritePSDExport(const QString &sFile, const PSDExportImages &cImages, const QString &sBackgroundName,
                    QString &outFailedStep);

/// The reload callback of the watcher: re-imports the file through the running controller.
void ReimportPSDCallback(const QString &sFile, const QString &sData);

} // namespace GUI
