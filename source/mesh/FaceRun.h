#pragma once
// Consecutive faces of a mesh, as a record of many changed faces keeps them: selecting every
// face of a fresh level changes one run, which takes eight bytes instead of four per face.

#include <cstdint>

/// The faces m_iFirst, m_iFirst + 1, … (m_iCount of them, counted modulo 2^32).
struct FaceRun
{
    uint32_t m_iFirst = 0;
    uint32_t m_iCount = 0;

    /// Whether iFace follows the run's last face, so that the run can take it.
    bool Continues(uint32_t iFace) const { return m_iCount != 0 && m_iCount != UINT32_MAX && m_iFirst + m_iCount == iFace; }
};
