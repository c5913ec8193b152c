// The transfer run: the checks of targets and materials, new materials, the replace question,
// the extraction of every layer and mask, then the change of the targets.
#include "Tintcarry/MultiLayersTransfer.h"

#include "Tintcarry/LayerWalk.h"
#include "Tintcarry/Tintcarry.h"

#include "Bakeworks/Bakeworks.h"

#include "ClassDesc.h"
#include "Error.h"
#include "Geometry.h"
#include "Kernel.h"
#include "Scene.h"
#include "SubdivisionLevel.h"
#include "Texture.h"
#include "ViewPort.h"
#include "app/Interactivity.h"

#include <QtCore/QCoreApplication>
#include <QtWidgets/QMessageBox>

#include <algorithm>
#include <vector>

namespace kalvex {

namespace {

QString Tr(const char *pText)
{
    return QCoreApplication::translate("MultiLayersTransfer", pText);
}

// A null level, a level without geometry and a geometry without material all give null, so callers
// need just one test.
Material *MaterialOf(const SubdivisionLevel *pLevel)
{
    const Geometry *pGeometry = pLevel ? pLevel->Geometry() : nullptr;
    return pGeometry ? pGeometry->Material() : nullptr;
}

/// The paint layers above the bottom one of the material's layer stacks.
unsigned PaintLayerCount(const Material *pMaterial)
{
    // Layer counts are unsigned, so an empty stack is handled apart: 0 − 1 would wrap round.
    // Stacks of 3, 1 and 0 layers add 2 + 0 + 0 = 2.
    unsigned n = 0;
    for (const LayerContainer *pStack : tintcarry::LayerStacks(pMaterial))
        n += pStack->LayerCount() > 0 ? pStack->LayerCount() - 1 : 0;
    return n;
}

/// Whether a layer stack of the source has no stack of the same name in the target.
bool ChannelsMismatch(const Material *pTarget, const Material *pSource)
{
    // A target without a material or textures is a mismatch even when the source has no stacks
    // either.
    if (!pTarget || pTarget->TextureCount() == 0)
        return true;
    // The test runs one way only: stacks that exist just in the target do not count as a mismatch.
    const std::vector<LayerContainer *> aTargetStacks = tintcarry::LayerStacks(pTarget);
    for (const LayerContainer *pStack : tintcarry::LayerStacks(pSource))
        if (std::none_of(aTargetStacks.begin(), aTargetStacks.end(),
                         [&](const LayerContainer *p) { return p->Name() == pStack->Name(); }))
            return true;
    return false;
}

/// Loads the layer's tiles under the level's faces.
void LoadTiles(TexturePool &cPool, const SubdivisionLevel &cLevel)
{
    // The returned tile is not needed; the call is made for the loading it causes.
    for (const AxisAlignedBoundingBox &cArea : UsedUVTiles(cLevel))
        cPool.Tile(cArea, false);
}

// What the user wants done when a target's channels do not fit: give the targets new materials, go
// on with the materials as they are, or stop.
enum class MaterialAnswer
{
    CreateNew,
    Skip,
    Cancel
};

MaterialAnswer AskAboutMismatch()
{
    detail::KernelBox cBox;
    cBox.m_iType = Kernel::mtWarning;
    cBox.m_sText = Tr("Warning: the target model's material type does not match the source model.");
    cBox.m_iButtons = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    cBox.m_iDefaultButton = QMessageBox::Yes;
    cBox.m_iEscapeButton = QMessageBox::Cancel;
    cBox.m_aButtonTexts.insert(QMessageBox::Yes, Tr("create new material for target"));
    cBox.m_aButtonTexts.insert(QMessageBox::No, Tr("skip channels that don't match"));
    // A box that no user can answer stops the transfer, as Cancel does.
    cBox.m_iAnswerWithoutUser = QMessageBox::Cancel;
    const int iAnswer = detail::PresentKernelBox(cBox);
    if (iAnswer == QMessageBox::Yes)
        return MaterialAnswer::CreateNew;
    if (iAnswer == QMessageBox::No)
        return MaterialAnswer::Skip;
    // Cancel, Escape and the answer given without a user all end here.
    return MaterialAnswer::Cancel;
}

/// One image to write: a layer (mask −1) or a mask of a source channel, and whether it is
/// loaded into the targets; a mask names the entry of its layer.
struct Extraction
{
    // The source material and channel are borrowed pointers into the scene, not owned by the
    // entry.
    Material *m_pMaterial = nullptr;
    TexturePool *m_pChannel = nullptr;
    unsigned m_iLayer = 0;
    // Index of the mask among the layer's child layers, or −1 when the entry stands for the layer
    // itself.
    int m_iMask = -1;
    // Width of the layer's first tile; a mask entry carries its layer's width, not one measured on
    // the mask.
    unsigned m_iWidth = 0;
    // False for the background layer, whose image is written but never loaded into a target.
    bool m_bImport = true;
    // Index into the extraction list, −1 for a layer. An index stays valid while the vector grows,
    // which a pointer to the entry would not.
    int m_iLayerEntry = -1;
    // Filled by `TransferLayer` and handed on to `ImportLayer`, which needs it to find the images.
    QString m_sFileName;
};

// Throws a heap-allocated `Error` by pointer, so a handler has to catch `Error *`. It runs before
// any target layer is removed or any image loaded.
[[noreturn]] void ExtractionFailed(const Extraction &cEntry)
{
    auto *pError = new Error(QString(), Error::ecGeneral, "MultiLayersTransfer::Transfer", "Tintcarry", __LINE__);
    pError->Format(Tr("The paint layer %1 of the channel \"%2\" could not be transferred; the target models are unchanged")
                       .arg(cEntry.m_iLayer)
                       .arg(cEntry.m_pChannel->Node::Name()));
    throw pError;
}

} // namespace

// Works in phases whose order matters: collect and check the models, settle the materials, ask
// about replacing, list the extractions, write all images, and only then remove and import layers.
// Each early return leaves `m_bSucceeded` false, and so does an exception thrown from a nested run
// or by `ExtractionFailed`.
void MultiLayersTransfer::Transfer()
{
    // Cleared before the first check, so that the success of an earlier run cannot be reported for
    // this one.
    m_bSucceeded = false;
    if (!m_pExtraction)
        return;
    Bakeworks &cRun = *m_pExtraction;
    const class Kernel *pKernel = Kernel();

    // Null meshes and sources are dropped while collecting, so the loops below use the pointers
    // without testing them.
    std::vector<SubdivisionLevel *> aTargets;
    for (int c = 0; c < cRun.TargetContainerCount(); ++c)
        for (int i = 0; i < cRun.TargetMeshCountInContainer(c); ++i)
            if (SubdivisionLevel *pTarget = cRun.TargetMesh(c, i))
                aTargets.push_back(pTarget);
    std::vector<SubdivisionLevel *> aSources;
    for (unsigned s = 0; s < cRun.SourceCount(); ++s)
        if (SubdivisionLevel *pSource = cRun.Source(s))
            aSources.push_back(pSource);

    for (SubdivisionLevel *pTarget : aTargets)
    {
        // A level without UVs can still be used if the lowest level has them, as they are then
        // recreated from the geometry. Only when neither has any is the whole transfer refused.
        if (!pTarget->HasTC())
        {
            const Geometry *pGeometry = pTarget->Geometry();
            const SubdivisionLevel *pLowest = pGeometry ? pGeometry->LowestLevel() : nullptr;
            if (!pLowest || !pLowest->HasTC())
            {
                pKernel->MessageBox(Kernel::mtWarning, Tr("No UV coordinates"),
                                    Tr("At least one target model has no texture coordinates (UVs).\nA model must have UV "
                                       "texture coordinates in order to be painted. For more information, see \"Prepare a "
                                       "model for painting\" in the Kalvex Help."));
                return;
            }
            pTarget->RecreateUVs(false);
        }
        // The comparison is by geometry and not by level, so choosing two subdivision levels of
        // one model as source and target is caught too.
        for (const SubdivisionLevel *pSource : aSources)
            if (pSource->Geometry() == pTarget->Geometry())
            {
                pKernel->MessageBox(Kernel::mtCritical, Tr("Error"), Tr("One of the target models is the same as source model."));
                return;
            }
    }

    // Each target is paired with each source, and three cases are told apart. The same material
    // object sets the sharing flag; two materials of the same class are taken to fit without a
    // look at their channels; anything else, a missing material included, is compared by stack
    // names. One bad pair is enough to set a flag for the whole run.
    bool bSharesSourceMaterial = false;
    bool bMismatch = false;
    for (const SubdivisionLevel *pTarget : aTargets)
        for (const SubdivisionLevel *pSource : aSources)
        {
            const Material *pT = MaterialOf(pTarget), *pS = MaterialOf(pSource);
            if (pT && pT == pS)
                bSharesSourceMaterial = true;
            else if (pT && pS && pT->RuntimeClass() == pS->RuntimeClass())
                continue;
            else if (ChannelsMismatch(pT, pS))
                bMismatch = true;
        }
    // The question comes once for all targets, however many pairs did not fit.
    bool bCreateNew = false;
    if (bMismatch)
        switch (AskAboutMismatch())
        {
        case MaterialAnswer::CreateNew: bCreateNew = true; break;
        case MaterialAnswer::Skip: break;
        // Cancelling leaves before any new material has been created or assigned.
        case MaterialAnswer::Cancel:
            pKernel->Log(QStringLiteral("\nMultiLayersTransfer:: User cancel operation, \t\t\t\t\t\t\t\t  When target model uses "
                                        "different material type as source model.\n"));
            return;
        }

    // The first source decides the class of all new materials, even when other sources use
    // different ones.
    const Material *pFirstSourceMaterial = aSources.empty() ? nullptr : MaterialOf(aSources.front());
    unsigned iTargetCount = 0;
    for (SubdivisionLevel *pTarget : aTargets)
    {
        Geometry *pGeometry = pTarget->Geometry();
        // Both flags apply to the run as a whole, so every target with a geometry gets a material
        // of its own, not just the one that caused the flag. A target sharing its material with a
        // source needs this, because removing the target's layers would otherwise remove the
        // source's layers as well.
        if (pGeometry && pFirstSourceMaterial && (bSharesSourceMaterial || bCreateNew))
        {
            const ClassDesc *pClass = pFirstSourceMaterial->RuntimeClass();
            // The class description returns a plain node; if that is not a material it is deleted
            // and the target keeps what it had.
            Node *pNode = pClass->CreateInstances(1);
            if (auto *pNew = dynamic_cast<Material *>(pNode))
            {
                // A geometry "Head" and a class displayed as "Paint" give "Head_Paint".
                pNew->SetName(pGeometry->Name() + QLatin1Char('_') + pClass->DisplayName());
                pGeometry->SetMaterial(pNew);
                if (Scene *pScene = pKernel->Scene())
                    pScene->AddChild(pNew, false);
            }
            else
                delete pNode;
        }
        // Counted after the exchange above, so the number describes the material whose layers
        // would be replaced.
        iTargetCount += PaintLayerCount(MaterialOf(pTarget));
    }
    unsigned iSourceCount = 0;
    for (const SubdivisionLevel *pSource : aSources)
        iSourceCount += PaintLayerCount(MaterialOf(pSource));
    pKernel->RefreshUI();

    const bool bReplace = ReplaceMode();
    // The short circuit keeps the box away unless layers would be lost: with 2 source and 5 target
    // layers it appears, with 5 and 5 it does not, and in add mode it never does.
    if (bReplace && iSourceCount < iTargetCount &&
        pKernel->MessageBox(Kernel::mtQuestion, QString(),
                            Tr("Warning: There are more paint layers in target model than in source model.\nDo you want "
                               "to replace them?"),
                            QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes) == QMessageBox::No)
        return;
    m_aTransferredFiles.clear();

    // Every layer and mask is written first; the targets change only once all were.
    const bool bCurrentOnly = IsItem(m_iTransferSourceLayers, "Current Layers Only");
    // When neither flag is set, no layer is filtered out, which is the "All Layers" choice.
    const bool bVisibleOnly = IsItem(m_iTransferSourceLayers, "Visible Layers Only");
    std::vector<Extraction> aExtractions;
    std::vector<const Material *> aVisited;
    for (const SubdivisionLevel *pSource : aSources)
    {
        Material *pMaterial = MaterialOf(pSource);
        // Each nested run samples every source: a material shared by two sources goes once.
        if (std::find(aVisited.begin(), aVisited.end(), pMaterial) != aVisited.end())
            continue;
        // A null material is remembered too, so several sources without one log the message below
        // only once.
        aVisited.push_back(pMaterial);
        if (!pMaterial || pMaterial->TextureCount() == 0)
        {
            pKernel->Log(QStringLiteral("\nMultiLayersTransfer::This material has no paintable texture channels.\n"));
            continue;
        }
        for (LayerContainer *pStack : tintcarry::LayerStacks(pMaterial))
        {
            auto *pChannel = dynamic_cast<TexturePool *>(pStack);
            // A stack with just its bottom layer has no paint layer to carry. Once there are two,
            // the loop below starts at the bottom layer all the same.
            if (!pChannel || pStack->LayerCount() < 2)
                continue;
            // For a stack "Diffuse" the layer "Diffuse Background" is recognised as the background
            // by this name alone, whatever its position.
            const QString sBackground = pStack->Name() + QStringLiteral(" Background");
            for (unsigned j = 0; j < pStack->LayerCount(); ++j)
            {
                Layer *pLayer = pStack->Layer(j);
                auto *pPool = dynamic_cast<TexturePool *>(pLayer);
                // The null test has to come first, since the two filters after it call into the
                // layer or compare against it.
                if (!pLayer || (bVisibleOnly && !pLayer->Visible()) || (bCurrentOnly && pStack->ActiveLayer() != pLayer) ||
                    !pPool)
                    continue;
                // Tiles come from their files when first asked for: the layer's size and the
                // nested run's cache need them now.
                LoadTiles(*pPool, *pSource);
                for (Layer *pMask : tintcarry::ChildLayers(pLayer))
                    if (auto *pMaskPool = dynamic_cast<TexturePool *>(pMask))
                        LoadTiles(*pMaskPool, *pSource);
                // The first tile stands for the whole layer: its width becomes the source width of
                // the extraction.
                Texture *pFirst = pPool->TileCount() > 0 ? pPool->Tile(0u) : nullptr;
                // A layer without pixels holds nothing to carry, and a run of its size 0 would fail.
                if (!pFirst || pFirst->Width() == 0)
                {
                    pKernel->Log(QStringLiteral("MultiLayersTransfer: the layer \"%1\" of the channel \"%2\" has no pixels "
                                                "and is not transferred\n")
                                     .arg(pLayer->Name(), pStack->Name()));
                    continue;
                }
                Extraction cLayer;
                cLayer.m_pMaterial = pMaterial;
                cLayer.m_pChannel = pChannel;
                cLayer.m_iLayer = j;
                cLayer.m_iWidth = pFirst->Width();
                cLayer.m_bImport = pLayer->Name() != sBackground;
                aExtractions.push_back(cLayer);
                // Masks of the background are left out as well, because no imported layer would
                // exist to hang them under.
                if (!cLayer.m_bImport)
                    continue;
                // Taken directly after the layer was appended. If the layer is entry 4 and has two
                // masks, these become entries 5 and 6, both with 4 as their layer entry.
                const int iLayerEntry = int(aExtractions.size()) - 1;
                const size_t iMasks = tintcarry::ChildLayers(pLayer).size();
                for (size_t k = 0; k < iMasks; ++k)
                {
                    // Copying the layer's entry passes on material, channel, layer index and
                    // width; only the mask index and the layer entry differ.
                    Extraction cMask = cLayer;
                    cMask.m_iMask = int(k);
                    cMask.m_iLayerEntry = iLayerEntry;
                    aExtractions.push_back(cMask);
                }
            }
        }
    }
    // The loop takes entries by reference so that the file name is stored for the import. The
    // first failure throws, and the remaining entries are not attempted.
    for (Extraction &cEntry : aExtractions)
        if (!TransferLayer(cEntry.m_pMaterial, cEntry.m_pChannel, cEntry.m_iLayer, cEntry.m_iMask, cEntry.m_iWidth,
                           cEntry.m_sFileName))
            ExtractionFailed(cEntry);

    // All targets are stripped before the first import. Mixed with the imports, a material used by
    // two targets could lose the layers just loaded into it.
    if (bReplace && m_bBakeToTargetModel.Value())
    {
        for (SubdivisionLevel *pTarget : aTargets)
            if (Material *pMaterial = MaterialOf(pTarget))
            {
                RemovePaintLayers(pMaterial);
                pMaterial->ContentChanged();
            }
        pKernel->RefreshUI();
    }
    // One list per entry, sized in advance so that the references taken below stay valid. The
    // lists at mask positions remain empty.
    std::vector<QStringList> aNewLayers(aExtractions.size());
    for (size_t i = 0; i < aExtractions.size(); ++i)
    {
        const Extraction &cEntry = aExtractions[i];
        if (!cEntry.m_bImport)
            continue;
        // A layer writes into its own list, and its masks read that same list. This relies on the
        // entry order: layer 4 has filled list 4 before masks 5 and 6 ask for it.
        QStringList &aNames = cEntry.m_iMask < 0 ? aNewLayers[i] : aNewLayers[size_t(cEntry.m_iLayerEntry)];
        ImportLayer(cEntry.m_pChannel, cEntry.m_iLayer, cEntry.m_iMask, cEntry.m_sFileName, aNames);
    }

    pKernel->RefreshUI();
    if (ViewPort *pView = pKernel->ViewPort())
        pView->Redraw(ViewPort::RedrawWhole, 0.0f, 0.0f, 1.0f, 1.0f);
    pKernel->SetStatus(Kernel::stNormal, Tr("done"));
    // The only place that sets the flag; reaching it means no check, answer or exception ended the
    // run earlier.
    m_bSucceeded = true;
}

} // namespace kalvex
