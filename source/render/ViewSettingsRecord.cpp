/*
 * Streams a view's display switches through one code path for both storing and loading, as the
 * stream's == operator works in the stream's own direction. The order and width of the fields are
 * the file format: moving or dropping one would shift everything after it. Version tests decide
 * which fields are present.
 */
#include "render/ViewSettingsRecord.h"

#include "Preferences.h"
#include "Stream.h"
#include "objectmodel/XStream.h"

#include <cstdint>

namespace kalvex {

namespace {

void SerializeSwitch(Stream &cStream, bool &bValue)
{
    // The byte is demanded before the read, so a record that ends early is reported before bValue
    // is touched.
    if (!cStream.IsStoring())
        cStream.RequireBytes(1);
    cStream == bValue;
}

/// A byte that is written as 0 and read into nothing.
void SkipByte(Stream &cStream)
{
    uint8_t iByte = 0;
    if (!cStream.IsStoring())
        cStream.RequireBytes(1);
    cStream == iByte;
}

bool IsMerging(const Stream &cStream)
{
    const auto *pFileStream = dynamic_cast<const XStream *>(&cStream);
    // Only an XStream carries the merge flag; another kind of stream counts as not merging.
    return pFileStream && pFileStream->m_bMerging;
}

} // namespace

void SerializeViewSettings(Stream &cStream, ViewSettingsRecord &cRecord, Preferences *pPreferences)
{
    const bool bStoring = cStream.IsStoring();
    if (!bStoring && IsMerging(cStream))
    {
        // The open scene keeps its own grid and background.
        bool bGrid = false;
        bool bGradient = false;
        // The two bytes still have to be consumed, into locals that are then dropped, or the
        // following fields would be misread.
        SerializeSwitch(cStream, bGrid);
        SerializeSwitch(cStream, bGradient);
    }
    else
    {
        SerializeSwitch(cStream, cRecord.m_bShowGrid);
        SerializeSwitch(cStream, cRecord.m_bGradientBackground);
    }
    SkipByte(cStream);
    SerializeSwitch(cStream, cRecord.m_bReserved1);
    if (cStream.IsOlderThan(306))
    {
        // Storing for version 305 or earlier writes the current preference, or false when there
        // are no preferences.
        bool bCull = pPreferences ? pPreferences->cull.Value() : false;
        SerializeSwitch(cStream, bCull);
        if (!bStoring && pPreferences)
            pPreferences->cull = bCull;
    }
    SerializeSwitch(cStream, cRecord.m_bLight);
    SerializeSwitch(cStream, cRecord.m_bSmoothShading);
    SerializeSwitch(cStream, cRecord.m_bShowGeometry);
    SerializeSwitch(cStream, cRecord.m_bShowCube);
    if (!cStream.IsOlderThan(23))
        SerializeSwitch(cStream, cRecord.m_bReserved2);
    // Versions 59 to 313 hold a byte here that has no counterpart in the record.
    if (!cStream.IsOlderThan(59) && cStream.IsOlderThan(314))
        SkipByte(cStream);
    if (!cStream.IsOlderThan(80))
        SerializeSwitch(cStream, cRecord.m_bSelectionHighlight);
    if (!cStream.IsOlderThan(122) && cStream.IsOlderThan(307))
    {
        bool bWireOnShaded = pPreferences ? pPreferences->wireonshaded.Value() : false;
        // The fixed-width type keeps this field at four bytes, whatever the size of int.
        int32_t iWireLevel = pPreferences ? pPreferences->wirelevel.Value() : 0;
        SerializeSwitch(cStream, bWireOnShaded);
        if (!bStoring)
            cStream.RequireBytes(4);
        cStream == iWireLevel;
        if (!bStoring && pPreferences)
        {
            pPreferences->wireonshaded = bWireOnShaded;
            pPreferences->wirelevel = int(iWireLevel);
        }
    }
    // When an older file lacks a field, the record keeps the value the caller gave it.
    if (!cStream.IsOlderThan(154))
        SerializeSwitch(cStream, cRecord.m_bShowCurves);
}

} // namespace kalvex
