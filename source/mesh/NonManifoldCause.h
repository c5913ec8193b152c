#pragma once
// Why a level's faces meet in a way subdivision cannot take, found when it is refused: a face
// that uses one vertex at two of its corners, two faces on the same corners, or an edge that
// three or more faces share. The adjacency build only sees that some edge links do not match;
// the user needs the cause and a face to look at.

#include <QtCore/QString>

class XMesh;

namespace kalvex::detail {

struct NonManifoldCause
{
    enum class Kind
    {
        None,           ///< no cause found
        RepeatedVertex, ///< m_iFace uses m_iVertex at two corners
        SameCorners,    ///< m_iFace and m_iOtherFace use the same set of vertices
        SharedEdge      ///< m_iFace and at least two more faces share the edge from m_iVertex to m_iOtherVertex
    };
    Kind m_eKind = Kind::None;
    unsigned m_iFace = 0;
    unsigned m_iOtherFace = 0;
    unsigned m_iVertex = 0;
    unsigned m_iOtherVertex = 0;
};

/// The first cause, in this order of kinds, each at the lowest face number; faces are taken
/// as stored (quads or triangles). Reads the mesh only.
NonManifoldCause FindNonManifoldCause(const XMesh &cMesh);

/// The refusal of a subdivision in the user's words, naming the cause and its faces; the
/// general text about edges shared by more than two polygons when no cause is known.
QString NonManifoldRefusal(const NonManifoldCause &cCause);

} // namespace kalvex::detail
