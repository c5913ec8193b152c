#pragma once
// The strongest joint influences of one vertex while a skin is converted.

#include <cstdint>

namespace kalvex {

/// The four largest weights a vertex received, in descending order, with the index in the
/// skeleton of the joint of each. Filled slots are always the leading ones; an empty slot holds
/// weight 0 and joint -1. A skin conversion keeps one record per mesh vertex in one vector.
struct VertexInfluences
{
    static constexpr int s_iSlots = 4;

    double m_aWeights[s_iSlots] = {0.0, 0.0, 0.0, 0.0};
    int32_t m_aJoints[s_iSlots] = {-1, -1, -1, -1};

    /// Four zero weights, four empty joints.
    void Reset();
    /// Puts the weight in front of the first slot whose weight is smaller, the last slot's
    /// influence dropping out; a weight no larger than all four changes nothing, so of equal
    /// weights the first inserted stays ahead. Weights come from files: anything but a finite
    /// weight above 0, and a joint below 0, is never stored.
    void Insert(int iJoint, double fWeight);
    /// The number of filled slots, 0 to 4.
    int Count() const;
    /// Divides the weights by their sum; a record without influences stays as it is.
    void Normalize();
};

} // namespace kalvex
