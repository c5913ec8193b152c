/*
 * Keeps the list of brush entries, builds the default ones with their falloff curves, and reads
 * and writes them as versioned records. Create puts an entry into the list, which then owns it
 * until DeleteAll. CreateFalloffPresets fills the shared curves and then adds the legacy entries,
 * while CreateDefaults adds entries for the operation configurations. Size and strength are each
 * held twice, and m_bScreenSpace selects which of the two the accessors use. Serialize runs the
 * same statements in both directions, so their order is the record format.
 */
#include "brush/Brush.h"

#include "ScriptWriter.h"
#include "BrushConfiguration.h"
#include "BrushOperation.h"
#include "ClassDesc.h"
#include "Error.h"
#include "Kernel.h"
#include "NURBSCurve.h"
#include "Stream.h"
#include "brush/FalloffCurves.h"
#include "objectmodel/ApplicationServices.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFileInfo>

#include <algorithm>
#include <cmath>
#include <utility>

using namespace kalvex;

// One pair for the whole program, used by the entries whose m_bSharedSize is set; the other
// entries keep their own sizes.
float Brush::s_fGlobalSize = 25.0f;
float Brush::s_fGlobalScreenSize = 25.0f;

namespace {

// The control points (distance from the centre, height) of the falloff presets, each the
// single-precision value nearest to the decimal.
constexpr float s_aFalloffPresetPoints[Brush::s_iFalloffPresetCount][4][2] = {
    {{0.0f, 1.0f}, {0.12f, 0.422f}, {0.452f, 0.0f}, {1.0f, 0.0f}},
    {{0.0f, 1.0f}, {0.3f, 0.5f}, {0.6f, 0.2f}, {1.0f, 0.0f}},
    {{0.0f, 1.0f}, {0.5f, 1.0f}, {0.506f, 0.0f}, {1.0f, 0.0f}},
    {{0.0f, 1.0f}, {0.503f, 1.0f}, {0.741f, 0.0f}, {1.0f, 0.0f}},
    {{0.0f, 1.0f}, {0.753f, 1.0f}, {0.709f, 0.0f}, {1.0f, 0.0f}},
    {{0.0f, 1.0f}, {0.547f, 1.0f}, {0.834f, 0.555f}, {1.0f, 0.0f}},
    {{0.0f, 0.5f}, {0.508f, 0.492f}, {0.506f, 0.0f}, {1.0f, 0.0f}},
    {{0.0f, 1.0f}, {0.273f, 1.0f}, {0.772f, 1.0f}, {1.0f, 1.0f}},
};

// The retired settings of old records, read and dropped: version range and byte count.
struct RetiredBlock
{
    int m_iFirst;
    int m_iBytes;
};
// Blocks add up by version: a record of version 349 holds 31 + 6 = 37 of these bytes, one of
// version 501 holds all 42, and one of version 502 none. No block may exceed the 32-byte buffers
// of PassBytes.
constexpr RetiredBlock s_aRetiredBlocks[] = {{337, 31}, {348, 6}, {350, 4}, {353, 1}};
// Records from this version on no longer hold the retired values nor the dropped text.
constexpr int s_iRetiredUntil = 502;
// The most points an old falloff block ever held; a larger count is a corrupt record.
constexpr int32_t s_iMaxLegacyFalloffPoints = 64;

// Whether a record of the stream's version holds a field added in iVersion.
bool Holds(const Stream &cStream, int iVersion)
{
    return !cStream.IsOlderThan(iVersion);
}

bool HoldsRetired(const Stream &cStream, int iVersion)
{
    // The range is half open: for a field added in 337, versions 337 to 501 hold it and 502 does
    // not.
    return Holds(cStream, iVersion) && cStream.IsOlderThan(s_iRetiredUntil);
}

// Reads and drops bytes; writes zeros in their place.
void PassBytes(Stream &cStream, int iBytes)
{
    const char aZeros[32] = {};
    // When an older version is written, the zeros keep the fields that follow at the offsets a
    // reader of that version expects.
    if (cStream.IsStoring())
    {
        cStream.Write(aZeros, uint64_t(iBytes));
        return;
    }
    cStream.RequireBytes(uint64_t(iBytes));
    char aDropped[32];
    cStream.Read(aDropped, uint64_t(iBytes));
}

// The entry's own icon, found relative to the working folder, or the generic one.
QString IconFor(QString sStringID)
{
    // File names carry no spaces: "Soft B" looks for Icons/Brush/SoftB.png. The check runs when
    // the entry is made or read, so an icon file added later is not noticed by an existing entry.
    sStringID.remove(QLatin1Char(' '));
    const QString sIcon = QStringLiteral("Icons/Brush/%1.png").arg(sStringID);
    return QFileInfo::exists(sIcon) ? sIcon : QStringLiteral("Icons/Brush/Generic.png");
}

QString BrushText(const char *pText)
{
    return QCoreApplication::translate("Brush", pText);
}

} // namespace

