// Identity matrix arrays in one SDK block, their count in front of the first matrix.
#include "obj/KPqxAffineMatrixArray.h"

#include "core/memory/KPqxMemory.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>

namespace pqxsdk_2012_0 {

namespace {

// The room before the first matrix: its alignment, which holds the count at its end.
constexpr size_t cMatrixArrayHeader = alignof(KPqxAffineMatrix) < sizeof(int32_t) ? sizeof(int32_t)
                                                                                    : alignof(KPqxAffineMatrix);

// The header is a multiple of the matrix alignment, so the first matrix is aligned whenever the
// block itself is.
static_assert(alignof(KPqxAffineMatrix) <= alignof(std::max_align_t), "the SDK allocator aligns for any scalar");

} // namespace

KPqxAffineMatrix *KPqxNewAffineMatrixArray(int pCount)
{
    // The division keeps the size computed below from wrapping around, which would give a block
    // too small for the count.
    if (pCount < 1 || size_t(pCount) > (SIZE_MAX - cMatrixArrayHeader) / sizeof(KPqxAffineMatrix))
        return nullptr;
    auto *lBlock = static_cast<char *>(KPqxMemAlloc(cMatrixArrayHeader + size_t(pCount) * sizeof(KPqxAffineMatrix)));
    if (!lBlock)
        return nullptr;
    const int32_t lCount = pCount;
    // The count sits in the last four bytes of the header: with a header of 8 bytes, at bytes 4 to
    // 7.
    std::memcpy(lBlock + cMatrixArrayHeader - sizeof lCount, &lCount, sizeof lCount);
    auto *lFirst = reinterpret_cast<KPqxAffineMatrix *>(lBlock + cMatrixArrayHeader);
    for (int i = 0; i < pCount; ++i)
        new (lFirst + i) KPqxAffineMatrix();
    for (int i = 0; i < pCount; ++i)
        lFirst[i].SetIdentity();
    return lFirst;
}

int KPqxAffineMatrixArrayCount(const KPqxAffineMatrix *pArray)
{
    if (!pArray)
        return 0;
    int32_t lCount = 0;
    // Valid only for the pointer KPqxNewAffineMatrixArray returned; a pointer to a later element
    // would read matrix data as the count.
    std::memcpy(&lCount, reinterpret_cast<const char *>(pArray) - sizeof lCount, sizeof lCount);
    return lCount;
}

void KPqxDeleteAffineMatrixArray(KPqxAffineMatrix *pArray)
{
    if (!pArray)
        return;
    // Read before the block is freed, as the count lives inside it. The block starts one header
    // before the first matrix, so that address goes back to the allocator.
    const int lCount = KPqxAffineMatrixArrayCount(pArray);
    for (int i = 0; i < lCount; ++i)
        pArray[i].~KPqxAffineMatrix();
    KPqxMemFree(reinterpret_cast<char *>(pArray) - cMatrixArrayHeader);
}

} // namespace pqxsdk_2012_0
