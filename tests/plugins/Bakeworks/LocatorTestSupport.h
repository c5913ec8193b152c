#pragma once
// What the locator tests share: an extraction whose lists the test fills, the message of the
// error a preparation raises, and a stream that claims class version 0 for one class.

#include "Bakeworks/Locator.h"
#include "Bakeworks/Mapper.h"

#include "Error.h"
#include "objectmodel/MemoryStream.h"

#include <string>
#include <vector>

namespace kalvex::test {

/// An extraction that answers its lists from the test: one target per container.
class ListedExtraction : public Mapper
{
public:
    int TargetContainerCount() const override { return int(m_aTargetLevels.size()); }
    int TargetMeshCountInContainer(int) const override { return 1; }
    SubdivisionLevel *TargetMesh(int iContainer, int) const override { return m_aTargetLevels[size_t(iContainer)]; }
    int CurrentContainer() const override { return m_iCurrent; }
    unsigned SourceCount() const override { return unsigned(m_aSourceLevels.size()); }
    SubdivisionLevel *Source(unsigned iIndex) const override { return m_aSourceLevels[iIndex]; }
    int ComponentCount() const override { return int(m_aListed.size()); }
    Component *ComponentByIndex(int iIndex) const override { return m_aListed[size_t(iIndex)]; }

    std::vector<SubdivisionLevel *> m_aTargetLevels, m_aSourceLevels;
    std::vector<Component *> m_aListed;
    int m_iCurrent = 0;
};

/// The message of the error the Prepare of a locator or component raises, or "" when it
/// raises none.
template <class T>
std::string PrepareMessage(T &cPrepared)
{
    try
    {
        cPrepared.Prepare();
    }
    catch (Error *pError)
    {
        const std::string sMessage = pError->Message().toStdString();
        pError->Discard();
        return sMessage;
    }
    return {};
}

/// A memory stream that claims class version 0 for class C.
template <class C>
class VersionZeroStream : public detail::MemoryStream
{
public:
    int ClassVersion(const ClassDesc *pClass) const override
    {
        return pClass == C::StaticClass() ? 0 : MemoryStream::ClassVersion(pClass);
    }
};

} // namespace kalvex::test
