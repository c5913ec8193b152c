#pragma once
// One scanned image, handed from the folder-scan thread to the image browser.

#include <QtCore/QMetaType>
#include <QtCore/QString>
#include <QtGui/QImage>

#include <cstdint>

namespace GUI {

/// A record has exactly one owner: the thread makes it and gives it away with the event or
/// signal that carries it; the receiver deletes it once it has taken the thumbnail.
struct ImgInfo
{
    ImgInfo() = default;
    ~ImgInfo() { delete thumbnail; }
    ImgInfo(const ImgInfo &) = delete;
    ImgInfo &operator=(const ImgInfo &) = delete;

    QString path{QLatin1String("")}; ///< absolute path of the image file
    int32_t depth = 0;               ///< bits per pixel of the image; 0 from a cached thumbnail
    int32_t width = 0;               ///< width of the image (not of the thumbnail); 0 from the cache
    int32_t height = 0;              ///< height of the image; 0 from the cache
    QImage *thumbnail = nullptr;     ///< owned; set in every record handed out
    /// The number of the scan that made the record (`ImgDirThread::scan`): a receiver drops
    /// records of an older scan, which belong to a folder no longer shown.
    uint64_t scan = 0;
};

} // namespace GUI

Q_DECLARE_METATYPE(GUI::ImgInfo *)
