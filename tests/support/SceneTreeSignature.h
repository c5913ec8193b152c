#pragma once
// A scene's node tree as text, for comparing what two loads made.

#include "TreeNode.h"
#include "mesh/XGeometry.h"
#include "scene/XScene.h"
#include "subdivision/XSubdivisionLevel.h"

#include <QtCore/QString>
#include <QtCore/QTextStream>

#include <functional>

namespace kalvex::test {

/// The tree below the scene (class and name of every node, by depth) and what its
/// geometries, lights, cameras and selection sets hold: levels with their vertex counts and a
/// sum over the positions, the sculpt layer count.
inline QString SceneTreeSignature(const XScene &cScene)
{
    QString sText;
    QTextStream cOut(&sText);
    const std::function<void(const TreeNode *, int)> Walk = [&](const TreeNode *pNode, int iDepth) {
        for (; pNode; pNode = pNode->NextSibling())
        {
            cOut << iDepth << ' ' << pNode->RuntimeClass()->Name() << ' ' << pNode->Name() << '\n';
            Walk(pNode->FirstChild(), iDepth + 1);
        }
    };
    Walk(cScene.FirstChild(), 0);
    for (unsigned g = 0; g < cScene.GeometryCount(); ++g)
    {
        auto *pGeometry = dynamic_cast<XGeometry *>(cScene.Geometry(g));
        if (!pGeometry)
            continue;
        cOut << "geometry " << pGeometry->Name() << " layers " << pGeometry->LayerCount() << '\n';
        for (unsigned l = 0; l < pGeometry->LevelCount(); ++l)
        {
            const XSubdivisionLevel *pLevel = pGeometry->GetLevel(l);
            if (!pLevel)
                continue;
            double fSum = 0.0;
            for (unsigned v = 0; v < pLevel->VertexCount(); ++v)
                fSum += double(pLevel->VertexPosition(v).x) + 2.0 * double(pLevel->VertexPosition(v).y);
            cOut << " level " << l << ' ' << pLevel->VertexCount() << ' ' << fSum << '\n';
        }
    }
    int iSets = 0;
    while (cScene.SelectionSet(iSets))
        ++iSets;
    cOut << "lights " << cScene.LightCount() << " cameras " << cScene.CameraCount() << " sets " << iSets << '\n';
    return sText;
}

} // namespace kalvex::test
