// The stored form of an extraction operation, with every older variant of it.
#include "Mapper.h"
#include "AttributeText.h"

#include "Component.h"
#include "DisplacementMap.h"
#include "NormalMap.h"
#include "Utilizer.h"

#include "Error.h"
#include "Geometry.h"
#include "Stream.h"

#include <QtCore/QCoreApplication>

#include <algorithm>
#include <vector>

namespace kalvex {

namespace {

/// What files older than stream version 378 keep of the normal-map and displacement-map
/// settings, handed to the components once the operation is read.
struct OldMapSettings
{
    // The defaults matter for fields that a given file version does not hold.
    bool m_bNormalEnabled = false;
    QString m_sNormalMask;
    bool m_bSmoothNormals = true;
    bool m_bDisplacementEnabled = false;
    QString m_sDisplacementMask;
    int32_t m_iCoordinateSpace = 1;
    // A negative format makes SetFilter leave the utilizer's filter as it is.
    int32_t m_iNormalFormat = -1;
    int32_t m_iDisplacementFormat = -1;
    // Stored from version 320 on, so older files keep this value.
    bool m_bNormalizeToSearchDistance = true;
};

/// Every entry of a stored node reference takes at least four bytes, whatever the version.
constexpr uint64_t s_iMinimumReferenceBytes = 4;

// Reads one value of the named type and moves the stream past it. The type decides how many bytes
// are taken, so it must match the stored field exactly.
template <class T>
T ReadValue(Stream &cStream)
{
    T tValue{};
    cStream >> tValue;
    return tValue;
}

// Passes over stored bytes that no longer have a use, in pieces of up to eight: 9 bytes are read
// as 8 and then 1. A count of zero reads nothing.
void Skip(Stream &cStream, uint64_t iBytes)
{
    char aBytes[8];
    while (iBytes)
    {
        const uint64_t iChunk = iBytes < sizeof(aBytes) ? iBytes : sizeof(aBytes);
        cStream.Read(aBytes, iChunk);
        iBytes -= iChunk;
    }
}

/// A count read from the stream, checked against the bytes the stream still holds.
uint32_t ReadCount(Stream &cStream)
{
    // A negative number turns into a huge count and so asks for more bytes than a file holds: -1
    // becomes 4294967295 entries, or 17179869180 bytes. The product is formed in 64 bits, as it
    // would wrap around in 32. Checking here keeps a damaged count from driving a large allocation
    // in the callers.
    const auto iCount = uint32_t(cStream.ReadInt());
    cStream.RequireBytes(uint64_t(iCount) * s_iMinimumReferenceBytes);
    return iCount;
}


/// The level a stored level reference names, read through an attribute that belongs to no node.
SubdivisionLevel *ReadLevelReference(Stream &cStream)
{
    // The temporary takes in the reference in the stored layout of a level attribute, so the bytes
    // consumed are the same as for an entry of the source list.
    LevelEntry cTemporary(nullptr, QString());
    cTemporary.Serialize(cStream);
    return cTemporary.Value();
}

// Turns a stored format number into the name of a filter by its place in the list. For the normal
// map's list, 1 selects "16 bit Integer". A number outside the list, or a missing utilizer,
// changes nothing.
void SetFilter(Utilizer *pUtilizer, int iFormat, std::initializer_list<const char *> aFilters)
{
    if (!pUtilizer || iFormat < 0 || size_t(iFormat) >= aFilters.size())
        return;
    pUtilizer->m_sSelectedFilter.SetValue(QString::fromLatin1(*(aFilters.begin() + iFormat)), Attribute::tfSilent);
}

} // namespace

// Stores and loads through one sequence of steps, where the == operator works in both directions.
// The order of the steps is the file format: a field moved, added or dropped without a version
// test shifts everything read after it. Settings from old files are collected in cOld and objects
// due for deletion are kept aside, since both can be dealt with only after later parts of the
// record have been read.
void Mapper::Serialize(Stream &cStream)
{
    const bool bStoring = cStream.IsStoring();
    const int iInfoVersion = cStream.ClassVersion(Info::StaticClass());
    const int iMapperVersion = cStream.ClassVersion(Mapper::StaticClass());
    OldMapSettings cOld;
    std::vector<Utilizer *> aReplacedUtilizers;

    if (cStream.IsOlderThan(300))
        SetName(ReadValue<QString>(cStream));

    if (cStream.IsOlderThan(401))
    {
        // Before version 401 a record held one target without a count and no target mode, so the
        // mode is set to 0.
        SetTargetCount(1);
        m_aTargets.Entry(0)->Serialize(cStream);
        m_iTargetMode.SetValue(0, Attribute::tfSilent);
    }
    else
    {
        uint32_t iCount = m_aTargets.Count();
        if (bStoring)
            cStream << iCount;
        else
        {
            // The count is checked against the remaining bytes before the target list is resized
            // to it.
            iCount = ReadCount(cStream);
            SetTargetCount(int(iCount));
        }
        for (uint32_t i = 0; i < iCount; ++i)
            m_aTargets.Entry(i)->Serialize(cStream);
        cStream == m_iTargetMode;
    }

    // Up to version 317 the two limit surface flags were 32-bit integers stored at separate
    // places, this one here and the other further down. Later versions store them side by side.
    if (cStream.IsOlderThan(318))
        m_bLowLimitSurface.SetValue(ReadValue<int32_t>(cStream) != 0, Attribute::tfSilent);
    if (iInfoVersion < 1)
        Skip(cStream, 1);

    // Sources were stored in three ways: one level before version 209, one geometry up to version
    // 377, and a list from version 354 on. Files from 354 to 377 therefore hold both a geometry
    // and a list; both are read, and a list that is not empty replaces the geometry's level.
    if (cStream.IsOlderThan(209))
    {
        SubdivisionLevel *pLevel = ReadLevelReference(cStream);
        SetSourceCount(1);
        SetSource(0, pLevel);
    }
    else if (cStream.IsOlderThan(378))
    {
        AttributePointer<Geometry> cGeometry(nullptr, QString());
        cGeometry.Serialize(cStream);
        if (const Geometry *pGeometry = cGeometry.Value())
        {
            SetSourceCount(1);
            // The old record named a geometry as a whole; its active level becomes the source.
            SetSource(0, pGeometry->ActiveLevel());
        }
    }

    if (cStream.IsNewerThan(353))
    {
        if (bStoring)
        {
            const uint32_t iCount = m_aSources.Count();
            cStream << iCount;
            for (uint32_t i = 0; i < iCount; ++i)
                m_aSources.Entry(i)->Serialize(cStream);
        }
        else
        {
            const uint32_t iCount = ReadCount(cStream);
            // A count of 0 keeps the single source an older field of the record gave.
            if (iCount != 0 || m_aSources.Count() != 1)
            {
                SetSourceCount(iCount);
                for (uint32_t i = 0; i < iCount; ++i)
                {
                    // Up to version 375 the references are read through a temporary and then
                    // assigned; later the entries read themselves.
                    if (cStream.IsOlderThan(376))
                        SetSource(i, ReadLevelReference(cStream));
                    else
                        m_aSources.Entry(i)->Serialize(cStream);
                }
            }
        }
    }

    if (!cStream.IsOlderThan(300))
    {
        // A field without a use that still has its place in the format: an empty string is
        // written, and what is read is dropped.
        QString sUnused;
        cStream == sUnused;
    }

    if (cStream.IsOlderThan(318))
        m_bHighLimitSurface.SetValue(ReadValue<int32_t>(cStream) != 0, Attribute::tfSilent);
    else
    {
        cStream == m_bLowLimitSurface;
        cStream == m_bHighLimitSurface;
    }
    cStream == m_sReserved;

    // These values belong to components, which are not touched until the whole tree part of the
    // record has been read, so they wait in cOld.
    if (cStream.IsOlderThan(378))
    {
        cOld.m_bNormalEnabled = ReadValue<bool>(cStream);
        cOld.m_sNormalMask = ReadValue<QString>(cStream);
        cOld.m_bSmoothNormals = ReadValue<bool>(cStream);
        cOld.m_bDisplacementEnabled = ReadValue<bool>(cStream);
        cOld.m_sDisplacementMask = ReadValue<QString>(cStream);
    }

    if (iInfoVersion < 1)
    {
        Skip(cStream, 1 + 2 * 4);
        // Both sizes are read even when there is no layout to take them, because the fields that
        // follow depend on the stream's position.
        const auto iWidth = ReadValue<int32_t>(cStream);
        const auto iHeight = ReadValue<int32_t>(cStream);
        Skip(cStream, 4);
        // Maps a square size to the number of the layout's resolution item, 256 being 0 and 8192
        // being 5. A stored 1024 by 1024 matches 256 << 2 and gives "2". Other sizes leave the
        // layout's setting alone.
        for (int i = 0; i < 6; ++i)
            if (iWidth == 256 << i && iHeight == iWidth && m_pLayout)
                m_pLayout->SetAttributeValue(QStringLiteral("resolution"), QStringLiteral("%1").arg(i));
    }

    if (cStream.IsOlderThan(378))
    {
        cOld.m_iCoordinateSpace = ReadValue<int32_t>(cStream);
        cOld.m_iNormalFormat = ReadValue<int32_t>(cStream);
        cOld.m_iDisplacementFormat = ReadValue<int32_t>(cStream);
    }

    // The generator's fields carry no marker of their own, so an operation must have a generator
    // on loading if it had one when it was stored.
    if (cStream.IsOlderThan(127))
        Skip(cStream, 2);
    else if (TangentGenerator *pGenerator = m_pTangentGenerator.Value())
        pGenerator->Serialize(cStream);

    if (iInfoVersion < 1)
    {
        // Read ahead of the test for a locator, so the stream moves on by the same amount with or
        // without one.
        const auto fRange = ReadValue<float>(cStream);
        const auto iCenter = ReadValue<int32_t>(cStream);
        const auto bBothSides = ReadValue<bool>(cStream);
        if (m_pLocator)
        {
            m_pLocator->SetAttributeValue(QStringLiteral("rayrange"), ShortestFloatText(fRange));
            m_pLocator->SetAttributeValue(QStringLiteral("raycenter"), QStringLiteral("%1").arg(iCenter));
            m_pLocator->SetAttributeValue(QStringLiteral("pickbothsides"), BoolText(bBothSides));
        }
    }

    if (!cStream.IsOlderThan(156))
        cStream == m_bSmoothUVs;
    if (!cStream.IsOlderThan(212) && iInfoVersion < 1)
        Skip(cStream, 1);
    // Present in versions 220 to 318.
    if (cStream.IsNewerThan(219) && cStream.IsOlderThan(319))
        Skip(cStream, 4);
    if (cStream.IsNewerThan(221) && iInfoVersion < 1)
        Skip(cStream, 1);
    if (cStream.IsOlderThan(378))
    {
        // Present in versions 223 to 377; the flag after it begins with version 320.
        if (cStream.IsNewerThan(222))
            Skip(cStream, 1);
        if (cStream.IsNewerThan(319))
            cOld.m_bNormalizeToSearchDistance = ReadValue<bool>(cStream);
    }

    if (cStream.IsNewerThan(339))
        TreeNode::Serialize(cStream);

    if (cStream.IsNewerThan(347) && iInfoVersion < 1)
    {
        Skip(cStream, 4);
        // The stored number is translated to the item's text and looked up, so it does not depend
        // on the order of the items in the list. Other numbers, and a text the list lacks, keep
        // the current method.
        const auto iMethod = ReadValue<int32_t>(cStream);
        if (iMethod == 0 || iMethod == 1)
        {
            const QString sItem = iMethod == 0 ? QStringLiteral("Ray Casting") : QStringLiteral("Subdivision");
            for (unsigned i = 0; i < m_iLocateMethod.ItemCount(); ++i)
                if (m_iLocateMethod.Item(i) == sItem)
                {
                    m_iLocateMethod.SetValue(int(i), 0);
                    break;
                }
        }
    }

    // Hands the collected settings to the components the operation already has. A component that
    // is neither kind of map is left unchanged.
    if (cStream.IsOlderThan(378))
        for (Component *pComponent : m_aComponents)
        {
            // The cast also accepts classes derived from NormalMap, whereas the displacement
            // branch below compares the class exactly.
            if (auto *pNormal = dynamic_cast<NormalMap *>(pComponent))
            {
                SetFilter(pComponent->m_pUtilizer, cOld.m_iNormalFormat,
                          {"8 bit", "16 bit Integer", "32 bit Floating Point"});
                if (pComponent->m_pUtilizer)
                    pComponent->m_pUtilizer->m_sFileMask.SetValue(cOld.m_sNormalMask, Attribute::tfSilent);
                pComponent->m_bEnabled.SetValue(cOld.m_bNormalEnabled, Attribute::tfSilent);
                // Members of the component, not attributes: set by name they would be lost.
                pNormal->m_bSmoothNormals = cOld.m_bSmoothNormals;
                pNormal->m_iCoordinateSpace = cOld.m_iCoordinateSpace;
            }
            else if (pComponent->RuntimeClass() == DisplacementMap::StaticClass())
            {
                if (pComponent->m_pUtilizer)
                    pComponent->m_pUtilizer->m_sFileMask.SetValue(cOld.m_sDisplacementMask, Attribute::tfSilent);
                // This list has five entries against the normal map's three, so the same number
                // can mean different filters: 2 is "32 bit Floating Point" there and "16 bit
                // Integer, Black & White" here.
                SetFilter(pComponent->m_pUtilizer, cOld.m_iDisplacementFormat,
                          {"8 bit", "16 bit Integer", "16 bit Integer, Black & White", "32 bit Floating Point",
                           "32 bit Floating Point, Black & White"});
                pComponent->m_bEnabled.SetValue(cOld.m_bDisplacementEnabled, Attribute::tfSilent);
                pComponent->SetAttributeValue(QStringLiteral("normalizetosearchdistance"),
                                              BoolText(cOld.m_bNormalizeToSearchDistance));
            }
        }

    // This variant stores each component as its class name followed by its data, and an empty name
    // ends the list. The data goes into the component of that class the operation already holds.
    if (cStream.IsNewerThan(377) && iMapperVersion < 1)
        for (QString sName = ReadValue<QString>(cStream); !sName.isEmpty(); sName = ReadValue<QString>(cStream))
        {
            Component *pComponent = ComponentByClassName(sName);
            // A component's data carries no length, so an unknown one cannot be skipped.
            if (!pComponent)
                throw new Error(QCoreApplication::translate("Mapper", "Unknown map component %1 in the scene file")
                                    .arg(sName),
                                Error::ecGeneral, "Mapper::Serialize", "plugins/Bakeworks/MapperSerialize", __LINE__);
            // The record names the component's utilizer; the one it replaces is freed once
            // the whole record is read. A record without one keeps the component's own.
            Utilizer *pBefore = pComponent->m_pUtilizer;
            // Reading may overwrite the utilizer pointer, so the previous one has to be remembered
            // beforehand or it could be neither restored nor freed.
            pComponent->Serialize(cStream);
            if (!pComponent->m_pUtilizer)
                pComponent->m_pUtilizer = pBefore;
            else if (pComponent->m_pUtilizer != pBefore)
                aReplacedUtilizers.push_back(pBefore);
        }

    if (iMapperVersion > 0)
    {
        if (bStoring)
        {
            // The components with their count, then the layout, then the locator: the loading
            // branch reads them in this same order.
            cStream << uint32_t(m_aComponents.size());
            for (Component *pComponent : m_aComponents)
                cStream.WritePointer(pComponent);
            cStream.WritePointer(m_pLayout.Value());
            cStream.WritePointer(m_pLocator.Value());
        }
        else
        {
            const uint32_t iCount = ReadCount(cStream);
            std::vector<Component *> aRead;
            aRead.reserve(iCount);
            // A reference that is null or names an object of another class is dropped, so fewer
            // components than the count may remain.
            for (uint32_t i = 0; i < iCount; ++i)
                if (auto *pComponent = dynamic_cast<Component *>(cStream.ReadPointer()))
                    aRead.push_back(pComponent);
            auto *pLayout = dynamic_cast<kalvex::Layout *>(cStream.ReadPointer());
            auto *pLocator = dynamic_cast<Locator *>(cStream.ReadPointer());

            // What the record replaces is freed only once every reference is read: the
            // record may name the very objects this operation holds.
            std::vector<Component *> aReplaced;
            // A component that the record names again is kept; the others are freed further down.
            for (Component *pComponent : m_aComponents)
                if (std::find(aRead.begin(), aRead.end(), pComponent) == aRead.end())
                    aReplaced.push_back(pComponent);
            m_aComponents = std::move(aRead);
            // The old layout is noted only when the record brings a new one. Without one, both
            // pointers are null, the comparison below finds them equal, and the operation keeps
            // the layout it has. The locator is treated the same way.
            kalvex::Layout *pOldLayout = pLayout ? m_pLayout.Value() : nullptr;
            Locator *pOldLocator = pLocator ? m_pLocator.Value() : nullptr;
            if (pLayout)
            {
                // The new part gets its owner before it is put in place.
                pLayout->m_pOwner = this;
                m_pLayout.SetValue(pLayout, 0);
            }
            if (pLocator)
            {
                pLocator->m_pOwner = this;
                m_pLocator.SetValue(pLocator, 0);
            }
            for (Component *pComponent : aReplaced)
                FreeComponent(pComponent);
            // Equal pointers mean that the record named the layout already held, which must then
            // not be deleted.
            if (pOldLayout != pLayout)
                delete pOldLayout;
            if (pOldLocator != pLocator)
                delete pOldLocator;
        }
    }

    // Added with class version 2; older records leave the method as set so far.
    if (iMapperVersion >= 2)
        cStream == m_iLocateMethod;
    // The reading is over, so no later reference can name these utilizers. An entry may be null
    // when the component had none before.
    for (Utilizer *pUtilizer : aReplacedUtilizers)
        delete pUtilizer;
}

} // namespace kalvex
