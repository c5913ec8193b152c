#pragma once
// A geometry whose material the test sets, for code that reads a mesh's paint through
// `Mesh::Geometry()->Material()`.

#include "Geometry.h"

namespace kalvex::test {

class MaterialGeometry : public Geometry
{
public:
    kalvex::Material *Material() const override { return m_pMaterial; }
    kalvex::Material *m_pMaterial = nullptr;
};

} // namespace kalvex::test
