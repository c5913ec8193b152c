/*
 * Carries the view's display switches to and from a stream, with a ViewSettingsRecord as
 * go-between. SettingsRecord and ApplySettingsRecord copy the same ten switches in opposite
 * directions, so a new switch has to be added to both or it is lost on the way.
 */
#include "render/SceneView.h"

#include "Kernel.h"

namespace kalvex {

ViewSettingsRecord SceneView::SettingsRecord() const
{
    ViewSettingsRecord cRecord;
    cRecord.m_bShowGrid = m_bShowGrid;
    cRecord.m_bGradientBackground = m_bGradientBackground;
    cRecord.m_bReserved1 = m_bReserved1;
    cRecord.m_bLight = m_bLight;
    cRecord.m_bSmoothShading = m_bSmoothShading;
    cRecord.m_bShowGeometry = m_bShowGeometry;
    cRecord.m_bShowCube = m_bShowCube;
    cRecord.m_bReserved2 = m_bReserved2;
    cRecord.m_bSelectionHighlight = m_bSelectionHighlight;
    cRecord.m_bShowCurves = m_bShowCurves;
    return cRecord;
}

void SceneView::ApplySettingsRecord(const ViewSettingsRecord &cRecord)
{
    m_bShowGrid = cRecord.m_bShowGrid;
    m_bGradientBackground = cRecord.m_bGradientBackground;
    m_bReserved1 = cRecord.m_bReserved1;
    m_bLight = cRecord.m_bLight;
    m_bSmoothShading = cRecord.m_bSmoothShading;
    m_bShowGeometry = cRecord.m_bShowGeometry;
    m_bShowCube = cRecord.m_bShowCube;
    m_bReserved2 = cRecord.m_bReserved2;
    m_bSelectionHighlight = cRecord.m_bSelectionHighlight;
    m_bShowCurves = cRecord.m_bShowCurves;
}

void SceneView::Serialize(Stream &cStream)
{
    // The record starts from the view's present values, so a field that SerializeViewSettings
    // leaves alone keeps its value when the record is applied back.
    ViewSettingsRecord cRecord = SettingsRecord();
    SerializeViewSettings(cStream, cRecord, Kernel()->Preferences());
    ApplySettingsRecord(cRecord);
}

} // namespace kalvex
