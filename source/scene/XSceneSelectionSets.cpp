/*
 * Finds or builds the scene's named selection sets, replays one into the mesh selection, and drops
 * nodes from them. A set holds one entry per mesh, with the mesh pointer and its face indices. The
 * functions walk the sets by index until the lookup returns null.
 */
#include "scene/XScene.h"

#include "ClassDesc.h"
#include "Kernel.h"
#include "MeshSelector.h"
#include "mesh/XGeometry.h"
#include "scene/SelectionSet.h"
#include "subdivision/XSubdivisionLevel.h"

#include <memory>

namespace kalvex {

kalvex::SelectionSet *XScene::FindOrCreateSelectionSet(const QString &sName, bool bFromSelection)
{
    // An existing set of that name is returned as it is, even when bFromSelection asks for the
    // current faces.
    for (int i = 0; kalvex::SelectionSet *pSet = SelectionSet(i); ++i)
        if (pSet->Name() == sName)
            return pSet;

    auto *pSet = dynamic_cast<kalvex::SelectionSet *>(Kernel()->CreateClassInstance(kalvex::SelectionSet::StaticClass()));
    if (!pSet)
        return nullptr;
    pSet->SetName(sName);
    if (bFromSelection)
        for (XGeometry *pGeometry : m_aGeometries)
            for (XSubdivisionLevel *pLevel = pGeometry->GetLowestLevel(); pLevel; pLevel = pLevel->NextLevel(false))
            {
                // Levels without a selected face get no entry. With faces 2 and 5 selected, the
                // loop below adds 2, then 5.
                if (pLevel->SelectedFaceCount() == 0)
                    continue;
                kalvex::SelectionSet::MeshInfo *pInfo = pSet->AddMesh(pLevel);
                for (unsigned f = 0; f < pLevel->FaceCount(); ++f)
                    if (pLevel->IsFaceSelected(f))
                        pInfo->m_aFaces.Add(f);
            }
    // The set joins the scene only after its name and faces are filled in.
    Hang(this, pSet);
    return pSet;
}

void XScene::ActivateSelectionSet(kalvex::SelectionSet *pSet)
{
    if (!pSet)
        return;
    const std::unique_ptr<MeshSelector> pSelector(MeshSelector::CreateInstance());
    if (pSelector)
    {
        bool bKeep = false;
        for (const auto &pInfo : pSet->MeshInfos())
        {
            if (pInfo->m_pMesh)
                pSelector->Select(pInfo->m_pMesh, true, pInfo->m_aFaces, bKeep);
            bKeep = true;
        }
    }
    // Clearing every set first leaves no other set of the scene active beside this one.
    for (int i = 0; kalvex::SelectionSet *pEach = SelectionSet(i); ++i)
        pEach->SetActive(false);
    pSet->SetActive(true);
}

void XScene::RemoveMeshFromSelectionSets(const SubdivisionLevel *pLevel)
{
    RemoveNodeFromSelectionSets(pLevel);
}

void XScene::RemoveNodeFromSelectionSets(const Node *pMesh)
{
    if (!pMesh)
        return;
    QList<kalvex::SelectionSet *> aEmptied;
    for (int i = 0; kalvex::SelectionSet *pSet = SelectionSet(i); ++i)
    {
        const qsizetype iRemoved = pSet->MeshInfos().removeIf(
            [pMesh](const std::shared_ptr<kalvex::SelectionSet::MeshInfo> &pInfo) { return pInfo->m_pMesh == pMesh; });
        // Only a set that lost an entry in this call is deleted; one that was already empty stays.
        if (iRemoved > 0 && pSet->MeshInfos().isEmpty())
            aEmptied.append(pSet);
    }
    // Deleted after the walk, which would otherwise step through a deleted node.
    for (kalvex::SelectionSet *pSet : aEmptied)
        DeleteNode(pSet);
}

} // namespace kalvex
