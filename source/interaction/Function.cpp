/*
 * Defines the tool base; the most derived class initialises its virtual Node.
 */
#include "interaction/Function.h"

namespace GUI {

Function::Function() : kalvex::Node(QString(), QString())
{
}

Function::~Function() = default;

} // namespace GUI
