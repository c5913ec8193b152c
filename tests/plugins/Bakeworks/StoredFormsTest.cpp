/*
 * Fixes the bytes that Component, Layout, Locator and Utilizer exchange with a stream. Each layout
 * check serializes an object into one memory stream, writes the expected fields by hand into a
 * second, and compares the two byte arrays. A stream is then reopened for reading and loaded into
 * a fresh object, which must hold the same links. Field order and width are therefore part of what
 * is tested, and a change to either has to be made in the expected stream too.
 */
#include "Bakeworks/Component.h"
#include "Bakeworks/Layout.h"
#include "Bakeworks/Locator.h"
#include "Bakeworks/Mapper.h"
#include "Bakeworks/Utilizer.h"

#include "objectmodel/MemoryStream.h"

#include <gtest/gtest.h>

using namespace kalvex;

namespace {

/// A memory stream that claims an older class version for `Component`.
class OlderComponentStream : public detail::MemoryStream
{
public:
    int ClassVersion(const ClassDesc *pClass) const override
    {
        // Every other class keeps its real version, so only the version branch in Component's own
        // part is switched.
        return pClass == Component::StaticClass() ? 0 : MemoryStream::ClassVersion(pClass);
    }
};

/// The node part of a fresh node: empty identifier, empty display name, no added attributes.
void WriteFreshNode(Stream &cStream)
{
    // The two-way operator == takes a named string here; its result is dropped, so nothing is
    // compared.
    QString sEmpty;
    cStream == sEmpty;
    cStream == sEmpty;
    cStream << int32_t(0);
}

} // namespace

TEST(StoredForms, AComponentStoresEnabledThenItsThreeLinksFromVersionOne)
{
    Mapper cMapper;
    Utilizer cUtilizer;
    Component c;
    c.m_bEnabled.SetValue(true, Attribute::tfSilent);
    c.m_pUtilizer = &cUtilizer;
    c.m_pMapper = &cMapper;
    // One object fills both links, so its pointer is expected twice in a row below.
    c.m_pExtraction = &cMapper;
    // Set only so that the last check means something: a name left empty would read back empty
    // even if it were stored.
    c.m_sTargetFileName.SetValue(QStringLiteral("/out/vdm.exr"), Attribute::tfSilent);

    OlderComponentStream cOld;
    c.Serialize(cOld);
    EXPECT_EQ(cOld.Bytes(), QByteArray(1, '\1')) << "version 0 holds \"enabled\" only";

    detail::MemoryStream cStream;
    c.Serialize(cStream);
    detail::MemoryStream cExpected;
    cExpected << true;
    // The links follow the flag in the order utilizer, mapper, extraction.
    cExpected.WritePointer(&cUtilizer);
    cExpected.WritePointer(&cMapper);
    cExpected.WritePointer(&cMapper);
    EXPECT_EQ(cStream.Bytes(), cExpected.Bytes());

    // From here the same bytes are read, and the stored pointers come back as the original
    // objects.
    cStream.Reopen(false);
    Component cRead;
    cRead.Serialize(cStream);
    EXPECT_TRUE(cRead.m_bEnabled.Value());
    EXPECT_EQ(cRead.m_pUtilizer, &cUtilizer);
    EXPECT_EQ(cRead.m_pMapper, &cMapper);
    EXPECT_EQ(cRead.m_pExtraction, &cMapper);
    EXPECT_TRUE(cRead.m_sTargetFileName.Value().isEmpty()) << "the handed-over file name is not stored";
}

TEST(StoredForms, LayoutLocatorAndUtilizerStoreTheirLinkAndTheNode)
{
    Mapper cMapper;
    Component cComponent;
    Layout cLayout;
    cLayout.m_pOwner = &cMapper;
    Locator cLocator;
    cLocator.m_pOwner = &cMapper;
    Utilizer cUtilizer;
    cUtilizer.m_pComponent = &cComponent;
    cUtilizer.m_sFileMask.SetValue(QStringLiteral("maps/normal.tif"), Attribute::tfSilent);
    cUtilizer.m_sSelectedFilter.SetValue(QStringLiteral("PNG (*.png)"), Attribute::tfSilent);

    // The cast gives both list entries one type, without which the braced list could not be
    // deduced.
    for (Node *pNode : {static_cast<Node *>(&cLayout), static_cast<Node *>(&cLocator)})
    {
        detail::MemoryStream cStream;
        pNode->Serialize(cStream);
        detail::MemoryStream cExpected;
        cExpected.WritePointer(&cMapper);
        WriteFreshNode(cExpected);
        EXPECT_EQ(cStream.Bytes(), cExpected.Bytes()) << pNode->RuntimeClass()->Name().toStdString();
    }

    detail::MemoryStream cStream;
    cUtilizer.Serialize(cStream);
    detail::MemoryStream cExpected;
    QString sMask = QStringLiteral("maps/normal.tif"), sFilter = QStringLiteral("PNG (*.png)");
    cExpected == sMask;
    cExpected == sFilter;
    // The utilizer's link stands between its two strings and the node part.
    cExpected.WritePointer(&cComponent);
    WriteFreshNode(cExpected);
    EXPECT_EQ(cStream.Bytes(), cExpected.Bytes());

    cStream.Reopen(false);
    Utilizer cRead;
    cRead.Serialize(cStream);
    EXPECT_EQ(cRead.m_sFileMask.Value(), sMask);
    EXPECT_EQ(cRead.m_sSelectedFilter.Value(), sFilter);
    EXPECT_EQ(cRead.m_pComponent, &cComponent);
}

TEST(StoredForms, AReferenceToANodeOfAnotherClassReadsAsNull)
{
    Layout cStranger;
    detail::MemoryStream cStream;
    // The enabled flag comes before the links; without it the reader would start inside the first
    // pointer.
    cStream << true;
    for (int i = 0; i < 3; ++i)
        cStream.WritePointer(&cStranger);
    cStream.Reopen(false);
    Component cComponent;
    cComponent.Serialize(cStream);
    EXPECT_EQ(cComponent.m_pUtilizer, nullptr);
    EXPECT_EQ(cComponent.m_pMapper, nullptr);
    EXPECT_EQ(cComponent.m_pExtraction, nullptr);

    detail::MemoryStream cOwner;
    cOwner.WritePointer(&cStranger);
    // The node part follows the owner link, so the locator finds everything it reads after
    // rejecting the reference.
    WriteFreshNode(cOwner);
    cOwner.Reopen(false);
    Locator cLocator;
    cLocator.Serialize(cOwner);
    EXPECT_EQ(cLocator.m_pOwner, nullptr);
}
