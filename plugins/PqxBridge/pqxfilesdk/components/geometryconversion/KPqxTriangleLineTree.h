#pragma once
/// \file KPqxTriangleLineTree.h
/// Which of a list of triangles a line meets first in list order: a box tree over the triangles
/// that passes over every subtree whose box the line misses or whose triangles all come after
/// the best one found, so that projecting many points onto a large mesh costs far less than
/// every point against every triangle, with the same answer as that full search.

#include "geometryconversion/kernel/Vec3d.h"

#include <vector>

namespace pqxsdk_2012_0 {

class KPqxTriangleLineTree
{
public:
    struct Hit
    {
        int mTriangle = -1; ///< the triangle's place in the list; -1 for none
        double mU = 0.0, mV = 0.0; ///< the weights of its second and third corner
    };

    /// The triangles, three corners each, in list order. Lines along directions no longer than
    /// pLongestDirection are asked for: a triangle so small that no such line can meet it is
    /// left out.
    KPqxTriangleLineTree(std::vector<Vec3d> pCorners, double pLongestDirection);

    /// The first triangle in list order that IntersectLineTriangle finds the line through the
    /// origin along the direction meeting.
    Hit FirstHit(const Vec3d &pOrigin, const Vec3d &pDirection) const;

private:
    struct Node
    {
        Vec3d mLow, mHigh;
        int mFirst = 0;  ///< a leaf's first entry in mOrder; an inner node's first child
        int mSecond = 0; ///< an inner node's second child
        int mCount = 0;  ///< a leaf's entries; 0 for an inner node
        int mLeast = 0; ///< the least triangle number below
    };

    /// The triangles' boxes and their centres, by triangle number, while the tree is built.
    struct Boxes
    {
        std::vector<Vec3d> mLow, mHigh, mCentre;
    };
    int Build(int pBegin, int pEnd, const Boxes &pBoxes);
    bool Meets(int pTriangle, const Vec3d &pOrigin, const Vec3d &pDirection, Hit &outHit) const;

    std::vector<Vec3d> mCorners;
    std::vector<int> mOrder;         ///< the triangles in the tree, leaf by leaf
    std::vector<int> mAlwaysTested;  ///< triangles with corners that are not finite, in order
    std::vector<Node> mNodes;
};

} // namespace pqxsdk_2012_0
