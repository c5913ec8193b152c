#pragma once
// The interaction controller: the one object that holds the user's working state (current
// tool and brush, the brush operation behind it, the selection and the active geometry, the
// mouse and tablet state, the undo and redo buffers, the script being recorded, the tool
// actions) and through which the event handler, the dispatcher of named functions, the menus,
// the panels and the plug-ins reach it. The main window makes it and deletes it; while it
// lives, `Current` answers it and it is installed as the interface services every lower
// folder calls. Plug-ins see only the facade `kalvex::Interface`.
//
// The members keep the order of the controller's state table; the operations are spread over
// several files: lifetime (GUIInterface.cpp), selection and paint layers
// (GUIInterfaceSelection.cpp), tool-state queries (GUIInterfaceToolState.cpp), mirror settings
// (GUIInterfaceMirror.cpp), heads-up messages (GUIInterfaceHUD.cpp), named functions and
// attributes by name (GUIInterfaceFunctions.cpp) and input (GUIInterfaceInput.cpp).
// Thread-safety: GUI thread only.

#include "AttributePointer.h"
#include "Layer.h"
#include "Mesh.h"
#include "PickerLS.h"
#include "Scene.h"
#include "StampConfiguration.h"
#include "Store.h"
#include "TexturePool.h"
#include "Vector.h"
#include "interaction/EventHandler.h"
#include "objectmodel/InterfaceServices.h"

#include <QtCore/QList>
#include <QtCore/QPoint>
#include <QtCore/QPointer>
#include <QtCore/QRegularExpression>
#include <QtCore/QPointF>
#include <QtCore/QString>
#include <QtCore/QVariant>
#include <QtCore/QVector>

#include <memory>
#include <utility>

class Brush;
class QAction;
class QFile;
class QMenu;
class QKeyEvent;
class QTextStream;
class QorvtColorPicker;

namespace Operations {
class BrushOperation;
class Operation;
} // namespace Operations

namespace kalvex {
class BrushOperation;
class Camera;
class Geometry;
class Image;
class Layer;
class Manipulator;
class Matrix;
class Mesh;
class Node;
class NURBSCurve;
class Operation;
class OperationBuffer;
class Texture;
class TexturePool;

/// Sets byte 3, the alpha, of each of the 4-byte pixels to 255.
void SetOpaqueAlpha(unsigned char *pPixels, int iCount);
} // namespace kalvex

namespace GUI {

class CameraView;
class InterfaceWidgets;
class OverlayCanvas;

/// One pointer event as the controller receives it: from the main window's mouse, wheel and
/// tablet events, and from the script player.
struct PointerEvent
{
    float m_fX = 0.0f; ///< pointer position in pixels
    float m_fY = 0.0f;
    float m_fPressure = 1.0f;   ///< pen pressure, 0 to 1
    float m_fWheelDelta = 0.0f; ///< 0 for button and move events
    bool m_bRight = false;      ///< the buttons down (after the change, for a button event)
    bool m_bMiddle = false;
    bool m_bLeft = false;
    int32_t m_iModifiers = 0; ///< Qt's keyboard modifier flags
};

class Interface : public kalvex::detail::InterfaceServices
{
public:
    class FloodAction;
    class RadialcmdAction;
    class HotboxAction;

    /// Event kinds of named functions.
    enum EventKind : int
    {
        feRegister = 0,
        fePress = 1,
        feRelease = 2,
        feDrag = 3,
        feRepeat = 4,
        feMenu = 5,
        feOptions = 6,
        feQuery = 7
    };

    /// The dispatcher of named functions: runs the function of the name with the event kind
    /// (kind 0 with a null name registers every function). It may throw `kalvex::Error *`.
    /// The built-in one is the event handler's.
    using Dispatcher = void (*)(Interface &cInterface, int iEventKind, const QString &sName);

    /// The icon the view draws beside the cursor: the current brush's, or a fading one of a
    /// named function. Its texture is made on the first load and deleted with the icon.
    struct OverlayIcon
    {
        OverlayIcon() = default;
        OverlayIcon(const OverlayIcon &) = delete;
        OverlayIcon &operator=(const OverlayIcon &) = delete;
        ~OverlayIcon();

        /// Shows the image file with its alpha multiplied by fAlpha, loading it only when the
        /// file or the alpha changed. An image that cannot be read hides the icon, and stays
        /// hidden for that file and alpha without being read again.
        void Load(const QString &sFileName, float fAlpha);

        bool m_bShown = false;
        int m_iWidth = 0; ///< pixels of the loaded image
        int m_iHeight = 0;
        float m_fOffsetX = 0.04f; ///< from the cursor, normalised device units
        float m_fOffsetY = 0.04f;
        float m_fOpacity = 0.0f; ///< the alpha factor of the loaded image
        QString m_sFileName;
        kalvex::Texture *m_pTexture = nullptr; ///< owned
        bool m_bLoadFailed = false;            ///< the file and alpha above could not be loaded
    };

    /// Where the view draws the icon: the square (−1, −1) to (1, 1) scaled to the icon's pixel
    /// size in a view of the pixel width and aspect factor (width over height) and moved to the
    /// position (fractions of the view) plus the icon's offsets, in normalised device units.
    static kalvex::Matrix OverlayIconPlacement(const OverlayIcon &cIcon, int iPixelWidth, float fAspectFactor, float fX,
                                               float fY);


