#pragma once
// The viewer's scene: the plug-ins, preferences and default scene of a program start, and one
// OBJ file imported into it through the scene's import, with the perspective camera focused on it.

#include "AxisAlignedBoundingBox.h"

#include <QtCore/QRectF>
#include <QtCore/QString>
#include <QtCore/QTemporaryDir>

#include <memory>

namespace kalvex {
class XCamera;
class XScene;
} // namespace kalvex

namespace kalvex::test {

class ViewerScene
{
public:
    /// Null, with the reason, when the plug-ins cannot be loaded or the file holds no mesh.
    static std::unique_ptr<ViewerScene> Open(const QString &sFile, QString &outError);
    ~ViewerScene();

    XCamera *Camera() const { return m_pCamera; }
    /// The imported geometry's bounding box projected through the camera: the window box
    /// of its eight corners, pixels with y from the top, for a view of that size.
    QRectF WindowBox(int iWidth, int iHeight) const;

private:
    ViewerScene() = default;

    QTemporaryDir m_cDocuments;
    XScene *m_pScene = nullptr;
    XCamera *m_pCamera = nullptr;
    AxisAlignedBoundingBox m_cBox;
};

} // namespace kalvex::test
