#pragma once
// The bytes of the tessellation fuzz target: one NURBS, NURBS surface or patch, read leniently
// so that every input names some surface. Past the end every byte reads 0.
//
//   kind          bit 0: patch, else bit 1: NURBS surface, else NURBS; bit 2: the surface's
//                 "FlipNormals"; bits 3 and 4: the flip-UV and flip-links requests of a copy;
//                 bit 5: UVs in the unit square for the weight table
//   per direction (U, then V): order or type (signed byte), count (signed byte % 20), form or
//                 closed flag (byte), step (byte % 19 - 2, so -2 .. 16)
//   knots         NURBS only, per direction: a count n, then n knots of one byte each: below
//                 0xf0 a value (byte - 16) / 8, 0xf0 NaN, 0xf1 infinity, else eight raw bytes
//   points        count x (x, y, z) signed bytes and a weight byte: 0 is 0, 255 NaN, 254 -1,
//                 else (byte) / 32
//   skin          cluster count (byte % 4), per cluster its link mode (byte % 3) and a pair
//                 count, then (index - 16, weight / 16) byte pairs
//   blend shape   target count (byte % 3), per target a point count (signed byte) and that
//                 many (x, y, z) signed bytes
//   curve         NURBS surfaces only: a curve on it of dimension 2 or 3 (byte % 2 + 2) and a
//                 point count (byte % 8), then that many (x, y) signed bytes
//   weight table  UV index edits (byte % 8), each a polygon byte, a position byte and a signed
//                 byte times 37 as the index; a signed byte % 3 added to the source count and a
//                 byte % 2 to the destination count
//   alternate     the refinement factor, 1 + byte % 3
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

namespace pqxsdk_2012_0::fuzz {

class PqxTessellateReader
{
public:
    PqxTessellateReader(const uint8_t *pData, size_t pSize)
        : mData(pData)
        , mSize(pSize)
    {
    }
    int Byte() { return mAt < mSize ? mData[mAt++] : 0; }
    int Signed() { return int(int8_t(uint8_t(Byte()))); }
    double Knot()
    {
        const int lByte = Byte();
        if (lByte < 0xf0)
            return (lByte - 16) / 8.0;
        if (lByte == 0xf0)
            return std::numeric_limits<double>::quiet_NaN();
        if (lByte == 0xf1)
            return std::numeric_limits<double>::infinity();
        uint8_t lRaw[8];
        for (uint8_t &b : lRaw)
            b = uint8_t(Byte());
        double lValue;
        std::memcpy(&lValue, lRaw, sizeof lValue);
        return lValue;
    }
    double Weight()
    {
        const int lByte = Byte();
        return lByte == 255 ? std::numeric_limits<double>::quiet_NaN() : lByte == 254 ? -1.0 : lByte / 32.0;
    }

private:
    const uint8_t *mData;
    size_t mSize;
    size_t mAt = 0;
};

/// The seed side: a surface written in the same layout.
struct PqxTessellateSeed
{
    bool mPatch = false;
    bool mSurface = false; // a NURBS surface rather than a NURBS
    int mFlags = 0;        // bits 2 to 4 of the kind byte
    int mCurveDimension = 2;
    std::vector<std::pair<int, int>> mCurve; // x, y bytes of a curve on a surface
    int mOrders[2] = {4, 4}; // or types
    int mCounts[2] = {4, 4};
    int mForms[2] = {2, 2}; // or closed flags
    int mSteps[2] = {2, 2};
    std::vector<double> mKnots[2]; // small multiples of 1/8 from -2 to 27
    std::vector<std::vector<int>> mPoints; // x, y, z, weight byte
    std::vector<std::vector<std::pair<int, int>>> mClusters; // link mode 0, (index, weight) bytes
    std::vector<std::vector<std::vector<int>>> mTargets;

    std::vector<uint8_t> Bytes() const
    {
        std::vector<uint8_t> b{uint8_t((mPatch ? 1 : mSurface ? 2 : 0) | mFlags)};
        for (int d = 0; d < 2; ++d)
            for (int v : {mOrders[d], mCounts[d], mForms[d], mSteps[d] + 2})
                b.push_back(uint8_t(v));
        if (!mPatch)
            for (const std::vector<double> &lKnots : mKnots) {
                b.push_back(uint8_t(lKnots.size()));
                for (double k : lKnots)
                    b.push_back(uint8_t(int(k * 8) + 16));
            }
        for (const std::vector<int> &p : mPoints)
            for (int v : p)
                b.push_back(uint8_t(v));
        b.push_back(uint8_t(mClusters.size()));
        for (const auto &lCluster : mClusters) {
            b.push_back(0);
            b.push_back(uint8_t(lCluster.size()));
            for (const auto &[lIndex, lWeight] : lCluster) {
                b.push_back(uint8_t(lIndex + 16));
                b.push_back(uint8_t(lWeight));
            }
        }
        b.push_back(uint8_t(mTargets.size()));
        for (const auto &lTarget : mTargets) {
            b.push_back(uint8_t(lTarget.size()));
            for (const std::vector<int> &p : lTarget)
                for (int v : p)
                    b.push_back(uint8_t(v));
        }
        if (mSurface && !mPatch) {
            b.push_back(uint8_t(mCurveDimension - 2));
            b.push_back(uint8_t(mCurve.size()));
            for (const auto &[x, y] : mCurve) {
                b.push_back(uint8_t(x));
                b.push_back(uint8_t(y));
            }
        }
        return b;
    }
};

} // namespace pqxsdk_2012_0::fuzz
