#include "ImageUtilizer.h"

#include "ImageLayout.h"

namespace kalvex {

kalvex::Layout *ImageUtilizer::CreateLayout()
{
    return new ImageLayout();
}

} // namespace kalvex
