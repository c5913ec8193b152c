#include "PaintLayerExporter.h"

namespace kalvex {

PaintLayerExporter::PaintLayerExporter()
{
    LoadTemplate(QString(), false);
}

PaintLayerExporter::~PaintLayerExporter() = default;

QList<FileExtension> PaintLayerExporter::SupportedExtensions()
{
    ThrowNotOverridden("kalvex::PaintLayerExporter::SupportedExtensions");
}

void PaintLayerExporter::Export(const QString &, int, const Mesh *, TexturePool *)
{
    ThrowNotOverridden("kalvex::PaintLayerExporter::Export");
}

} // namespace kalvex
