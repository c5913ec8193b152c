#pragma once
/// \file ShaderProgram.h
/// A shader program loaded from a file.

#include "Node.h"

#include <QtCore/QString>

#include <cstdint>

namespace kalvex {

/// A shader program that a plug-in compiles from a file and binds itself. The base loads
/// nothing and has no program.
/// Thread-safety: GUI thread, with the OpenGL context current.
class ShaderProgram : public virtual Node
{
    KALVEX_DECLARE_CLASS(ShaderProgram)

public:
    /// The shader stage a program is compiled for.
    enum class Stage : int32_t
    {
        Unknown = 0,
        Vertex = 1,
        Fragment = 2
    };
    /// The OpenGL program object's name; 0 for none.
    using ProgramHandle = uint32_t;
    /// The compilation context a plug-in keeps for its programs; opaque to the framework.
    struct Context;

    ShaderProgram();
    /// Copies the node part; the class has no data of its own.
    ShaderProgram(const ShaderProgram &cOther);
    ShaderProgram &operator=(const ShaderProgram &cOther);
    ~ShaderProgram() override;

    /// Does nothing in the base.
    virtual void CreateFromFile(const QString &sFileName, Stage eStage, Context *pContext); // slot 16
    /// 0 in the base.
    virtual ProgramHandle Program();                                                        // slot 17
};

} // namespace kalvex