    /// The two pointers are unused; the main window passes null.
    Interface(void *pFirst = nullptr, void *pSecond = nullptr);
    Interface(const Interface &) = delete;
    Interface &operator=(const Interface &) = delete;
    ~Interface() override;

    /// The controller of the running program; null before it is made and after it is gone.
    static Interface *Current();

    /// Replaces the dispatcher (null: the built-in one) and returns the previous one. Takes
    /// effect for controllers made afterwards too, so tests can watch construction.
    static Dispatcher SetDispatcher(Dispatcher fDispatcher);
    /// Replaces the widgets the controller reaches (null: the real ones) and returns the
    /// previous ones; the object is not owned and must outlive its installation.
    static InterfaceWidgets *SetWidgets(InterfaceWidgets *pWidgets);
    /// The installed widgets, or the real ones.
    static InterfaceWidgets &Widgets();

    // Selection, active geometry and paint layer (GUIInterfaceSelection.cpp).
    void SelectGeometry(kalvex::Geometry *pGeometry, bool bSelect, bool bMakeActive) override;
    void SetActiveGeometry(kalvex::Geometry *pGeometry) override;
    kalvex::Geometry *ActiveGeometry() const override;
    QList<kalvex::Geometry *> SelectedGeometries() const override;
    kalvex::Layer *ActivePaintLayer() const override;
    void SetActivePaintLayer(kalvex::Layer *pLayer) override;
    /// The layer of the name in the texture channel of the name, viewed as a texture pool;
    /// null when the active geometry's material has no such channel or layer.
    kalvex::TexturePool *PaintLayerByName(const QString &sLayer, const QString &sChannel) const;
    /// Switches the layer panel to sculpt (0) or paint (1) layers, unless it shows them.
    void ActivateLayerSystem(int iLayerSystem) override;
    /// Clears the current node and the selection (at shut-down and scene changes).
    void ClearCurrentNodeAndSelection();
    /// The camera view activated last (`CameraView::Activate`), null when none or gone.
    CameraView *CurrentCameraView() const { return m_pActiveView; }

    // The current tool (GUIInterfaceToolState.cpp, GUIInterfaceTools.cpp).
    /// Set while the current brush was chosen only while its key is held: choosing no brush
    /// returns to the previous one.
    bool temporaryBrush = false;
    /// A stroke begun without a modifier is begun with modifier 3: its first step smooths.
    bool smoothingStroke = false;
    /// The answer of a state query: the function's name and its on/off state.
    QString queryName;
    QVariant queryValue;
    void SetReturnToPreviousBrush(bool bReturn) override { temporaryBrush = bReturn; }
    bool ReturnToPreviousBrush() const override { return temporaryBrush; }
    ::Brush *CurrentBrush() const { return m_pBrush; }
    ::Brush *PreviousBrush() const { return m_pPreviousBrush; }
    /// Makes the brush current without the rest of a brush selection (which keeps the
    /// previous brush, the operation and the panels in step).
    void SetCurrentBrush(::Brush *pBrush) { m_pBrush = pBrush; }
    /// Makes the brush current and the former current one the previous. Null returns to the
    /// previous brush while `temporaryBrush` is set (clearing it), else forgets the previous.
    virtual void SelectBrush(::Brush *pBrush, bool bUpdate);
    /// `SelectBrush` with the tool entry of that string identifier (empty: none).
    void SelectBrush(const QString &sName, bool bFlag) override;
    /// The brush operation of the current tool (the kernel's active brush), or null.
    virtual kalvex::BrushOperation *ActiveBrushOperation() const;
    /// The brush operation's name, else the current brush's; empty without either.
    virtual QString CurrentToolName() const;
    /// Logs "Stencil set to %1\n"; "OFF" records `stencil "OFF"` and hides the camera's
    /// stencil, another name shows it with that image.
    virtual void SetStencil(const QString &sName);
    /// The Stencil tray's and the scripts' choice of a stencil: `SetStencil`.
    void SelectStencil(const QString &sName) override { SetStencil(sName); }
    /// The manipulator the transform tools show, or null; owned by the controller.
    kalvex::Manipulator *CurrentManipulator() const { return m_pManipulator; }
    void SetCurrentManipulator(kalvex::Manipulator *pManipulator);
    /// Gives up the current manipulator without deleting it; the caller owns the result.
    kalvex::Manipulator *TakeCurrentManipulator() { return std::exchange(m_pManipulator, nullptr); }
    /// One input step of the brushing tool: the press (bBegin), a move, the release step.
    virtual void StrokeInput(bool bBegin, int iModifier);
    /// `ApplyPicks` on the caller's picks.
    void StrokeInput(kalvex::PickerLS &cPick, bool bFirst, int iModifier) override;
    /// Ends the stroke in progress; bGroup makes its undo record one step with the one below.
    void EndStroke(bool bGroup) override;

    // Brush selection (BrushSelection.cpp).
    /// Loads the stamp file into the overlay stamp and switches the tool's stamp on ("OFF":
    /// off), logging "Stamp set to %1\n"; the operation and the brush page are told.
    void SetStamp(const QString &sName);
    /// The Stamp tray's and the scripts' choice of a stamp: `SetStamp`.
    void SelectStamp(const QString &sName) override { SetStamp(sName); }
    /// Makes the falloff preset of the index the current tool's falloff.
    void SetFalloff(int iIndex);
    /// The user's size and strength changes of the current tool.
    void ChangeBrushSize(float fSize);
    void ChangeBrushStrength(float fStrength);
    /// Creates, replaces or removes the transform manipulator for the current tool.
    using InterfaceServices::UpdateManipulator;
    void UpdateManipulator();
    /// The falloff preset at the controller's preset index; null past the presets.
    kalvex::NURBSCurve *CurrentFalloffPreset() const override;
    /// The overlay stamp; made at the first brush selection.
    ::Stamp *OverlayStamp() const { return m_pStamp; }
    /// Makes the stamp (owned from now on) the overlay stamp, deleting the one it replaces.
    void SetOverlayStamp(::Stamp *pStamp);
    /// The overlay stamp, or null while none is made.
    ::Stamp *StampEntry() const override { return m_pStamp; }

