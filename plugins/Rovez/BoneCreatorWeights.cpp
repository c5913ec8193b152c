// The joint creation tool's weights at release: the ramp band across the ring, the fill of
// the part beyond it, the spread of the ramp, the joint position and the falloff remap, then
// the creation of one joint per side or of one merged joint.
#include "BoneCreator.h"

#include "BoneCreatorCursors.h"
#include "Camera.h"
#include "Error.h"
#include "Kernel.h"
#include "Mesh.h"
#include "Scene.h"

#include <cmath>
#include <utility>
#include <vector>

namespace kalvex {
namespace {

/// Weights during the computation: 0 untouched, (0, 1) the ramp, the marker full weight.
constexpr float s_fFullWeightMarker = -1.0f;

} // namespace

// Accepts the full-weight marker and the range 0 to 1. The range test is negated so that NaN, for
// which both comparisons are false, is caught too.
void BoneCreator::CheckWeights(const QVector<float> &aWeights)
{
    for (const float w : aWeights)
        if (w != s_fFullWeightMarker && !(w >= 0.0f && w <= 1.0f))
            throw new Error(QStringLiteral("Weights error."), Error::ecGeneral, "BoneCreator::EndStroke", __FILE__,
                            __LINE__);
}

// Replaces the markers by 1 and then bends the ramp by the falloff curve. The curve is normalised
// by its own ends, so weight 0 stays 0 and weight 1 stays 1 whether the curve rises or falls.
void BoneCreator::RemapWeights(QVector<float> &aWeights, const Store<float> &aFalloff)
{
    const unsigned n = aFalloff.ItemCount();
    for (float &w : aWeights)
        if (w == s_fFullWeightMarker)
            w = 1.0f;
    // Tested after the loop above, so the markers are gone even when there is no curve.
    if (n == 0)
        return;
    const float fFirst = aFalloff[0], fLast = aFalloff[n - 1];
    // A flat curve has no range to normalise by: the ramp stays as it is.
    if (std::fabs(fFirst - fLast) <= 1e-6f)
        return;
    for (float &w : aWeights)
    {
        if (!(w >= 0.0f && w <= 1.0f))
            continue;
        // The index is cut off, not rounded: with 5 entries a weight of 0.6 gives 2.4 and reads
        // entry 2. The range test before it keeps the index within the table.
        const float f = aFalloff[unsigned(float(n - 1) * w)];
        const float r = 1.0f - (f - fLast) / (fFirst - fLast);
        w = std::isfinite(r) ? std::clamp(r, 0.0f, 1.0f) : w;
    }
}

// Gives full weight to the untouched corners of one face for the side in m_iWeightSide, which must
// be set before the enumeration. Band vertices are not 0 and keep their ramp value. The result is
// false when no corner was changed, as on a face that is already weighted throughout.
bool BoneCreator::Tester(Mesh *pMesh, unsigned iFace)
{
    QVector<float> &aWeights = m_aWeights[m_iWeightSide];
    bool bChanged = false;
    const unsigned iSides = pMesh->SideCount();
    for (unsigned k = 0; k < iSides; ++k)
    {
        const unsigned v = iSides == 4 ? pMesh->QuadIndex(iFace, k) : pMesh->TriangleIndex(iFace, k);
        if (int(v) < aWeights.size() && aWeights[int(v)] == 0.0f)
        {
            aWeights[int(v)] = s_fFullWeightMarker;
            bChanged = true;
        }
    }
    return bChanged;
}

void BoneCreator::ShowDragHint() const
{
    Kernel()->Log(QStringLiteral("BoneCreator: the drag ends inside the ring; no joint created\n"));
    Kernel()->HUDMessageShow(tr("Drag farther to create the joint."), Kernel::hmMessage);
}

// Fills the weights of one side and its joint position. True with an empty array means there was
// no ring to work on; false makes CreateAtRelease give up for both sides.
bool BoneCreator::ComputeWeights(int i)
{
    Mesh *pMesh = m_pMesh[i];
    QVector<float> &aWeights = m_aWeights[i];
    aWeights.clear();
    if (!pMesh || m_aRingFaces[i].isEmpty())
        return true;
    aWeights.fill(0.0f, int(pMesh->VertexCount()));
    const float L = (m_vDrag[i] - m_vPick[i]).Length();
    // The slope of the ramp: the weight is 0.5 at the pick, 1 at the drag's end and 0 as far
    // behind the pick. For a drag of length 2, k is 0.25, and a vertex 1 unit ahead gets 0.75.
    // UpdateRings clears the ring when drag and pick coincide, so L is not 0 here.
    const float k = 0.5f / L;
    const Vector &d = m_vDirection[i];
    const QuadCursor cWorld(pMesh, 0, 0);
    const unsigned iSides = pMesh->SideCount();
    auto Corner = [&](unsigned f, unsigned c) { return iSides == 4 ? pMesh->QuadIndex(f, c) : pMesh->TriangleIndex(f, c); };

    // The band: the ring's vertices ramp along the drag, 0.5 at the pick.
    std::vector<std::pair<unsigned, unsigned>> aWork;
    for (const unsigned f : m_aRingFaces[i])
        for (unsigned c = 0; c < iSides; ++c)
        {
            const unsigned v = Corner(f, c);
            // Neighbouring ring faces share vertices. A ramp value is above 0, so any other value
            // than 0 means the vertex is already in the work list.
            if (aWeights[int(v)] != 0.0f)
                continue;
            const float w = ((cWorld.World(v) - m_vPick[i]) | d) * k + 0.5f;
            // A ring vertex beyond the ramp means the drag is too short for this ring: with length
            // 2, a vertex 2.5 units ahead would get 1.125.
            if (!(w > 0.0f && w < 1.0f))
            {
                aWeights.clear();
                ShowDragHint();
                return false;
            }
            aWeights[int(v)] = w;
            aWork.emplace_back(v, f);
        }
    CheckWeights(aWeights);

    // The fill marks everything the band encloses on the seed's side.
    m_iWeightSide = i;
    pMesh->EnumerateFaces(m_aSeedFace[i], this, false);

    // The spread carries the ramp on from the band, by distance, into both parts.
    Vector cSum;
    int iCount = 0;
    VertexArea cArea(pMesh), cSecond(pMesh);
    // The list grows while it is walked, so the loop goes by index and copies each entry; an
    // iterator or reference could dangle after emplace_back. A vertex is appended once, when its
    // weight first becomes positive, so the loop ends.
    for (size_t iEntry = 0; iEntry < aWork.size(); ++iEntry)
    {
        const auto [v, f] = aWork[iEntry];
        const float wv = aWeights[int(v)];
        if (wv > 0.0f && wv < 1.0f)
        {
            cSum += pMesh->VertexPosition(v);
            ++iCount;
        }
        cArea.Collect(v, f);
        for (int a = 0; a < cArea.m_iCount; ++a)
        {
            const unsigned u = cArea.m_aVertices[a];
            // The old value is kept for the whole inner loop. It tells the direction, down from
            // the band for untouched vertices and up for marked ones, even after a new weight has
            // been written.
            const float wu = aWeights[int(u)];
            if (wu != 0.0f && wu != s_fFullWeightMarker)
                continue;
            const Vector cU = cWorld.World(u);
            float fBest = 0.0f;
            cSecond.Collect(u, cArea.m_aFaces[a]);
            for (int b = 0; b < cSecond.m_iCount; ++b)
            {
                const unsigned x = cSecond.m_aVertices[b];
                const float wx = aWeights[int(x)];
                if (!(wx > 0.0f))
                    continue;
                // Distance times the ramp's slope, so the ramp goes on evenly: with k at 0.25, a
                // vertex 1 unit from a neighbour of 0.5 gets 0.25 on the untouched part and 0.75
                // on the marked part.
                const float fStep = (cWorld.World(x) - cU).Length() * k;
                const float c = std::clamp(wu == 0.0f ? wx - fStep : wx + fStep, 0.0f, 1.0f);
                // The candidate nearest to 0.5 wins. The second test is needed for a candidate of
                // exactly 1, which is no nearer to 0.5 than the initial 0. A candidate of 0 is not
                // stored, which ends the spread on the untouched part.
                if (std::fabs(c - 0.5f) < std::fabs(fBest - 0.5f) || (c != 0.0f && fBest == 0.0f))
                {
                    aWeights[int(u)] = c;
                    fBest = c;
                }
            }
            if (aWeights[int(u)] > 0.0f)
                aWork.emplace_back(u, cArea.m_aFaces[a]);
        }
    }
    const Vector cCentroid = iCount ? cSum / iCount : ToLocal(pMesh, m_vPick[i]);
    if (!ReleasePosition(i, cCentroid))
        return false;
    // Comes last because the spread relies on the linear ramp and on the marker, and both are gone
    // after it.
    RemapWeights(aWeights, FalloffData());
    return true;
}

// Sets m_vJoint for one side. Side 1 reuses the offset between pick and joint of side 0, so side 0
// must be computed first.
bool BoneCreator::ReleasePosition(int i, const Vector &cCentroid)
{
    Mesh *pMesh = m_pMesh[i];
    const Vector cLocalPick = ToLocal(pMesh, m_vPick[i]);
    if (m_iPlacement.Value() == pSurface)
    {
        m_vJoint[i] = cLocalPick;
        return true;
    }
    if (i == 1)
    {
        if (!MirrorOn())
            return false;
        m_vMirroredOffset = MirrorConfig().Transform(m_vPickOffset, 0.0f, &m_cPoint[0]);
        m_vJoint[1] = cLocalPick - m_vMirroredOffset;
        return true;
    }
    const Scene *pScene = Kernel()->Scene();
    const Camera *pCamera = pScene ? pScene->ActiveCamera() : nullptr;
    if (!pCamera)
    {
        m_vJoint[0] = cLocalPick;
        // With no offset the mirrored joint lies at its own pick as well.
        m_vPickOffset = Vector();
        return true;
    }
    // On the view ray through the click, at the depth of the ring's centre.
    Vector p = pCamera->Project(ToWorld(pMesh, cCentroid));
    // Only the depth of the centroid is kept: a centroid at (0.1, 0.2, 0.8) and a click at (0.3,
    // 0.4) give (0.3, 0.4, 0.8).
    p.x = m_vPickProjection[0].x;
    p.y = m_vPickProjection[0].y;
    m_vJoint[0] = ToLocal(pMesh, pCamera->UnProject(p));
    m_vPickOffset = cLocalPick - m_vJoint[0];
    return true;
}

// Computes both sides before it creates anything, so a drag that is too short on one side leaves
// no single joint behind.
void BoneCreator::CreateAtRelease()
{
    const int n = std::min(SideCount(), 2);
    for (int i = 0; i < n; ++i)
    {
        // A side whose ring was not found (usually the mirror side) adds no joint.
        if (m_aRingFaces[i].isEmpty())
        {
            m_aWeights[i].clear();
            continue;
        }
        if (!ComputeWeights(i))
            return;
    }
    const bool bTwoSides = n == 2 && !m_aRingFaces[1].isEmpty() && m_pMesh[1];
    if (!bTwoSides)
    {
        if (CheckInfluenceLimit(m_pMesh[0], m_aWeights[0]))
        {
            m_aCreated[0] = CreateJoint(m_pMesh[0], m_aWeights[0], m_vJoint[0], false);
            if (m_aCreated[0] > 0)
                PairMirrorJoints(m_pMesh[0], m_aCreated[0], nullptr, -1);
        }
        return;
    }
    const float fSize = m_pMesh[0]->BoundingBox().Size();
    // The limit is 3 percent of the first mesh's box size: at size 100, joints 3 or more apart
    // stay separate, while joints 2 apart become one joint with the weights of both sides.
    if ((m_vJoint[0] - m_vJoint[1]).Length() >= 0.03f * fSize)
    {
        for (int i = 0; i < 2; ++i)
            if (CheckInfluenceLimit(m_pMesh[i], m_aWeights[i]))
                m_aCreated[i] = CreateJoint(m_pMesh[i], m_aWeights[i], m_vJoint[i], i == 1);
        if (m_aCreated[0] > 0)
            PairMirrorJoints(m_pMesh[0], m_aCreated[0], m_pMesh[1], m_aCreated[1]);
        return;
    }
    m_aCreated[0] = CreateMergedJoint(m_pMesh[0], m_pMesh[1], m_aWeights[0], m_aWeights[1], m_vJoint[0], m_vJoint[1], false);
    if (m_aCreated[0] > 0)
        PairMirrorJoints(m_pMesh[0], m_aCreated[0], nullptr, -1);
}

} // namespace kalvex
