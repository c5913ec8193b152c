// The road of one per-face set-up: "PTEX Setup...", the UV paint layers, the apply and
// discard steps of the resolution dialog, the per-face materials and the UV rows.
#include "Ptexcanvas.h"
#include "PtexcanvasText.h"

#include "PtexcanvasDialogs.h"
#include "UVGenerator.h"

#include "Tintcarry/LayerWalk.h"
#include "Tintcarry/Tintcarry.h"

#include "Error.h"
#include "Geometry.h"
#include "Kernel.h"
#include "Layer.h"
#include "LayerContainer.h"
#include "Material.h"
#include "Mesh.h"
#include "Scene.h"
#include "SubdivisionLevel.h"
#include "Texture.h"
#include "TexturePool.h"

#include <QtCore/QCoreApplication>

#include <cmath>
#include <memory>
#include <set>
#include <vector>

namespace kalvex {

namespace {

// Marks a material as made for per-face paint. EnsurePtexMaterials() both appends it and tests for
// it, so changing the text would make existing copies look like plain sources.
const QString s_sPerFaceSuffix = QStringLiteral(" (ptex)");


bool HasPerFaceLayout(const Node *pLevel)
{
    // The attribute is compared as text, so only the exact word "true" counts. A null level has no
    // per-face layout.
    return pLevel && pLevel->AttributeValue(QStringLiteral("isptexuvlayout")) == QLatin1String("true");
}

int FloorRow(float v)
{
    // Rounds down rather than towards zero: -0.25 gives row -1, where a plain cast would give 0
    // and claim the first row.
    return int(std::floor(v));
}

/// 'E' for every row 0 … count, 'F' where another per-face layout of the scene lies.
QString RowMap(const Scene &cScene, const Geometry *pExcluded)
{
    // One row more than there are geometries. Each geometry marks at most one row, so at least one
    // 'E' is left: three geometries give "EEEE", and at worst "FFFE". FirstEmptyRow() relies on
    // this and does not meet -1 for such a map.
    QString sRows(int(cScene.GeometryCount()) + 1, QLatin1Char('E'));
    for (unsigned i = 0; i < cScene.GeometryCount(); ++i)
    {
        Geometry *pGeometry = cScene.Geometry(i);
        if (!pGeometry || pGeometry == pExcluded || !HasPerFaceLayout(pGeometry->LowestLevel()))
            continue;
        // The flag is read from the lowest level, but the row comes from the active one.
        SubdivisionLevel *pActive = pGeometry->ActiveLevel();
        if (!pActive)
            continue;
        const int r = FloorRow(pActive->TCBoundingBox().low.y);
        // A layout outside the counted rows is ignored, as it can't collide with a row chosen from
        // this map.
        if (r >= 0 && r < sRows.size())
            sRows[r] = QLatin1Char('F');
    }
    return sRows;
}

int FirstEmptyRow(const QString &sRows)
{
    // The lowest free row wins, so gaps are filled first: "FEFE" gives 1.
    return int(sRows.indexOf(QLatin1Char('E')));
}

QString GeometryName(const Mesh &cMesh)
{
    const Geometry *pGeometry = cMesh.Geometry();
    return pGeometry ? pGeometry->Name() : cMesh.Name();
}

/// The layers of the stack whose tiles move with a layout, with their masks.
std::vector<TexturePool *> MovingPools(const LayerContainer &cStack)
{
    std::vector<TexturePool *> aPools;
    for (unsigned i = 0; i < cStack.LayerCount(); ++i)
    {
        Layer *pLayer = cStack.Layer(i);
        if (!pLayer)
            continue;
        // A layer that is no pool itself can still have masks that are, so the masks are visited
        // in either case.
        if (auto *pPool = dynamic_cast<TexturePool *>(pLayer))
            aPools.push_back(pPool);
        for (Layer *pMask : tintcarry::ChildLayers(pLayer))
            if (auto *pPool = dynamic_cast<TexturePool *>(pMask))
                aPools.push_back(pPool);
    }
    return aPools;
}

/// Whether the pool holds created tiles worth copying.
bool HasCreatedTiles(TexturePool &cPool)
{
    if (cPool.TileCount() == 0)
        return false;
    // Tile 0 stands for the whole pool here; the others are not examined.
    Texture *pFirst = cPool.Tile(0u);
    return pFirst && pFirst->Width() != 0 && pFirst->Height() != 0 && int(pFirst->Format()) != 8;
}

} // namespace

namespace ptexcanvas {

QString StepDownMessage(const QStringList &aNames)
{
    // No names means no message. Otherwise they are joined into one text, "Body" and "Head"
    // becoming "Body, Head".
    if (aNames.isEmpty())
        return QString();
    return ptexcanvas::Tr("Please step down mesh(es) %1 to level 0 before preparing them for PTEX painting.")
        .arg(aNames.join(QStringLiteral(", ")));
}

} // namespace ptexcanvas

// Runs one set-up from the controller's mesh list. It first refuses meshes that are not at their
// lowest level, then asks about existing paint layers, and last opens the resolution dialog and
// the help. An empty list ends it at once.
void PtexSetupCommand()
{
    Ptexcanvas *pController = Ptexcanvas::Instance();
    if (!pController || pController->MeshCount() == 0)
        return;
    QStringList aNames;
    for (int i = 0; i < pController->MeshCount(); ++i)
    {
        const Mesh *pMesh = pController->HandledMesh(i);
        const Geometry *pGeometry = pMesh ? pMesh->Geometry() : nullptr;
        const SubdivisionLevel *pLowest = pGeometry ? pGeometry->LowestLevel() : nullptr;
        // Levels are compared by ID. A mesh without a geometry or a lowest level can't pass the
        // test and is listed too.
        if (pMesh && (!pLowest || pLowest->ID() != pMesh->ID()))
            aNames << GeometryName(*pMesh);
    }
    if (!aNames.isEmpty())
    {
        // One unsuitable mesh stops the set-up for the whole selection, and the list is emptied so
        // that the next set-up does not start with these meshes.
        pController->ClearMeshes();
        Kernel()->HUDMessageShow(ptexcanvas::StepDownMessage(aNames), Kernel::hmMessage);
        return;
    }
    const Scene *pScene = Kernel()->Scene();
    if (pScene && pScene->ActivePaintLayer())
        for (int i = 0; i < pController->MeshCount(); ++i)
        {
            const Mesh *pMesh = pController->HandledMesh(i);
            if (pMesh && pMesh->PtexcanvasStatus() == 0 && pMesh->Geometry())
            {
                // Asked once per set-up, for the first mesh with status 0 and a geometry; the
                // break keeps further meshes from raising the same question. The set-up goes on
                // whatever the answer.
                pController->Dialogs().AskPaintLayers(*pMesh->Geometry());
                break;
            }
        }
    pController->ShowResolutionDialog();
    // Pending events are handled first so that the resolution dialog can appear before the modal
    // help takes over.
    QCoreApplication::processEvents();
    pController->Dialogs().ShowHelp(false);
}

// Removes the layers above the lowest one from each stack of a material; layer 0 stays as the
// base. The layers are deleted outright, with no step recorded here to bring them back.
void Ptexcanvas::DeleteUVPaintLayers()
{
    for (int i = 0; i < MeshCount(); ++i)
    {
        const Mesh *pMesh = HandledMesh(i);
        const Geometry *pGeometry = pMesh ? pMesh->Geometry() : nullptr;
        Material *pMaterial = pGeometry ? pGeometry->Material() : nullptr;
        if (!pMaterial)
            return;
        for (LayerContainer *pStack : tintcarry::LayerStacks(pMaterial))
        {
            // Also keeps empty stacks out of the loop below.
            if (pStack->LayerCount() < 2)
                continue;
            // The pointers are gathered before anything is unlinked, because unlinking changes the
            // indices that Layer(j) uses. A stack of four layers gives layers 1, 2 and 3.
            std::vector<Layer *> aAbove;
            for (unsigned j = 1; j < pStack->LayerCount(); ++j)
                aAbove.push_back(pStack->Layer(j));
            // Unlinking is finished before the first delete, so the stack holds no pointer to a
            // deleted layer.
            for (Layer *pLayer : aAbove)
                pStack->UnlinkLayer(pLayer);
            for (Layer *pLayer : aAbove)
                delete pLayer;
        }
        pMaterial->ContentChanged();
    }
    Kernel()->RefreshUI();
}

void Ptexcanvas::EnsurePtexMaterials()
{
    // A set, because several meshes may share one material, which needs a single copy.
    std::set<Material *> aMaterials;
    for (int i = 0; i < MeshCount(); ++i)
        if (const Mesh *pMesh = HandledMesh(i); pMesh && pMesh->Geometry() && pMesh->Geometry()->Material())
            aMaterials.insert(pMesh->Geometry()->Material());
    Scene *pScene = Kernel()->Scene();
    for (Material *pSource : aMaterials)
    {
        const QString sName = pSource->Name();
        if (sName.endsWith(s_sPerFaceSuffix))
            continue;
        bool bExists = false;
        // Searches the program's node list by class and name, so running the set-up again does not
        // make a second "Skin (ptex)" for "Skin". The search ends at the first match.
        for (Node *pNode = Node::First(); pNode && !bExists; pNode = pNode->Next())
            bExists = pNode->IsKindOf(Material::StaticClass()) && pNode->Name() == sName + s_sPerFaceSuffix;
        if (bExists)
            continue;
        // Created through the source's own class, so the copy is of the same kind. The unique_ptr
        // deletes it on the early continue or if an error is thrown while it is being filled.
        std::unique_ptr<Node> pNew(pSource->RuntimeClass()->CreateInstances(1));
        auto *pPerFace = dynamic_cast<Material *>(pNew.get());
        // A source saved before its class made more channels has fewer than a new instance:
        // the copy's extra channels stay empty.
        if (!pPerFace || pPerFace->TextureCount() < pSource->TextureCount())
            continue;
        pPerFace->SetName(sName + s_sPerFaceSuffix);
        for (unsigned a = 0; a < pSource->AttributeCount(); ++a)
        {
            const Attribute *pAttribute = pSource->AttributeByIndex(int(a));
            // Links to other nodes (the tree's parent and children among them) are no values of
            // the material: set from the source's text, "Children" would replace the copy's own
            // paint channels by the source's, and the copy would have none to paint into.
            if (!pAttribute || pAttribute->Name().isEmpty() || pAttribute->ID().isEmpty() ||
                pAttribute->Type() == Attribute::atNone || pAttribute->Type() == Attribute::atWatch ||
                pAttribute->Type() == Attribute::atPointer)
                continue;
            // Values travel as text, looked up by ID in the copy.
            pPerFace->SetAttributeValue(pAttribute->ID(), pAttribute->AsString(0));
        }
        if (pScene)
            pScene->AddChild(pPerFace);
        // Given up only after the scene has been offered the node, since from here on the copy
        // must outlive this function.
        pNew.release();
    }
}

// Chooses the row of UV space for a mesh. Without a per-face material it is 0; a mesh that already
// has a per-face layout keeps its row; any other gets the first empty one. With layouts in rows 0
// and 1, a new mesh gets row 2.
int Ptexcanvas::SetupRow(const Mesh &cMesh) const
{
    if (!UVGenerator::PerFaceMaterial(cMesh))
        return 0;
    if (HasPerFaceLayout(&cMesh))
        return FloorRow(const_cast<Mesh &>(cMesh).TCBoundingBox().low.y);
    const Scene *pScene = Kernel()->Scene();
    return pScene ? FirstEmptyRow(RowMap(*pScene, nullptr)) : 0;
}

void Ptexcanvas::ApplySetup()
{
    // The materials come first because SetupRow() looks for the per-face material of a mesh and
    // answers 0 without one.
    EnsurePtexMaterials();
    // Every generator is found before any mesh changes, so that a missing one leaves all
    // meshes as they were.
    for (int i = 0; i < MeshCount(); ++i)
        if (const Mesh *pMesh = HandledMesh(i); pMesh && !UVGenerator::OfMesh(*pMesh))
            throw new Error(ptexcanvas::Tr("Can't get the uv generator! Please check whether it is created correctly in the "
                               "constructor of Prepare dialog!"),
                            Error::ecGeneral, "Ptexcanvas::ApplySetup", __FILE__, __LINE__);
    LayOutMeshes();
    Kernel()->RefreshUI();
    Kernel()->Redraw();
}

// Lays out one mesh after another. An error in one is logged and its status restored, and the loop
// goes on, so a single failure does not cost the others their layout.
void Ptexcanvas::LayOutMeshes()
{
    QStringList aFailed;
    bool bChanged = false;
    for (int i = 0; i < MeshCount(); ++i)
    {
        Mesh *pMesh = HandledMesh(i);
        if (!pMesh)
            continue;
        // Used without a null check because ApplySetup() has already found a generator for each
        // mesh; don't call this function without that test.
        UVGenerator *pGenerator = UVGenerator::OfMesh(*pMesh);
        try
        {
            // Worked out inside the loop, so that the row map reflects the layouts that earlier
            // meshes have just received.
            const int r = SetupRow(*pMesh);
            pGenerator->CheckValidity(0);
            // Set after the first check but before the generation: a mesh refused by the check has
            // changed nothing, while a generation that throws halfway may have, and must still
            // flush the undo queue.
            bChanged = true;
            pGenerator->GenerateUVs(true, Vector(0.0f, float(r), 0.0f), -1);
            pGenerator->CheckValidity(1);
        }
        catch (Error *pError)
        {
            Kernel()->Log(QStringLiteral("Ptexcanvas: %1: %2\n").arg(GeometryName(*pMesh), pError->Message()));
            pError->Discard();
            pMesh->SetPtexcanvasStatus(SavedStatus(i));
            aFailed << GeometryName(*pMesh);
        }
    }
    // Layouts and paint changed under recorded steps: none of them can be undone any more.
    if (bChanged)
        Kernel()->FlushUndoQueue();
    if (!aFailed.isEmpty())
        Kernel()->HUDMessageShow(ptexcanvas::Tr("Can't finish PTEX Setup on %1.").arg(aFailed.join(QStringLiteral(", "))),
                                 Kernel::hmMessage);
}

void Ptexcanvas::DiscardSetup()
{
    // Putting the saved statuses back is enough, since the layouts are first generated in
    // LayOutMeshes().
    RestoreStatuses();
}

// Ends a set-up, whether applied or cancelled. Errors are caught here, so that the steps after
// them still run and the controller does not keep the finished set-up's state.
void Ptexcanvas::FinishSetup(bool bApply)
{
    ptexcanvas::s_bResolutionDialogActive = false;
    try
    {
        if (bApply)
            ApplySetup();
        else
            DiscardSetup();
    }
    catch (Error *pError)
    {
        // The statuses are restored before the error is reported, so they are already right while
        // the user reads the message.
        DiscardSetup();
        pError->Report();
    }
    try
    {
        UpdateMenuItemStatus(false);
    }
    catch (Error *pError)
    {
        // A failed menu update is dropped on purpose: it must not keep Reset() from running.
        pError->Discard();
    }
    // Comes last, because the steps above still need the mesh list and the saved statuses.
    Reset();
}

// Moves a per-face layout out of a row that another geometry occupies, then copies its paint to
// the tiles at the new place. A layout whose row is free is left alone.
void Ptexcanvas::RelocatePtexLayout(Geometry *pGeometry)
{
    SubdivisionLevel *pMesh = pGeometry ? pGeometry->LowestLevel() : nullptr;
    const Scene *pScene = Kernel()->Scene();
    if (!pMesh || !pScene)
        return;
    // Held as a copy of the old box, because the coordinates change below and the old tiles still
    // have to be found.
    const AxisAlignedBoundingBox cOld = pMesh->TCBoundingBox();
    const int r = FloorRow(cOld.low.y);
    // Only a layout lying within one row is moved. One from 2.1 to 2.9 has row 2 at both ends; one
    // whose top reaches 3.0 gives 3 there and is left as it is.
    if (r != FloorRow(cOld.high.y))
        return;
    const QString sRows = RowMap(*pScene, pGeometry);
    // The geometry itself is left out of the map, so an 'F' in its row must come from another one.
    if (r < 0 || r >= sRows.size() || sRows[r] != QLatin1Char('F'))
        return;
    // A whole number of rows, so the position within the row is kept. With "FFE" and r = 1, d is 1
    // and a v of 1.25 becomes 2.25. With "EF" at the start, d is -1 and the layout moves down.
    const float d = float(FirstEmptyRow(sRows) - r);
    for (unsigned t = 0; t < pMesh->TCCount(); ++t)
        pMesh->VertexTC(t).v += d;
    pMesh->CreateExpandedTCs();
    pMesh->ContentChanged();

    Material *pMaterial = pGeometry->Material();
    if (!pMaterial)
        return;
    const AxisAlignedBoundingBox cNew = pMesh->TCBoundingBox();
    // The two lists run in parallel: entry k of each is the same column, before and after the
    // move.
    QVector<AxisAlignedBoundingBox> aOld;
    QVector<AxisAlignedBoundingBox> aNew;
    auto AddColumn = [&](float u0) {
        // Only v has changed, so the same u0 serves both boxes.
        aOld << AxisAlignedBoundingBox(Vector(u0, cOld.low.y, cOld.low.z), Vector(u0 + 1.0f, cOld.high.y, cOld.high.z));
        aNew << AxisAlignedBoundingBox(Vector(u0, cNew.low.y, cNew.low.z), Vector(u0 + 1.0f, cNew.high.y, cNew.high.z));
    };
    // Walks the width in steps of one tile. A box from 0 to 2.5 gives full columns at 0 and 1, and
    // the check after the loop adds the part column at 2. A box ending exactly at 2.0 gives just
    // the first two.
    float u0 = cNew.low.x;
    for (; u0 + 1.0f <= cNew.high.x; u0 += 1.0f)
        AddColumn(u0);
    if (u0 < cNew.high.x)
        AddColumn(u0);
    // Must come before the copy, which looks up the tiles of the new place and skips a column
    // where either tile is missing.
    EnsureNewTilesAllocated(pMaterial, aNew);
    for (LayerContainer *pStack : tintcarry::LayerStacks(pMaterial))
        for (TexturePool *pPool : MovingPools(*pStack))
        {
            if (!HasCreatedTiles(*pPool))
                continue;
            for (int k = 0; k < aNew.size(); ++k)
            {
                // Both tiles are brought into graphics memory: a copy renders into the target.
                Texture *pTarget = pPool->Tile(aNew[k], true);
                const Texture *pSource = pPool->Tile(aOld[k], true);
                // If both boxes lead to the same tile there is nothing to move, and a texture must
                // not be rendered into itself.
                if (!pTarget || !pSource || pTarget == pSource)
                    continue;
                pSource->CopyTo(*pTarget);
                pTarget->SetDirty(true);
                // The two opposite corners together mark the full tile as changed, not just a part
                // of it.
                pTarget->AddToDirtyTile(0, 0);
                pTarget->AddToDirtyTile(int(pTarget->Width()), int(pTarget->Height()));
            }
        }
}

void Ptexcanvas::TransferUVlessPaintToUVs()
{
    Kernel()->MessageBox(Kernel::mtInformation, ptexcanvas::Tr("Transfer PTEX Paint to UVs"),
                         ptexcanvas::Tr("Transferring PTEX paint to UV textures is not available."));
}

} // namespace kalvex
