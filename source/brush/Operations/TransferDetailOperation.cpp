/*
 * Supplies the base behaviour of an operation whose settings live in derived classes. The
 * accessors here hold no state and call ThrowNotOverridden with their own name, so a derived class
 * has to replace each one that gets called. CreatePropertiesWindow answers null instead, and
 * CopySettingsTo is written wholly in terms of the accessors, so it works for a derived class that
 * provides them.
 */
#include "TransferDetailOperation.h"

namespace kalvex {

TransferDetailOperation::TransferDetailOperation() = default;
TransferDetailOperation::~TransferDetailOperation() = default;

// The source and target geometry are not among the settings that CopySettingsTo passes on, so the
// receiver keeps its own.
void TransferDetailOperation::SetSourceGeometry(Geometry *)
{
    ThrowNotOverridden("kalvex::TransferDetailOperation::SetSourceGeometry");
}

void TransferDetailOperation::SetTargetGeometry(Geometry *)
{
    ThrowNotOverridden("kalvex::TransferDetailOperation::SetTargetGeometry");
}

void TransferDetailOperation::SetSearchDistance(float)
{
    ThrowNotOverridden("kalvex::TransferDetailOperation::SetSearchDistance");
}

// No return statement follows the call, here and in the other getters, so the code relies on
// ThrowNotOverridden not coming back to its caller.
float TransferDetailOperation::SearchDistance() const
{
    ThrowNotOverridden("kalvex::TransferDetailOperation::SearchDistance");
}

void TransferDetailOperation::SetTransferOntoNewLayer(bool)
{
    ThrowNotOverridden("kalvex::TransferDetailOperation::SetTransferOntoNewLayer");
}

bool TransferDetailOperation::TransferOntoNewLayer() const
{
    ThrowNotOverridden("kalvex::TransferDetailOperation::TransferOntoNewLayer");
}

void TransferDetailOperation::SetTransferSculptLayers(bool)
{
    ThrowNotOverridden("kalvex::TransferDetailOperation::SetTransferSculptLayers");
}

bool TransferDetailOperation::TransferSculptLayers() const
{
    ThrowNotOverridden("kalvex::TransferDetailOperation::TransferSculptLayers");
}

void TransferDetailOperation::SetTransferJointWeights(bool)
{
    ThrowNotOverridden("kalvex::TransferDetailOperation::SetTransferJointWeights");
}

bool TransferDetailOperation::TransferJointWeights() const
{
    ThrowNotOverridden("kalvex::TransferDetailOperation::TransferJointWeights");
}

void TransferDetailOperation::SetSelectDirtyRegions(bool)
{
    ThrowNotOverridden("kalvex::TransferDetailOperation::SetSelectDirtyRegions");
}

bool TransferDetailOperation::SelectDirtyRegions() const
{
    ThrowNotOverridden("kalvex::TransferDetailOperation::SelectDirtyRegions");
}

void TransferDetailOperation::SetTestBothSides(bool)
{
    ThrowNotOverridden("kalvex::TransferDetailOperation::SetTestBothSides");
}

bool TransferDetailOperation::TestBothSides() const
{
    ThrowNotOverridden("kalvex::TransferDetailOperation::TestBothSides");
}

void TransferDetailOperation::SetSearchMethod(int)
{
    ThrowNotOverridden("kalvex::TransferDetailOperation::SetSearchMethod");
}

int TransferDetailOperation::SearchMethod() const
{
    ThrowNotOverridden("kalvex::TransferDetailOperation::SearchMethod");
}

void TransferDetailOperation::SetTargetSubdivisionLevel(int)
{
    ThrowNotOverridden("kalvex::TransferDetailOperation::SetTargetSubdivisionLevel");
}

int TransferDetailOperation::TargetSubdivisionLevel() const
{
    ThrowNotOverridden("kalvex::TransferDetailOperation::TargetSubdivisionLevel");
}

// Unlike the accessors, this can be left as it is by a derived class; the caller then gets null
// and must be ready for it.
QWidget *TransferDetailOperation::CreatePropertiesWindow(QWidget *, bool)
{
    return nullptr;
}

// Each value is read from this object and set on the other, one pair after another. If an accessor
// throws, the pairs before it have already taken effect. A new setting needs its own line here, or
// copies lose it.
void TransferDetailOperation::CopySettingsTo(TransferDetailOperation &cOther) const
{
    cOther.SetSearchDistance(SearchDistance());
    cOther.SetTransferOntoNewLayer(TransferOntoNewLayer());
    cOther.SetTransferSculptLayers(TransferSculptLayers());
    cOther.SetTransferJointWeights(TransferJointWeights());
    cOther.SetSelectDirtyRegions(SelectDirtyRegions());
    cOther.SetTestBothSides(TestBothSides());
    cOther.SetSearchMethod(SearchMethod());
    cOther.SetTargetSubdivisionLevel(TargetSubdivisionLevel());
}

} // namespace kalvex
