// The polygon list of a mesh held as fans of triangles: one record per polygon with its
// corners in order, its texture-coordinate indices and, per side, the polygon and side across
// it. Subdivision works on these whole polygons rather than on the fan triangles.
#include "mesh/XMesh.h"
#include "mesh/XMeshText.h"

#include "Error.h"
#include "LogFile.h"
#include "objectmodel/ApplicationServices.h"
#include "mesh/StoreGrowth.h"

#include <QtCore/QCoreApplication>

using namespace kalvex;

namespace {

constexpr uint32_t s_iNone = GenericFace::s_iNoNeighbour;

/// Appends to a polygon's store; a value left out would misalign corners and neighbours, so
/// a store that cannot grow ends the conversion.
void Append(Store<unsigned int> &aStore, unsigned iValue)
{
    if (aStore.Add(iValue) == ~uint32_t(0))
        Error::ThrowBadAlloc();
}

/// Ends the progress and leaves the polygon list empty when the conversion stops early.
struct ConversionGuard
{
    ConversionGuard(Store<GenericFace> &aList, detail::ApplicationServices &cServices) : m_aList(aList), m_cServices(cServices) {}
    ~ConversionGuard()
    {
        if (m_bFailed)
            m_aList.Clear();
        m_cServices.ProgressEnd();
    }
    Store<GenericFace> &m_aList;
    detail::ApplicationServices &m_cServices;
    bool m_bFailed = true;
};

} // namespace

void XMesh::ConvertToGenericMesh()
{
    if (m_iGenericFaceCount == 0)
        return;

    const bool bQuads = Type() != typeTriangle;
    const unsigned iSides = SideCount();
    const unsigned iFaceCount = FaceCount();

    // Number the polygons: a fake triangle continues the polygon of the face before it.
    Store<unsigned int> aPolygonOf;
    if (!detail::GrowStore(aPolygonOf, iFaceCount, false))
        Error::ThrowBadAlloc();
    unsigned iPolygons = 0;
    for (unsigned f = 0; f < iFaceCount; ++f)
    {
        aPolygonOf[f] = iPolygons;
        if (bQuads || f + 1 == iFaceCount || !IsFakeTriangle(f + 1))
            ++iPolygons;
    }
    m_aGenericFaces.Clear();
    // Fans that disagree with the recorded polygon count (a damaged file) would put polygons
    // past the end of the list.
    if (iPolygons != m_iGenericFaceCount)
    {
        utils::LogFile::Log(QStringLiteral("The faces hold %1 polygons, the mesh records %2: no polygon list built.\n")
                                .arg(iPolygons)
                                .arg(m_iGenericFaceCount));
        return;
    }
    if (!detail::GrowStore(m_aGenericFaces, iPolygons, false))
    {
        m_aGenericFaces.Clear();
        Error::ThrowBadAlloc();
    }

    detail::ApplicationServices &cServices = detail::ApplicationServices::Current();
    const int64_t iTotal = iFaceCount / 16 + iPolygons / 16;
    cServices.ProgressStart(detail::XMeshText("converting to generic mesh..."), iTotal, iTotal / 100);
    ConversionGuard cGuard(m_aGenericFaces, cServices);

    // A polygon of k faces has k + 2 corners as a fan, 4 as a quad: the stores get room for
    // them at once rather than growing corner by corner.
    const bool bTC = HasTC();
    for (unsigned f = 0; f < iFaceCount;)
    {
        unsigned iEnd = f + 1;
        while (iEnd < iFaceCount && aPolygonOf[iEnd] == aPolygonOf[f])
            ++iEnd;
        const unsigned iCorners = bQuads ? 4 : iEnd - f + 2;
        GenericFace &cPolygon = m_aGenericFaces[aPolygonOf[f]];
        if (!cPolygon.m_aCorners.Resize(iCorners) || !cPolygon.m_aNeighbours.Resize(iCorners) ||
            (bTC && !cPolygon.m_aTCIndices.Resize(iCorners)))
            Error::ThrowBadAlloc();
        f = iEnd;
    }

    // Corners and neighbours, face by face. Triangle sides are taken in the order 2, 0, 1,
    // which are the sides starting at corners 0, 1 and 2.
    for (unsigned f = 0; f < iFaceCount; ++f)
    {
        if (f % 16 == 0)
            cServices.ProgressAdd();
        const unsigned p = aPolygonOf[f];
        GenericFace &cPolygon = m_aGenericFaces[p];
        for (unsigned k = 0; k < iSides; ++k)
        {
            const unsigned s = bQuads ? k : (k + 2) % 3;
            const unsigned a = bQuads ? QuadAdjacency(f, s) : TriangleAdjacency(f, s);
            const bool bNeighbour = (a & s_iNoNeighbour) == 0 && a / iSides < iFaceCount;
            if (bNeighbour && aPolygonOf[a / iSides] == p)
                continue; // a side inside the fan
            const unsigned v = bQuads ? QuadIndex(f, k) : TriangleIndex(f, k);
            bool bKnown = false;
            for (unsigned c : cPolygon.m_aCorners)
                bKnown = bKnown || c == v;
            if (bKnown)
                continue;
            Append(cPolygon.m_aCorners, v);
            if (bTC)
                Append(cPolygon.m_aTCIndices, bQuads ? QuadTCI(f, k) : TriangleTCI(f, k));
            Append(cPolygon.m_aNeighbours, bNeighbour ? aPolygonOf[a / iSides] : s_iNone);
        }
    }

    // Neighbours: the bare polygon number becomes 16 × polygon + side, the first side of
    // that polygon with the same two corners in either direction.
    for (unsigned p = 0; p < iPolygons; ++p)
    {
        if (p % 16 == 0)
            cServices.ProgressAdd();
        GenericFace &cPolygon = m_aGenericFaces[p];
        const unsigned n = cPolygon.CornerCount();
        if (n > GenericFace::s_iMaxSides)
        {
            cServices.MessageBox(Kernel::mtInformation, detail::XMeshText("Kalvex"),
                                 detail::XMeshText("Kalvex does not handle polygons with more than 16 sides\nso the result "
                                            "of the current operation may be unexpected."));
            return; // the guard empties the list
        }
        for (unsigned k = 0; k < n; ++k)
        {
            const unsigned q = cPolygon.m_aNeighbours[k];
            if (q == s_iNone)
                continue;
            cPolygon.m_aNeighbours[k] = s_iNone;
            const unsigned v = cPolygon.m_aCorners[k];
            const unsigned w = cPolygon.m_aCorners[(k + 1) % n];
            const GenericFace &cOther = m_aGenericFaces[q];
            const unsigned m = cOther.CornerCount();
            for (unsigned l = 0; l < m; ++l)
            {
                const unsigned x = cOther.m_aCorners[l];
                const unsigned y = cOther.m_aCorners[(l + 1) % m];
                if ((x == v && y == w) || (x == w && y == v))
                {
                    cPolygon.m_aNeighbours[k] = GenericFace::NeighbourValue(q, l);
                    break;
                }
            }
        }
    }
    cGuard.m_bFailed = false;
}
