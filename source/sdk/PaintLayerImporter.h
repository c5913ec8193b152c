#pragma once
/// \file PaintLayerImporter.h
/// The base of readers that fill a paint layer from an image file.

#include "FileExtension.h"
#include "Node.h"

#include <QtCore/QList>
#include <QtCore/QString>

namespace kalvex {

class Mesh;
class TexturePool;

/// A reader of one or more image file types into one paint layer. The layer panels walk the
/// registered descendants for the file types they offer. Both operations raise "Pure
/// virtual function %1 is not overriden in derived class %2" here.
/// Thread-safety: GUI thread only.
class PaintLayerImporter : public virtual Node
{
    KALVEX_DECLARE_CLASS(PaintLayerImporter)

public:
    PaintLayerImporter();
    ~PaintLayerImporter() override;

    /// The file types read, in the order the panels offer them.
    virtual QList<FileExtension> SupportedExtensions();                                            // slot 16
    /// Reads the file, of the type at that index of `SupportedExtensions`, into the paint
    /// layer of the mesh (the active level of the active geometry).
    virtual void Import(const QString &sFileName, int iFileType, Mesh *pMesh, TexturePool *pLayer); // slot 17
};

} // namespace kalvex
