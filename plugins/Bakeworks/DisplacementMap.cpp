/*
 * Computes displacement texels and describes, stores and loads the settings behind them. Prepare
 * fetches the search distance that DataInfo turns into a value range, and the start of the locate
 * phase fills the smoother table. ProcessSurfacePoint then runs per texel, taking the source point
 * either as it is or through LimitSurfacePosition, which reads that table. A refusal met there is
 * only flagged, and is reported when the process phase ends. Cleanup empties the table again.
 */
#include "DisplacementMap.h"
#include "DisplacementMapUI.h"

#include "Mapper.h"
#include "MeshPlacement.h"
#include "RayCaster.h"
#include "TargetLocation.h"
#include "VectorDisplacementMap.h"
#include "Utilizer.h"

#include "Mesh.h"
#include "Stream.h"
#include "SubdivisionLevel.h"
#include "SurfacePoint.h"
#include "SurfaceSmoother.h"
#include "TexturePool.h"

#include <QtCore/QCoreApplication>

#include <cmath>

namespace kalvex {

// Delegates to the tagged constructor, which loads nothing. A derived class starts from that one
// too, so its own LoadAttributes call is not preceded by the names and the default space 4 set
// here.
DisplacementMap::DisplacementMap() : DisplacementMap(Derived{})
{
    SetName(QStringLiteral("Displacement Map"));
    SetHelpID(QStringLiteral("ExtractDisplacementMapHelp"));
    LoadAttributes(4);
}

DisplacementMap::DisplacementMap(Derived) {}

DisplacementMap::~DisplacementMap() = default;

void DisplacementMap::LoadAttributes(int iDefaultSpace)
{
    m_bNormalizeToSearchDistance.SetValue(true, Attribute::tfSilent);
    m_iSpace.SetValue(iDefaultSpace, Attribute::tfSilent);
    LoadTemplate(QString(), false);
}

// The stream has no field names, so the reading order must match the writing order exactly. The
// current layout is the base part, the normalize switch, the space and the smoothing byte.
void DisplacementMap::Serialize(Stream &cStream)
{
    Component::Serialize(cStream);
    if (cStream.IsStoring())
    {
        cStream == m_bNormalizeToSearchDistance;
        cStream == m_iSpace;
        cStream == m_iSmoothFailed;
        return;
    }
    const int iVersion = cStream.ClassVersion(DisplacementMap::StaticClass());
    if (iVersion < 3)
    {
        // Both values are read even when there is no utilizer to receive them; otherwise every
        // later field would be read from the wrong position.
        int32_t iFormat = 0;
        QString sFileName;
        cStream == iFormat;
        cStream == sFileName;
        if (m_pUtilizer)
        {
            m_pUtilizer->m_sFileMask.SetValue(sFileName, Attribute::tfSilent);
            static const char *const aFilters[] = {"8 bit", "16 bit Floating", "16 bit Floating", "32 bit Floating", "32 bit Floating", ""};
            // The stored format is an index into the table, and several formats share a filter: 1
            // and 2 both give "16 bit Floating". An index outside 0 to 5 leaves the filter
            // unchanged.
            if (iFormat >= 0 && iFormat < 6)
                m_pUtilizer->m_sSelectedFilter.SetValue(QString::fromLatin1(aFilters[iFormat]), 0);
        }
    }
    cStream == m_bNormalizeToSearchDistance;
    if (iVersion == 1 || iVersion == 2)
    {
        bool bPreview = false;
        cStream == bPreview;
        if (m_pUtilizer)
            m_pUtilizer->SetAttributeValue(QStringLiteral("preview"), bPreview ? QStringLiteral("true") : QStringLiteral("false"));
    }
    if (iVersion >= 2)
    {
        cStream == m_iSpace;
        int iSpace = m_iSpace.Value();
        // Older space numbers are converted in two steps. Version 2 first becomes version 3
        // numbering, then everything above 0 moves up by one to make room for space 1. From
        // version 2, 0 becomes 3 and then 4, 1 becomes 0, and 2 becomes 1 and then 2. From version
        // 3, 3 becomes 4. Version 1 stored no space and keeps the current one.
        if (iVersion == 2)
            iSpace = iSpace == 0 ? 3 : iSpace - 1;
        if (iVersion <= 3 && iSpace > 0)
            ++iSpace;
        m_iSpace.SetValue(iSpace, Attribute::tfSilent);
    }
    if (iVersion >= 3)
        cStream == m_iSmoothFailed;
}

struct Component::DataInfo DisplacementMap::DataInfo() const
{
    struct DataInfo cInfo;
    cInfo.m_iRangeKind = 2;
    cInfo.m_fMinimum = 0.0f;
    cInfo.m_fMaximum = 1.0f;
    cInfo.m_iChannelCount = 3;
    cInfo.m_iDataKind = 1;
    // The range becomes symmetric because the source may lie on either side of the target: a
    // search distance of 2.5 gives -2.5 to 2.5. The -1.0 that Prepare sets without a ray caster
    // fails this test and leaves 0 to 1.
    if (m_bNormalizeToSearchDistance.Value() && m_fSearchDistance > 0.0f)
    {
        cInfo.m_iRangeKind = 3;
        cInfo.m_fMinimum = -m_fSearchDistance;
        cInfo.m_fMaximum = m_fSearchDistance;
    }
    if (m_iSpace.Value() == 4)
    {
        cInfo.m_iChannelCount = 1;
        cInfo.m_sDisplayName = QStringLiteral("Bump Map");
        cInfo.m_sTypeWord = QStringLiteral("displacement");
    }
    else
    {
        cInfo.m_iDataKind = 2;
        cInfo.m_sTypeWord = QStringLiteral("vector displacement");
    }
    return cInfo;
}

int DisplacementMap::Prepare()
{
    // With normalizing off the distance keeps its previous value, which DataInfo then ignores.
    if (m_bNormalizeToSearchDistance.Value())
    {
        const auto *pCaster = m_pMapper ? dynamic_cast<const RayCaster *>(m_pMapper->m_pLocator.Value()) : nullptr;
        m_fSearchDistance = pCaster ? pCaster->m_fRayRange.Value() : -1.0f;
    }
    m_bSmoothingRefused = false;
    return 0;
}

void DisplacementMap::Cleanup()
{
    Component::Cleanup();
    // The table holds plain pointers to meshes and smoothers it does not own, so it is not kept
    // beyond the batch.
    m_aSmoothers.clear();
}

void DisplacementMap::OnPhaseEvent(PhaseEventType ePhase)
{
    Component::OnPhaseEvent(ePhase);
    if (!m_pMapper || !m_pMapper->m_bHighLimitSurface.Value())
        return;
    if (ePhase == PhaseLocateStart)
    {
        // The workers only read this table: several sources each keep their own smoother.
        m_aSmoothers.clear();
        for (unsigned i = 0; i < m_pMapper->SourceCount(); ++i)
            if (SubdivisionLevel *pSource = m_pMapper->Source(i))
            {
                const auto *pSmoother =
                    dynamic_cast<const SurfaceSmoother *>(pSource->ChildByClass(SurfaceSmoother::StaticClass(), true));
                // The framework's bare smoother cannot smooth.
                if (pSmoother && pSmoother->RuntimeClass() == SurfaceSmoother::StaticClass())
                    pSmoother = nullptr;
                // A source without a usable smoother is entered with null, which
                // LimitSurfacePosition treats like a mesh that is not in the table.
                m_aSmoothers.emplace_back(pSource, pSmoother);
            }
    }
    else if (ePhase == PhaseProcessEnd && m_bSmoothingRefused)
    {
        m_bSmoothingRefused = false;
        m_iSmoothFailed = 0;
        m_pMapper->ReportSmoothingRefused();
    }
}

// Finds the point's place (u, v) within its quad and lets the smoother evaluate the face there. u
// runs from V0 to V1 and v from V0 to V3.
Vector DisplacementMap::LimitSurfacePosition(const SurfacePoint &cSource) const
{
    const Mesh *pMesh = cSource.Mesh();
    const SurfaceSmoother *pSmoother = nullptr;
    for (const auto &[pSource, pSourceSmoother] : m_aSmoothers)
        if (pSource == pMesh)
            pSmoother = pSourceSmoother;
    // Only quad meshes have the four corners used below. The face index is checked before any
    // corner is fetched, and a refused point falls back to its unsmoothed position.
    if (!pSmoother || !pMesh || pMesh->Type() != Topology::typeQuad || cSource.FaceIndex() >= pMesh->FaceCount())
    {
        m_bSmoothingRefused = true;
        return cSource.WorldPosition();
    }
    const unsigned f = cSource.FaceIndex();
    const Vector V0 = pMesh->QuadVertexPosition(f, 0), V1 = pMesh->QuadVertexPosition(f, 1);
    const Vector V2 = pMesh->QuadVertexPosition(f, 2), V3 = pMesh->QuadVertexPosition(f, 3);
    const Vector L = cSource.LocalPosition();
    const Vector a = V1 - V0, b = V3 - V0;
    // The point and the corner V2 are expressed in the axes a and b, which puts V0, V1 and V3 at
    // (0,0), (1,0) and (0,1). Only V2 remains free, and the quad step then maps this shape to the
    // unit square.
    Vector p = L - V0;
    p.Relocate2D(a, b);
    Vector c = V2 - V0;
    c.Relocate2D(a, b);
    Vector uv = p;
    uv.Relocate2DQuad(Vector(0.0f, 0.0f, 0.0f), Vector(1.0f, 0.0f, 0.0f), Vector(0.0f, 1.0f, 0.0f), c);
    float u = uv.x, v = uv.y;
    // Written as a negation so that NaN also takes the fallback, which treats the quad as two
    // triangles split along V1-V3. Beyond that diagonal the coordinates are measured back from V2:
    // at V2 itself q is (0,0), giving u = v = 1, and at V1 q is (0,1), giving u = 1 and v = 0.
    if (!(u >= 0.0f && u <= 1.0f && v >= 0.0f && v <= 1.0f))
    {
        u = p.x;
        v = p.y;
        if (u + v > 1.0f)
        {
            Vector q = L - V2;
            q.Relocate2D(V3 - V2, V1 - V2);
            u = 1.0f - q.x;
            v = 1.0f - q.y;
        }
    }
    return bakeworks::ToWorld(pMesh, pSmoother->SmoothPosition(f, double(u), double(v)), 1.0f);
}

Data DisplacementMap::ProcessSurfacePoint(const TargetLocation &cTarget, const SurfacePoint &cSource)
{
    const bool bLimit = m_pMapper && m_pMapper->m_bHighLimitSurface.Value();
    // Both points must be in the target's local space before they are subtracted, since source and
    // target meshes can be placed differently. The last argument is 1 for positions and 0 for the
    // offset converted to world space below.
    const Vector P = bakeworks::ToLocal(cTarget.Mesh(), bLimit ? LimitSurfacePosition(cSource) : cSource.WorldPosition(), 1.0f);
    const int iSpace = m_iSpace.Value();
    if (iSpace == 4)
    {
        // The dot product with the normal gives a signed height: an offset of (3, 0, 0.5) against
        // the normal (0, 0, 1) yields 0.5, and the sideways part is lost.
        const float h = (P - cTarget.LocalPosition()) | cTarget.LocalNormal();
        return Data{h, h, h, 1.0f};
    }
    Vector D = P - cTarget.LocalPosition();
    if (iSpace == 3)
        D = bakeworks::ToWorld(cTarget.Mesh(), D, 0.0f);
    else if (iSpace == 0 || iSpace == 1)
    {
        const Base cFrame = cTarget.TangentBase();
        Vector T = cFrame.X, N = cFrame.Y, B = cFrame.Z;
        // A zero normal axis or a flat frame has no coordinates: the texel keeps the default.
        const float fNormal = N.Length();
        if (!(fNormal > 0.0f) || !(std::abs(bakeworks::FrameVolume(T, N, B)) >= bakeworks::s_fFlatFrame))
            return DefaultData();
        // Space 0 keeps the lengths of T and B and scales N to their geometric mean: lengths 4 and
        // 9 give a normal of length 6. Space 1 instead rebuilds B and T as unit vectors
        // perpendicular to N and to each other.
        if (iSpace == 0)
            N = N * (std::sqrt(B.Length() * T.Length()) / fNormal);
        else
        {
            B = (N & T).Normalized();
            T = (B & N).Normalized();
        }
        // The axes have changed since the first test, so the frame is tested again before the
        // offset is expressed in it. The negated comparison also rejects NaN.
        if (!(std::abs(bakeworks::FrameVolume(T, N, B)) >= bakeworks::s_fFlatFrame))
            return DefaultData();
        D = Base(T, N, B).TransformTo(D);
    }
    return Data{D.x, D.y, D.z, 1.0f};
}

void DisplacementMap::SetupPaintLayer(TexturePool *pLayer) const
{
    if (pLayer)
        pLayer->SetAttributeValue(QStringLiteral("altchannelname"),
                                  QCoreApplication::translate("DisplacementMap", "Displacement Map"));
}

::ComponentUI *DisplacementMap::UserInterface()
{
    return new DisplacementMapUI(this, IsKindOf(VectorDisplacementMap::StaticClass()));
}

} // namespace kalvex
