#pragma once
// The one main window of the program and the second half of its start-up. The constructor
// builds everything the running program needs, in a fixed order: the preferences, the recent
// files, the log (moving the log of a crashed run aside first), the plug-ins with the chosen
// mesh renderer, picker and default material, the scene with its views, the settings and
// hotkeys, the status bar, the tabs, the trays and the menus; then it shows the window. The
// destructor takes it all down again in the reverse order of dependence.
//
// The code is split by concern: construction and shut-down (Kalvex.cpp), the status bar and
// expert mode (KalvexStatusBar.cpp), input routing (KalvexInput.cpp), the menu bar
// (KalvexMenus.cpp), crash recovery (KalvexCrashRecovery.cpp), and the hooks that the Windows
// menu and command port (KalvexWindows.cpp), the trays, Create, Help, About and Testing slots
// (KalvexTrays.cpp, KalvexHelp.cpp) and the movie recorder (KalvexMovie.cpp) fill.
// Thread-safety: GUI thread only.

#include "foundation/ElapsedClock.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QPointer>
#include <QtCore/QProcess>
#include <QtCore/QString>
#include <QtCore/QUrl>
#include <QtWidgets/QMainWindow>

#include <cstdint>

class QAction;
class QKeyEvent;
class QKvMenu;
class QLabel;
class QMenu;
class QPushButton;
class QStackedWidget;

namespace kalvex {
class ClassDesc;
class Node;
namespace detail {
class CommandPort;
}
class Preferences;
class SceneView;
} // namespace kalvex

namespace GUI {
class Alarm;
class Interface;
class ProgressBar;
class TabPanel;
class UVView;
} // namespace GUI

/// The program's main window.
class Kalvex : public QMainWindow
{
    Q_OBJECT

public:
    /// Builds the main window (see the file comment). Throws `Error` "Renderer plugin not
    /// found, exiting" when no mesh renderer class is registered; errors of the plug-in
    /// loader, of "recent.sav" and of the settings files are reported and start-up goes on.
    Kalvex(QWidget *pParent = nullptr, const char *pName = nullptr, Qt::WindowFlags eFlags = {});
    ~Kalvex() override;

    /// The main window, null while none exists.
    static Kalvex *MainWindow();
    /// Reads "AppRes.xml" of the application folder; throws `Error` when it cannot.
    static void LoadAppResources();

    /// Sets the title "<application name> x64" (plus " - " and the scene's file name when it
    /// has one) and logs "<application name>, 64 bit".
    void UpdateWindowTitle();
    /// Opens "<log folder>/kalvex<suffix>.log" truncated as the default log (in benchmark
    /// mode every line also goes to the standard output) and returns its name.
    QString CreateLogFiles();

    // Settings files of the settings folder.
    void LoadSettings();
    void SaveSettings();
    void LoadHotkeys();
    void SaveHotkeys();
    /// Enables or disables the named function: the first tool action of the name when there is
    /// one, else every hotkey binding of the name. Nothing without the interface.
    void SetFunctionEnabled(const QString &sName, bool bEnabled);

    // Status bar.
    void CreateStatusBar();
    /// Colours the status bar (0 the window colour, 1 yellow, 2 red, other values leave it),
    /// repaints it and shows the text.
    void SetStatus(int iType, const QString &sText);
    /// The same with the window colour and without the forced repaint; nothing without a window.
    static void SetStatusText(const QString &sText);
    /// Shows the text in the help label; nothing without a window.
    static void SetHelpText(const QString &sText);
    const QString &StatusText() const { return m_sStatusText; }

    /// Hides the panels, status bar and menu bar the preferences name, or shows them all again.
    void ToggleExpertMode();
    bool IsExpertMode() const { return m_bExpertMode; }

    // Menus.
    void CreateMenus();
    /// Adds an entry bound to the named function: kind 0 a plain action, 1 a row with an
    /// option box, 2 a row without (kinds 1 and 2 only in the Mesh menu).
    QAction *AddMenuAction(QMenu *pMenu, const QString &sText, const QString &sFunction, const QString &sID, int iKind);
    void AddTopMenu(QMenu *pMenu);
    /// Sets the check marks of the Display menu from the states they show.
    void UpdateMenuChecks();
    /// Gives the function's menu entry the function's current hotkey.
    void ApplyHotkeyToMenu(const QString &sFunction);
    /// The top menus in menu-bar order.
    static QList<QMenu *> &TopMenus();
    /// The title of the top menu that a plug-in's menu key names; other texts unchanged.
    static QString MenuTitleFromKey(const QString &sKey);
    /// The Create menu's "Mesh" list; null until the menus are built.
    static QMenu *CreateMeshMenu();
    /// The entry bound to the function, null when none.
    QAction *MenuEntry(const QString &sFunction) const;

