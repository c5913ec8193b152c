#pragma once
// One kind of map an extraction produces: the base every map component derives from.

#include "Data.h"
#include "PhaseEventType.h"

#include "AttributeInstance.h"
#include "Node.h"

#include <QtCore/QString>

class ComponentUI;

namespace kalvex {

class Bakeworks;
class Mapper;
class SurfacePoint;
class TargetLocation;
class TexturePool;
class Utilizer;

/// Takes part in an extraction only while "enabled" is true (false after construction).
/// The owning extraction sets the two owner links and the utilizer; the component deletes
/// none of them. "targetfilename" (hidden, not stored) is the output file a caller hands
/// over for the next run, in place of the utilizer's stored name.
/// Thread-safety: GUI thread only, except `ProcessSurfacePoint`, which the run calls from
/// worker threads.
class Component : public virtual Node
{
    KALVEX_DECLARE_CLASS(Component)

public:
    /// What a component produces, for the utilizer that stores it.
    struct DataInfo
    {
        /// 0: values lie in 0 to 1; 2: signed, scaled by the largest magnitude; 3: the fixed
        /// range below; other: the measured smallest to largest value.
        int m_iRangeKind = 0;
        float m_fMinimum = 0.0f;
        float m_fMaximum = 1.0f;
        int m_iChannelCount = 3;
        /// 1: any output precision; 2: needs 32-bit floating-point output.
        int m_iDataKind = 1;
        QString m_sDisplayName;
        QString m_sTypeWord;
    };

    Component();
    /// Copies "enabled" and the three links.
    Component(const Component &cOther);
    /// Sets "enabled" without a change event and copies the three links.
    Component &operator=(const Component &cOther);
    ~Component() override;

    /// Writes or reads "enabled"; from class version 1 on also the utilizer and the two
    /// owners as node references (one of another class reads as null).
    void Serialize(Stream &cStream) override;

    virtual struct DataInfo DataInfo() const;
    /// The extra progress units this component reports in a run, or -1 to keep its
    /// utilizer inactive; 0 here.
    virtual int Prepare();
    /// The progress units computing one location's value is worth, after `Prepare`, against
    /// 1 for handing the location over and 4 for casting its locating ray; 1 here. A
    /// component whose values cost far more (one that casts rays of its own) answers more,
    /// so that the progress moves with the work done.
    virtual int ProgressWeight() const;
    virtual void Cleanup();
    /// (0, 0, 0, 0) here.
    virtual Data ProcessSurfacePoint(const TargetLocation &cTarget, const SurfacePoint &cSource);
    /// The option panel; the base raises "Pure virtual function called".
    virtual ::ComponentUI *UserInterface();
    virtual unsigned ConfigurationCount() const;
    virtual void SetConfiguration(unsigned iIndex);
    /// True when the owning extraction has a target container and a source, and a utilizer
    /// with a non-empty "filemask" is set.
    virtual bool IsValid() const;
    virtual void SetupPaintLayer(TexturePool *pLayer) const;
    virtual void OnPhaseEvent(PhaseEventType ePhase);
    /// The value for texels without a source point: opaque black.
    virtual Data DefaultData() const;

    AttributeInstance<bool> m_bEnabled{this, QStringLiteral("enabled"), false};
    AttributeInstance<QString> m_sTargetFileName{this, QStringLiteral("targetfilename")};
    Mapper *m_pMapper = nullptr;
    Bakeworks *m_pExtraction = nullptr;
    Utilizer *m_pUtilizer = nullptr;
};

} // namespace kalvex