Brush::Brush(const QString &sStringID, const QString &sDisplayName, int iOperationType, const QString &sKind,
             const QString &sDisplayCategory, int iDirection, const QString &sHelp)
    : Node(sStringID, sDisplayName), m_iOperationType(iOperationType), m_sDisplayCategory(sDisplayCategory),
      m_sKind(sKind), m_sHelp(sHelp), m_iDirection(iDirection),
      m_aStampConfiguration(this, QStringLiteral("stampconfig"))
{
    m_aStampConfiguration.SetName(BrushText("Use Stamp Image"));

    m_sIconFile = IconFor(sStringID);

    m_bSculptEntry = sStringID == QLatin1String("Sculpt");

    // Entries made before the presets take the same shape from the preset table.
    const detail::FalloffCurveList &aPresets = detail::SharedFalloffCurves();
    // The shared curve is copied, not referenced, so changing one entry's falloff leaves the
    // preset and the other entries as they were. The size test also covers a list that is filled
    // only in part.
    if (aPresets.size() > size_t(s_iDefaultFalloffPreset))
        m_pFalloff = std::make_unique<NURBSCurve>(*aPresets[size_t(s_iDefaultFalloffPreset)]);
    else
        m_pFalloff = MakeFalloffPreset(s_iDefaultFalloffPreset);
}

Brush::~Brush() = default;

QList<Brush *> &Brush::List()
{
    // Never destroyed: entries going away at exit would call services already gone.
    static QList<Brush *> *s_pList = new QList<Brush *>;
    return *s_pList;
}

void Brush::DeleteAll()
{
    QList<Brush *> aEntries;
    // The list is emptied before the first entry is deleted, so code that runs during the
    // deletions finds no half-destroyed entries in it. Pointers obtained earlier from ByName,
    // ByType or Create dangle afterwards.
    aEntries.swap(List());
    qDeleteAll(aEntries);
}

Brush *Brush::ByName(const QString &sStringID)
{
    for (Brush *pEntry : List())
        if (pEntry->StringID() == sStringID)
            return pEntry;
    return nullptr;
}

Brush *Brush::ByType(int iOperationType)
{
    // The first match in list order wins, so the position given to Create matters when several
    // entries share a type, as those made by CreateDefaults do.
    for (Brush *pEntry : List())
        if (pEntry->m_iOperationType == iOperationType && !pEntry->m_bTypeLookupExcluded)
            return pEntry;
    return nullptr;
}

Brush *Brush::Create(int iIndex, const QString &sStringID, const QString &sDisplayName, const QString &sHelp,
                     int iOperationType, const QString &sKind, const QString &sDisplayCategory, int iDirection,
                     float fSize, float fStrength, bool bFlag, bool bStrengthEnabled, bool bAffectsAllLayers,
                     bool bPatchesAtRelease)
{
    try
    {
        auto pEntry = std::make_unique<Brush>(sStringID, sDisplayName, iOperationType, sKind, sDisplayCategory,
                                              iDirection, sHelp);
        // The screen-space value starts equal to the plain one; the two part as soon as SetSize or
        // SetStrength changes one of them.
        pEntry->m_fSize = pEntry->m_fScreenSize = fSize;
        pEntry->m_fStrength = pEntry->m_fScreenStrength = fStrength;
        pEntry->m_bFlag = bFlag;
        pEntry->m_bStrengthEnabled = bStrengthEnabled;
        // The parameter and the field have opposite senses: true for bAffectsAllLayers stores
        // false.
        pEntry->m_bNotAllLayers = !bAffectsAllLayers;
        pEntry->m_bPatchesAtRelease = bPatchesAtRelease;
        // A duplicate name gives null, and the unique_ptr destroys the new entry on the way out.
        // Callers therefore have to test the result before they use it.
        if (ByName(sStringID))
            return nullptr;
        QList<Brush *> &aList = List();
        // An index outside 0 to size appends. With three entries, 3 inserts at the end, while 4
        // and -1 append, so the outcome is the same.
        if (iIndex < 0 || iIndex > aList.size())
            aList.append(pEntry.get());
        else
            aList.insert(iIndex, pEntry.get());
        // Ownership passes to the list here, after the insertion; until then the unique_ptr frees
        // the entry if anything throws.
        return pEntry.release();
    }
    catch (Error *pError)
    {
        // Only running out of memory is turned into a null result. Other errors travel on to the
        // caller and must not be discarded here, because the same object is rethrown.
        if (pError->Code() != Error::ecOutOfMemory)
            throw;
        pError->Discard();
        return nullptr;
    }
}

