/*
 * Passes the weights of a freeze on to the mesh and registers the class and its plugin through
 * static objects, which are constructed before any freezer can be made through them.
 */
#include "MeshFreezer/VertexFreezer.h"

#include "Mesh.h"
#include "Plugin.h"

namespace kalvex {

ClassDesc VertexFreezer::s_cMyClass(MeshFreezer::StaticClass(), MeshFreezer::StaticClass(), QStringLiteral("VertexFreezer"),
                                    QStringLiteral("Vertex Freezer"), &VertexFreezer::CreateInstances, 0, 0);

namespace {

const Plugin s_cMeshFreezerPlugin(QStringLiteral("MeshFreezer"), QStringLiteral("Vertex Freezer"), QStringLiteral("Orvantis"),
                                  QStringLiteral("https://www.orvantis.com"), QStringLiteral(__DATE__ " " __TIME__), nullptr);

} // namespace

VertexFreezer::VertexFreezer() = default;

VertexFreezer::~VertexFreezer() = default;

// The flag has no effect here, and a null mesh is ignored.
void VertexFreezer::Freeze(Mesh *pMesh, Store<float> aAmounts, bool)
{
    if (pMesh)
        pMesh->SetFreezeValues(aAmounts);
}

} // namespace kalvex
