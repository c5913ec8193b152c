#pragma once
// The per-face paint layer exporter of the program: it names the per-face formats so that
// meshes painted per face get new paint layers, and writes no file.

#include "ClassDesc.h"
#include "PaintLayerExporter.h"

namespace kalvex {

/// Offers four per-face formats ("ptx" files of 8, 16, 16 floating-point and 32 floating-point
/// bits); `Export` raises an `Error` of code 4, since per-face export is not available.
/// Thread-safety: GUI thread only.
class PtexPaintExporter : public PaintLayerExporter
{
    KALVEX_DECLARE_CLASS(PtexPaintExporter)

public:
    PtexPaintExporter();
    ~PtexPaintExporter() override;

    QList<FileExtension> SupportedExtensions() override;
    void Export(const QString &sFileName, int iFileType, const Mesh *pMesh, TexturePool *pLayer) override;
};

} // namespace kalvex
