/*
 * Trades one stored flag per geometry with the live one. AddObject fills the list, a derived class
 * reads and writes the real flag through CurrentState and SetState, and SwapStates leaves the
 * replaced states in the list for the next run.
 */
#include "brush/Operations/ObjectStateOperation.h"

#include "StoreStream.h"
#include "Stream.h"
#include "mesh/XGeometry.h"
#include "objectmodel/ApplicationServices.h"
#include "scene/XScene.h"

namespace Operations {

ObjectStateOperation::ObjectStateOperation(const char *pBlockName) : m_aStates(pBlockName)
{
}

ObjectStateOperation::~ObjectStateOperation() = default;

void ObjectStateOperation::AddObject(int iGeometryID, bool bState)
{
    ObjectState cState;
    cState.m_iGeometryID = iGeometryID;
    cState.m_iState = bState ? 1 : 0;
    m_aStates.Add(cState);
}

std::vector<kalvex::XGeometry *> ObjectStateOperation::SwapStates()
{
    std::vector<kalvex::XGeometry *> aFound;
    for (ObjectState &cState : m_aStates)
    {
        auto *pGeometry = dynamic_cast<kalvex::XGeometry *>(kalvex::XScene::GeometryByID(cState.m_iGeometryID));
        // An entry skipped here keeps its stored state.
        if (!pGeometry || pGeometry->GeometryID() != cState.m_iGeometryID)
        {
            kalvex::detail::ApplicationServices::Current().Log(
                QStringLiteral("Geometry %1 not found\n").arg(cState.m_iGeometryID));
            continue;
        }
        // Read before SetState overwrites it: with 1 stored and 0 current, the geometry gets 1 and
        // the entry keeps 0.
        const bool bPrevious = CurrentState(*pGeometry);
        SetState(*pGeometry, cState.m_iState != 0);
        cState.m_iState = bPrevious ? 1 : 0;
        aFound.push_back(pGeometry);
    }
    return aFound;
}

void ObjectStateOperation::Serialize(kalvex::Stream &cStream)
{
    cStream == m_aStates;
}

} // namespace Operations
