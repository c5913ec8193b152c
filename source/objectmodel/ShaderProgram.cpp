#include "ShaderProgram.h"

namespace kalvex {

ShaderProgram::ShaderProgram()
{
    LoadTemplate(QString(), false);
}

// Nodes are not copied: the copy is a node of its own with the original's name.
ShaderProgram::ShaderProgram(const ShaderProgram &cOther) : Node()
{
    LoadTemplate(QString(), false);
    SetName(cOther.Name());
}

ShaderProgram &ShaderProgram::operator=(const ShaderProgram &cOther)
{
    if (this != &cOther)
        SetName(cOther.Name());
    return *this;
}

ShaderProgram::~ShaderProgram() = default;

void ShaderProgram::CreateFromFile(const QString &, Stage, Context *)
{
}

ShaderProgram::ProgramHandle ShaderProgram::Program()
{
    return 0;
}

} // namespace kalvex