    // The stamp as brushes read it (GUIInterfaceStamp.cpp): in use while its image is loaded
    // and it is switched on; its image, its placement of the stroke point being brushed (a
    // point of the brushed mesh's space to image pixels), its file name and its direction.
    bool IsStampInUse() const override;
    kalvex::Image *StampImage() const override;
    kalvex::Matrix StampMatrix() const override;
    QString StampName() const override;
    kalvex::Vector StampDirection() const override;
    void TurnStamp(const kalvex::Vector &cNormal, const kalvex::Vector &cDirection) override;
    kalvex::detail::PointerValues CurrentPointerValues() const override;

    // Strokes and flood (Strokes.cpp, StampPlacement.cpp).
    /// Begins the stroke when asked and applies one dab per hit.
    void ApplyPicks(kalvex::PickerLS &cPicker, bool bBegin, int iModifier);
    /// Without stroke smoothing, for the sculpt and paint tools: the dabs between the last
    /// dab's view position and the pixel position (x, y), a quarter of the brush's screen
    /// radius apart, so that a fast move leaves no gap (not for a stamp sized by the drag);
    /// the position becomes the last dab's.
    void FillStrokeGap(float fX, float fY, int iModifier);
    /// Creates the stroke operation and begins the stroke on the mesh; false when refused.
    bool BeginStroke(kalvex::Mesh *pMesh, int iModifier);
    /// Whether the stroke may go on on the mesh (null: no mesh); refusals show a warning.
    bool PrepareStrokeTarget(kalvex::Mesh *pMesh);
    /// Floods the chosen geometries with the current tool, as one undo step.
    void Flood(bool bFromCamera);
    /// A brush's flood event: `Flood` without the camera weighting.
    void RunFloodCommand() override { Flood(false); }
    /// The internal stroke operation of a built-in brush kind (its type code); null for kinds
    /// that have none.
    virtual Operations::BrushOperation *CreateStrokeOperation(int iKind);
    Operations::BrushOperation *StrokeOperation() const { return m_pStrokeOperation; }
    kalvex::Mesh *StrokeLevel() const { return m_pStrokeLevel; }
    kalvex::Node *StrokeStartNode() const { return m_pStrokeStartNode; }
    float LaggedX() const { return m_fLaggedX; }
    float LaggedY() const { return m_fLaggedY; }
    float ScreenRadius() const { return m_fScreenRadius; }
    /// The object name of the tray on the current tab of the main window's first tray panel;
    /// empty when there is none.
    virtual QString TrayInView() const;
    /// Whether a stroke runs (begun and not ended).
    virtual bool IsStrokeInProgress() const { return m_bStrokeInProgress; }
    kalvex::NURBSCurve *PreviousFalloff() const { return m_pPreviousFalloff; }
    /// The owned operation of the current plug-in tool, or null.
    kalvex::BrushOperation *CurrentOperation() const { return m_pOperation.get(); }
    /// Stores the active configuration of the current operation and deletes it; then the
    /// operation (null allowed) becomes current and owned, and the kernel's active brush.
    void SetBrushOperation(kalvex::BrushOperation *pOperation);
    /// A current brush that is not a plug-in brush with a current operation.
    bool IsBuiltInBrush() const;

    // Tool-state queries: the built-in brush's record, else the current operation. Without
    // either they answer 0, false, an empty name or a default stamp configuration.
    float BrushSize() const;
    void SetBrushSize(float fSize);
    float BrushStrength() const;
    float BrushSizeBias() const;
    float BrushStrengthBias() const;
    QString BrushName() const;
    bool IsScreenSpace() const;
    virtual bool PatchesAtRelease() const;
    bool IsInverted() const;
    float StrokeSmoothingDistance() const;
    bool UsesStrokeSmoothing() const;
    bool UsesSteadyStroke() const;
    float SteadyStrokeDistance() const;
    bool UsesFalloffBasedOnFacingAngle() const;
    bool UsesStampRandomize() const;
    bool PressureControlsBrushSize() const;
    bool PressureControlsBrushStrength() const;
    bool IsOrientedToSurface() const;
    bool StampWidthLocked() const;
    kalvex::StampConfiguration StampConfig() const;
    bool CanLockLayer() const;
    /// The cursor snaps to the active curve; the stroke smoothing is off meanwhile. Cursor
    /// tracking decides it.
    virtual bool IsSnappingToCurve() const;
    bool SnapToCurve() const { return m_bSnapToCurve; }
    void SetSnapToCurve(bool bSnap, int iDistance);
    int SnapDistance() const { return m_iSnapDistance; }
    float GlobalBrushSize() const { return m_fGlobalBrushSize; }
    int FalloffPresetIndex() const { return m_iFalloffPresetIndex; }
    void SetCurrentToolSize(float fSize) override;

