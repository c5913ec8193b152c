#pragma once
/// \file AttributeCurvePointer.h
/// An attribute that refers to a curve and is edited with the curve editor widget.

#include "AttributePointer.h"
#include "NURBSCurve.h"

namespace kalvex {

/// A node-pointer attribute for curves (falloff and profile curves of nodes); only its
/// editor widget differs from other node pointers.
class AttributeCurvePointer : public AttributePointer<NURBSCurve>
{
public:
    using AttributePointer<NURBSCurve>::AttributePointer;

    AttributeWidget *CreateEditorWidget(QWidget *pParent, int iFlags) override
    {
        return CreateNewCurveWidget(pParent, iFlags, this, true);
    }
};

} // namespace kalvex
