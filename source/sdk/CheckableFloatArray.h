#pragma once
/// \file CheckableFloatArray.h
/// Two named floats with ranges under one process-wide on/off state.

#include <QtCore/QString>

namespace kalvex {

class Stream;

/// Room for exactly two elements (the count is 2 from construction on), each with a name,
/// a range and a value; when complementary, the editor couples the second range to the first
/// value. The on/off state is shared by every array in the process.
/// Thread-safety: GUI thread only (the shared state is a plain flag).
class CheckableFloatArray
{
public:
    CheckableFloatArray() = default;

    static void SetState(bool bState) { s_bActive = bState; }
    static bool State() { return s_bActive; }

    /// The value of element 0 or 1; 0 for any other index.
    float Value(unsigned iIndex) const { return iIndex < 2 ? m_aValue[iIndex] : 0.0f; }
    /// Sets element 0 or 1; other indices are ignored.
    void SetValue(int iIndex, float fValue)
    {
        if (iIndex == 0 || iIndex == 1)
            m_aValue[iIndex] = fValue;
    }
    /// Describes element 0 or 1 (other indices are ignored); the count stays.
    void AddElement(int iIndex, const QString &sName, float fMinimum, float fMaximum, float fValue);
    unsigned Size() const { return m_iCount; }
    const QString &Name(unsigned iIndex) const { return m_aName[iIndex < 2 ? iIndex : 0]; }
    float Minimum(unsigned iIndex) const { return iIndex < 2 ? m_aMinimum[iIndex] : 0.0f; }
    float Maximum(unsigned iIndex) const { return iIndex < 2 ? m_aMaximum[iIndex] : 0.0f; }
    bool IsComplementary() const { return m_bComplementary; }
    void SetComplementary(bool bComplementary) { m_bComplementary = bComplementary; }

    /// Arrays never compare equal, so assigning one always counts as a change.
    bool operator==(const CheckableFloatArray &) const { return false; }
    bool operator!=(const CheckableFloatArray &) const { return true; }

    void Serialize(Stream &cStream);

    static bool s_bActive;

private:
    unsigned m_iCount = 2;
    QString m_aName[2];
    float m_aMinimum[2] = {0.0f, 0.0f};
    float m_aMaximum[2] = {0.0f, 0.0f};
    float m_aValue[2] = {0.0f, 1.0f};
    bool m_bComplementary = false;
};

} // namespace kalvex