    // Mirror settings (GUIInterfaceMirror.cpp): the preferences for a built-in brush, the
    // current operation's mirror configuration for a plug-in brush.
    int MirrorPlanes() const override;
    using InterfaceServices::MirrorPlaneNormals;
    const kalvex::Store<kalvex::Vector> &MirrorPlaneNormals() const;
    const kalvex::Store<kalvex::Vector> &MirrorPlanePositions() const;
    bool MirrorPlaneNormals(QList<kalvex::Vector> &outNormals, QList<kalvex::Vector> &outPositions) const override;
    bool IsMirrorLocal() const;
    /// 0 off, 1 to 3 X, Y, Z, 4 to 6 local X, Y, Z, 7 tangent. Without a tool or for a
    /// plug-in brush, the current operation's mode (0 without one).
    int MirrorMode() const;
    /// Writes the mode into the preferences and, with a current operation, into its mirror
    /// configuration. Modes outside 0 to 7 are ignored.
    void SetMirrorMode(int iMode);
    /// Shows the mirror axis of the mode (0: none) in the 3D view, updates the display menu's
    /// check marks and redraws the view.
    void ShowMirrorAxis(int iMode) override;

    // Heads-up messages (GUIInterfaceHUD.cpp).
    /// Builds the message of the type from the two texts and hands it to the view's HUD.
    void ShowHUDMessage(int iType, const QString &sFirst, const QString &sSecond, const QString &sUnused = QString()) override;
    /// Fades out quickly every message at the type's position.
    void HideHUDMessage(int iType) override;
    /// The HUD position of the message type.
    static int HUDMessagePosition(int iType);
    /// The text with every "%%function%%" replaced by the function's hotkey text.
    QString ReplaceHotkeyReferences(QString sText) const;
    /// The hotkey text of the named function, mouse buttons included; empty when it has no
    /// binding.
    QString HotkeyText(const QString &sFunction) const;

    // Named functions and attributes by name (GUIInterfaceFunctions.cpp).
    /// Runs the named function with the menu event kind (5), reporting a raised `Error`.
    void ExecuteFunction(const QString &sName) override;
    /// The same with the options event kind (6).
    void ShowFunctionOptions(const QString &sName);
    /// The same with the state-query kind (7): the dispatcher fills the queried name and state.
    void QueryFunctionState(const QString &sName);
    /// The former name of `ShowFunctionOptions`.
    void ExecuteFunctionOptions(const QString &sName) { ShowFunctionOptions(sName); }
    const QString &QueriedName() const { return queryName; }
    const QVariant &QueriedState() const { return queryValue; }
    /// The dispatcher writes the answer of a state query here.
    void SetQueriedFunction(const QString &sName, const QVariant &vState);
    /// Dispatches the event kind (5 run, 6 options, 7 query) for the name; a tool the event
    /// makes becomes the active tool. A name nothing handles may be one of the 3D view's
    /// display switches, else it is logged. Errors pass to the caller.
    void RunFunction(const QString &sName, int iEventKind);
    /// The first tool action of the name takes the state; false when there is none.
    bool SetToolActionEnabled(const QString &sName, bool bEnabled) override;
    /// Sets `enabled` of every handler of the name.
    void SetNamedFunctionEnabled(const QString &sName, bool bEnabled) override;
    /// Forgets the functions whose keys are held.
    void ClearPressedFunctions();
    /// Starts the movie recording of the main window.
    void RecordMovie();
    /// Sets every attribute of the node with the name from the text and starts its event.
    static void SetAttributeByName(kalvex::Node *pNode, const QString &sName, const QString &sValue);
    /// The text of the node's first attribute of the name, or "".
    static QString AttributeByNameAsString(const kalvex::Node *pNode, const QString &sName);

    /// The named-function table and its dispatcher.
    EventHandler &Events() { return m_cEvents; }
    /// The cursor normalised to the 3D view (column / width, row / height) and its change
    /// since the previous position.
    float CursorX() const { return m_fCursorX; }
    float CursorY() const { return m_fCursorY; }
    float CursorDX() const { return m_fCursorDX; }
    float CursorDY() const { return m_fCursorDY; }
    /// Stores the normalised cursor position and its change from the one before.
    void SetNormalizedCursor(float fX, float fY);
    /// The normalised cursor in pixels of the 3D view (y downwards); (0, 0) without a view.
    QPoint CursorPosition() const override;

    // State the other parts of the controller read and write.
    kalvex::PickerLS &CursorHits() override { return m_cPicker; }
    void ClearCursorHits() override;
    void SetPenPressure(float fPressure) override { m_fPressure = fPressure; }
    /// The first held modifier of input bindings is the held left button.
    void SetFirstModifierHeld(bool bHeld) override { m_bLeft = bHeld; }
    bool IsFirstModifierHeld() const override { return m_bLeft; }
    float PenPressure() const override { return m_fPressure; }
    kalvex::OperationBuffer *UndoBuffer() override;
    kalvex::OperationBuffer *RedoBuffer() override;
    QTextStream *ScriptStream() const { return m_pScriptStream; }
    /// The one colour picker; null without an application object or once it is gone.
    QorvtColorPicker *ColorPicker() const;
    /// While set, the colour picking tools pass every picked colour to the colour picker and
    /// tell it when a grab ends. Nothing in the program sets it.
    bool ColorPickerFlag = false;
    FloodAction *Flood() const { return m_pFloodAction; }
    const QVector<RadialcmdAction *> &RadialActions() const { return m_aRadialActions; }
    HotboxAction *Hotbox() const { return m_pHotboxAction; }
    const OverlayIcon &Overlay() const { return m_cOverlayIcon; }
    const kalvex::Store<kalvex::Vector> &StrokeStartPoints() const { return m_aStrokeStartPoints; }
    const kalvex::Store<kalvex::Vector> &StrokeStartNormals() const { return m_aStrokeStartNormals; }
    bool ShowsBrushCursor() const { return m_bBrushCursor; }
    void *ExternalTool() const { return m_pExternalTool; }
    void SetExternalTool(void *pTool) { m_pExternalTool = pTool; }

