/*
 * Selects the mesh renderer by one walk over the linked class registry, logging the candidates on
 * the way, and throws when the walk finds none.
 */
#include "app/MeshRendererChoice.h"

#include "Error.h"
#include "LogFile.h"
#include "MeshRenderer.h"

namespace kalvex::detail {

const ClassDesc *ChooseMeshRendererClass()
{
    const ClassDesc *pChosen = nullptr;
    for (const ClassDesc *pClass = ClassDesc::First(); pClass; pClass = pClass->Next())
        if (pClass != MeshRenderer::StaticClass() && pClass->IsDerivedFrom(MeshRenderer::StaticClass()))
        {
            utils::LogFile::Log(QStringLiteral("Possible mesh renderer: %1\n").arg(pClass->Name()));
            // Overwritten by a later match: if the walk meets A, then B, B is returned.
            pChosen = pClass;
        }
    if (!pChosen)
        throw new Error(QStringLiteral("Renderer plugin not found, exiting"), Error::ecGeneral,
                        "kalvex::detail::ChooseMeshRendererClass", __FILE__, __LINE__);
    return pChosen;
}

} // namespace kalvex::detail
