#pragma once
// A camera bookmark in a tray: a picture of a view and the scene camera it recalls. Its state
// lives in "<data>/Presets/cameras/<name>": the camera's, its placement's, its image plane's
// and its stencil's attributes.

#include "gui/widgets/TrayItem.h"

#include <QtCore/QByteArray>

#include <memory>

namespace GUI {

/// A scene item from its creation; its label stays empty.
/// Thread-safety: GUI thread only.
class BookmarkItem : public TrayItem
{
public:
    /// The kind text of camera bookmarks.
    static const QString &s_sType;

    /// Whether making the item writes the active camera into its folder ("Add Camera
    /// Bookmark"), or only names a folder written before (the scene loader, a moved button).
    enum class Making
    {
        Capture,
        Recreate
    };

    BookmarkItem(const QString &sName, const QString &sImagePath, QTemporaryFile *pImageFile,
                 const QString &sCameraName = QString(), Making eMaking = Making::Recreate);

    const QString &CameraName() const { return m_sCameraName; }
    void SetCameraName(const QString &sName) { m_sCameraName = sName; }
    /// The bookmark's own name; it names the folder and its files.
    const QString &BookmarkName() const { return m_sBookmarkName; }
    /// The camera name is the further text of its tray file line.
    QString Extra() const override { return m_sCameraName; }
    void SetExtra(const QString &sExtra) override { m_sCameraName = sExtra; }

    /// Restores the bookmark into the camera of its name (the last of that name), or, when
    /// none is left and the user agrees, into the active camera; makes it active and redraws.
    void Activate() override;

private:
    QString Folder() const;
    void Capture();

    QString m_sCameraName;
    QString m_sBookmarkName;
};

/// A new picture file of a bookmark in the system's temporary folder
/// ("KalvexBookmarkItemXXXXXX.png") holding the bytes, closed; null when it cannot be
/// written. The file goes with the object.
std::unique_ptr<QTemporaryFile> NewBookmarkPicture(const QByteArray &aBytes);

} // namespace GUI
