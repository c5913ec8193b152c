#include "MeshRenderer/UVTangentGenerator.h"

#include "Mesh.h"
#include "Stream.h"
#include "mesh/XMesh.h"

#include <cmath>

namespace kalvex {

// Preference 0 like the framework's own bare generator: registered later, it is the one the
// class registry makes for TangentGenerator.
ClassDesc UVTangentGenerator::s_cMyClass(TangentGenerator::StaticClass(), TangentGenerator::StaticClass(),
                                         QStringLiteral("UVTangentGenerator"), QStringLiteral("UV Tangent Generator"),
                                         &UVTangentGenerator::CreateInstances, 0, 1);

namespace {

/// The frame around the unit normal n: the tangent is t made perpendicular to n; when t has
/// no such part, the binormal b is used (tangent = b × n), and when neither has one, any
/// perpendicular. The binormal is n × tangent, turned to b's side.
Base FrameAround(const Vector &n, const Vector &t, const Vector &b)
{
    const float fTiny = 1e-12f;
    Vector cTangent = t - n * (n | t);
    const Vector cSide = b - n * (n | b);
    if (!((cTangent | cTangent) > fTiny * ((t | t) + fTiny)))
    {
        if ((cSide | cSide) > fTiny * ((b | b) + fTiny))
            cTangent = cSide & n;
        else
        {
            // The coordinate axis least aligned with the normal, made perpendicular to it.
            const Vector cAxis = std::fabs(n.x) < 0.9f ? Vector(1.0f, 0.0f, 0.0f) : Vector(0.0f, 1.0f, 0.0f);
            cTangent = cAxis - n * (n | cAxis);
        }
    }
    cTangent.Normalize();
    Vector cBinormal = n & cTangent;
    if ((cBinormal | cSide) < 0.0f)
        cBinormal = cBinormal * -1.0f;
    return Base(cTangent, n, cBinormal);
}

} // namespace

UVTangentGenerator::UVTangentGenerator() = default;

UVTangentGenerator::~UVTangentGenerator() = default;

void UVTangentGenerator::Serialize(Stream &cStream)
{
    TreeNode::Serialize(cStream);
    if (cStream.ClassVersion(&s_cMyClass) >= 1)
        cStream == m_iPreset;
}

Mesh *UVTangentGenerator::ParentMesh() const
{
    return dynamic_cast<Mesh *>(Parent());
}

UVTangentGenerator::Signature UVTangentGenerator::SignatureOf(const Mesh &cMesh)
{
    Signature cSignature;
    cSignature.m_pMesh = &cMesh;
    // Only the concrete mesh counts its changes; other meshes are judged by their counts.
    if (const auto *pConcrete = dynamic_cast<const XMesh *>(&cMesh))
        cSignature.m_iVersion = pConcrete->MeshVersion();
    cSignature.m_iFaceCount = cMesh.FaceCount();
    cSignature.m_iVertexCount = cMesh.VertexCount();
    cSignature.m_iTCCount = cMesh.TCCount();
    cSignature.m_bHasTC = cMesh.HasTC();
    return cSignature;
}

void UVTangentGenerator::EnsureDirections(const Mesh &cMesh) const
{
    const Signature cCurrent = SignatureOf(cMesh);
    // The signature is written only under the lock and before the release below, so a reader
    // that sees the flag set also sees the signature and the directions it belongs to.
    if (m_bReady.load(std::memory_order_acquire) && m_cSignature == cCurrent)
        return;
    std::lock_guard<std::mutex> cLock(m_cBuildLock);
    if (m_bReady.load(std::memory_order_relaxed) && m_cSignature == cCurrent)
        return;
    m_bReady.store(false, std::memory_order_relaxed);
    ComputeDirections(cMesh);
    m_cSignature = cCurrent;
    m_bReady.store(true, std::memory_order_release);
}

void UVTangentGenerator::ComputeDirections(const Mesh &cMesh) const
{
    m_aTangents.assign(cMesh.HasTC() ? cMesh.TCCount() : 0, Vector(0.0f, 0.0f, 0.0f));
    m_aBinormals.assign(m_aTangents.size(), Vector(0.0f, 0.0f, 0.0f));
    if (m_aTangents.empty())
        return;

    const bool bQuads = cMesh.Type() == Topology::typeQuad;
    const unsigned n = bQuads ? 4 : 3;
    for (unsigned f = 0; f < cMesh.FaceCount(); ++f)
    {
        auto Position = [&](unsigned k) -> const Vector & {
            return bQuads ? cMesh.QuadVertexPosition(f, k) : cMesh.TriangleVertexPosition(f, k);
        };
        auto Index = [&](unsigned k) { return bQuads ? cMesh.QuadTCI(f, k) : cMesh.TriangleTCI(f, k); };
        for (unsigned k = 0; k < n; ++k)
        {
            const unsigned iNext = (k + 1) % n, iPrevious = (k + n - 1) % n;
            const unsigned t = Index(k);
            if (t >= m_aTangents.size() || Index(iNext) >= m_aTangents.size() || Index(iPrevious) >= m_aTangents.size())
                continue;
            const Vector e1 = Position(iNext) - Position(k);
            const Vector e2 = Position(iPrevious) - Position(k);
            const TC &c = cMesh.VertexTC(t);
            const TC &c1 = cMesh.VertexTC(Index(iNext));
            const TC &c2 = cMesh.VertexTC(Index(iPrevious));
            const float du1 = c1.u - c.u, dv1 = c1.v - c.v, du2 = c2.u - c.u, dv2 = c2.v - c.v;
            // A UV triangle of (nearly) no area says nothing about the directions.
            const float fDet = du1 * dv2 - du2 * dv1;
            if (!(std::fabs(fDet) > 1e-7f * (du1 * du1 + dv1 * dv1 + du2 * du2 + dv2 * dv2)))
                continue;
            const float fLengths = e1.Length() * e2.Length();
            if (!(fLengths > 0.0f))
                continue;
            const float fAngle = std::acos(std::fmax(-1.0f, std::fmin(1.0f, (e1 | e2) / fLengths)));
            // ∂P/∂u and ∂P/∂v of the corner's triangle.
            const Vector cU = (e1 * dv2 - e2 * dv1) * (1.0f / fDet);
            const Vector cV = (e2 * du1 - e1 * du2) * (1.0f / fDet);
            if (!std::isfinite(cU.x + cU.y + cU.z + cV.x + cV.y + cV.z))
                continue;
            m_aTangents[t] += cU.Normalized() * fAngle;
            m_aBinormals[t] += cV.Normalized() * fAngle;
        }
    }
}

Base UVTangentGenerator::CornerBase(unsigned iFace, unsigned iCorner) const
{
    const Mesh *pMesh = ParentMesh();
    if (!pMesh || iFace >= pMesh->FaceCount())
        return Base();
    const bool bQuads = pMesh->Type() == Topology::typeQuad;
    if (iCorner >= (bQuads ? 4u : 3u))
        return Base();
    EnsureDirections(*pMesh);
    const unsigned iVertex = bQuads ? pMesh->QuadIndex(iFace, iCorner) : pMesh->TriangleIndex(iFace, iCorner);
    const Vector cNormal = pMesh->VertexNormal(iVertex).Normalized();
    if (m_aTangents.empty())
        return FrameAround(cNormal, Vector(0.0f, 0.0f, 0.0f), Vector(0.0f, 0.0f, 0.0f));
    const unsigned t = bQuads ? pMesh->QuadTCI(iFace, iCorner) : pMesh->TriangleTCI(iFace, iCorner);
    if (t >= m_aTangents.size())
        return FrameAround(cNormal, Vector(0.0f, 0.0f, 0.0f), Vector(0.0f, 0.0f, 0.0f));
    return FrameAround(cNormal, m_aTangents[t], m_aBinormals[t]);
}

Base UVTangentGenerator::LocalBase(unsigned iFace, unsigned iCorner)
{
    return CornerBase(iFace, iCorner);
}

bool UVTangentGenerator::CentreBase(unsigned iFace, Base &outBase) const
{
    const Mesh *pMesh = ParentMesh();
    if (!pMesh || iFace >= pMesh->FaceCount())
        return false;
    const unsigned n = pMesh->Type() == Topology::typeQuad ? 4 : 3;
    Base cSum;
    for (unsigned k = 0; k < n; ++k)
        cSum = cSum + CornerBase(iFace, k);
    outBase = cSum * (1.0f / float(n));
    return true;
}

Vector UVTangentGenerator::ConvertToTangent(unsigned iFace, const Vector &cV) const
{
    Base cBase;
    if (!CentreBase(iFace, cBase))
        return cV;
    const Vector a = cBase.TransformTo(cV);
    // Opposite corner frames can cancel at the centre: then the axes are dependent.
    if (!std::isfinite(a.x) || !std::isfinite(a.y) || !std::isfinite(a.z))
        return cV;
    return a;
}

Vector UVTangentGenerator::ConvertToObject(unsigned iFace, const Vector &cV) const
{
    Base cBase;
    if (!CentreBase(iFace, cBase))
        return cV;
    return cBase.TransformFrom(cV);
}

void UVTangentGenerator::SetNormalization(bool)
{
}

} // namespace kalvex
