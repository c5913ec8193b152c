#pragma once
// Tool entry records of every layout, laid out byte by byte from the record's field table,
// written out here a second time on purpose: the reader is checked against an independent
// transcription. The falloff curve inside a record is the curve's own record, written by the
// curve at the record's version. The files in tests/brush/data were made with it and seed
// the fuzz corpus of the record.

#include "NURBSCurve.h"
#include "brush/Brush.h"
#include "objectmodel/MemoryStream.h"
#include "objectmodel/StreamFixtures.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <cstdint>

namespace kalvex::test {

/// The versions of the checked-in record files: every version that adds, retires or changes
/// a field of the record, and the current one.
constexpr int s_aBrushRecordVersions[] = {13, 14, 22, 57, 118, 135, 218, 219, 358, 359, 505};

/// The preset whose shape the falloff of a fixture record has.
constexpr int s_iFixtureFalloffPreset = 5;

/// A memory stream that stores as an older version, with no class table: what a node writes
/// into it is the record of a file of that version.
class VersionedMemoryStream : public detail::MemoryStream
{
public:
    explicit VersionedMemoryStream(int iVersion) : m_iVersion(iVersion) {}
    bool IsOlderThan(int iVersion) const override { return m_iVersion < iVersion; }
    bool IsNewerThan(int iVersion) const override { return m_iVersion > iVersion; }
    int ClassVersion(const ClassDesc *) const override { return -1; }
    int Version() const override { return m_iVersion; }
    /// Only null references: before 503 an empty class name and −1, from 503 on −1.
    void WritePointer(Node *) override
    {
        if (m_iVersion < 503)
            *this << QString();
        *this << int32_t(-1);
    }

private:
    int m_iVersion;
};

/// The falloff curve record of the fixtures at the version.
inline QByteArray FixtureCurveBytes(int iVersion)
{
    VersionedMemoryStream cStream(iVersion);
    Brush::MakeFalloffPreset(s_iFixtureFalloffPreset)->Serialize(cStream);
    return cStream.Bytes();
}

/// The record of version iVersion with the fixture values (see `ApplyFixtureValues`) and the
/// given falloff record (used from version 135 on).
inline QByteArray BrushRecordData(int iVersion, const QByteArray &aCurve)
{
    ByteWriter cOut;
    const auto Since = [&](int iAdded) { return iVersion >= iAdded; };
    const auto Retired = [&](int iAdded) { return iVersion >= iAdded && iVersion < 502; };
    cOut.F32(31).F32(32).F32(33).F32(34);        // size, strength, screen size, screen strength
    cOut.U8(1).U8(0).U8(0);                      // screen space, pressure size, pressure strength
    if (Since(14))
        cOut.U8(1).U8(1).U8(1).I32(41);          // curved, orient, project through; size bias
    if (Since(15))
        cOut.U8(0);                              // join dabs
    if (Since(21))
        cOut.F32(51).F32(52);                    // global size, global screen size
    if (Since(22))
        cOut.Text(QStringLiteral("Move")).Text(QStringLiteral("sculpting")).I32(7); // id, kind, type
    if (Since(45))
        cOut.U8(1);                              // inverted
    if (Since(53))
        cOut.F32(61).F32(62).F32(63).F32(64);    // maxima, the two unnamed values
    if (Since(56))
        cOut.U8(1);                              // type lookup excluded
    if (Retired(57))
        cOut.Text(QStringLiteral("retired"));
    if (Since(135))
        cOut.Bytes(aCurve);
    else if (Since(118))
    {
        cOut.I32(3);                             // three points of seven values
        for (int i = 0; i < 3 * 7; ++i)
            cOut.F32(float(i));
    }
    else if (Since(57))
    {
        cOut.I32(1000);                          // a count not used: always eight points of six
        for (int i = 0; i < 8 * 6; ++i)
            cOut.F32(float(i));
    }
    if (Since(71))
        cOut.I32(71);                            // strength bias
    if (Since(73))
        cOut.I32(73);                            // direction
    if (Since(86))
        cOut.U8(1);                              // not all layers
    if (Since(88))
        cOut.I32(88);                            // unnamed number
    if (Since(94))
        cOut.U8(1).U8(0);                        // unnamed flag, strength enabled
    if (Since(120))
        cOut.U8(0);                              // shared size
    if (Since(125))
        cOut.U8(1).U8(1);                        // stamp option, patches at release
    if (Since(151))
        cOut.U8(1).I32(51);                      // prevent overlap, radius percentage
    if (Since(324))
        cOut.U8(1);                              // sculpt entry
    if (Retired(337))
        cOut.Bytes(QByteArray(31, '\x5A'));
    if (Retired(348))
        cOut.Bytes(QByteArray(6, '\x5A'));
    if (Retired(350))
        cOut.Bytes(QByteArray(4, '\x5A'));
    if (Retired(353))
        cOut.Bytes(QByteArray(1, '\x5A'));
    if (iVersion > 358)
        cOut.Text(QStringLiteral("Stamp")).I32(0); // brush class name, reserved
    cOut.F32(12.5f);                             // blur radius
    return cOut.Data();
}

/// The whole stream file of the fixture record of that version.
inline QByteArray BrushRecordFile(int iVersion)
{
    Fixture cFile;
    cFile.m_iVersion = iVersion;
    cFile.m_aOwnerData = BrushRecordData(iVersion, FixtureCurveBytes(iVersion));
    return cFile.Build();
}

/// Gives an entry the values of the fixture records.
inline void ApplyFixtureValues(Brush &cEntry)
{
    cEntry.m_fSize = 31;
    cEntry.m_fStrength = 32;
    cEntry.m_fScreenSize = 33;
    cEntry.m_fScreenStrength = 34;
    cEntry.m_bScreenSpace = true;
    cEntry.m_bPressureControlsSize = cEntry.m_bPressureControlsStrength = false;
    cEntry.m_bCurvedStroke = cEntry.m_bOrientToSurface = cEntry.m_bProjectThrough = true;
    cEntry.m_iSizeBias = 41;
    cEntry.m_bJoinDabs = false;
    Brush::s_fGlobalSize = 51;
    Brush::s_fGlobalScreenSize = 52;
    cEntry.SetStringID(QStringLiteral("Move"));
    cEntry.m_sKind = QStringLiteral("sculpting");
    cEntry.m_iOperationType = 7;
    cEntry.m_bInverted = true;
    cEntry.m_fMaxSize = 61;
    cEntry.m_fMaxStrength = 62;
    cEntry.m_fFirstValue = 63;
    cEntry.m_fSecondValue = 64;
    cEntry.m_bTypeLookupExcluded = true;
    cEntry.Falloff() = *Brush::MakeFalloffPreset(s_iFixtureFalloffPreset);
    cEntry.m_iStrengthBias = 71;
    cEntry.m_iDirection = 73;
    cEntry.m_bNotAllLayers = true;
    cEntry.m_iNumber = 88;
    cEntry.m_bFlag = true;
    cEntry.m_bStrengthEnabled = false;
    cEntry.m_bSharedSize = false;
    cEntry.m_bStampOption = cEntry.m_bPatchesAtRelease = true;
    cEntry.m_bPreventOverlap = true;
    cEntry.m_iRadiusPercentage = 51;
    cEntry.m_bSculptEntry = true;
    cEntry.m_pBrushClass = ClassDesc::ByName(QStringLiteral("Stamp"));
    cEntry.m_fBlurRadius = 12.5f;
}

} // namespace kalvex::test
