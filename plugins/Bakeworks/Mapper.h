#pragma once
// The extraction operation: the scene node that holds one map extraction's settings, its
// components, locator and layout, and runs it.

#include "ExtractionRecords.h"
#include "Info.h"
#include "PhaseEventType.h"
#include "RunTimes.h"

#include "AttributeInstance.h"
#include "Store.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QString>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <vector>

namespace kalvex {

class Component;
class ExtractionProgressWindow;
class SubdivisionLocator;
class SurfaceSmoother;
class Transformation;

/// Holds one component of every registered component class (each with its own utilizer), a
/// locator and a layout (both owned, in the pointer attributes of `Info`), and a subdivision
/// locator for mapping points between levels. The operation owns and frees all of them,
/// also those it replaces. The hidden "nextcommand" follows the kernel's, so a played-back
/// line `mapextraction "<name>"` runs the operation of that name silently.
///
/// A run (`Execute`) prepares the targets one container at a time as temporary copies (not
/// in the scene), lets the layout hand over target locations, and processes them in batches
/// of up to 1,000,000 (500,000 while the layout lets batches go ahead): the locator finds the
/// source points in one parallel loop, every enabled component computes its values in a second
/// one, and the utilizers store them.
/// Thread-safety: GUI thread only, except `AddProgress`, `TargetLocation` and
/// `SourceLocation`, which the batch's parallel loops call.
class Mapper : public Info
{
    KALVEX_DECLARE_CLASS(Mapper)

public:
    Mapper();
    ~Mapper() override;

    int TargetContainerCount() const override;
    int TargetMeshCountInContainer(int iContainer) const override;
    SubdivisionLevel *TargetMesh(int iContainer, int iIndex) const override;
    int CurrentContainer() const override;
    unsigned SourceCount() const override;
    SubdivisionLevel *Source(unsigned iIndex) const override;
    void SetSourceCount(unsigned iCount) override;
    void SetSource(unsigned iIndex, SubdivisionLevel *pLevel) override;
    int ComponentCount() const override;
    Component *ComponentByIndex(int iIndex) const override;
    Component *ComponentByName(const QString &sName) const override;
    Component *ComponentByClassName(const QString &sName) const override;
    /// The locations queued in the current batch.
    unsigned LocationCount() const override;
    /// Rebuilds queued location i: the point on the target copy, its layout words and UV
    /// face, the tangent frame of the copy's own generator and, with "lowlimitsurface", the
    /// position, normal (and with "Smooth UVs" the frame) of the copy's limit surface.
    void TargetLocation(unsigned iIndex, kalvex::TargetLocation *pLocation) const override;
    /// The source point found for queued location i; no mesh when none was found.
    void SourceLocation(unsigned iIndex, SurfacePoint *pPoint) const override;
    void SetSmoothing(bool bTargets, bool bSources) override;
    /// Adds finished work units from any thread; only thread 0 of a parallel team (or the
    /// calling thread outside one) moves the progress bar.
    void AddProgress(int iUnits) override;
    /// Sets the layout's "width" (or "height"), and its "resolution" item when width and
    /// height then equal one of 256, 512 … 8192. Raises "Map size must be between 1 and
    /// 16384" and changes nothing for a size outside that range.
    void SetMapWidth(int iWidth) override;
    void SetMapHeight(int iHeight) override;
    kalvex::Layout *Layout() override;
    Locator *GetLocator() override;
    void SetTangentGenerator(TangentGenerator *pGenerator) override;
    /// Gives every component a new utilizer of the class and takes the layout the last one
    /// creates. Raises "Wrong utilizer type specified." and changes nothing for a class that
    /// is not a utilizer.
    void SetUtilizerType(const ClassDesc *pType) override;
    /// Replaces the locator by a new one of the class (nothing when it is of that class
    /// already). Raises "Wrong locator type specified." for a class that is not a locator.
    void SetLocatorType(const ClassDesc *pType) override;
    /// Runs every enabled component. False when none takes part or the user cancelled the
    /// run; raises "Map extraction failed." after the clean-up when the run failed (a
    /// replayed run answers false instead). An interactive run in a program with widgets shows
    /// an `ExtractionProgressWindow` and lets events through every few hundredths of a second,
    /// so the window repaints and its Cancel (or Escape) stops the run.
    bool Execute(bool bInteractive) override;
    bool SilentMode() const override;

    /// "Start" runs the operation interactively.
    void OnEvent(const EventGate &cGate) override;
    /// Replays "mapextraction" lines, switches the locator when "locatemethod" changes (on
    /// the deferred event), then removes the entries of destroyed levels.
    void OnNodeEvent(const Attribute &cAttribute, NodeEventType eType) override;
    void Serialize(Stream &cStream) override;
    /// The open extraction dialog of this operation, brought to the front, or a new one for
    /// the parent; null in a program without widgets.
    QWidget *CreatePropertiesWindow(QWidget *pParent) override;

