#include "VertexDataProvider.h"

namespace kalvex {

VertexDataProvider::VertexDataProvider()
{
    LoadTemplate(QString(), false);
}

VertexDataProvider::~VertexDataProvider() = default;

int VertexDataProvider::ComponentCount() const
{
    ThrowNotOverridden("kalvex::VertexDataProvider::ComponentCount");
}

VertexDataProvider::ComponentDescription VertexDataProvider::Component(int) const
{
    ThrowNotOverridden("kalvex::VertexDataProvider::Component");
}

const void *VertexDataProvider::VertexData(unsigned, int) const
{
    ThrowNotOverridden("kalvex::VertexDataProvider::VertexData");
}

void VertexDataProvider::SetVertexData(unsigned, int, unsigned, const void *)
{
    ThrowNotOverridden("kalvex::VertexDataProvider::SetVertexData");
}

QVector<VertexDataProvider::DirtyVertex> &VertexDataProvider::DirtyVertexList()
{
    ThrowNotOverridden("kalvex::VertexDataProvider::DirtyVertexList");
}

} // namespace kalvex
