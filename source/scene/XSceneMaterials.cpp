/*
 * Counts, indexes and names the materials that hang directly below a scene, and hangs a default
 * one there. No material list is kept here: apart from the search by name, each lookup filters the
 * listed nodes by their parent, so hanging a material below another scene shifts the counts and
 * indices of both scenes at once.
 */
#include "scene/XScene.h"

#include "ClassDesc.h"
#include "Material.h"
#include "scene/NodeListWalk.h"

namespace kalvex {

unsigned XScene::MaterialCount() const
{
    const Node *pScene = this;
    return detail::ListedNodeCount<kalvex::Material>(
        [pScene](const kalvex::Material &cMaterial) { return detail::IsSameNode(cMaterial.Parent(), pScene); });
}

kalvex::Material *XScene::Material(int iIndex) const
{
    const Node *pScene = this;
    return detail::NthListedNode<kalvex::Material>(
        iIndex, [pScene](const kalvex::Material &cMaterial) { return detail::IsSameNode(cMaterial.Parent(), pScene); });
}

// Compares the name alone, not the parent, and takes index 0, the first match of the walk.
kalvex::Material *XScene::MaterialByName(const QString &sName)
{
    return detail::NthListedNode<kalvex::Material>(0, [&sName](const kalvex::Material &cMaterial) {
        return cMaterial.Name() == sName;
    });
}

int XScene::MaterialIndex(const kalvex::Material *pMaterial) const
{
    const Node *pScene = this;
    return detail::ListedNodeIndex<kalvex::Material>(
        pMaterial, [pScene](const kalvex::Material &cMaterial) { return detail::IsSameNode(cMaterial.Parent(), pScene); });
}

// With "Skin" taken and the file "art/head.kvx", the prefix goes from "art/head" to "head" to
// "head." and the answer is "head.Skin"; when one material of the scene already has that name, it
// is "head.Skin 2".
QString XScene::UniqueMaterialName(const QString &sName, const QString &sFileName) const
{
    const Node *pScene = this;
    auto CountNamed = [pScene](const QString &sWanted) {
        return detail::ListedNodeCount<kalvex::Material>([pScene, &sWanted](const kalvex::Material &cMaterial) {
            return detail::IsSameNode(cMaterial.Parent(), pScene) && cMaterial.Name() == sWanted;
        });
    };
    if (CountNamed(sName) == 0)
        return sName;

    // The source file's base name: without ".kvx" and without its folders, either separator.
    QString sPrefix = sFileName;
    if (sPrefix.contains(QStringLiteral(".kvx")))
        sPrefix.chop(4);
    sPrefix = sPrefix.mid(sPrefix.lastIndexOf(QLatin1Char('/')) + 1);
    sPrefix = sPrefix.mid(sPrefix.lastIndexOf(QLatin1Char('\\')) + 1);
    sPrefix += QLatin1Char('.');

    // An empty file name leaves only the dot, so the plain name is the candidate: "Skin", taken
    // once, becomes "Skin 2".
    QString sCandidate = sPrefix != QLatin1String(".") ? sPrefix + sName : sName;
    const unsigned iTaken = CountNamed(sCandidate);
    if (iTaken >= 1)
        sCandidate += QStringLiteral(" %1").arg(iTaken + 1);
    return sCandidate;
}

void XScene::CreateDefaultMaterial()
{
    const ClassDesc *pClass = ClassDesc::ByName(QStringLiteral("KVStandardMaterial"));
    if (!pClass)
        return;
    Node *pNode = pClass->CreateInstances(1);
    auto *pMaterial = dynamic_cast<kalvex::Material *>(pNode);
    // Also reached when no instance was made: the cast of null gives null, and deleting null does
    // nothing.
    if (!pMaterial)
    {
        // Only a material may hang below the scene as its default material.
        delete pNode;
        return;
    }
    pMaterial->SetName(QStringLiteral("Default Material"));
    Hang(this, pMaterial);
}

} // namespace kalvex
