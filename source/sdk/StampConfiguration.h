#pragma once
/// \file StampConfiguration.h
/// The stamp settings of a brush.

#include <QtCore/QString>

namespace kalvex {

class Stream;

/// Which image a brush stamps and how each dab places it. Copies copy every field; two
/// configurations never compare equal, so an assignment always counts as a change.
struct StampConfiguration
{
    QString m_sFileName;
    bool m_bEnabled = false;
    bool m_bOrientToStroke = true;
    bool m_bThirdFlag = false; ///< kept in files and texts; no editor control sets it
    bool m_bFlipX = false;
    bool m_bFlipY = false;
    float m_fRotation = 0.0f; ///< radians
    bool m_bRandomize = false;
    bool m_bFlipRandomizeX = false;
    bool m_bFlipRandomizeY = false;
    float m_fScaleJitter = 0.0f;
    float m_fRotateJitter = 0.35f;
    float m_fPositionXJitter = 0.4f;
    float m_fPositionYJitter = 0.4f;
    float m_fStrengthJitter = 0.0f;

    bool operator==(const StampConfiguration &) const { return false; }
    bool operator!=(const StampConfiguration &) const { return true; }

    /// The 14 fields after the file name, in order, as blank-separated text: flags "1"/"0",
    /// numbers with 6 significant digits.
    QString ToText() const;
    /// Reads the 14 sections into the fields; a flag is set only by "1"; the file name stays.
    void FromText(const QString &sText);

    void Serialize(Stream &cStream);
};

} // namespace kalvex
