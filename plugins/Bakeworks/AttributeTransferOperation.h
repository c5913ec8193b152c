#pragma once
// The undoable step that transfers detail from one mesh onto another.

#include "TransferDetailOperation.h"

namespace kalvex {

/// Thread-safety: GUI thread only.
class AttributeTransferOperation : public TransferDetailOperation
{
    KALVEX_DECLARE_CLASS(AttributeTransferOperation)
};

} // namespace kalvex
