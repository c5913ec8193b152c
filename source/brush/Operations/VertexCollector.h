#pragma once
// The vertex collection: the vertices of the face region around a start face, each handed to
// a vertex operation once.

#include "brush/Operations/FaceOperation.h"

class XMesh;

namespace Operations {

class VertexOperation;

/// The face enumerator behind the vertex collection. Its Tester looks at the corners of each
/// face the walk examines: a vertex met for the first time in this enumeration is weighed by
/// the vertex operation, processed when its weight is above 0, and marked either way; a vertex
/// met before is only weighed again. A face belongs to the region when at least one of its
/// corners weighs above 0, so the walk continues through it. Lives on the stack for one call.
class VertexCollector : public FaceOperation
{
public:
    VertexCollector(XMesh *pMesh, VertexOperation *pOperation);
    ~VertexCollector() override;

    bool Tester(kalvex::Mesh *pMesh, unsigned iFace) override;

    /// Runs the collection from the start face through `Mesh::EnumerateFaces` (no mirror).
    static void Collect(XMesh *pMesh, unsigned iStartFace, VertexOperation *pOperation);

private:
    XMesh *m_pMesh;
    VertexOperation *m_pOperation;
};

} // namespace Operations
