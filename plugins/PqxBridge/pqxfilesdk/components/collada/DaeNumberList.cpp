// Number lists copied into element buffers: one pass over the text, split between threads for
// the value arrays of millions of numbers a large document holds.
#include "collada/DaeParse.h"
#include "collada/DaeSource.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <system_error>
#include <thread>
#include <vector>

namespace pqxsdk_2012_0 {

namespace {

// Texts below this size are read by one thread: starting others would cost more than it saves.
constexpr size_t kDaeListBytesPerThread = size_t(1) << 20;
constexpr unsigned kDaeMostListThreads = 8;

/// Where and how the numbers of a list go, from the caller's arguments made safe.
struct DaeListLayout
{
    int64_t mFirst;
    int64_t mTake;
    int64_t mStride;
    int64_t mPad;
    int64_t mPer;
    int64_t mElementSize;
    int64_t mSlot;
    int64_t mCapacity;
    double mFill;

    bool Takes(int64_t pColumn) const { return pColumn >= mFirst && pColumn < mFirst + mTake; }
};

DaeListLayout MakeDaeListLayout(int pCapacity, int pFirst, int pTake, int pStride, int pPadBefore, int pPerElement,
                                int pElementSize, double pFill)
{
    DaeListLayout lLayout{};
    lLayout.mFirst = pFirst;
    lLayout.mTake = pTake;
    lLayout.mStride = std::max(pStride, 1);
    lLayout.mPad = std::max(pPadBefore, 0);
    lLayout.mPer = std::max(pPerElement, 1);
    lLayout.mElementSize = pElementSize;
    // The doubles one element takes: its slot, or more when the caller's slot is too small
    // for the pad and the numbers.
    lLayout.mSlot = std::max<int64_t>(pElementSize, lLayout.mPad + lLayout.mPer);
    lLayout.mCapacity = std::max(pCapacity, 0);
    lLayout.mFill = pFill;
    return lLayout;
}

int ParseDaeNumberListSerially(const char *pText, double *outBuffer, const DaeListLayout &pLayout)
{
    int lStored = 0;
    int64_t lColumn = 0;
    int64_t lInElement = 0;
    int64_t lWritten = 0;
    const char *p = pText;
    while (*p) {
        double lValue = 0.0;
        const char *lEnd = p;
        const bool lParsed = DaeParseNumber(lValue, p, &lEnd);
        p = lEnd;
        if (!lParsed) {
            // Past the rest of a token that is no number, so that the list always advances.
            while (*p && !DaeIsBlank(*p))
                ++p;
        }
        if (lParsed && pLayout.Takes(lColumn)) {
            if (lInElement == 0) {
                if (lWritten + pLayout.mSlot > pLayout.mCapacity)
                    break;
                for (int64_t i = 0; i < pLayout.mPad; ++i)
                    outBuffer[lWritten++] = pLayout.mFill;
            }
            outBuffer[lWritten++] = lValue;
            ++lStored;
            if (++lInElement == pLayout.mPer) {
                for (int64_t i = pLayout.mPad + pLayout.mPer; i < pLayout.mElementSize; ++i)
                    outBuffer[lWritten++] = pLayout.mFill;
                lInElement = 0;
            }
        }
        if (++lColumn == pLayout.mStride)
            lColumn = 0;
    }
    return lStored;
}

/// One thread's share of the text, from a token's start (or blanks) to a blank or the end: the
/// value of each of its columns (no number for a token that did not parse: parsed numbers are
/// always finite), then how many of them are stored, counting from the share's first column.
struct DaeListShare
{
    const char *mBegin = nullptr;
    const char *mEnd = nullptr;
    std::vector<double> mColumns;
    int64_t mFirstColumn = 0;
    int64_t mFirstStored = 0;
    int64_t mStored = 0;
};

void ParseDaeShare(DaeListShare &pShare)
{
    const char *p = pShare.mBegin;
    const char *const lEnd = pShare.mEnd;
    // Numbers as short as "0.5" with their blank; longer ones leave room, shorter ones grow it.
    pShare.mColumns.reserve(size_t(lEnd - p) / 4 + 16);
    while (p < lEnd) {
        // The blanks are passed here: the parser's own skip would run on into the next share.
        while (p < lEnd && DaeIsBlank(*p))
            ++p;
        if (p >= lEnd)
            break;
        double lValue = 0.0;
        const char *lAfter = p;
        const bool lParsed = DaeParseNumber(lValue, p, &lAfter);
        p = lAfter;
        if (!lParsed)
            while (p < lEnd && !DaeIsBlank(*p))
                ++p;
        pShare.mColumns.push_back(lParsed ? lValue : std::numeric_limits<double>::quiet_NaN());
    }
}

void CountDaeShare(DaeListShare &pShare, const DaeListLayout &pLayout)
{
    int64_t lColumn = pShare.mFirstColumn % pLayout.mStride;
    int64_t lStored = 0;
    for (const double lValue : pShare.mColumns) {
        lStored += !std::isnan(lValue) && pLayout.Takes(lColumn);
        if (++lColumn == pLayout.mStride)
            lColumn = 0;
    }
    pShare.mStored = lStored;
}

/// Writes the share's stored numbers where the one-pass walk puts them: stored number k is
/// number k mod per of element k div per, whose slot starts at element x slot.
void StoreDaeShare(const DaeListShare &pShare, const DaeListLayout &pLayout, int64_t pMostStored, double *outBuffer)
{
    int64_t lColumn = pShare.mFirstColumn % pLayout.mStride;
    int64_t lStored = pShare.mFirstStored;
    for (const double lValue : pShare.mColumns) {
        if (lStored >= pMostStored)
            return;
        if (!std::isnan(lValue) && pLayout.Takes(lColumn)) {
            const int64_t lInElement = lStored % pLayout.mPer;
            double *const lSlot = outBuffer + (lStored / pLayout.mPer) * pLayout.mSlot;
            if (lInElement == 0)
                std::fill(lSlot, lSlot + pLayout.mPad, pLayout.mFill);
            lSlot[pLayout.mPad + lInElement] = lValue;
            if (lInElement == pLayout.mPer - 1)
                for (int64_t i = pLayout.mPad + pLayout.mPer; i < pLayout.mElementSize; ++i)
                    lSlot[i] = pLayout.mFill;
            ++lStored;
        }
        if (++lColumn == pLayout.mStride)
            lColumn = 0;
    }
}

/// Runs the step for every share, the first on this thread and those no thread could be
/// started for after it.
template <typename Step>
void ForEachDaeShare(std::vector<DaeListShare> &pShares, Step pStep)
{
    std::vector<std::thread> lThreads;
    try {
        lThreads.reserve(pShares.size() - 1);
        for (size_t i = 1; i < pShares.size(); ++i)
            lThreads.emplace_back([&pShares, &pStep, i] { pStep(pShares[i]); });
    } catch (const std::system_error &) {
    } catch (const std::bad_alloc &) {
    }
    // Shares without a thread of their own run here.
    pStep(pShares[0]);
    for (size_t i = lThreads.size() + 1; i < pShares.size(); ++i)
        pStep(pShares[i]);
    for (std::thread &lThread : lThreads)
        lThread.join();
}

/// The list read by several threads; -1 when the text is too short to share or memory is
/// lacking, the caller then reading it alone.
int ParseDaeNumberListShared(const char *pText, double *outBuffer, const DaeListLayout &pLayout)
{
    // The first bytes tell a short text from a long one; only a long one is measured on.
    const size_t lHead = strnlen(pText, 2 * kDaeListBytesPerThread);
    if (lHead < 2 * kDaeListBytesPerThread)
        return -1;
    const size_t lLength = lHead + std::strlen(pText + lHead);
    const unsigned lHardware = std::max(std::thread::hardware_concurrency(), 1u);
    const size_t lCount = std::min<size_t>({lHardware, kDaeMostListThreads, lLength / kDaeListBytesPerThread});
    if (lCount < 2)
        return -1;
    std::vector<DaeListShare> lShares;
    try {
        lShares.resize(lCount);
    } catch (const std::bad_alloc &) {
        return -1;
    }
    // Shares end on a blank, so that no token is cut in two.
    const char *const lTextEnd = pText + lLength;
    const char *lAt = pText;
    for (size_t i = 0; i < lCount; ++i) {
        lShares[i].mBegin = lAt;
        const char *lEnd = i + 1 == lCount ? lTextEnd : std::max(lAt, pText + lLength / lCount * (i + 1));
        while (lEnd < lTextEnd && !DaeIsBlank(*lEnd))
            ++lEnd;
        lShares[i].mEnd = lAt = lEnd;
    }
    bool lMemory = true;
    ForEachDaeShare(lShares, [&lMemory](DaeListShare &pShare) {
        try {
            ParseDaeShare(pShare);
        } catch (const std::bad_alloc &) {
            lMemory = false;
        }
    });
    if (!lMemory)
        return -1;
    int64_t lColumns = 0;
    for (DaeListShare &lShare : lShares) {
        lShare.mFirstColumn = lColumns;
        lColumns += int64_t(lShare.mColumns.size());
    }
    ForEachDaeShare(lShares, [&pLayout](DaeListShare &pShare) { CountDaeShare(pShare, pLayout); });
    int64_t lStored = 0;
    for (DaeListShare &lShare : lShares) {
        lShare.mFirstStored = lStored;
        lStored += lShare.mStored;
    }
    // The list ends before the first element that would not fit.
    const int64_t lMostStored = std::min(lStored, pLayout.mCapacity / pLayout.mSlot * pLayout.mPer);
    ForEachDaeShare(lShares, [&](DaeListShare &pShare) { StoreDaeShare(pShare, pLayout, lMostStored, outBuffer); });
    return int(std::min<int64_t>(lMostStored, std::numeric_limits<int>::max()));
}

} // namespace

int DaeParseNumberList(const char *pText, double *outBuffer, int pCapacity, int pFirst, int pTake, int pStride,
                       int pPadBefore, int pPerElement, int pElementSize, double pFill)
{
    if (!pText || !outBuffer)
        return 0;
    const DaeListLayout lLayout =
        MakeDaeListLayout(pCapacity, pFirst, pTake, pStride, pPadBefore, pPerElement, pElementSize, pFill);
    const int lShared = ParseDaeNumberListShared(pText, outBuffer, lLayout);
    return lShared >= 0 ? lShared : ParseDaeNumberListSerially(pText, outBuffer, lLayout);
}

} // namespace pqxsdk_2012_0
