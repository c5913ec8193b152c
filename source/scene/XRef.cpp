#include "scene/XRef.h"

namespace kalvex {

XRef::XRef()
{
    LoadTemplate(QString(), false);
}

XRef::~XRef() = default;

} // namespace kalvex
