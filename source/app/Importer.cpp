/*
 * Base behaviour of file importers. Extension, Description and Import throw unless a derived class
 * overrides them, while the list of supported types and the suffix test are built on the first
 * two. Imported meshes are gathered in one scene, which is made on first demand and belongs to the
 * importer.
 */
#include "Importer.h"

#include "Error.h"
#include "Geometry.h"
#include "Kernel.h"
#include "Mesh.h"
#include "Transformation.h"
#include "app/FileTypeList.h"
#include "mesh/XGeometry.h"
#include "subdivision/XSubdivisionLevel.h"

#include <memory>

namespace kalvex {

Importer::Importer() = default;

// Clears the attribute before deleting the scene, so that it never refers to a deleted node.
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
    // Description is not asked when the extension is empty, so such an importer need not override
    // it.
    return detail::SingleFileTypeList(sExtension, sExtension.isEmpty() ? QString() : Description());
}

bool Importer::IsSupported(const QString &sSuffix) const
{
    return detail::ListsExtension(SupportedExtensions(), sSuffix);
}

void Importer::Import(const QString &, Scene::LoadData &)
{
    ThrowNotOverridden("kalvex::Importer::Import");
}

Scene *Importer::SceneCreatedByImporter()
{
    if (!m_pScene.Value())
    {
        // The smart pointer deletes the node if it turns out not to be a scene; ownership passes
        // on only after the cast has succeeded.
        std::unique_ptr<Node> pNode(Kernel()->CreateClassInstance(Scene::StaticClass()));
        auto *pScene = dynamic_cast<Scene *>(pNode.get());
        if (!pScene)
            throw new Error(QStringLiteral("No scene could be made for the imported meshes"), Error::ecGeneral,
                            "kalvex::Importer::SceneCreatedByImporter", __FILE__, __LINE__);
        pNode.release();
        m_pScene.SetValue(pScene, Attribute::tfSilent);
    }
    return m_pScene.Value();
}

void Importer::AddMesh(Mesh *pMesh)
{
    // A null mesh or one of another class is ignored without a report.
    auto *pLevel = dynamic_cast<XSubdivisionLevel *>(pMesh);
    if (!pLevel)
        return;
    auto *pGeometry = new XGeometry();
    // The level's own name, without the level index and face count it shows.
    pGeometry->SetName(pLevel->Name(Node::StaticClass()));
    pGeometry->AddLevel(pLevel, false);
    // Makes sure the geometry has an active level before it enters the scene.
    if (!pGeometry->GetActiveLevel())
        pGeometry->SetActiveLevel(pLevel);
    SceneCreatedByImporter()->AddGeometry(pGeometry, nullptr);
}

} // namespace kalvex
