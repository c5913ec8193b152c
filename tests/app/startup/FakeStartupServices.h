#pragma once
// Start-up services for in-process runs of the start-up entry: the graphics probe, the
// checks, the main window (a plain window with one dock, so that its layout has something to
// keep), the event loop and the window's deletion answer as the test sets them; file opening,
// script playing and the report window are recorded. Installed for the fixture's lifetime,
// together with a documents folder, a settings folder and an application resources file of
// the test's own.

#include "app/StartupServices.h"
#include "support/LogCapture.h"

#include <QtCore/QSize>
#include <QtCore/QStringList>
#include <QtCore/QTemporaryDir>

#include <functional>
#include <vector>

namespace kalvex::test {

class FakeStartupServices : public detail::StartupServices
{
public:
    bool HasOpenGL() override { return m_bOpenGL; }
    bool RunStartupChecks() override { return m_bChecksPass; }
    QMainWindow *CreateMainWindow() override;
    QWidget *View3D(QMainWindow *pWindow) override;
    void ClearHeldButtons() override { ++m_iHeldButtonClears; }
    void OpenFile(const QString &sFile) override;
    QString PlayScript(const QString &sFile) override;
    QString BenchmarkReport(QMainWindow *pWindow, const QString &sResult, bool bShow) override;
    bool AskText(const QString &sTitle, const QString &sLabel, QString &outText) override;
    int RunEventLoop() override;
    void DeleteMainWindow(QMainWindow *pWindow) override;
    QString SettingsFolder() override { return m_cSettings.path(); }

    // What the services answer.
    bool m_bOpenGL = true;
    bool m_bChecksPass = true;
    std::function<void()> m_fWindowThrows;    ///< called before the window is made
    std::function<int(QMainWindow &)> m_fLoop; ///< the event loop; default: returns 0
    bool m_bDeleteThrows = false;
    QStringList m_aAnswers;                    ///< answers of AskText, in order; "<cancel>" cancels

    // What they were asked.
    int m_iHeldButtonClears = 0;
    int m_iWindowsMade = 0;
    bool m_bLoopRan = false;
    QStringList m_aOpened;
    QStringList m_aScripts;
    QString m_sReportResult;
    bool m_bReportShown = false;
    QSize m_cViewSize;
    bool m_bWindowDeleted = false;
    QByteArray m_aStateAtLoop; ///< the window's layout when the loop began

    QTemporaryDir m_cSettings;

private:
    QMainWindow *m_pWindow = nullptr;
};

/// Installs the services, points the documents folder into a temporary folder and runs the
/// start-up entry with a command line; the log of the run is kept.
class StartupRun
{
public:
    StartupRun();
    ~StartupRun();
    StartupRun(const StartupRun &) = delete;
    StartupRun &operator=(const StartupRun &) = delete;

    /// Runs `KalVexMain` with "test_startup" and the arguments; returns its result.
    int Run(const QStringList &aArguments);
    QString Log() const { return m_cLog.Text(); }
    /// The temporary folder the run settled on.
    QString TempFolder() const;

    FakeStartupServices m_cServices;
    QTemporaryDir m_cDocuments;

private:
    LogCapture m_cLog;
    detail::StartupServices *m_pPrevious;
    QString m_sPreviousDocuments;
    QString m_sPreviousFolder;
};

} // namespace kalvex::test
