#pragma once
/// \file ObjRecords.h
/// What the OBJ reader gathers before it builds the scene: the accepted faces of each group,
/// stored flat (the corners of all faces of a group in three parallel index arrays), and the
/// free-form surface being read.

#include "core/string/KString.h"

#include <cstdint>
#include <string>
#include <vector>

namespace pqxsdk_2012_0 {

class KPqxFileTexture;
class KPqxSurfaceMaterial;

/// One accepted "f" line: its corners are the group's corner entries first .. first + count - 1.
struct ObjFaceRecord
{
    int32_t mFirst = 0;
    int32_t mCornerCount = 0;
    int32_t mSmoothingGroup = 0;
    bool mHasNormals = true;
    bool mHasTextureCoordinates = true;
    bool mTextured = false;
    KPqxSurfaceMaterial *mMaterial = nullptr;
    KPqxFileTexture *mTexture = nullptr;
};

/// The faces of one group name, in file order, and what they have in common.
struct ObjGroupRecord
{
    std::vector<ObjFaceRecord> mFaces;
    /// Per corner: 0-based vertex, texture-coordinate and normal indices (-1 when absent).
    std::vector<int32_t> mVertexIndices;
    std::vector<int32_t> mTextureIndices;
    std::vector<int32_t> mNormalIndices;
    bool mAllHaveNormals = true;
    bool mAllHaveTextureCoordinates = true;
    bool mAllTextured = true;
    bool mAnyTextured = false;
    /// Whether a face has a smoothing group other than that of the first face.
    bool mMixedSmoothing = false;
};

/// One "surf" statement until its "end".
struct ObjSurfaceRecord
{
    int mCurveType = 0;
    bool mRational = false;
    int mDegreeU = 0;
    int mDegreeV = 0;
    double mS0 = 0.0, mS1 = 0.0, mT0 = 0.0, mT1 = 0.0;
    KPqxSurfaceMaterial *mMaterial = nullptr;
    KPqxFileTexture *mTexture = nullptr;
    /// 0-based vertex indices.
    std::vector<int32_t> mControlPoints;
    std::vector<double> mUKnots;
    std::vector<double> mVKnots;
};

} // namespace pqxsdk_2012_0
