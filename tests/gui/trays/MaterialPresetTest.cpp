// Material presets: capturing the active geometry's material, the viewport filters and the
// flat-lighting switch into a preset folder, and giving them back when the item is picked.
#include "PresetFixture.h"

#include "gui/widgets/RenderItem.h"
#include "objectmodel/XStream.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtWidgets/QMessageBox>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

using namespace kalvex;
using namespace kalvex::test;

namespace {

/// A stream of version 503 as an older program wrote it: four more bytes between the texts.
QByteArray Version503Stream(const QString &sClass, const QString &sName)
{
    QByteArray aData;
    auto put32 = [&](int32_t i) { aData.append(reinterpret_cast<const char *>(&i), 4); };
    auto putText = [&](const QString &s) {
        const QByteArray a = s.toUtf8();
        put32(int32_t(a.size()));
        aData.append(a);
    };
    put32(503);
    aData.append(8, '\0'); // contents-table position, set below
    put32(0);              // no classes
    putText(sClass);
    put32(7);
    putText(sName);
    const int64_t iTable = aData.size();
    put32(0); // no contents
    std::memcpy(aData.data() + 4, &iTable, 8);
    return aData;
}

class MaterialPreset : public ::testing::Test, protected PresetFixture
{
protected:
    MaterialPreset()
    {
        (void)ClayMaterial::Class();
        (void)MetalMaterial::Class();
        m_cMaterial.SetName(QStringLiteral("Skin"));
        m_cMaterial.gloss.SetValue(0.25f, 0);
        m_cGeometry.m_pMaterial = &m_cMaterial;
        m_cController.m_pGeometry = &m_cGeometry;
        m_cLink.m_cView.m_aFilters = {new PresetFilter<0>(), new PresetFilter<1>()};
        for (unsigned i = 0; i < 2; ++i)
            Strength(i).SetValue(0.5f, 0);
    }
    ~MaterialPreset() override
    {
        for (ViewPortFilter *pFilter : m_cLink.m_cView.m_aFilters)
            delete pFilter;
    }
    AttributeInstance<float> &Strength(unsigned i)
    {
        ViewPortFilter *pFilter = m_cLink.m_cView.m_aFilters[i];
        return i == 0 ? static_cast<PresetFilter<0> *>(pFilter)->strength : static_cast<PresetFilter<1> *>(pFilter)->strength;
    }
    /// The item the tray's "Add" makes for the name.
    std::unique_ptr<GUI::TrayItem> Add(const QString &sName)
    {
        return std::unique_ptr<GUI::TrayItem>(GUI::CreateTrayItem(
            GUI::RenderItem::s_sType, sName, DataPath(QStringLiteral("Presets/materials/%1/Preview.png").arg(sName)),
            nullptr, sName));
    }
    /// Captures "Clay", changes everything it holds, and picks it again.
    void CaptureAndChange()
    {
        m_pPreferences->m_bFlatLighting = true;
        m_pClay = Add(QStringLiteral("Clay"));
        m_cMaterial.gloss.SetValue(0.9f, 0);
        Strength(0).SetValue(0.1f, 0);
        Strength(1).SetValue(0.2f, 0);
        m_pPreferences->m_bFlatLighting = false;
    }
    void WriteStream(const QString &sClassName, const QString &sName)
    {
        XStream cStream;
        cStream.Open(DataPath(QStringLiteral("Presets/materials/Clay/ClayMaterial.md")), true);
        ASSERT_TRUE(cStream.IsValid());
        cStream << sClassName << sName;
    }

