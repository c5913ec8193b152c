#pragma once
// The widgets the interaction controller reaches: the view's heads-up display, the layer
// panels, the properties panels and the main window's movie recorder. One small interface,
// so that what the controller decides is tested without widgets: the built-in form reaches
// the real widgets when they exist, tests install a recording one
// (`GUI::Interface::SetWidgets`).
// Thread-safety: GUI thread only.

#include <QtCore/QString>

namespace kalvex {
class Geometry;
class Node;
} // namespace kalvex

namespace GUI {

class InterfaceWidgets
{
public:
    virtual ~InterfaceWidgets();

    /// Adds the HTML message to the current 3D view's HUD, fading in, at no point.
    virtual void AddHUDMessage(int iCategory, bool bExpires, int iPosition, const QString &sHtml);
    /// Fades out every message at the HUD position.
    virtual void HideHUDMessages(int iPosition, bool bFast);
    /// Tells the layer list which geometry is active.
    virtual void SetLayerListGeometry(kalvex::Geometry *pGeometry);
    /// Refreshes the sculpt list (0) or the paint list (1) of every combined layer dialog.
    virtual void RefreshLayerDialogs(int iLayerSystem);
    /// The layer system the combined layer dialog shows; −1 when there is none.
    virtual int LayerDialogSystem() const;
    virtual void SetLayerDialogSystem(int iLayerSystem);
    /// Opens the new paint layer dialog of the combined layer dialog.
    virtual void ShowNewPaintLayerDialog();
    /// Opens a floating properties panel on the node, parented to the main window; false
    /// without a main window.
    virtual bool ShowFloatingProperties(kalvex::Node *pNode);
    /// Binds the properties panel to the node; false when no panel exists.
    virtual bool ShowPropertiesInPanel(kalvex::Node *pNode);
    /// Starts the main window's movie recording.
    virtual void RecordMovie();

    // The main window's parts that the file commands update.
    /// Sets the main window's title from the current scene.
    virtual void UpdateTitle();
    /// Restarts the save reminder and puts the save indicator out.
    virtual void RestartSaveReminder();
    /// Unlocks the layer list and rebuilds the scene list after the scene was replaced.
    virtual void ResetSceneWidgets();
    /// Deletes every message of the view's HUD.
    virtual void ClearHUD();
    /// Rebuilds the view's standard viewport filters.
    virtual void ResetViewportFilters();
    /// Lets go of the properties of the kinds "Brush", "Stamp" and "Camera".
    virtual void DetachToolProperties();
    /// Repaints the trays' "Tool" items and updates the display menu's check marks.
    virtual void RepaintToolItems();
    virtual void UpdateMenuChecks();
    /// Full redraw of the active camera's view.
    virtual void RedrawView();
    /// Pushes (true) or pops (false) the application's wait cursor.
    virtual void SetWaitCursor(bool bWait);
    /// Shows the welcome dialog over the main window.
    virtual void ShowWelcomeDialog();
};

} // namespace GUI
