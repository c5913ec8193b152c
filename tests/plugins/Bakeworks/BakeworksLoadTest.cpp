// The plug-in loaded as the application loads it, by a program that does not link it.
#include "AttributeFloatRange.h"
#include "ClassDesc.h"
#include "Kernel.h"
#include "Plugin.h"
#include "Preferences.h"
#include "app/MenuTitleFromKey.h"
#include "app/PluginLoader.h"
#include "objectmodel/KernelState.h"
#include "objectmodel/MemoryStream.h"
#include "preferences/PreferencesFolder.h"

#include <QtCore/QFile>
#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <variant>

using namespace kalvex;

namespace {

using BakeworksLoad = test::PreferencesFolder;

// Puts a link to this one plug-in into an empty folder and loads from there, so the loader does
// not pick up others lying beside it in the build folder. Folder and link vanish on return, while
// the loaded classes stay usable. A failed ASSERT leaves only this function, so callers still
// check that the record exists.
void LoadBakeworks()
{
    QTemporaryDir cFolder;
    ASSERT_TRUE(cFolder.isValid());
    ASSERT_TRUE(QFile::link(QStringLiteral(KALVEX_PLUGIN_DIR "/Bakeworks.kvp"), cFolder.filePath(QStringLiteral("Bakeworks.kvp"))));
    EXPECT_NO_THROW(detail::LoadPluginsFrom({cFolder.path() + QLatin1Char('/')}));
}

// Gives null for a name that is not registered. The table loop below asserts each class before the
// later checks dereference the result.
const ClassDesc *Class(const char *pName)
{
    return ClassDesc::ByName(QString::fromLatin1(pName));
}

/// The plug-in's one record.
const Plugin *Record()
{
    // The search runs through the whole list instead of stopping at the first match, which is how
    // a double registration is noticed. The record's name differs from the plug-in's file name,
    // and null means that no record carries it.
    const Plugin *pFound = nullptr;
    for (const Plugin &cPlugin : Plugin::s_aPlugins)
        if (cPlugin.m_sName == QLatin1String("Glazemill"))
        {
            EXPECT_EQ(pFound, nullptr) << "a second record";
            pFound = &cPlugin;
        }
    return pFound;
}

} // namespace