    /// The layout's drive operations: queue one location (processing the batch first when it
    /// is full; refused inside a parallel region), process the batch, announce a phase. They
    /// do nothing while the operation is not running.
    void AddLocation(const kalvex::TargetLocation &cLocation);
    void ProcessBatch();
    /// Adds the units of the locations handed over since the last call to the progress.
    void AddAddedUnits();
    /// While on, a full batch is located and computed on the other threads while the layout
    /// goes on handing over locations on the run's thread; the layout promises to read none
    /// of the stored values meanwhile. Switching it off (and every phase announced, every
    /// batch processed) first waits for that batch. One batch at a time is ahead, so values
    /// are stored batch after batch as without it. Nothing on one thread.
    void SetBatchesAhead(bool bOn);
    /// Waits for the batch ahead, then announces a phase to the enabled components and
    /// active utilizers; the end of a section first checks that enough of its texels were
    /// located (`CheckSectionLocated`).
    void SendPhase(PhaseEventType ePhase);
    /// Raises an `Error` naming the cause when fewer than one in `s_iLocatedShare` of the
    /// current section's texels found a source point.
    void CheckSectionLocated() const;

    /// How many times a copy of the level is subdivided for its limit surface: 2 for
    /// triangles, 1 for quads with a face that has two interior corners of valence other than
    /// 4, else 0.
    static int SmoothingDepth(const SubdivisionLevel &cLevel);
    /// The share done × 100 / total, 0 for a total of 0, at most 100.
    static unsigned ProgressPercent(int64_t iDone, int64_t iTotal);

    /// "Smoothing can be used only for full quad subdivided meshes": logged and shown on the
    /// heads-up display in a silent run, a box otherwise.
    void ReportSmoothingRefused();

    static constexpr uint32_t s_iBatchCapacity = 1000000;
    /// A section (a UV tile) whose texels found a source point fewer than once in this many
    /// fails the run before its maps are stored: its maps would be all but blank.
    static constexpr uint64_t s_iLocatedShare = 10;

    /// For the links a file load read: the index of the first node among them that names a
    /// component, layout, locator or utilizer that another node (or an earlier place of its
    /// own) names as its own too (both would free it), or -1.
    static qsizetype FindLoadedPartFault(const QVector<Node *> &aNodes);
    /// Takes the components, layouts, locators and utilizers that are among the nodes away
    /// from the operations and components among them, so that each is freed once, on its own;
    /// the parts an operation made itself stay its own.
    static void CutLoadedPartLinks(const QVector<Node *> &aNodes);

    AttributeInstance<QString> m_sNextCommand{this, QStringLiteral("nextcommand")};
    std::vector<Component *> m_aComponents; ///< owned, each with its owned utilizer
    SubdivisionLocator *m_pSubdivisionLocator = nullptr; ///< owned
    bool m_bReplay = false;