    /// Every pointer, flag, number and list of the state table, for checks of the initial
    /// state: name → value (pointers as their address, attribute pointers as their text).
    QList<QPair<QString, QVariant>> StateTable() const;

    // Input, as the main window routes it and the script player replays it
    // (GUIInterfaceInput.cpp). Each entry point first records its event as one script line
    // while a script is recorded, then turns it into the press, drag or release of the named
    // function bound to the key, buttons and modifiers.
    /// A key press: presses the function of the key with the held buttons and modifiers.
    /// Nothing but the line without an active camera or for an auto-repeat.
    void KeyPressed(QKeyEvent *pEvent);
    /// A key release: releases both the active and the held function; an auto-repeat hands
    /// them the repeat kind instead.
    void KeyReleased(QKeyEvent *pEvent);
    /// A button went down (bPressed) or up; the event carries the buttons after the change,
    /// its position in main-window pixels. A press over anything but a camera view is only
    /// recorded.
    void PointerButton(const PointerEvent &cEvent, bool bPressed);
    /// Pointer motion in the 3D view's pixels: moves the cursor and drags the active function.
    void PointerMoved(const PointerEvent &cEvent);
    /// A wheel turn over the 3D view: presses and releases the function of the held buttons
    /// and modifiers with the wheel bit, then presses the one without it again.
    void WheelTurned(const PointerEvent &cEvent);
    /// Presses the first function bound to the code; nothing when none is.
    void PressByCode(int32_t iCode);
    /// The binding-code bits of Qt's modifier flags (Ctrl, Alt, Shift, Meta; others dropped).
    static int32_t ModifierBits(Qt::KeyboardModifiers eModifiers);

    // Variables in texts: scripts, file-name attributes and tray texts.
    /// Replaces every "${PREF:id}", then every "${NAME}" of the environment, then every
    /// "${SHORTCUT:function}" (with "-NoMouse": without buttons and wheel). A reference that
    /// resolves to nothing becomes the reminder {Please set hotkey for "name"}.
    static void ExpandVariables(QString &sText);
    /// One pass: each match of the pattern is replaced by what the resolver answers for its
    /// first capture; the search goes on after the inserted text.
    static void ReplaceVariables(QString &sText, const QRegularExpression &cPattern, QString (*fResolver)(const QString &));
    /// The text of the preference with the identifier when it is a file name or a text; null
    /// otherwise.
    static QString PreferenceValue(const QString &sName);
    /// The environment variable; null when it is unset or empty.
    static QString EnvironmentValue(const QString &sName);
    /// The hotkey text of the named function (buttons left out after "-NoMouse"); null when
    /// no function has the name or it has no hotkey.
    static QString ShortcutText(const QString &sName);

    // The view menu and the active camera (InterfaceViewMenu.cpp).
    /// The "Display" marking menu at the global position, with one item per camera that is
    /// not a standard one; runs what is chosen.
    void ShowViewMenu(const QPoint &cPosition);
    /// The object menu of the geometry (GeometryContextMenu.cpp): a marking menu over the 3D
    /// view or with bRadial, where the geometry first becomes the active one; the plain
    /// pop-up elsewhere. Runs what is chosen.
    void ShowContextMenu(kalvex::Geometry *pGeometry, const QPoint &cGlobalPosition, bool bRadial = false) override;
    /// The 3D view's right-click over empty space opens the view menu.
    void ShowEmptySpaceMenu(const QPoint &cGlobalPosition) override { ShowViewMenu(cGlobalPosition); }
    /// Records the change, makes the camera the scene's active one and the 3D view's, and
    /// redraws. Null (or a camera that is no framework camera) does nothing.
    void ChangeActiveCamera(kalvex::Camera *pCamera) override;
    /// Redraws the 3D view now; bDefer leaves the final repaint to the next call.
    void RedrawView(bool bDefer);
    /// A deferred redraw waits for the next `RedrawView`.
    bool IsRepaintPending() const { return m_bRepaintPending; }

    /// The buttons and modifiers of the last event handled.
    bool RecordedLeft() const { return m_bLeft; }
    bool RecordedMiddle() const { return m_bMiddle; }
    bool RecordedRight() const { return m_bRight; }
    int32_t RecordedModifiers() const { return m_iModifiers; }
    void ClearModifiers() { m_iModifiers = 0; }
    /// Forgets the held mouse buttons (after a box interrupted a gesture).
    void ClearHeldButtons() { m_bLeft = m_bMiddle = m_bRight = false; }
    /// The last mouse record handled and how many events reached the handlers.
    const PointerEvent &LastMouse() const { return m_cLastMouse; }
    int HandledEventCount() const { return m_iHandledEvents; }
    /// The full-resolution tablet position in view pixels; −1 when unknown.
    void SetTabletOffsets(double fX, double fY);
    double TabletOffsetX() const { return m_fTabletX; }
    double TabletOffsetY() const { return m_fTabletY; }
    /// The hotkey held down (its function name); empty when none.
    bool IsHotkeyHeld() const { return !m_sHeldHotkey.isEmpty(); }
    const QString &HeldHotkey() const { return m_sHeldHotkey; }
    void ClearHeldHotkey() { m_sHeldHotkey.clear(); }
    /// Asks the running long operation to stop; operations poll it.
    void RequestCancel();
    bool IsCancelRequested() const;
    /// The former name of `AskSaveModified`.
    bool RefuseAfterSavePrompt(const QString &sTitle) { return AskSaveModified(sTitle); }