TEST_F(BakeworksLoad, RegistersTheRecordAndEighteenClassesInOrder)
{
    LoadBakeworks();
    const Plugin *pRecord = Record();
    ASSERT_NE(pRecord, nullptr);
    EXPECT_EQ(pRecord->m_sDescription, QStringLiteral("Texture Baking from a low and high resolution mesh"));
    EXPECT_EQ(pRecord->m_sAuthor, QStringLiteral("Orvantis"));
    EXPECT_FALSE(pRecord->m_sURL.isEmpty());
    // Matches the form of __DATE__ followed by __TIME__. A day below ten is padded with a space
    // there, hence the [ 0-9] before the second digit.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[A-Z][a-z]{2} [ 0-9]\\d \\d{4} \\d\\d:\\d\\d:\\d\\d$"))
                    .match(pRecord->m_sBuildTime)
                    .hasMatch())
        << pRecord->m_sBuildTime.toStdString();
    EXPECT_NE(pRecord->m_pInitialize, nullptr);

    struct Registration
    {
        const char *m_pName;
        const char *m_pDisplayName;
        const char *m_pParent;
        // The version a stream reports for the class, which is separate from ClassDesc::Version():
        // DisplacementMap has 4 here while its descriptor must say 0. It has to follow changes of
        // the class's stored form.
        int m_iClassVersion;
    };
    // Registration order: the registry lists the newest class first.
    const Registration aTable[] = {
        {"Info", "Mapper Info", "Bakeworks", 1},
        {"Component", "Bake Works Component", "Node", 1},
        {"Bakeworks", "bakeworks", "TreeNode", 0},
        {"Mapper", "Mapper", "Info", 2},
        {"AmbientOcclusionBaker", "Old Ambient Occlusion Baker", "Mapper", 0},
        {"NormalMap", "Normal Map Generator", "Component", 2},
        {"DisplacementMap", "Displacement Map Generator", "Component", 4},
        {"VectorDisplacementMap", "Vector Displacement Map Generator", "DisplacementMap", 2},
        {"RayCaster", "Ray Casting", "Locator", 1},
        {"SubdivisionLocator", "Subdivision", "Locator", 1},
        {"Layout", "mapextractionlayout", "Node", 0},
        {"Utilizer", "mapextractionUtilizer", "Node", 0},
        {"Locator", "locator", "Node", 0},
        {"TopologyImporter", "TopologyImporter", "AttributeTransfer", 0},
        {"AttributeTransfer", "Attribute Transfer", "TreeNode", 1},
        {"ImageUtilizer", "imageutilizer", "Utilizer", 0},
        {"ImageLayout", "imagelayout", "Layout", 1},
        {"AttributeTransferOperation", "AttributeTransferOperation", "TransferDetailOperation", 0},
    };
    // Stays null for the first row, because whatever was registered before "Info" is not this
    // plug-in's concern.
    const ClassDesc *pOlder = nullptr;
    for (const Registration &r : aTable)
    {
        const ClassDesc *pClass = Class(r.m_pName);
        ASSERT_NE(pClass, nullptr) << r.m_pName;
        EXPECT_EQ(pClass->DisplayName(), QString::fromUtf8(r.m_pDisplayName)) << r.m_pName;
        // Parents may be registered after their children: "Info" is the first row, yet its parent
        // "Bakeworks" is the third. The check therefore works only once the whole plug-in is
        // loaded.
        EXPECT_EQ(pClass->Parent(0), Class(r.m_pParent)) << r.m_pName;
        EXPECT_EQ(pClass->Version(), 0) << r.m_pName;
        EXPECT_EQ(detail::MemoryStream().ClassVersion(pClass), r.m_iClassVersion) << r.m_pName;
        if (pOlder)
        {
            // With the newest class first, Next() leads to the one registered just before. For the
            // second row, Component's Next() must be Info, so a new class in between fails here
            // until it gets its own row.
            EXPECT_EQ(pClass->Next(), pOlder) << r.m_pName << " is not registered right after the row above";
        }
        pOlder = pClass;
    }

    // Covers derivation over several steps as well as direct parents: AmbientOcclusionBaker
    // reaches Bakeworks through Mapper and Info.
    const std::pair<const char *, const char *> aDerived[] = {
        {"AmbientOcclusionBaker", "Mapper"}, {"AmbientOcclusionBaker", "Info"}, {"AmbientOcclusionBaker", "Bakeworks"},
        {"VectorDisplacementMap", "DisplacementMap"}, {"VectorDisplacementMap", "Component"}};
    for (const auto &[pClass, pBase] : aDerived)
        EXPECT_TRUE(Class(pClass)->IsDerivedFrom(Class(pBase))) << pClass << " from " << pBase;

    // Asking the kernel for a base class can yield a preferred derived one, as Layout gives
    // ImageLayout. Locator must give itself, even though RayCaster and SubdivisionLocator derive
    // from it.
    const std::pair<const char *, const char *> aPreferred[] = {
        {"Bakeworks", "AmbientOcclusionBaker"}, {"Layout", "ImageLayout"}, {"Utilizer", "ImageUtilizer"}, {"Locator", "Locator"}};
    for (const auto &[pBase, pMade] : aPreferred)
    {
        // The test owns the created node, and each one is deleted before the next is made.
        std::unique_ptr<Node> pNode(Kernel()->CreateClassInstance(Class(pBase)));
        ASSERT_NE(pNode, nullptr) << pBase;
        EXPECT_EQ(pNode->RuntimeClass()->Name(), QString::fromLatin1(pMade)) << pBase;
    }
}

