// The batch of an extraction run: queuing target locations, locating and computing them on
// all processors, the phase events and the progress.
#include "Mapper.h"
#include "MapperLoopFailure.h"

#include "Component.h"
#include "SubdivisionLocator.h"
#include "TargetLocation.h"
#include "Utilizer.h"

#include "Error.h"
#include "Geometry.h"
#include "Kernel.h"
#include "SubdivisionLevel.h"
#include "SurfaceSmoother.h"
#include "TangentGenerator.h"

#include <omp.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <new>
#include <optional>
#include <vector>

namespace kalvex {

namespace {

/// Locations handed over per progress report: the shared counter is touched once per this
/// many, not once per location.
constexpr int s_iProgressStride = 4096;
/// Progress units a thread gathers before it reports them: 4096 located records, but only a
/// few records of a component that casts a thousand rays each, so that the GUI thread reports,
/// lets events through and sees a cancel request every few hundredths of a second whatever
/// a record costs.
constexpr int s_iProgressUnitsStride = 16384;
/// Records per chunk of a batch's loops at most: a thread takes thousands at a time, so that
/// taking them costs nothing beside their work.
constexpr int s_iRecordChunk = 4096;

/// What a cancelled run raises to unwind; the run recognises it by its cancel request.
[[noreturn]] void ThrowCancelled()
{
    throw new Error(QStringLiteral("Map extraction cancelled."), Error::ecGeneral, "Mapper::StopWhenCancelled",
                    "plugins/Bakeworks/MapperBatch", __LINE__);
}

/// Eight bytes of a record from two 32-bit fields, the first in the low half.
template <class A, class B>
uint64_t RecordWord(A a, B b)
{
    static_assert(sizeof(A) == 4 && sizeof(B) == 4);
    return uint64_t(std::bit_cast<uint32_t>(a)) | uint64_t(std::bit_cast<uint32_t>(b)) << 32;
}

/// Writes the location's record past the caches where the processor can: the batch is read
/// next by the other threads, and a plain write would first fetch each line of it (often from
/// another core's cache, where the last batch left it) only to overwrite all of it. The record
/// goes out as six 8-byte words put together in registers: wide stores of a record first built
/// in memory would wait for its narrow field writes on every location.
void StreamLocation(LocationRecord *pTo, const kalvex::TargetLocation &cLocation)
{
    const Vector cFace = cLocation.FaceCoordinates();
#if defined(__SSE2__) && defined(__x86_64__)
    static_assert(offsetof(LocationRecord, m_iFace) == 8 && offsetof(LocationRecord, m_fU) == 12 &&
                  offsetof(LocationRecord, m_fV) == 16 && offsetof(LocationRecord, m_fWeight) == 20 &&
                  offsetof(LocationRecord, m_aLayoutWords) == 24 && offsetof(LocationRecord, m_iUVFace) == 36 &&
                  offsetof(LocationRecord, m_aUVFaceCoordinates) == 40 && sizeof(LocationRecord) == 48);
    if ((reinterpret_cast<uintptr_t>(pTo) & 7) == 0)
    {
        auto *p = reinterpret_cast<long long *>(pTo);
        _mm_stream_si64(p, static_cast<long long>(reinterpret_cast<uintptr_t>(cLocation.Mesh())));
        _mm_stream_si64(p + 1, static_cast<long long>(RecordWord(cLocation.FaceIndex(), cFace.x)));
        _mm_stream_si64(p + 2, static_cast<long long>(RecordWord(cFace.y, cLocation.m_fWeight)));
        _mm_stream_si64(p + 3, static_cast<long long>(RecordWord(cLocation.m_aLayoutWords[0], cLocation.m_aLayoutWords[1])));
        _mm_stream_si64(p + 4, static_cast<long long>(RecordWord(cLocation.m_aLayoutWords[2], cLocation.m_iUVFace)));
        _mm_stream_si64(p + 5, static_cast<long long>(
                                   RecordWord(cLocation.m_aUVFaceCoordinates[0], cLocation.m_aUVFaceCoordinates[1])));
        return;
    }
#endif
    LocationRecord &r = *pTo;
    r.m_pMesh = cLocation.Mesh();
    r.m_iFace = cLocation.FaceIndex();
    r.m_fU = cFace.x;
    r.m_fV = cFace.y;
    r.m_fWeight = cLocation.m_fWeight;
    std::copy_n(cLocation.m_aLayoutWords, 3, r.m_aLayoutWords);
    r.m_iUVFace = cLocation.m_iUVFace;
    r.m_aUVFaceCoordinates[0] = cLocation.m_aUVFaceCoordinates[0];
    r.m_aUVFaceCoordinates[1] = cLocation.m_aUVFaceCoordinates[1];
}

/// Makes the streamed records visible to every thread before a batch is processed.
void EndRecordStream()
{
#if defined(__SSE2__)
    _mm_sfence();
#endif
}

} // namespace

template <class F>
void Mapper::ForEachRecord(int iCount, int iWeight, int iThreads, LoopFailure &cFailure, F &&fRecord)
{
    // The records go out in chunks that the threads take one after the other, so that a thread
    // the system holds up on a busy machine leaves the rest of the batch to the others instead
    // of keeping a fixed share waiting. The chunks are the same on any thread count: each is
    // worth at most one progress report, and costly records come in small ones.
    const int iStride = std::max(1, s_iProgressUnitsStride / std::max(iWeight, 1));
    const int iChunk = std::min(iStride, s_iRecordChunk);
    std::atomic<int> iNextChunk{0};
    const auto Stopped = [&] {
        return cFailure.Failed() || m_bCancelRequested.load(std::memory_order_relaxed) ||
               m_bStopAhead.load(std::memory_order_relaxed);
    };
#pragma omp parallel num_threads(iThreads > 0 ? iThreads : omp_get_max_threads())
    {
        int iPending = 0;
        for (bool bStopped = false; !bStopped;)
        {
            // At most one chunk per thread is taken past the end, so the sum stays far within int.
            const int iBegin = iNextChunk.fetch_add(iChunk, std::memory_order_relaxed);
            if (iBegin >= iCount)
                break;
            const int iEnd = std::min(iCount, iBegin + iChunk);
            for (int i = iBegin; i < iEnd; ++i)
            {
                if ((bStopped = Stopped()))
                    break;
                cFailure.Run([&] { fRecord(i); });
                if (++iPending == iStride)
                {
                    AddProgress(iWeight * iPending);
                    iPending = 0;
                }
            }
        }
        AddProgress(iWeight * iPending);
    }
}

void Mapper::StopWhenCancelled()
{
    if (!m_bCancelRequested.load())
        return;
    // A batch ahead still reads its size; the end of the run waits for it first.
    if (!BatchAheadRunning())
        m_iBatchSize = 0;
    m_iQueued = 0;
    ThrowCancelled();
}

unsigned Mapper::LocationCount() const
{
    return m_iBatchSize;
}

unsigned Mapper::ProgressPercent(int64_t iDone, int64_t iTotal)
{
    if (iTotal <= 0 || iDone <= 0)
        return 0;
    // Done × 100 stays within 64 bits for any count of 32-bit units.
    return unsigned(std::min<int64_t>(iDone >= iTotal ? 100 : iDone * 100 / iTotal, 100));
}

void Mapper::AddProgress(int iUnits)
{
    const int64_t iDone = m_iProgressDone.fetch_add(iUnits, std::memory_order_relaxed) + iUnits;
    // The thread of a batch ahead leads its team as thread 0, but only the run's thread may
    // move the bar and let events through.
    if (omp_get_thread_num() != 0 || (m_pAhead && m_pAhead->OnItsThread()))
        return;
    const int64_t iTotal = int64_t(m_iWeightSum) * int64_t(m_iExpectedLocations) + int64_t(m_iPreparationTotal);
    const unsigned iPercent = ProgressPercent(iDone, iTotal);
    Kernel()->ProgressSet(iPercent);
    if (m_pProgressWindow)
        LetEventsThrough(iPercent);
}

void Mapper::AddLocation(const kalvex::TargetLocation &cLocation)
{
    if (!m_bRunning)
        return;
    if (omp_in_parallel())
        throw new Error(QStringLiteral("Target locations can be handed over only outside parallel loops"),
                        Error::ecGeneral, "Mapper::AddLocation", "plugins/Bakeworks/MapperBatch", __LINE__);
    if (m_iQueued >= m_iQueueCapacity && !StartBatchAhead())
        ProcessBatch();
    if (m_iQueued >= m_iQueueCapacity)
        throw &Error::s_cBadAlloc;
    StreamLocation(m_pQueue + m_iQueued, cLocation);
    ++m_iQueued;
    ++m_iLocationsAdded;
    // Counted here, added and shown every few thousand locations: the bar moves by far less.
    m_iAddedUnits += m_iAddWeight;
    if ((m_iLocationsAdded & (s_iProgressStride - 1)) == 0)
    {
        AddAddedUnits();
        PollBatchAhead();
        StopWhenCancelled();
    }
}

void Mapper::AddAddedUnits()
{
    const int iUnits = int(m_iAddedUnits);
    m_iAddedUnits = 0;
    AddProgress(iUnits);
}

void Mapper::CheckSectionLocated() const
{
    const uint64_t iQueried = m_cTimes.m_iQueried.load() - m_iSectionQueried;
    const uint64_t iLocated = m_cTimes.m_iLocated.load() - m_iSectionLocated;
    if (iQueried == 0 || iLocated * s_iLocatedShare >= iQueried)
        return;
    Error *pError = new Error(QString(), Error::ecGeneral, "Mapper::CheckSectionLocated", "plugins/Bakeworks/MapperBatch",
                              __LINE__);
    pError->Format(QStringLiteral("Only %1 of %2 texels found a point on the source meshes: the sources lie too far from "
                                  "the targets or cover too little of them. Check that both are placed together, and the "
                                  "search distance.")
                       .arg(iLocated)
                       .arg(iQueried));
    throw pError;
}

void Mapper::SendPhase(PhaseEventType ePhase)
{
    if (!m_bRunning)
        return;
    FinishBatchAhead();
    AnnouncePhase(ePhase);
}

void Mapper::AnnouncePhase(PhaseEventType ePhase)
{
    if (ePhase == PhaseSectionStart)
    {
        m_iSectionQueried = m_cTimes.m_iQueried.load();
        m_iSectionLocated = m_cTimes.m_iLocated.load();
    }
    else if (ePhase == PhaseSectionEnd)
        CheckSectionLocated();
    for (Component *pComponent : m_aComponents)
    {
        if (!pComponent->m_bEnabled.Value())
            continue;
        pComponent->OnPhaseEvent(ePhase);
        if (pComponent->m_pUtilizer && pComponent->m_pUtilizer->m_bActive)
            pComponent->m_pUtilizer->OnPhaseEvent(ePhase);
    }
}

void Mapper::TakeQueue(bool bSwitch)
{
    EndRecordStream();
    m_tQueueStart = std::chrono::steady_clock::now();
    m_pBatch = m_pQueue;
    m_iBatchSize = m_iQueued;
    m_iQueued = 0;
    LocationRecord *pStart = &m_aBatch[0];
    PlaceQueue(bSwitch && m_pQueue == pStart ? pStart + m_aBatch.ItemCount() / 2 : pStart);
}

void Mapper::PlaceQueue(LocationRecord *pAt)
{
    m_pQueue = pAt;
    const uint32_t iRoom = m_aBatch.ItemCount() - uint32_t(pAt - &m_aBatch[0]);
    m_iQueueCapacity = m_bBatchesAhead ? std::min(iRoom, m_aBatch.ItemCount() / 2) : iRoom;
}

std::vector<Component *> Mapper::ActiveComponents() const
{
    std::vector<Component *> aActive;
    for (Component *pComponent : m_aComponents)
        if (pComponent->m_bEnabled.Value() && pComponent->m_pUtilizer && pComponent->m_pUtilizer->m_bActive)
            aActive.push_back(pComponent);
    return aActive;
}

void Mapper::LocateRecords(int iThreads, LoopFailure &cFailure)
{
    const int iCount = int(m_iBatchSize);
    Locator *pLocator = m_pLocator.Value();
    ForEachRecord(iCount, m_iLocateWeight, iThreads, cFailure, [&](int i) {
        kalvex::TargetLocation cTarget;
        TargetLocation(unsigned(i), &cTarget);
        SurfacePoint cSource;
        // A point the locator did not find counts as missing, whatever it left in it.
        const bool bFound = pLocator && pLocator->LocateSurfacePoint(cSource, cTarget);
        const Vector cFace = cSource.FaceCoordinates();
        m_aSourcePoints[unsigned(i)] = bFound && cSource.Mesh()
                                           ? SourceRecord{cSource.Mesh(), cSource.FaceIndex(), cFace.x, cFace.y}
                                           : SourceRecord{nullptr, 0, 0.0f, 0.0f};
    });
    // Counted afterwards from the records: a shared counter bumped by every location would
    // bounce its cache line between the threads on every record.
    uint64_t iLocated = 0;
    const int iWritten = cFailure.Failed() ? 0 : iCount;
#pragma omp parallel for schedule(static) reduction(+ : iLocated) num_threads(iThreads > 0 ? iThreads : omp_get_max_threads())
    for (int i = 0; i < iWritten; ++i)
        iLocated += m_aSourcePoints[unsigned(i)].m_pMesh ? 1 : 0;
    m_cTimes.m_iQueried += uint64_t(iCount);
    m_cTimes.m_iLocated += iLocated;
}

void Mapper::ComputeRecords(int iThreads, const std::vector<Component *> &aActive, LoopFailure &cFailure)
{
    ForEachRecord(int(m_iBatchSize), m_iProcessWeight, iThreads, cFailure, [&](int i) {
        kalvex::TargetLocation cTarget;
        TargetLocation(unsigned(i), &cTarget);
        SurfacePoint cSource;
        SourceLocation(unsigned(i), &cSource);
        const bool bLocated = cSource.Mesh() != nullptr;
        for (Component *pComponent : aActive)
        {
            const Data cValue = bLocated ? pComponent->ProcessSurfacePoint(cTarget, cSource) : pComponent->DefaultData();
            pComponent->m_pUtilizer->StoreData(cValue, cTarget, bLocated);
        }
    });
}

void Mapper::ProcessBatch()
{
    if (!m_bRunning)
        return;
    FinishBatchAhead();
    AddAddedUnits();
    TakeQueue(false);
    AnnouncePhase(PhaseLocateStart);
    const auto tLoops = std::chrono::steady_clock::now();
    double fLoopSeconds = 0.0;
    LoopFailure cFailure;
    std::optional<TimedPhase> oPhase(std::in_place, &m_cTimes, RunPhase::Locate);
    LocateRecords(0, cFailure);
    fLoopSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - tLoops).count();
    oPhase.reset();
    if (cFailure.Failed())
        m_iBatchSize = 0;
    cFailure.Rethrow();
    StopWhenCancelled();

