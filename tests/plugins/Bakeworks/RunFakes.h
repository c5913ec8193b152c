#pragma once
// Recording stand-ins for the parts of an extraction run: components, a utilizer, a layout
// that hands over a given number of synthetic locations and a locator, and an operation whose
// parts the test chooses. What they hear on the GUI thread goes into one list, in order.

#include "Bakeworks/Component.h"
#include "Bakeworks/ImageUtilizer.h"
#include "Bakeworks/Layout.h"
#include "Bakeworks/Locator.h"
#include "Bakeworks/Mapper.h"
#include "Bakeworks/TargetLocation.h"

#include "Error.h"
#include "SubdivisionLevel.h"

#include <QtCore/QVector>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace kalvex::test {

inline std::vector<std::string> &RunCalls()
{
    static std::vector<std::string> s_aCalls;
    return s_aCalls;
}

/// The texel number a fake location carries in its first layout word.
inline uint32_t LocationNumber(const TargetLocation &cLocation)
{
    return cLocation.m_aLayoutWords[0];
}

/// Answers (number, target x, source y, 1); raises at one location when asked to.
class RecordingComponent : public Component
{
public:
    RecordingComponent(const char *pName, bool bEnabled, int iPrepare = 0) : m_sName(pName), m_iPrepare(iPrepare)
    {
        m_bEnabled.SetValue(bEnabled, Attribute::tfSilent);
    }
    int Prepare() override
    {
        RunCalls().push_back(m_sName + " prepare");
        return m_iPrepare;
    }
    void Cleanup() override { RunCalls().push_back(m_sName + " cleanup"); }
    void OnPhaseEvent(PhaseEventType ePhase) override { RunCalls().push_back(m_sName + " phase " + std::to_string(ePhase)); }
    Data ProcessSurfacePoint(const TargetLocation &cTarget, const SurfacePoint &cSource) override
    {
        if (int64_t(LocationNumber(cTarget)) == m_iRaiseAt)
        {
            if (m_bOutOfMemory)
                throw &Error::s_cBadAlloc;
            throw new Error(QStringLiteral("component failed at a texel"), Error::ecGeneral,
                            "RecordingComponent::ProcessSurfacePoint", __FILE__, __LINE__);
        }
        return Data{float(LocationNumber(cTarget)), cTarget.LocalPosition().x, cSource.LocalPosition().y, 1.0f};
    }
    Data DefaultData() const override { return Data{-1.0f, -1.0f, -1.0f, -1.0f}; }

    std::string m_sName;
    int m_iPrepare;
    int64_t m_iRaiseAt = -1;
    bool m_bOutOfMemory = false;
};

/// Keeps every stored value by location number (room for the expected count).
class RecordingUtilizer : public ImageUtilizer
{
public:
    RecordingUtilizer(const char *pName, size_t iLocations) : m_sName(pName), m_aValues(iLocations), m_aLocated(iLocations) {}
    void Initialize(kalvex::Layout *pLayout, Component *pComponent) override
    {
        RunCalls().push_back(m_sName + " initialize");
        // The fakes' layout is no image layout: only the file mask is completed.
        Utilizer::Initialize(pLayout, pComponent);
    }
    void OnPhaseEvent(PhaseEventType ePhase) override
    {
        RunCalls().push_back(m_sName + " phase " + std::to_string(ePhase));
        if (ePhase == PhaseProcessStart && m_pComponent && m_pComponent->m_pExtraction)
            m_aBatchSizes.push_back(m_pComponent->m_pExtraction->LocationCount());
    }
    void StoreData(const Data &cValue, const TargetLocation &cLocation, bool bLocated) override
    {
        const uint32_t i = LocationNumber(cLocation);
        if (i < m_aValues.size())
        {
            m_aValues[i] = cValue;
            m_aLocated[i] = bLocated ? 1 : 2;
        }
        ++m_iStored;
    }

    std::string m_sName;
    std::vector<Data> m_aValues;
    std::vector<char> m_aLocated; ///< 0 never stored, 1 located, 2 default
    std::atomic<int64_t> m_iStored{0};
    std::vector<unsigned> m_aBatchSizes;
};

