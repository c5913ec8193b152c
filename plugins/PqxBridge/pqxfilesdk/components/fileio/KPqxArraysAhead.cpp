// The arrays inflating ahead of their reading, on threads of their own.
#include "fileio/KPqxArraysAhead.h"

#include "core/string/KString.h"
#include "fileio/KPqxFieldBlock.h"
#include "system/KPqxPieceQueue.h"

#include <new>
#include <system_error>
#include <utility>

namespace pqxsdk_2012_0 {

KPqxArraysAhead::~KPqxArraysAhead()
{
    for (Job &lJob : mJobs) {
        Wait(lJob);
        // A block of its own that no values kept.
        KPqxFieldValues::FreeArrayAhead(lJob.mAhead);
    }
}

void KPqxArraysAhead::WaitAll()
{
    for (Job &lJob : mJobs)
        Wait(lJob);
}

void KPqxArraysAhead::Wait(Job &pJob)
{
    if (pJob.mThread.joinable())
        pJob.mThread.join();
}

bool KPqxArraysAhead::Start(uint32_t pNestedStart, std::string_view pField, int pInstance,
                            const KPqxFieldValues::ArrayAhead &pAhead)
{
    Job *lJob = nullptr;
    try {
        lJob = &mJobs.emplace_back();
        lJob->mField = std::string(pField);
    } catch (const std::bad_alloc &) {
        if (lJob)
            mJobs.pop_back();
        return false;
    }
    lJob->mNestedStart = pNestedStart;
    lJob->mInstance = pInstance;
    lJob->mAhead = pAhead;
    // The pieces of the arrays are taken in the order the arrays started, which is the order
    // their reader asks for them.
    const uint64_t lOrder = KPqxPieceQueue::NewOrder();
    try {
        lJob->mThread = std::thread([lJob, lOrder] {
            const KPqxPieceQueue::OrderScope lScope(lOrder);
            KPqxFieldValues::InflateArrayAhead(lJob->mAhead);
        });
    } catch (const std::system_error &) {
        KPqxFieldValues::InflateArrayAhead(lJob->mAhead);
    }
    return true;
}

KPqxFieldBlock *KPqxArraysAhead::Keep(std::unique_ptr<KPqxFieldBlock> pBlock)
{
    try {
        mBlocks.push_back(std::move(pBlock));
    } catch (const std::bad_alloc &) {
        return nullptr;
    }
    return mBlocks.back().get();
}

void KPqxArraysAhead::HandOver(KPqxFieldBlock &pBlock, uint32_t pNestedStart, const char *pField)
{
    for (Job &lJob : mJobs) {
        // Field names match ignoring ASCII case, as the block's table finds them.
        if (lJob.mTaken || lJob.mNestedStart != pNestedStart ||
            (pField && KPqxCompareNoCase(pField, lJob.mField.c_str()) != 0))
            continue;
        Wait(lJob);
        lJob.mTaken = true;
        KPqxFieldInstances *lField = pBlock.FindField(lJob.mField.c_str());
        KPqxFieldInstance *lInstance = lField ? lField->GetInstance(lJob.mInstance) : nullptr;
        // An array inflated into items of four, or into a room given, is kept for its reader
        // to take.
        if (lInstance && (lJob.mAhead.mWiden || lJob.mAhead.mIntoRoom ? lInstance->mValues.AdoptWidenedAhead(lJob.mAhead)
                                             : lInstance->mValues.AdoptArrayAhead(lJob.mAhead)))
            lJob.mAhead.mOut = nullptr; // the values hold it now
        else
            KPqxFieldValues::FreeArrayAhead(lJob.mAhead);
    }
}

} // namespace pqxsdk_2012_0
