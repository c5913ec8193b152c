#pragma once
// The interaction controller the running program keeps: one instance, made and owned by the
// main window, installed as the interface services every folder calls. On top of the
// built-in services (hotkey table, recent files, undo histories, pen pressure) it keeps the
// geometry selection and the active geometry, the input state the main window routes to it
// (recorded buttons and modifiers, sub-pixel tablet offsets, the held hotkey, the cancel
// request), the save prompt, and the dispatcher of named functions.
// Thread-safety: GUI thread only.

#include "interaction/EventHandler.h"
#include "objectmodel/InterfaceServices.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QVariant>

#include <memory>

class Brush;
class QKeyEvent;

namespace kalvex {
class BrushOperation;
class Camera;
class Geometry;
class Manipulator;
} // namespace kalvex

namespace GUI {

/// One mouse event as the controller receives it.
struct MouseRecord
{
    float m_fX = 0.0f; ///< widget coordinates
    float m_fY = 0.0f;
    float m_fPressure = 1.0f;   ///< 0 to 1
    float m_fWheelDelta = 0.0f; ///< 0 for button events
    bool m_bRight = false;
    bool m_bMiddle = false;
    bool m_bLeft = false;
    int32_t m_iModifiers = 0; ///< Qt's keyboard modifier flags
};

class Interface : public kalvex::detail::InterfaceServices
{
public:
    Interface(void *pFirst = nullptr, void *pSecond = nullptr);
    ~Interface() override;

    /// The controller of the running program; null while none exists.
    static Interface *Current();

    // Selection.
    void SelectGeometry(kalvex::Geometry *pGeometry, bool bSelect, bool bMakeActive) override;
    void SetActiveGeometry(kalvex::Geometry *pGeometry) override;
    kalvex::Geometry *ActiveGeometry() const override;
    QList<kalvex::Geometry *> SelectedGeometries() const override;
    /// Switches the layer panel to sculpt (0) or paint (1) layers.
    void ActivateLayerSystem(int iLayerSystem) override;
    /// Clears the current node and the selection (at shut-down and scene changes).
    void ClearCurrentNodeAndSelection();

    // Input, as the main window routes it. Each handler records the event's buttons and
    // modifiers; a button handler with bPressed false is a release.
    void OnMouseButton(const MouseRecord &cMouse, bool bPressed);
    void OnMouseWheel(const MouseRecord &cMouse);
    void OnMouseMove(const MouseRecord &cMouse);
    void OnKeyPress(QKeyEvent *pEvent);
    void OnKeyRelease(QKeyEvent *pEvent);
    /// The buttons and modifiers of the last event handled.
    bool RecordedLeft() const { return m_bLeft; }
    bool RecordedMiddle() const { return m_bMiddle; }
    bool RecordedRight() const { return m_bRight; }
    int32_t RecordedModifiers() const { return m_iModifiers; }
    void ClearModifiers() { m_iModifiers = 0; }
    /// Forgets the held mouse buttons (after a box interrupted a gesture).
    void ClearHeldButtons() { m_bLeft = m_bMiddle = m_bRight = false; }
    /// The last mouse record handled and how many events reached the handlers.
    const MouseRecord &LastMouse() const { return m_cLastMouse; }
    int HandledEventCount() const { return m_iHandledEvents; }

    /// The sub-pixel offsets of the last tablet event; −1 when unset.
    void SetTabletOffsets(double fX, double fY);
    double TabletOffsetX() const { return m_fTabletOffsetX; }
    double TabletOffsetY() const { return m_fTabletOffsetY; }

    /// The hotkey held down (its function name); empty when none.
    bool IsHotkeyHeld() const { return !m_sHeldHotkey.isEmpty(); }
    const QString &HeldHotkey() const { return m_sHeldHotkey; }
    void ClearHeldHotkey() { m_sHeldHotkey.clear(); }

    /// Asks the running long operation to stop; operations poll it.
    void RequestCancel();
    bool IsCancelRequested() const;

    /// Asks to save a modified scene (not in benchmark mode) with the title: "Save" saves
    /// first, "&Don't save" goes on, "Cancel" refuses. True when the caller must not go on
    /// (Cancel, or a save that failed).
    bool RefuseAfterSavePrompt(const QString &sTitle);

    // Named functions.
    /// Dispatches the event kind (5 run, 6 options, 7 query) for the name; a tool the event
    /// makes becomes the active tool. A name nothing handles may be one of the 3D view's
    /// display switches, else it is logged. Errors pass to the caller.
    void RunFunction(const QString &sName, int iEventKind);
    /// `RunFunction` with kind 5, reporting an error instead of passing it on.
    void ExecuteFunction(const QString &sName) override;
    /// `RunFunction` with kind 6, reporting an error instead of passing it on.
    void ExecuteFunctionOptions(const QString &sName);

