// The ring-by-ring growth of a tile's covered texels.
#include "RingBleed.h"

#include <algorithm>

namespace kalvex {

namespace {

/// Below this many texels a ring is handed out on the calling thread. A visit is a few
/// nanoseconds, so waking the sleeping team costs more than a smaller ring takes: with 4096 the
/// threaded run of a sparse tile was slower than one thread, quiet and beside busy cores.
constexpr size_t s_iThreadedRing = 65536;

} // namespace

const RingBleed::Offset RingBleed::s_aNeighbours[8] = {{-1, 0}, {0, 1}, {0, -1}, {1, 0},
                                                       {1, -1}, {1, 1}, {-1, -1}, {-1, 1}};

RingBleed::RingBleed(int iWidth, int iHeight)
    : m_iWidth(std::max(iWidth, 0)), m_iHeight(std::max(iHeight, 0)), m_aMask(size_t(m_iWidth) * size_t(m_iHeight), 0),
      m_aQueued(m_aMask.size(), -1)
{
}

void RingBleed::CoverRun(int y, int x0, int x1)
{
    if (y < 0 || y >= m_iHeight)
        return;
    x0 = std::max(x0, 0);
    x1 = std::min(x1, m_iWidth);
    if (x0 < x1)
        std::fill(m_aMask.begin() + std::ptrdiff_t(Index(x0, y)), m_aMask.begin() + std::ptrdiff_t(Index(x1 - 1, y)) + 1,
                  uint8_t(1));
}

int RingBleed::CoveredNeighbours(int x, int y, uint8_t *aOut) const
{
    int n = 0;
    for (uint8_t k = 0; k < 8; ++k)
    {
        const int nx = x + s_aNeighbours[k].dx;
        const int ny = y + s_aNeighbours[k].dy;
        if (nx >= 0 && ny >= 0 && nx < m_iWidth && ny < m_iHeight && m_aMask[Index(nx, ny)])
            aOut[n++] = k;
    }
    return n;
}

std::vector<uint32_t> RingBleed::NextRing(const std::vector<uint32_t> &aFrom)
{
    ++m_iStamp;
    std::vector<uint32_t> aRing;
    for (uint32_t i : aFrom)
    {
        const int x = int(i % uint32_t(m_iWidth));
        const int y = int(i / uint32_t(m_iWidth));
        for (const Offset &o : s_aNeighbours)
        {
            const int nx = x + o.dx;
            const int ny = y + o.dy;
            if (nx < 0 || ny < 0 || nx >= m_iWidth || ny >= m_iHeight)
                continue;
            const size_t j = Index(nx, ny);
            if (m_aMask[j] || m_aQueued[j] == m_iStamp)
                continue;
            m_aQueued[j] = m_iStamp;
            aRing.push_back(uint32_t(j));
        }
    }
    std::sort(aRing.begin(), aRing.end());
    return aRing;
}

int RingBleed::Run(int iPasses, bool bThreaded, const PassStart &fStart, const Fill &fFill)
{
    if (iPasses == 0 || m_aMask.empty())
        return 0;
    // The first ring grows from every covered texel at the edge of the coverage.
    std::vector<uint32_t> aEdge;
    for (int y = 0; y < m_iHeight; ++y)
        for (int x = 0; x < m_iWidth; ++x)
        {
            if (!m_aMask[Index(x, y)])
                continue;
            uint8_t aNeighbours[8];
            if (CoveredNeighbours(x, y, aNeighbours) < 8)
                aEdge.push_back(uint32_t(Index(x, y)));
        }
    std::vector<uint32_t> aRing = NextRing(aEdge);
    int iPass = 0;
    while (!aRing.empty() && (iPasses < 0 || iPass < iPasses))
    {
        if (fStart)
            fStart(iPass, aRing.size());
        const int64_t n = int64_t(aRing.size());
        const auto fVisit = [&](int64_t i) {
            const int x = int(aRing[size_t(i)] % uint32_t(m_iWidth));
            const int y = int(aRing[size_t(i)] / uint32_t(m_iWidth));
            uint8_t aNeighbours[8];
            const int iCount = CoveredNeighbours(x, y, aNeighbours);
            if (fFill)
                fFill(x, y, aNeighbours, iCount);
        };
        if (bThreaded)
        {
#pragma omp parallel for schedule(static) if (size_t(n) >= s_iThreadedRing)
            for (int64_t i = 0; i < n; ++i)
                fVisit(i);
        }
        else
            for (int64_t i = 0; i < n; ++i)
                fVisit(i);
        for (uint32_t i : aRing)
            m_aMask[i] = 1;
        ++iPass;
        aRing = NextRing(aRing);
    }
    return iPass;
}

} // namespace kalvex
