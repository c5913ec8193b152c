/*
 * Supplies the fallback behaviour of layer mesh data: naming goes to the base classes, the vertex
 * count, vertex lookup and finishing answer with neutral values, and the other operations raise an
 * error until a derived class overrides them.
 */
#include "LayerMeshData.h"

namespace kalvex {

LayerMeshData::LayerMeshData() = default;

LayerMeshData::~LayerMeshData() = default;

// Without an owning layer to name, the data names itself.
void LayerMeshData::SetName(const QString &sName)
{
    TreeNode::SetName(sName);
}

QString LayerMeshData::Name() const
{
    return Node::Name(nullptr);
}

kalvex::Mesh *LayerMeshData::Mesh() const
{
    // There is no return statement after this call, so it must not come back; flowing off the end
    // would be undefined behaviour.
    ThrowNotOverridden("kalvex::LayerMeshData::Mesh");
}

void LayerMeshData::SetTransparency(float)
{
    ThrowNotOverridden("kalvex::LayerMeshData::SetTransparency");
}

float LayerMeshData::Transparency() const
{
    ThrowNotOverridden("kalvex::LayerMeshData::Transparency");
}

unsigned LayerMeshData::LayerVertexIndex(unsigned, bool)
{
    ThrowNotOverridden("kalvex::LayerMeshData::LayerVertexIndex");
}

void LayerMeshData::SetVertexCount(unsigned)
{
    ThrowNotOverridden("kalvex::LayerMeshData::SetVertexCount");
}

unsigned LayerMeshData::VertexCount() const
{
    // With a count of 0, a loop bounded by it never reaches the accessors that raise.
    return 0;
}

unsigned LayerMeshData::MeshVertexIndex(unsigned) const
{
    // 0 can also be a real vertex number, so check the index against the count first.
    return 0;
}

void LayerMeshData::SetVertexData(unsigned, unsigned, float)
{
    ThrowNotOverridden("kalvex::LayerMeshData::SetVertexData");
}

Vector LayerMeshData::SetVertexDelta(unsigned, unsigned, const Vector &, bool)
{
    ThrowNotOverridden("kalvex::LayerMeshData::SetVertexDelta");
}

void LayerMeshData::SetVertexMask(unsigned, float)
{
    ThrowNotOverridden("kalvex::LayerMeshData::SetVertexMask");
}

float LayerMeshData::VertexMask(unsigned)
{
    ThrowNotOverridden("kalvex::LayerMeshData::VertexMask");
}

Vector LayerMeshData::VertexDelta(unsigned)
{
    ThrowNotOverridden("kalvex::LayerMeshData::VertexDelta");
}

bool LayerMeshData::FinishChanges()
{
    return false;
}

} // namespace kalvex