    /// The first tool action of the name takes the state; false when there is none.
    bool SetToolActionEnabled(const QString &sName, bool bEnabled) override;
    /// Sets `enabled` of every handler of the name.
    void SetNamedFunctionEnabled(const QString &sName, bool bEnabled) override;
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

    // Tool state that the named functions and the viewport tools read and switch.
    /// The current brush was chosen only while its key is held: choosing no brush returns to
    /// the previous one.
    bool temporaryBrush = false;
    /// The stroke is a temporary smoothing stroke: its first step smooths.
    bool smoothingStroke = false;
    /// The answer of a state query: the function's name and its on/off state.
    QString queryName;
    QVariant queryValue;
    void SetReturnToPreviousBrush(bool bReturn) override { temporaryBrush = bReturn; }
    bool ReturnToPreviousBrush() const override { return temporaryBrush; }
    ::Brush *CurrentBrush() const { return m_pBrush; }
    ::Brush *PreviousBrush() const { return m_pPreviousBrush; }
    /// Makes the brush current and the former current one the previous. Null returns to the
    /// previous brush while `temporaryBrush` is set (clearing it), else forgets the previous.
    virtual void SelectBrush(::Brush *pBrush, bool bUpdate);
    /// `SelectBrush` with the tool entry of that string identifier (empty: none).
    void SelectBrush(const QString &sName, bool bFlag) override;
    /// The brush operation of the current tool (the kernel's active brush), or null.
    virtual kalvex::BrushOperation *ActiveBrushOperation() const;
    /// The brush operation's name, else the current brush's; empty without either.
    virtual QString CurrentToolName() const;
    /// Whether the current tool applies its patches only at the stroke's release.
    virtual bool PatchesAtRelease() const;
    /// Logs "Stencil set to %1\n"; "OFF" records `stencil "OFF"` and hides the camera's
    /// stencil, another name shows it with that image.
    virtual void SetStencil(const QString &sName);
    /// The manipulator the transform tools show, or null; owned by the controller.
    kalvex::Manipulator *CurrentManipulator() const { return m_pManipulator; }
    void SetCurrentManipulator(kalvex::Manipulator *pManipulator);
    /// One step of a stroke at the surface under the cursor; bBegin begins the stroke.
    virtual void StrokeInput(bool bBegin, int iModifier);
    void StrokeInput(kalvex::PickerLS &cPick, bool bFirst, int iModifier) override;
    void EndStroke(bool bCancel) override;
    /// The object name of the tray on the current tab of the main window's first tray panel;
    /// empty when there is none.
    virtual QString TrayInView() const;
    /// Whether a stroke runs (begun and not ended).
    virtual bool IsStrokeInProgress() const { return m_bStrokeInProgress; }

    // Steps of start-up and shut-down.
    /// Adds the tool actions (plug-ins' too) to the named-function table, which is then
    /// sorted by name; once, after the plug-ins are initialised.
    void BuildHotkeyTable();
    /// Stores the current brush's active configuration and releases the brush.
    void ReleaseCurrentBrush();
    /// Selects the first brush tool entry.
    void SelectFirstBrush();
    /// Makes the camera the current camera.
    void SetCurrentCamera(kalvex::Camera *pCamera);
    /// Activates the operation of the current brush.
    void ActivateCurrentBrushOperation();

private:
    void Record(const MouseRecord &cMouse);
    /// Makes the brush operation of a plug-in tool entry the kernel's active brush, with the
    /// entry's configuration; a built-in entry has none.
    void ActivateBrushOperation(const ::Brush &cBrush);
    /// The mouse-button bits of the key code from the recorded buttons.
    int32_t HeldButtonBits() const;
    /// Normalises a position in the 3D view's pixels and stores it as the cursor.
    void MoveCursorTo(const QPointF &cViewPosition);

    QList<kalvex::Geometry *> m_aSelection;
    kalvex::Geometry *m_pActiveGeometry = nullptr;
    MouseRecord m_cLastMouse;
    int m_iHandledEvents = 0;
    bool m_bLeft = false;
    bool m_bMiddle = false;
    bool m_bRight = false;
    int32_t m_iModifiers = 0;
    double m_fTabletOffsetX = -1.0;
    double m_fTabletOffsetY = -1.0;
    QString m_sHeldHotkey;
    int32_t m_iHeldKey = 0; ///< the key part of the key code of the key held down
    kalvex::detail::InterfaceServices *m_pPreviousServices = nullptr;
    EventHandler m_cEvents;
    ::Brush *m_pBrush = nullptr;
    ::Brush *m_pPreviousBrush = nullptr;
    kalvex::Manipulator *m_pManipulator = nullptr; ///< owned
    std::unique_ptr<kalvex::BrushOperation> m_pOperation; ///< the operation of the plug-in tools
    bool m_bStrokeInProgress = false;
    float m_fCursorX = 0.0f;
    float m_fCursorY = 0.0f;
    float m_fCursorDX = 0.0f;
    float m_fCursorDY = 0.0f;
};

} // namespace GUI
