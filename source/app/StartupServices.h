#pragma once
// What the start-up entry asks of parts it does not own: the graphics probe, the start-up
// checks and translators, the main window and its 3D view, the interaction controller's file
// opening and held buttons, the script player, the benchmark report window, text questions
// and the event loop. One narrow interface, so that start-up is tested in-process with each
// of them replaced, and so that each owner fills its part where the least form stands.
// The built-in services are those of the running program.
// Thread-safety: GUI thread only.

#include <QtCore/QString>

class QMainWindow;
class QWidget;

namespace kalvex::detail {

/// A text of start-up, translated in the main window's context "Kalvex".
QString StartupText(const char *pText);

class StartupServices
{
public:
    virtual ~StartupServices();

    /// Whether an OpenGL compatibility context can be made.
    virtual bool HasOpenGL();
    /// The processor and graphics-driver checks; false ends start-up.
    virtual bool RunStartupChecks();
    /// Installs the translators; a pseudo-translation of the length (1 to 64) with the
    /// character (empty: the default ones) when no translation loads and iPseudoLength > 0.
    virtual void LoadTranslators(int iPseudoLength, const QString &sPseudoCharacter);
    /// The main window; throws `Error` when it cannot be built.
    virtual QMainWindow *CreateMainWindow();
    virtual void UpdateWindowTitle(QMainWindow *pWindow);
    /// The 3D view of the window, null when it has none.
    virtual QWidget *View3D(QMainWindow *pWindow);
    /// Clears the interaction controller's held mouse buttons.
    virtual void ClearHeldButtons();
    /// Opens the file (or the blank-joined start-up files) as the scene, through the
    /// interaction controller, and redraws the 3D view. Throws `Error`.
    virtual void OpenFile(const QString &sFile);
    /// Plays the script and returns its performance result. Throws `Error`.
    virtual QString PlayScript(const QString &sFile);
    /// Makes the report window "benchmark" over the window with the result, shows it modally
    /// when bShow, and returns its report text.
    virtual QString BenchmarkReport(QMainWindow *pWindow, const QString &sResult, bool bShow);
    /// Asks for a line of text; false when cancelled (or nobody can answer).
    virtual bool AskText(const QString &sTitle, const QString &sLabel, QString &outText);
    /// Runs the event loop and returns its result.
    virtual int RunEventLoop();
    /// Deletes the main window.
    virtual void DeleteMainWindow(QMainWindow *pWindow);
    /// The preferences' settings folder, which holds "ui.sav"; empty without preferences.
    virtual QString SettingsFolder();

    /// The installed services, or the built-in ones.
    static StartupServices &Current();
    /// Makes the object current (null: the built-in services again) and returns the
    /// previously installed one. The object must outlive its installation.
    static StartupServices *Install(StartupServices *pServices);
};

} // namespace kalvex::detail
