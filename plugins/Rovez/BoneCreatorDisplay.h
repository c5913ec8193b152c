#pragma once
// The cursor states the joint creation tool writes into the joint display.

namespace kalvex {

enum BoneCreatorCursor
{
    displayCursorIdle = 0,
    displayCursorCreate = 1,
    displayCursorDelete = 5
};

} // namespace kalvex
