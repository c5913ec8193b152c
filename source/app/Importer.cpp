#include "Importer.h"

#include "Geometry.h"
#include "Kernel.h"
#include "Mesh.h"
#include "Transformation.h"
#include "mesh/XGeometry.h"
#include "subdivision/XSubdivisionLevel.h"

namespace kalvex {

Importer::Importer() = default;

Importer::~Importer()
{
    Scene *pScene = m_pScene.Value();
    m_pScene.SetValue(nullptr, Attribute::tfSilent);
    delete pScene;
}

QString Importer::Extension() const
{
    ThrowNotOverridden("kalvex::Importer::Extension");
}

QString Importer::Description() const
{
    ThrowNotOverridden("kalvex::Importer::Description");
}

QVector<FileExtension> Importer::SupportedExtensions() const
{
    const QString sExtension = Extension();
    if (sExtension.isEmpty())
        return {};
    return {FileExtension(sExtension, Description(), FileExtension::Flags(8))};
}

bool Importer::IsSupported(const QString &sSuffix) const
{
    const QVector<FileExtension> aExtensions = SupportedExtensions();
    for (const FileExtension &cExtension : aExtensions)
        if (cExtension.Extension() == sSuffix)
            return true;
    return false;
}

void Importer::Import(const QString &, Scene::LoadData &)
{
    ThrowNotOverridden("kalvex::Importer::Import");
}

Scene *Importer::SceneCreatedByImporter()
{
    if (!m_pScene.Value())
        m_pScene.SetValue(dynamic_cast<Scene *>(Kernel()->CreateClassInstance(Scene::StaticClass())),
                          Attribute::tfSilent);
    return m_pScene.Value();
}

void Importer::AddMesh(Mesh *pMesh)
{
    auto *pLevel = dynamic_cast<XSubdivisionLevel *>(pMesh);
    if (!pLevel)
        return;
    auto *pGeometry = new XGeometry();
    pGeometry->SetName(pLevel->Name());
    pGeometry->AddLevel(pLevel, false);
    if (!pGeometry->GetActiveLevel())
        pGeometry->SetActiveLevel(pLevel);
    SceneCreatedByImporter()->AddGeometry(pGeometry, nullptr);
}

} // namespace kalvex
