// The face enumerations of the concrete mesh: the connected region around a start face that
// a tester accepts (depth first, optionally on both halves of a topologically symmetric
// mesh) and the faces around a start face in breadth-first order.
//
// Faces are marked as visited by writing the mesh's collection ID into their ID word, and the
// ID is advanced after each enumeration, so no flags are ever cleared; a mesh without the ID
// words is refused with an error. A plain concrete mesh reads its stored adjacency directly; a class that overrides the adjacency reads (the
// subdivision levels derive theirs) is asked through them. Both enumerations use
// one process-wide work list ("mesh global collection") that only grows: an enumeration allocates only when it goes
// deeper or wider than any before it.

#include "Error.h"
#include "FaceEnumerator.h"
#include "objectmodel/ApplicationServices.h"
#include "objectmodel/InterfaceServices.h"
#include "mesh/GlobalCollection.h"
#include "mesh/StoreGrowth.h"
#include "mesh/XMesh.h"
#include "objectmodel/StreamHooks.h"

#include <QtCore/QCoreApplication>

#include <atomic>
#include <type_traits>
#include <typeinfo>

using namespace kalvex;

namespace {

using detail::CollectedItem;

constexpr uint32_t s_iNoMirror = 0xFFFFFFFFu;
constexpr uint32_t s_iHalfBit = 0x80000000u;

Store<CollectedItem> &WorkList()
{
    return detail::s_aGlobalCollection;
}

/// Makes room for item i (capacity c → 2c + 1); false when the list cannot grow.
bool Reserve(Store<CollectedItem> &aList, uint32_t i)
{
    return i < aList.Capacity() || detail::ExtendStore(aList, i);
}

constinit std::atomic<bool> s_bEnumerating{false};

/// Holds the work list for one enumeration. A second enumeration while one runs (a nested
/// call from a callback, or another thread) would overwrite the list under the first one, so
/// it is refused with an error instead.
class WorkListClaim
{
public:
    explicit WorkListClaim(const char *pFunction)
    {
        if (s_bEnumerating.exchange(true))
            throw new Error(QCoreApplication::translate("XMesh", "A face enumeration is already running"), Error::ecGeneral,
                            pFunction, __FILE__, __LINE__);
    }
    ~WorkListClaim() { s_bEnumerating = false; }
    WorkListClaim(const WorkListClaim &) = delete;
    WorkListClaim &operator=(const WorkListClaim &) = delete;
};

/// The walks mark visited faces in the per-face identifiers. A mesh that does not hold them
/// (an operation removed them) is refused before anything is visited: its store is released.
void RequireFaceMarks(bool bHeld, const char *pFunction)
{
    if (!bHeld)
        throw new Error(
            QCoreApplication::translate("XMesh", "The faces of the mesh cannot be walked: it holds no face identifiers"),
            Error::ecGeneral, pFunction, __FILE__, __LINE__);
}

} // namespace

bool XMesh::DirectAdjacency() const
{
    // Only the plain concrete mesh is known to keep the adjacency reads of `Topology`; the
    // stored array must also cover every face side.
    return typeid(*this) == typeid(XMesh) && AdjacencyCount() >= SideCount() * FaceCount();
}

namespace {

/// Runs the walk with the fastest adjacency read the mesh allows and its side count as a
/// compile-time constant: the stored array directly for a plain mesh, the virtual reads
/// otherwise.
template <class Walk>
void WithAdjacency(const XMesh &cMesh, const uint32_t *pStored, bool bDirect, bool bQuads, const Walk &fWalk)
{
    using Quads = std::integral_constant<unsigned, 4>;
    using Triangles = std::integral_constant<unsigned, 3>;
    if (bDirect && bQuads)
        fWalk([pStored](unsigned f, unsigned k) { return pStored[4 * f + k]; }, Quads());
    else if (bDirect)
        fWalk([pStored](unsigned f, unsigned k) { return pStored[3 * f + k]; }, Triangles());
    else if (bQuads)
        fWalk([&cMesh](unsigned f, unsigned k) { return cMesh.QuadAdjacency(f, k); }, Quads());
    else
        fWalk([&cMesh](unsigned f, unsigned k) { return cMesh.TriangleAdjacency(f, k); }, Triangles());
}

} // namespace

