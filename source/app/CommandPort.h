#pragma once
// The running instance's end of the command port: it watches the port file and asks the
// artist about every request addressed to this process.

#include <QtCore/QObject>
#include <QtCore/QString>

class QFileSystemWatcher;
class QWidget;

namespace kalvex::detail {

/// True for the suffixes a received file may have: the scene, OBJ, binary object and
/// hand-over formats, and those of every registered importer, in any case.
bool IsReceivableSuffix(const QString &sSuffix);

/// Why a received request's file is not imported: its path is not absolute, or it is not an
/// existing regular file with a receivable suffix. Empty when it is fit.
QString ReceivedFileProblem(const QString &sPath);

/// Made by the main window with the temporary folder: empties the port file (creating the
/// folder and the file when missing) and watches it. Each change runs a pass: this
/// process's requests are taken out of the file under the port's lock (the other lines are
/// written back), and only then is the artist asked about each, in order, with the window
/// raised. A change noticed while a pass is asking queues one more pass for when it is done,
/// so no request is shown twice. A port that exists but cannot be read, or cannot be
/// rewritten, gives a critical box and clears the held mouse-button flag; the file then
/// keeps its content and its requests wait for a later pass. A temporary folder that another
/// user owns or may write turns the port off (logged): such a port could be replaced. A
/// request whose file is not fit (`ReceivedFileProblem`) is refused with a log line.
/// Thread-safety: GUI thread only.
class CommandPort : public QObject
{
public:
    CommandPort(const QString &sTemporaryFolder, QWidget *pWindow, long long iProcessID, QObject *pParent = nullptr);
    ~CommandPort() override;

    const QString &Path() const { return m_sPath; }
    QFileSystemWatcher *Watcher() const { return m_pWatcher; }
    bool IsOff() const { return m_bOff; }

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
    bool m_bOff = false;
};

} // namespace kalvex::detail
