#pragma once
// One flattened geometry: the meshes on both sides and the layout that maps texture
// coordinates to positions of the flat mesh.

#include "AttributePointer.h"
#include "Mesh.h"

namespace kalvex {

/// A plain value, copied with its references. The references become null by themselves
/// when a mesh is deleted. Texture coordinate (u, v) lies at
/// (m_fOffsetX + m_fScaleX · u, m_fOffsetY + m_fScaleY · v) in the flat mesh.
struct UnwrapRecord
{
    UnwrapRecord() = default;
    UnwrapRecord(const UnwrapRecord &cOther) { *this = cOther; }
    UnwrapRecord &operator=(const UnwrapRecord &cOther)
    {
        m_pSource.SetValue(cOther.m_pSource.Value(), 0);
        m_pFlat.SetValue(cOther.m_pFlat.Value(), 0);
        m_bVisible = cOther.m_bVisible;
        m_bLocked = cOther.m_bLocked;
        m_fOffsetX = cOther.m_fOffsetX;
        m_fScaleX = cOther.m_fScaleX;
        m_fOffsetY = cOther.m_fOffsetY;
        m_fScaleY = cOther.m_fScaleY;
        return *this;
    }

    AttributePointer<Mesh> m_pSource{nullptr, QString()}; ///< the source geometry's lowest level
    AttributePointer<Mesh> m_pFlat{nullptr, QString()};   ///< the flat geometry's level
    bool m_bVisible = true;                               ///< the source geometry's state before
    bool m_bLocked = false;
    float m_fOffsetX = 0.0f;
    float m_fScaleX = 0.0f;
    float m_fOffsetY = 0.0f;
    float m_fScaleY = 0.0f;
};

} // namespace kalvex
