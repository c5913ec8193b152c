// The importer of interchange files as the framework sees it: its factory, its log line, its
// file type texts and the settings it registers.
#include "PqxBridge/Importers/PqxImportPreferences.h"
#include "PqxBridge/Importers/PqxImporter.h"

#include "ClassDesc.h"
#include "Error.h"
#include "Preferences.h"
#include "support/LogCapture.h"
#include "support/ServiceFixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace kalvex::test::pqximport {

namespace {

// The text ends in its line break, so repeating it n times gives the exact log of n importers made
// one after another.
const QString s_sPqxImporterLine = QStringLiteral("Pqx Import plugin initialized. Pqx SDK Version 7.2.0\n");

} // namespace

class PqxImporterClass : public ::testing::Test
{
protected:
    ServiceFixture m_cServices;
    LogCapture m_cLog;
};

TEST_F(PqxImporterClass, TheFactoryMakesOneImporterOrAnArrayAndEachLogsTheSdkVersion)
{
    struct CountRow
    {
        unsigned m_iCount;
        unsigned m_iMade;
    };
    // Counts 0 and 1 both stand for a single object, released below with plain delete, while a
    // count of 3 makes an array whose first element is returned.
    for (const CountRow &cRow : {CountRow{0, 1}, CountRow{1, 1}, CountRow{3, 3}})
    {
        SCOPED_TRACE(cRow.m_iCount);
        m_cLog.Clear();
        Node *pMade = PqxImporter::StaticClass()->CreateInstances(cRow.m_iCount);
        // The factory returns a Node pointer. Stepping through the array needs the importer's own
        // type, since pointer arithmetic goes by the size of the static type.
        auto *pFirst = dynamic_cast<PqxImporter *>(pMade);
        ASSERT_NE(pFirst, nullptr);
        for (unsigned i = 0; i < cRow.m_iMade; ++i)
            EXPECT_EQ(pFirst[i].Extension(), QStringLiteral("pqx")) << i;
        EXPECT_EQ(m_cLog.Text(), s_sPqxImporterLine.repeated(int(cRow.m_iMade)));
        // The form of delete has to match how the factory allocated: one object for the counts 0
        // and 1, an array for 3.
        if (cRow.m_iMade == 1)
            delete pFirst;
        else
            delete[] pFirst;
    }
}

TEST_F(PqxImporterClass, ItNamesItsFileTypeAndOffersItToTheImportCommand)
{
    PqxImporter cImporter;
    EXPECT_EQ(cImporter.Extension(), QStringLiteral("pqx"));
    EXPECT_EQ(cImporter.Description(), QStringLiteral("Orvantis Pqx"));
    // This has to stop the test when it fails, because the next line reads element 0.
    ASSERT_EQ(cImporter.SupportedExtensions().size(), 1);
    EXPECT_EQ(cImporter.SupportedExtensions()[0].Description(), QStringLiteral("Orvantis PQX (*.pqx)"));
    EXPECT_TRUE(cImporter.IsSupported(QStringLiteral("pqx")));
    EXPECT_EQ(PqxImporter::StaticClass()->Name(), QStringLiteral("PqxImporter"));
    EXPECT_EQ(PqxImporter::StaticClass()->DisplayName(), QStringLiteral("Pqx Importer"));
}

TEST_F(PqxImporterClass, TheImportSettingsRegisterWithTheirDefaultsInTheirCategory)
{
    // Register takes no argument, yet its settings are looked up on this node afterwards, so the
    // node is made first.
    auto pPreferences = std::make_unique<Preferences>();
    PqxImportPreferences::Register();
    struct SettingRow
    {
        const char *m_pKey;
        int m_iDefault;
    };
    for (const SettingRow &cRow : {SettingRow{"Import Materials And Textures", 1}, SettingRow{"Import Joints", 1},
                                   SettingRow{"Smooth Joint Weights", 10}})
    {
        SCOPED_TRACE(cRow.m_pKey);
        const Attribute *pSetting = pPreferences->AttributeByID(QString::fromLatin1(cRow.m_pKey));
        ASSERT_NE(pSetting, nullptr);
        EXPECT_EQ(pSetting->Category(), QStringLiteral("PQX"));
    }
    // The typed settings are read through their static pointers, the two switches as bool and the
    // smoothing as a number.
    EXPECT_TRUE(bool(*PqxImportPreferences::s_cImportMaterials));
    EXPECT_TRUE(bool(*PqxImportPreferences::s_cImportJoints));
    EXPECT_EQ(unsigned(*PqxImportPreferences::s_cSmoothWeights), 10u);
    // A second registration on the same node keeps the settings it made.
    const Attribute *pJoints = pPreferences->AttributeByID(QStringLiteral("Import Joints"));
    PqxImportPreferences::Register();
    // Comparing the pointers, not the values, shows that the attribute was not replaced by an
    // equal one.
    EXPECT_EQ(pPreferences->AttributeByID(QStringLiteral("Import Joints")), pJoints);
}

} // namespace kalvex::test::pqximport
