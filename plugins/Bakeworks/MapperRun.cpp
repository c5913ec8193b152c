// The run of an extraction operation: preparation, the target containers, the result.
#include "Mapper.h"
#include "MeshPlacement.h"
#include "SourceFaceIdentifiers.h"

#include "Component.h"
#include "ImageUtilizer.h"
#include "MemoryBlockLog.h"
#include "SubdivisionLocator.h"
#include "Utilizer.h"

#include "Error.h"
#include "Geometry.h"
#include "Kernel.h"
#include "Picker.h"
#include "SubdivisionLevel.h"
#include "SurfaceSmoother.h"
#include "TangentGenerator.h"
#include "Transformation.h"

#include <QtCore/QCoreApplication>

#include <omp.h>

#include <algorithm>
#include <optional>
#include <vector>

namespace kalvex {

namespace {

// Translates under the context name "Mapper", the same one the errors in Serialize use, so one
// translation table entry serves both.
QString tr(const char *pText)
{
    return QCoreApplication::translate("Mapper", pText);
}

/// The smoother of the level, created when missing; null when only the framework's bare
/// smoother exists (no smoothing plug-in loaded), which cannot smooth.
SurfaceSmoother *UsableSmoother(SubdivisionLevel *pLevel)
{
    // The second argument asks for the child to be created when the level has none, so a level
    // that is merely tested here leaves with a smoother attached. RemoveSourceServices takes those
    // of the sources off again.
    auto *pSmoother = dynamic_cast<SurfaceSmoother *>(pLevel->ChildByClass(SurfaceSmoother::StaticClass(), true));
    // The class is compared exactly: a class derived from SurfaceSmoother passes, the base class
    // itself does not. The useless child is deleted before null is returned, so the level does not
    // keep it.
    if (pSmoother && pSmoother->RuntimeClass() == SurfaceSmoother::StaticClass())
    {
        pLevel->DeleteChildByClass(SurfaceSmoother::StaticClass());
        return nullptr;
    }
    return pSmoother;
}

} // namespace

// Tells PrepareContainer how often to subdivide a target copy: 2 for a mesh that is not made of
// quads, 1 for a quad mesh in which some face has two or more extraordinary corners, 0 otherwise.
// A closed cube has three faces at every corner, so each face counts four such corners and the
// result is 1. A flat 2 by 2 grid has one inner vertex of valence 4 and gives 0.
int Mapper::SmoothingDepth(const SubdivisionLevel &cLevel)
{
    if (cLevel.Type() != Topology::typeQuad)
        return 2;
    // Interior corners whose valence is not 4; border corners are marked negative.
    std::vector<int32_t> aValence(cLevel.VertexCount(), 0);
    // The smallest 32-bit integer, written as a subtraction because 2147483648 does not fit an
    // int. A later increment of a marked corner leaves it far below zero, so the mark survives
    // whatever order the faces come in.
    constexpr int32_t iBorder = -2147483647 - 1;
    for (unsigned f = 0; f < cLevel.FaceCount(); ++f)
        for (unsigned k = 0; k < 4; ++k)
        {
            // Edge k runs from corner k to the next one. With a neighbour across it, the face adds
            // one to its starting corner, so an inner vertex ends with the number of faces around
            // it.
            if (!cLevel.HasAdjacentQuad(f, k))
            {
                // An open edge marks both its ends, overwriting what was counted so far. The
                // modulo closes the quad: for k = 3 the other end is corner 0.
                aValence[cLevel.QuadIndex(f, k)] = iBorder;
                aValence[cLevel.QuadIndex(f, (k + 1) % 4)] = iBorder;
            }
            else
                ++aValence[cLevel.QuadIndex(f, k)];
        }
    for (unsigned f = 0; f < cLevel.FaceCount(); ++f)
    {
        int iExtraordinary = 0;
        // The test v >= 0 leaves border corners out, whatever number of faces meets there.
        for (unsigned k = 0; k < 4; ++k)
            if (const int32_t v = aValence[cLevel.QuadIndex(f, k)]; v >= 0 && v != 4)
                ++iExtraordinary;
        // One extraordinary corner in a face is accepted; the second one forces a subdivision.
        if (iExtraordinary > 1)
            return 1;
    }
    return 0;
}

// Drops everything PrepareContainer built. It runs before the next container is prepared and once
// more at the end of Execute, when the batches working ahead have ended; deleting the copies
// earlier would pull them from under a worker.
void Mapper::FreeContainerCopies()
{
    for (Transformation *pPlacement : m_aCopyPlacements)
        delete pPlacement;
    // Levels, generators and smoothers belong to the copies just deleted, so these arrays hold
    // dangling pointers until they are cleared.
    m_aCopyPlacements.clear();
    m_aPreparedLevels.clear();
    m_aTargetGenerators.clear();
    m_aTargetSmoothers.clear();
    m_aLevelSteps.clear();
}

// Builds a working copy of each mesh in the container, with its placement, material, subdivided
// levels and tangent generator. The four arrays filled at the end of the loop are parallel: entry
// e of each one belongs to mesh e. A failed allocation is thrown as an Error pointer, which
// RunExtraction catches; the copies made so far stay listed and are freed by FreeContainerCopies.
void Mapper::PrepareContainer(int iContainer)
{
    const auto *pKernel = Kernel();
    pKernel->Log(QStringLiteral("Preparing the low resolution mesh\n"));
    FreeContainerCopies();
    const int n = TargetMeshCountInContainer(iContainer);
    for (int e = 0; e < n; ++e)
    {
        SubdivisionLevel *pTarget = TargetMesh(iContainer, e);
        auto *pPlacement = dynamic_cast<Transformation *>(pKernel->CreateClassInstance(Transformation::StaticClass()));
        auto *pGeometry = dynamic_cast<Geometry *>(pKernel->CreateClassInstance(Geometry::StaticClass()));
        if (!pPlacement || !pGeometry)
        {
            // Either of the two may have been created, and neither has an owner yet; deleting a
            // null pointer does nothing.
            delete pPlacement;
            delete pGeometry;
            throw &Error::s_cBadAlloc;
        }
        // The placement owns the copy from here on: deleting it frees the geometry and its levels.
        pPlacement->AddChild(pGeometry);
        m_aCopyPlacements.push_back(pPlacement);
        SubdivisionLevel *pLevel = pGeometry->Level(0);
        if (!pLevel)
        {
            pLevel = dynamic_cast<SubdivisionLevel *>(pKernel->CreateClassInstance(SubdivisionLevel::StaticClass()));
            if (!pLevel)
                throw &Error::s_cBadAlloc;
            pGeometry->AddLevel(pLevel, false);
        }
        // A null target still gets an empty copy, which keeps the parallel arrays in step with the
        // mesh numbers.
        if (pTarget)
        {
            pTarget->CopyTo(pLevel);
            // A target taken from above the base of its own stack gets its adjacency calculated
            // anew in the copy.
            if (pTarget->Index() != 0)
                pLevel->RecalculateAdjacency(true);
            if (const Geometry *pOwner = pTarget->Geometry())
            {
                if (const Transformation *pOwnerPlacement = pOwner->Transformation())
                {
                    // The copy has its own transformation, so without these three values its
                    // points would be placed as if the target stood at the default position, scale
                    // and rotation.
                    pPlacement->SetPosition(pOwnerPlacement->Position());
                    pPlacement->SetScale(pOwnerPlacement->Scale());
                    pPlacement->SetRotation(pOwnerPlacement->Rotation());
                }
                if (kalvex::Material *pMaterial = pOwner->Material())
                    pGeometry->SetMaterial(pMaterial);
            }
        }

        m_iSmoothingDepth = 0;
        SubdivisionLevel *pFinest = pLevel;
        if (m_bLowLimitSurface.Value())
        {
            m_iSmoothingDepth = SmoothingDepth(*pLevel);
            // Subdivides from the level reached last, so a depth of 2 ends two levels above the
            // copy. A null result stops the loop, and the unsubdivided level then serves as the
            // finest.
            for (int i = 0; i < m_iSmoothingDepth && pFinest; ++i)
                pFinest = pFinest->Subdivide(true, true, false);
            if (!pFinest)
                pFinest = pLevel;
        }

        TangentGenerator *pGenerator = nullptr;
        // The framework's bare generator (no tangent plug-in loaded) answers nothing but its
        // error, so the copies get none and no frame is taken.
        if (const TangentGenerator *pTemplate = m_pTangentGenerator.Value();
            pTemplate && pTemplate->RuntimeClass() != TangentGenerator::StaticClass())
        {
            // An instance of the template's own runtime class, so a generator from a plug-in is
            // matched by one of the same kind. An instance that is no TangentGenerator is deleted
            // and the entry stays null.
            Node *pNode = pTemplate->RuntimeClass()->CreateInstances(1);
            pGenerator = dynamic_cast<TangentGenerator *>(pNode);
            if (!pGenerator)
                delete pNode;
            else
            {
                // Settings travel as text and are matched by ID. Attributes without a name or an
                // ID are passed over, as are those the new generator does not have.
                for (const Attribute *pAttribute = pTemplate->FirstAttribute(); pAttribute; pAttribute = pAttribute->Next())
                    if (!pAttribute->Name().isEmpty() && !pAttribute->ID().isEmpty())
                        if (Attribute *pCopy = pGenerator->AttributeByID(pAttribute->ID()))
                            pCopy->SetFromString(pAttribute->AsString());
                // As a child of the level the generator is freed together with the copy.
                pLevel->AddChild(pGenerator);
            }
        }
        // Worker threads place the copy's points: they only read its placement from here on.
        bakeworks::PreparePlacement(pLevel);
        bakeworks::PreparePlacement(pFinest);
        m_aTargetGenerators.push_back(pGenerator);
        m_aTargetSmoothers.push_back(UsableSmoother(pFinest));
        m_aPreparedLevels.push_back(pLevel);
        // The number of levels above the prepared one: with three levels in the geometry and the
        // prepared level at index 0, this is 3 - 0 - 1 = 2.
        m_aLevelSteps.push_back(int(pGeometry->LevelCount()) - int(pLevel->Index()) - 1);
    }
    for (uint32_t i = 0; i < m_aSources.Count(); ++i)
        bakeworks::PreparePlacement(m_aSources.Level(i));
    // Set last, so a preparation that throws leaves the previous container number in place.
    m_iCurrentContainer = iContainer;
}

// Takes the pickers and smoothers off the source levels, which belong to the scene and outlive the
// run. The geometry's lowest level is cleared of its picker too, as it need not be the source
// level itself. Both RunExtraction and Execute call this.
void Mapper::RemoveSourceServices()
{
    for (uint32_t i = 0; i < m_aSources.Count(); ++i)
    {
        SubdivisionLevel *pSource = m_aSources.Level(i);
        if (!pSource)
            continue;
        pSource->DeleteChildByClass(Picker::StaticClass());
        pSource->DeleteChildByClass(SurfaceSmoother::StaticClass());
        if (const Geometry *pGeometry = pSource->Geometry())
            if (SubdivisionLevel *pLowest = pGeometry->LowestLevel())
                pLowest->DeleteChildByClass(Picker::StaticClass());
    }
}

// In silent mode the text goes to the log and the on-screen display, since a message box would
// hold up an unattended run until somebody answers it.
void Mapper::ReportSmoothingRefused()
{
    const QString sText = tr("Smoothing can be used only for full quad subdivided meshes");
    if (SilentMode())
    {
        Kernel()->Log(sText + QLatin1Char('\n'));
        Kernel()->HUDMessageShow(sText, Kernel::hmMessage);
    }
    else
        Kernel()->MessageBox(Kernel::mtCritical, tr("Error"), sText);
}

// Prepares the operation, feeds the containers to the layout one after another and processes what
// is left in the queue. An Error raised on the way becomes the result false, after which the same
// clean-up runs as on success; Execute then decides between a cancel and a failure. Exceptions of
// other types pass through to Execute.
bool Mapper::RunExtraction()
{
    const auto *pKernel = Kernel();
    bool bResult = true;
    // Whatever leaves the run, no batch goes on behind it.
    struct AheadEnd
    {
        Mapper *m_pMapper;
        // Covers the exits that the catch below does not take, such as an exception that is no
        // Error pointer.
        ~AheadEnd() { m_pMapper->EndBatchesAhead(); }
    } cAheadEnd{this};
    // Given back when the run ends, also by a failure or a cancel.
    std::optional<SourceFaceIdentifiers> cFaceIdentifiers;
    // Each container's run ends before the next one starts, and a failure ends only a run
    // that was started: every start pushes a wait cursor that exactly one end pops.
    bool bProgressShown = false;
    const auto fStartProgress = [&] {
        if (bProgressShown)
            pKernel->ProgressEnd();
        pKernel->ProgressStart(tr("Extracting..."), 100);
        bProgressShown = true;
    };
    const auto fEndProgress = [&] {
        if (bProgressShown)
            pKernel->ProgressEnd();
        bProgressShown = false;
    };
    try
    {
        pKernel->Log(QStringLiteral("Starting map extraction\n"));
        pKernel->LogMemoryStatus(true);
        m_iSmoothingDepth = 0;
        m_iAddWeight = 1;
        // The weights share out the progress bar. A missing locator counts as 2, like one that is
        // not a RayCaster. With a RayCaster and two enabled components weighing 3 and 0, the
        // processing weight is 3 + 1 = 4 and the sum 1 + 4 + 4 = 9.
        m_iLocateWeight = m_pLocator && m_pLocator->RuntimeClass()->Name() == QLatin1String("RayCaster") ? 4 : 2;
        m_iProcessWeight = 0;
        for (const Component *pComponent : m_aComponents)
            m_iProcessWeight += pComponent->m_bEnabled.Value() ? std::max(pComponent->ProgressWeight(), 1) : 0;
        m_iWeightSum = m_iAddWeight + m_iProcessWeight + m_iLocateWeight;
        m_iProgressDone = 0;
        m_iAddedUnits = 0;
        pKernel->Log(QStringLiteral("Using multithreading (%1 cores)\n").arg(omp_get_num_procs()));

        // Walks from the finest level down to level 1 and leaves level 0 alone: with three levels,
        // k takes the values 2 and 1.
        for (uint32_t i = 0; i < m_aTargets.Count(); ++i)
            if (const SubdivisionLevel *pTarget = m_aTargets.Level(i))
                if (const Geometry *pGeometry = pTarget->Geometry())
                    for (unsigned k = pGeometry->LevelCount(); k-- > 1;)
                        if (SubdivisionLevel *pLevel = pGeometry->Level(k))
                            pLevel->ApplyChanges(true);

        for (Component *pComponent : m_aComponents)
            if (Utilizer *pUtilizer = pComponent->m_pUtilizer)
            {
                // The utilizer is initialized first and then takes the component's own file name,
                // so a name given there wins over the mask. An empty name leaves the mask as it
                // is.
                pUtilizer->Initialize(m_pLayout.Value(), pComponent);
                const QString sFile = pComponent->AttributeValue(QStringLiteral("targetfilename"));
                if (dynamic_cast<ImageUtilizer *>(pUtilizer) && !sFile.isEmpty())
                    pUtilizer->m_sFileMask.SetValue(sFile, Attribute::tfSilent);
            }

        pKernel->Log(QStringLiteral("Cleaning up memory\n"));
        Kernel()->m_eMemoryTaskBegin.Trigger();
        pKernel->LogMemoryStatus(true);
        LogMemoryBlocks(0.01);

        m_iLocationsAdded = 0;
        // A first estimate for the progress display; once the last container has been laid out it
        // is replaced by the number of locations really added.
        m_iExpectedLocations = m_pLayout ? m_pLayout->Prepare() : 0;
        if (m_pLocator)
            m_pLocator->Prepare();
        // The items are left unset to save the time of filling them. That holds as long as the
        // counters reset below say how many items are valid.
        if (!m_aBatch.SetItemCountForOverwrite(s_iBatchCapacity) ||
            !m_aSourcePoints.SetItemCountForOverwrite(s_iBatchCapacity))
            throw &Error::s_cBadAlloc;
        m_iBatchSize = 0;
        m_iQueued = 0;
        m_bBatchesAhead = false;
        // The queue starts at the front of the batch buffer, so its address may be taken only
        // after the buffer has got its final size.
        PlaceQueue(&m_aBatch[0]);
        m_pBatch = m_pQueue;
        m_fBatchSeconds = 0.0;
        m_tQueueStart = std::chrono::steady_clock::now();

        cFaceIdentifiers.emplace(m_aSources);

        if (m_bHighLimitSurface.Value())
            for (uint32_t i = 0; i < m_aSources.Count(); ++i)
            {
                SubdivisionLevel *pSource = m_aSources.Level(i);
                // A null source or one without a usable smoother switches the option off for the
                // whole operation. The break makes sure the user is told once, not once per
                // source.
                if (pSource && UsableSmoother(pSource))
                    continue;
                ReportSmoothingRefused();
                m_bHighLimitSurface.SetValue(false, Attribute::tfSilent);
                break;
            }
        pKernel->LogMemoryStatus(true);

        m_bRunning = true;
        const int iContainers = TargetContainerCount();
        for (int c = 0; c < iContainers; ++c)
        {
            PrepareContainer(c);
            fStartProgress();
            if (m_pLayout)
                m_pLayout->ProcessSurfaces(QVector<SubdivisionLevel *>(m_aPreparedLevels.begin(), m_aPreparedLevels.end()));
            if (c == iContainers - 1)
            {
                // The layout has handed in its last location, so the display starts again, now
                // measured against the exact count.
                fStartProgress();
                m_iExpectedLocations = m_iLocationsAdded;
            }
        }
        // The last batch is usually not full, and nothing else would process the locations still
        // waiting in it.
        ProcessBatch();
        fEndProgress();
    }
    catch (Error *pError)
    {
        // The thread ahead may still read the copies and the components: it ends first.
        EndBatchesAhead();
        bResult = false;
        // Tested before the error code, so whatever error ends a run after the user asked to
        // cancel counts as the cancel.
        if (m_bCancelRequested.load())
        {
            // The user's request, not a failure: nothing to report.
            pError->Discard();
            m_bCancelled = true;
        }
        else if (pError->Code() == Error::ecOutOfMemory)
        {
            pError->Discard();
            pKernel->Log(QStringLiteral("Out of memory\n"));
        }
        else
            pError->Report(QString());
        fEndProgress();
    }
    EndBatchesAhead();
    m_bRunning = false;
    // A run that broke off may leave queued locations behind; the counters drop them.
    m_iBatchSize = 0;
    m_iQueued = 0;

    RemoveSourceServices();
    // Empty when the run failed before the identifiers were assigned, in which case there is
    // nothing to restore.
    if (cFaceIdentifiers)
        cFaceIdentifiers->Restore();
    // Reached after success, failure and cancel alike, and for disabled components as well.
    for (Component *pComponent : m_aComponents)
        pComponent->Cleanup();
    pKernel->LogMemoryStatus(true);
    Kernel()->m_eMemoryTaskEnd.Trigger();
    return bResult;
}

// Runs the operation from its log entry to the closing message. The result is false when no
// component takes part, when the user cancels and when a played-back run fails; a failure outside
// playback is thrown as an Error pointer.
bool Mapper::Execute(bool bInteractive)
{
    const auto *pKernel = Kernel();
    m_bInteractive = bInteractive;
    pKernel->Log(QStringLiteral("Starting texture extraction with the following parameters:\n"));
    LogAttributes();
    // Recorded before the work starts, so a run that is cancelled or fails is in the script too.
    Kernel()->RecordCommand(QStringLiteral("mapextraction \"%1\"").arg(Name()));

    m_cTimes.Start();
    m_iPreparationTotal = 0;
    bool bAnyTakesPart = false;
    for (Component *pComponent : m_aComponents)
    {
        if (!pComponent->m_bEnabled.Value())
            continue;
        // A result of -1 means that the component sits this run out; its utilizer is then marked
        // inactive. One component with any other result is enough for the run to go on.
        const int iUnits = pComponent->Prepare();
        m_iPreparationTotal += iUnits;
        if (pComponent->m_pUtilizer)
            pComponent->m_pUtilizer->m_bActive = iUnits != -1;
        bAnyTakesPart = bAnyTakesPart || iUnits != -1;
    }
    if (!bAnyTakesPart)
        return false;
    Init();

    OpenProgressWindow();
    bool bResult = false;
    try
    {
        bResult = RunExtraction();
    }
    catch (...)
    {
        // Closing the window also gives event processing back to the kernel's own progress
        // updates, so it has to happen on this path too.
        CloseProgressWindow();
        throw;
    }
    CloseProgressWindow();
    FreeContainerCopies();
    RemoveSourceServices();
    m_cTimes.Stop();

    // RunExtraction returns false for a cancel as well, so this test must come before the one on
    // the result, or a cancel would be thrown as a failure.
    if (m_bCancelled)
    {
        pKernel->Log(QStringLiteral("Map extraction cancelled.\n"));
        if (!SilentMode())
            pKernel->SetStatus(Kernel::stNormal, tr("Map extraction cancelled."));
        return false;
    }

    if (!bResult)
    {
        pKernel->Log(QStringLiteral("Map extraction failed.\n"));
        // A played-back run goes on with the script: it reports its failure by its result.
        if (m_bReplay)
            return false;
        throw new Error(QStringLiteral("Map extraction failed."), Error::ecGeneral, "Mapper::Execute",
                        "plugins/Bakeworks/MapperRun", __LINE__);
    }
    if (m_bReplay)
        return true;
    pKernel->Log(QStringLiteral("Map extraction finished successfully.\n"));
    // A run started without interaction gets the log line alone.
    if (m_bInteractive)
        pKernel->MessageBox(Kernel::mtInformation, tr("Finished"), tr("Map extraction finished successfully."));
    return true;
}

} // namespace kalvex
