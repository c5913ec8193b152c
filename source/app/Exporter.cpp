/*
 * Base behaviour for file writers: a derived class that supplies an extension and a description
 * gets the list and the lookup from them, while the remaining operations end in ThrowNotOverridden
 * until they are overridden.
 */
#include "Exporter.h"

#include "app/FileTypeList.h"

namespace kalvex {

Exporter::Exporter()
{
    LoadTemplate(QString(), false);
}

Exporter::~Exporter() = default;

QString Exporter::Extension()
{
    ThrowNotOverridden("kalvex::Exporter::Extension");
}

QString Exporter::Description()
{
    ThrowNotOverridden("kalvex::Exporter::Description");
}

QList<FileExtension> Exporter::SupportedExtensions()
{
    // The description is asked for only with a non-empty extension, so an empty one avoids the
    // call.
    const QString sExtension = Extension();
    return detail::SingleFileTypeList(sExtension, sExtension.isEmpty() ? QString() : Description());
}

bool Exporter::IsSupported(const QString &sExtension)
{
    return detail::ListsExtension(SupportedExtensions(), sExtension);
}

void Exporter::Export(const QString &, const QString &)
{
    ThrowNotOverridden("kalvex::Exporter::Export");
}

void Exporter::SetMeshCount(unsigned)
{
    ThrowNotOverridden("kalvex::Exporter::SetMeshCount");
}

void Exporter::SetMesh(unsigned, const Mesh *)
{
    ThrowNotOverridden("kalvex::Exporter::SetMesh");
}

} // namespace kalvex
