// Lighting presets: capturing every light of the scene with its placement into a preset
// folder, and replacing the scene's lights by them once the user agreed.
#include "PresetFixture.h"

#include "Transformation.h"
#include "gui/widgets/LightingItem.h"
#include "objectmodel/XStream.h"
#include "render/XLight.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtWidgets/QMessageBox>

#include <gtest/gtest.h>

#include <deque>
#include <memory>

using namespace kalvex;
using namespace kalvex::test;

namespace {

// The scene starts with two lights, "Key" at index 0 and "Fill" at index 1, whose intensities and
// positions differ so that a mix-up on restore shows. Tests capture them as the preset "Studio",
// alter the scene or the preset's index file, and activate the item. The scene's light list then
// tells whether the lights were replaced or left alone.
class LightingPreset : public ::testing::Test, protected PresetFixture
{
protected:
    LightingPreset()
    {
        // The controller is given a pointer, so the geometry is a member of the fixture and not a
        // local of this constructor.
        m_cController.m_pGeometry = &m_cGeometry;
        AddLight(QStringLiteral("Key"), 0.8f, Vector(1, 2, 3));
        AddLight(QStringLiteral("Fill"), 0.3f, Vector(-4, 0, 1));
    }
    XLight *AddLight(const QString &sName, float fIntensity, const Vector &cPosition)
    {
        auto *pLight = new XLight();
        pLight->SetName(sName);
        m_pScene->AddLight(pLight);
        pLight->SetIntensity(fIntensity);
        pLight->Transformation()->SetPosition(cPosition);
        return pLight;
    }
    std::unique_ptr<GUI::TrayItem> Add(const QString &sName)
    {
        return std::unique_ptr<GUI::TrayItem>(GUI::CreateTrayItem(
            GUI::LightingItem::s_sType, sName, DataPath(QStringLiteral("Presets/lights/%1/Preview.png").arg(sName)),
            nullptr, sName));
    }
    /// The scene's light count stays when lights leave: the list ends at the first gap.
    QStringList LightNames() const
    {
        QStringList aNames;
        for (unsigned i = 0; m_pScene->Light(i); ++i)
            aNames << m_pScene->Light(i)->Name();
        return aNames;
    }
    // This matches the preset name "Studio", which the tests pass to Add.
    QString Folder() const { return DataPath(QStringLiteral("Presets/lights/Studio")); }

