/*
 * Turns a source surface normal into a texel colour. `ProcessSurfacePoint` takes the normal in the
 * source's local space, carries it through world space into the space that `m_iCoordinateSpace`
 * selects, and packs it with `Encoded`. The tangent case also needs `TangentFrame`, which looks up
 * a generator in `m_pMapper`, and `FlipsBinormal`, which reads the preset from the same object.
 * `SetupPaintLayer` hands that preset and the space to the layer's material.
 */
#include "NormalMap.h"
#include "NormalMapUI.h"

#include "Mapper.h"
#include "MeshPlacement.h"
#include "TargetLocation.h"
#include "Utilizer.h"

#include "Material.h"
#include "Mesh.h"
#include "Stream.h"
#include "SurfacePoint.h"
#include "TangentGenerator.h"
#include "TexturePool.h"

#include <cmath>

namespace kalvex {

namespace {

// Maps each axis from -1..1 to 0..1: (0, 0, 1) becomes (0.5, 0.5, 1.0), the colour `DefaultData`
// returns. Nothing is clamped, so `n` has to be of unit length or shorter.
Data Encoded(const Vector &n)
{
    return Data{(n.x + 1.0f) * 0.5f, (n.y + 1.0f) * 0.5f, (n.z + 1.0f) * 0.5f, 1.0f};
}

/// The generator's "Preset" read as a decimal integer; 0 without one.
int PresetOf(const Info *pExtraction)
{
    const TangentGenerator *pGenerator = pExtraction ? pExtraction->m_pTangentGenerator.Value() : nullptr;
    const Attribute *pPreset = pGenerator ? pGenerator->AttributeByID(QStringLiteral("Preset")) : nullptr;
    return pPreset ? pPreset->AsString().toInt() : 0;
}

/// Sets the material's attribute from the text and tells the material.
void Notify(Material *pMaterial, const QString &sID, const QString &sText)
{
    if (Attribute *pAttribute = pMaterial->AttributeByID(sID))
    {
        pAttribute->SetFromString(sText, Attribute::tfSilent);
        pMaterial->OnNodeEvent(*pAttribute, etValueChanged);
    }
}

} // namespace

NormalMap::NormalMap()
{
    SetName(QStringLiteral("Normal Map"));
    SetHelpID(QStringLiteral("ExtractNormalMapHelp"));
}

NormalMap::~NormalMap() = default;

void NormalMap::Serialize(Stream &cStream)
{
    Component::Serialize(cStream);
    // The order of these reads and writes is the file layout; changing it makes existing files
    // unreadable.
    cStream == m_bSmoothNormals;
    cStream == m_iCoordinateSpace;
    if (cStream.IsStoring())
        return;
    const int iVersion = cStream.ClassVersion(NormalMap::StaticClass());
    if (iVersion >= 2)
        return;
    // Older files continue with an integer and a file name. The integer is read just to move the
    // stream past it; without that the name would be read from the wrong position.
    int32_t iDiscarded = 0;
    QString sFileName;
    cStream == iDiscarded;
    cStream == sFileName;
    // Without a utilizer the old values are still consumed from the stream, then dropped.
    if (m_pUtilizer)
        m_pUtilizer->m_sFileMask.SetValue(sFileName, Attribute::tfSilent);
    if (iVersion == 1)
    {
        bool bPreview = false;
        cStream == bPreview;
        if (m_pUtilizer)
            m_pUtilizer->SetAttributeValue(QStringLiteral("preview"), bPreview ? QStringLiteral("true") : QStringLiteral("false"));
    }
}

struct Component::DataInfo NormalMap::DataInfo() const
{
    // The `struct` keyword is needed because the method of the same name hides the type here.
    struct DataInfo cInfo;
    cInfo.m_iRangeKind = 0;
    cInfo.m_fMinimum = 0.0f;
    cInfo.m_fMaximum = 1.0f;
    cInfo.m_iChannelCount = 3;
    cInfo.m_iDataKind = 1;
    cInfo.m_sDisplayName = QStringLiteral("Normal Map");
    cInfo.m_sTypeWord = QStringLiteral("normal");
    return cInfo;
}

Data NormalMap::DefaultData() const
{
    return Data{0.5f, 0.5f, 1.0f, 1.0f};
}

bool NormalMap::FlipsBinormal() const
{
    return PresetOf(m_pMapper) == 2;
}

Base NormalMap::TangentFrame(const TargetLocation &cTarget) const
{
    if (cTarget.m_iUVFace < 0 || !cTarget.Mesh() || !m_pMapper)
        return cTarget.TangentBase();
    // The run's generator of this target: a worker thread must not make the mesh's own.
    TangentGenerator *pGenerator = nullptr;
    // The two arrays are paired by index, and the shorter one bounds the loop. If a mesh is listed
    // twice, the last entry wins.
    for (size_t i = 0; i < m_pMapper->m_aPreparedLevels.size() && i < m_pMapper->m_aTargetGenerators.size(); ++i)
        if (static_cast<Mesh *>(m_pMapper->m_aPreparedLevels[i]) == cTarget.Mesh())
            pGenerator = m_pMapper->m_aTargetGenerators[i];
    if (!pGenerator)
        return cTarget.TangentBase();
    SurfacePoint cPoint;
    cPoint.Fill(cTarget.Mesh(), unsigned(cTarget.m_iUVFace), cTarget.m_aUVFaceCoordinates[0], cTarget.m_aUVFaceCoordinates[1]);
    cPoint.SetTangentGenerator(pGenerator);
    return cPoint.TangentBase();
}

Data NormalMap::ProcessSurfacePoint(const TargetLocation &cTarget, const SurfacePoint &cSource)
{
    Mesh *pSource = cSource.Mesh();
    Vector n = cSource.LocalNormal();
    // A face index beyond the mesh's face count keeps the interpolated normal.
    if (!m_bSmoothNormals && pSource && cSource.FaceIndex() < pSource->FaceCount())
        n = pSource->FaceNormal(cSource.FaceIndex()).Normalized();
    switch (m_iCoordinateSpace)
    {
    case 0:
        n = bakeworks::ToLocal(cTarget.Mesh(), bakeworks::ToWorld(pSource, n, 0.0f), 0.0f).Normalized();
        break;
    case 2:
        n = bakeworks::ToWorld(pSource, n, 0.0f).Normalized();
        break;
    case 1: {
        n = bakeworks::ToLocal(cTarget.Mesh(), bakeworks::ToWorld(pSource, n, 0.0f), 0.0f);
        const Base cFrame = TangentFrame(cTarget);
        const Vector &N = cFrame.Y;
        // A flat frame or a zero normal axis has no coordinates: the texel keeps the default.
        if (!(std::abs(bakeworks::FrameVolume(cFrame.X, cFrame.Y, cFrame.Z)) >= bakeworks::s_fFlatFrame) ||
            !(N.LengthSquare() > 0.0f))
            return DefaultData();
        const bool bFlip = FlipsBinormal();
        // Rebuilds perpendicular axes around N, since the frame's own may be skewed. With T = (1,
        // 0, 0) and N = (0, 1, 0), B is (0, 0, -1) and T2 is (1, 0, 0) again. When flipping, B
        // becomes (0, 0, 1) and B & N gives (-1, 0, 0); the second negation restores T2, so the
        // binormal alone is reversed.
        const Vector T = cFrame.X.Normalized();
        Vector B = (N & T).Normalized();
        if (bFlip)
            B = B * -1.0f;
        Vector T2 = (B & N).Normalized();
        if (bFlip)
            T2 = T2 * -1.0f;
        // Written as a negated `>=` so that a NaN volume, for which any comparison is false, also
        // ends in the default.
        if (!(std::abs(bakeworks::FrameVolume(T2, N, B)) >= bakeworks::s_fFlatFrame))
            return DefaultData();
        const Vector c = Base(T2, N, B).TransformTo(n).Normalized();
        // The frame has the normal as its second axis, the texel as its third. A normal along N
        // gives c = (0, 1, 0), swapped to (0, 0, 1).
        n = Vector(c.x, c.z, c.y);
        break;
    }
    // Any other value encodes the normal as it stands, in the source's local space.
    default:
        break;
    }
    return Encoded(n);
}

void NormalMap::SetupPaintLayer(TexturePool *pLayer) const
{
    Material *pMaterial = pLayer ? pLayer->GetMaterial() : nullptr;
    if (!pMaterial)
        return;
    const TangentGenerator *pGenerator = m_pMapper ? m_pMapper->m_pTangentGenerator.Value() : nullptr;
    // Presets count from 1 and the material's value from 0, so preset 2 is sent as "1". A preset
    // of 0 or less leaves the material's value alone.
    if (pGenerator && pGenerator->AttributeByID(QStringLiteral("Preset")))
        if (const int p = PresetOf(m_pMapper); p > 0)
            Notify(pMaterial, QStringLiteral("Compatibility"), QString::number(p - 1));
    Notify(pMaterial, QStringLiteral("Coordinate Space"), QString::number(m_iCoordinateSpace));
}

::ComponentUI *NormalMap::UserInterface()
{
    return new NormalMapUI(this);
}

} // namespace kalvex
