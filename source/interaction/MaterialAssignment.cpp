// The material lists of a geometry's object menu, the assignment of new and existing
// materials and the per-face copy of a material.
#include "interaction/MaterialAssignment.h"

#include "Attribute.h"
#include "AxisAlignedBoundingBox.h"
#include "ClassDesc.h"
#include "Color.h"
#include "Geometry.h"
#include "Image.h"
#include "Kernel.h"
#include "Layer.h"
#include "LayerContainer.h"
#include "Material.h"
#include "Preferences.h"
#include "Scene.h"
#include "SubdivisionLevel.h"
#include "Texture.h"
#include "TexturePool.h"
#include "interaction/GUIInterface.h"
#include "interaction/SceneListMenus.h"
#include "mesh/XMesh.h"
#include "objectmodel/ApplicationServices.h"
#include "objectmodel/DeferredEvents.h"
#include "objectmodel/DialogServices.h"
#include "objectmodel/InterfaceServices.h"
#include "objectmodel/LayerPanelServices.h"
#include "objectmodel/SceneServices.h"
#include "scene/XScene.h"

#include <QtCore/QCoreApplication>

#include <cmath>
#include <memory>
#include <vector>

namespace GUI {

namespace {

const QString &PtexSuffix()
{
    static const QString s_sSuffix = QString::fromLatin1(s_pPtexSuffix);
    return s_sSuffix;
}

bool IsHiddenClass(const QString &sName)
{
    // These classes are left out of the list of new materials, except when one of them is the
    // default class, which NewMaterialEntries adds without this test.
    return sName == QLatin1String("IBLMaterial") || sName == QLatin1String("Mattecoat") ||
           sName == QLatin1String("CanvasMaterial");
}

MaterialMenuItem NewItem(bool bRadial, const kalvex::ClassDesc &cClass, int iNumber)
{
    // A radial entry carries its number at the end of the action's name, a plain menu entry in its
    // data as an offset from s_iNewMaterialData. In both it is the class's index in
    // MaterialClasses.
    if (bRadial)
        return {QStringLiteral("Geometry:Assign New Material%1").arg(iNumber), cClass.DisplayName(),
                QStringLiteral("Geometry:Assign New Materials"), 0};
    return {QString(), cClass.DisplayName(), QString(), s_iNewMaterialData + iNumber};
}

kalvex::XScene *AssigningScene()
{
    return dynamic_cast<kalvex::XScene *>(kalvex::Kernel()->Scene());
}

void RebuildLists()
{
    kalvex::detail::DialogServices::Current().RefreshSceneInfo();
    kalvex::detail::LayerPanelServices::Current().RebuildLayerLists();
}

bool HasPixels(kalvex::Texture &cTile)
{
    // A tile that fails this test is treated as missing: FillLayer creates it, and it cannot serve
    // as the model for others.
    return cTile.Width() != 0 && cTile.Height() != 0 && int(cTile.Format()) != 8;
}

/// Size, format and fill colour of the tiles a layer creates.
struct TileShape
{
    unsigned m_iWidth;
    unsigned m_iHeight;
    enum kalvex::Image::Format m_eFormat;
    kalvex::Color m_cFill;
};

/// Creates the layer's missing tiles of the boxes with the shape; answers how many.
int FillLayer(kalvex::TexturePool &cLayer, const std::vector<kalvex::AxisAlignedBoundingBox> &aTiles, const TileShape &cShape)
{
    // Counted before the loop, because the step after it depends on how many tiles the layer had
    // at the start.
    const unsigned iTilesBefore = cLayer.TileCount();
    int iCreated = 0;
    for (const kalvex::AxisAlignedBoundingBox &cBox : aTiles)
    {
        kalvex::Texture *pTile = cLayer.Tile(cBox, false);
        // Tiles that already hold pixels are left alone, so existing paint is kept and only new
        // tiles are counted.
        if (!pTile || HasPixels(*pTile))
            continue;
        pTile->Create(cShape.m_iWidth, cShape.m_iHeight, 4, cShape.m_eFormat, cShape.m_cFill);
        kalvex::Kernel()->SetStatus(kalvex::Kernel::stNormal, QString());
        ++iCreated;
    }
    // A layer that had one tile moves it away and back, so that it is drawn as part of a set.
    if (iCreated > 0 && iTilesBefore == 1)
        if (kalvex::Texture *pFirst = cLayer.Tile(0u))
        {
            pFirst->SetLocation(2);
            pFirst->SetDirty(true);
            pFirst->SetLocation(1);
        }
    return iCreated;
}

/// The colour of the tile's pixel (0, 0), read through an image in memory.
kalvex::Color FirstPixel(kalvex::Texture &cTile)
{
    // The instance is owned here from the start, so it is freed on every return, also when it
    // turns out not to be an image. Failure answers transparent black.
    std::unique_ptr<kalvex::Node> pNode(kalvex::Kernel()->CreateClassInstance(kalvex::Image::StaticClass()));
    auto *pImage = dynamic_cast<kalvex::Image *>(pNode.get());
    if (!pImage)
        return kalvex::Color(0.0f, 0.0f, 0.0f, 0.0f);
    cTile.CopyTo(pImage, false, nullptr, kalvex::PixelDescriptor::eRGBA);
    // A copy that left the image empty has no pixel to read.
    if (pImage->Width() == 0 || pImage->Height() == 0)
        return kalvex::Color(0.0f, 0.0f, 0.0f, 0.0f);
    return pImage->ColorAt(0u, 0u);
}

} // namespace

int CreateMissingTiles(kalvex::Material *pMaterial, const kalvex::AxisAlignedBoundingBox &cUVBox)
{
    if (!pMaterial)
        return 0;
    const kalvex::Vector &cLow = cUVBox.low, &cHigh = cUVBox.high;
    // Has to come before the loops over the box: with an infinite upper bound they would not end,
    // and NaN would slip through the comparisons.
    if (!std::isfinite(cLow.x) || !std::isfinite(cLow.y) || !std::isfinite(cHigh.x) || !std::isfinite(cHigh.y))
    {
        kalvex::detail::ApplicationServices::Current().SetStatus(
            QCoreApplication::translate("GUI::Interface", "The texture coordinates are not valid; no tiles were created."),
            kalvex::Kernel::stError);
        return 0;
    }
    // A few stray coordinates far out would otherwise ask for millions of tiles.
    const double fColumns = std::max(0.0, std::ceil(double(cHigh.x) - std::floor(double(cLow.x))));
    // Counts as the loops below do, from the floor of the low end up to but not including the high
    // end: 0.2 to 2.5 gives 3 tiles, 0 to 1 gives 1, and an inverted box gives 0. The product is
    // formed in double, where a huge span cannot overflow an integer.
    const double fRows = std::max(0.0, std::ceil(double(cHigh.y) - std::floor(double(cLow.y))));
    if (fColumns * fRows > s_iMaxMissingTiles)
    {
        kalvex::detail::ApplicationServices::Current().SetStatus(
            QCoreApplication::translate("GUI::Interface", "The texture coordinates span too many tiles; no tiles were created."),
            kalvex::Kernel::stError);
        return 0;
    }
    std::vector<kalvex::AxisAlignedBoundingBox> aTiles;
    for (float v = std::floor(cLow.y); v < cHigh.y; v += 1.0f)
        for (float u = std::floor(cLow.x); u < cHigh.x; u += 1.0f)
            aTiles.emplace_back(kalvex::Vector(u, v, cLow.z), kalvex::Vector(u + 1.0f, v + 1.0f, cHigh.z));

    int iCreated = 0;
    for (unsigned c = 0; c < pMaterial->TextureCount(); ++c)
    {
        auto *pStack = dynamic_cast<kalvex::LayerContainer *>(pMaterial->Texture(c));
        if (!pStack)
            continue;
        for (unsigned j = 0; j < pStack->LayerCount(); ++j)
        {
            kalvex::Layer *pLayer = pStack->Layer(j);
            auto *pPool = dynamic_cast<kalvex::TexturePool *>(pLayer);
            // New tiles copy the size and format of the layer's first tile, so a layer without any
            // tile, or whose first tile has no pixels, is skipped.
            if (!pPool || pPool->TileCount() == 0)
                continue;
            kalvex::Texture *pFirst = pPool->Tile(0u);
            if (!pFirst || !HasPixels(*pFirst))
                continue;
            // The shape is taken by value before FillLayer touches the layer. Only the lowest
            // layer continues the colour of its first tile; the layers above start fully
            // transparent.
            const TileShape cShape{pFirst->Width(), pFirst->Height(), pFirst->Format(),
                                   j == 0 ? FirstPixel(*pFirst) : kalvex::Color(0.0f, 0.0f, 0.0f, 0.0f)};
            iCreated += FillLayer(*pPool, aTiles, cShape);
            // Child layers take the parent's shape and fill.
            for (unsigned k = 0; kalvex::TreeNode *pChild = pLayer->ChildByClass(kalvex::Layer::StaticClass(), k); ++k)
            {
                auto *pChildPool = dynamic_cast<kalvex::TexturePool *>(pChild);
                // A child is filled only if its own first tile has pixels, even though the new
                // tiles follow the parent.
                kalvex::Texture *pChildFirst = pChildPool && pChildPool->TileCount() > 0 ? pChildPool->Tile(0u) : nullptr;
                if (pChildFirst && HasPixels(*pChildFirst))
                    iCreated += FillLayer(*pChildPool, aTiles, cShape);
            }
        }
    }
    return iCreated;
}

QList<const kalvex::ClassDesc *> MaterialClasses()
{
    // A class's position in this list is its number in the menus, and AssignNewMaterial looks the
    // class up by it. Material itself is left out, since only derived classes are offered.
    QList<const kalvex::ClassDesc *> aClasses;
    const kalvex::ClassDesc *pMaterial = kalvex::Material::StaticClass();
    for (const kalvex::ClassDesc *pClass = kalvex::ClassDesc::First(); pClass; pClass = pClass->Next())
        if (pClass != pMaterial && pClass->IsDerivedFrom(pMaterial))
            aClasses.append(pClass);
    return aClasses;
}

QString DefaultMaterialClassName()
{
    const kalvex::Preferences *pPreferences = kalvex::Kernel()->Preferences();
    if (!pPreferences)
        return QString();
    const kalvex::AttributeEnumeration &cDefault = pPreferences->defaultmaterial;
    const int iDefault = cDefault.Value();
    // Answers an empty name if the stored index lies outside the enumeration's items.
    return iDefault >= 0 && unsigned(iDefault) < cDefault.ItemCount() ? cDefault.Item(unsigned(iDefault)) : QString();
}

NewMaterialList NewMaterialEntries(bool bRadial, const QString &sDefaultClass)
{
    NewMaterialList cList;
    const QList<const kalvex::ClassDesc *> aClasses = MaterialClasses();
    // The default class comes first, followed in the plain menu by an empty item. Entries keep
    // their index in the full class list: with classes A, B, Mattecoat, C and default C, the list
    // reads C (3), A (0), B (1). m_aClasses is keyed by these numbers, not by the place in the
    // menu.
    for (int n = 0; n < aClasses.size(); ++n)
        if (aClasses[n]->Name() == sDefaultClass)
        {
            cList.m_aItems.append(NewItem(bRadial, *aClasses[n], n));
            if (!bRadial)
                cList.m_aItems.append(MaterialMenuItem{});
            cList.m_aClasses.insert(n, aClasses[n]);
            break;
        }
    for (int n = 0; n < aClasses.size(); ++n)
    {
        const QString &sName = aClasses[n]->Name();
        if (sName == sDefaultClass || IsHiddenClass(sName))
            continue;
        cList.m_aItems.append(NewItem(bRadial, *aClasses[n], n));
        cList.m_aClasses.insert(n, aClasses[n]);
    }
    return cList;
}

bool HasPtexLayout(const kalvex::Geometry *pGeometry)
{
    const kalvex::SubdivisionLevel *pLevel = pGeometry ? pGeometry->LowestLevel() : nullptr;
    return pLevel && pLevel->AttributeValue(QStringLiteral("isptexuvlayout")) == QLatin1String("true");
}

bool IsPaintedPerFace(const kalvex::Geometry *pGeometry)
{
    // The two assigning functions decide by this canvas status, while the list of existing
    // materials goes by the layout attribute in HasPtexLayout.
    const kalvex::SubdivisionLevel *pLevel = pGeometry ? pGeometry->LowestLevel() : nullptr;
    return pLevel && pLevel->PtexcanvasStatus() == 2;
}

QList<MaterialMenuItem> ExistingMaterialEntries(const kalvex::Geometry *pGeometry, bool bRadial)
{
    QList<MaterialMenuItem> aItems;
    const kalvex::XScene *pScene = AssigningScene();
    if (!pScene)
        return aItems;
    const bool bPerFace = HasPtexLayout(pGeometry);
    for (int j = 0; const kalvex::Material *pMaterial = pScene->Material(j); ++j)
    {
        const QString &sName = pMaterial->Name();
        const bool bCopy = sName.endsWith(PtexSuffix());
        // A per-face geometry is offered the copy in place of its original, and the original only
        // while no copy exists; other geometries see no copies. With Wood, its copy and Clay in
        // the scene, the first kind lists the copy and Clay, the second Wood and Clay.
        if (bPerFace ? !bCopy && kalvex::XScene::MaterialByName(sName + PtexSuffix()) : bCopy)
            continue;
        // The number is the index in the scene's list with the skipped materials counted, because
        // AssignExistingMaterial passes it straight to Material(). It holds only while that list
        // is unchanged.
        if (bRadial)
            aItems.append({QStringLiteral("Geometry:Assign Existing Material%1").arg(j), sName,
                           QStringLiteral("Geometry:Assign Existing Materials"), 0});
        else
            aItems.append({QString(), sName, QString(), s_iExistingMaterialData + j});
    }
    return aItems;
}

kalvex::Material *PtexMaterialCopy(kalvex::Material *pMaterial)
{
    // Null is also the answer for a material that already is a copy, so a caller has to check the
    // name first if it wants to keep such a material.
    if (!pMaterial || pMaterial->Name().endsWith(PtexSuffix()))
        return nullptr;
    kalvex::Node *pNode = pMaterial->RuntimeClass()->CreateInstances(1);
    auto *pCopy = dynamic_cast<kalvex::Material *>(pNode);
    // An instance that cannot stand in for the material is not kept. It may have more paint
    // channels than the material: one saved before its class made more keeps only its own, and
    // the copy's extra channels stay empty.
    if (!pCopy || pCopy->TextureCount() < pMaterial->TextureCount())
    {
        // Deleted through the node pointer, because pCopy is null when the instance was of the
        // wrong class.
        delete pNode;
        return nullptr;
    }
    pCopy->SetName(pMaterial->Name() + PtexSuffix());
    for (unsigned i = 0; i < pMaterial->AttributeCount(); ++i)
    {
        const kalvex::Attribute *pSource = pMaterial->AttributeByIndex(int(i));
        // Links to other nodes are no values of the material: set from the source's text, its
        // "Children" would replace the copy's own paint channels by the source's.
        if (!pSource || pSource->Name().isEmpty() || pSource->ID().isEmpty() ||
            pSource->Type() == kalvex::Attribute::atNone || pSource->Type() == kalvex::Attribute::atWatch ||
            pSource->Type() == kalvex::Attribute::atPointer)
            continue;
        // Attributes are matched by ID, and one that the copy lacks is passed over. Values travel
        // as text, and since links are skipped, the paint of the source does not come along.
        if (kalvex::Attribute *pTarget = pCopy->AttributeByID(pSource->ID()))
            pTarget->SetFromString(pSource->AsString(), kalvex::Attribute::tfSilent);
    }
    if (kalvex::Scene *pScene = kalvex::Kernel()->Scene())
        pScene->AddChild(pCopy, false);
    RebuildLists();
    return pCopy;
}

kalvex::Material *AssignNewMaterial(kalvex::Geometry *pGeometry, const NewMaterialList &cList, int iNumber, bool bRadial)
{
    // An unknown number yields a null class, which the check below turns into a null result before
    // anything is created.
    const kalvex::ClassDesc *pClass = cList.m_aClasses.value(iNumber);
    kalvex::Scene *pScene = kalvex::Kernel()->Scene();
    if (!pGeometry || !pClass || !pScene)
        return nullptr;
    kalvex::Node *pNode = pClass->CreateInstances(1);
    auto *pMaterial = dynamic_cast<kalvex::Material *>(pNode);
    if (!pMaterial)
    {
        delete pNode;
        return nullptr;
    }
    const QString sName =
        kalvex::detail::InterfaceServices::Current().UniqueName(kalvex::Material::StaticClass(), QString());
    if (IsPaintedPerFace(pGeometry))
    {
        // The radial menu also adds a plain material of the same class under the unsuffixed name,
        // so the scene gets the pair of original and copy. The twin goes into the scene only; the
        // geometry receives the suffixed one.
        if (bRadial)
            if (auto *pTwin = dynamic_cast<kalvex::Material *>(pClass->CreateInstances(1)))
            {
                pTwin->SetName(sName);
                pScene->AddChild(pTwin, false);
            }
        pMaterial->SetName(sName + PtexSuffix());
    }
    else
        pMaterial->SetName(sName);
    // The material is activated once and the deferred events are delivered while the geometry
    // still has its old material, so whatever those events trigger is over before the switch.
    pMaterial->Activate(nullptr, kalvex::AxisAlignedBoundingBox(), kalvex::Color::white);
    pMaterial->Deactivate();
    kalvex::detail::DeliverDeferredEvents();
    pGeometry->SetMaterial(pMaterial);
    pScene->AddChild(pMaterial, false);
    kalvex::detail::SceneServices::Current().RedrawActiveCamera(0);
    // Rebuilt only after the material has joined the scene, so that the lists can include it.
    RebuildLists();
    ShowFloatingPanel(pMaterial);
    return pMaterial;
}

kalvex::Material *AssignExistingMaterial(kalvex::Geometry *pGeometry, int iIndex)
{
    const kalvex::XScene *pScene = AssigningScene();
    kalvex::Material *pMaterial = pScene && pGeometry ? pScene->Material(iIndex) : nullptr;
    // Covers a missing scene, a missing geometry and an index with no material behind it; nothing
    // has been changed at this point.
    if (!pMaterial)
        return nullptr;
    // From here on pMaterial may be the new copy. The copy is what gets the tiles, is assigned and
    // is returned, while the material that was picked stays as it is.
    if (IsPaintedPerFace(pGeometry) && !pMaterial->Name().endsWith(PtexSuffix()))
    {
        pMaterial = PtexMaterialCopy(pMaterial);
        if (!pMaterial)
        {
            kalvex::detail::ApplicationServices::Current().SetStatus(
                QCoreApplication::translate("GUI::Interface", "No per-face copy of the material can be made."),
                kalvex::Kernel::stError);
            return nullptr;
        }
    }
    // The tiles are made before the assignment, from the texture coordinates of the active level.
    // The count is not looked at: if the box is refused, the status shows the error and the
    // material is assigned all the same.
    if (auto *pLevel = dynamic_cast<::XMesh *>(pGeometry->ActiveLevel()))
        CreateMissingTiles(pMaterial, pLevel->TCBox(true));
    pGeometry->SetMaterial(pMaterial);
    kalvex::detail::SceneServices::Current().RedrawActiveCamera(0);
    return pMaterial;
}

} // namespace GUI
