#pragma once
// What the OBJ reader's second pass carries from line to line: the serial fill keeps one, and
// each chunk of the parallel fill keeps its own.
#include "Store.h"
#include "scene/ObjImporter.h"
#include "scene/SelectionSet.h"

#include <cstddef>
#include <cstdint>

namespace kalvex {
class XScene;
}

struct ObjImporter::FillState
{
    kalvex::XScene *m_pScene = nullptr;
    uint32_t m_iBlock = 0;
    bool m_bInVertices = true;
    uint32_t m_iVertexLine = 0;  ///< "v" lines read so far
    uint32_t m_iTCLine = 0;      ///< "vt" lines read so far
    uint32_t m_iFaceLine = 0;    ///< face lines of the block read so far (with 3 corners or more)
    uint32_t m_iFace = 0;        ///< faces of the block's level stored so far
    size_t m_iNextCopy = 0;      ///< the first copied vertex not yet written
    kalvex::SelectionSet::MeshInfo *m_pGroup = nullptr; ///< where the face lines' first faces go
    kalvex::Store<int32_t> *m_pCorners = nullptr; ///< the corners of the face line being read
    bool m_bCornerJunk = false;
    /// A chunk of the parallel fill: indices that name no vertex are only counted, not logged.
    bool m_bQuiet = false;
    uint64_t m_iInvalid = 0;
};
