#pragma once
// Undo of the scene's face operations in the tests: the factory that recreates them from the
// recording interface's history, and one undo step.

#include "brush/Operations/HideFaceOperation.h"
#include "brush/Operations/SelectAllOperation.h"
#include "interaction/UndoSteps.h"
#include "objectmodel/OperationBuffer.h"
#include "support/ServiceFixture.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace kalvex::test {

/// Recreates the face operations from their type codes while it lives.
struct FaceOperationFactory
{
    FaceOperationFactory()
    {
        OperationBuffer::SetOperationFactory([](int iCode) -> Operations::Operation * {
            if (iCode == Operations::HideFaceOperation::s_iTypeCode)
                return new Operations::HideFaceOperation;
            if (iCode == Operations::SelectAllOperation::s_iTypeCode)
                return new Operations::SelectAllOperation;
            return nullptr;
        });
    }
    ~FaceOperationFactory() { OperationBuffer::SetOperationFactory(nullptr); }
};

/// One undo step from the recording interface's history.
inline void Undo(RecordingInterface &cInterface)
{
    detail::UndoBuffers cBuffers{&cInterface.Undo(), &cInterface.Redo()};
    detail::ReplayOperations(cBuffers, cInterface.Undo());
}

/// The level identifiers at the start of a stored hide face record:
/// [joined: 1][type: 4][level count: 4][ids: 4 each].
inline std::vector<int32_t> HiddenLevelIDs(const QByteArray &aRecord)
{
    int32_t iCount = 0;
    std::memcpy(&iCount, aRecord.constData() + 5, 4);
    std::vector<int32_t> aIDs(static_cast<size_t>(iCount));
    if (iCount > 0)
        std::memcpy(aIDs.data(), aRecord.constData() + 9, size_t(iCount) * 4);
    return aIDs;
}

} // namespace kalvex::test
