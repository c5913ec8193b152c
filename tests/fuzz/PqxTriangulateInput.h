// The byte layout the triangulation fuzz target reads and its seed writer writes:
//   flags (bit 0 raw doubles instead of grid points, bit 1 counter-clockwise, bit 2 a tilted 3D
//   plane for the 3D entry), point count (up to 255), orderStart (int32), contour count (up to
//   15) and sizes (int16 each), index count (up to 255) and indices (int16 each), then the points:
//   two grid bytes each (x and y from -8 to 7) or two raw doubles each.
// Every value outside what a caller may pass is kept, so that the range checks are driven too.
#pragma once

#include "geometryconversion/kernel/Vec2d.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace pqxsdk_2012_0::fuzz {

struct TriangulateInput
{
    uint8_t flags = 0;
    std::vector<Vec2d> points;
    int32_t orderStart = 0;
    std::vector<int> contourSizes;
    std::vector<int> indices;
};

class TriangulateBytes
{
public:
    TriangulateBytes(const uint8_t *pData, size_t pSize) : mData(pData), mSize(pSize) {}
    uint8_t Byte() { return mAt < mSize ? mData[mAt++] : 0; }
    template<class T> T Value()
    {
        unsigned char lBytes[sizeof(T)] = {};
        for (unsigned char &b : lBytes)
            b = Byte();
        T lValue;
        std::memcpy(&lValue, lBytes, sizeof(T));
        return lValue;
    }

private:
    const uint8_t *mData;
    size_t mSize;
    size_t mAt = 0;
};

inline TriangulateInput DecodeTriangulateInput(const uint8_t *pData, size_t pSize)
{
    TriangulateBytes lBytes(pData, pSize);
    TriangulateInput lInput;
    lInput.flags = lBytes.Byte();
    const int lPointCount = lBytes.Byte();
    lInput.orderStart = lBytes.Value<int32_t>();
    const int lContourCount = lBytes.Byte() & 15;
    for (int i = 0; i < lContourCount; ++i)
        lInput.contourSizes.push_back(lBytes.Value<int16_t>());
    const int lIndexCount = lBytes.Byte();
    for (int i = 0; i < lIndexCount; ++i)
        lInput.indices.push_back(lBytes.Value<int16_t>());
    for (int i = 0; i < lPointCount; ++i) {
        if (lInput.flags & 1) {
            const double x = lBytes.Value<double>();
            lInput.points.emplace_back(x, lBytes.Value<double>());
        } else {
            const int x = (lBytes.Byte() & 15) - 8;
            lInput.points.emplace_back(x, (lBytes.Byte() & 15) - 8);
        }
    }
    return lInput;
}

inline std::vector<uint8_t> EncodeTriangulateInput(const TriangulateInput &pInput)
{
    std::vector<uint8_t> lBytes;
    auto lPut = [&](const auto &pValue) {
        const auto *p = reinterpret_cast<const uint8_t *>(&pValue);
        lBytes.insert(lBytes.end(), p, p + sizeof(pValue));
    };
    lBytes.push_back(pInput.flags);
    lBytes.push_back(uint8_t(pInput.points.size()));
    lPut(pInput.orderStart);
    lBytes.push_back(uint8_t(pInput.contourSizes.size()));
    for (int lSize : pInput.contourSizes)
        lPut(int16_t(lSize));
    lBytes.push_back(uint8_t(pInput.indices.size()));
    for (int lIndex : pInput.indices)
        lPut(int16_t(lIndex));
    for (const Vec2d &p : pInput.points) {
        if (pInput.flags & 1) {
            lPut(p.x);
            lPut(p.y);
        } else {
            lBytes.push_back(uint8_t(int(p.x) + 8));
            lBytes.push_back(uint8_t(int(p.y) + 8));
        }
    }
    return lBytes;
}

} // namespace pqxsdk_2012_0::fuzz
