// The walk of a read SDK scene that turns its skeletons, meshes, cameras and selection sets
// into the application's scene.
#include "PqxImporter.h"

#include "PqxImportData.h"
#include "PqxImportPreferences.h"

#include "Camera.h"
#include "Error.h"
#include "Geometry.h"
#include "Transformation.h"
#include "scene/SelectionSet.h"

#include "core/documents/KPqxScene.h"
#include "core/string/KString.h"
#include "geometry/KPqxSelectionSet.h"
#include "geometry/KPqxSkeleton.h"
#include "scene/KPqxGlobalSettings.h"
#include "scene/KPqxNode.h"

#include <QtCore/QCoreApplication>

#include <exception>

namespace kalvex {

namespace {

using namespace pqxsdk_2012_0;

/// Runs one object's step of the walk; whatever it throws becomes one problem line with its
/// message, and the walk goes on with the next object.
template <class Step>
void RunWalkStep(PqxImportData &cData, Step &&fStep)
{
    // A failed Create does not arrive here, since Get reports it and returns null. What does
    // arrive comes from around it, such as an importer type mismatch or adding the result to the
    // scene.
    try
    {
        fStep();
    }
    catch (Error *pError)
    {
        // The message is read before Discard gives the error up. Errors are thrown as pointers, so
        // the std::exception handler below would not catch them.
        cData.Report(pError->Message());
        pError->Discard();
    }
    catch (const std::exception &cException)
    {
        cData.Report(QString::fromLocal8Bit(cException.what()));
    }
    catch (...)
    {
        cData.Report(QCoreApplication::translate("PqxImporter", "Unknown error while importing."));
    }
}

bool HoldsUnsupportedItem(const KPqxNode &cNode)
{
    return cNode.GetNurbsSurface() || cNode.GetNurbsCurve();
}

void ImportSkeletonRoot(KPqxNode &cNode, PqxImportData &cData)
{
    const KPqxSkeleton *pSkeleton = cNode.GetSkeleton();
    // Skeleton nodes that are not roots are passed over here.
    if (!pSkeleton || !pSkeleton->IsSkeletonRoot())
        return;
    auto *pImporter = cData.Importer<SkeletonNodeImporter>(&cNode);
    // A null from Get has already been reported, so the failed cast needs no line of its own.
    if (auto *pTransformation = dynamic_cast<Transformation *>(pImporter->Get(&cNode, cData)))
        cData.m_pScene->AddChild(pTransformation, false);
}

void ImportMeshNode(KPqxNode &cNode, PqxImportData &cData)
{
    // The importer is never null here because the node's address is not. If the skeleton pass gave
    // this node an importer of another kind, this call throws and the node ends as one problem
    // line.
    auto *pImporter = cData.Importer<MeshNodeImporter>(&cNode);
    auto *pTransformation = dynamic_cast<Transformation *>(pImporter->Get(&cNode, cData));
    if (!pTransformation)
        return;
    // Only the first child is looked at; geometry and transformation enter the scene together.
    if (auto *pGeometry = dynamic_cast<Geometry *>(pTransformation->FirstChild()))
        cData.m_pScene->AddGeometry(pGeometry, pTransformation);
}

void ImportCameraNode(KPqxNode &cNode, PqxImportData &cData)
{
    auto *pImporter = cData.Importer<CameraNodeImporter>(&cNode);
    auto *pTransformation = dynamic_cast<Transformation *>(pImporter->Get(&cNode, cData));
    if (!pTransformation)
        return;
    auto *pCamera = dynamic_cast<Camera *>(pTransformation->FirstChild());
    if (!pCamera)
        return;
    cData.m_pScene->AddCamera(pCamera);
    const KPqxGlobalSettings *pGlobal = cData.m_pPqxScene->GetGlobalSettings();
    // A null name compares as an empty one. With the default camera "Cam1", the node named "Cam1"
    // becomes active; if two camera nodes bear that name, the later one in the walk is set last
    // and stays active.
    const char *pName = cNode.GetName();
    if (pGlobal && pGlobal->GetDefaultCamera() == KString(pName ? pName : ""))
        cData.m_pScene->SetActiveCamera(pCamera);
}

/// The first kind the node holds: a mesh, a camera, or an item the application has no
/// counterpart for; anything else is passed over.
void ImportNode(KPqxNode &cNode, PqxImportData &cData)
{
    // The order decides for a node holding several kinds: one with both a mesh and a NURBS curve
    // is imported as a mesh, and no unsupported item is reported.
    if (cNode.GetMesh())
        ImportMeshNode(cNode, cData);
    else if (cNode.GetCamera())
        ImportCameraNode(cNode, cData);
    else if (HoldsUnsupportedItem(cNode))
        cData.Report(QCoreApplication::translate("PqxImporter", "The file being imported contains unsupported items."));
}

void ImportSelectionSet(KPqxSelectionSet &cSet, PqxImportData &cData)
{
    auto *pImporter = cData.Importer<SelectionSetImporter>(&cSet);
    if (auto *pSelection = dynamic_cast<SelectionSet *>(pImporter->Get(&cSet, cData)))
        cData.m_pScene->AddChild(pSelection, false);
}

} // namespace

void PqxImporter::ConvertScene(PqxImportData &cData)
{
    KPqxScene *pScene = cData.m_pPqxScene;
    if (!pScene || !cData.m_pScene)
        return;
    // This has to precede every conversion: importers keep their results, so a node converted
    // earlier would stay in the source's axes and units.
    PrepareScene(cData);
    const KPqxProperty &cRoot = pScene->GetRootProperty();
    // The nodes are taken from the scene's connections as a flat list, so the walk does not
    // descend through children. The count is read once, after preparation, and serves both passes.
    const int iNodes = cRoot.GetSrcObjectCount<KPqxNode>();
    // The setting itself is asked, once before the loop; clearing cData.m_bImportJoints during the
    // walk does not stop this pass.
    if (PqxImportPreferences::ImportJoints())
        for (int i = 0; i < iNodes; ++i)
            if (KPqxNode *pNode = cRoot.GetSrcObject<KPqxNode>(i))
                RunWalkStep(cData, [&] { ImportSkeletonRoot(*pNode, cData); });
    // The second pass visits the same nodes with the importers of the first still in place, so
    // whatever the skeletons already converted is reused.
    for (int i = 0; i < iNodes; ++i)
        if (KPqxNode *pNode = cRoot.GetSrcObject<KPqxNode>(i))
            RunWalkStep(cData, [&] { ImportNode(*pNode, cData); });
    const int iSets = cRoot.GetSrcObjectCount<KPqxSelectionSet>();
    // Each set runs as its own step, so one that fails does not keep the later sets out.
    for (int i = 0; i < iSets; ++i)
        if (KPqxSelectionSet *pSet = cRoot.GetSrcObject<KPqxSelectionSet>(i))
            RunWalkStep(cData, [&] { ImportSelectionSet(*pSet, cData); });
}

} // namespace kalvex
