#include "brush/Operations/FaceOperation.h"

namespace Operations {

FaceOperation::FaceOperation() = default;

FaceOperation::~FaceOperation() = default;

} // namespace Operations