    ClayMaterial m_cMaterial;
    PresetGeometry m_cGeometry;
    std::unique_ptr<GUI::TrayItem> m_pClay;
};

TEST_F(MaterialPreset, CaptureWritesTheFolderAndNamesTheItemByIt)
{
    m_pPreferences->m_bFlatLighting = true;
    std::unique_ptr<GUI::TrayItem> pItem = Add(QStringLiteral("Clay"));
    const QString sFolder = DataPath(QStringLiteral("Presets/materials/Clay"));
    EXPECT_EQ(pItem->Name(), sFolder);
    EXPECT_EQ(QDir(sFolder).entryList(QDir::Files, QDir::Name),
              (QStringList{"ClayMaterial.md", "ClayMaterial.xml", "GlowTestFilter.xml", "MistTestFilter.xml", "Preview.png",
                           "RenderPreferences.xml"}));
    EXPECT_EQ(QImage(sFolder + QStringLiteral("/Preview.png")).size(), QSize(256, 256));
    EXPECT_TRUE(LogText().contains(QStringLiteral("Saving to preset %1/ClayMaterial.md.\n").arg(sFolder))) << qPrintable(LogText());
    EXPECT_EQ(pItem->ToolTipTemplate(),
              QStringLiteral("<body><img src=\"%1/Preview.png\" width=\"256\" height=\"256\"><br><font size=\"+2\">Clay</font></body>")
                  .arg(sFolder));
    EXPECT_TRUE(pItem->Label().isEmpty());

    XStream cStream;
    cStream.Open(sFolder + QStringLiteral("/ClayMaterial.md"), false);
    ASSERT_TRUE(cStream.IsValid());
    QString sClass, sName;
    cStream >> sClass >> sName;
    EXPECT_EQ(sClass, QStringLiteral("ClayTestMaterial"));
    EXPECT_EQ(sName, QStringLiteral("Skin"));
    GUI::RenderItem::RenderPreferences cPreferences;
    cPreferences.LoadTemplate(sFolder + QStringLiteral("/RenderPreferences.xml"), false);
    EXPECT_TRUE(cPreferences.flatlighting.Value());
}

TEST_F(MaterialPreset, ItemsNamedByTheirFolderOrWithoutGeometryCaptureNothing)
{
    std::unique_ptr<GUI::TrayItem> pFromFile(GUI::CreateTrayItem(GUI::RenderItem::s_sType,
                                                                 DataPath(QStringLiteral("Presets/materials/Old")),
                                                                 QString(), nullptr, QString()));
    m_cController.m_pGeometry = nullptr;
    std::unique_ptr<GUI::TrayItem> pNoGeometry = Add(QStringLiteral("Clay"));
    EXPECT_EQ(pNoGeometry->Name(), QStringLiteral("Clay"));
    EXPECT_FALSE(QFileInfo::exists(DataPath(QStringLiteral("Presets/materials"))));
    m_cMaterial.gloss.SetValue(0.7f, 0);
    pNoGeometry->Activate();
    EXPECT_FLOAT_EQ(m_cMaterial.gloss.Value(), 0.7f);
}

TEST_F(MaterialPreset, PickingTheSameClassLoadsOnlyTheAttributes)
{
    CaptureAndChange();
    m_pClay->Activate();
    EXPECT_EQ(m_cGeometry.m_pMaterial, &m_cMaterial);
    EXPECT_FLOAT_EQ(m_cMaterial.gloss.Value(), 0.25f);
    EXPECT_FLOAT_EQ(Strength(0).Value(), 0.5f);
    EXPECT_FLOAT_EQ(Strength(1).Value(), 0.5f);
    EXPECT_TRUE(m_pPreferences->m_bFlatLighting);
}

TEST_F(MaterialPreset, AnotherClassMakesOnePresetMaterialAndReusesIt)
{
    CaptureAndChange();
    MetalMaterial cMetal;
    m_cGeometry.m_pMaterial = &cMetal;
    m_pClay->Activate();
    auto *pMade = dynamic_cast<ClayMaterial *>(m_cGeometry.m_pMaterial);
    ASSERT_NE(pMade, nullptr);
    EXPECT_EQ(pMade->Name(), QStringLiteral("Skin(Preset)"));
    EXPECT_FLOAT_EQ(pMade->gloss.Value(), 0.25f);
    ASSERT_EQ(m_pScene->MaterialCount(), 1u);
    EXPECT_EQ(m_pScene->Material(0), pMade);

    m_cGeometry.m_pMaterial = &cMetal;
    pMade->gloss.SetValue(0.6f, 0);
    m_pClay->Activate();
    EXPECT_EQ(m_cGeometry.m_pMaterial, pMade);
    EXPECT_EQ(m_pScene->MaterialCount(), 1u);
    EXPECT_FLOAT_EQ(pMade->gloss.Value(), 0.25f);
}

TEST_F(MaterialPreset, AnUnregisteredClassKeepsTheMaterial)
{
    CaptureAndChange();
    WriteStream(QStringLiteral("NoSuchTestMaterial"), QStringLiteral("Ghost"));
    m_pClay->Activate();
    EXPECT_EQ(m_cGeometry.m_pMaterial, &m_cMaterial);
    EXPECT_EQ(m_pScene->MaterialCount(), 0u);
    EXPECT_FLOAT_EQ(m_cMaterial.gloss.Value(), 0.25f);
}

TEST_F(MaterialPreset, MissingOrBrokenFilesLeaveWhatTheyHold)
{
    CaptureAndChange();
    const QString sFolder = DataPath(QStringLiteral("Presets/materials/Clay"));
    QFile::remove(sFolder + QStringLiteral("/ClayMaterial.xml"));
    QFile::remove(sFolder + QStringLiteral("/MistTestFilter.xml"));
    QFile::remove(sFolder + QStringLiteral("/RenderPreferences.xml"));
    m_pPreferences->m_bFlatLighting = true;
    // A stream that ends inside its class name: no material change, no crash.
    QFile cMd(sFolder + QStringLiteral("/ClayMaterial.md"));
    ASSERT_TRUE(cMd.open(QIODevice::WriteOnly | QIODevice::Truncate));
    cMd.write(Version503Stream(QStringLiteral("ClayTestMaterial"), QStringLiteral("Old")).left(22));
    cMd.close();
    MetalMaterial cMetal;
    cMetal.gloss.SetValue(0.8f, 0);
    m_cGeometry.m_pMaterial = &cMetal;
    m_pClay->Activate();
    EXPECT_EQ(m_cGeometry.m_pMaterial, &cMetal);
    EXPECT_FLOAT_EQ(cMetal.gloss.Value(), 0.8f);
    EXPECT_FLOAT_EQ(Strength(0).Value(), 0.5f);
    EXPECT_FLOAT_EQ(Strength(1).Value(), 0.2f);
    EXPECT_TRUE(m_pPreferences->m_bFlatLighting);

    QFile::remove(sFolder + QStringLiteral("/ClayMaterial.md"));
    m_pClay->Activate();
    EXPECT_EQ(m_cGeometry.m_pMaterial, &cMetal);
}

TEST_F(MaterialPreset, AVersion503StreamReadsTheSame)
{
    CaptureAndChange();
    QFile cMd(DataPath(QStringLiteral("Presets/materials/Clay/ClayMaterial.md")));
    ASSERT_TRUE(cMd.open(QIODevice::WriteOnly | QIODevice::Truncate));
    cMd.write(Version503Stream(QStringLiteral("ClayTestMaterial"), QStringLiteral("Old")));
    cMd.close();
    MetalMaterial cMetal;
    m_cGeometry.m_pMaterial = &cMetal;
    m_pClay->Activate();
    ASSERT_NE(dynamic_cast<ClayMaterial *>(m_cGeometry.m_pMaterial), nullptr);
    EXPECT_EQ(m_cGeometry.m_pMaterial->Name(), QStringLiteral("Old(Preset)"));
}

TEST_F(MaterialPreset, AnExistingPresetIsReplacedOnlyOnYes)
{
    CaptureAndChange();
    const QString sXml = DataPath(QStringLiteral("Presets/materials/Clay/ClayMaterial.xml"));
    QFile cFile(sXml);
    ASSERT_TRUE(cFile.open(QIODevice::ReadOnly));
    const QByteArray aBefore = cFile.readAll();
    cFile.close();

    std::unique_ptr<GUI::TrayItem> pRefused = Add(QStringLiteral("Clay"));
    ASSERT_EQ(m_cBoxes.m_aBoxes.size(), 1u);
    EXPECT_EQ(m_cBoxes.m_aBoxes[0].m_sText, QStringLiteral("A preset named \"Clay\" already exists. Replace it?"));
    EXPECT_EQ(m_cBoxes.m_aBoxes[0].m_iButtons, int(QMessageBox::Yes | QMessageBox::No));
    EXPECT_EQ(m_cBoxes.m_aBoxes[0].m_iDefault, int(QMessageBox::No));
    ASSERT_TRUE(cFile.open(QIODevice::ReadOnly));
    EXPECT_EQ(cFile.readAll(), aBefore);
    cFile.close();

    m_cBoxes.m_aAnswers.push_back(QMessageBox::Yes);
    std::unique_ptr<GUI::TrayItem> pReplaced = Add(QStringLiteral("Clay"));
    ASSERT_TRUE(cFile.open(QIODevice::ReadOnly));
    EXPECT_NE(cFile.readAll(), aBefore);
}

TEST_F(MaterialPreset, NamesThatLeaveThePresetsFolderAreNotWritten)
{
    for (const char *pName : {"..", "a\\b", "..x", "."})
    {
        std::unique_ptr<GUI::TrayItem> pItem = Add(QLatin1String(pName));
        EXPECT_EQ(pItem->Name(), QLatin1String(pName));
    }
    EXPECT_EQ(QDir(m_cData.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
}

} // namespace
