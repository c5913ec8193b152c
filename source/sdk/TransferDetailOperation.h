#pragma once
/// \file TransferDetailOperation.h
/// The undoable transfer of detail from one geometry onto another.

#include "Operation.h"

class QWidget;

namespace kalvex {

class Geometry;

/// The interface of the operation that transfers sculpted shape, sculpt layers and joint
/// weights from a source geometry onto a target geometry. A plug-in registers the working
/// class; callers create the preferred descendant through the class registry, set source and
/// target, optionally run the settings window as a modal dialog (accepted means go ahead) and
/// execute it with `Kernel::DoOperation`. To repeat a transfer, a fresh instance gets the
/// first one's settings. Every settings operation of this base raises "Pure virtual function
/// %1 is not overriden in derived class %2" (code 4) and changes nothing; its settings window
/// is null.
/// Thread-safety: GUI thread only.
class TransferDetailOperation : public Operation
{
    KALVEX_DECLARE_CLASS(TransferDetailOperation)

public:
    TransferDetailOperation();
    ~TransferDetailOperation() override;

    virtual void SetSourceGeometry(Geometry *pGeometry);
    virtual void SetTargetGeometry(Geometry *pGeometry);
    virtual void SetSearchDistance(float fDistance);
    virtual float SearchDistance() const;
    virtual void SetTransferOntoNewLayer(bool bOn);
    virtual bool TransferOntoNewLayer() const;
    virtual void SetTransferSculptLayers(bool bOn);
    virtual bool TransferSculptLayers() const;
    virtual void SetTransferJointWeights(bool bOn);
    virtual bool TransferJointWeights() const;
    virtual void SetSelectDirtyRegions(bool bOn);
    virtual bool SelectDirtyRegions() const;
    virtual void SetTestBothSides(bool bOn);
    virtual bool TestBothSides() const;
    virtual void SetSearchMethod(int iMethod);
    virtual int SearchMethod() const;
    virtual void SetTargetSubdivisionLevel(int iLevel);
    virtual int TargetSubdivisionLevel() const;
    /// The settings window, a dialog that the caller runs modally; null in this base.
    virtual QWidget *CreatePropertiesWindow(QWidget *pParent, bool bFlag);
    using Node::CreatePropertiesWindow;

    /// Gives the other operation this one's search distance, switches, search method and
    /// target level.
    void CopySettingsTo(TransferDetailOperation &cOther) const;
};

} // namespace kalvex