    /// The what's-this text of the help identifier: the content of
    /// "help/whatsthis/<identifier>.html"; empty when there is none.
    static QString WhatsThisText(const QString &sID);
    /// The address of the help page of the identifier (empty: the start page) from the help
    /// preferences; empty, after a box that says why, when the help cannot be found.
    static QUrl HelpUrl(const QString &sID);
    /// The link of the name for the help language; empty when the resources lack it.
    static QString HelpLink(const QString &sName);
    /// Opens the address with the desktop's handler.
    static void OpenUrl(const QUrl &cUrl);

    /// Whether the community web window is registered and available.
    static bool IsKvxLifeAvailable();

    bool IsBusy() const;
    /// Whether the window opens maximised; the settings file reads and writes it.
    void SetShowMaximized(bool bMaximized) { m_bShowMaximized = bMaximized; }
    bool ShowMaximized() const { return m_bShowMaximized; }
    bool IsQuitting() const { return m_bQuitting; }
    GUI::Interface *Interface() const { return m_pInterface; }
    kalvex::Preferences *Preferences() const { return m_pPreferences; }
    GUI::TabPanel *TabPanel() const { return m_pTabPanel; }
    kalvex::SceneView *View3D() const { return m_p3DView; }
    /// The input clock: restarted by every mouse press, release and move.
    const kalvex::detail::ElapsedClock &InputClock() const { return m_cInputClock; }
    /// The dock frames that the trays build: the two at the bottom, then the two at the right.
    QList<QWidget *> &Frames() { return m_aFrames; }
    /// The current folder when the window was built.
    const QString &WorkingFolder() const { return m_sWorkingFolder; }

    // Hooks of the movie recorder: start a recording from the named function "Record movie".
    void StartMovieRecording();
    /// The movie recorder, made by the first recording; null before.
    QObject *MovieRecorder() const { return m_pMovieRecorder; }

public slots:
    /// Closes the window with the quitting flag set; true when it closed.
    bool Quit();
    /// Adds the block's size to the registered total unless that exceeds the memory limit.
    bool AddMemoryBlock(qint64 iBlockSize);
    /// Bytes that may still be taken: the smaller of the available physical memory and the
    /// limit minus the registered bytes.
    static quint64 FreeMemory();

    void UpdateMenu();
    void OnMenu(QAction *pAction);
    void OnMenuOption(QAction *pAction);
    void OnShowMenu();
    void OnHideMenu();
    void OnRecent(QAction *pAction);
    void OnShowRecent();

    /// Opens the window an entry of the Windows menu (or a torn-off tab) stands for and
    /// returns it; null when nothing was opened.
    QWidget *OnWindow(QAction *pAction);
    /// Runs a pass over the command port (the argument is not used).
    void OnFakeCommandPort(const QString &sPath);
    /// A plug-in's menu entry was chosen: reports, records and calls it.
    void OnPluginCallback();

    // Filled by the Create, Testing, Help and About handling.
    void OnCreate(QAction *pAction);
    void OnTesting(QAction *pAction);
    void OnHelp(QAction *pAction);
    void OnDocumentation();
    void OnDocumentation(const QString &sID);
    void OnHelpLearningPath();
    void OnHelpLearningMovies();
    void OnHelpQuickStart();
    void OnKalvexCommunityTutorials();
    void OnHelpMovies();
    void OnHelpWhatsNew();
    void OnHelpSupportCenter();
    void OnHelpSubscriptionCenter();
    void OnHelpAgorix();
    void OnHelpForums();
    void OnHelpReport();
    void OnHelpSuggest();
    void OnHelpInsight();
    void OnSysInfo();
    void OnHardwareSupport();
    void OnHelpStore();
    void OnAbout();
    /// Ends the process the way a write through a null pointer does.
    void OnForceCrashFaultrep();
    /// Does nothing.
    void MakeStyle(QString sStyle);

