#pragma once
// The common part of the undo records that set one flag of whole geometries.

#include "Store.h"
#include "objectmodel/InternalOperation.h"

#include <cstdint>
#include <vector>

namespace kalvex {
class Stream;
class XGeometry;
} // namespace kalvex

namespace Operations {

/// A list of geometries, by identifier, each with the state it is to take. Executing gives
/// every geometry its state and keeps the one it had, so executing again undoes the change.
/// Identifiers that no longer name a scene geometry are skipped.
/// Thread-safety: GUI thread only.
class ObjectStateOperation : public Operation
{
public:
    /// 8 bytes: the geometry identifier, the state, 3 reserved bytes.
    struct ObjectState
    {
        int32_t m_iGeometryID = 0;
        uint8_t m_iState = 0;
        uint8_t m_aReserved[3] = {0, 0, 0};
    };
    static_assert(sizeof(ObjectState) == 8);

    ~ObjectStateOperation() override;

    void AddObject(int iGeometryID, bool bState);
    const kalvex::Store<ObjectState> &States() const { return m_aStates; }

    /// [record count: int32][records: 8 bytes each].
    void Serialize(kalvex::Stream &cStream) override;

protected:
    explicit ObjectStateOperation(const char *pBlockName);

    /// Swaps the stored and the current states; answers the geometries that were found.
    std::vector<kalvex::XGeometry *> SwapStates();
    virtual bool CurrentState(const kalvex::XGeometry &cGeometry) const = 0;
    virtual void SetState(kalvex::XGeometry &cGeometry, bool bState) = 0;

private:
    kalvex::Store<ObjectState> m_aStates;
};

} // namespace Operations