/// Hands over the given number of locations on the first prepared target, cycling through
/// its faces, in one section; raises after the section when asked to.
class RecordingLayout : public kalvex::Layout
{
public:
    explicit RecordingLayout(uint32_t iCount) : m_iCount(iCount) {}
    unsigned Prepare() override
    {
        RunCalls().push_back("layout prepare");
        return m_iCount;
    }
    void ProcessSurfaces(const QVector<SubdivisionLevel *> &aTargets) override
    {
        RunCalls().push_back("layout process");
        m_aTargets = aTargets;
        if (m_fInspect)
            m_fInspect(aTargets);
        BeginSection();
        SubdivisionLevel *pTarget = aTargets.value(0);
        const unsigned iFaces = pTarget ? pTarget->FaceCount() : 0;
        SetBatchesAhead(m_bAhead);
        for (uint32_t i = 0; i < m_iCount && iFaces; ++i)
        {
            if (m_iPauseEvery && i % m_iPauseEvery == 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            if (int64_t(i) == m_iRaiseAt)
                throw new Error(QStringLiteral("layout failed"), Error::ecGeneral, "RecordingLayout::ProcessSurfaces",
                                __FILE__, __LINE__);
            TargetLocation cLocation;
            cLocation.Fill(pTarget, i % iFaces, 0.25f, 0.75f, 1.0f);
            cLocation.m_aLayoutWords[0] = i;
            ProcessSurfacePoint(cLocation);
        }
        SetBatchesAhead(false);
        EndSection();
        if (m_bRaise)
            throw new Error(QStringLiteral("layout failed"), Error::ecGeneral, "RecordingLayout::ProcessSurfaces",
                            __FILE__, __LINE__);
    }

    uint32_t m_iCount;
    bool m_bRaise = false;
    /// Batches go ahead while the locations are handed over; the layout pauses 10 ms every
    /// so many locations, and raises at one location, when asked to.
    bool m_bAhead = false;
    uint32_t m_iPauseEvery = 0;
    int64_t m_iRaiseAt = -1;
    QVector<SubdivisionLevel *> m_aTargets;
    std::function<void(const QVector<SubdivisionLevel *> &)> m_fInspect;
};

/// Finds the same face on the source, except at every location number divisible by the miss
/// step, where it fills the point but answers false.
class RecordingLocator : public Locator
{
public:
    void Prepare() override { RunCalls().push_back("locator prepare"); }
    bool LocateSurfacePoint(SurfacePoint &cSource, const TargetLocation &cTarget) override
    {
        SubdivisionLevel *pSource = m_pOwner ? m_pOwner->Source(0) : nullptr;
        if (!pSource)
            return false;
        cSource.Fill(pSource, cTarget.FaceIndex() % pSource->FaceCount(), 0.5f, 0.5f);
        return m_iMissStep == 0 || LocationNumber(cTarget) % m_iMissStep != 0;
    }
    uint32_t m_iMissStep = 0;
};

/// An operation whose components, layout and locator the test installs.
class FakeRunMapper : public Mapper
{
public:
    void UseComponents(const std::vector<std::pair<Component *, Utilizer *>> &aParts)
    {
        for (Component *pComponent : m_aComponents)
            FreeComponent(pComponent);
        m_aComponents.clear();
        for (const auto &[pComponent, pUtilizer] : aParts)
        {
            pComponent->m_pMapper = this;
            pComponent->m_pExtraction = this;
            pComponent->m_pUtilizer = pUtilizer;
            pUtilizer->m_pComponent = pComponent;
            m_aComponents.push_back(pComponent);
        }
    }
    void UseLayout(kalvex::Layout *pLayout)
    {
        kalvex::Layout *pOld = Layout();
        InstallLayout(pLayout);
        delete pOld;
    }
    void UseLocator(Locator *pLocator)
    {
        Locator *pOld = GetLocator();
        InstallLocator(pLocator);
        delete pOld;
    }
};

} // namespace kalvex::test
