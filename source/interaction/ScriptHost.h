#pragma once
// What script playback reaches outside the player: the controller's input entry points and
// named functions, the scene, the 3D view and the main window, the layer panel, the brush
// tool, the clock, the free memory and the log. One interface, so that the player's reading
// and dispatching is tested against a recording host; the built-in host reaches the running
// program and does nothing where a part (a view, a window, a panel) is missing.
// Thread-safety: GUI thread only.

#include "Color.h"
#include "Scene.h"
#include "interaction/GUIInterface.h"

#include <QtCore/QSize>
#include <QtCore/QString>

#include <cstdint>

class QAction;
class QKeyEvent;
class QMenuBar;
class QWidget;

namespace kalvex {
class Material;
class SceneView;
} // namespace kalvex

namespace GUI {

/// Saves the window as it shows itself, with the 3D view's last frame, read from the view's
/// off-screen texture, painted at the view's place (format from the file's extension).
void SaveWindowWithView(QWidget &cWindow, kalvex::SceneView &cView, const QString &sFileName);

class ScriptHost
{
public:
    virtual ~ScriptHost();

    /// The installed host, or the built-in one.
    static ScriptHost &Current();
    /// Makes the host current (null: the built-in one) and returns the previous one; the
    /// object must outlive its installation.
    static ScriptHost *Install(ScriptHost *pHost);

    // Before every line.
    virtual void DeliverDeferredEvents();
    virtual void ClearHUD();

    // Time, memory, log and output folder.
    /// A monotonic clock in nanoseconds.
    virtual int64_t Nanoseconds();
    /// The free memory in bytes.
    virtual int64_t FreeMemory();
    virtual void Log(const QString &sText);
    /// The benchmark folder (absolute), empty when none was given.
    virtual QString BenchmarkFolder();

    // The 3D view and the main window.
    virtual QSize ViewSize();
    virtual void ResetPrimitiveCount();
    virtual uint32_t PrimitiveCount();
    virtual void SetWindowTitle(const QString &sTitle);
    virtual void ResetProfiling();
    virtual void LogProfiling();
    /// Lets pending events run, user input excluded, so that the view repaints.
    virtual void ProcessEvents();
    virtual void SaveViewScreenshot(const QString &sFileName);
    /// The main window with the view's current frame painted at the view's place.
    virtual void SaveWindowScreenshot(const QString &sFileName);
    /// A whole-view redraw of the active camera, when a scene and an active camera exist.
    virtual void Redraw();
    virtual QMenuBar *MenuBar();
    /// The main window's testing hook, given an action with the text and the data.
    virtual void RunTestingHook(QAction &cAction);

    // The controller.
    virtual void KeyPressed(QKeyEvent &cEvent);
    virtual void KeyReleased(QKeyEvent &cEvent);
    virtual void ClearHeldKey();
    virtual void PointerButton(const PointerEvent &cPointer, bool bPressed);
    virtual void PointerMoved(const PointerEvent &cPointer);
    virtual void WheelTurned(const PointerEvent &cPointer);
    virtual void ExecuteFunction(const QString &sName);
    /// Hands a line nobody in the player knows to the kernel's text attribute "nextcommand".
    virtual void NextCommand(const QString &sLine);

    // Scene and files.
    virtual void NewScene();
    /// Replaces the scene by a new one with its default content.
    virtual void NewDefaultScene();
    virtual void ImportMesh(const QString &sFileName, bool bMergePreset);
    virtual unsigned GeometryCount();
    /// Makes geometry iIndex of the scene the active geometry.
    virtual void ActivateGeometry(unsigned iIndex);
    /// Loads the file as the scene (0), as a sculpt layer (1) or as UVs (2).
    virtual void LoadFiles(const QString &sFileName, int iMode, kalvex::Scene::LoadData &cData);
    virtual void SaveScene(const QString &sFileName);
    virtual void ExportSelection(const QString &sFileName);
    virtual void SaveHiResScreenImage(int iWidth, int iHeight, const QString &sFileName, bool bFirst, bool bSecond);
    virtual void LoadImagePlane(const QString &sFileName);
    virtual unsigned CameraCount();
    virtual QString CameraName(unsigned iIndex);
    virtual void ChangeActiveCamera(unsigned iIndex);
    virtual void SelectSelectionSets(const QString &sName);
    virtual void DeleteMaterial(kalvex::Material *pMaterial);
    virtual void DeleteCurve(int iIndex);
    virtual void DrawOnCurve(int iValue, bool bFlag);

    // Brush tool.
    /// Selects the brush tool of the name, showing its properties when it is current; false
    /// when no brush has that name.
    virtual bool SelectBrush(const QString &sName);
    virtual void Flood(bool bFlag);
    virtual void SetStamp(const QString &sName);
    virtual void SetStencil(const QString &sName);
    virtual void ChangeBrushSize(float fSize);
    virtual void ChangeBrushStrength(float fStrength);
    virtual bool HasBrushOperation();
    virtual void SetBrushOperationAttribute(const QString &sName, const QString &sValue);
    virtual void SetBrushColor(const kalvex::Color &cColor);
    virtual void SetBlurRadius(float fRadius);
    virtual void ToggleTrayItem(const QString &sTray, const QString &sItem);

    // Layers.
    virtual bool HasActiveGeometry();
    virtual int SculptLayerCount();
    virtual QString SculptLayerName(int iIndex);
    /// Stores a sculpt-layer selection of layer iIndex (−1: no layer) with the value 1.
    virtual void StoreSculptLayerSelection(int iIndex);
    virtual void RefreshLayerPanels(int iLayerSystem);
    virtual bool HasLayerPanel();
    /// Calls the layer panel's slot of the name as if chosen in the panel.
    virtual void CallLayerPanel(const char *pSlot);
    virtual void CallLayerPanel(const char *pSlot, QAction *pAction);
    virtual void CallLayerPanel(const char *pSlot, float fValue);
    virtual void CallLayerPanel(const char *pSlot, float fFirst, float fSecond);
    virtual void CreatePaintLayer(const QString &sName, int iA, int iB, const QString &sChannel, const QString &sFormat);
    virtual void ImportPaintLayer(const QString &sFileName, const QString &sChannel);
    virtual void ExportPaintLayer(const QString &sFileName, const QString &sFormat);
    virtual void SelectTextureLayer(const QString &sContainer, int iIndex);
    virtual void SetPaintLayerVisible(bool bVisible);
    virtual void RenamePaintLayer(const QString &sName);
    virtual void SelectPaintLayer(const QString &sLayer, const QString &sChannel);
    virtual void SetPaintLayerBlendMode(const QString &sMode);
    virtual void MovePaintLayer(const QString &sMaterial, const QString &sContainer, const QString &sLayer);
    virtual void SetViewportFilterVisible(const QString &sName, bool bVisible);
    virtual void AddViewportFilter(const QString &sClassName);
};

} // namespace GUI
