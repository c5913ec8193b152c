// The DXF reader's entity records: 3DFACE and the polyface POLYLINE with its VERTEX records,
// gathered into polygon records. DXF's (x, y, z) is the SDK's (x, z, -y).
#include "dxf/KPqxReaderDxf.h"

#include <algorithm>
#include <cstdlib>

namespace pqxsdk_2012_0 {

namespace {

constexpr int cDxfMeshVertex = 192;
constexpr int cDxfFaceRecord = 128;

KPqxVector4 DxfToSdk(const double *pPoint)
{
    return KPqxVector4(pPoint[0], pPoint[2], -pPoint[1], 1.0);
}

// A face record of a polyface POLYLINE: its colour and its four vertex numbers as written.
struct DxfPolyfaceFace
{
    int mColor;
    int mNumbers[4];
};

} // namespace

bool KPqxReaderDxf::ReadFace(FaceRecord &outFace)
{
    double lCorners[4][3] = {};
    int lOwnColor = 0;
    bool lHasOwnColor = false;
    bool lComplete = false;
    while (NextPair()) {
        const int lCode = mCursor->GetCode();
        if (lCode == 0) {
            mCursor->PutBack();
            lComplete = true;
            break;
        }
        if (lCode == 8) {
            outFace.mLayer = mCursor->GetValue();
        } else if (lCode == 62) {
            lOwnColor = mCursor->GetInt();
            lHasOwnColor = true;
        } else if (lCode >= 10 && lCode <= 33 && lCode % 10 <= 3) {
            lCorners[lCode % 10][lCode / 10 - 1] = mCursor->GetDouble();
        }
    }
    outFace.mCornerCount = 0;
    if (!lComplete)
        return false;
    for (int c = 0; c < 4; ++c)
        outFace.mCorners[c] = DxfToSdk(lCorners[c]);
    outFace.mColor = EntityColor(lOwnColor, lHasOwnColor, outFace.mLayer);
    // A fourth corner on the third makes a triangle. A corner on an earlier one adds nothing
    // (writers also mark triangles by repeating the first corner); fewer than three distinct
    // corners are no face.
    KPqxVector4 lDistinct[4];
    int lCount = 0;
    for (int c = 0; c < 4; ++c) {
        bool lRepeated = false;
        for (int k = 0; k < lCount; ++k)
            lRepeated |= DxfPointsEqual(lDistinct[k], outFace.mCorners[c]);
        if (!lRepeated)
            lDistinct[lCount++] = outFace.mCorners[c];
    }
    if (lCount < 3)
        return true;
    std::copy(lDistinct, lDistinct + lCount, outFace.mCorners);
    outFace.mCornerCount = lCount;
    return true;
}

void KPqxReaderDxf::GatherFace(const FaceRecord &pFace, DxfGeometry &ioGeometry)
{
    ioGeometry.mRecords.push_back(pFace.mCornerCount);
    ioGeometry.mRecords.push_back(pFace.mColor);
    for (int c = pFace.mCornerCount - 1; c >= 0; --c) {
        const KPqxVector4 &lCorner = pFace.mCorners[c];
        ioGeometry.mRecords.push_back(mWeldVertices ? ioGeometry.WeldPoint(lCorner) : ioGeometry.AddPoint(lCorner));
    }
    ioGeometry.mAnyColour |= pFace.mColor > 0;
}

bool KPqxReaderDxf::ReadPolyline(DxfGeometry &ioGeometry, std::string &outLayer)
{
    int lOwnColor = 0;
    bool lHasOwnColor = false;
    bool lHeaderRead = false;
    while (NextPair()) {
        if (mCursor->GetCode() == 0) {
            lHeaderRead = true;
            break;
        }
        if (mCursor->GetCode() == 8) {
            outLayer = mCursor->GetValue();
        } else if (mCursor->GetCode() == 62) {
            lOwnColor = mCursor->GetInt();
            lHasOwnColor = true;
        }
    }
    if (!lHeaderRead)
        return false;
    if (!mCursor->IsRecord("VERTEX")) {
        mCursor->PutBack();
        return true;
    }
    const int lColor = EntityColor(lOwnColor, lHasOwnColor, outLayer);
    const size_t lBase = ioGeometry.mPoints.size();
    std::vector<DxfPolyfaceFace> lFaces;
    bool lRead = false;
    // The cursor is after a "VERTEX" record name.
    for (;;) {
        double lPosition[3] = {0.0, 0.0, 0.0};
        int lFlags = 0;
        DxfPolyfaceFace lFace{lColor, {0, 0, 0, 0}};
        bool lVertexEnded = false;
        while (NextPair()) {
            const int lCode = mCursor->GetCode();
            if (lCode == 0) {
                lVertexEnded = true;
                break;
            }
            if (lCode == 10 || lCode == 20 || lCode == 30)
                lPosition[lCode / 10 - 1] = mCursor->GetDouble();
            else if (lCode == 62)
                lFace.mColor = mCursor->GetInt();
            else if (lCode == 70)
                lFlags = mCursor->GetInt();
            else if (lCode >= 71 && lCode <= 74)
                lFace.mNumbers[lCode - 71] = mCursor->GetInt();
        }
        if (!lVertexEnded)
            break;
        if (lFlags == cDxfMeshVertex)
            ioGeometry.AddPoint(DxfToSdk(lPosition));
        else if (lFlags == cDxfFaceRecord)
            lFaces.push_back(lFace);
        if (mCursor->IsRecord("VERTEX"))
            continue;
        // The SEQEND record's own pairs are passed over by the caller.
        if (!mCursor->IsRecord("SEQEND"))
            mCursor->PutBack();
        lRead = true;
        break;
    }

    // Faces name the points of their own polyline, from 1; the sign of a number only marks an
    // invisible edge. A face naming a point the polyline does not have is left out.
    const int64_t lPoints = int64_t(ioGeometry.mPoints.size() - lBase);
    for (const DxfPolyfaceFace &lFace : lFaces) {
        int64_t lNumbers[4];
        for (int i = 0; i < 4; ++i)
            lNumbers[i] = std::llabs(int64_t(lFace.mNumbers[i]));
        if (lNumbers[0] == 0 || lNumbers[1] == 0 || lNumbers[2] == 0)
            continue;
        const bool lTriangle = lNumbers[3] == 0;
        if (lTriangle && (lNumbers[0] == lNumbers[1] || lNumbers[1] == lNumbers[2] || lNumbers[0] == lNumbers[2]))
            continue;
        const int lCount = lTriangle ? 3 : 4;
        bool lInside = true;
        for (int i = 0; i < lCount; ++i)
            lInside &= lNumbers[i] <= lPoints;
        if (!lInside)
            continue;
        ioGeometry.mRecords.push_back(lCount);
        ioGeometry.mRecords.push_back(lFace.mColor);
        for (int i = lCount - 1; i >= 0; --i)
            ioGeometry.mRecords.push_back(int32_t(int64_t(lBase) + lNumbers[i] - 1));
        ioGeometry.mAnyColour |= lFace.mColor > 0;
    }
    return lRead;
}

} // namespace pqxsdk_2012_0
