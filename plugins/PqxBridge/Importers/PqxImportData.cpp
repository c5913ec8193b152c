/*
 * Carries an import's messages out and gives typed access to converted objects. The three lookups
 * at the end share one path: find or make the object's importer, let it convert or return its kept
 * node, then cast to the class asked for. Messages go to the load data or the log, and problems
 * also set a flag that the import reads once the walk is over.
 */
#include "PqxImportData.h"

#include "PqxImportPreferences.h"

#include "Kernel.h"
#include "Mesh.h"
#include "Transformation.h"

#include "Rovez/Bone.h"

#include <QtCore/QCoreApplication>

namespace kalvex {

namespace {

/// Where the mismatch error says it was raised: the import's diagnostics and the tests that
/// read them know it by this place, not by a line of this file.
constexpr char s_aImporterFunction[] = "PqxImportData::Importer";
constexpr char s_aImporterFile[] = "plugins/PqxBridge/Importers";
constexpr uint32_t s_iImporterLine = 129;

template <class Result, class Kind>
Result *ConvertedAs(PqxImportData &cData, pqxsdk_2012_0::KPqxObject *pSource)
{
    // A null source gives a null importer, so Get is not called and nothing is reported.
    Kind *pImporter = cData.Importer<Kind>(pSource);
    return pImporter ? dynamic_cast<Result *>(pImporter->Get(pSource, cData)) : nullptr;
}

} // namespace

PqxImportData::PqxImportData() : m_bImportJoints(PqxImportPreferences::ImportJoints()) {}

PqxImportData::~PqxImportData()
{
    // Emptying the entries in key order fixes the order of deletion; the map's own destructor
    // promises none.
    for (auto &cEntry : m_cImporters)
        cEntry.second.reset();
}

void PqxImportData::Report(const QString &sMessage)
{
    Note(sMessage);
    m_bProblems = true;
}

void PqxImportData::Note(const QString &sMessage)
{
    if (m_pLoadData)
        m_pLoadData->AddDiagnosticMessage(sMessage);
    else
        Kernel()->Log(sMessage);
}

void PqxImportData::RefuseImporterKind()
{
    // The error is thrown as a pointer, so the catcher has to discard it, as RunWalkStep does.
    // Raised inside an importer's Create, it becomes that object's fatal error line instead.
    throw (new Error(QString(), Error::ecGeneral, s_aImporterFunction, s_aImporterFile, s_iImporterLine))
        ->Format(QCoreApplication::translate("PqxImporter", "Importer Type mismatch"));
}

Transformation *PqxImportData::SkeletonTransformation(pqxsdk_2012_0::KPqxObject *pSource)
{
    return ConvertedAs<Transformation, SkeletonNodeImporter>(*this, pSource);
}

Bone *PqxImportData::JointBone(pqxsdk_2012_0::KPqxObject *pSource)
{
    return ConvertedAs<Bone, JointImporter>(*this, pSource);
}

Mesh *PqxImportData::ImportedMesh(pqxsdk_2012_0::KPqxObject *pSource)
{
    return ConvertedAs<Mesh, MeshImporter>(*this, pSource);
}

} // namespace kalvex