    // File commands: new scene, opening and importing (GUIInterfaceFiles.cpp), saving and
    // exporting (GUIInterfaceSave.cpp), screen images (GUIInterfaceScreenImage.cpp).
    /// What a load does with each file's content.
    enum class ImportKind : int
    {
        File = 0,    ///< open or import scene and mesh files
        AsLayer = 1, ///< the file's mesh becomes a sculpt layer of the active geometry
        UVs = 2      ///< the file's texture coordinates go onto the active geometry
    };
    /// Asks to save a modified scene, or one never saved that holds a mesh (not in benchmark
    /// mode), with the title: "Save" saves first, "&Don't save" goes on, "Cancel" refuses.
    /// True when the caller must not go on (Cancel, or a save that failed).
    bool AskSaveModified(const QString &sTitle);
    /// Replaces the scene by a new one with the default cameras, light and material after
    /// the save question; false when the user cancelled.
    bool NewScene();
    /// The open and import command: an empty name asks for the files. Every outcome is shown
    /// to the user.
    void LoadFiles(kalvex::Scene::LoadData &cData, const QString &sFileName, ImportKind eKind);
    /// The recent-files menu and the command line: `LoadFiles` of the one file, kind File;
    /// false when a scene file could not be read.
    bool OpenFile(const QString &sFile, bool bMerge) override;
    /// Saves the scene under its name, or (save-as, or no name yet) under a name asked for;
    /// true when the scene was written to its file.
    bool SaveScene(bool bSaveAs);
    /// The save dialog over the main window, confirming overwrites; the selected filter (when
    /// given) starts the dialog and receives the choice. False when cancelled.
    bool AskSaveFileName(QString &outName, const QString &sTitle, const QString &sFolder, const QString &sFilter,
                         QString *pSelectedFilter = nullptr);
    /// The export command with its dialog: the selected faces (or, for texture baking, the
    /// levels with selected faces) into a file.
    void ExportCommand(bool bTextureBaking);
    /// Exports the selected faces into the file through the first exporter that takes its
    /// suffix, else as a scene or OBJ file, without asking anything.
    void ExportSelection(const QString &sFileName, const QString &sSelectedFilter);
    /// The "Save screen image" command: asks for a size and a file, then saves.
    void SaveScreenImage();
    /// Renders the scene at the size and writes it into the file (transparent background
    /// premultiplied when asked), then records the command.
    void SaveHiResScreenImage(QString sFileName, int iWidth, int iHeight, bool bTransparent, bool bSecondSwitch);
    /// Renders the scene for a screen image: a new image the caller owns, or null.
    using SceneRenderer = kalvex::Image *(*)(int iWidth, int iHeight);
    /// Replaces the renderer of screen images (null: the kernel's) and returns the previous one.
    static SceneRenderer SetSceneRenderer(SceneRenderer fRenderer);

    // Cursor tracking and the tool overlay.
    /// The tracking step at the pixel position (x, y) of the active 3D view: the normalised
    /// cursor and its change, the snap to the active curve, the pick under the cursor, the
    /// mesh and face under it, hover selection ("selectpicked") and the redraw.
    void CursorMoved(float fX, float fY);
    /// A move to the pixel position, as the view's context menu asks for it.
    void ProcessCursor(const QPoint &cPosition) override;
    /// Gives the keyboard to the main window, whose key handlers feed the hotkeys.
    void FocusMainWindow(Qt::FocusReason eReason) override;
    /// Asks the next tracking step not to redraw the view.
    void SetSkipRedraw(bool bSkip) { m_bSkipRedraw = bSkip; }
    kalvex::Mesh *MeshUnderCursor() const { return m_pMeshUnderCursor.Value(); }
    int FaceUnderCursor() const { return m_iFaceUnderCursor; }
    /// Where the current press began, as fractions of the view; the marks stay there during a
    /// size or strength drag.
    void SetPressPosition(float fX, float fY)
    {
        m_fPressX = fX;
        m_fPressY = fY;
    }
    void SetSizeDrag(bool bDrag) { m_bSizeDrag = bDrag; }
    /// The strength indicator is shown (while the brush strength or size functions are held).
    void SetStrengthIndicator(bool bShown) { m_bRingAdjust = bShown; }
    void SetBrushCursorShown(bool bShown) { m_bBrushCursor = bShown; }

