#pragma once
// The undo record of moving, turning and scaling one object.

#include "Vector.h"
#include "objectmodel/InternalOperation.h"

#include <cstdint>

namespace kalvex {
class Stream;
class Transformation;
} // namespace kalvex

namespace Operations {

/// A placement (position, scale, rotation as Euler angles in degrees) for the scene
/// transformation of a given index. Executing gives the transformation the placement and
/// keeps the one it had, so executing again puts it back. An index that no longer names a
/// transformation changes nothing.
/// Thread-safety: GUI thread only.
class TransformationOperation : public Operation
{
public:
    /// The code under which the undo buffer's factory recreates the record.
    static constexpr int s_iTypeCode = 20;

    /// All zero: the form the undo buffer's factory reads into.
    TransformationOperation();
    /// The placement the transformation is to take; the index is the transformation's among
    /// the current scene's transformations.
    TransformationOperation(const kalvex::Transformation *pTransformation, const kalvex::Vector &cPosition,
                            const kalvex::Vector &cRotation, const kalvex::Vector &cScale);
    ~TransformationOperation() override;

    /// Always true.
    bool ExecuteAndInvert() override;
    int TypeCode() const override { return s_iTypeCode; }
    /// [index: int32][position: 3 floats][scale: 3 floats][rotation: 3 floats].
    void Serialize(kalvex::Stream &cStream) override;

    int32_t m_iIndex = 0;
    kalvex::Vector m_cPosition;
    kalvex::Vector m_cScale;
    kalvex::Vector m_cRotation;
};

} // namespace Operations
