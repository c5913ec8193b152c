#include "scene/XSceneGeometryUpdate.h"

#include "Error.h"
#include "Kernel.h"
#include "LayerMeshData.h"
#include "MeshChange.h"
#include "ReplaceGeometryOperation.h"
#include "TransferDetailOperation.h"
#include "foundation/Interactivity.h"
#include "mesh/Layer3D.h"
#include "mesh/LayerLevel.h"
#include "mesh/XGeometry.h"
#include "scene/XScene.h"
#include "subdivision/XSubdivisionLevel.h"

#include <QtWidgets/QDialog>

#include <memory>
#include <vector>

namespace kalvex {

void XScene::CopyLevelPositions(XSubdivisionLevel *pExisting, XSubdivisionLevel *pMerged)
{
    if (!pExisting || !pMerged)
        return;
    // With an active sculpt layer the differences go into the layer, which must belong to
    // this level; the layer's own test tells the user when it does not.
    auto *pLayerData = dynamic_cast<LayerLevel *>(pExisting->ActiveLayer());
    if (pExisting->ActiveLayer() && (!pLayerData || !pLayerData->m_pLayer || !pLayerData->m_pLayer->LockToLevel(pExisting)))
        return;
    std::unique_ptr<MeshChange> pChange(pExisting->StartChange());
    if (!pChange)
        return;
    const bool bQuads = pExisting->Type() == Topology::typeQuad;
    const unsigned iCorners = bQuads ? 4 : 3;
    std::vector<bool> aDone(pExisting->VertexCount(), false);
    for (unsigned f = 0; f < pExisting->FaceCount(); ++f)
        for (unsigned k = 0; k < iCorners; ++k)
        {
            const unsigned v = bQuads ? pExisting->QuadIndex(f, k) : pExisting->TriangleIndex(f, k);
            const unsigned w = bQuads ? pMerged->QuadIndex(f, k) : pMerged->TriangleIndex(f, k);
            if (v != w || v >= aDone.size() || aDone[v])
                continue;
            MeshChange::VertexChange &cRecord = pChange->Add(v, f, pLayerData != nullptr);
            aDone[v] = true;
            if (pLayerData)
            {
                const Vector cDelta = pMerged->VertexPosition(v) - pExisting->VertexPosition(v);
                // The fresh record names the vertex's layer record (made when missing). Its
                // value is used as it stands: the first pending layer record has the same
                // bits as "no layer record", and asking again would make a second one.
                const unsigned iLayerVertex = cRecord.m_iLayerVertex;
                pLayerData->SetVertexDelta(iLayerVertex, v, pLayerData->VertexDelta(iLayerVertex) + cDelta, true);
            }
            else
                pExisting->SetVertexPosition(v, pMerged->VertexPosition(v));
            std::memcpy(pExisting->VertexNormalArray(v), pMerged->VertexNormalArray(v), 3 * sizeof(int16_t));
            pExisting->NotifyVertexPositionChange(v, f);
        }
    pExisting->IncreaseCollectionID();
    pChange->Finish(true, false);
}

namespace detail {
namespace {

// Takes a merged geometry that is not kept out of the source's selection sets and the target
// scene, and deletes it.
void DropMerged(XScene &cTarget, XScene &cSource, XGeometry *pMerged)
{
    for (unsigned i = 0; i < pMerged->LevelCount(); ++i)
        cSource.RemoveMeshFromSelectionSets(pMerged->Level(i));
    cTarget.RemoveGeometry(pMerged, true);
    delete pMerged;
}

// The settings window run modally; a run without user takes the answer the window was made
// with, so nothing blocks. No window: nothing to decline.
bool AcceptTransferSettings(TransferDetailOperation &cOperation)
{
    std::unique_ptr<QWidget> pWindow(cOperation.CreatePropertiesWindow(Kernel()->MainWindow(), true));
    if (!pWindow)
        return true;
    auto *pDialog = qobject_cast<QDialog *>(pWindow.get());
    if (!pDialog)
        return true;
    if (IsNonInteractive())
        return pDialog->result() == QDialog::Accepted;
    return pDialog->exec() == QDialog::Accepted;
}

template <class T>
std::unique_ptr<T> CreateOperation()
{
    std::unique_ptr<Node> pNode(Kernel()->CreateClassInstance(T::StaticClass()));
    auto *pOperation = dynamic_cast<T *>(pNode.get());
    if (!pOperation)
        throw new Error(QStringLiteral("No operation of class %1").arg(T::StaticClass()->Name()), Error::ecGeneral,
                        "XScene::ExecuteGeometryUpdate", __FILE__, __LINE__);
    pNode.release();
    return std::unique_ptr<T>(pOperation);
}

// The detail moves from the existing geometry onto the merged one, which then replaces it.
void ExecuteGeometryUpdate(TransferDetailOperation &cTransfer, XGeometry *pMerged, XGeometry *pExisting)
{
    Kernel()->DoOperation(&cTransfer, true);
    std::unique_ptr<ReplaceGeometryOperation> pReplace = CreateOperation<ReplaceGeometryOperation>();
    pReplace->SetGeometries(pExisting, pMerged);
    Kernel()->DoOperation(pReplace.get(), true);
}

QString UpdateFailure(const XGeometry &cMerged, Error *pError)
{
    const QString sText = QStringLiteral("Geometry %1 not updated: %2").arg(cMerged.Name(), pError->Message());
    pError->Discard();
    return sText;
}

} // namespace

void ApplyGeometryUpdates(XScene &cTarget, XScene &cSource, const GeometryUpdateMap &aMap, QStringList &aMessages)
{
    std::unique_ptr<TransferDetailOperation> pFirst;
    bool bDeclined = false;
    for (const auto &[pMerged, pExisting] : aMap)
    {
        if (bDeclined)
        {
            DropMerged(cTarget, cSource, pMerged);
            continue;
        }
        try
        {
            XSubdivisionLevel *pExistingLevel = pExisting->GetActiveLevel();
            XSubdivisionLevel *pMergedLevel = pMerged->GetActiveLevel();
            if (XScene::SameTopology(pExistingLevel, pMergedLevel))
            {
                XScene::CopyLevelPositions(pExistingLevel, pMergedLevel);
                pExisting->ImportUVs(pMerged, Geometry::matchVertexID, 0.001f);
                DropMerged(cTarget, cSource, pMerged);
                continue;
            }
            if (!pFirst)
            {
                pFirst = CreateOperation<TransferDetailOperation>();
                pFirst->SetSourceGeometry(pExisting);
                pFirst->SetTargetGeometry(pMerged);
                if (!AcceptTransferSettings(*pFirst))
                {
                    bDeclined = true;
                    DropMerged(cTarget, cSource, pMerged);
                    continue;
                }
                ExecuteGeometryUpdate(*pFirst, pMerged, pExisting);
                continue;
            }
            std::unique_ptr<TransferDetailOperation> pNext = CreateOperation<TransferDetailOperation>();
            pFirst->CopySettingsTo(*pNext);
            pNext->SetSourceGeometry(pExisting);
            pNext->SetTargetGeometry(pMerged);
            ExecuteGeometryUpdate(*pNext, pMerged, pExisting);
        }
        catch (Error *pError)
        {
            aMessages.append(UpdateFailure(*pMerged, pError));
            DropMerged(cTarget, cSource, pMerged);
        }
    }
}

} // namespace detail
} // namespace kalvex
