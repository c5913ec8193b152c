#pragma once
// The interaction controller the running program keeps: one instance, made and owned by the
// main window, installed as the interface services every folder calls. On top of the
// built-in services (hotkey table, recent files, undo histories, pen pressure) it keeps the
// geometry selection and the active geometry, the input state the main window routes to it
// (recorded buttons and modifiers, sub-pixel tablet offsets, the held hotkey, the cancel
// request), the save prompt, and the dispatcher of named functions.
// Thread-safety: GUI thread only.

#include "objectmodel/InterfaceServices.h"

#include <QtCore/QList>
#include <QtCore/QString>

class QKeyEvent;

namespace Operations {
class Operation;
}

namespace kalvex {
class Camera;
class Geometry;
class Matrix;
class Operation;
class OperationBuffer;
class Texture;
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
    /// Runs the named function with the event kind (5 run, 6 options): a registered function
    /// first, else the tool action of that name. Errors pass to the caller; an unknown name
    /// is logged.
    void RunFunction(const QString &sName, int iEventKind);
    /// `RunFunction` with kind 5, reporting an error instead of passing it on.
    void ExecuteFunction(const QString &sName) override;
    /// `RunFunction` with kind 6, reporting an error instead of passing it on.
    void ExecuteFunctionOptions(const QString &sName);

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

    // Steps of start-up and shut-down.
    /// Adds the registered actions (plug-ins' too) to the hotkey table.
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
    /// False, after showing once per controller a red status, for a buffer without its file.
    bool CheckBufferFile(const kalvex::OperationBuffer &cBuffer);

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
    kalvex::detail::InterfaceServices *m_pPreviousServices = nullptr;
    bool m_bMissingUndoFileShown = false;
};

} // namespace GUI