TEST_F(BakeworksLoad, RegistersSevenHiddenPreferencesAndTheMapsAndMeshMenuEntries)
{
    // The preferences must exist, with the texture path set, before the plug-in loads: its
    // settings are registered among them, and both map paths take their default from texturepath
    // at that moment.
    Preferences cPreferences;
    cPreferences.texturepath.SetValue(QStringLiteral("/textures/here"), Attribute::tfSilent);
    LoadBakeworks();
    const Plugin *pRecord = Record();
    ASSERT_NE(pRecord, nullptr);

    // The default, and a value to write after the initialisation, as text of the setting.
    struct Setting
    {
        const char *m_pName;
        const char *m_pCategory;
        // The type held here also selects the kind of attribute expected, so a default of 4
        // instead of 4.0f would not describe the same setting.
        std::variant<QString, bool, float> m_tDefault;
    };
    const Setting aTable[] = {
        {"Extracted Normal Maps Path", "Paths", QStringLiteral("/textures/here")},
        {"Extracted Displacement Maps Path", "Paths", QStringLiteral("/textures/here")},
        {"Apply to sculpt layer", "VertexExtractor", false},
        {"Transfer joint weights", "VertexExtractor", true},
        {"Transfer sculpt layers", "VertexExtractor", true},
        {"Select dirty regions", "VertexExtractor", false},
        {"Search distance", "VertexExtractor", 4.0f},
    };
    // Reads the setting as the default's type; null when it is of another kind.
    auto Value = [](Attribute *pAttribute, const std::variant<QString, bool, float> &tLike) -> std::optional<std::variant<QString, bool, float>> {
        if (std::holds_alternative<QString>(tLike))
            if (auto *p = dynamic_cast<AttributeInstance<QString> *>(pAttribute))
                return p->Value();
        if (std::holds_alternative<bool>(tLike))
            if (auto *p = dynamic_cast<AttributeInstance<bool> *>(pAttribute))
                return p->Value();
        // A float setting is expected as a range attribute, which is what allows its limits to be
        // checked further down.
        if (std::holds_alternative<float>(tLike))
            if (auto *p = dynamic_cast<AttributeFloatRange *>(pAttribute))
                return p->Value();
        return std::nullopt;
    };
    // Returns the first setting with that name, or null. The cast result is used unchecked, which
    // relies on each entry of RegisteredVariables() being a RegisteredAttribute.
    auto Find = [&](const char *pName) -> Attribute * {
        for (Attribute *pAttribute : cPreferences.RegisteredVariables())
            if (dynamic_cast<RegisteredAttribute *>(pAttribute)->VariableName() == QLatin1String(pName))
                return pAttribute;
        return nullptr;
    };
    for (const Setting &s : aTable)
    {
        Attribute *pAttribute = Find(s.m_pName);
        ASSERT_NE(pAttribute, nullptr) << s.m_pName;
        EXPECT_EQ(dynamic_cast<RegisteredAttribute *>(pAttribute)->VariableCategory(), QLatin1String(s.m_pCategory));
        // An attribute of the wrong kind gives an empty optional, which equals no default, so the
        // mismatch appears as a failed comparison.
        EXPECT_EQ(Value(pAttribute, s.m_tDefault), s.m_tDefault) << s.m_pName;
        EXPECT_TRUE(pAttribute->Visible()) << s.m_pName << " hidden before the initialisation";
    }
    auto *pDistance = dynamic_cast<AttributeFloatRange *>(Find("Search distance"));
    ASSERT_NE(pDistance, nullptr);
    EXPECT_EQ(pDistance->Min(), 0.0f);
    EXPECT_EQ(pDistance->Max(), 20.0f);

    // Counted before the initialisation so that the new entries are found by offset, whatever the
    // menu list already holds.
    const uint32_t iMenuItems = detail::s_aCustomMenuItems.ItemCount();
    // Loading alone does not run this step, as the visibility check above shows. It is called by
    // hand so that the state before and after can be compared.
    pRecord->m_pInitialize();
    for (const Setting &s : aTable)
    {
        Attribute *pAttribute = Find(s.m_pName);
        EXPECT_FALSE(pAttribute->Visible()) << s.m_pName;
        const QString sBefore = pAttribute->AsString();
        const bool bFlag = std::holds_alternative<bool>(s.m_tDefault);
        // The new text has to differ from the current value: flags are inverted, so a default of
        // true gets "false", and the rest get "1", which is neither the path nor the distance of
        // 4. Comparing as text lets one check serve all three types.
        pAttribute->SetFromString(bFlag ? (std::get<bool>(s.m_tDefault) ? QStringLiteral("false") : QStringLiteral("true"))
                                        : QStringLiteral("1"),
                                  Attribute::tfSilent);
        EXPECT_NE(pAttribute->AsString(), sBefore) << s.m_pName << " is no longer writable";
    }

    // Asserted, not just expected, because the two lookups below index up to iMenuItems + 1.
    ASSERT_EQ(detail::s_aCustomMenuItems.ItemCount(), iMenuItems + 2);
    const CustomMenuItem &cItem = detail::s_aCustomMenuItems[iMenuItems];
    EXPECT_EQ(cItem.m_sMenuTitle, detail::MenuTitleFromKey(Kernel::menuMaps));
    EXPECT_EQ(cItem.m_sSubMenuTitle, QStringLiteral("Extract Texture Maps"));
    // This entry works through a class and has no callback; the transfer entry below is the
    // reverse, with a callback and no class.
    EXPECT_EQ(cItem.m_pClass, Class("Mapper"));
    EXPECT_EQ(cItem.m_sText, QStringLiteral("New Operation..."));
    EXPECT_EQ(cItem.m_pCallback, nullptr);
    EXPECT_EQ(cItem.m_iPosition, -1);
    EXPECT_EQ(cItem.m_iSubMenuPosition, -1);
    EXPECT_FALSE(cItem.m_bSeparator);

    // Then the Mesh menu's detail transfer, calling back into the plug-in.
    const CustomMenuItem &cTransfer = detail::s_aCustomMenuItems[iMenuItems + 1];
    EXPECT_EQ(cTransfer.m_sMenuTitle, detail::MenuTitleFromKey(Kernel::menuMesh));
    EXPECT_EQ(cTransfer.m_sSubMenuTitle, QString());
    EXPECT_EQ(cTransfer.m_pClass, nullptr);
    EXPECT_NE(cTransfer.m_pCallback, nullptr);
    EXPECT_EQ(cTransfer.m_sText, QStringLiteral("Transfer Details"));
    EXPECT_EQ(cTransfer.m_sWhatsThis, QStringLiteral("Transfer Details"));
    EXPECT_EQ(cTransfer.m_iPosition, 11);
    EXPECT_EQ(cTransfer.m_iSubMenuPosition, -1);
    EXPECT_FALSE(cTransfer.m_bSeparator);
}