std::unique_ptr<NURBSCurve> Brush::MakeFalloffPreset(int iPreset)
{
    auto pCurve = std::make_unique<NURBSCurve>(3, false);
    // An index outside the table gives a curve without control points, not null, so the result can
    // be dereferenced in either case.
    if (iPreset < 0 || iPreset >= s_iFalloffPresetCount)
        return pCurve;
    for (const auto &aPoint : s_aFalloffPresetPoints[iPreset])
        pCurve->AddCP(Vector(aPoint[0], aPoint[1], 0.0f), -1);
    return pCurve;
}

void Brush::CreateFalloffPresets()
{
    detail::FalloffCurveList &aPresets = detail::SharedFalloffCurves();
    // The presets are appended in table order, so that an index into the shared list means the
    // same shape as in MakeFalloffPreset. That holds only if the list was empty before: a second
    // call would append a second set.
    for (int i = 0; i < s_iFalloffPresetCount; ++i)
        aPresets.push_back(MakeFalloffPreset(i));
    // Comes after the loop so that the constructor finds the shared presets and copies its default
    // falloff from them.
    CreateLegacyEntries();
}

void Brush::CreateDefaults()
{
    for (unsigned i = 0; i < BrushOperation::ConfigurationCount(); ++i)
    {
        const BrushConfiguration *pConfiguration = BrushOperation::Configuration(i);
        // The configuration number doubles as the list position. If legacy entries are already
        // listed, number 0 goes in at 0 and number 1 at 1, which pushes Soft, Soft B and Scratch
        // back behind the defaults as long as no name is skipped.
        Brush *pEntry = Create(int(i), pConfiguration->Name(), pConfiguration->DisplayName(), pConfiguration->ToolTip(),
                               s_iClassBrushType, pConfiguration->Category(), pConfiguration->DisplayCategory(), 1, 10.0f,
                               25.0f, true, true, true, false);
        // A configuration of a name already listed has its entry.
        if (!pEntry)
            continue;
        // Create knows nothing of the operation class, so it is set afterwards. Serialize stores
        // this link by class name.
        pEntry->m_pBrushClass = pConfiguration->OperationClass();
        pEntry->m_sConfigurationName = pConfiguration->Name();
    }
}

void Brush::CreateLegacyEntries()
{
    // Outside this mode no legacy entry is made, and looking one up by name gives null unless
    // something else created it.
    if (!detail::ApplicationServices::Current().IsModeOn(detail::RunMode::SoftBrush))
        return;
    const QString sSculpting = QStringLiteral("sculpting");
    const QString sPullPush = BrushText("Standard pull/push brush");
    // The indexes 0, 1 and 2 put these three at the head of the list in this order, ahead of
    // entries that are already there.
    if (Brush *pSoft = Create(0, QStringLiteral("Soft"), BrushText("Soft"), sPullPush, 1, sSculpting, sSculpting, 1, 25.0f,
                              15.0f, true, true, false, false))
        pSoft->m_iSizeBias = 0;
    if (Brush *pSoftB = Create(1, QStringLiteral("Soft B"), BrushText("Soft B"), sPullPush, 1, sSculpting, sSculpting, 1,
                               25.0f, 30.0f, true, true, false, false))
    {
        pSoftB->m_bPreventOverlap = true;
        pSoftB->m_iSizeBias = 0;
    }
    if (Brush *pScratch = Create(2, QStringLiteral("Scratch"), BrushText("Scratch"),
                                 BrushText("Same as soft brush, but its drawing speed independent"), 7, sSculpting,
                                 sSculpting, 1, 25.0f, 3.0f, false, true, false, false))
        pScratch->m_iSizeBias = 0;
}

