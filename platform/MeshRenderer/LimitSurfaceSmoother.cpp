#include "MeshRenderer/LimitSurfaceSmoother.h"

#include "Error.h"
#include "LimitCage.h"
#include "Mesh.h"
#include "SubdivisionLevel.h"

#include <cmath>

namespace kalvex {

// Preference 0 like the framework's own bare smoother: registered later, it is the one the
// class registry makes for SurfaceSmoother.
ClassDesc LimitSurfaceSmoother::s_cMyClass(SurfaceSmoother::StaticClass(), SurfaceSmoother::StaticClass(),
                                           QStringLiteral("LimitSurfaceSmoother"), QStringLiteral("Limit Surface Smoother"),
                                           &LimitSurfaceSmoother::CreateInstances, 0, 0);

LimitSurfaceSmoother::LimitSurfaceSmoother() = default;

LimitSurfaceSmoother::~LimitSurfaceSmoother() = default;

void LimitSurfaceSmoother::OnLinked(const TreeNode *pPreviousParent)
{
    TreeNode::OnLinked(pPreviousParent);
    m_pPositions.reset();
    m_pTextureCoordinates.reset();
    m_iFaceCount = 0;
    TreeNode *pParent = Parent();
    if (!pParent)
        return;
    auto *pLevel = dynamic_cast<SubdivisionLevel *>(pParent);
    if (!pLevel || pLevel->Type() != Topology::typeQuad)
    {
        Error *pError = new Error(QString(), Error::ecGeneral, "kalvex::LimitSurfaceSmoother::OnLinked",
                                  "platform/MeshRenderer/LimitSurfaceSmoother", __LINE__);
        pError->Format(QStringLiteral("A limit surface needs a level made of quads"));
        throw pError;
    }
    m_pPositions = std::make_unique<detail::LimitCage>(*pLevel, false);
    if (pLevel->HasTC())
        m_pTextureCoordinates = std::make_unique<detail::LimitCage>(*pLevel, true);
    m_iFaceCount = pLevel->FaceCount();
}

bool LimitSurfaceSmoother::Covers(unsigned iFace) const
{
    return m_pPositions && iFace < m_iFaceCount;
}

Vector LimitSurfaceSmoother::SmoothPosition(unsigned iFace, double dU, double dV) const
{
    if (!Covers(iFace))
        return Vector(0.0f, 0.0f, 0.0f);
    return m_pPositions->Evaluate(iFace, dU, dV, false).m_cPoint;
}

Vector LimitSurfaceSmoother::SmoothNormal(unsigned iFace, double dU, double dV) const
{
    if (!Covers(iFace))
        return Vector(0.0f, 0.0f, 0.0f);
    // u runs from corner 0 to 1 and v from 0 to 3, so ∂P/∂u × ∂P/∂v lies on the side of the
    // face's own normal (diagonal 0–2 × diagonal 1–3).
    const detail::LimitSample cSample = m_pPositions->Evaluate(iFace, dU, dV);
    return (cSample.m_cDU & cSample.m_cDV).Normalize();
}

Vector LimitSurfaceSmoother::SmoothTextureCoordinate(unsigned iFace, double dU, double dV) const
{
    if (!Covers(iFace) || !m_pTextureCoordinates)
        return Vector(0.0f, 0.0f, 0.0f);
    return m_pTextureCoordinates->Evaluate(iFace, dU, dV, false).m_cPoint;
}

Base LimitSurfaceSmoother::SmoothTangent(unsigned iFace, double dU, double dV) const
{
    if (!Covers(iFace))
        return Base();
    const detail::LimitSample P = m_pPositions->Evaluate(iFace, dU, dV);
    const Vector cNormal = (P.m_cDU & P.m_cDV).Normalize();
    Vector cTangent = P.m_cDU, cBinormal = P.m_cDV;
    if (m_pTextureCoordinates)
    {
        // ∂P/∂s and ∂P/∂t for the texture coordinates (s, t), through the inverse of the
        // texture map's Jacobian; a texture map of no area keeps the face directions.
        const detail::LimitSample T = m_pTextureCoordinates->Evaluate(iFace, dU, dV);
        const double a = T.m_cDU.x, b = T.m_cDV.x, c = T.m_cDU.y, d = T.m_cDV.y;
        const double fDet = a * d - b * c;
        if (std::isfinite(fDet) && std::fabs(fDet) > 1e-30)
        {
            cTangent = (P.m_cDU * float(d / fDet)) - (P.m_cDV * float(c / fDet));
            cBinormal = (P.m_cDV * float(a / fDet)) - (P.m_cDU * float(b / fDet));
        }
    }
    return Base(cTangent.Normalize(), cNormal, cBinormal.Normalize());
}

} // namespace kalvex
