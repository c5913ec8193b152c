#pragma once
// A view renderer that counts identifier passes. The header defines the class's descriptor:
// include it from one file of each program.

#include "MeshRenderer/KVMeshRenderer.h"

namespace kalvex::test {

/// The view's renderer, counting identifier passes: each walk draws the first geometry's
/// level 0 first, from identifier 0.
class CountingRenderer : public KVMeshRenderer
{
    KALVEX_DECLARE_CLASS(CountingRenderer)

public:
    unsigned RenderData(const Selector *pSelector, unsigned iFirstID, const Camera *pCamera) override
    {
        if (iFirstID == 0)
            ++s_iPasses;
        return KVMeshRenderer::RenderData(pSelector, iFirstID, pCamera);
    }
    static inline int s_iPasses = 0;
};

ClassDesc CountingRenderer::s_cMyClass(MeshRenderer::StaticClass(), MeshRenderer::StaticClass(), "CountingRenderer",
                                       "Counting Renderer", &CountingRenderer::CreateInstances, -1, 0);

} // namespace kalvex::test
