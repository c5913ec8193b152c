/*
 * Computes the scene's world box by growing one box over the levels of all listed geometries; the
 * result is not kept, so each call repeats the walk.
 */
#include "scene/XScene.h"

#include "Geometry.h"
#include "SubdivisionLevel.h"
#include "Transformation.h"

namespace kalvex {

AxisAlignedBoundingBox XScene::BoundingBox() const
{
    AxisAlignedBoundingBox cWorld;
    for (unsigned g = 0; g < GeometryCount(); ++g)
    {
        kalvex::Geometry *pGeometry = Geometry(g);
        const kalvex::Transformation *pTransformation = pGeometry->Transformation();
        for (unsigned l = 0; l < pGeometry->LevelCount(); ++l)
        {
            SubdivisionLevel *pLevel = pGeometry->Level(l);
            if (!pLevel)
                continue;
            const AxisAlignedBoundingBox cLocal = pLevel->BoundingBox();
            // An empty box encloses nothing, yet its eight corners could still be read, and
            // extending by them could stretch the world box to points outside the geometry.
            if (cLocal.IsEmpty())
                continue;
            // All eight corners: under a rotation the two extreme corners alone do not
            // bound the geometry.
            for (int c = 0; c < 8; ++c)
                cWorld.Extend(pTransformation ? pTransformation->TransformToWorld(cLocal[c], 1.0f) : cLocal[c]);
        }
    }
    return cWorld;
}

} // namespace kalvex
