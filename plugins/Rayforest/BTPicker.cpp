#include "BTPicker.h"

#include "PickContext.h"
#include "Tree.h"

#include "Error.h"
#include "Mesh.h"
#include "SurfacePoint.h"

#include <cmath>
#include <memory>

namespace kalvex {

using rayforest::PickContext;
using rayforest::Segment;
using rayforest::Tree;

namespace {

/// A miss is retried on parts of the segment at most this deep.
constexpr unsigned s_iPickRetryDepth = 10;

} // namespace

BTPicker::BTPicker()
{
    LoadTemplate(QString(), false);
}

BTPicker::~BTPicker()
{
    delete m_pTree;
}

void BTPicker::OnLinked(const TreeNode *)
{
    SetMesh(dynamic_cast<Mesh *>(Parent()));
}

void BTPicker::RefreshMesh(Mesh *pMesh)
{
    // A mesh whose corners have not moved since the tree was built (a run that finds the
    // picker an earlier step made, say): a new build would make the same tree.
    if (pMesh && pMesh == m_pMesh && m_pTree && m_pTree->IsBuiltFrom(*pMesh))
        return;
    SetMesh(pMesh);
}

void BTPicker::SetMesh(Mesh *pMesh)
{
    m_pMesh = pMesh;
    delete m_pTree;
    m_pTree = nullptr;
    if (!pMesh)
        return;
    auto pTree = std::make_unique<Tree>();
    if (pTree->Build(pMesh))
        m_pTree = pTree.release();
}

bool BTPicker::Pick(const Vector &cFrom, const Vector &cTo, bool bBothSides, SurfacePoint &outPoint, float fReference)
{
    if (!m_pTree)
        throw new Error(QStringLiteral("Mesh not yet specified for balanced picking"), Error::ecGeneral,
                        s_pNoTreeFunction, s_pNoTreeSource, s_iNoTreeLine);
    // A segment without length has no direction to search along.
    if (cFrom == cTo)
        return false;
    PickContext cContext;
    cContext.m_pMesh = m_pMesh;
    cContext.m_pPoint = &outPoint;
    cContext.m_fReference = fReference;
    cContext.m_bBothSides = bBothSides;
    cContext.m_cCallerFrom = DblVector(cFrom);
    cContext.m_cCallerSpan = DblVector(cTo) - DblVector(cFrom);
    const double fSpanSquare = cContext.m_cCallerSpan.LengthSquare();
    cContext.m_fInverseSpanSquare = fSpanSquare > 0.0 ? 1.0 / fSpanSquare : 0.0;
    Pick(cFrom, cTo, 0, cContext);
    return !cContext.m_bNoHit;
}

bool BTPicker::PickNearest(const Vector &cPoint, float fLimit, SurfacePoint &outPoint, float &outDistanceSquared)
{
    if (!m_pTree)
        throw new Error(QStringLiteral("Mesh not yet specified for balanced picking"), Error::ecGeneral,
                        "BTPicker::PickNearest", s_pNoTreeSource, __LINE__);
    uint32_t iFace = 0;
    NearestFacePoint cNearest;
    if (!m_pTree->Nearest(cPoint, fLimit, iFace, cNearest))
        return false;
    outPoint.m_pMesh = m_pMesh;
    outPoint.m_iFace = iFace;
    outPoint.m_cFaceCoordinates = Vector(cNearest.m_fU, cNearest.m_fV, 0.0f);
    outDistanceSquared = cNearest.m_fDistanceSquared;
    return true;
}

void BTPicker::Pick(const Vector &cFrom, const Vector &cTo, unsigned iDepth, PickContext &cContext) const
{
    cContext.m_cFrom = cFrom;
    cContext.m_cTo = cTo;
    cContext.m_cDirection = (DblVector(cTo) - DblVector(cFrom)).Normalize();
    cContext.m_cFloatDirection = cContext.m_cDirection.Vec();
    cContext.m_cBox.Reset();
    cContext.m_cBox.Extend(cFrom);
    cContext.m_cBox.Extend(cTo);
    cContext.m_fPartStart = iDepth == 0 ? 0.0 : cContext.CallerParameter(cFrom);
    cContext.m_fPartEnd = iDepth == 0 ? 1.0 : cContext.CallerParameter(cTo);

    const float fLength = (cFrom - cTo).Length();
    float fMinimum = fLength;
    m_pTree->Traverse(Segment(cFrom, cTo), fMinimum, cContext);
    // Retried only when the search reached spheres far smaller than the segment: there a
    // long segment's float arithmetic may have slipped past a face.
    if (!cContext.m_bNoHit || iDepth >= s_iPickRetryDepth || !(fLength / 100.0f > fMinimum))
        return;

    const Vector d = cTo - cFrom;
    const Vector cSplit = cFrom + d * 0.513f +
                          Vector(0.001f * (d.y + d.z), 0.001f * (d.x + d.z), 0.0001f * (d.x + d.y));
    Pick(cFrom, cSplit, iDepth + 1, cContext);
    if (cContext.m_bNoHit)
        Pick(cSplit, cTo, iDepth + 1, cContext);
    if (cContext.m_bNoHit && iDepth == 0)
        Pick(cFrom - d * 0.05f, cTo + d * 0.05f, s_iPickRetryDepth, cContext);
}

void BTPicker::TestFace(uint32_t iFace, const Vector *c, unsigned iOpen, PickContext &cContext)
{
    try
    {
        const unsigned iCorners = cContext.m_pMesh->Type() == Topology::typeQuad ? 4 : 3;
        // Faces wholly on one side of the segment's box along an axis cannot be met.
        const AxisAlignedBoundingBox &cBox = cContext.m_cBox;
        for (int a = 0; a < 3; ++a)
        {
            bool bAllLow = true, bAllHigh = true;
            for (unsigned k = 0; k < iCorners; ++k)
            {
                bAllLow = bAllLow && c[k][a] <= cBox.low[a];
                bAllHigh = bAllHigh && c[k][a] >= cBox.high[a];
            }
            if (bAllLow || bAllHigh)
                return;
        }

        if (!cContext.m_bBothSides)
            iOpen &= s_iFirstFront | s_iSecondFront;
        if (iCorners == 4)
        {
            const Vector e01 = c[1] - c[0], e03 = c[3] - c[0], e23 = c[3] - c[2], e21 = c[1] - c[2];
            if (iOpen & s_iFirstFront)
                TestTriangle(iFace, c[0], e01, e03, cContext);
            if (iOpen & s_iSecondFront)
                TestTriangle(iFace, c[2], e23, e21, cContext);
            if (iOpen & s_iFirstBack)
                TestTriangle(iFace, c[0], e03, e01, cContext);
            if (iOpen & s_iSecondBack)
                TestTriangle(iFace, c[2], e21, e23, cContext);
            return;
        }
        const Vector e01 = c[1] - c[0], e02 = c[2] - c[0];
        if (iOpen & s_iFirstFront)
            TestTriangle(iFace, c[0], e01, e02, cContext);
        if (iOpen & s_iFirstBack)
            TestTriangle(iFace, c[0], e02, e01, cContext);
    }
    catch (Error *pError)
    {
        // A face that cannot be tested counts as missed; the pick goes on.
        pError->Discard();
    }
}

void BTPicker::TestTriangle(uint32_t iFace, const Vector &cOrigin, const Vector &cFirstEdge, const Vector &cSecondEdge,
                            PickContext &cContext)
{
    // Each test is written as the condition for a hit, so that NaN anywhere makes a miss.
    const DblVector o(cOrigin), e1(cFirstEdge), e2(cSecondEdge), cFrom(cContext.m_cFrom), cTo(cContext.m_cTo);
    const DblVector &cDirection = cContext.m_cDirection;
    const DblVector p = cDirection & e2;
    const double fDet = e1 | p;
    const DblVector s = cFrom - o;
    const double u = s | p;
    if (!(u >= 0.0 && u <= fDet))
        return;
    const DblVector q = s & e1;
    const double v = cDirection | q;
    if (!(v >= 0.0 && u + v <= fDet))
        return;
    // The line meets the triangle from its front; now the segment must reach its plane.
    const DblVector n = e1 & e2;
    const double fPlane = n | o;
    const double fFrom = (n | cFrom) - fPlane, fTo = (n | cTo) - fPlane;
    if (!(fFrom * fTo <= 0.0) || (fFrom == 0.0 && fTo == 0.0))
        return;
    const double t = std::fabs(fFrom) / (std::fabs(fTo) + std::fabs(fFrom));
    RecordHit(iFace, (cFrom + (cTo - cFrom) * t).Vec(), t, cContext);
}

void BTPicker::RecordHit(uint32_t iFace, const Vector &cPosition, double fParameter, PickContext &cContext)
{
    // The parameter of a part's hit is carried over to the caller's segment.
    const float t = float(cContext.m_fPartStart + fParameter * (cContext.m_fPartEnd - cContext.m_fPartStart));
    const float fReference = cContext.m_fReference;
    if (!cContext.m_bNoHit && !(std::fabs(cContext.m_fBest - fReference) > std::fabs(t - fReference)))
        return;
    SurfacePoint &cPoint = *cContext.m_pPoint;
    cPoint.Fill(cContext.m_pMesh, iFace, cPosition, true);
    cPoint.m_bBackFace = false;
    cPoint.m_fSegmentFraction = t;
    cContext.m_fBest = t;
    cContext.m_bNoHit = false;
}

} // namespace kalvex