// Copies field by field, so a new field has to be added here by hand if copies are to carry it.
// The operation type, the brush class and the stamp configuration stay those of the target.
void Brush::CopyFrom(const Brush &cOther)
{
    m_fSize = cOther.m_fSize;
    m_fStrength = cOther.m_fStrength;
    m_fScreenSize = cOther.m_fScreenSize;
    m_fScreenStrength = cOther.m_fScreenStrength;
    m_fMaxSize = cOther.m_fMaxSize;
    m_fMaxStrength = cOther.m_fMaxStrength;
    m_bScreenSpace = cOther.m_bScreenSpace;
    m_bCurvedStroke = cOther.m_bCurvedStroke;
    m_bOrientToSurface = cOther.m_bOrientToSurface;
    m_bProjectThrough = cOther.m_bProjectThrough;
    m_iSizeBias = cOther.m_iSizeBias;
    m_iStrengthBias = cOther.m_iStrengthBias;
    m_bJoinDabs = cOther.m_bJoinDabs;
    m_bPressureControlsSize = cOther.m_bPressureControlsSize;
    m_bPressureControlsStrength = cOther.m_bPressureControlsStrength;
    m_bTypeLookupExcluded = cOther.m_bTypeLookupExcluded;
    m_sKind = cOther.m_sKind;
    // The target takes over the source's ID without the duplicate check that Create makes. If both
    // are listed, ByName finds whichever comes first.
    SetStringID(cOther.StringID());
    *m_pFalloff = *cOther.m_pFalloff;
    m_iNumber = cOther.m_iNumber;
    m_bNotAllLayers = cOther.m_bNotAllLayers;
    m_bFlag = cOther.m_bFlag;
    m_bStrengthEnabled = cOther.m_bStrengthEnabled;
    m_bPatchesAtRelease = cOther.m_bPatchesAtRelease;
    m_bStampOption = cOther.m_bStampOption;
    m_sSecondText = cOther.m_sSecondText;
    m_iIndex = cOther.m_iIndex;
    m_bPreventOverlap = cOther.m_bPreventOverlap;
    m_iRadiusPercentage = cOther.m_iRadiusPercentage;
    m_bSharedSize = cOther.m_bSharedSize;
    m_bSculptEntry = cOther.m_bSculptEntry;
    m_sIconFile = cOther.m_sIconFile;
    m_fFlattenOffset = cOther.m_fFlattenOffset;
    m_fStrokeQuality = cOther.m_fStrokeQuality;
    m_bLazyMouse = cOther.m_bLazyMouse;
    m_fLazyMouseDistance = cOther.m_fLazyMouseDistance;
    m_bFastBuildUp = cOther.m_bFastBuildUp;
    m_fFastBuildUpRate = cOther.m_fFastBuildUpRate;
    m_iDirection = cOther.m_iDirection;
    m_fBlurRadius = cOther.m_fBlurRadius;
}

float Brush::Size() const
{
    // Sharing covers the size only; Strength has no global counterpart and reads the entry's own
    // value even when this flag is set.
    if (m_bSharedSize)
        return m_bScreenSpace ? s_fGlobalScreenSize : s_fGlobalSize;
    return m_bScreenSpace ? m_fScreenSize : m_fSize;
}

void Brush::SetSize(float fSize)
{
    // Only the value of the current mode changes: with 25 in both, setting 40 in screen space
    // leaves the other at 25, and it shows again when the mode is switched back.
    if (m_bSharedSize)
        (m_bScreenSpace ? s_fGlobalScreenSize : s_fGlobalSize) = fSize;
    else
        (m_bScreenSpace ? m_fScreenSize : m_fSize) = fSize;
}

float Brush::Strength() const
{
    return m_bScreenSpace ? m_fScreenStrength : m_fStrength;
}

