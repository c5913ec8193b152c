#include "interaction/ColorPicker.h"

namespace GUI {

ColorPicker::ColorPicker() = default;

void ColorPicker::Press(float, float)
{
}

void ColorPicker::Move(float, float)
{
}

void ColorPicker::Release(float, float)
{
    delete this;
}

} // namespace GUI
