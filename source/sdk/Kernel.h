#pragma once
/// \file Kernel.h
/// The framework's one process-wide service object and its broadcast events.

#include "AttributePointer.h"
#include "EventGate.h"
#include "FileEventNotifier.h"
#include "Image.h"
#include "KeyboardEventNotifier.h"
#include "Node.h"
#include "Topology.h"

#include <QtCore/QMap>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <cstdint>

class QFileInfo;
class QWidget;

namespace kalvex {

class BrushOperation;
class Geometry;
class Interface;
class Mesh;
class Operation;
class Preferences;
class Scene;
class Statistics;
class TrayAccessor;
class ViewPort;
class XRef;
class WindowPlugin;

/// A context-menu entry that a plug-in adds to the layer panels: the kind of panel (1 for
/// paint layers), the entry's text and the function it runs.
struct CustomLayerMenuItem
{
    int m_iType = 0;
    QString m_sText;
    void (*m_pCallback)() = nullptr;
};

/// A menu entry that a plug-in requests from its initialisation function; the main window
/// places every request once, when it builds its menus. A class item (class set) becomes a
/// sub-menu listing the class's nodes; a callback item (callback set) becomes an entry that
/// calls the function.
struct CustomMenuItem
{
    QString m_sMenuTitle;     ///< title of the top menu, already translated from its key
    QString m_sSubMenuTitle;  ///< class item: its sub-menu; callback item: optional sub-menu
    const ClassDesc *m_pClass = nullptr;
    void (*m_pCallback)() = nullptr;
    QString m_sWhatsThis;     ///< callback items: names the entry in usage reports and scripts
    QString m_sText;          ///< callback item: the entry; class item: its new-node entry
    int32_t m_iPosition = -1; ///< index of the action to insert before; appended when out of range
    int32_t m_iSubMenuPosition = -1; ///< where a callback item's new sub-menu goes
    bool m_bSeparator = false;       ///< separators frame the new entry
};

/// The one place through which the framework and every plug-in reach the application's
/// services: class instancing, the log, messages, file dialogs, script recording and the
/// application-wide events. Those events are ordinary attributes of the kernel (19 event
/// gates, six node-pointer attributes and "nextcommand"): a component links a gate or
/// attribute of its own to the kernel's member and reacts in its `Node::OnNodeEvent`.
///
/// Exactly one kernel exists, built while the library loads and reached through
/// `kalvex::Kernel()`; `CreateInstances` can make plain kernels, which the application
/// never does. Services that need objects made later (main window, preferences) answer
/// null or do nothing until those exist.
/// Thread-safety: GUI thread only; listeners run synchronously inside the broadcast.
class Kernel : public Node
{
    KALVEX_DECLARE_CLASS(Kernel)

public:
    /// Kinds of `MessageBox`; any other value shows nothing.
    enum MessageBoxType
    {
        mtInformation = 0,
        mtWarning = 1,
        mtQuestion = 2,
        mtCritical = 3
    };
    /// Kinds of `HUDMessageShow`: a hint that `HUDMessageHide` takes away, or any other
    /// value for a message the heads-up display removes on its own.
    enum HUDMessageType
    {
        hmHint = 0,
        hmMessage = 1
    };
    /// Colours of the status line: normal, yellow, red.
    enum StatusType
    {
        stNormal = 0,
        stWarning = 1,
        stError = 2
    };

    Kernel();
    ~Kernel() override;

    /// Translation in the context "kalvex::Kernel".
    static QString tr(const char *pText, const char *pComment = nullptr);
    static QString tr(const char *pText, const char *pComment, int iCount);
    static QString trUtf8(const char *pText, const char *pComment = nullptr);
    static QString trUtf8(const char *pText, const char *pComment, int iCount);

    /// The main window, null before it exists and after it is gone.
    QWidget *MainWindow() const;
    /// The file-reference node that the kernel creates and keeps.
    kalvex::XRef *XRef() const;
    /// The preferences node, null until the main window creates it.
    kalvex::Preferences *Preferences() const;
    /// The user interface's services; never null (calls do nothing before the interface
    /// exists).
    kalvex::Interface *Interface() const;
    /// The node through which plug-ins add tray items (`TrayAccessor::GetInstance`).
    kalvex::TrayAccessor *TrayAccessor() const;
    /// The current scene: null before the first scene exists and while a new one replaces it.
    kalvex::Scene *Scene() const;

