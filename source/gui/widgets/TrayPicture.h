#pragma once
// The picture a tray button shows for an item's image file.

#include <QtGui/QIcon>

namespace kalvex {
class Image;
}

namespace GUI {

/// What the image path gives a button.
struct TrayThumbnail
{
    enum class Source
    {
        None, ///< no picture: a type without thumbnails, or a file that cannot be read
        File, ///< the file itself (which may change: its button renews its tool tip with the hotkeys)
        Image ///< a picture made from the image's samples
    };
    QIcon m_cIcon;
    Source m_eSource = Source::None;
};

/// EXR, TIFF and Targa files are read through the registered image and shown opaque, 64
/// pixels wide; a vector displacement stamp (".VDM." or "_vdm" in the path) is shown
/// normalised on its green channel, or in test mode as its shaded preview. JPEG, PNG and BMP
/// files, paths without a suffix (the empty path: an empty icon) and the preset and bookmark
/// pictures (".falloff", ".material", ".camera", ".lighting") are the file itself. Any other
/// type, or a file that cannot be read, gives none.
TrayThumbnail TrayPicture(const QString &sImageFile);

/// Spreads the green channel's range over 0 to 1 in red, green and blue, as the thumbnail of a
/// vector displacement stamp shows it; a flat green channel leaves them 0 rather than dividing
/// by nothing. Alpha stays.
void NormaliseOnGreen(kalvex::Image &cImage);

} // namespace GUI
