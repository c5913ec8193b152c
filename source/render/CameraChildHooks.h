#pragma once
// What a camera needs of its image plane, whose class is built later: the file of the image
// it shows and loading a new one. The classes "Stencil" and "ImagePlane" are found through the
// registry by name; until they are registered a camera has neither child, and while these
// pointers are unset an image plane shows no file and loads none.
// Thread-safety: set during start-up, read on the GUI thread.

#include <QtCore/QString>

namespace kalvex {
class TreeNode;
}

namespace kalvex::detail {

struct CameraChildHooks
{
    /// The file name of the image that the image plane shows.
    QString (*m_pImagePlaneFile)(const TreeNode &cImagePlane) = nullptr;
    /// Loads the image file into the image plane.
    void (*m_pLoadImagePlane)(TreeNode &cImagePlane, const QString &sFile) = nullptr;
};

extern constinit CameraChildHooks s_cCameraChildHooks;

} // namespace kalvex::detail