    // The working state of a run, not stored.
    std::vector<SubdivisionLevel *> m_aPreparedLevels;        ///< 1 per target of the container: level 0 of its copy
    std::vector<TangentGenerator *> m_aTargetGenerators;      ///< 1 per prepared level, a child of it
    std::vector<const SurfaceSmoother *> m_aTargetSmoothers;  ///< 1 per prepared level: its finest level's, or null
    std::vector<int> m_aLevelSteps;                           ///< 1 per prepared level: levels above it in its copy
    std::vector<Transformation *> m_aCopyPlacements;          ///< 1 per prepared level; owns the copy geometry
    int m_iCurrentContainer = 0;
    int m_iSmoothingDepth = 0;
    Store<LocationRecord> m_aBatch{"Location Batch"};         ///< s_iBatchCapacity during a run
    /// The records of the batch being processed (`TargetLocation` reads them) and its size.
    const LocationRecord *m_pBatch = nullptr;
    uint32_t m_iBatchSize = 0;
    bool m_bBatchesAhead = false;
    /// When the queue began to fill, how long the last full one took, and how long the last
    /// batch's loops took as on all threads: a batch goes ahead only when the team one thread
    /// smaller processes it within the time the next one takes to fill.
    std::chrono::steady_clock::time_point m_tQueueStart;
    double m_fQueueSeconds = 0.0, m_fBatchSeconds = 0.0;
    Store<SourceRecord> m_aSourcePoints{"Source Points"};     ///< 1 per batch record
    /// The hand-over's state, written once per location, on a cache line of its own: the
    /// threads of a batch ahead read their neighbours on every record. Where the layout's
    /// next locations go, how many are there and fit there; with batches ahead each half of
    /// the store takes locations while the other half's batch is processed.
    alignas(64) LocationRecord *m_pQueue = nullptr;
    uint32_t m_iQueued = 0;
    uint32_t m_iQueueCapacity = 0;
    uint32_t m_iLocationsAdded = 0;
    /// Units of locations handed over and not yet added to the progress: the hand-over adds
    /// them in one step every few thousand locations and before a batch runs, since an atomic
    /// add per location waits for each record's write to reach memory.
    int64_t m_iAddedUnits = 0;
    alignas(64) uint32_t m_iExpectedLocations = 0;
    int32_t m_iPreparationTotal = 0;
    int32_t m_iAddWeight = 1;
    int32_t m_iLocateWeight = 2;
    int32_t m_iProcessWeight = 0;
    int32_t m_iWeightSum = 0;
    std::atomic<int64_t> m_iProgressDone{0};
    bool m_bRunning = false;
    RunTimes m_cTimes; ///< the phases of the last run
    /// The run's queried and located counts when the current section began.
    uint64_t m_iSectionQueried = 0, m_iSectionLocated = 0;
    /// Set from the GUI thread when the user asks the run to stop; every loop polls it.
    std::atomic<bool> m_bCancelRequested{false};
    /// Whether the last run ended because the user cancelled it.
    bool m_bCancelled = false;
    /// The interactive run's window, owned by the run; null otherwise.
    ExtractionProgressWindow *m_pProgressWindow = nullptr;
    /// At most this long passes between two event passes of an interactive run.
    static constexpr int s_iEventMilliseconds = 50;

protected:
    /// Runs the operation silently when the played-back line is the command word followed by
    /// a blank and this operation's name in double quotes.
    void ReplayCommand(const QString &sCommandWord);
    /// The "locatemethod" items: the display names of the registered locator classes; the
    /// value that of the current locator's class.
    void FillLocateMethods();
    /// Makes the node the layout or locator, owned by this operation, without a change event
    /// (and without freeing the previous one, which the caller handles).
    void InstallLayout(kalvex::Layout *pLayout);
    void InstallLocator(Locator *pLocator);
    /// Frees a component and its utilizer.
    static void FreeComponent(Component *pComponent);

private:
    void SetMapSize(const QString &sID, int iSize, const char *pFunction, uint32_t iLine);
    /// The run from its first log line to the clean-up of the sources and components; false
    /// when it failed (the failure is reported).
    bool RunExtraction();
    /// Frees the previous container's copies and prepares container c's.
    void PrepareContainer(int iContainer);
    void FreeContainerCopies();
    /// Deletes the pickers and smoothers the run and its parts attached to the sources.
    void RemoveSourceServices();
    class LoopFailure;
    class BatchAhead;
    /// The thread that processes batches ahead, made by the first one; null otherwise.
    BatchAhead *m_pAhead = nullptr;
    /// Makes the queued locations the batch; with bSwitch the next ones go to the other half
    /// of the store, else to its start.
    void TakeQueue(bool bSwitch);
    /// Where the next locations go and how many fit there: half the store with batches
    /// ahead, else up to its end.
    void PlaceQueue(LocationRecord *pAt);
    /// The two loops of a batch over its records on iThreads threads (0: the default team);
    /// the locate loop also counts the queried and located points.
    void LocateRecords(int iThreads, LoopFailure &cFailure);
    void ComputeRecords(int iThreads, const std::vector<Component *> &aActive, LoopFailure &cFailure);
    /// The components whose values a batch stores.
    std::vector<Component *> ActiveComponents() const;
    void AnnouncePhase(PhaseEventType ePhase);
    /// Hands the full queue to the thread ahead; false when batches cannot go ahead now.
    bool StartBatchAhead();
    /// Moves the batch ahead on when its loop has ended: the next phase, or its end. Raises
    /// what the loop raised, or the cancel.
    void PollBatchAhead();
    /// Whether a loop of the batch ahead runs now.
    bool BatchAheadRunning();
    /// Waits for the batch ahead, letting events through meanwhile.
    void FinishBatchAhead();
    /// Stops the batch ahead and its thread without raising, for the end of a run.
    void EndBatchesAhead() noexcept;
    /// On the GUI thread of an interactive run, once the event interval has passed: shows the
    /// percentage, lets pending events through (the 3D view draws no frame meanwhile) and
    /// takes a cancel request from the window or from Escape.
    void LetEventsThrough(unsigned iPercent);
    /// Raises the cancel error when the user asked to stop (the batch is dropped).
    void StopWhenCancelled();
    /// Opens and closes the interactive run's window.
    void OpenProgressWindow();
    void CloseProgressWindow();
    QElapsedTimer m_cEventClock;
    /// Runs fRecord for records 0 … count − 1 on all threads, which take them in chunks of a
    /// size that depends on the weight only, keeping the first error; each thread adds weight ×
    /// its records to the progress as it goes.
    template <class F>
    void ForEachRecord(int iCount, int iWeight, int iThreads, LoopFailure &cFailure, F &&fRecord);
    /// Set while a run ends with a batch ahead: its loops stop.
    std::atomic<bool> m_bStopAhead{false};

    bool m_bConnectingCommand = false;
};

} // namespace kalvex