    /// Writes the script line and "\n" while a script is being recorded into an open
    /// script stream; otherwise does nothing. The line is written as given: build its
    /// arguments with `QuoteScriptArgument`.
    void RecordCommand(const QString &sCommand);
    /// The text as one quoted script argument: in double quotes, with '\' and '"' escaped
    /// by a backslash and a line break written as "\n", so that no name or value can end the
    /// argument or the line early.
    static QString QuoteScriptArgument(const QString &sText);

    /// Broadcasts a file event through `m_pFileEvent` (the kernel itself is not told) and
    /// returns the file name as the listeners left it; `m_pFileEvent` is null again
    /// afterwards, also when a listener throws.
    QString TriggerFileEvent(FileEventNotifier::Type eType, const QString &sName) const;

    /// The file dialogs, parented to the main window. The start folder passes through a
    /// file event first (`ftLoadDialog`, or `ftSaveDialog` for saving); filters are Qt's,
    /// entries separated by ";;". A cancelled dialog gives an empty result; a run without
    /// user (non-interactive) shows no dialog and gives an empty result too.
    QString LoadFileDialog(const QString &sCaption, const QString &sFolder, const QString &sFilter) const;
    QStringList LoadFilesDialog(const QString &sCaption, const QString &sFolder, const QString &sFilter) const;
    /// Without confirmation an existing file is replaced without asking. The selected filter,
    /// when given, starts the dialog and receives the entry the user chose.
    QString SaveFileDialog(const QString &sCaption, const QString &sFolder, const QString &sFilter,
                           bool bConfirmOverwrite, QString *pSelectedFilter) const;
    QString GetDirectoryDialog(const QString &sCaption, const QString &sFolder) const;

    /// Bytes of graphics memory measured at start-up; 0 until measured.
    long long TotalVideoMemory() const;
    /// Adds the bytes (negative when released) to the running total of graphics memory that
    /// textures and buffers report as in use.
    void ReportVideoMemoryUsage(long long iBytes) const;
    /// The running total of graphics memory in use, in bytes; 0 at load.
    long long VideoMemoryUsage() const;
    /// Appends an entry for the layer panels, in call order; panels built later show the
    /// entries of type 1.
    void AddLayerCallbackMenuItem(int iType, const QString &sText, void (*pCallback)());
    /// Requests a class sub-menu in the main menu named by the key (`menuFile` ...; another
    /// text is taken as a menu title): the sub-menu lists the class's nodes and, with a
    /// new-node text, offers to create one. Call from a plug-in's initialisation function:
    /// requests are placed once, when the main window builds its menus. Position -1 appends.
    /// A request the request list cannot take (out of memory) is dropped.
    void AddClassMenuItem(const QString &sMenu, const QString &sTitle, const ClassDesc *pClass,
                          const QString &sNewNodeText, const int &iPosition, const int &iSubMenuPosition,
                          bool bSeparator);
    /// Requests an entry that calls the function, in the main menu named by the key and, with
    /// a sub-menu title, in that sub-menu (made at the sub-menu position when missing). The
    /// what's-this text names the entry in usage reports and recorded scripts. Placed and
    /// dropped like `AddClassMenuItem`.
    void AddCallbackMenuItem(const QString &sMenu, const QString &sSubMenuTitle, const QString &sText,
                             void (*pCallback)(), const QString &sWhatsThis, const int &iPosition,
                             const int &iSubMenuPosition, bool bSeparator);
    /// Whether this is a pre-release build (the build option KALVEX_BETA_VERSION).
    bool IsBetaVersion() const;

