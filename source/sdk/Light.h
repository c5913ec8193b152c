#pragma once
/// \file Light.h
/// A light of the scene.

#include "GroupNode.h"

namespace kalvex {

/// The interface of lights. A light is a group node below the transformation node that
/// places it. The framework's light is `XLight`, which the factory of this class creates.
/// Thread-safety: GUI thread only.
class Light : public virtual GroupNode
{
public:
    static ClassDesc s_cMyClass;
    static const ClassDesc *StaticClass() { return &s_cMyClass; }
    const ClassDesc *RuntimeClass() const override { return &s_cMyClass; }
    /// The registered factory: the framework's lights, one for a count below 2, otherwise an
    /// array; each initialised.
    static Node *CreateInstances(unsigned iCount);

    ~Light() override;

protected:
    Light();
};

} // namespace kalvex
