// The arrays inflating ahead of their reading, on threads of their own.
#include "fileio/KPqxArraysAhead.h"

#include "fileio/KPqxFieldBlock.h"

#include <new>
#include <system_error>
#include <utility>

namespace pqxsdk_2012_0 {

namespace {

/// Whether a field name of the table is the name, ignoring ASCII case as the table does.
bool PqxSameFieldName(std::string_view pA, std::string_view pB)
{
    if (pA.size() != pB.size())
        return false;
    for (size_t i = 0; i < pA.size(); ++i) {
        const auto lLower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        if (lLower(pA[i]) != lLower(pB[i]))
            return false;
    }
    return true;
}

} // namespace

KPqxArraysAhead::~KPqxArraysAhead()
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
    try {
        lJob->mThread = std::thread([lJob] { KPqxFieldValues::InflateArrayAhead(lJob->mAhead); });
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

void KPqxArraysAhead::HandOver(KPqxFieldBlock &pBlock, uint32_t pNestedStart, std::string_view pField)
{
    for (Job &lJob : mJobs) {
        if (lJob.mTaken || lJob.mNestedStart != pNestedStart ||
            (!pField.empty() && !PqxSameFieldName(pField, lJob.mField)))
            continue;
        Wait(lJob);
        lJob.mTaken = true;
        KPqxFieldInstances *lField = pBlock.FindField(lJob.mField.c_str());
        KPqxFieldInstance *lInstance = lField ? lField->GetInstance(lJob.mInstance) : nullptr;
        if (lInstance)
            lInstance->mValues.AdoptArrayAhead(lJob.mAhead);
    }
}

} // namespace pqxsdk_2012_0