    // Filled by the movie recorder.
    void OnPauseRecording();
    void OnStopRecording();

signals:
    void HotkeysChanged(QString sFunction);

protected:
    void closeEvent(QCloseEvent *pEvent) override;
    void mousePressEvent(QMouseEvent *pEvent) override;
    void mouseReleaseEvent(QMouseEvent *pEvent) override;
    void wheelEvent(QWheelEvent *pEvent) override;
    void keyPressEvent(QKeyEvent *pEvent) override;
    void keyReleaseEvent(QKeyEvent *pEvent) override;
    void tabletEvent(QTabletEvent *pEvent) override;
    bool eventFilter(QObject *pWatched, QEvent *pEvent) override;

private:
    // Steps of the construction.
    void RotateCrashLogs();
    void ChooseDefaultMaterial();
    void InitializePlugins();
    void CreateTabs();
    void InstallServices();
    void RemoveServices();
    /// Deletes the scene, the interface and the preferences and forgets the window; shared
    /// by the destructor and a construction that failed.
    void ReleaseOwned();
    /// Passes the key event to the nodes listening to the kernel's keyboard-event attribute.
    void NotifyKeyboardEvent(int iKind, const QKeyEvent &cEvent);
    /// Hands a mouse button or wheel event on the window to the interface.
    void RouteMouseEvent(QEvent *pEvent, bool bPressed);

    // Hooks: the trays, the Windows menu and the plug-ins' menu entries, the movie recorder.
    void CreateTrays();
    void CreateWindowsMenu();
    void AddPluginMenuEntries();
    void DeleteMovieRecorder();

    // Menus, one function per top menu.
    void CreateFileMenu();
    void CreateEditMenu();
    void CreateCreateMenu();
    void CreateMeshTopMenu();
    void CreateCurvesMenu();
    void CreateDisplayMenu();
    void CreateMapsMenu();
    void CreateRenderMenu();
    void CreateTestingMenu();
    void CreateHelpMenu();
    /// A top menu with tear-off off, its title and the usual connections.
    QMenu *NewTopMenu(const QString &sTitle, bool bConnectTriggered);
    void RunMenuFunction(QAction *pAction, bool bOptions);

    // Members, in the order the window builds them.
    QString m_sWorkingFolder;
    QString m_sStatusText;
    quint64 m_iStatusSerial = 0; ///< counts the status texts shown, so a red one can expire
    GUI::ProgressBar *m_pProgressBar = nullptr;
    kalvex::detail::ElapsedClock m_cInputClock;
    int m_iStartupTime = 0;
    bool m_bExpertMode = false;
    kalvex::detail::CommandPort *m_pCommandPort = nullptr; ///< child of the window
    const kalvex::ClassDesc *m_pScreenSpacePickerClass = nullptr;
    QProcess m_cEncoderProcess;
    kalvex::Preferences *m_pPreferences = nullptr; ///< owned
    /// The self-tests made in test mode, kept so that their menu entries and commands run them.
    QList<kalvex::Node *> m_aSelfTests; ///< owned
    GUI::Interface *m_pInterface = nullptr;       ///< owned
    bool m_bShowMaximized = true;
    bool m_bQuitting = false;
    QList<QWidget *> m_aFrames;
    GUI::TabPanel *m_pTabPanel = nullptr;
    QMap<QString, QPointer<QAction>> m_aMenuEntries;
    QObject *m_pMovieRecorder = nullptr; ///< owned; made by the movie recorder's hooks
    bool m_bSceneCreated = false;

    kalvex::SceneView *m_p3DView = nullptr;
    GUI::UVView *m_pUVView = nullptr;

    // Status bar.
    QLabel *m_pInfoLabel = nullptr;
    QLabel *m_pMemoryLabel = nullptr;
    QStackedWidget *m_pMessageStack = nullptr;
    QLabel *m_pHelpLabel = nullptr;
    QLabel *m_pRecordingLabel = nullptr;
    QPushButton *m_pPauseButton = nullptr;
    QPushButton *m_pStopButton = nullptr;
    QWidget *m_pRecordingControls = nullptr;
    GUI::Alarm *m_pSaveAlarm = nullptr;

    // Menus.
    QMenu *m_pRecentMenu = nullptr;
    QKvMenu *m_pMeshMenu = nullptr;
    QMenu *m_pCurvesMenu = nullptr;
    QMenu *m_pDisplayMenu = nullptr;
    /// The checkable Display entries: smooth shade, wireframe, lighting, show both sides,
    /// grid, meshes, curves, gradient background, full screen, expert mode, flat lighting.
    QList<QPointer<QAction>> m_aCheckEntries;
};

namespace kalvex {

/// Milliseconds on the application clock, started by the main window's constructor.
int ApplicationClock();

/// Saves the scene of the main window given as parameter to "kalvex-crash-recovery-file.kvx"
/// in the temporary folder with the crash-recovery flag set (scene files read it); 0 at once
/// for a null parameter.
int32_t SaveCrashRecoveryFile(void *pParameter);

} // namespace kalvex