    /// The registered class deriving from the base (the base included) with the highest
    /// priority, the newest among equals; null when none qualifies.
    const ClassDesc *PreferredDescendant(const ClassDesc *pBase) const;
    /// One instance of the preferred descendant; throws "No preferred descendant class found for %1".
    Node *CreateClassInstance(const ClassDesc *pBase) const;
    /// Appends the text unchanged to the log; never fails.
    void Log(const QString &sText) const;
    /// Logs the system's memory status: compact, the one line "Memory: <available>/<total>,
    /// <load>%"; otherwise a block of six lines with the physical memory, the address space,
    /// the swap ("page file") and the load.
    void LogMemoryStatus(bool bCompact) const;
    /// Logs each pending OpenGL error (at most 32, until none is left) with `Log`, one line
    /// "gl error: <text> in <function> (file <file>, line <line>)\n" per error. For drawing
    /// code under development; does nothing without a current OpenGL context.
    void GLCheckError(const char *pFile, const char *pFunction, unsigned iLine) const;
    /// Compares 36 pieces of OpenGL state with the initial values that drawing code must
    /// leave behind and writes every difference, with a help text, to the log file in one
    /// text; writes nothing when all hold or without a current OpenGL context. Changes no
    /// OpenGL state.
    void GLCheckStates(const char *pFile, const char *pFunction, unsigned iLine) const;
    /// A modal box over the main window with Qt's standard buttons and default button
    /// (0 and 0: a single Ok); returns the button chosen. In a non-interactive run the
    /// title and text are logged and the default button is returned. Button texts (standard
    /// button → text) relabel the standard buttons they name; the answer stays the standard
    /// button.
    int MessageBox(MessageBoxType eType, const QString &sTitle, const QString &sText, int iButtons = 0, int iDefaultButton = 0,
                   const QMap<int, QString> &aButtonTexts = {}) const;
    /// Like `MessageBox`, with a check box "Do not show this again". Once the user ticked it
    /// for this title and text, the box is not shown again (also in later runs) and the
    /// answer is 1024 (Ok), whatever buttons were asked for. Icons: 0 information, 1 warning,
    /// 2 question, 3 critical, other values none.
    int OneTimeMessageBox(MessageBoxType eType, const QString &sTitle, const QString &sText, int iButtons = 0) const;
    /// A heads-up message in the 3D view; sections between two "%%" become the hotkey of the
    /// named function.
    void HUDMessageShow(const QString &sText, HUDMessageType eType) const;
    /// Takes away the hint shown with type 0; other messages stay.
    void HUDMessageHide() const;

    /// Progress of one long operation: start, report (`ProgressSet` or `ProgressAdd`), poll
    /// `ProgressIsCancelRequested`, end. The bar is repainted only when the value passes the
    /// next hundredth of the total, and each repaint lets pending paints through while
    /// input waits. Every start needs its end (each pushes a wait cursor). Without a
    /// progress bar only the cancel request answers.
    void ProgressStart(const QString &sTitle, unsigned iTotal) const;
    void ProgressSet(unsigned iValue) const;
    void ProgressAdd() const;
    void ProgressEnd() const;
    /// Whether Escape was pressed since the last `ProgressStart`.
    bool ProgressIsCancelRequested() const;
    /// Pushes the wait cursor; pair each with `WaitCursorEnd`, which pops one.
    void WaitCursorStart() const;
    void WaitCursorEnd() const;
    /// The main window's status line; nothing while there is no main window.
    void SetStatus(StatusType eType, const QString &sText) const;

    /// A new image holding the file, read by the first image class that can; null when none
    /// can. Errors of classes that cannot read it are dropped silently.
    Image *LoadImage(const QString &sFileName) const;
    /// A new, empty, unattached subdivision level owned by the caller: quads for type 1,
    /// triangles for any other value.
    Mesh *CreateMesh(Topology::FaceType eType) const;

    /// The 3D view; null (and sizes 0) until it exists, and `Redraw` does nothing then.
    kalvex::ViewPort *ViewPort() const;
    int ViewportWidth() const;
    int ViewportHeight() const;
    void Redraw() const;
    /// Refreshes the object list, the sculpt layer lists and every layer panel (sculpt
    /// layers, then paint layers); panels that do not exist are skipped.
    void RefreshUI() const;
    /// Adds a tab for a registered window class (or window plug-in) to the main window's
    /// views, made with the sub-name and titled with it; nothing before the views exist.
    void AddView(const QString &sClassName, const QString &sSubName, bool bMakeCurrent) const;
    /// Adds an entry for the mesh file to the Create menu's "Mesh" list: its base name
    /// without any suffix, the absolute path as data. Nothing before the menu exists.
    void AddToCreateMeshMenu(const QFileInfo &cFile) const;

