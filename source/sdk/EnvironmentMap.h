#pragma once
/// \file EnvironmentMap.h
/// An environment map that loads from a file and becomes an OpenGL texture.

#include "Node.h"

#include <QtCore/QString>

namespace kalvex {

/// The interface of an environment map. The base only registers the class; every operation
/// raises "Pure virtual function %1 is not overriden in derived class %2" (code 4).
/// Thread-safety: GUI thread only.
class EnvironmentMap : public Node
{
public:
    static ClassDesc s_cMyClass;
    static const ClassDesc *StaticClass() { return &s_cMyClass; }
    const ClassDesc *RuntimeClass() const override { return &s_cMyClass; }
    /// The registered factory: bare maps, one for a count below 2, else an array; each
    /// initialised.
    static Node *CreateInstances(unsigned iCount);

    /// Copies nothing of its own; the copy is a node of its own.
    EnvironmentMap(const EnvironmentMap &cOther);
    EnvironmentMap &operator=(const EnvironmentMap &cOther);
    ~EnvironmentMap() override;

    /// Loads the map from a file; false when it cannot.
    virtual bool Load(const QString &sFileName);                  // 1
    /// Makes an OpenGL texture of the map and returns its name.
    virtual unsigned ConvertToOpenGLTexture();                    // 2

protected:
    EnvironmentMap();
};

} // namespace kalvex