    // Brush adjustment and navigation state (GUIInterfaceBrushTool.cpp).
    /// The size or strength drag is in progress; the indicator is shown.
    bool IsAdjustingBrush() const { return m_bSizeDrag; }
    bool ShowsBrushIndicator() const { return m_bRingAdjust; }
    /// The window depth of the brush's surface point for size and strength drags; 0 until
    /// measured.
    float BrushDepth() const { return m_fSizeDragDepth; }
    void SetBrushDepth(float fDepth) { m_fSizeDragDepth = fDepth; }
    /// The wheel value of the event being handled; 0 for other events.
    float WheelValue() const { return m_fWheelDelta; }
    void SetWheelValue(float fValue) { m_fWheelDelta = fValue; }
    /// Sets the strength of the current operation, else of the built-in brush, limited to
    /// the brush's maximum strength.
    void SetBrushStrength(float fStrength);
    /// The roll indicator of camera navigation: an icon over the view with a strength from 0
    /// to 1.
    void ShowRollIndicator(const QString &sIcon, float fStrength)
    {
        m_sRollIcon = sIcon;
        m_fRollStrength = fStrength;
        m_bRollIndicator = true;
    }
    void HideRollIndicator() { m_bRollIndicator = false; }
    bool IsRollIndicatorShown() const { return m_bRollIndicator; }
    float RollIndicatorStrength() const { return m_fRollStrength; }
    const QString &RollIndicatorIcon() const { return m_sRollIcon; }
    /// The steady-stroke anchor, fractions of the view; 0 when unset.
    void SetSteadyStrokeAnchor(float fX, float fY)
    {
        m_fLaggedX = fX;
        m_fLaggedY = fY;
    }
    /// Draws the current tool's marks of the pass (0 the cursor, 1 the mirrored point, −1 the
    /// mesh's own mirror) and keeps the cursor icon up to date.
    void DrawToolOverlay(int iPass);
    /// The frame's call: the second number is the pass.
    void DrawToolOverlay(int iFirst, int iSecond) override;
    /// Where the view draws the cursor icon.
    kalvex::Matrix OverlayIconMatrix() const;
    OverlayIcon &Icon() { return m_cOverlayIcon; }
    /// Replaces the canvas the marks draw on (null: the scene view) and returns the previous
    /// one; the object must outlive its installation.
    static OverlayCanvas *SetOverlayCanvas(OverlayCanvas *pCanvas);

    // Undo and redo.
    /// Records into the undo buffer through the member below.
    bool StoreOperation(Operations::Operation *pOperation, bool bClearOther, bool bChained, bool bExecute) override;
    /// Records a plug-in's operation into the undo buffer, emptying the redo buffer.
    bool DoOperation(kalvex::Operation *pOperation, bool bJoined) override;
    /// Empties the other buffer when bClearOpposite; executes the operation when bExecute;
    /// pushes its record (bGroup: same step as the record below) when it was not to be
    /// executed or its execution answered true, and only then answers true. Marks the scene
    /// modified in every case. The caller keeps the operation. A buffer without its file
    /// records nothing; the first such attempt shows a red status naming the file.
    bool StoreOperation(Operations::Operation *pOperation, kalvex::OperationBuffer *pBuffer, bool bClearOpposite, bool bGroup,
                        bool bExecute);
    bool StoreSdkOperation(kalvex::Operation *pOperation, kalvex::OperationBuffer *pBuffer, bool bClearOpposite, bool bGroup,
                           bool bExecute);
    /// One undo step from the undo buffer, one redo step from the redo buffer. A step with a
    /// record that cannot be recreated is left whole and reported; a damaged record is
    /// reported and leaves the scene as it was.
    void UndoFrom(kalvex::OperationBuffer *pBuffer);
    /// The "Undo" and "Redo" functions: log the word and take one step.
    void Undo();
    void Redo();
    /// A new empty internal operation of the type code, or null for an unknown code.
    static Operations::Operation *CreateOperation(int iTypeCode);

    // The layered view documents (PSDExchange.cpp).
    /// Writes the 3D view as a layered document with the camera code and offers it to the
    /// desktop's editor.
    void ExportScreenToPSD();
    /// Asks for a document and re-imports it (an empty answer ends there).
    void ChooseAndReimportPSD();
    /// Loads the painted layer of the document into the active camera's stencil, restores
    /// the camera from the code and projects what was painted.
    void ReimportPSD(const QString &sFile);
    // Script playback (GUIInterfaceScript.cpp).
    /// Plays the script file and returns its report; a file that cannot be opened plays as
    /// empty. Throws `kalvex::Error *` when a command fails; the report is then lost.
    QString PlayFile(const QString &sFileName);
    /// The first action of the menu, searched depth first (an action before the submenu it
    /// opens), whose what's-this text is the text; null for no menu or no match.
    static QAction *FindMenuAction(QMenu *pMenu, const QString &sText);
    /// Sets the attribute of the name, from the text, on every node of the class and name.
    static void SetNodeAttribute(const QString &sClass, const QString &sNode, const QString &sAttribute,
                                 const QString &sValue);
    /// Forgets the key held down (after a replayed key release).
    void ClearHeldKey() { m_iHeldKey = 0; }

