#pragma once
// The state of one import of an interchange file.

#include "CameraImporter.h"
#include "CameraNodeImporter.h"
#include "JointImporter.h"
#include "MaterialImporter.h"
#include "MeshImporter.h"
#include "MeshNodeImporter.h"
#include "SelectionSetImporter.h"
#include "ShapeImporter.h"
#include "SkeletonNodeImporter.h"
#include "SkinImporter.h"

#include "Scene.h"

#include <QtCore/QString>

#include <map>
#include <memory>

namespace pqxsdk_2012_0 {
class KPqxScene;
}

namespace kalvex {

class Bone;
class Mesh;
class Transformation;

/// One import run: the application scene it fills, the SDK scene read from the file, the
/// problems flag, the load data of the scene load (null when the import runs outside one), the
/// source's axis, whether joints are imported, and the object importers: one per SDK object,
/// made on first use, owned here and kept for the run, so that every object is converted at
/// most once whoever asks for it first. Thread-safety: GUI thread only.
class PqxImportData
{
public:
    /// Reads "Import Joints" once; the skeleton import may clear the copy for the rest of the run.
    PqxImportData();
    /// Deletes every importer once, in ascending order of its object's address; the application
    /// nodes they made stay.
    virtual ~PqxImportData();
    PqxImportData(const PqxImportData &) = delete;
    PqxImportData &operator=(const PqxImportData &) = delete;

    /// Adds the message to the load data's diagnostic messages, or without load data writes it
    /// to the log; either way sets the problems flag.
    void Report(const QString &sMessage);
    /// The same way out for a line that tells and reports no problem: the flag stays.
    void Note(const QString &sMessage);

    /// The object's importer, made as a new `Kind` on the first call for the object; null for a
    /// null object. An object that already has an importer of another class raises "Importer
    /// Type mismatch" (an `Error` pointer, code 4): each object converts through one kind only.
    template <class Kind>
    Kind *Importer(const pqxsdk_2012_0::KPqxObject *pSource);

    /// The conversion of the object by its skeleton node, joint or mesh importer, or null when
    /// it gives no node of that class.
    Transformation *SkeletonTransformation(pqxsdk_2012_0::KPqxObject *pSource);
    Bone *JointBone(pqxsdk_2012_0::KPqxObject *pSource);
    Mesh *ImportedMesh(pqxsdk_2012_0::KPqxObject *pSource);

    /// The existing absolute file a texture's file name stands for: the name itself (made
    /// absolute against the current folder) when it exists, else the name resolved beside the
    /// SDK scene's document and in the project's folder (see `ProjectFolder`); empty when none
    /// exists.
    QString ResolveTexturePath(const QString &sName) const;

    Scene *m_pScene = nullptr;
    pqxsdk_2012_0::KPqxScene *m_pPqxScene = nullptr;
    bool m_bProblems = false;
    Scene::LoadData *m_pLoadData = nullptr;
    /// The file's original up axis was Z.
    bool m_bSourceZUp = false;
    bool m_bImportJoints;
    std::map<const pqxsdk_2012_0::KPqxObject *, std::unique_ptr<ObjectImporter>> m_cImporters;

private:
    /// Raises the mismatch error, at the place the import's callers know it by.
    [[noreturn]] static void RefuseImporterKind();
};

template <class Kind>
Kind *PqxImportData::Importer(const pqxsdk_2012_0::KPqxObject *pSource)
{
    if (!pSource)
        return nullptr;
    std::unique_ptr<ObjectImporter> &pImporter = m_cImporters[pSource];
    if (!pImporter)
    {
        pImporter = std::make_unique<Kind>();
        return static_cast<Kind *>(pImporter.get());
    }
    if (auto *pKind = dynamic_cast<Kind *>(pImporter.get()))
        return pKind;
    RefuseImporterKind();
}

} // namespace kalvex
