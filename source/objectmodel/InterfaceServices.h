#pragma once
// The interaction controller's services that the mesh code calls: storing an undo step,
// the geometry selection and the active geometry, heads-up messages, the held-mouse-button
// flag, the flag of a scene changed outside the undo history, the current curve editor and
// the properties panel. One narrow interface, so
// that the mesh code is built and tested before the controller exists: the code calls
// `InterfaceServices::Current()`, the controller installs itself once it exists, and tests
// install a recording one. Until then the built-in services keep no selection, no heads-up
// display and no properties panel; the two flags, the current curve editor and the undo and
// redo histories (files in the temporary folder, once the preferences name it) are kept.
// Declared here, below every folder that calls it; the built-in services are the interaction
// folder's (interaction/InterfaceServices.cpp).
// Thread-safety: GUI thread only.

#include "Vector.h"

#include <QtCore/QList>
#include <QtCore/QPoint>
#include <QtCore/qnamespace.h>
#include <QtCore/QString>
#include <QtCore/QStringList>

namespace Operations {
class Operation;
}

struct Stamp;

namespace kalvex {
class Camera;
class ClassDesc;
class Operation;
class Geometry;
class Image;
class Matrix;
class Layer;
class Node;
class NURBSCurve;
class NURBSCurveEditor;
class Operation;
class OperationBuffer;
class PickerLS;
class Transformation;
class Vector;
} // namespace kalvex

namespace kalvex::detail {

/// The four pointer values of an input event: position, pen pressure and tilt.
struct PointerValues
{
    float m_fX = 0.0f;
    float m_fY = 0.0f;
    float m_fPressure = 0.0f;
    float m_fTilt = 0.0f;
};

/// One entry of the hotkey table: the key code (0 for none), the named function it runs and
/// the two flags the input bindings keep with it (sticky, hidden from the hotkey editor).
struct HotkeyEntry
{
    int m_iKeyCode = 0;
    QString m_sFunction;
    bool m_bFirstFlag = false;
    bool m_bSecondFlag = false;
};

class InterfaceServices
{
public:
    /// The most recent files the list keeps when a file is added.
    static constexpr int s_iMaxRecentFiles = 10;

    /// Heads-up message of a sculpt layer locked to another level: texts locked level,
    /// requested level, empty.
    static constexpr int s_iHUDLockedLayer = 11;

    virtual ~InterfaceServices();