void Brush::SetStrength(float fStrength)
{
    (m_bScreenSpace ? m_fScreenStrength : m_fStrength) = fStrength;
}

void Brush::SetBlurRadius(float fRadius)
{
    // Clamped before the comparison, so that a request out of range is measured by what would be
    // stored: 150 becomes 100, and a second 150 then changes nothing.
    fRadius = std::clamp(fRadius, 1.0f, 100.0f);
    // Steps of 0.25 or less are ignored, so going from 10 to 10.2 neither stores nor scripts
    // anything. The negated comparison also turns away NaN, which passes through the clamp
    // unchanged.
    if (m_iMode != 6 || !(std::fabs(m_fBlurRadius - fRadius) > 0.25f))
        return;
    m_fBlurRadius = fRadius;
    ScriptWriter::SetBlurRadius(fRadius);
}

QString Brush::IconFile() const
{
    // Without an icon of its own the entry falls back to one for its kind: "sculpting" gives
    // Icons/tool_sculpting.png.
    return m_sIconFile.isEmpty() ? QStringLiteral("Icons/tool_%1.png").arg(m_sKind) : m_sIconFile;
}

void Brush::SetStampImage(bool bUse, const QString &sFileName)
{
    // Works on a copy and sets it back whole, so that the enabled state and the file name change
    // in one step. An empty name keeps the earlier file, which lets a caller switch the image off
    // and on again without naming it.
    StampConfiguration cConfiguration = m_aStampConfiguration.Value();
    cConfiguration.m_bEnabled = bUse;
    if (!sFileName.isEmpty())
        cConfiguration.m_sFileName = sFileName;
    m_aStampConfiguration.SetValue(cConfiguration, 0);
}

void Brush::SerializeLegacyFalloff(Stream &cStream)
{
    // Versions 57 to 134 kept an older falloff form: a point count, then 8 points (n from 118
    // on) of six 4-byte values (seven from 118 on). Nothing of it is kept.
    const bool bCounted = Holds(cStream, 118);
    int32_t iPoints = 0;
    if (cStream.IsStoring())
    {
        cStream << iPoints;
        // Before 118 the 48 values follow whatever the count says, so 4 + 192 bytes are written.
        // From 118 on, a count of 0 is already a complete block.
        if (!bCounted)
            for (int i = 0; i < 8 * 6; ++i)
                cStream << 0.0f;
        return;
    }
    cStream.RequireBytes(4);
    cStream >> iPoints;
    // The count is checked before it sizes anything: at the limit of 64 it gives 448 values or
    // 1,792 bytes, and a negative one would turn into a huge unsigned length.
    if (bCounted && (iPoints < 0 || iPoints > s_iMaxLegacyFalloffPoints))
        cStream.ReportCorruption();
    // A record of version 120 with 5 points holds 35 values, 140 bytes. The count of a record
    // before 118 is read but not used, since its block has a fixed size.
    const int iValues = bCounted ? iPoints * 7 : 8 * 6;
    cStream.RequireBytes(uint64_t(iValues) * 4);
    for (int i = 0; i < iValues; ++i)
    {
        float fDropped = 0.0f;
        cStream >> fDropped;
    }
}

