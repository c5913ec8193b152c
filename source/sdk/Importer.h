#pragma once
/// \file Importer.h
/// The base of importers that bring meshes or scenes of other file formats into the scene.

#include "AttributePointer.h"
#include "FileExtension.h"
#include "Node.h"
#include "Scene.h"

#include <QtCore/QString>
#include <QtCore/QVector>

namespace kalvex {

class Mesh;

/// An importer is made for one import, offered the file's suffix in lower case
/// (`IsSupported`) and, when it accepts, asked to `Import` the file. It builds what it reads
/// in a scene of its own (`SceneCreatedByImporter`, usually through `AddMesh`), from which the
/// caller moves the results before deleting the importer; the importer deletes that scene.
/// A descendant that handles one file type overrides `Extension` and `Description`; one that
/// handles several overrides `SupportedExtensions`. The base raises "Pure virtual function %1
/// is not overriden in derived class %2" (code 4) for `Extension`, `Description` and `Import`.
/// Thread-safety: GUI thread only.
class Importer : public virtual Node
{
    KALVEX_DECLARE_CLASS(Importer)

public:
    /// Made through the class registry: a plain importer collects the levels of the built-in
    /// readers.
    Importer();
    /// Deletes the importer's scene, when it made one.
    ~Importer() override;

    virtual QString Extension() const;                                          // slot 16
    virtual QString Description() const;                                        // slot 17
    /// Empty when `Extension` is empty; otherwise one entry of the extension and description.
    virtual QVector<FileExtension> SupportedExtensions() const;                 // slot 18
    /// True when some supported entry has exactly this extension (case-sensitive).
    virtual bool IsSupported(const QString &sSuffix) const;                     // slot 19
    /// Reads the file into the importer's scene.
    virtual void Import(const QString &sFileName, Scene::LoadData &cData);      // slot 20
    /// The importer's scene, made as the preferred scene class at the first call.
    virtual Scene *SceneCreatedByImporter();                                    // slot 21

    /// A new framework geometry named after the mesh, holding the mesh (a framework
    /// subdivision level, which the geometry takes over) as its level, added to the
    /// importer's scene under a new transformation.
    void AddMesh(Mesh *pMesh);

    AttributePointer<Scene> m_pScene{this, QStringLiteral("Scene")};
};

} // namespace kalvex
