#pragma once
/// \file CheckableFloat.h
/// A float with its own on/off state.

namespace kalvex {

/// State byte, three zero padding bytes, then the value: 8 bytes, the layout of its byte
/// and stream forms.
struct CheckableFloat
{
    CheckableFloat() = default;
    CheckableFloat(bool bState, float fValue) : m_bState(bState), m_fValue(fValue) {}

    bool State() const { return m_bState; }
    void SetState(bool bState) { m_bState = bState; }
    float Value() const { return m_fValue; }
    void SetValue(float fValue) { m_fValue = fValue; }

    bool operator==(const CheckableFloat &cOther) const { return m_bState == cOther.m_bState && m_fValue == cOther.m_fValue; }
    bool operator!=(const CheckableFloat &cOther) const { return !(*this == cOther); }

    bool m_bState = true;
    unsigned char m_aPadding[3] = {0, 0, 0};
    float m_fValue = 0.0f;
};

static_assert(sizeof(CheckableFloat) == 8);

} // namespace kalvex
