#pragma once
// A recording double of the settings services: brush tools, the obsolete material record, the
// viewport record and the falloff curves are small stand-in records (one 32-bit number each),
// so that tests can write settings files and check where each record starts; window
// placement, recent files, style sheet, camera sensitivities and viewport resizes are kept
// and recorded. Installed for its lifetime.

#include "Error.h"
#include "Stream.h"
#include "objectmodel/SettingsServices.h"
#include "objectmodel/XStream.h"

#include <QtCore/QSize>
#include <QtCore/QStringList>

#include <cstdint>
#include <utility>
#include <vector>

namespace kalvex::test {

class RecordingSettings : public detail::SettingsServices
{
public:
    /// The stand-in record of the obsolete material and of the viewport.
    static constexpr int32_t s_iMaterialRecord = 0x4D41540A;
    static constexpr int32_t s_iViewPortRecord = 0x56500B0B;

    RecordingSettings() : m_pPrevious(detail::SettingsServices::Install(this)) {}
    ~RecordingSettings() override { detail::SettingsServices::Install(m_pPrevious); }
    RecordingSettings(const RecordingSettings &) = delete;
    RecordingSettings &operator=(const RecordingSettings &) = delete;

    /// Forgets everything recorded and kept; stays installed.
    void Reset()
    {
        m_aBrushes.clear();
        m_aReadBrushes.clear();
        m_aMaterialRecords.clear();
        m_aViewPortRecords.clear();
        m_aCurves.clear();
        m_aResizes.clear();
        m_aSensitivities.clear();
        m_cPlacement = {};
        m_aRecentFiles.clear();
        m_sStyleSheet.clear();
        m_cViewPortSize = {};
        m_iBytesAfterViewPort = -1;
        m_iSoftBrushCreations = 0;
        m_iConfigurationReads = 0;
        m_iConfigurationWrites = 0;
        m_iPlacementsApplied = 0;
        m_bFailWrites = false;
    }

    int BrushCount() const override { return int(m_aBrushes.size()); }
    void WriteBrush(Stream &cStream, int iIndex) override
    {
        if (m_bFailWrites)
            throw new Error(QStringLiteral("brush record failed"), Error::ecGeneral, "RecordingSettings::WriteBrush", __FILE__, __LINE__);
        cStream << m_aBrushes[size_t(iIndex)];
    }
    bool ReadBrush(Stream &cStream) override
    {
        m_aReadBrushes.push_back(cStream.ReadInt());
        return true;
    }
    void CreateSoftBrushes() override { ++m_iSoftBrushCreations; }
    void SerializeBrushConfigurations(Stream &cStream) override
    {
        ++(cStream.IsStoring() ? m_iConfigurationWrites : m_iConfigurationReads);
        int32_t iMarker = 0x42525348;
        cStream == iMarker;
    }

    bool ReadObsoleteMaterial(Stream &cStream) override
    {
        m_aMaterialRecords.push_back(cStream.ReadInt());
        return true;
    }

    detail::WindowPlacement Placement() const override { return m_cPlacement; }
    void ApplyPlacement(const detail::WindowPlacement &cPlacement) override
    {
        m_cPlacement = cPlacement;
        ++m_iPlacementsApplied;
    }
    QStringList RecentFiles() const override { return m_aRecentFiles; }
    QString StyleSheet() const override { return m_sStyleSheet; }

    bool SerializeViewPort(Stream &cStream) override
    {
        if (cStream.IsStoring())
        {
            cStream << s_iViewPortRecord;
            return true;
        }
        m_aViewPortRecords.push_back(cStream.ReadInt());
        // What follows the viewport record: the falloff curves, if the version has them.
        if (auto *pFile = dynamic_cast<XStream *>(&cStream))
            m_iBytesAfterViewPort = int64_t(pFile->RemainingBytes());
        return true;
    }
    QSize ViewPortSize() const override { return m_cViewPortSize; }
    void ResizeViewPort(const QSize &cSize) override { m_aResizes.push_back(cSize); }
    void SetCameraSensitivity(detail::CameraSensitivity eKind, float fValue) override
    {
        m_aSensitivities.emplace_back(eKind, fValue);
    }

    int CurveCount() const override { return int(m_aCurves.size()); }
    void AppendCurve() override { m_aCurves.push_back(-1); }
    void RemoveLastCurve() override { m_aCurves.pop_back(); }
    bool SerializeCurve(Stream &cStream, int iIndex) override
    {
        cStream == m_aCurves[size_t(iIndex)];
        return true;
    }

    std::vector<int32_t> m_aBrushes;
    std::vector<int32_t> m_aReadBrushes;
    std::vector<int32_t> m_aMaterialRecords;
    std::vector<int32_t> m_aViewPortRecords;
    std::vector<int32_t> m_aCurves; ///< each curve's stand-in record; -1 for a new curve
    std::vector<QSize> m_aResizes;
    std::vector<std::pair<detail::CameraSensitivity, float>> m_aSensitivities;
    detail::WindowPlacement m_cPlacement;
    QStringList m_aRecentFiles;
    QString m_sStyleSheet;
    QSize m_cViewPortSize;
    int64_t m_iBytesAfterViewPort = -1;
    int m_iSoftBrushCreations = 0;
    int m_iConfigurationReads = 0;
    int m_iConfigurationWrites = 0;
    int m_iPlacementsApplied = 0;
    bool m_bFailWrites = false;

private:
    detail::SettingsServices *m_pPrevious;
};

} // namespace kalvex::test
