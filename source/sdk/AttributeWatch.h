#pragma once
/// \file AttributeWatch.h
/// An attribute that listens to its source.

#include "Attribute.h"

namespace kalvex {

/// Connected as a target of any attribute, it hears every event of that attribute (its
/// source announces events to watching targets first) and passes it to its own owner.
/// Editors and other observers watch attributes through it.
struct AttributeWatch : Attribute
{
    AttributeWatch(Node *pOwner, const QString &sID) : Attribute(pOwner, sID) {}
    AttributeType Type() const override { return atWatch; }
};

} // namespace kalvex
