// Vertex marks of the concrete mesh and the advance of its collection ID. A vertex is marked
// when its mark slot holds the current collection ID, so advancing the ID unmarks every
// vertex and face at once.

#include "mesh/XMesh.h"

using namespace kalvex;

void XMesh::MarkVertex(unsigned iVertex)
{
    MarkSlot(iVertex) = m_iCollectionID;
}

bool XMesh::IsVertexMarked(unsigned iVertex)
{
    return MarkSlot(iVertex) == m_iCollectionID;
}

void XMesh::ClearVertexMarks()
{
    AdvanceCollectionID();
}

void XMesh::AdvanceCollectionID()
{
    if (m_iCollectionID != 0xFFFFFFFFu)
    {
        ++m_iCollectionID;
        return;
    }
    // The ID would wrap to 0 and old marks could match again: clear every face and vertex
    // mark and start over at 1.
    const unsigned iFaceCount = (FaceComponents() & compFaceID) ? FaceCount() : 0;
    for (unsigned f = 0; f < iFaceCount; ++f)
        SetFaceID(f, 0);
    for (unsigned v = 0; v < VertexCount(); ++v)
        MarkSlot(v) = 0;
    m_iCollectionID = 1;
}
