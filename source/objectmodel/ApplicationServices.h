#pragma once
// The application-core services that the mesh and preference code call: message boxes (also
// the one-time box), the status bar, the progress bar, the log, the start-up modes and the
// language lists. One narrow interface, so that these callers are built and tested before
// the main window exists: the code calls `ApplicationServices::Current()`, the application
// core installs its implementation once it exists, and tests install a recording one.
// Until something is installed the built-in services answer: boxes (also the one-time box,
// remembered in the preferences) and progress go through the kernel (a box is a log line
// when nothing may block), the status bar does not exist, and the modes come from the
// start-up switches.
// Declared here, below every folder that calls it; the built-in services are the application
// core's (app/ApplicationServices.cpp).
// Thread-safety: GUI thread only.

#include "Kernel.h"

#include <QtCore/QMap>
#include <QtCore/QString>

#include <cstdint>

class QWidget;

namespace kalvex::detail {

/// The start-up modes of the command line that the mesh and preference code asks about.
enum class RunMode
{
    Benchmark,     ///< `benchmark`: a script is played back
    SaveBenchmark, ///< `savebenchmark`: a benchmark script is recorded
    SaveTest,      ///< `savetest`: a test script is recorded
    MapExtraction, ///< `mapextraction`: settings are neither read nor written
    SoftBrush,     ///< `softbrush`: the extra soft brushes exist
    Test,          ///< `test`: the application runs in test mode
    Capture3DView  ///< `capture3dview`: screenshots read the window's pixels
};

class ApplicationServices
{
public:
    virtual ~ApplicationServices();

    /// A modal box over the main window (buttons and default button as Qt's standard
    /// buttons, 0 and 0 for a single Ok); returns the button chosen.
    virtual int MessageBox(Kernel::MessageBoxType eType, const QString &sTitle, const QString &sText, int iButtons = 0,
                           int iDefaultButton = 0);
    /// A single-Ok box whose detail text (a list too long for the message) the user can expand.
    virtual int DetailedMessageBox(Kernel::MessageBoxType eType, const QString &sTitle, const QString &sText,
                                   const QString &sDetails);
    /// A box that the user can suppress for good ("Do not show this again").
    virtual void OneTimeMessageBox(Kernel::MessageBoxType eType, const QString &sTitle, const QString &sText);
    /// The status bar text; type 2 shows it on a red background, 0 normally.
    virtual void SetStatus(const QString &sText, int iType);
    /// The text the status bar shows now; empty without a window.
    virtual QString StatusText() const;
    /// Starts the progress bar with a title, a total and the step between repaints.
    virtual void ProgressStart(const QString &sText, int64_t iTotal, int64_t iStep);
    /// Adds one step.
    virtual void ProgressAdd();
    virtual void ProgressSet(int64_t iValue);
    virtual void ProgressEnd();
    /// Ends the wait cursor; the built-in services show none.
    virtual void WaitCursorEnd();
    virtual void Log(const QString &sText);
    virtual bool IsModeOn(RunMode eMode) const;
    /// Kind 0 interface, 1 help, 2 locales: display text → language code; with bAutomatic
    /// also "Auto detected" → "<detect>".
    virtual QMap<QString, QString> LanguageList(int iKind, bool bAutomatic) const;
    /// Switches the user interface to the language code ("<detect>": the system's); the
    /// built-in services have no translations to switch.
    virtual void SetInterfaceLanguage(const QString &sCode);
    /// The help address of a topic from the help preferences, telling the user when the help
    /// cannot be found (then empty); the built-in services ask the main window's help system.
    virtual QString HelpUrl(const QString &sTopic);
    /// The first panel of the main window's panel list (a frame whose tab panel is named
    /// "tab"); null without a main window or panels, as in the built-in services.
    virtual QWidget *FirstPanel() const;

    /// The installed services, or the built-in ones.
    static ApplicationServices &Current();
    /// Makes the object current (null: the built-in services again) and returns the
    /// previously installed one. The object must outlive its installation.
    static ApplicationServices *Install(ApplicationServices *pServices);
};

} // namespace kalvex::detail
