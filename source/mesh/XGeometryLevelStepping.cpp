// Moving the active level up and down the chain of levels, and subdividing it.

#include "mesh/XGeometry.h"

#include "LogFile.h"
#include "objectmodel/ApplicationServices.h"
#include "objectmodel/DialogServices.h"
#include "objectmodel/InterfaceServices.h"
#include "mesh/SubdivisionProblemCheck.h"
#include "subdivision/XSubdivisionLevel.h"

namespace kalvex {

namespace {

constexpr int s_iStatusError = 2;
constexpr int s_iStatusNormal = 0;

/// A lowest level imported with polygons is "not full" when only part of its polygons is
/// present: it cannot be stepped up or subdivided then. A full one gets its polygon list
/// built first when it has none, since refinement works on whole polygons.
bool IsNotFull(XSubdivisionLevel &cLevel)
{
    if (cLevel.m_iGenericFaceCount == 0 || cLevel.m_iGenericFaceCount == cLevel.m_iRecordedFaceCount)
        return false;
    if (cLevel.Type() != Topology::typeTriangle)
        return false;
    if (cLevel.FaceCount() != cLevel.m_iRecordedFaceCount)
        return true;
    if (cLevel.m_aGenericFaces.ItemCount() == 0)
        cLevel.ConvertToGenericMesh();
    return false;
}

bool IsSameNode(const Node *pA, const Node *pB)
{
    return pA && pB && pA->ID() == pB->ID();
}

void DeselectAllFaces(XSubdivisionLevel &cLevel)
{
    for (unsigned f = 0; f < cLevel.FaceCount(); ++f)
        cLevel.SetFaceSelected(f, false, false, false);
}

/// The finer level made (when missing) and showing the level's faces (the selected ones
/// when there is a selection); false, the finer level as it was, when that failed.
bool StepUp(XSubdivisionLevel &cLevel)
{
    return cLevel.MapNextLevel(true);
}

/// The level's faces handed down to the coarser level and hidden here.
bool StepDown(XSubdivisionLevel &cLevel)
{
    return cLevel.LevelDownFaces();
}

void ShowDone()
{
    detail::ApplicationServices::Current().SetStatus(XGeometry::tr("done"), s_iStatusNormal);
}

} // namespace

bool XGeometry::StepLevel(int iDirection, bool bExecute)
{
    if (!bExecute)
        return true;
    XSubdivisionLevel *pActive = GetActiveLevel();
    bool bResult = true;
    if (iDirection >= 1)
    {
        if (pActive && pActive->NextLevel(false))
        {
            if (!pActive->Lock(nullptr))
                return false;
            utils::LogFile::Log(QStringLiteral("Level up on %1\n").arg(Name()));
            if (IsSameNode(pActive, GetLowestLevel()) && IsNotFull(*pActive))
            {
                detail::ApplicationServices::Current().SetStatus(tr("ERROR: Cannot change level on this mesh as it is not full"),
                                                                 s_iStatusError);
                pActive->Unlock();
                return false;
            }
            bResult = StepUp(*pActive);
            if (bResult)
                SetActiveLevel(pActive->NextLevel(false));
            else
                DeselectAllFaces(*pActive);
            pActive->Unlock();
        }
    }
    else if (pActive && pActive->Index() != 0)
    {
        if (!pActive->Lock(nullptr))
            return false;
        utils::LogFile::Log(QStringLiteral("Level down on %1\n").arg(Name()));
        bResult = StepDown(*pActive);
        if (bResult)
        {
            // Levels whose faces are all hidden have nothing to work on: walk past them.
            XSubdivisionLevel *pLevel = pActive;
            while (pLevel && pLevel->m_iHiddenFaceCount == pLevel->FaceCount())
                pLevel = pLevel->LevelBelow();
            if (!IsSameNode(pLevel, pActive))
                SetActiveLevel(pLevel);
        }
        else
            DeselectAllFaces(*pActive);
        pActive->Unlock();
    }
    // A failed step leaves the level's own message in the status bar.
    if (bResult)
        ShowDone();
    return bResult;
}

bool XGeometry::ChangeActiveLevel(const SubdivisionLevel *pLevel)
{
    if (!pLevel)
        return false;
    const kalvex::Geometry *pOwner = pLevel->Geometry();
    if (!pOwner || pOwner->ID() != ID())
        return false;
    XSubdivisionLevel *pActive = GetActiveLevel();
    if (IsSameNode(pLevel, pActive))
        return true;
    // The number and direction of the steps are fixed here; a step that does not move the
    // active level still counts.
    const unsigned a = pLevel->Index();
    const unsigned b = pActive ? pActive->Index() : 0;
    const int iDirection = b < a ? 1 : -1;
    const unsigned iSteps = b < a ? a - b : b - a;
    for (unsigned i = 0; i < iSteps; ++i)
        if (!StepLevel(iDirection, true))
            return false;
    return true;
}

bool XGeometry::FindSubdivisionProblems(const XSubdivisionLevel &cLevel)
{
    m_bProblemHighlight = false;
    return detail::FindSubdivisionProblems(cLevel, m_aProblemVertices, m_aProblemFaces, m_aProblemCorners);
}

bool XGeometry::SubdivideActiveLevel()
{
    detail::InterfaceServices::Current().SetSceneChanged(true);
    XSubdivisionLevel *pActive = GetActiveLevel();
    if (!pActive || !pActive->Lock(nullptr))
        return false;

    if (IsSameNode(pActive, GetLowestLevel()))
    {
        if (IsNotFull(*pActive))
        {
            detail::ApplicationServices::Current().SetStatus(tr("ERROR: Cannot subdivide this mesh as it is not full"),
                                                             s_iStatusError);
            pActive->Unlock();
            return false;
        }
        bool bProblems;
        try
        {
            bProblems = FindSubdivisionProblems(*pActive);
        }
        catch (Error *pError)
        {
            pActive->Unlock();
            if (pError->Code() != Error::ecOutOfMemory)
                throw;
            pError->Report();
            return false;
        }
        if (bProblems)
        {
            detail::DialogServices::Current().ShowBadGeometry(
                QStringLiteral("Subdivision error"),
                QStringLiteral("<h4>Two or more faces share more than one edge.</h4> \n"
                               "<h4>This model cannot be subdivided until this is corrected.</h4> \n"
                               "<h4>Number of occurrences: %1")
                    .arg(m_aProblemVertices.ItemCount()));
            pActive->Unlock();
            return false;
        }
    }

    utils::LogFile::Log(QStringLiteral("Subdivide %1\n").arg(Name()));
    const bool bResult = StepUp(*pActive);
    if (bResult)
        SetActiveLevel(pActive->NextLevel(false));
    else
        DeselectAllFaces(*pActive);
    // As with a step, a failure keeps the level's own message in the status bar.
    if (bResult)
        ShowDone();
    pActive->Unlock();
    return bResult;
}

} // namespace kalvex