    /// The render counters.
    kalvex::Statistics *Statistics() const;

    /// What a channel render changes in the scene's display while it renders.
    enum SceneRenderMode
    {
        Normal = 0,         ///< nothing: the scene as shown
        ChannelOnBlack = 1, ///< the channel alone over black base layers, flat lit, transparent background
        ChannelOnWhite = 2, ///< the same over white base layers
        FlatShading = 3,    ///< every texture pool in render mode 0, flat lighting
        LitShading = 4      ///< every texture pool in render mode 0, lighting as set
    };
    /// A new image (the caller owns it) of the scene as the 3D view shows it, with the view's
    /// filters applied: one frame when both edges fit a frame (2048 pixels when tiled, 4096
    /// otherwise or with KALVEX_RENDER_4KTILES set), else a grid of overlapping tiles. A
    /// width or height below 1 takes the view's. Null without a 3D view or when no image can
    /// be made. The view's size, camera, filter lock and preferences are as before afterwards.
    Image *RenderScene(int iWidth, int iHeight, enum Image::Format eFormat, bool bTiled) const;
    /// The same with the scene's display changed for the mode and the paint channel: modes
    /// 1 and 2 show the channel alone over black or white base layers (its layers moved
    /// onto the "Diffuse" pool), flat lit on a transparent background; modes 3 and 4 show
    /// every texture pool in render mode 0, flat lit or lit as set. Every change is undone
    /// afterwards, also when an error passes. Mode 0 is the plain render.
    Image *RenderScene(const QString &sChannel, int iWidth, int iHeight, SceneRenderMode eMode, enum Image::Format eFormat,
                       bool bTiled);
    /// The same for the channel "Diffuse".
    Image *RenderScene(int iWidth, int iHeight, SceneRenderMode eMode, enum Image::Format eFormat, bool bTiled);
    /// The channel as the camera sees it, its alpha marking where the channel covers the
    /// picture: from a render over white and one over black (old method, or with
    /// KALVEX_USE_OLD_TEXTURE_UNPROJECT set), else through the preferred texture unprojector.
    /// Only format 0 is accepted ("Only 8 bit images are suported for this operation" is
    /// raised before anything changes); the renders are never tiled. Null when a render
    /// gives no 8-bit RGBA image. The active camera keeps the 3D view's proportions.
    Image *ExtractUnprojectedTextures(const QString &sChannel, int iWidth, int iHeight, enum Image::Format eFormat, bool bTiled,
                                      bool bOldMethod);
    Image *ExtractUnprojectedTextures(int iWidth, int iHeight, enum Image::Format eFormat, bool bTiled, bool bOldMethod);
    /// A black image whose alpha is the darkening that lighting adds to the flat-lit scene;
    /// format 0 only, untiled renders, null when a render gives no 8-bit RGBA image.
    Image *ExtractShadingMap(int iWidth, int iHeight, enum Image::Format eFormat, bool bTiled);

    /// Folders: the data folder; the executable's folder (no trailing slash); the folder of
    /// the current scene's own files ("<folder>/<name>-files/", empty for a new scene); the
    /// folder always safe to write ("<documents>/Kalvex").
    QString DataDirectory() const;
    QString ApplicationDirectory() const;
    QString ProjectFilesDirectory() const;
    QString SafeWritableDirectory() const;
    /// The version text followed by "-x64".
    QString KalvexVersionName() const;
    /// Writes a zip archive of the files, each under its own name without folder; an
    /// existing archive is replaced only when the new one is complete. False when the
    /// archive cannot be written (silently) or a file cannot be added (with a box).
    bool CreateArchiveFile(const QString &sArchive, const QStringList &aFiles) const;
    /// Unpacks a zip archive into the folder. False for a missing archive (silently) and,
    /// with a box, for a failed extraction or an archive with an entry that would land
    /// outside the folder or is a link; nothing is written then.
    bool ExtractArchiveFile(const QString &sArchive, const QString &sFolder) const;

