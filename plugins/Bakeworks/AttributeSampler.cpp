/*
 * Converts between coordinates on a quad and on the sub-faces that n subdivision steps make of it.
 * The three virtual hooks do nothing here, so a derived sampler overrides just those it needs. The
 * two conversions are static and keep no state.
 */
#include "AttributeSampler.h"

#include "SubdivisionLevel.h"

namespace kalvex {

void AttributeSampler::Sample(const SurfacePoint &, unsigned) {}

void AttributeSampler::Preprocess() {}

void AttributeSampler::Finish() {}

AttributeSampler::SubFace AttributeSampler::FaceCoordinatesToSubFace(float fU, float fV, unsigned n)
{
    const unsigned b = 1u << n;
    auto Cell = [b](float t) {
        unsigned c = 0;
        // Testing for strictly greater sends a border to the lower cell: with n = 1, 0.5 gives
        // cell 0 and inner coordinate 1.
        for (unsigned k = b - 1; k > 0; --k)
            if (t > float(k) / float(b))
            {
                c = k;
                break;
            }
        return c;
    };
    const unsigned iColumn = Cell(fU), iRow = Cell(fV);
    const Store<unsigned int> &aTable = SubdivisionLevel::QuadIndexTable(n);
    return {aTable[iRow * b + iColumn], (fU - float(iColumn) / float(b)) * float(b), (fV - float(iRow) / float(b)) * float(b)};
}

AttributeSampler::SubFace AttributeSampler::SubFaceToParentFace(uint32_t iFace, float fU, float fV, unsigned n)
{
    const uint32_t iPerFace = 1u << (2 * n);
    // With n = 2, sub-face 27 lies in face 1 with remainder 11, digits 2 and 3, so U = 1 and V =
    // 3.
    const uint32_t iRest = iFace % iPerFace;
    unsigned U = 0, V = 0;
    // The remainder's base-4 digits, most significant first: digit p is worth 2ᵖ.
    for (int p = int(n) - 1; p >= 0; --p)
    {
        const uint32_t iDigit = (iRest >> (2 * p)) & 3u;
        if (iDigit == 1 || iDigit == 3)
            U += 1u << p;
        if (iDigit == 2 || iDigit == 3)
            V += 1u << p;
    }
    const float fScale = float(1u << n);
    return {iFace / iPerFace, (float(U) + fU) / fScale, (float(V) + fV) / fScale};
}

} // namespace kalvex
