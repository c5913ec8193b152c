// Unsubdivision: the coarser quad level from which a quad level was made by Catmull-Clark
// subdivision, inserted beneath it as the new level 0 (the faces are found by
// subdivision/CoarseFaceSearch.h). Every refusal after the new level was made puts everything
// back: the new level goes, this level is the lowest and active level again, and its faces get
// back the active bits the search used as its marks.
#include "subdivision/XSubdivisionLevel.h"

#include "Error.h"
#include "mesh/StoreGrowth.h"
#include "mesh/XGeometry.h"
#include "objectmodel/ApplicationServices.h"
#include "subdivision/CoarseFaceSearch.h"
#include "subdivision/LevelProgress.h"
#include "subdivision/SubdivisionSettings.h"

#include <QtCore/QFileInfo>

using namespace kalvex;
using detail::ApplicationServices;
using detail::CoarseFaceSearch;
using detail::SubdivisionSettings;
using detail::UnsubdivideFailure;

namespace {

/// Logs the line (always) and shows the status text in red while level messages are on.
bool RefuseUnsubdivide(const QString &sLog, const QString &sStatus)
{
    if (SubdivisionSettings::LevelMessages())
        ApplicationServices::Current().SetStatus(sStatus, 2);
    ApplicationServices::Current().Log(sLog);
    return false;
}

} // namespace

bool XSubdivisionLevel::Unsubdivide()
{
    auto *pGeometry = dynamic_cast<XGeometry *>(Geometry());
    if (m_pPrevLevel.Value() || FaceCount() == 0 || FaceCount() != TotalFaceCount() || !pGeometry ||
        pGeometry->GetActiveLevel() != this)
        return RefuseUnsubdivide(QStringLiteral(" Not full, not lowest or active level"),
                                 tr("Only the full lowest level can be unsubdivided!"));
    if (FaceCount() % 4 != 0 || Type() != typeQuad)
        return RefuseUnsubdivide(Type() == typeQuad ? QStringLiteral(" Facecount is not a multiple of 4.")
                                                    : QStringLiteral(" Not a quadric mesh"),
                                 tr("This mesh cannot be unsundivided!"));

    const uint32_t c = FaceCount() / 4;
    const uint32_t d = m_iOpenEdgeCount / 2;
    const int64_t iNewVertices =
        int64_t(m_iRecordedVertexCount) - (4 * int64_t(c) - int64_t(d)) / 2 - int64_t(d) - int64_t(c);
    if (iNewVertices <= 0 || iNewVertices > int64_t(VertexCount()))
        return RefuseUnsubdivide(QStringLiteral(" Not a subdivided mesh"), tr("This mesh cannot be unsundivided!"));
    if (AdjacencyCount() == 0)
        BuildAdjacency(false);

    UpdateRenderers();

    // The active bits are the consumed marks of the search: kept here to be given back on
    // failure, since the level-file export writes only active faces.
    Store<unsigned char> aActive("unknown");
    if (!detail::GrowStore(aActive, FaceCount(), false))
    {
        SubdivisionSettings::CriticalBox(tr("Not enough memory to complete this operation."));
        return false;
    }
    for (uint32_t f = 0; f < FaceCount(); ++f)
        aActive[f] = IsFaceActive(f) ? 1 : 0;

    auto *pCoarse = new XSubdivisionLevel(0u, 0u, 0u, 0u, true);
    m_pPrevLevel.SetValue(pCoarse, Attribute::tfSilent);
    pCoarse->m_pNextLevel.SetValue(this, Attribute::tfSilent);
    pCoarse->m_bAbsolute = true;
    pGeometry->AddLevel(pCoarse, true);
    const QFileInfo cBase(TempFileBase());
    pCoarse->SetTempFilePrefix(cBase.path() + QStringLiteral("/_") + cBase.fileName());
    pGeometry->SetLocked(true);

    // Every failure after this point gives back the active bits, unlocks the geometry, makes
    // this level the lowest and active one again and deletes the new level.
    auto fRollBack = [&]() {
        for (uint32_t f = 0; f < FaceCount(); ++f)
            SetFaceActive(f, aActive[f] != 0);
        pGeometry->SetLocked(false);
        pGeometry->SetActiveLevel(this);
        pCoarse->m_pNextLevel.SetValue(nullptr, Attribute::tfSilent);
        delete pCoarse;
        m_pPrevLevel.SetValue(nullptr, Attribute::tfSilent);
    };

    UnsubdivideFailure eFailure = UnsubdivideFailure::None;
    QString sOtherError;
    {
        detail::LevelProgress cProgress(tr("unsubdividing..."), c);
        CoarseFaceSearch cSearch(*this, *pCoarse);
        try
        {
            pCoarse->SetFaceCount(c);
            eFailure = cSearch.Run(c, cProgress);
            if (eFailure == UnsubdivideFailure::None)
                eFailure = cSearch.FillCoarseLevel(iNewVertices, d);
        }
        catch (Error *pError)
        {
            // Out of memory, or a store that could not grow: everything is undone and the
            // error is told here, since no error leaves the operation.
            if (pError->Code() != Error::ecOutOfMemory)
                sOtherError = pError->Message();
            pError->Discard();
            eFailure = UnsubdivideFailure::OutOfMemory;
        }
        if (eFailure != UnsubdivideFailure::None)
            fRollBack();
    }
    switch (eFailure)
    {
    case UnsubdivideFailure::None:
        break;
    case UnsubdivideFailure::Extraordinary:
        return RefuseUnsubdivide(QStringLiteral(" Mesh contains extraordinary vertices"),
                                 tr("This mesh contains extraordinary vertices!"));
    case UnsubdivideFailure::NotSubdivided:
        return RefuseUnsubdivide(QStringLiteral(" Not a subdivided mesh"), tr("This mesh cannot be unsundivided!"));
    case UnsubdivideFailure::OutOfMemory:
        SubdivisionSettings::CriticalBox(sOtherError.isEmpty() ? tr("Not enough memory to complete this operation.") : sOtherError);
        return false;
    }

    // The new level: all faces visible, its own adjacency and normals. Its adjacency comes
    // first: the CC positions of the level above read the borders and edges from it.
    pCoarse->m_aFaceIndexTable.Clear();
    pCoarse->m_iHiddenFaceCount = 0;
    pCoarse->m_bAdjacencyValid = false;
    pCoarse->BuildAdjacency(false);
    pCoarse->RecalculateNormals(false);

    // The former lowest level: every face hidden and selected, its CC positions from below.
    for (uint32_t f = 0; f < FaceCount(); ++f)
        SetFaceVisible(f, false);
    m_iHiddenFaceCount = FaceCount();
    m_aFaceIndexTable.Clear();
    Store<unsigned int> aNoFaces("subdiv unsubdividefaces list");
    SelectAndHideFaces(aNoFaces);
    try
    {
        if (m_aCCPositions.SetItemCount(VertexCount()))
            CalculateCCPositions();
    }
    catch (Error *pError)
    {
        // Without memory for them the CC positions are computed again when next needed.
        if (pError->Code() != Error::ecOutOfMemory)
            throw;
        pError->Discard();
        m_aCCPositions.Clear();
    }

    pGeometry->SetLocked(false);
    pGeometry->SetActiveLevel(pCoarse);
    return true;
}
