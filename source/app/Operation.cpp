#include "Operation.h"

namespace kalvex {

Operation::Operation()
{
    LoadTemplate(QString(), false);
}
Operation::~Operation() = default;

bool Operation::ExecuteAndInvert()
{
    return false;
}

} // namespace kalvex
