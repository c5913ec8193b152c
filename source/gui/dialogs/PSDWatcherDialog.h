#pragma once
// The small window that stays open while an exported layered document is painted in an
// outside editor: it watches the file and hands it back for re-import on request.

#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <QtWidgets/QDialog>

#include <functional>

class QFileSystemWatcher;
class QLabel;
class QPushButton;

namespace GUI {

/// A modeless tool window for one file. It says what it is watching, tells when the file
/// changed on disk (only a new modification time counts) and then enables "Re-Import %1",
/// which emits `ReloadRequested`(path, data) and calls the reload callback with the same
/// two texts. Editors that save by replacing the file are followed: a file that vanishes is
/// given a second to come back before the window destroys itself. "Close" destroys it too;
/// every destruction is deferred, so no slot of it runs on a deleted window.
/// A re-import that fails with an `Error` is reported and changes nothing in the window.
/// Thread-safety: GUI thread only.
class PSDWatcherDialog : public QDialog
{
    Q_OBJECT

public:
    using ReloadCallback = std::function<void(const QString &sPath, const QString &sData)>;

    /// The data text is handed back unchanged on re-import (a channel's name, or empty).
    PSDWatcherDialog(QWidget *pParent, const QString &sPath, const QString &sData);
    ~PSDWatcherDialog() override;

    void SetReloadCallback(ReloadCallback fReload) { m_fReload = std::move(fReload); }
    const QString &FileName() const { return m_sPath; }
    const QString &Data() const { return m_sData; }

signals:
    void ReloadRequested(const QString &path, const QString &data);

public slots:
    void OnReload();
    void OnPSDChange();
    void OnFileDoubleCheck();
    void OnSelfDestruct();

private:
    void ShowChanged(const QString &sName);
    /// The file's name without its folders, as every text shows it.
    QString Name() const;

    QLabel *m_pMessage = nullptr;
    QPushButton *m_pReimport = nullptr;
    QPushButton *m_pClose = nullptr;
    QFileSystemWatcher *m_pWatcher = nullptr; ///< a Qt child of the window
    QString m_sPath;
    QString m_sData;
    QDateTime m_cLastModified;
    bool m_bReimported = false;
    ReloadCallback m_fReload;
};

} // namespace GUI