    /// Empties the redo history when bClearOther; executes the operation when bExecute;
    /// appends [tag][type][operation][length] to the undo history when it was not to be
    /// executed or its execution changed something (bChained: undo continues into the step
    /// before); marks the scene modified. True when the step was stored. The caller keeps
    /// the operation. Without histories (`UndoBuffer` null) the operation is executed when
    /// asked and nothing is stored.
    virtual bool StoreOperation(Operations::Operation *pOperation, bool bClearOther, bool bChained, bool bExecute);
    /// The same for a plug-in's operation, which is always executed and stored under its
    /// class name: [join][-1][class name][operation][length]. The caller keeps the operation.
    virtual bool DoOperation(kalvex::Operation *pOperation, bool bJoined);
    /// The undo and the redo history, or null while there are none. The built-in services
    /// make both on first use once the preferences name the temporary folder:
    /// "<temppath>/undo<suffix>.tmp" and "<temppath>/redo<suffix>.tmp" with the instance
    /// suffix, so that two running instances never share one.
    virtual OperationBuffer *UndoBuffer();
    virtual OperationBuffer *RedoBuffer();
    /// Adds the geometry to the selection (bMakeActive: and makes it active) or removes it;
    /// a null geometry with bSelect does nothing, without it empties the selection.
    virtual void SelectGeometry(Geometry *pGeometry, bool bSelect, bool bMakeActive);
    virtual void SetActiveGeometry(Geometry *pGeometry);
    virtual Geometry *ActiveGeometry() const;
    virtual void ShowHUDMessage(int iKind, const QString &sText1, const QString &sText2, const QString &sText3);
    /// Takes away the heads-up message of the kind.
    virtual void HideHUDMessage(int iKind);
    /// Selects the viewport stencil image by name and logs "Stencil set to %1\n"; "OFF"
    /// turns the stencil off. The built-in services have no stencil.
    virtual void SelectStencil(const QString &sName);
    /// Makes the image file of the name the current brush's stamp, and shows the brush's
    /// properties; "OFF" turns the stamp off. The built-in services have no stamp.
    virtual void SelectStamp(const QString &sName);
    /// Runs the named user function as a menu command, reporting a raised `Error` itself.
    /// The built-in services have no named functions.
    virtual void ExecuteFunction(const QString &sName);
    /// The base name (empty: the class's name) when no node of the class (null: any node)
    /// carries it, else "<base>_<n>" with the first free n from 1. Throws `Error` "Cannot
    /// create material" when no number up to 9999998 is free.
    QString UniqueName(const ClassDesc *pClass, const QString &sBase) const;
    /// Enables or disables the first tool action whose node name is the name; false when
    /// there is none (the built-in services have none).
    virtual bool SetToolActionEnabled(const QString &sName, bool bEnabled);
    /// Sets the enabled flag of every entry of the named-function table with the name.
    virtual void SetNamedFunctionEnabled(const QString &sName, bool bEnabled);
    /// The first held-modifier flag (counted as 256 in input bindings), which code clears
    /// after a modal error box so that the interrupted gesture does not go on.
    virtual void SetFirstModifierHeld(bool bHeld);
    virtual bool IsFirstModifierHeld() const;
    /// The mouse-button flag that code clears after a modal error box or a refusal, so that
    /// the interrupted gesture does not go on.
    virtual void SetMouseButtonHeld(bool bHeld);
    virtual bool IsMouseButtonHeld() const;
    /// The process-wide flag of a scene changed outside the undo history (a subdivision, an
    /// import, steps the history lost): undoing everything then leaves the scene modified.
    /// A scene made current sets it to its modified mark, a save to whether steps remain.
    virtual void SetSceneChanged(bool bChanged);
    virtual bool IsSceneChanged() const;
    /// The current curve editor, owned by the interface; null when there is none.
    virtual NURBSCurveEditor *CurveEditor() const;
    /// Deletes the current curve editor (unless it is the given one) and takes the given one,
    /// which may be null.
    virtual void SetCurveEditor(NURBSCurveEditor *pEditor);
    /// Shows the node's properties in the properties panel.
    virtual void ShowProperties(Node *pNode);
    /// The selected geometries in the order they were selected.
    virtual QList<Geometry *> SelectedGeometries() const;
    /// Nothing for null; otherwise records "changeactivecamera" with the camera's name, makes
    /// it the current scene's active camera (without an event) and the view's camera, and
    /// repaints the view. The built-in services only record the command.
    virtual void ChangeActiveCamera(Camera *pCamera);
    /// The paint layer that painting goes to; the built-in services keep none.
    virtual void SetActivePaintLayer(Layer *pLayer);
    virtual Layer *ActivePaintLayer() const;
    /// The hits under the cursor; the built-in services keep one list, made on first use.
    virtual PickerLS &CursorHits();
    /// Empties the list of hits under the cursor, which may name a geometry that goes away.
    virtual void ClearCursorHits();
    /// Empties the redo history, then the undo history. A scene modified at that point stays
    /// modified until it is saved, whatever undo does afterwards.
    virtual void ClearUndoHistory();
    /// Sets the size of the current tool (the brush size when it is a brush); nothing without
    /// an interface.
    virtual void SetCurrentToolSize(float fSize);
    /// The cursor in pixels of the 3D view (y downwards); (0, 0) without an interface.
    virtual QPoint CursorPosition() const;
    /// Tells the interface that the 3D view painted; the built-in services ignore it.
    virtual void SetPaintHappened(bool bPainted);
    /// Draws the current tool's overlay with the argument pair; nothing without an interface.
    virtual void DrawToolOverlay(int iFirst, int iSecond);
    /// The picked face's corner whose two edges the 3D view highlights; false when no picked
    /// face is shown with an edge highlight (always, in the built-in services).
    virtual bool HighlightedCorner(const Node *&outLevel, unsigned &outFace, unsigned &outCorner) const;
    /// Handles the cursor at the 3D view's pixel position as a move does, which fills the
    /// cursor hits; nothing without an interface.
    virtual void ProcessCursor(const QPoint &cPosition);
    /// Opens the geometry's object menu at the global position, as a marking menu when the
    /// position is over the 3D view or bRadial asks for one; nothing without an interface.
    virtual void ShowContextMenu(Geometry *pGeometry, const QPoint &cGlobalPosition, bool bRadial = false);
    /// Opens the menu of empty space (the camera choice) at the global position; nothing
    /// without an interface.
    virtual void ShowEmptySpaceMenu(const QPoint &cGlobalPosition);
    /// Gives the keyboard focus to the main window with the reason; nothing without one.
    virtual void FocusMainWindow(Qt::FocusReason eReason);
    /// The number of mirror planes of the current brush's mirroring: 0 none, −1 the mesh's
    /// topological mirror; 0 without an interface.
    virtual int MirrorPlanes() const;
    /// The normals of the active mirror planes and, in the same order, a point on each; true
    /// when they are in the local space of the geometry. Empty lists without an interface.
    virtual bool MirrorPlaneNormals(QList<Vector> &outNormals, QList<Vector> &outPositions) const;
    /// The reflection through the first mirror plane's normal (diagonal 1 − 2n); the identity
    /// without mirror planes. Stencils mirror their placement with it.
    Matrix FirstMirrorReflection() const;
    /// Copies a brush's stamp use flag into the in-use flag of the interface's stamp entry
    /// (`StampEntry`); nothing without one.
    virtual void SetStampInUse(bool bInUse);
    /// Shows the mirror axis of the mirror mode (0 to 7) in the 3D view; −1 shows none. The
    /// built-in services have no view.
    virtual void ShowMirrorAxis(int iMode);
    /// The manipulator, when it is attached to the transformation, takes its placement
    /// again; the built-in services have no manipulator.
    virtual void UpdateManipulator(const Transformation *pTarget);

