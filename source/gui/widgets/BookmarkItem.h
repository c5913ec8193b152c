#pragma once
// A camera bookmark in a tray: a picture of a view and the scene camera it recalls.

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

    BookmarkItem(const QString &sName, const QString &sImagePath, QTemporaryFile *pImageFile,
                 const QString &sCameraName = QString());

    const QString &CameraName() const { return m_sCameraName; }
    void SetCameraName(const QString &sName) { m_sCameraName = sName; }
    /// The camera name is the further text of its tray file line.
    QString Extra() const override { return m_sCameraName; }
    void SetExtra(const QString &sExtra) override { m_sCameraName = sExtra; }

private:
    QString m_sCameraName;
};

/// A new picture file of a bookmark in the system's temporary folder
/// ("KalvexBookmarkItemXXXXXX.png") holding the bytes, closed; null when it cannot be
/// written. The file goes with the object.
std::unique_ptr<QTemporaryFile> NewBookmarkPicture(const QByteArray &aBytes);

} // namespace GUI
