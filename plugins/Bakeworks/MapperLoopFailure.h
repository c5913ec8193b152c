#pragma once
// The first error of a parallel loop of an extraction run, kept for the run's thread.

#include "Mapper.h"

#include "Error.h"

#include <atomic>
#include <new>

namespace kalvex {

/// The first error raised by any iteration of a parallel loop. Nothing may leave an OpenMP
/// region, so each iteration hands its error here; once one is kept the remaining iterations
/// do nothing, and the caller raises it after the loop.
class Mapper::LoopFailure
{
public:
    ~LoopFailure()
    {
        if (Error *pError = m_pError.load())
            pError->Discard();
    }
    bool Failed() const { return m_pError.load(std::memory_order_relaxed) != nullptr; }
    void Keep(Error *pError)
    {
        Error *pNone = nullptr;
        if (!m_pError.compare_exchange_strong(pNone, pError))
            pError->Discard();
    }
    /// Runs one iteration, keeping what it raises.
    template <class F>
    void Run(F &&fIteration)
    {
        if (Failed())
            return;
        try
        {
            fIteration();
        }
        catch (Error *pError)
        {
            Keep(pError);
        }
        catch (const std::bad_alloc &)
        {
            Keep(&Error::s_cBadAlloc);
        }
    }
    /// Raises the kept error, if any, on the calling thread.
    void Rethrow()
    {
        if (Error *pError = m_pError.exchange(nullptr))
            throw pError;
    }

private:
    std::atomic<Error *> m_pError{nullptr};
};

} // namespace kalvex
