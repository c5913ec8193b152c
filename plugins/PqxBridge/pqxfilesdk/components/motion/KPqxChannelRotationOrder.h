#pragma once
/// \file KPqxChannelRotationOrder.h
/// Rotation orders of channel lists. Channel codes: 0 X position, 1 Y position, 2 Z position,
/// 3 Z rotation, 4 Y rotation, 5 X rotation. Rotation orders are the nodes' codes: 0 XYZ, 1 XZY,
/// 2 YZX, 3 YXZ, 4 ZXY, 5 ZYX.

namespace pqxsdk_2012_0 {

/// Twice the rotation order whose last two axes are those of the last two rotation channels of
/// the list (the last one met from the end is the last axis); a missing last axis counts as Z and
/// a missing middle one as Y.
int GetRotationOrderFromChannels(const int *pChannels, int pCount);
/// The axes (X 0, Y 1, Z 2) of the even Euler code in the order its angles come: the first
/// angle turns about the first axis, and so on.
const int *GetEulerCodeAxes(int pEulerCode);
/// Writes the three rotation channels of the order, in the order the rotations apply, into the
/// entries index - 3 to index - 1; another order leaves them.
void SetChannelsFromRotationOrder(int *pChannels, int pIndex, int pRotationOrder);

} // namespace pqxsdk_2012_0
