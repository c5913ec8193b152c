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

/// One import run: the application scene it fills, the SDK scene read from the file, the
/// problems flag and the load data of the scene load (null when the import runs outside one),
/// and the object importers, one per SDK object and kind, made on first use and kept for the
/// run. Thread-safety: GUI thread only.
class PqxImportData
{
public:
    PqxImportData() = default;
    PqxImportData(const PqxImportData &) = delete;
    PqxImportData &operator=(const PqxImportData &) = delete;

    /// Adds the message to the load data's diagnostic messages, or without load data writes it
    /// to the log; either way sets the problems flag.
    void Report(const QString &sMessage);

    /// The object's importer of the kind, made on the first call; null for a null object.
    MeshImporter *MeshImporterFor(pqxsdk_2012_0::KPqxObject *pSource) { return m_cMeshes.For(pSource); }
    ShapeImporter *ShapeImporterFor(pqxsdk_2012_0::KPqxObject *pSource) { return m_cShapes.For(pSource); }
    SkinImporter *SkinImporterFor(pqxsdk_2012_0::KPqxObject *pSource) { return m_cSkins.For(pSource); }
    SkeletonNodeImporter *SkeletonNodeImporterFor(pqxsdk_2012_0::KPqxObject *pSource)
    {
        return m_cSkeletonNodes.For(pSource);
    }
    MaterialImporter *MaterialImporterFor(pqxsdk_2012_0::KPqxObject *pSource) { return m_cMaterials.For(pSource); }
    MeshNodeImporter *MeshNodeImporterFor(pqxsdk_2012_0::KPqxObject *pSource) { return m_cMeshNodes.For(pSource); }
    CameraNodeImporter *CameraNodeImporterFor(pqxsdk_2012_0::KPqxObject *pSource)
    {
        return m_cCameraNodes.For(pSource);
    }
    SelectionSetImporter *SelectionSetImporterFor(pqxsdk_2012_0::KPqxObject *pSource)
    {
        return m_cSelectionSets.For(pSource);
    }
    CameraImporter *CameraImporterFor(pqxsdk_2012_0::KPqxObject *pSource) { return m_cCameras.For(pSource); }
    JointImporter *JointImporterFor(pqxsdk_2012_0::KPqxObject *pSource) { return m_cJoints.For(pSource); }

    Scene *m_pScene = nullptr;
    pqxsdk_2012_0::KPqxScene *m_pPqxScene = nullptr;
    bool m_bProblems = false;
    Scene::LoadData *m_pLoadData = nullptr;

private:
    /// The importers of one kind, keyed by their SDK object.
    template <class Kind>
    class ImporterMap
    {
    public:
        Kind *For(pqxsdk_2012_0::KPqxObject *pSource)
        {
            if (!pSource)
                return nullptr;
            std::unique_ptr<Kind> &pImporter = m_aImporters[pSource];
            if (!pImporter)
                pImporter = std::make_unique<Kind>();
            return pImporter.get();
        }

    private:
        std::map<const pqxsdk_2012_0::KPqxObject *, std::unique_ptr<Kind>> m_aImporters;
    };

    ImporterMap<MeshImporter> m_cMeshes;
    ImporterMap<ShapeImporter> m_cShapes;
    ImporterMap<SkinImporter> m_cSkins;
    ImporterMap<SkeletonNodeImporter> m_cSkeletonNodes;
    ImporterMap<MaterialImporter> m_cMaterials;
    ImporterMap<MeshNodeImporter> m_cMeshNodes;
    ImporterMap<CameraNodeImporter> m_cCameraNodes;
    ImporterMap<SelectionSetImporter> m_cSelectionSets;
    ImporterMap<CameraImporter> m_cCameras;
    ImporterMap<JointImporter> m_cJoints;
};

} // namespace kalvex
