#pragma once
// A per-stroke operation that visits the faces around each point.

#include "FaceEnumerator.h"
#include "brush/Operations/BrushOperation.h"

namespace Operations {

/// A brush operation that is also a face enumerator: it visits the faces of a region through
/// `Mesh::EnumerateFaces`. Its enumerator part keeps the defaults (the Operator does
/// nothing, the Tester refuses), so a subclass supplies what it does per face.
/// Thread-safety: GUI thread only.
class FaceOperation : public BrushOperation, public kalvex::FaceEnumerator
{
public:
    FaceOperation();
    ~FaceOperation() override;
};

} // namespace Operations
