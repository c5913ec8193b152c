#pragma once
/// \file Vertex.h
/// The 24-byte vertex record of a mesh.

#include "Vector.h"

#include <cmath>
#include <cstdint>
#include <type_traits>

namespace kalvex {

/// One vertex of a mesh: position, a stroke word, the normal in 16-bit fixed point and a
/// 16-bit state word (bits 0–6 freeze 0..127, bit 7 selected, bits 8–15 mask 0..255).
/// Packed to 24 bytes so that a level of millions of vertices fits in memory and a sculpt
/// kernel touches one cache line per vertex; copied as raw bytes.
/// Thread-safety: a value; one writer per record.
class Vertex
{
public:
    /// Normal components are stored as trunc(component × 32767) and read back with this factor.
    static constexpr float s_fNormalFactor = 3.0518509e-05f;
    static constexpr uint16_t s_iFreezeBits = 0x007F;
    static constexpr uint16_t s_iSelectedBit = 0x0080;
    static constexpr uint16_t s_iMaskBits = 0xFF00;

    float x, y, z;
    /// The stroke that last moved the vertex; the concrete mesh keeps marks here, and an open
    /// change record its own record index.
    uint32_t m_iStrokeID;
    int16_t nx, ny, nz;
    uint16_t m_iState;

    /// All 24 bytes zero: origin, no normal, not frozen, not selected, no mask.
    Vertex() noexcept : x(0.0f), y(0.0f), z(0.0f), m_iStrokeID(0), nx(0), ny(0), nz(0), m_iState(0) {}
    Vertex(const Vertex &) = default;
    Vertex &operator=(const Vertex &) = default;

    Vector &Position() { return *reinterpret_cast<Vector *>(&x); }
    const Vector &Position() const { return *reinterpret_cast<const Vector *>(&x); }

    Vector Normal() const { return Vector(float(nx) * s_fNormalFactor, float(ny) * s_fNormalFactor, float(nz) * s_fNormalFactor); }
    void SetNormal(const Vector &cNormal)
    {
        nx = PackedNormal(cNormal.x);
        ny = PackedNormal(cNormal.y);
        nz = PackedNormal(cNormal.z);
    }
    /// trunc(component × 32767); a component outside −1..1 (the normal of a degenerate or
    /// non-finite surface) is clamped, and NaN gives 0, instead of an undefined conversion.
    static int16_t PackedNormal(float fComponent)
    {
        const float f = fComponent * 32767.0f;
        if (f > -32768.0f && f < 32768.0f)
            return int16_t(f);
        return f > 0.0f ? int16_t(32767) : (f < 0.0f ? int16_t(-32767) : int16_t(0));
    }

    float Freeze() const { return float(m_iState & s_iFreezeBits) / 127.0f; }
    float Mask() const { return float(m_iState >> 8) / 255.0f; }
    /// The value is clamped into 0..1 (NaN gives 0), so it never spills into the selection bit.
    void SetFreeze(float fValue) { m_iState = uint16_t((m_iState & ~s_iFreezeBits) | uint16_t(Clamped(fValue) * 127.0f)); }
    /// The value is clamped into 0..1 (NaN gives 0), so it never wraps.
    void SetMask(float fValue) { m_iState = uint16_t((m_iState & ~s_iMaskBits) | (uint16_t(Clamped(fValue) * 255.0f) << 8)); }
    bool IsSelected() const { return (m_iState & s_iSelectedBit) != 0; }
    void SetSelected(bool bSelected) { m_iState = uint16_t(bSelected ? (m_iState | s_iSelectedBit) : (m_iState & ~s_iSelectedBit)); }

    /// The value within 0..1; NaN gives 0.
    static float Clamped(float fValue) { return fValue > 0.0f ? (fValue < 1.0f ? fValue : 1.0f) : 0.0f; }
};

static_assert(sizeof(Vertex) == 24, "the vertex record is 24 bytes");
static_assert(std::is_trivially_copyable_v<Vertex>, "vertex records are copied as raw bytes");
static_assert(sizeof(Vector) == 12, "a vertex position is read as a Vector");

} // namespace kalvex
