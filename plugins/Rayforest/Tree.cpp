#include "Tree.h"

#include "Error.h"
#include "Geometry.h"
#include "Kernel.h"
#include "Mesh.h"

#include <omp.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>
#include <vector>

namespace kalvex::rayforest {

namespace {

/// The name the build log gives the mesh: its geometry's, else its own.
QString TreeMeshName(const Mesh &cMesh)
{
    try
    {
        if (const Geometry *pGeometry = cMesh.Geometry())
            return pGeometry->Name();
    }
    catch (Error *pError)
    {
        // A mesh class without geometry support raises "not overriden": it is named itself.
        pError->Discard();
    }
    return cMesh.Name();
}

/// Ends the progress run however the build ends.
struct TreeProgressRun
{
    TreeProgressRun(unsigned iTotal) { Kernel()->ProgressStart(QStringLiteral("preparing meshes..."), iTotal); }
    ~TreeProgressRun() { Kernel()->ProgressEnd(); }
    TreeProgressRun(const TreeProgressRun &) = delete;
    TreeProgressRun &operator=(const TreeProgressRun &) = delete;
};

QString TreeNumber(float f)
{
    return QString::number(double(f), 'g', 6);
}

} // namespace

Tree::~Tree()
{
    FreePool();
    LogStatistics();
}

uint32_t Tree::ParallelDepthFor(int iThreads)
{
    uint32_t iDepth = 0;
    for (; iThreads > 1; iThreads /= 2)
        ++iDepth;
    return iDepth;
}

bool Tree::Build(Mesh *pMesh)
{
    FreePool();
    m_pMesh = pMesh;
    m_iLeafFaceCount = 0;
    m_bPrinted = false;
    m_iElementCount = pMesh ? pMesh->FaceCount() : 0;
    if (pMesh)
    {
        // Taken before the build, from the positions the build reads.
        m_iCornerPrint = CornerPrint(*pMesh);
        m_bBuiltOnQuads = pMesh->Type() == Topology::typeQuad;
    }
    if (m_iElementCount == 0)
    {
        m_bPrinted = pMesh != nullptr;
        return true;
    }

    Store<FaceInfo> aFaces("btree faceinfo");
    if (!aFaces.SetItemCount(m_iElementCount, false))
        Error::ThrowBadAlloc();
    for (uint32_t i = 0; i < m_iElementCount; ++i)
        aFaces[i] = FaceInfo{i, 0.0f};

    TreeProgressRun cProgress(m_iElementCount);
    const int iThreads = std::max(omp_get_max_threads(), 1);
    m_iParallelDepth = ParallelDepthFor(iThreads);
    m_bPoolFailed = false;
    // One allocation cursor per thread of the build, so that threads take pool memory
    // without waiting for each other but at the start of a block.
    std::vector<PoolCursor> aCursors(static_cast<size_t>(iThreads));
    auto *pRoot = static_cast<TNode *>(AllocateFrom(aCursors[0], sizeof(TNode)));
    bool bBuilt = false;
    if (iThreads > 1 && m_iElementCount > s_iTaskFaces)
    {
        // Subtrees become tasks that the threads take as they come free.
#pragma omp parallel num_threads(iThreads)
#pragma omp single
        bBuilt = BuildNode(pRoot, aFaces.Items(), m_iElementCount, 0, aCursors.data());
    }
    else
        bBuilt = BuildNode(pRoot, aFaces.Items(), m_iElementCount, 0, aCursors.data());
    uint32_t iLeafFaces = 0;
    for (const PoolCursor &c : aCursors)
        iLeafFaces += c.m_iLeafFaces;
    m_iLeafFaceCount = iLeafFaces;

    const QString sName = TreeMeshName(*pMesh);
    if (!bBuilt)
    {
        // A node without children would send every traversal through a null pointer.
        FreePool();
        m_iLeafFaceCount = 0;
        Kernel()->Log(QStringLiteral("Balanced tree for %1 discarded: its nodes could not be allocated\n").arg(sName));
        return false;
    }
    m_pRoot = pRoot;
    m_bPrinted = true;
    Kernel()->Log(QStringLiteral("Balanced tree ready for %1\n").arg(sName));
    Kernel()->Log(QStringLiteral("\troot: (%1, %2, %3)-%4\n")
                      .arg(TreeNumber(pRoot->m_fCenter[0]), TreeNumber(pRoot->m_fCenter[1]),
                           TreeNumber(pRoot->m_fCenter[2]), TreeNumber(pRoot->m_fRadiusSquare)));
    return true;
}

namespace {

/// Runs fPiece(begin, end, piece) over [0, iCount) in pieces of iPieceSize: as tasks inside
/// the build's parallel region when there are several pieces, else in one call.
template <typename PieceFunction>
void RunPassPieces(unsigned iCount, unsigned iPieceSize, PieceFunction fPiece)
{
    const unsigned iPieces = (iCount + iPieceSize - 1) / iPieceSize;
    if (iPieces <= 1 || !omp_in_parallel())
    {
        for (unsigned p = 0; p < iPieces; ++p)
            fPiece(p * iPieceSize, std::min(iCount, (p + 1) * iPieceSize), p);
        return;
    }
    for (unsigned p = 0; p < iPieces; ++p)
    {
#pragma omp task firstprivate(p) shared(fPiece)
        fPiece(p * iPieceSize, std::min(iCount, (p + 1) * iPieceSize), p);
    }
#pragma omp taskwait
}

} // namespace

bool Tree::BuildNode(TNode *pNode, FaceInfo *pFaces, unsigned iCount, unsigned iDepth, PoolCursor *aCursors)
{
    if (!pNode || m_bPoolFailed.load(std::memory_order_relaxed))
        return false;
    const Mesh &cMesh = *m_pMesh;
    const bool bQuads = cMesh.Type() == Topology::typeQuad;
    const unsigned iCorners = bQuads ? 4 : 3;
    auto fCorner = [&](uint32_t f, unsigned k) -> const Vector & {
        return bQuads ? cMesh.QuadVertexPosition(f, k) : cMesh.TriangleVertexPosition(f, k);
    };
    const bool bPieces = iCount >= 2 * s_iPassPiece && omp_in_parallel();
    const unsigned iPieces = bPieces ? (iCount + s_iPassPiece - 1) / s_iPassPiece : 1;
    const unsigned iPieceSize = bPieces ? s_iPassPiece : iCount;

    // The box of all corners; comparisons written so that NaN coordinates are left out. Taken
    // piece by piece and then over the pieces: minimum and maximum do not depend on the order.
    const float fInf = std::numeric_limits<float>::infinity();
    // Most nodes are small: their one piece lives on the stack.
    Vector aLowOne[1] = {Vector(fInf, fInf, fInf)}, aHighOne[1] = {Vector(-fInf, -fInf, -fInf)};
    float aRadiusOne[1] = {0.0f};
    std::vector<Vector> aLowMany, aHighMany;
    std::vector<float> aRadiusMany;
    if (bPieces)
    {
        aLowMany.assign(iPieces, aLowOne[0]);
        aHighMany.assign(iPieces, aHighOne[0]);
        aRadiusMany.assign(iPieces, 0.0f);
    }
    Vector *aLow = bPieces ? aLowMany.data() : aLowOne;
    Vector *aHigh = bPieces ? aHighMany.data() : aHighOne;
    float *aRadius = bPieces ? aRadiusMany.data() : aRadiusOne;
    RunPassPieces(iCount, iPieceSize, [&](unsigned iBegin, unsigned iEnd, unsigned iPiece) {
        Vector cLow = aLow[iPiece], cHigh = aHigh[iPiece];
        for (unsigned i = iBegin; i < iEnd; ++i)
            for (unsigned k = 0; k < iCorners; ++k)
            {
                const Vector &p = fCorner(pFaces[i].m_iFace, k);
                for (int a = 0; a < 3; ++a)
                {
                    if (p[a] < cLow[a])
                        cLow[a] = p[a];
                    if (p[a] > cHigh[a])
                        cHigh[a] = p[a];
                }
            }
        aLow[iPiece] = cLow;
        aHigh[iPiece] = cHigh;
    });
    Vector cLow = aLow[0], cHigh = aHigh[0];
    for (unsigned iPiece = 1; iPiece < iPieces; ++iPiece)
        for (int a = 0; a < 3; ++a)
        {
            if (aLow[iPiece][a] < cLow[a])
                cLow[a] = aLow[iPiece][a];
            if (aHigh[iPiece][a] > cHigh[a])
                cHigh[a] = aHigh[iPiece][a];
        }
    const Vector cCenter = (cLow + cHigh) * 0.5f;
    RunPassPieces(iCount, iPieceSize, [&](unsigned iBegin, unsigned iEnd, unsigned iPiece) {
        float fRadius = 0.0f;
        for (unsigned i = iBegin; i < iEnd; ++i)
            for (unsigned k = 0; k < iCorners; ++k)
            {
                const float d = (fCorner(pFaces[i].m_iFace, k) - cCenter).LengthSquare();
                if (d > fRadius)
                    fRadius = d;
            }
        aRadius[iPiece] = fRadius;
    });
    float fRadiusSquare = 0.0f;
    for (unsigned iPiece = 0; iPiece < iPieces; ++iPiece)
        if (aRadius[iPiece] > fRadiusSquare)
            fRadiusSquare = aRadius[iPiece];
    pNode->m_fCenter[0] = cCenter.x;
    pNode->m_fCenter[1] = cCenter.y;
    pNode->m_fCenter[2] = cCenter.z;
    pNode->m_fRadiusSquare = fRadiusSquare;

    PoolCursor &cCursor = aCursors[omp_in_parallel() ? omp_get_thread_num() : 0];
    if (iCount <= s_iLeafFaces)
    {
        auto *pList = static_cast<uint32_t *>(AllocateFrom(cCursor, (iCount + 1) * sizeof(uint32_t)));
        if (!pList)
            return false;
        for (unsigned i = 0; i < iCount; ++i)
            pList[i] = pFaces[i].m_iFace;
        pList[iCount] = TNode::s_iEndOfList;
        pNode->m_pFirst = pList;
        pNode->m_pSecond = nullptr;
        cCursor.m_iLeafFaces += iCount;
        return true;
    }

    // Split axis: z when its extent is at least x's and y's, else y when at least x's and
    // z's, else x. Keys weigh corner 0 along the axis 1 and across it 0.01.
    const Vector cExtent = cHigh - cLow;
    const int iAxis = cExtent.z >= cExtent.x && cExtent.z >= cExtent.y   ? 2
                      : cExtent.y >= cExtent.x && cExtent.y >= cExtent.z ? 1
                                                                         : 0;
    Vector cWeight(0.01f, 0.01f, 0.01f);
    cWeight[iAxis] = 1.0f;
    RunPassPieces(iCount, iPieceSize, [&](unsigned iBegin, unsigned iEnd, unsigned) {
        for (unsigned i = iBegin; i < iEnd; ++i)
        {
            const float fKey = fCorner(pFaces[i].m_iFace, 0) | cWeight;
            // A NaN key would break the ordering the selection relies on.
            pFaces[i].m_fKey = std::isnan(fKey) ? fInf : fKey;
        }
    });
    // The median split: the first count / 2 records hold the smallest keys.
    const unsigned iHalf = iCount / 2;
    std::nth_element(pFaces, pFaces + iHalf, pFaces + iCount,
                     [](const FaceInfo &a, const FaceInfo &b) { return a.m_fKey < b.m_fKey; });

    auto *pFirst = static_cast<TNode *>(AllocateFrom(cCursor, sizeof(TNode)));
    auto *pSecond = static_cast<TNode *>(AllocateFrom(cCursor, sizeof(TNode)));
    pNode->m_pFirst = pFirst;
    pNode->m_pSecond = pSecond;
    bool aBuilt[2] = {false, false};
    if (iCount > s_iTaskFaces && omp_in_parallel())
    {
        // The first half goes to whichever thread comes free; this one builds the second.
#pragma omp task shared(aBuilt) firstprivate(pFirst, pFaces, iHalf, iDepth, aCursors)
        aBuilt[0] = BuildNode(pFirst, pFaces, iHalf, iDepth + 1, aCursors);
        aBuilt[1] = BuildNode(pSecond, pFaces + iHalf, iCount - iHalf, iDepth + 1, aCursors);
#pragma omp taskwait
    }
    else
    {
        aBuilt[0] = BuildNode(pFirst, pFaces, iHalf, iDepth + 1, aCursors);
        aBuilt[1] = aBuilt[0] && BuildNode(pSecond, pFaces + iHalf, iCount - iHalf, iDepth + 1, aCursors);
    }
    return aBuilt[0] && aBuilt[1];
}

void *Tree::AllocateFrom(PoolCursor &cCursor, unsigned iBytes)
{
    if (iBytes > DataBlock::s_iBytes)
        return nullptr;
    const uint32_t iRounded = (iBytes + 7u) & ~7u;
    // The cursor's block belongs to one thread: only a new block needs the lock.
    if (cCursor.m_pBlock && cCursor.m_pBlock->FreeBytes() >= iRounded)
    {
        void *pMemory = cCursor.m_pBlock->m_aData.Items() + cCursor.m_pBlock->m_iUsed;
        cCursor.m_pBlock->m_iUsed += iRounded;
        return pMemory;
    }
    if (m_bPoolFailed.load(std::memory_order_relaxed))
        return nullptr;
    // The block is made (and its pages touched) outside the lock; only its listing is shared.
    DataBlock *pBlock = nullptr;
    try
    {
        pBlock = new DataBlock();
    }
    catch (Error *pError)
    {
        // The shared out-of-memory error of a block that could not be allocated.
        pError->Discard();
    }
    catch (const std::bad_alloc &)
    {
        // The block record itself could not be allocated.
    }
    bool bListed = false;
    if (pBlock && pBlock->FreeBytes() >= iRounded)
#pragma omp critical(KalvexRayforestPool)
    {
        try
        {
            bListed = !m_bPoolFailed.load(std::memory_order_relaxed) && m_aBlocks.Add(pBlock) != ~uint32_t(0);
        }
        catch (Error *pError)
        {
            pError->Discard();
        }
        catch (const std::bad_alloc &)
        {
            // The list could not grow.
        }
    }
    if (!bListed)
    {
        delete pBlock;
        m_bPoolFailed = true;
        return nullptr;
    }
    cCursor.m_pBlock = pBlock;
    pBlock->m_iUsed = iRounded;
    return pBlock->m_aData.Items();
}

void *Tree::Allocate(unsigned iBytes)
{
    if (iBytes > DataBlock::s_iBytes)
        return nullptr;
    // Nodes hold pointers: every piece starts on an 8-byte boundary.
    const uint32_t iRounded = (iBytes + 7u) & ~7u;
    void *pMemory = nullptr;
#pragma omp critical(KalvexRayforestPool)
    {
        if (!m_bPoolFailed.load(std::memory_order_relaxed))
        {
            try
            {
                if (m_aBlocks.ItemCount() == 0 || m_aBlocks.LastItem()->FreeBytes() < iRounded)
                {
                    auto *pBlock = new DataBlock();
                    if (m_aBlocks.Add(pBlock) == ~uint32_t(0))
                        delete pBlock;
                }
                if (m_aBlocks.ItemCount() > 0)
                {
                    DataBlock *pLast = m_aBlocks.LastItem();
                    if (pLast->FreeBytes() >= iRounded)
                    {
                        pMemory = pLast->m_aData.Items() + pLast->m_iUsed;
                        pLast->m_iUsed += iRounded;
                    }
                }
            }
            catch (Error *pError)
            {
                // The shared out-of-memory error of a block that could not be allocated.
                pError->Discard();
            }
            catch (const std::bad_alloc &)
            {
                // The block record itself could not be allocated.
            }
            if (!pMemory)
                m_bPoolFailed = true;
        }
    }
    return pMemory;
}

void Tree::FreePool()
{
    for (DataBlock *pBlock : m_aBlocks)
        delete pBlock;
    m_aBlocks.Clear();
    m_pRoot = nullptr;
}

bool Tree::IsOutside(const Vector &cPoint, float fDistance) const
{
    if (!m_pRoot)
        return true;
    const TNode *aStack[s_iStackSize];
    unsigned n = 0;
    aStack[n++] = m_pRoot;
    while (n > 0)
    {
        const TNode *pNode = aStack[--n];
        const Vector cCenter(pNode->m_fCenter[0], pNode->m_fCenter[1], pNode->m_fCenter[2]);
        if ((cPoint - cCenter).Length() > std::sqrt(pNode->m_fRadiusSquare) + fDistance)
            continue;
        if (pNode->IsLeaf())
            return false;
        for (const TNode *pChild : {pNode->FirstChild(), static_cast<const TNode *>(pNode->m_pSecond)})
            if (n < s_iStackSize)
                aStack[n++] = pChild;
    }
    return true;
}

float Tree::Radius() const
{
    return m_pRoot ? std::sqrt(m_pRoot->m_fRadiusSquare) : 0.0f;
}

Tree::Statistics Tree::CurrentStatistics() const
{
    // Counts wrap at 32 bits, as single counters would.
    Statistics s{0, 0, 0, 0, 0};
    for (const StatisticsShare &cShare : m_aStatistics)
    {
        s.m_iCheckedNodes += cShare.m_iCheckedNodes.load(std::memory_order_relaxed);
        s.m_iCheckedFaces += cShare.m_iCheckedFaces.load(std::memory_order_relaxed);
        s.m_iPickCount += cShare.m_iPickCount.load(std::memory_order_relaxed);
        s.m_iMaxNodesPerPick = std::max(s.m_iMaxNodesPerPick, cShare.m_iMaxNodesPerPick.load(std::memory_order_relaxed));
        s.m_iMaxFacesPerPick = std::max(s.m_iMaxFacesPerPick, cShare.m_iMaxFacesPerPick.load(std::memory_order_relaxed));
    }
    return s;
}

uint64_t Tree::PoolBytes() const
{
    uint64_t iBytes = 0;
    for (const DataBlock *pBlock : m_aBlocks)
        iBytes += pBlock->m_aData.ItemCount();
    return iBytes;
}

uint64_t Tree::PoolBytesUsed() const
{
    uint64_t iBytes = 0;
    for (const DataBlock *pBlock : m_aBlocks)
        iBytes += pBlock->m_iUsed;
    return iBytes;
}

void Tree::LogStatistics() const
{
    const Statistics s = CurrentStatistics();
    const uint32_t iPicks = s.m_iPickCount;
    const QString sRule = QStringLiteral("====================\n");
    Kernel()->Log(sRule);
    Kernel()->Log(QStringLiteral("Statistics for btree:\n"));
    Kernel()->Log(QStringLiteral("\tpick count: %1\n").arg(iPicks));
    Kernel()->Log(QStringLiteral("\tnumber of checked faces: %1\n").arg(s.m_iCheckedFaces));
    Kernel()->Log(QStringLiteral("\tnumber of checked nodes: %1\n").arg(s.m_iCheckedNodes));
    Kernel()->Log(QStringLiteral("\taverage number of faces per pick: %1\n").arg(iPicks ? s.m_iCheckedFaces / iPicks : 0u));
    Kernel()->Log(QStringLiteral("\taverage number of nodes per pick: %1\n").arg(iPicks ? s.m_iCheckedNodes / iPicks : 0u));
    Kernel()->Log(QStringLiteral("\tmaximum number of faces per pick: %1\n").arg(s.m_iMaxFacesPerPick));
    Kernel()->Log(QStringLiteral("\tmaximum number of nodes per pick: %1\n").arg(s.m_iMaxNodesPerPick));
    Kernel()->Log(sRule);
}

} // namespace kalvex::rayforest
