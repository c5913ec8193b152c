#pragma once
// The file names under which the paint layers are saved beside the scene.
// Thread-safety: any thread (pure functions).

#include <QtCore/QString>

namespace GUI {

/// The text with every path separator, "..", control character and character reserved in
/// file names replaced by "_", so that a name from a scene stays one file name inside the
/// folder it is saved into.
QString SafeFileNamePart(const QString &sText);

/// The extension of a paint layer's image file: from the pool's name (after its first "."),
/// or from the fifth comma field of a described "<…>" pool name, else from the pool's file
/// name with its last "<…>" part cut (after its last "."), else "tif", or "exr" for a first
/// tile of format 3. "ptex" becomes "tif".
QString LayerTextureExtension(const QString &sPoolName, const QString &sPoolFileName, int iFirstTileFormat);

/// "<material>_<layer>", both made safe, and, when the layer's name holds no ".", a "." and
/// the extension.
QString LayerTextureFileName(const QString &sMaterial, const QString &sLayer, const QString &sPoolName,
                             const QString &sPoolFileName, int iFirstTileFormat);

} // namespace GUI
