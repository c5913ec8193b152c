#include "PaintLayerImporter.h"

namespace kalvex {

PaintLayerImporter::PaintLayerImporter()
{
    LoadTemplate(QString(), false);
}

PaintLayerImporter::~PaintLayerImporter() = default;

QList<FileExtension> PaintLayerImporter::SupportedExtensions()
{
    ThrowNotOverridden("kalvex::PaintLayerImporter::SupportedExtensions");
}

void PaintLayerImporter::Import(const QString &, int, Mesh *, TexturePool *)
{
    ThrowNotOverridden("kalvex::PaintLayerImporter::Import");
}

} // namespace kalvex
