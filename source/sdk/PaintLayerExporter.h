#pragma once
/// \file PaintLayerExporter.h
/// The base of writers of one paint layer to an image file.

#include "FileExtension.h"
#include "Node.h"

#include <QtCore/QList>
#include <QtCore/QString>

namespace kalvex {

class Mesh;
class TexturePool;

/// A writer of one paint layer in one or more image file types. The layer panels walk the
/// registered descendants for the file types they offer. Both operations raise "Pure
/// virtual function %1 is not overriden in derived class %2" here.
/// Thread-safety: GUI thread only.
class PaintLayerExporter : public virtual Node
{
    KALVEX_DECLARE_CLASS(PaintLayerExporter)

public:
    PaintLayerExporter();
    ~PaintLayerExporter() override;

    /// The file types written, in the order the panels offer them.
    virtual QList<FileExtension> SupportedExtensions();                                                   // slot 16
    /// Writes the paint layer of the mesh to the file, in the type at that index of
    /// `SupportedExtensions`.
    virtual void Export(const QString &sFileName, int iFileType, const Mesh *pMesh, TexturePool *pLayer); // slot 17
};

} // namespace kalvex