    const TimedPhase cStoring(&m_cTimes, RunPhase::ComputeAndStore);
    AnnouncePhase(PhaseProcessStart);
    const std::vector<Component *> aActive = ActiveComponents();
    const auto tCompute = std::chrono::steady_clock::now();
    ComputeRecords(0, aActive, cFailure);
    fLoopSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - tCompute).count();
    if (cFailure.Failed())
        m_iBatchSize = 0;
    cFailure.Rethrow();
    StopWhenCancelled();
    AnnouncePhase(PhaseProcessEnd);
    m_iBatchSize = 0;
    m_fBatchSeconds = fLoopSeconds;
    // The queue fills only from now on.
    m_tQueueStart = std::chrono::steady_clock::now();
}

void Mapper::TargetLocation(unsigned iIndex, kalvex::TargetLocation *pLocation) const
{
    if (!pLocation || iIndex >= m_iBatchSize)
        return;
    const LocationRecord &r = m_pBatch[iIndex];
    pLocation->Fill(r.m_pMesh, r.m_iFace, r.m_fU, r.m_fV, r.m_fWeight);
    std::copy_n(r.m_aLayoutWords, 3, pLocation->m_aLayoutWords);
    pLocation->m_iUVFace = r.m_iUVFace;
    pLocation->m_aUVFaceCoordinates[0] = r.m_aUVFaceCoordinates[0];
    pLocation->m_aUVFaceCoordinates[1] = r.m_aUVFaceCoordinates[1];

    const auto itLevel = std::find(m_aPreparedLevels.begin(), m_aPreparedLevels.end(), r.m_pMesh);
    if (itLevel == m_aPreparedLevels.end())
        return;
    const size_t e = size_t(itLevel - m_aPreparedLevels.begin());
    // Without a generator of its own the point would ask the mesh for one, which only the
    // GUI thread may create: no frame then.
    TangentGenerator *pGenerator = m_aTargetGenerators[e];
    pLocation->SetTangentGenerator(pGenerator);
    const bool bTC = r.m_pMesh->HasTC();
    if (bTC && pGenerator)
        pLocation->m_cTangentBase = pLocation->SurfacePoint::TangentBase();

    if (const SurfaceSmoother *pSmoother = m_aTargetSmoothers[e]; pSmoother && m_bLowLimitSurface.Value())
    {
        SurfacePoint cPoint;
        const Vector cFace = pLocation->FaceCoordinates();
        cPoint.Fill(r.m_pMesh, pLocation->FaceIndex(), cFace.x, cFace.y);
        SurfacePoint cFine = cPoint;
        bool bMapped = true;
        if (m_aLevelSteps[e] > 0)
            bMapped = m_pSubdivisionLocator && m_pSubdivisionLocator->MapUp(cPoint, m_aLevelSteps[e], cFine);
        if (bMapped)
        {
            const Vector cFineFace = cFine.FaceCoordinates();
            const Vector cPosition = pSmoother->SmoothPosition(cFine.FaceIndex(), cFineFace.x, cFineFace.y);
            // The smoother answers the origin where it has no surface: the flat values stay.
            if (!(cPosition.x == 0.0f && cPosition.y == 0.0f && cPosition.z == 0.0f))
            {
                pLocation->m_cLocalPosition = cPosition;
                pLocation->m_cLocalNormal = pSmoother->SmoothNormal(cFine.FaceIndex(), cFineFace.x, cFineFace.y);
                if (m_bSmoothUVs.Value() && bTC)
                    pLocation->m_cTangentBase = pSmoother->SmoothTangent(cFine.FaceIndex(), cFineFace.x, cFineFace.y);
            }
        }
    }
    pLocation->m_iLocationIndex = iIndex;
}

void Mapper::SourceLocation(unsigned iIndex, SurfacePoint *pPoint) const
{
    if (!pPoint || iIndex >= m_iBatchSize)
        return;
    const SourceRecord &s = m_aSourcePoints[iIndex];
    pPoint->Fill(s.m_pMesh, s.m_iFace, s.m_fU, s.m_fV);
}

} // namespace kalvex
