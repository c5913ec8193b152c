#pragma once
// The extraction operation that also reads the settings of the older ambient-occlusion operation.

#include "Mapper.h"

#include <QtCore/QString>

#include <cstdint>

namespace kalvex {

/// Runs like any other `Mapper`. Files older than stream version 378 hold the old
/// operation's ten settings instead of an extraction record; they are handed to the
/// component of class "AOBakerComponent" when one is registered, and dropped otherwise. A
/// played-back line `aobaking "<name>"` runs the operation of that name silently.
/// Thread-safety: GUI thread only.
class AmbientOcclusionBaker : public Mapper
{
    KALVEX_DECLARE_CLASS(AmbientOcclusionBaker)

public:
    AmbientOcclusionBaker();
    ~AmbientOcclusionBaker() override;

    void Serialize(Stream &cStream) override;
    void OnNodeEvent(const Attribute &cAttribute, NodeEventType eType) override;

    int32_t m_iQuality = 1;
    int32_t m_iMapResolution = 1024;
    int32_t m_iDepthResolution = 1024;
    bool m_bUseAsDiffuse = false;
    float m_fDarkness = 1.0f;
    float m_fContrast = 1.0f;
    float m_fTolerance = 0.001f;
    QString m_sFileName;
    bool m_bSkipBackLights = false;
    bool m_bCustomDepth = false;

private:
    /// Enables the occlusion components and gives them the ten settings, without change events.
    void HandOverOldSettings();
};

} // namespace kalvex
