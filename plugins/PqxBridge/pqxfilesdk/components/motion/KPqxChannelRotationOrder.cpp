/*
 * Fixed tables translate between channel numbers 3 to 5, each meaning axis 5 minus the number, and
 * rotation orders.
 */
#include "motion/KPqxChannelRotationOrder.h"

namespace pqxsdk_2012_0 {

int GetRotationOrderFromChannels(const int *pChannels, int pCount)
{
    // Indexed by last axis x 3 + middle axis (X 0, Y 1, Z 2).
    static const int cOrders[9] = {10, 10, 4, 8, 8, 2, 6, 0, 0};
    // These defaults stand when no rotation channel is found, giving entry 7, order 0. Channels 3,
    // 4, 5 give axes 0 and 1, entry 1, order 10.
    int lAxes[2] = {2, 1};
    int lFound = 0;
    for (int i = pCount - 1; i >= 0 && lFound < 2; --i)
        if (pChannels[i] >= 3 && pChannels[i] <= 5)
            lAxes[lFound++] = 5 - pChannels[i];
    return cOrders[lAxes[0] * 3 + lAxes[1]];
}

const int *GetEulerCodeAxes(int pEulerCode)
{
    static const int cAxes[6][3] = {{0, 1, 2}, {0, 2, 1}, {1, 2, 0}, {1, 0, 2}, {2, 0, 1}, {2, 1, 0}};
    return cAxes[pEulerCode >= 0 ? (pEulerCode / 2) % 6 : 0];
}

void SetChannelsFromRotationOrder(int *pChannels, int pIndex, int pRotationOrder)
{
    static const int cChannels[6][3] = {{5, 4, 3}, {5, 3, 4}, {4, 3, 5}, {4, 5, 3}, {3, 5, 4}, {3, 4, 5}};
    if (pRotationOrder < 0 || pRotationOrder > 5)
        return;
    // Fills the three entries before pIndex, which must be at least 3: index 6 writes 3 to 5.
    for (int i = 0; i < 3; ++i)
        pChannels[pIndex - 3 + i] = cChannels[pRotationOrder][i];
}

} // namespace pqxsdk_2012_0
