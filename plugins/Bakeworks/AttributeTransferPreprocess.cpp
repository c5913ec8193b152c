#include "AttributeTransfer.h"

#include "Mapper.h"
#include "RayCaster.h"

#include "Error.h"
#include "Kernel.h"
#include "Mesh.h"
#include "Picker.h"
#include "Scene.h"
#include "SubdivisionLevel.h"
#include "Transformation.h"

#include <QtCore/QCoreApplication>
#include <QtWidgets/QMessageBox>

#include <algorithm>

namespace kalvex {

namespace {

[[noreturn]] void RaiseTransferError(const char *pText, const char *pFunction, uint32_t iLine)
{
    throw new Error(QCoreApplication::translate("AttributeTransfer", pText), Error::ecGeneral, pFunction,
                    "plugins/Bakeworks/AttributeTransfer", iLine);
}

QString Translated(const char *pText)
{
    return QCoreApplication::translate("AttributeTransfer", pText);
}

/// The mesh's box carried to world space corner by corner with the placement (none: as is).
AxisAlignedBoundingBox WorldBox(Mesh &cMesh, const Transformation *pPlacement)
{
    const AxisAlignedBoundingBox cLocal = cMesh.BoundingBox();
    AxisAlignedBoundingBox cWorld;
    for (unsigned k = 0; k < 8; ++k)
    {
        const Vector c((k & 1) ? cLocal.high.x : cLocal.low.x, (k & 2) ? cLocal.high.y : cLocal.low.y,
                       (k & 4) ? cLocal.high.z : cLocal.low.z);
        cWorld.Extend(pPlacement ? pPlacement->TransformToWorld(c, 1.0f) : c);
    }
    return cWorld;
}

} // namespace

SubdivisionLevel *AttributeTransfer::SourceLevelOfIndex(const Geometry &cSource, int iIndex)
{
    for (SubdivisionLevel *pLevel = cSource.LowestLevel(); pLevel; pLevel = pLevel->NextLevel())
        if (int(pLevel->Index()) == iIndex)
            return pLevel;
    return cSource.HighestLevel();
}

bool AttributeTransfer::Preprocess()
{
    static constexpr const char *s_pFunction = "AttributeTransfer::Preprocess";
    if (!m_pSource.Value() && m_pSourceMesh.Value())
    {
        SubdivisionLevel *pLevel = m_pSourceMesh.Value();
        m_pSource.SetValue(pLevel->Geometry(), 0);
        m_iSourceLevel.SetValue(int(pLevel->Index()), 0);
    }
    if (!m_pSource.Value() || !m_pTarget.Value())
        RaiseTransferError("Select a source and a target first", s_pFunction, __LINE__);
    if (const SubdivisionLevel *pActive = m_pTarget->ActiveLevel(); pActive && pActive->Locked())
        RaiseTransferError("The target mesh is locked", s_pFunction, __LINE__);
    const SubdivisionLevel *pSourceTop = m_pSource->HighestLevel();
    if (!pSourceTop || m_iSourceLevel.Value() < 0 || m_iSourceLevel.Value() > int(pSourceTop->Index()))
        RaiseTransferError("Source level is invalid", s_pFunction, __LINE__);
    if (m_pSource->ID() == m_pTarget->ID())
        RaiseTransferError("Please choose different models for the source and target", s_pFunction, __LINE__);

    const QString sWarning = Translated("Transfer Detail Warning");
    // Without a user the boxes answer their default buttons: go on, keep the roles, keep the level.
    if (!SrcOverlapsDst() &&
        Kernel()->MessageBox(Kernel::mtWarning, sWarning,
                             Translated("The source model does not appear to overlap the target model. For best results "
                                        "they should align as closely as possible in the scene. Continue?"),
                             QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes) == QMessageBox::No)
        return false;

    if (m_pTarget->LevelCount() > 1 && m_pSource->LevelCount() == 1)
    {
        const int iAnswer = Kernel()->MessageBox(
            Kernel::mtWarning, sWarning,
            Translated("The source model appears to have less detail than the target model.\nAre they reversed?"),
            QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::No,
            {{QMessageBox::Yes, Translated("Yes, swap target and source then continue")},
             {QMessageBox::No, Translated("No, continue as specified")}});
        if (iAnswer == QMessageBox::Cancel)
            return false;
        if (iAnswer == QMessageBox::Yes)
        {
            Geometry *pFormerTarget = m_pTarget.Value();
            m_pTarget.SetValue(m_pSource.Value(), 0);
            m_pTarget.SetNullText(m_pSource.NullText());
            m_pTarget.SetNullChoice(m_pSource.NullChoice());
            m_pSource.SetValue(pFormerTarget, 0);
            const int iTop = int(m_pSource->HighestLevel()->Index());
            m_iSourceLevel.SetValue(std::min(m_iSourceLevel.Value(), iTop), 0);
            m_pSourceMesh.SetValue(m_pSource->Level(unsigned(m_iSourceLevel.Value())), Attribute::tfSilent);
        }
    }

    m_iTargetLevelOneFaces = -1;
    if (!SynchronizeSource(m_pSource.Value()))
        RaiseTransferError("Error synchronizing source model", s_pFunction, __LINE__);
    unsigned t = MapSrcLevelToDstLevel(m_pSource->HighestLevel()->Index());
    if (const int v = m_iSubdivideTargetTo.Value(); v > 0)
    {
        const unsigned c = unsigned(v - 1);
        if (c > t + 1 &&
            Kernel()->MessageBox(Kernel::mtWarning, QStringLiteral("Kalvex"),
                                 Translated("You have chosen to subdivide this surface to Level %1. Kalvex estimates "
                                            "that level %2 would be sufficient.")
                                     .arg(c, 0, 10)
                                     .arg(t, 0, 10),
                                 QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok,
                                 {{QMessageBox::Ok, Translated("Continue with the selected level")}}) == QMessageBox::Cancel)
            return false;
        t = c;
    }

    // The target walks up from its base, subdividing where a level is missing.
    Geometry &cTarget = *m_pTarget.Value();
    SubdivisionLevel *pLevel = cTarget.LowestLevel();
    while (pLevel && pLevel->Index() < t)
    {
        SubdivisionLevel *pNext = pLevel->NextLevel();
        if (pNext)
            cTarget.ChangeActiveLevel(pNext);
        else
            pNext = pLevel->Subdivide(false, int(pLevel->Index()) >= m_iSmoothAtLevel.Value(), false);
        if (!pNext)
            break;
        cTarget.SetActiveLevel(pNext);
        pLevel = pNext;
    }
    if (pLevel)
        pLevel->RecalculateNormals(false);

    ChooseWorkingLevel(m_pSource->LowestLevel(), cTarget.LowestLevel());
    try
    {
        DropWorkingPicker(m_pWorkingSourceLevel);
        m_pExtraction->SetSourceCount(1);
        m_pExtraction->SetSource(0, m_pWorkingSourceLevel);
        m_pExtraction->SetSmoothing(false, true);
        PrepareLocator(cTarget.HighestLevel());
    }
    catch (Error *)
    {
        // A temporary source copy must not stay in the user's scene; the error passes on. Only
        // this node's own clean-up runs: what a derived node does after a transfer must not.
        AttributeTransfer::Finish();
        throw;
    }
    return true;
}

void AttributeTransfer::ChooseWorkingLevel(SubdivisionLevel *pSourceBase, SubdivisionLevel *pTargetBase)
{
    if (m_iSourceLevel.Value() != 0)
    {
        m_pWorkingSourceLevel = SourceLevelOfIndex(*m_pSource.Value(), m_iSourceLevel.Value());
        return;
    }
    if (pSourceBase->Type() == Topology::typeQuad && pTargetBase->Type() == Topology::typeQuad)
    {
        m_pWorkingSourceLevel = pSourceBase;
        return;
    }
    if (m_pSource->HighestLevel()->Index() == 0)
        m_iSmoothAtLevel.SetValue(1, 0);
    SubdivisionLevel *pCopy = CopySourceBase(pSourceBase);
    if (!pCopy)
        throw &Error::s_cBadAlloc;
    m_pWorkingSourceLevel = pCopy;
    try
    {
        m_pWorkingSourceLevel = pCopy->Subdivide(false, 0 >= m_iSmoothAtLevel.Value(), false);
    }
    catch (Error *)
    {
        Geometry *pGeometry = pCopy->Geometry();
        if (Scene *pScene = Kernel()->Scene())
            pScene->RemoveGeometry(pGeometry);
        delete pGeometry;
        m_pWorkingSourceLevel = nullptr;
        throw;
    }
}

void AttributeTransfer::PrepareLocator(SubdivisionLevel *pTargetLevel)
{
    // A finished transfer gives its locator up: a node run again gets a new one.
    if (!m_pRayCaster)
        m_pRayCaster = new RayCaster();
    RayCaster &cLocator = *m_pRayCaster;
    cLocator.m_bPickBothSides.SetValue(m_bTestBothSides.Value(), 0);
    cLocator.m_pOwner = m_pExtraction;
    // The target is listed too, so that the locator finds its placement on the GUI thread
    // instead of on the workers.
    m_pExtraction->SetTargetCount(1);
    m_pExtraction->SetTarget(0, pTargetLevel);
    cLocator.m_fClipA.SetValue(m_fSearchDistance.Value(), Attribute::tfSilent);
    cLocator.m_fClipB.SetValue(-m_fSearchDistance.Value(), Attribute::tfSilent);
    cLocator.Prepare();
    static constexpr float s_aCentres[] = {0.0f, 1.0f, 0.5f};
    const int iChoice = m_iChooseSamples.Value();
    cLocator.m_fCentre = iChoice >= 0 && iChoice <= 2 ? s_aCentres[iChoice] : 0.5f;
}

bool AttributeTransfer::SrcOverlapsDst()
{
    SubdivisionLevel *pTargetLevel = m_pTarget.Value() ? m_pTarget->ActiveLevel() : nullptr;
    if (!pTargetLevel)
        RaiseTransferError("The target geometry does not have an active level.", "AttributeTransfer::SrcOverlapsDst",
                           __LINE__);
    SubdivisionLevel *pSourceLevel = SourceLevelOfIndex(*m_pSource.Value(), m_iSourceLevel.Value());
    return WorldBox(*pSourceLevel, m_pSource->Transformation())
        .IsTouching(WorldBox(*pTargetLevel, m_pTarget->Transformation()));
}

unsigned AttributeTransfer::MapSrcLevelToDstLevel(unsigned iLevel, int *pFaceCount)
{
    const SubdivisionLevel &cBase = *m_pTarget->LowestLevel();
    if (m_iTargetLevelOneFaces < 0)
    {
        if (cBase.Type() == Topology::typeQuad)
            m_iTargetLevelOneFaces = int32_t(4 * cBase.FaceCount());
        else
        {
            // One Catmull-Clark step makes n quads of an n-sided polygon, which is stored as a
            // real triangle followed by n − 3 fake ones.
            int32_t iQuads = 0;
            for (unsigned f = 0; f < cBase.FaceCount(); ++f)
                iQuads += cBase.IsFakeTriangle(f) ? 1 : 3;
            m_iTargetLevelOneFaces = iQuads;
        }
    }
    if (m_iTargetLevelOneFaces == 0)
        RaiseTransferError("Invalid target model specified for detail transfer",
                           "AttributeTransfer::MapSrcLevelToDstLevel", __LINE__);
    const SubdivisionLevel *pSourceLevel = m_pSource->Level(iLevel);
    const int64_t iWanted = pSourceLevel ? int64_t(pSourceLevel->FaceCount()) : 0;
    int64_t c = cBase.FaceCount();
    unsigned k = 0;
    while (c < iWanted)
    {
        c = k == 0 ? int64_t(m_iTargetLevelOneFaces) : 4 * c;
        ++k;
    }
    if (pFaceCount)
        *pFaceCount = int(c);
    return k;
}

bool AttributeTransfer::LevelsIdentical() const
{
    if (!m_pSource.Value() || !m_pTarget.Value())
        return false;
    const SubdivisionLevel *a = m_pSource->Level(unsigned(std::max(m_iSourceLevel.Value(), 0)));
    const SubdivisionLevel *b = m_pTarget->ActiveLevel();
    if (m_iSourceLevel.Value() < 0 || !a || !b)
        return false;
    if (a->VertexCount() != b->VertexCount() || a->Type() != b->Type() || a->FaceCount() != b->FaceCount())
        return false;
    for (unsigned i = 0; i < a->VertexCount(); ++i)
    {
        const Vector &p = a->VertexPosition(i), &q = b->VertexPosition(i);
        if (p.x != q.x || p.y != q.y || p.z != q.z)
            return false;
    }
    const bool bQuads = a->Type() == Topology::typeQuad;
    for (unsigned f = 0; f < a->FaceCount(); ++f)
    {
        if (!bQuads && a->IsFakeTriangle(f) != b->IsFakeTriangle(f))
            return false;
        for (unsigned k = 0; k < (bQuads ? 4u : 3u); ++k)
            if ((bQuads ? a->QuadIndex(f, k) != b->QuadIndex(f, k) : a->TriangleIndex(f, k) != b->TriangleIndex(f, k)))
                return false;
    }
    return true;
}

bool AttributeTransfer::SynchronizeSource(Geometry *pSource)
{
    SubdivisionLevel *pActive = pSource ? pSource->ActiveLevel() : nullptr;
    if (!pActive)
        return false;
    pActive->ApplyChanges(true);
    for (int i = int(pActive->Index()) - 1; i >= 0; --i)
        if (SubdivisionLevel *pLevel = pSource->Level(unsigned(i)))
            pLevel->ApplyChanges(true);
    const bool bUp = pSource->ChangeActiveLevel(pSource->HighestLevel());
    const bool bBack = pSource->ChangeActiveLevel(pActive);
    return bUp && bBack;
}

SubdivisionLevel *AttributeTransfer::CopySourceBase(Mesh *pMesh)
{
    auto *pCopy = dynamic_cast<SubdivisionLevel *>(Kernel()->CreateMesh(pMesh->Type()));
    if (!pCopy)
        return nullptr;
    pCopy->SetFaceCount(pMesh->FaceCount());
    pCopy->SetVertexCount(pMesh->VertexCount());
    for (unsigned i = 0; i < pMesh->VertexCount(); ++i)
        pCopy->SetVertexPosition(i, pMesh->VertexPosition(i));
    if (pMesh->Type() == Topology::typeQuad)
    {
        for (unsigned f = 0; f < pMesh->FaceCount(); ++f)
            for (unsigned k = 0; k < 4; ++k)
                pCopy->SetQuadIndex(f, k, pMesh->QuadIndex(f, k));
    }
    else
    {
        unsigned iFake = 0;
        for (unsigned f = 0; f < pMesh->FaceCount(); ++f)
            iFake += pMesh->IsFakeTriangle(f) ? 1 : 0;
        pCopy->SetFakeTriangleCount(iFake);
        for (unsigned f = 0; f < pMesh->FaceCount(); ++f)
        {
            pCopy->SetFakeTriangle(f, pMesh->IsFakeTriangle(f));
            for (unsigned k = 0; k < 3; ++k)
                pCopy->SetTriangleIndex(f, k, pMesh->TriangleIndex(f, k));
        }
    }
    pCopy->RecalculateAdjacency(true);
    auto *pGeometry = dynamic_cast<Geometry *>(Kernel()->CreateClassInstance(Geometry::StaticClass()));
    auto *pPlacement = dynamic_cast<Transformation *>(Kernel()->CreateClassInstance(Transformation::StaticClass()));
    if (!pGeometry || !pPlacement)
    {
        delete pGeometry;
        delete pPlacement;
        delete pCopy;
        return nullptr;
    }
    pGeometry->AddLevel(pCopy, false);
    const auto *pLevel = dynamic_cast<const SubdivisionLevel *>(pMesh);
    if (const Geometry *pOwner = pLevel ? pLevel->Geometry() : nullptr)
        if (const Transformation *pOwnerPlacement = pOwner->Transformation())
            pPlacement->SetLocalToWorldMatrix(pOwnerPlacement->LocalToWorldMatrix());
    if (Scene *pScene = Kernel()->Scene())
        pScene->AddGeometry(pGeometry, pPlacement);
    else
        pPlacement->AddChild(pGeometry);
    return pCopy;
}

} // namespace kalvex