    PresetGeometry m_cGeometry;
};

TEST_F(LightingPreset, CaptureWritesEveryLightAndItsPlacement)
{
    std::unique_ptr<GUI::TrayItem> pItem = Add(QStringLiteral("Studio"));
    // A lighting item is named by its folder's full path, although "Studio" was given and the
    // tooltip shows just that.
    EXPECT_EQ(pItem->Name(), Folder());
    // A light's files are named from the preset, the light and its index: "Studio" + "Key" + 0
    // gives StudioKey0.xml and StudioKey-transform0.xml. Sorting by name puts Fill, index 1, ahead
    // of Key.
    EXPECT_EQ(QDir(Folder()).entryList(QDir::Files, QDir::Name),
              (QStringList{"LightInfo.md", "Preview.png", "StudioFill-transform1.xml", "StudioFill1.xml",
                           "StudioKey-transform0.xml", "StudioKey0.xml"}));
    QFile cInfo(Folder() + QStringLiteral("/LightInfo.md"));
    ASSERT_TRUE(cInfo.open(QIODevice::ReadOnly));
    const QByteArray aInfo = cInfo.readAll();
    EXPECT_TRUE(aInfo.contains("XLight"));
    EXPECT_TRUE(aInfo.contains("Fill"));
    EXPECT_NE(pItem->ToolTipTemplate().indexOf(QLatin1String("<font size=\"+2\">Studio</font>")), -1);
}

TEST_F(LightingPreset, OkReplacesTheLightsByThePresetsAndCancelKeepsThem)
{
    std::unique_ptr<GUI::TrayItem> pItem = Add(QStringLiteral("Studio"));
    // Dimming the captured lights and adding a third makes the scene differ from the preset in
    // both values and count.
    for (unsigned i = 0; m_pScene->Light(i); ++i)
        m_pScene->Light(i)->SetIntensity(0.05f);
    AddLight(QStringLiteral("Rim"), 0.5f, Vector(0, 9, 0));
    Light *pOldKey = m_pScene->Light(0);

    m_cPresenter.m_aAnswers.push_back(QMessageBox::Cancel);
    pItem->Activate();
    ASSERT_EQ(m_cPresenter.m_aBoxes.size(), 1);
    EXPECT_EQ(m_cPresenter.m_aBoxes[0],
              QStringLiteral("Alert|This action will remove all existing lights. It cannot be undone. Are you sure "
                             "you want to continue?"));
    EXPECT_EQ(m_cPresenter.m_aButtons[0], int(QMessageBox::Ok | QMessageBox::Cancel));
    EXPECT_EQ(LightNames(), (QStringList{"Key", "Fill", "Rim"}));
    // The same pointer shows that the light was left in place, not removed and built again.
    EXPECT_EQ(m_pScene->Light(0), pOldKey);

    // No answer is queued for this second run, and the lights are expected to be replaced.
    pItem->Activate();
    ASSERT_EQ(LightNames(), (QStringList{"Key", "Fill"}));
    // The preset makes new light objects, so a light pointer taken before Activate must be fetched
    // again afterwards. The old one is merely compared here.
    EXPECT_NE(m_pScene->Light(0), pOldKey);
    EXPECT_FLOAT_EQ(m_pScene->Light(0)->Intensity(), 0.8f);
    EXPECT_FLOAT_EQ(m_pScene->Light(1)->Intensity(), 0.3f);
    EXPECT_EQ(m_pScene->Light(0)->Transformation()->Position(), Vector(1, 2, 3));
    EXPECT_EQ(m_pScene->Light(1)->Transformation()->Position(), Vector(-4, 0, 1));
    EXPECT_EQ(m_pScene->ActiveLight(), m_pScene->Light(0));
}

TEST_F(LightingPreset, AnIndexThatCannotBeReadLeavesTheLights)
{
    std::unique_ptr<GUI::TrayItem> pItem = Add(QStringLiteral("Studio"));
    const QString sInfo = Folder() + QStringLiteral("/LightInfo.md");
    // Empty bytes mean that no file is written. The garbage is three bytes long, shorter than the
    // four-byte count an index begins with.
    const struct
    {
        const char *m_pCase;
        QByteArray m_aBytes;
    } aCases[] = {{"missing", QByteArray()}, {"garbage", QByteArray("\x01\x02\x03", 3)}};
    for (const auto &cCase : aCases)
    {
        QFile::remove(sInfo);
        if (!cCase.m_aBytes.isEmpty())
        {
            QFile cFile(sInfo);
            ASSERT_TRUE(cFile.open(QIODevice::WriteOnly));
            cFile.write(cCase.m_aBytes);
        }
        // Boxes add up across the passes, so the list is emptied to let the count of one hold for
        // this case alone.
        m_cBoxes.m_aBoxes.clear();
        pItem->Activate();
        EXPECT_EQ(LightNames(), (QStringList{"Key", "Fill"})) << cCase.m_pCase;
        ASSERT_EQ(m_cBoxes.m_aBoxes.size(), 1u) << cCase.m_pCase;
        EXPECT_EQ(m_cBoxes.m_aBoxes[0].m_sText,
                  QStringLiteral("The lighting preset \"Studio\" could not be read. The scene's lights were left as they were."));
    }
}

TEST_F(LightingPreset, TheCountIsTrustedOnlyAsFarAsTheIndexHoldsRecords)
{
    std::unique_ptr<GUI::TrayItem> pItem = Add(QStringLiteral("Studio"));
    // The same index claiming a thousand lights, and one whose second light is unregistered.
    {
        XStream cStream;
        cStream.Open(Folder() + QStringLiteral("/LightInfo.md"), true);
        // An index is a 32-bit count followed by a class name and a light name per light. Here
        // 1000 are claimed and two pairs follow.
        const int32_t iCount = 1000;
        cStream.Write(&iCount, sizeof iCount);
        cStream << QStringLiteral("XLight") << QStringLiteral("Key") << QStringLiteral("NoSuchTestLight")
                << QStringLiteral("Fill");
    }
    AddLight(QStringLiteral("Rim"), 0.5f, Vector(0, 9, 0));
    pItem->Activate();
    // "Key" is restored from its files, the pair with the unknown class adds no light, and reading
    // stops where the records end. "Rim" is gone, so a partly usable index still replaces the
    // scene's lights.
    EXPECT_EQ(LightNames(), (QStringList{"Key"}));
    EXPECT_FLOAT_EQ(m_pScene->Light(0)->Intensity(), 0.8f);
}

} // namespace
