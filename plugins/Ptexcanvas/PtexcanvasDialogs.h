#pragma once
// The dialogs the per-face set-up opens, behind one interface so that a test can answer them.

#include <memory>

namespace kalvex {

class Geometry;
class PtexSamplePreview;

/// Every dialog the controller opens, and the resolution dialog's preview. The program's own
/// (`MakePtexcanvasDialogs`) shows the real dialogs; a test installs one that records.
/// Thread-safety: GUI thread only.
class PtexcanvasDialogs
{
public:
    /// The actions of the resolution dialog that the marking menu reaches.
    enum ResolutionAction
    {
        raIncrease = 0,
        raDecrease = 1,
        raDone = 2,
        raCancel = 3
    };

    virtual ~PtexcanvasDialogs() = default;

    /// "No Texture Coordinates", modal.
    virtual void AskNoTextureCoordinates() = 0;
    /// What to do with the UV paint layers of the geometry, modal.
    virtual void AskPaintLayers(Geometry &cGeometry) = 0;
    /// "Transfer PTEX Paint to UVs", modal.
    virtual void ShowTransfer() = 0;
    /// The help, unless it was switched off and not forced.
    virtual void ShowHelp(bool bForce) = 0;

    /// Opens the non-modal resolution dialog at the level over the handled meshes.
    virtual void OpenResolutionDialog(int iLevel) = 0;
    virtual bool IsResolutionDialogOpen() const = 0;
    /// Runs one of the open dialog's actions.
    virtual void RunResolutionAction(ResolutionAction eAction) = 0;
    /// Cancels an open dialog and disposes of it (later, when called from its own close);
    /// nothing without a dialog.
    virtual void CloseResolutionDialog() = 0;

    virtual bool HasPreview() const = 0;
    /// Draws the preview of the handled meshes over the view.
    virtual void DrawPreview() = 0;
    /// Deletes the preview with its graphics resources.
    virtual void DeletePreview() = 0;
    /// The preview the resolution dialog fills; null where no preview is drawn.
    virtual PtexSamplePreview *Preview() { return nullptr; }
};

/// The program's own dialogs.
std::unique_ptr<PtexcanvasDialogs> MakePtexcanvasDialogs();

} // namespace kalvex