void XMesh::EnumerateFaces(unsigned iStartFace, FaceEnumerator *pEnumerator, bool bMirror)
{
    if (iStartFace >= FaceCount())
        return;
    RequireFaceMarks((FaceComponents() & compFaceID) && m_aFaceID.Capacity() >= FaceCount(), "XMesh::EnumerateFaces");
    WorkListClaim cClaim("XMesh::EnumerateFaces");
    Store<CollectedItem> &aList = WorkList();

    const unsigned iSides = SideCount();
    const bool bQuads = iSides == 4;
    const unsigned iFaceCount = FaceCount();
    const bool bMirrorMode = bMirror && m_aSymmetry.ItemCount() == iFaceCount;
    const uint32_t iStartHalf = bMirrorMode ? (m_aSymmetry[iStartFace] & s_iHalfBit) : 0;
    const uint32_t iID = m_iCollectionID;

    // The mirror face of a face is operated on as well, untested; entries without a usable
    // mirror face are skipped.
    auto fOperate = [&](unsigned iFace) {
        pEnumerator->Operator(this, iFace);
        if (!bMirrorMode)
            return;
        const uint32_t iEntry = m_aSymmetry[iFace];
        if (iEntry == s_iNoMirror)
            return;
        const uint32_t iMirrorFace = (iEntry & ~s_iHalfBit) / iSides;
        if (iMirrorFace < iFaceCount)
            pEnumerator->Operator(this, iMirrorFace);
    };

    // The walk, over either adjacency read and face type.
    auto Walk = [&](const auto &fAdjacency, auto cSides) {
        // The side count as a constant: a division by it is then a shift or a multiplication.
        constexpr unsigned S = decltype(cSides)::value;
        if (pEnumerator->Tester(this, iStartFace))
        {
            fOperate(iStartFace);
            SetFaceID(iStartFace, iID);
            uint32_t iTop = 0;
            if (Reserve(aList, 0))
                aList[iTop++] = {iStartFace, 0};
            while (iTop)
            {
                CollectedItem &cItem = aList[iTop - 1];
                if (cItem.m_iNextSide == S)
                {
                    --iTop;
                    continue;
                }
                const unsigned iFace = cItem.m_iFace;
                const unsigned iAdjacency = fAdjacency(iFace, cItem.m_iNextSide);
                ++cItem.m_iNextSide;
                if (iAdjacency & s_iNoNeighbour)
                    continue;
                const unsigned iNeighbour = iAdjacency / S;
                if (FaceID(iNeighbour) == iID)
                    continue;
                // A refused face stays unmarked: it may be tested again through another edge.
                if (!pEnumerator->Tester(this, iNeighbour))
                    continue;
                if (bMirrorMode && (m_aSymmetry[iNeighbour] & s_iHalfBit) != iStartHalf)
                    continue;
                if (!Reserve(aList, iTop))
                    continue;
                fOperate(iNeighbour);
                if (s_bRestoreOutOfMemory)
                {
                    // A parallel undo recording could not grow a restore buffer: stop the stroke
                    // here rather than change vertices that undo could not restore.
                    detail::ApplicationServices::Current().MessageBox(
                        Kernel::mtCritical, detail::HookedApplicationTitle(),
                        QCoreApplication::translate("XMesh", "The application has run out of memory and the operation is interrupted!"));
                    detail::InterfaceServices::Current().SetMouseButtonHeld(false);
                    detail::ApplicationServices::Current().Log(QStringLiteral("Out of memory in CollectFaces\n"));
                    break;
                }
                aList[iTop++] = {iNeighbour, 0};
                SetFaceID(iNeighbour, iID);
            }
        }
    };
    WithAdjacency(*this, m_aAdjacency.Items(), DirectAdjacency(), bQuads, Walk);
    AdvanceCollectionID();
}

void XMesh::EnumerateNearestFaces(unsigned iStartFace, FaceEnumerator *pEnumerator)
{
    if (iStartFace >= FaceCount())
        return;
    RequireFaceMarks((FaceComponents() & compFaceID) && m_aFaceID.Capacity() >= FaceCount(), "XMesh::EnumerateNearestFaces");
    WorkListClaim cClaim("XMesh::EnumerateNearestFaces");
    Store<CollectedItem> &aList = WorkList();

    const unsigned iSides = SideCount();
    const bool bQuads = iSides == 4;
    const uint32_t iID = m_iCollectionID;

    auto Walk = [&](const auto &fAdjacency, auto cSides) {
        // The side count as a constant: a division by it is then a shift or a multiplication.
        constexpr unsigned S = decltype(cSides)::value;
        if (pEnumerator->Tester(this, iStartFace))
        {
            pEnumerator->Operator(this, iStartFace);
            SetFaceID(iStartFace, iID);
            uint32_t iCount = 0;
            if (Reserve(aList, 0))
                aList[iCount++] = {iStartFace, 0};
            for (uint32_t i = 0; i < iCount; ++i)
            {
                const unsigned iFace = aList[i].m_iFace;
                for (unsigned s = 0; s < S; ++s)
                {
                    const unsigned iAdjacency = fAdjacency(iFace, s);
                    if (iAdjacency & s_iNoNeighbour)
                        continue;
                    const unsigned iNeighbour = iAdjacency / S;
                    if (FaceID(iNeighbour) == iID || !pEnumerator->Tester(this, iNeighbour) || !Reserve(aList, iCount))
                        continue;
                    ++iCount;
                    pEnumerator->Operator(this, iNeighbour);
                    aList[iCount - 1] = {iNeighbour, 0};
                    SetFaceID(iNeighbour, iID);
                }
            }
        }
    };
    WithAdjacency(*this, m_aAdjacency.Items(), DirectAdjacency(), bQuads, Walk);
    AdvanceCollectionID();
}
