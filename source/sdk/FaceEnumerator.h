#pragma once
/// \file FaceEnumerator.h
/// The callback through which face enumerations visit a region of a mesh.

namespace kalvex {

class Mesh;

/// Visits the faces of a region: `Mesh::EnumerateFaces` and `Mesh::EnumerateNearestFaces`
/// ask `Tester` whether a face belongs to the region and call `Operator` once for each face
/// that does. Brushes, pickers and selection tools derive from it. It holds no data.
/// Thread-safety: called on the thread that runs the enumeration, synchronously.
class FaceEnumerator
{
public:
    FaceEnumerator() = default;
    FaceEnumerator(const FaceEnumerator &) = default;
    FaceEnumerator &operator=(const FaceEnumerator &) = default;
    virtual ~FaceEnumerator();

    /// Handles one face of the region; the default does nothing.
    virtual void Operator(Mesh *pMesh, unsigned iFace); // slot 0
    /// True when the face belongs to the region; the default refuses every face.
    virtual bool Tester(Mesh *pMesh, unsigned iFace); // slot 1
};

} // namespace kalvex