    /// Empties the redo history, executes the operation and records it for undo when it
    /// changed something (bJoin: undo continues into the step before); marks the scene
    /// modified. True when it was recorded. The caller keeps the operation. A raised error
    /// passes on.
    bool DoOperation(Operation *pOperation, bool bJoin);
    /// Replaces the current scene by a new one named "Scene" with the default cameras, light
    /// and material, and returns it.
    kalvex::Scene *CreateDefaultScene();

    /// Whether the application runs in test mode.
    bool IsTestModeOn() const;
    /// The folder of the first plug-in record of exactly that name; "" when none.
    QString PluginDirectory(const QString &sName) const;
    /// Empties the redo history, then the undo history: for a change that cannot be undone.
    void FlushUndoQueue();
    /// True when neither the undo nor the redo history holds a step (or none exists): face
    /// indices kept in recorded steps can then not go stale.
    bool IsUndoHistoryEmpty() const;
    /// Hands a window plug-in to the main window's list, in call order. Ignored: a null
    /// plug-in, one whose name is already registered, and any call while no main window is
    /// recorded. The plug-in must outlive the main window.
    void RegisterWindowPlugin(WindowPlugin *pPlugin) const;

    /// Identifiers of the main window's menus for plug-in menu entries.
    static const QString menuFile;
    static const QString menuEdit;
    static const QString menuCreate;
    static const QString menuCurves;
    static const QString menuDisplay;
    static const QString menuHelp;
    static const QString menuPlugins;
    static const QString menuMesh;
    static const QString menuRender;
    static const QString menuScripts;
    static const QString menuMaps;
    static const QString menuWindows;

    /// Members in their fixed order; gates and pointer attributes have empty names.
    kalvex::XRef *m_pXRef;
    AttributeInstance<QString> m_sNextCommand;      ///< script lines the player does not handle
    EventGate m_eRedrawBegin;                       ///< start of every repaint of the 3D view
    EventGate m_eSceneDrawn;                        ///< the scene was drawn during a repaint
    EventGate m_eStrokeBegin;                       ///< a brush stroke begins
    EventGate m_eStrokeEnd;                         ///< a brush stroke ends
    EventGate m_eSceneRendered;                     ///< a render of the scene finished
    EventGate m_eSymmetryChanged;                   ///< symmetry data of a mesh level was computed
    EventGate m_eGeometryAdded;                     ///< a geometry was added to the scene
    EventGate m_eGeometryRemoved;                   ///< a geometry was removed from the scene
    EventGate m_eGeometryRemoving;                  ///< a geometry is about to be removed
    EventGate m_eObjectTransformed;                 ///< a transform tool changed an object
    EventGate m_eMemoryTaskBegin;                   ///< a memory-hungry task starts: release caches
    EventGate m_eMemoryTaskEnd;                     ///< the memory-hungry task ended
    EventGate m_eDrawOverlays;                      ///< the 3D view is ready for overlays
    EventGate m_eUndoRedo;                          ///< an undo or redo step was carried out
    AttributePointer<FileEventNotifier> m_pFileEvent;         ///< the file event being broadcast
    AttributePointer<KeyboardEventNotifier> m_pKeyboardEvent; ///< no owner: the key event being broadcast
    AttributePointer<Node> m_pSelectedNode;         ///< no owner: node selected in the outliner
    /// No owner: the brush of the active tool.
    AttributePointer<BrushOperation> m_pActiveBrush;
    /// No owner: the geometry an import has just prepared, set for the validators that listen
    /// to it (they raise error codes 5, 6 or 7) and then cleared.
    AttributePointer<Geometry> m_pImportedGeometry;
    EventGate m_eStartupComplete;                   ///< the main window finished its construction
    EventGate m_eSelectionChanged;                  ///< the face selection changed
    EventGate m_ePaintLayerAdded;                   ///< a paint layer was added
    EventGate m_ePaintLayerRemoved;                 ///< a paint layer was removed
    EventGate m_eSceneReplacing;                    ///< the scene is about to be replaced
    /// No owner: the posing skeleton to make active. Every skeleton of the posing plug-in
    /// listens to it; setting it to a skeleton makes that one the active skeleton.
    AttributePointer<Node> m_pActiveSkeleton;
};

/// The process-wide kernel; never null once the library is loaded.
class Kernel *Kernel();

/// The fractional part of the absolute value, in [0, 1).
float Modf(float fValue);

} // namespace kalvex
