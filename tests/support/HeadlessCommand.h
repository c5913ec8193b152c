#pragma once
// The start every headless command of the build shares: no dialog ever shown, a documents
// folder of its own, the preferences, the plug-ins loaded through the plug-in loader from the
// folder beside the program (or the build's), and a default scene with the input file imported.

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QTemporaryDir>

namespace kalvex {
class XGeometry;
class XScene;
} // namespace kalvex

namespace kalvex::test {

/// Writes "<name>: <line>" to standard error; returns the exit code 1.
int Fail(const char *pName, const QString &sLine);

/// One run of a headless command. Errors inside the run are `Error`s raised with `Raise`; the
/// program turns them into its one line on standard error with `Fail`.
/// Thread-safety: the GUI thread of the program only.
class HeadlessCommand
{
public:
    /// pName starts every error line ("kalvex-paint: ...").
    explicit HeadlessCommand(const char *pName);
    /// The scene is no longer current and is deleted.
    ~HeadlessCommand();
    HeadlessCommand(const HeadlessCommand &) = delete;
    HeadlessCommand &operator=(const HeadlessCommand &) = delete;

    /// Writes "<name>: <line>" to standard error; returns the exit code 1.
    int Fail(const QString &sLine) const { return test::Fail(m_pName, sLine); }
    /// Loads and initialises the plug-ins of the folder beside the program, or of sBuildFolder
    /// when the first required one is not there; the text of what failed, empty on success.
    QString LoadPlugins(const QString &sBuildFolder, const QStringList &aRequired);
    /// Loads and initialises every plug-in of the folder, once each of aRequired is there;
    /// the text of what failed, empty on success.
    QString LoadPluginsFromFolder(const QString &sFolder, const QStringList &aRequired);
    /// Makes a default scene current (default material and cameras) and imports the file into
    /// it; raises when the file gives no geometry.
    XGeometry *ImportScene(const QString &sFile);
    XScene *Scene() const { return m_pScene; }

private:
    const char *m_pName;
    QTemporaryDir m_cDocuments;
    XScene *m_pScene = nullptr;
};

/// Raises an `Error` with the text, for the run's one error line.
[[noreturn]] void Raise(const QString &sText);

/// The value of "--threads": a count the OpenMP run time can start (1 to 1024); false with the
/// error text otherwise.
bool ParseThreadCount(const QString &sCount, int &outThreads, QString &outError);

} // namespace kalvex::test
