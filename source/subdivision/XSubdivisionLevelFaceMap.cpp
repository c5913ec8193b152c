// Face state across the chain of levels: the level the artist leaves is unmapped (every face
// hidden), a level is remapped from the visibility of its children, a range of faces is
// shown, stroke marks are reset, faces are selected and hidden, the vertices of the level
// below are found on this level, and the renderers hear that the mesh changed.
// Children of face F below are 4F..4F+3 (quads), 3F..3F+2 (triangles), or the n consecutive
// children of a polygon held below as n − 2 fan triangles.
#include "subdivision/XSubdivisionLevel.h"

#include "MeshRenderer.h"
#include "subdivision/LevelChildren.h"
#include "subdivision/LevelProgress.h"
#include "subdivision/SubdivisionSettings.h"

#include <algorithm>

using namespace kalvex;
using detail::SubdivisionSettings;

bool XSubdivisionLevel::UnmapFaces()
{
    if (FaceCount() == 0)
        return true;
    detail::LevelProgress cProgress(tr("unmapping..."), 2);
    SubdivisionSettings::Log(QStringLiteral("Unmapping level %1\n").arg(Index(), 0, 10, QLatin1Char(' ')));
    cProgress.Step();
    m_aFaceIndexTable.Clear();
    m_iHiddenFaceCount = FaceCount();
    // Faces that are not selected only lose two state bits, each face by one thread; when
    // any face is selected, the faces are deselected in order, with their vertices and
    // renderers, as one pass did before.
    const int iFaceCount = int(FaceCount());
    bool bSelected = false;
#pragma omp parallel for schedule(static) reduction(|| : bSelected) if (iFaceCount >= int(detail::LevelChildren::s_iParallelFaces))
    for (int f = 0; f < iFaceCount; ++f)
    {
        if (IsFaceSelected(unsigned(f)))
            bSelected = true;
        else
            FaceState(unsigned(f)) &= static_cast<unsigned char>(~(stateMapped | stateVisible));
    }
    if (bSelected)
        for (unsigned f = 0; f < FaceCount(); ++f)
        {
            SetFaceSelected(f, false, true, false);
            FaceState(f) &= static_cast<unsigned char>(~(stateMapped | stateVisible));
        }
    cProgress.Step();
    UpdateRenderers();
    return true;
}

bool XSubdivisionLevel::RemapFaces(bool bWhenEmpty, bool bRecompute)
{
    const XSubdivisionLevel *pNext = NextLevel(false);
    if (!pNext || pNext->FaceCount() == 0 || (bWhenEmpty && FaceCount() != 0))
        return true;
    detail::LevelProgress cProgress(tr("mapping..."), 3);
    cProgress.Step();
    SubdivisionSettings::Log(QStringLiteral("Remapping level %1\n").arg(Index(), 0, 10, QLatin1Char(' ')));

    for (unsigned f = 0; f < FaceCount(); ++f)
        SetFaceMapped(f, true);
    m_aFaceIndexTable.Clear();
    m_iHiddenFaceCount = 0;
    const unsigned iChildren = pNext->FaceCount();
    auto AnyVisible = [&](unsigned c, unsigned n) {
        for (unsigned i = c; i < c + n && i < iChildren; ++i)
            if (pNext->IsFaceVisible(i))
                return true;
        return false;
    };
    if (IsPolygonLevel())
    {
        unsigned c = 0, s = 0;
        for (unsigned p = 0; p < m_aGenericFaces.ItemCount(); ++p)
        {
            const unsigned n = m_aGenericFaces[p].CornerCount();
            const bool bVisible = AnyVisible(c, n);
            for (unsigned t = s; t < s + n - 2 && t < FaceCount(); ++t)
            {
                SetFaceVisible(t, bVisible);
                if (!bVisible)
                    ++m_iHiddenFaceCount;
            }
            c += n;
            s += n - 2;
        }
    }
    else
    {
        const unsigned k = SideCount();
        for (unsigned f = 0; f < FaceCount(); ++f)
        {
            const bool bVisible = AnyVisible(k * f, k);
            SetFaceVisible(f, bVisible);
            if (!bVisible)
                ++m_iHiddenFaceCount;
        }
    }

    cProgress.Step();
    if (LevelBelow() && bWhenEmpty && bRecompute)
    {
        ConvertToRelative();
        if (!UpdateCC(false))
            return false;
        ConvertToAbsolute();
    }
    cProgress.Step();
    UpdateRenderers();
    return true;
}

bool XSubdivisionLevel::ShowFacesFrom(unsigned iFirst)
{
    RecalculateNormals(false);
    for (unsigned f = iFirst; f < FaceCount(); ++f)
    {
        SetFaceVisible(f, true);
        SetFaceSelected(f, false, false, false);
        SetFaceMapped(f, true);
    }
    m_aFaceIndexTable.Clear();
    m_iHiddenFaceCount = 0;
    return true;
}

void XSubdivisionLevel::ResetStrokeIds()
{
    m_iStrokeCounter = 1;
    m_iAppliedStrokeMark = 1;
    if (FaceComponents() & compFaceID)
        for (unsigned f = 0; f < FaceCount(); ++f)
            SetFaceID(f, 0);
    for (unsigned v = 0; v < VertexCount(); ++v)
        SetVertexStrokeID(v, 0);
}

void XSubdivisionLevel::MapVertices(unsigned iSides, Store<unsigned int> &aConversion) const
{
    MapVertices(iSides, aConversion.Items(), aConversion.ItemCount());
}

void XSubdivisionLevel::MapVertices(unsigned iSides, uint32_t *pConversion, uint32_t iCount) const
{
    const XSubdivisionLevel *pBelow = LevelBelow();
    std::fill(pConversion, pConversion + iCount, detail::LevelChildren::s_iNone);
    if (!pBelow)
        return;
    // Only faces whose children are all here can be read.
    const unsigned iFaces = std::min(pBelow->FaceCount(), FaceCount() / std::max(iSides, 1u));
    detail::LevelChildren::MapVertices(iSides, iFaces, pBelow->m_aIndices.Items(), m_aIndices.Items(), pConversion, iCount);
}

void XSubdivisionLevel::SelectAndHideFaces(const Store<unsigned int> &aFaces)
{
    const unsigned n = aFaces.ItemCount() != 0 ? aFaces.ItemCount() : FaceCount();
    if (n < FaceCount())
        for (unsigned f = 0; f < FaceCount(); ++f)
            SetFaceSelected(f, false, false, false);
    auto SelectAndHide = [&](unsigned f) {
        SetFaceSelected(f, true, false, false);
        SetFaceVisible(f, false);
    };
    if (aFaces.ItemCount() == 0)
    {
        for (unsigned f = 0; f < FaceCount(); ++f)
            SelectAndHide(f);
        return;
    }
    for (unsigned f : aFaces)
        if (f != detail::LevelChildren::s_iNone && f < FaceCount())
            SelectAndHide(f);
}

void XSubdivisionLevel::UpdateRenderers()
{
    if (m_aRenderers.ItemCount() == 0)
        return;
    detail::LevelProgress cProgress(tr("Updating renderers..."), m_aRenderers.ItemCount());
    for (MeshRenderer *pRenderer : m_aRenderers)
    {
        cProgress.Step();
        pRenderer->OnMeshChange();
    }
}
