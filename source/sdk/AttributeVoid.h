#pragma once
/// \file AttributeVoid.h
/// An attribute without a value.

#include "Attribute.h"

namespace kalvex {

/// The instantiable attribute with no value: a label, a category or an event carrier.
struct AttributeVoid : Attribute
{
    AttributeVoid(Node *pOwner, const QString &sID) : Attribute(pOwner, sID) {}
};

} // namespace kalvex