    // Steps of start-up and shut-down that the main window calls.
    /// Adds the tool actions (plug-ins' too) to the named-function table, which is then
    /// sorted by name; once, after the plug-ins are initialised.
    void BuildHotkeyTable();
    /// Stores the current operation's active configuration and releases the brush.
    void ReleaseCurrentBrush();
    void SelectFirstBrush();
    void SetCurrentCamera(kalvex::Camera *pCamera);
    void ActivateCurrentBrushOperation();

private:
    /// The bookkeeping of a pointer event: the last event and the count of events.
    void Record(const PointerEvent &cEvent);
    /// The pointer position as fractions of the 3D view's size; 0 without a usable view.
    QPointF ViewFractions(float fX, float fY) const;
    /// The per-hit stamp placement of `ApplyPicks`: see StampPlacement.cpp.
    struct StampCall;
    /// False when the hit is skipped; otherwise outUse is the hit the dab goes to.
    bool PlaceStamp(StampCall &cCall, const kalvex::PickHit &cHit, unsigned iHitIndex, kalvex::PickHit &outUse);
    /// Deletes the stroke operation and its dab scratch record.
    void DeleteStrokeOperation();
    /// False, after showing once per controller a red status, for a buffer without its file.
    bool CheckBufferFile(const kalvex::OperationBuffer &cBuffer);
    /// The mouse-button bits of the key code from the recorded buttons.
    int32_t HeldButtonBits() const;
    /// Normalises a position in the 3D view's pixels and stores it as the cursor.
    void MoveCursorTo(const QPointF &cViewPosition);
    /// Opens the script file being recorded; reports a file that cannot be opened.
    void OpenScriptStream();
    /// Runs the dispatcher with the kind and name, reporting a raised `Error`.
    void DispatchReporting(int iEventKind, const QString &sName);
    /// The text of mirror mode 7: the set-up hint when the active geometry has no tangent
    /// mirror table for its working level.
    QString TangentMirrorText(bool &outExpires) const;

    // The state table, in order.
    ::Stamp *m_pStamp = nullptr;                ///< owned; the overlay stamp
    kalvex::PickerLS m_cPicker;                 ///< the hits under the cursor
    bool m_bSizeDrag = false;
    bool m_bBrushCursor = true;
    bool m_bRingAdjust = false;
    int32_t m_iHeldKey = 0; ///< the key part of the key code of the key held down
    bool m_bLeft = false;
    bool m_bMiddle = false;
    bool m_bRight = false;
    float m_fCursorX = 0.0f; ///< over the view's width, 0 to 1
    float m_fCursorY = 0.0f;
    float m_fCursorDX = 0.0f;
    float m_fCursorDY = 0.0f;
    float m_fWheelDelta = 0.0f;
    float m_fPressure = 1.0f;
    float m_fSizeDragDepth = 0.0f; ///< 0: not measured
    double m_fTabletX = -1.0;
    double m_fTabletY = -1.0;
    kalvex::Store<kalvex::Vector> m_aStrokeStartPoints;  ///< entry 0 the hit, entry 1 its mirror
    kalvex::Store<kalvex::Vector> m_aStrokeStartNormals;
    kalvex::Node *m_pStrokeStartNode = nullptr;
    float m_fLaggedX = 0.0f;
    float m_fLaggedY = 0.0f;
    float m_fScreenRadius = 0.0f;
    float m_fLastDabX = -1.0f; ///< the view position of the last unsmoothed dab; −1 before one
    float m_fLastDabY = -1.0f;
    EventHandler m_cEvents;
    FloodAction *m_pFloodAction = nullptr;        ///< owned
    QVector<RadialcmdAction *> m_aRadialActions;  ///< owned
    HotboxAction *m_pHotboxAction = nullptr;      ///< owned
    // (the queried name and state and the alternate stroke flag are public above)
    ::Brush *m_pBrush = nullptr;
    int32_t m_iModifiers = 0;
    kalvex::Manipulator *m_pManipulator = nullptr; ///< owned
    bool m_bSkipRedraw = false;
    OverlayIcon m_cOverlayIcon;
    CameraView *m_pActiveView = nullptr;
    QTextStream *m_pScriptStream = nullptr;       ///< owned, on m_pScriptFile
    QList<kalvex::Geometry *> m_aSelection;
    Operations::BrushOperation *m_pStrokeOperation = nullptr;
    kalvex::Mesh *m_pStrokeLevel = nullptr;
    bool m_bSnapToCurve = true;
    int m_iSnapDistance = 60;
    QPointer<QorvtColorPicker> m_pColorPicker;   ///< owned, unless its parent window ended it first
    std::unique_ptr<kalvex::BrushOperation> m_pOperation; ///< the current operation of a plug-in tool
    kalvex::Geometry *m_pActiveGeometry = nullptr;
    ::Brush *m_pPreviousBrush = nullptr;
    void *m_pExternalTool = nullptr;
    kalvex::AttributePointer<kalvex::Mesh> m_pMeshUnderCursor;
    int m_iFaceUnderCursor = 0;
    kalvex::AttributePointer<kalvex::TexturePool> m_pPaintLayerTexture;
    kalvex::AttributePointer<kalvex::Layer> m_pPaintLayer;
    kalvex::NURBSCurve *m_pPreviousFalloff = nullptr;
    int m_iFalloffPresetIndex = 2;
    bool m_bColorPick = false;
    bool m_bStrokeInProgress = false;
    float m_fGlobalBrushSize = 0.0f;

    // Bookkeeping of the main window's input routing.
    QFile *m_pScriptFile = nullptr; ///< owned
    PointerEvent m_cLastMouse;
    bool m_bRepaintPending = false;
    int m_iHandledEvents = 0;
    QString m_sHeldHotkey;
    kalvex::detail::InterfaceServices *m_pPreviousServices = nullptr;
    bool m_bMissingUndoFileShown = false;
    float m_fPressX = 0.0f; ///< fractions of the view
    float m_fPressY = 0.0f;
    bool m_bRollIndicator = false;
    float m_fRollStrength = 0.0f;
    QString m_sRollIcon;
    bool m_bLastLoadFailed = false; ///< the last `LoadFiles` read a scene file that failed
};

} // namespace GUI
