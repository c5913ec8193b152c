#pragma once
// The running instance's end of the command port: it watches the port file and asks the
// artist about every request addressed to this process.

#include <QtCore/QObject>
#include <QtCore/QString>

class QFileSystemWatcher;
class QWidget;

namespace kalvex::detail {

/// Made by the main window with the temporary folder: empties the port file (creating the
/// folder and the file when missing) and watches it. Each change runs a pass: this
/// process's requests are taken out of the file under the port's lock (the other lines are
/// written back), and only then is the artist asked about each, in order, with the window
/// raised. A change noticed while a pass is asking queues one more pass for when it is done,
/// so no request is shown twice. A port that exists but cannot be read, or cannot be
/// rewritten, gives a critical box and clears the held mouse-button flag; the file then
/// keeps its content and its requests wait for a later pass.
/// Thread-safety: GUI thread only.
class CommandPort : public QObject
{
public:
    CommandPort(const QString &sTemporaryFolder, QWidget *pWindow, long long iProcessID, QObject *pParent = nullptr);
    ~CommandPort() override;

    const QString &Path() const { return m_sPath; }
    QFileSystemWatcher *Watcher() const { return m_pWatcher; }

    /// Runs a pass now, or queues one when a pass is asking.
    void Pass();

private:
    void RunPasses();
    /// Watches the port again after it was re-created or replaced.
    void Watch();
    void ReportFailure(const QString &sText);

    QString m_sFolder;
    QString m_sPath;
    QWidget *m_pWindow;
    long long m_iProcessID;
    QFileSystemWatcher *m_pWatcher;
    bool m_bAsking = false;
    bool m_bPassQueued = false;
};

} // namespace kalvex::detail
