#pragma once
// Tangent frames that follow a mesh's texture coordinates.

#include "AttributeInstance.h"
#include "Base.h"
#include "TangentGenerator.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

namespace kalvex {

class Mesh;

/// The tangent frames of the mesh it hangs under (its parent node): at every face corner a
/// frame (tangent, normal, binormal) in which the tangent points where the first texture
/// coordinate grows and the binormal where the second grows, the normal being the corner
/// vertex's normal. Frames belong to texture-coordinate indices, so both sides of a UV seam
/// keep their own. Each corner's UV direction is weighted by the corner's angle in space; a
/// UV triangle of zero area adds nothing. Every frame is orthonormal: the tangent is made
/// perpendicular to the normal and the binormal is normal × tangent, reversed where the UV
/// layout is mirrored. A corner without usable UV directions (no texture coordinates, or only
/// degenerate UV triangles around it) gets a frame around its normal with some perpendicular
/// tangent, never a NaN.
///
/// "Preset" names the convention that normal maps made with these frames follow: 1
/// "Tavrin/Lumaform", 2 "Quadrel" (the green channel inverted). The frames are the same for
/// both; readers of the preset act on it.
///
/// The per-index directions are computed on first use and again whenever the mesh's counts
/// or its change counter differ from those they were computed for.
/// Thread-safety: the frame queries may run on many threads at once while the mesh is not
/// changed; the first query builds the directions under a lock. Attributes, linking and
/// serialisation belong to the GUI thread.
class UVTangentGenerator : public TangentGenerator
{
    KALVEX_DECLARE_CLASS(UVTangentGenerator)

public:
    enum Preset
    {
        presetTavrinLumaform = 1,
        presetQuadrel = 2
    };

    UVTangentGenerator();
    ~UVTangentGenerator() override;

    void SetName(const QString &sName) override { TreeNode::SetName(sName); }
    /// The tree node's part, then (from class version 1) the preset.
    void Serialize(Stream &cStream) override;
    void CheckValidity(DiagnosticLevel eLevel = dlErrors) const override { TreeNode::CheckValidity(eLevel); }

    /// The coordinates of v in the frame at the face's centre (the mean of its corners'
    /// frames); v itself when there is no such frame (no mesh, a face beyond the mesh).
    Vector ConvertToTangent(unsigned iFace, const Vector &cV) const override;
    /// v.x·tangent + v.y·normal + v.z·binormal of the frame at the face's centre; v itself
    /// when there is no such frame.
    Vector ConvertToObject(unsigned iFace, const Vector &cV) const override;
    /// The frame at corner iCorner of face iFace; all zero without a parent mesh or for a
    /// face or corner the mesh does not have.
    Base LocalBase(unsigned iFace, unsigned iCorner) override;
    /// Accepted without effect: the frames are always of unit length.
    void SetNormalization(bool bOn) override;

    /// As `LocalBase`, for callers that hold a constant generator.
    Base CornerBase(unsigned iFace, unsigned iCorner) const;

    AttributeInstance<int> m_iPreset{this, QStringLiteral("Preset"), int(presetTavrinLumaform)};

private:
    /// What the directions were computed from; any difference asks for a new computation.
    struct Signature
    {
        const Mesh *m_pMesh = nullptr;
        int m_iVersion = 0;
        unsigned m_iFaceCount = 0;
        unsigned m_iVertexCount = 0;
        unsigned m_iTCCount = 0;
        bool m_bHasTC = false;

        bool operator==(const Signature &) const = default;
    };

    Mesh *ParentMesh() const;
    static Signature SignatureOf(const Mesh &cMesh);
    /// Makes the directions current for the mesh (under the lock when they are not).
    void EnsureDirections(const Mesh &cMesh) const;
    void ComputeDirections(const Mesh &cMesh) const;
    /// The frame at the face's centre; false when there is none.
    bool CentreBase(unsigned iFace, Base &outBase) const;

    mutable std::mutex m_cBuildLock;
    mutable std::atomic<bool> m_bReady{false};
    mutable Signature m_cSignature;
    mutable std::vector<Vector> m_aTangents;  ///< 1 per texture coordinate: angle-weighted UV u direction
    mutable std::vector<Vector> m_aBinormals; ///< 1 per texture coordinate: angle-weighted UV v direction
};

} // namespace kalvex