void Brush::Serialize(Stream &cStream)
{
    const bool bStoring = cStream.IsStoring();
    // Plain reads past the end give nothing: each group of fixed fields first checks that the
    // stream still holds it, so that a cut record is reported, never half taken.
    const auto Need = [&](uint64_t iBytes) {
        // Skipped when storing, where there is no input to run short. The byte counts passed in
        // have to match the fields that follow: four 4-byte values and three flags make 19 here.
        if (!bStoring)
            cStream.RequireBytes(iBytes);
    };
    Need(4 * 4 + 3);
    cStream == m_fSize;
    cStream == m_fStrength;
    cStream == m_fScreenSize;
    cStream == m_fScreenStrength;
    cStream == m_bScreenSpace;
    cStream == m_bPressureControlsSize;
    cStream == m_bPressureControlsStrength;
    if (Holds(cStream, 14))
    {
        Need(3 + 4);
        cStream == m_bCurvedStroke;
        cStream == m_bOrientToSurface;
        cStream == m_bProjectThrough;
        cStream == m_iSizeBias;
    }
    if (Holds(cStream, 15))
    {
        Need(1);
        cStream == m_bJoinDabs;
    }
    if (Holds(cStream, 21))
    {
        Need(4 + 4);
        // The global sizes travel in each entry's record, so reading an entry replaces them for
        // all entries with a shared size, and the last record read decides.
        cStream == s_fGlobalSize;
        cStream == s_fGlobalScreenSize;
    }
    if (Holds(cStream, 22))
    {
        // A temporary is needed because the ID is reached through StringID and SetStringID and
        // can't be bound to the stream directly.
        QString sStringID = bStoring ? StringID() : QString();
        cStream == sStringID;
        cStream == m_sKind;
        if (!bStoring)
        {
            // The icon is not stored; a read entry finds its own, as a new one does.
            SetStringID(sStringID);
            m_sIconFile = IconFor(sStringID);
        }
        Need(4);
        cStream == m_iOperationType;
    }
    if (Holds(cStream, 45))
    {
        Need(1);
        cStream == m_bInverted;
    }
    if (Holds(cStream, 53))
    {
        Need(4 * 4);
        cStream == m_fMaxSize;
        cStream == m_fMaxStrength;
        cStream == m_fFirstValue;
        cStream == m_fSecondValue;
    }
    if (Holds(cStream, 56))
    {
        Need(1);
        cStream == m_bTypeLookupExcluded;
    }
    if (HoldsRetired(cStream, 57))
    {
        QString sDropped;
        cStream == sDropped;
    }
    if (Holds(cStream, 135))
        m_pFalloff->Serialize(cStream);
    else if (Holds(cStream, 57))
        SerializeLegacyFalloff(cStream);
    // Fixed fields of 4 and 1 bytes from here to the retired blocks, by the version that
    // added them.
    const std::pair<int, int> aTail[] = {{71, 4}, {73, 4}, {86, 1}, {88, 4}, {94, 2}, {120, 1}, {125, 2}, {151, 5}, {324, 1}};
    uint64_t iTailBytes = 0;
    for (const auto &[iVersion, iBytes] : aTail)
        if (Holds(cStream, iVersion))
            iTailBytes += uint64_t(iBytes);
    Need(iTailBytes);
    if (Holds(cStream, 71))
        cStream == m_iStrengthBias;
    if (Holds(cStream, 73))
        cStream == m_iDirection;
    if (Holds(cStream, 86))
        cStream == m_bNotAllLayers;
    if (Holds(cStream, 88))
        cStream == m_iNumber;
    if (Holds(cStream, 94))
    {
        cStream == m_bFlag;
        cStream == m_bStrengthEnabled;
    }
    if (Holds(cStream, 120))
        cStream == m_bSharedSize;
    if (Holds(cStream, 125))
    {
        cStream == m_bStampOption;
        cStream == m_bPatchesAtRelease;
    }
    if (Holds(cStream, 151))
    {
        cStream == m_bPreventOverlap;
        cStream == m_iRadiusPercentage;
    }
    if (Holds(cStream, 324))
        cStream == m_bSculptEntry;
    // The table is in ascending version order, which is also the order of the blocks in the
    // record; reordering it would drop the wrong bytes for records that hold only some of them.
    for (const RetiredBlock &cBlock : s_aRetiredBlocks)
        if (HoldsRetired(cStream, cBlock.m_iFirst))
            PassBytes(cStream, cBlock.m_iBytes);
    // Strictly newer, so 359 is the first version with the class name. An entry without a class
    // stores an empty name, which reads back as null.
    if (cStream.IsNewerThan(358))
    {
        QString sClassName = bStoring && m_pBrushClass ? m_pBrushClass->Name() : QString();
        cStream == sClassName;
        if (!bStoring)
            m_pBrushClass = sClassName.isEmpty() ? nullptr : ClassDesc::ByName(sClassName);
        int32_t iReserved = 0;
        Need(4);
        cStream == iReserved;
    }
    Need(4);
    cStream == m_fBlurRadius;

    // Entries called "Move" in records before 219 are given the kind "deform" whatever they
    // stored. This has to follow the reading of the ID and the kind, or the stored kind would
    // overwrite it.
    if (!bStoring && cStream.IsOlderThan(219) && StringID() == QLatin1String("Move"))
        m_sKind = QStringLiteral("deform");
}
