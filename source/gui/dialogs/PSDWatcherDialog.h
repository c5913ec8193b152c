#pragma once
// The small window that stays open while a view document is painted in an outside editor:
// it watches the file and brings the painting back on request.

#include <QtCore/QString>
#include <QtWidgets/QDialog>

#include <functional>

class QFileSystemWatcher;
class QLabel;

namespace GUI {

/// A modeless dialog for one file: its label tells when the file was last changed on disk,
/// its "Re-Import %1" button calls the reload callback with the file name. Closing it
/// destroys it. Editors often save by replacing the file, so the watch is renewed after
/// each change.
/// Thread-safety: GUI thread only.
class PSDWatcherDialog : public QDialog
{
public:
    using ReloadCallback = std::function<void(const QString &)>;

    /// The text, when not empty, replaces the default explanation.
    PSDWatcherDialog(QWidget *pParent, const QString &sFile, const QString &sText);
    ~PSDWatcherDialog() override;

    void SetReloadCallback(ReloadCallback fReload) { m_fReload = std::move(fReload); }
    const QString &FileName() const { return m_sFile; }
    /// Calls the reload callback, as the button does.
    void Reload();

private:
    void OnFileChanged();

    QString m_sFile;
    ReloadCallback m_fReload;
    QFileSystemWatcher *m_pWatcher = nullptr; ///< owned by the dialog
    QLabel *m_pStatus = nullptr;
};

} // namespace GUI