    /// The hotkey table in table order: one entry per action (default hotkey, name, sticky and
    /// hidden flags), added when the table is asked for after the action was made.
    virtual QList<HotkeyEntry> &HotkeyTable();
    /// The recently opened scene files, oldest first.
    virtual QStringList &RecentFiles();
    /// Removes every entry with the file's absolute path, appends the file and drops the
    /// oldest entries while more than `s_iMaxRecentFiles` remain.
    void AddRecentFile(const QString &sFile);
    /// Removes every entry equal to the text; the number removed.
    int RemoveRecentFile(const QString &sFile);
    /// Opens the scene or mesh file as the File menu does (merged into the current scene or
    /// as a new one) and adds it to the recent files; false when it was not opened. The
    /// built-in services have no window to ask about unsaved changes: they load into the
    /// current scene, and report a failure with `Error::Report`.
    virtual bool OpenFile(const QString &sFile, bool bMerge);

    /// Runs the flood command (status "flooding...") with the current brush over the active
    /// geometry; nothing without an interface.
    virtual void RunFloodCommand();
    /// The falloff preset current in the interface, which brushes without a curve of their
    /// own use; the built-in services answer the shared falloff curve 2 (the interface's
    /// starting preset), null while there is none.
    virtual NURBSCurve *CurrentFalloffPreset() const;
    /// The interface's stamp tool entry, as brushes read it: in use, image, matrix (world
    /// point to image pixel), name and in-plane direction. The built-in services have no
    /// stamp: not in use, no image, the identity, empty, (0, 0, 0).
    virtual bool IsStampInUse() const;
    virtual Image *StampImage() const;
    virtual Matrix StampMatrix() const;
    virtual QString StampName() const;
    virtual Vector StampDirection() const;
    /// Gives the stamp a new frame with the normal and the in-plane direction (both unit),
    /// keeping its position, sizes, flips and view matrix; nothing without a stamp.
    virtual void TurnStamp(const Vector &cNormal, const Vector &cDirection);
    /// Selects the brush tool entry with the string identifier, with the selection flag; an
    /// empty name selects none, after which the interface returns to the previous brush
    /// when the return flag is set. The built-in services have no tool entries.
    virtual void SelectBrush(const QString &sName, bool bFlag);
    /// The flag that makes selecting no brush return to the previous one; kept by the
    /// built-in services.
    virtual void SetReturnToPreviousBrush(bool bReturn);
    virtual bool ReturnToPreviousBrush() const;
    /// Switches the layer panel to the layer system (0 sculpt layers, 1 paint layers); the
    /// built-in services have no layer panel.
    virtual void ActivateLayerSystem(int iLayerSystem);

    /// Picks the surface at the 3D view's position (pixels) into the list; the built-in
    /// services pick through the scene view when one exists.
    virtual void PickInView(double fX, double fY, PickerLS &outHits);
    /// The pen pressure (0 to 1) of the current stroke; 1 until set.
    virtual void SetPenPressure(float fPressure);
    virtual float PenPressure() const;
    /// Brushes the current tool at the picked point as a stroke step does; bFirst begins the
    /// stroke. Nothing without an interface.
    virtual void StrokeInput(PickerLS &cPick, bool bFirst, int iModifier);
    /// Ends the current stroke, storing its undo step unless bCancel. Nothing without an
    /// interface.
    virtual void EndStroke(bool bCancel);

    /// The interface's stamp tool entry; null in the built-in services.
    virtual ::Stamp *StampEntry() const;
    /// The pointer values of the event being handled, as brushes' moves take them; zeros in
    /// the built-in services.
    virtual PointerValues CurrentPointerValues() const;

    /// The installed services, or the built-in ones.
    static InterfaceServices &Current();
    /// Makes the object current (null: the built-in services again) and returns the
    /// previously installed one. The object must outlive its installation.
    static InterfaceServices *Install(InterfaceServices *pServices);

private:
    QList<HotkeyEntry> m_aHotkeys;
    QStringList m_aRecentFiles;
    bool m_bMouseButtonHeld = false;
    bool m_bFirstModifierHeld = false;
    bool m_bSceneChanged = false;
    bool m_bReturnToPreviousBrush = false;
    float m_fPenPressure = 1.0f;
    NURBSCurveEditor *m_pCurveEditor = nullptr;
    PickerLS *m_pCursorHits = nullptr; ///< owned
    OperationBuffer *m_pUndo = nullptr; ///< owned
    OperationBuffer *m_pRedo = nullptr; ///< owned
};

} // namespace kalvex::detail
