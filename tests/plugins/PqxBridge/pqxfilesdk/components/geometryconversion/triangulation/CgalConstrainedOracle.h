#pragma once
// CGAL's constrained Delaunay triangulation (exact predicates, inexact constructions) of points
// with contours, and its inside faces marked by nesting level from the constraints: the
// reference the triangulator is checked and measured against.

#include <CGAL/Constrained_Delaunay_triangulation_2.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Triangulation_face_base_with_info_2.h>
#include <CGAL/Triangulation_vertex_base_with_info_2.h>

#include <algorithm>
#include <array>
#include <list>
#include <set>
#include <utility>
#include <vector>

namespace pqxsdk_2012_0::test {

using OracleKernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using OracleVertexBase = CGAL::Triangulation_vertex_base_with_info_2<int, OracleKernel>;
using OracleFaceBase = CGAL::Constrained_triangulation_face_base_2<OracleKernel, CGAL::Triangulation_face_base_with_info_2<int, OracleKernel>>;
using OracleTds = CGAL::Triangulation_data_structure_2<OracleVertexBase, OracleFaceBase>;
using OracleCdt = CGAL::Constrained_Delaunay_triangulation_2<OracleKernel, OracleTds, CGAL::Exact_predicates_tag>;

// Nesting levels from the constraints: the infinite side is level 0, and every constraint
// crossed adds one; the odd levels are inside.
inline void MarkNestingLevels(OracleCdt &pCdt)
{
    for (auto f = pCdt.all_faces_begin(); f != pCdt.all_faces_end(); ++f)
        f->info() = -1;
    std::list<std::pair<OracleCdt::Face_handle, int>> lBorder{{pCdt.infinite_face(), 0}};
    while (!lBorder.empty()) {
        const auto [lStart, lLevel] = lBorder.front();
        lBorder.pop_front();
        if (lStart->info() != -1)
            continue;
        std::list<OracleCdt::Face_handle> lQueue{lStart};
        while (!lQueue.empty()) {
            OracleCdt::Face_handle f = lQueue.front();
            lQueue.pop_front();
            if (f->info() != -1)
                continue;
            f->info() = lLevel;
            for (int i = 0; i < 3; ++i) {
                OracleCdt::Face_handle g = f->neighbor(i);
                if (g->info() != -1)
                    continue;
                if (pCdt.is_constrained({f, i}))
                    lBorder.push_back({g, lLevel + 1});
                else
                    lQueue.push_back(g);
            }
        }
    }
}

/// The inside triangles as sorted index triples; points are x, y pairs.
template<class Point>
std::set<std::array<int, 3>> OracleTriangles(const std::vector<Point> &pPoints, const std::vector<int> &pIndices,
                                             const std::vector<int> &pContourSizes)
{
    OracleCdt lCdt;
    std::vector<OracleCdt::Vertex_handle> lVertices;
    for (size_t i = 0; i < pPoints.size(); ++i) {
        lVertices.push_back(lCdt.insert(OracleKernel::Point_2(pPoints[i].x, pPoints[i].y)));
        lVertices.back()->info() = int(i);
    }
    size_t lBegin = 0;
    for (int lSize : pContourSizes) {
        for (size_t j = lBegin; j + 1 < lBegin + size_t(lSize); ++j)
            lCdt.insert_constraint(lVertices[size_t(pIndices[j])], lVertices[size_t(pIndices[j + 1])]);
        lBegin += size_t(lSize);
    }
    MarkNestingLevels(lCdt);
    std::set<std::array<int, 3>> lTriangles;
    for (auto f = lCdt.finite_faces_begin(); f != lCdt.finite_faces_end(); ++f) {
        if (f->info() % 2 != 1)
            continue;
        std::array<int, 3> t{f->vertex(0)->info(), f->vertex(1)->info(), f->vertex(2)->info()};
        std::sort(t.begin(), t.end());
        lTriangles.insert(t);
    }
    return lTriangles;
}

} // namespace pqxsdk_2012_0::test
