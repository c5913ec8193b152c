/*
 * Keeps a power-of-two texel size and a layout position for the faces of one mesh, answers queries
 * about them, steps their resolution and streams them. Linking under a mesh empties the records,
 * then derives the bleed border and after it the face sizes. The size and position queries read
 * the records through one bounds-checked lookup, while orientation and UV area are worked out from
 * the mesh's texture coordinates. Records are tied to the mesh by face index alone, so a load that
 * finds a different face count drops them. The exponent limits and border are shared by sizing,
 * stepping and saving.
 */
#include "UVGenerator.h"

#include "Error.h"
#include "Kernel.h"
#include "PtexcanvasPreferences.h"
#include "Stream.h"
#include "UVLatticer.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>

namespace kalvex {

namespace {

[[noreturn]] void ThrowGeneratorError(const QString &sText, const char *pFunction)
{
    // The exception is thrown as a pointer, so a handler must catch Error *. File and line are
    // those of this helper; pFunction is what tells callers apart.
    throw new Error(sText, Error::ecGeneral, pFunction, __FILE__, __LINE__);
}

/// ceil(log2 x) in single precision, as the stored exponents were always computed.
int CeilLog2(float x)
{
    // x must be above 0, since the logarithm is not finite at 0. For x = 1000 the quotient is
    // about 9.97 and the result 10.
    return int(std::ceil(std::log(x) / std::log(2.0f)));
}

} // namespace

UVGenerator::UVGenerator() : m_pMesh(this, QStringLiteral("Mesh")), m_cTileSize(this, QStringLiteral("TileSize"), 0)
{
    m_pLatticer = dynamic_cast<UVLatticer *>(Kernel()->CreateClassInstance(UVLatticer::StaticClass()));
    if (!m_pLatticer)
        m_pLatticer = static_cast<UVLatticer *>(UVLatticer::CreateInstances(1));
    SetUVTileSize(ptexcanvas::TileSizePreference());
    SetName(QStringLiteral("UVGenerator"));
}

UVGenerator::~UVGenerator()
{
    Clear();
    delete m_pLatticer;
}

const UVGenerator::FaceRecord &UVGenerator::Record(unsigned iFace) const
{
    // A shared record with exponents 0 spares the queries an index check: such a face reads as 1 ×
    // 1 texel at (0, 0). A reference into the vector lasts only until the records are resized or
    // cleared.
    static const FaceRecord s_cNone;
    return iFace < m_aFaceRecords.size() ? m_aFaceRecords[iFace] : s_cNone;
}

UVGeneratorNode::DimData4 UVGenerator::FaceSize(unsigned iFace) const
{
    const FaceRecord &r = Record(iFace);
    // Exponents read from a damaged file must not shift beyond the integer.
    auto fSize = [](int8_t e) { return int32_t(1) << std::clamp(int(e), 0, 30); };
    // Exponents 3 and 5 give the edge sizes 8, 32, 8, 32.
    const int32_t su = fSize(r.m_iUExponent), sv = fSize(r.m_iVExponent);
    return DimData4{{su, sv, su, sv}};
}

UVGeneratorNode::DimData4 UVGenerator::FaceSizeExponent(unsigned iFace) const
{
    const FaceRecord &r = Record(iFace);
    return DimData4{{r.m_iUExponent, r.m_iVExponent, r.m_iUExponent, r.m_iVExponent}};
}

void UVGenerator::SetFaceSize(unsigned iFace, unsigned iWidth, unsigned iHeight)
{
    auto fExponent = [this](unsigned iSize) {
        // Rounds up to the next power of two before limiting: 100 gives 7, hence 128 texels. The
        // floor of 1 keeps the logarithm defined for a size of 0.
        const int e = CeilLog2(float(std::max(iSize, 1u)));
        return int8_t(std::clamp(e, int(m_iMinFaceExponent), int(m_iMaxFaceExponent)));
    };
    if (iFace >= m_aFaceRecords.size())
        return;
    FaceRecord &r = m_aFaceRecords[iFace];
    r.m_iUExponent = fExponent(iWidth);
    r.m_iVExponent = fExponent(iHeight);
}

bool UVGenerator::QuadCornerTCs(unsigned iFace, TC aCorners[4]) const
{
    const Mesh *pMesh = m_pMesh.Value();
    if (!pMesh || !pMesh->HasTC())
        return false;
    if (pMesh->Type() == Topology::typeQuad)
    {
        for (unsigned k = 0; k < 4; ++k)
            aCorners[k] = pMesh->QuadVertexTC(iFace, k);
        return true;
    }
    // Only the first triangle of a pair stands for a quad.
    const unsigned n = pMesh->FaceCount();
    // A pair is a real triangle followed by exactly one fake one; two fake triangles in a row do
    // not make a quad.
    if (pMesh->IsFakeTriangle(iFace) || iFace + 1 >= n || !pMesh->IsFakeTriangle(iFace + 1) ||
        pMesh->IsFakeTriangle(iFace + 2))
        return false;
    for (unsigned k = 0; k < 3; ++k)
        aCorners[k] = pMesh->TriangleVertexTC(iFace, k);
    // Face sizing takes edges 1 and 2 of the second triangle as the quad's remaining sides, so the
    // corner between them is the quad's fourth.
    aCorners[3] = pMesh->TriangleVertexTC(iFace + 1, 2);
    return true;
}

char UVGenerator::FaceOrientation(unsigned iFace) const
{
    TC aCorners[4];
    if (!QuadCornerTCs(iFace, aCorners))
        return 0;
    float fMinU = std::numeric_limits<float>::max(), fMinV = fMinU;
    char iCorner = 0;
    // Both coordinates must be at or below the running minimum, and a tie goes to the later
    // corner. For (0,1), (0,0), (1,0), (1,1) corner 1 replaces corner 0 and the last two fail on
    // u.
    for (char k = 0; k < 4; ++k)
        if (aCorners[int(k)].u <= fMinU && aCorners[int(k)].v <= fMinV)
        {
            iCorner = k;
            fMinU = aCorners[int(k)].u;
            fMinV = aCorners[int(k)].v;
        }
    return iCorner;
}

UVGeneratorNode::DimData2 UVGenerator::FaceUVPosition(unsigned iFace) const
{
    const unsigned iTile = std::max(UVTileSize(), 1u);
    const FaceRecord &r = Record(iFace);
    // Reduces the global position to one inside its tile: column 5000 with tiles of 4096 becomes
    // 904.
    return DimData2{{int32_t(unsigned(r.m_iX) % iTile), int32_t(unsigned(r.m_iY) % iTile)}};
}

UVGeneratorNode::DimData2 UVGenerator::FaceUVSize(unsigned iFace) const
{
    const unsigned o = unsigned(FaceOrientation(iFace));
    const DimData4 cSize = FaceSize(iFace);
    // Width comes from the edge leaving the orientation corner, height from the edge arriving at
    // it. With edge sizes 8, 32, 8, 32, corner 0 gives 8 × 32 and corner 1 gives 32 × 8.
    return DimData2{{cSize[o], cSize[(o + 3) % 4]}};
}

UVGeneratorNode::DimData2 UVGenerator::FaceUVArea(unsigned iFace) const
{
    const Mesh *pMesh = m_pMesh.Value();
    if (!pMesh || !pMesh->HasTC() || iFace >= pMesh->FaceCount())
        return DimData2{};
    const TC &c = pMesh->Type() == Topology::typeQuad ? pMesh->QuadVertexTC(iFace, 0) : pMesh->TriangleVertexTC(iFace, 0);
    // floor, unlike a plain cast, puts negative coordinates in the tile below: -0.25 gives -1, not
    // 0.
    return DimData2{{int32_t(std::floor(c.u)), int32_t(std::floor(c.v))}};
}

unsigned UVGenerator::UVTileSize() const
{
    return unsigned(m_cTileSize.Value());
}

void UVGenerator::SetUVTileSize(unsigned iSize)
{
    m_cTileSize.SetValue(int(iSize), Attribute::tfSilent);
    // Uses the border as it stands at the call. With 2048 texels and a border of 8, log2 of 2032
    // rounds up to 11, so the limit is 10: 1024 + 16 texels fit.
    m_iMaxFaceExponent = CeilLog2(float(iSize) - 2.0f * float(m_iBleedBorder)) - 1;
}

std::vector<UVGenerator::FaceRecord> &UVGenerator::FaceRecords()
{
    return m_aFaceRecords;
}

void UVGenerator::RecomputeBleedBorder()
{
    // The border grows with the tile: 3000 texels round up to exponent 12, so the scale is 4, and
    // a paint distance of 2.5 gives 10 + 1 = 11.
    const float fScale = std::exp2(float(CeilLog2(float(UVTileSize())) - 10));
    m_iBleedBorder = uint32_t(std::ceil(fScale * ptexcanvas::PaintBleedDistance())) + 1;
}

void UVGenerator::OnLinked(const TreeNode *pPreviousParent)
{
    UVGeneratorNode::OnLinked(pPreviousParent);
    // Sizing allocates fresh records only when there are none, so the former mesh's records must
    // go first.
    Clear();
    m_pMesh.SetValue(dynamic_cast<Mesh *>(Parent()), Attribute::tfSilent);
    // Being unlinked (moved or deleted with its parent) only lets go of the mesh.
    if (!Parent())
        return;
    if (!m_pMesh.Value())
        ThrowGeneratorError(QStringLiteral("No mesh found as parent node"), "UVGenerator::OnLinked");
    // Must precede the sizing, which tests each growing exponent against the tile less two
    // borders.
    RecomputeBleedBorder();
    ComputeFaceSizes();
}

UVGenerator *UVGenerator::OfMesh(const Mesh &cMesh, bool bCreate)
{
    return dynamic_cast<UVGenerator *>(cMesh.ChildByClass(StaticClass(), bCreate));
}

void UVGenerator::CheckValidity(int iLevel) const
{
    TreeNode::CheckValidity(DiagnosticLevel(iLevel));
    Mesh *pMesh = m_pMesh.Value();
    if (!pMesh)
        ThrowGeneratorError(QStringLiteral("bad ptr"), "UVGenerator::CheckValidity");
    if (iLevel == 0 && m_aFaceRecords.empty())
        ThrowGeneratorError(QStringLiteral("bad size"), "UVGenerator::CheckValidity");
    // Level 1 does more than check: although the method is const, it writes the mesh's status and
    // shows a message.
    if (iLevel != 1)
        return;
    if (m_pLatticer->GridCount() > 0)
    {
        pMesh->SetPtexcanvasStatus(2);
        Kernel()->HUDMessageShow(QStringLiteral("The mesh is now prepared for PTEX painting."), Kernel::hmMessage);
    }
    else
    {
        pMesh->SetPtexcanvasStatus(0);
        Kernel()->HUDMessageShow(QStringLiteral("Can't finish PTEX Setup on this model!"), Kernel::hmMessage);
    }
}

bool UVGenerator::RecordsMatchMesh(const char *pWhere)
{
    Mesh *pMesh = m_pMesh.Value();
    // No mesh or no records counts as a match. Otherwise the sizes must be equal, because fake
    // triangles have records too.
    if (!pMesh || m_aFaceRecords.empty() || m_aFaceRecords.size() == pMesh->FaceCount())
        return true;
    Kernel()->Log(QStringLiteral("%1: %2 face sizes stored for a mesh of %3 faces; the per-face layout is discarded\n")
                      .arg(QLatin1String(pWhere))
                      .arg(m_aFaceRecords.size())
                      .arg(pMesh->FaceCount()));
    m_aFaceRecords.clear();
    pMesh->SetPtexcanvasStatus(0);
    return false;
}

void UVGenerator::Serialize(Stream &cStream)
{
    TreeNode::Serialize(cStream);
    const int iVersion = cStream.ClassVersion(&s_cMyClass);
    // The same statements store and load, so their order is the file format; new fields belong at
    // the end behind a version test.
    cStream == m_iBleedBorder;
    cStream == m_iReserved;
    cStream == m_iMinFaceExponent;
    cStream == m_iMaxFaceExponent;
    uint32_t iCount = uint32_t(m_aFaceRecords.size());
    cStream == iCount;
    if (!cStream.IsStoring())
    {
        // A count the stream cannot hold is corruption, reported before anything is sized.
        cStream.RequireBytes(uint64_t(iCount) * 10u);
        m_aFaceRecords.assign(iCount, FaceRecord());
    }
    for (FaceRecord &r : m_aFaceRecords)
    {
        cStream == r.m_iUExponent;
        cStream == r.m_iVExponent;
        cStream == r.m_iX;
        cStream == r.m_iY;
    }
    if (iVersion > 0)
        m_pMesh.Serialize(cStream);
    else if (!cStream.IsStoring())
        m_pMesh.SetValue(dynamic_cast<Mesh *>(Parent()), Attribute::tfSilent);
    if (iVersion > 1)
        m_cTileSize.Serialize(cStream);
    // Has to come last, as the comparison needs the mesh pointer set just above.
    if (!cStream.IsStoring())
        RecordsMatchMesh("UVGenerator");
}

void UVGenerator::UsedExponentRange(unsigned &iSmallest, unsigned &iLargest) const
{
    iSmallest = UINT_MAX;
    iLargest = 0;
    const Mesh *pMesh = m_pMesh.Value();
    if (!pMesh)
        return;
    const bool bSelected = pMesh->SelectedFaceCount() != 0;
    // The smaller count bounds the loop, so neither the mesh nor the records are indexed past
    // their end.
    const unsigned n = std::min<unsigned>(pMesh->FaceCount(), unsigned(m_aFaceRecords.size()));
    for (unsigned f = 0; f < n; ++f)
        if (!bSelected || pMesh->IsFaceSelected(f))
            for (const int8_t e : {m_aFaceRecords[f].m_iUExponent, m_aFaceRecords[f].m_iVExponent})
            {
                iSmallest = std::min(iSmallest, unsigned(e));
                iLargest = std::max(iLargest, unsigned(e));
            }
}

unsigned UVGenerator::SmallestUsedExponent() const
{
    unsigned iSmallest = 0, iLargest = 0;
    UsedExponentRange(iSmallest, iLargest);
    return iSmallest;
}

unsigned UVGenerator::LargestUsedExponent() const
{
    unsigned iSmallest = 0, iLargest = 0;
    UsedExponentRange(iSmallest, iLargest);
    return iLargest;
}

uint64_t UVGenerator::TotalFaceTexels() const
{
    const Mesh *pMesh = m_pMesh.Value();
    uint64_t iTotal = 0;
    for (unsigned f = 0; f < m_aFaceRecords.size(); ++f)
        if (!pMesh || !pMesh->IsFakeTriangle(f))
            iTotal += uint64_t(1) << std::clamp(m_aFaceRecords[f].m_iUExponent + m_aFaceRecords[f].m_iVExponent, 0, 62);
    return iTotal;
}

void UVGenerator::ChangeFaceResolution(bool bIncrease)
{
    const Mesh *pMesh = m_pMesh.Value();
    if (!pMesh)
        return;
    const int iStep = bIncrease ? 1 : -1;
    // One face at the limit stops the step for all: with a minimum of 2, exponents 2 and 6 both
    // stay put. The 64-bit type lets 0 - 1 become -1 instead of wrapping.
    if (!bIncrease && int64_t(SmallestUsedExponent()) - 1 < m_iMinFaceExponent)
        return;
    if (bIncrease && int64_t(LargestUsedExponent()) + 1 > m_iMaxFaceExponent)
        return;
    const bool bSelected = pMesh->SelectedFaceCount() != 0;
    auto fWithin = [this](int e) { return e >= m_iMinFaceExponent && e <= m_iMaxFaceExponent; };
    const unsigned n = std::min<unsigned>(pMesh->FaceCount(), unsigned(m_aFaceRecords.size()));
    for (unsigned f = 0; f < n; ++f)
    {
        FaceRecord &r = m_aFaceRecords[f];
        // Still needed after the checks above, which look at one extreme only: a face at 12 under
        // a maximum of 10 is skipped when decreasing. Both exponents move or neither does, which
        // keeps the face's proportions.
        if ((bSelected && !pMesh->IsFaceSelected(f)) || !fWithin(r.m_iUExponent + iStep) || !fWithin(r.m_iVExponent + iStep))
            continue;
        r.m_iUExponent = int8_t(r.m_iUExponent + iStep);
        r.m_iVExponent = int8_t(r.m_iVExponent + iStep);
    }
}

void UVGenerator::Clear()
{
    m_aFaceRecords.clear();
    // clear() alone keeps the capacity; this asks for the memory back.
    m_aFaceRecords.shrink_to_fit();
}

} // namespace kalvex
