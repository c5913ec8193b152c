/*
 * Fixes what the plug-in's base classes do when a derived class overrides nothing: neutral
 * defaults for optional steps, and an error report for those a derived class must supply. Small
 * local subclasses make this observable by answering counts, counting events or recording how an
 * editor was requested. The tests also cover how state gets into a component, from its class
 * template or by copying, and when a component counts as valid.
 */
#include "Bakeworks/Bakeworks.h"
#include "Bakeworks/Component.h"
#include "Bakeworks/Layout.h"
#include "Bakeworks/Locator.h"
#include "Bakeworks/PostProcessor.h"
#include "Bakeworks/TargetLocation.h"
#include "Bakeworks/Utilizer.h"

#include "AttributeWidget.h"
#include "Kernel.h"
#include "SurfacePoint.h"
#include "Template.h"
#include "gui/GuiApplication.h"
#include "support/ExpectError.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QLayout>
#include <QtWidgets/QWidget>

#include <gtest/gtest.h>

#include <array>
#include <memory>

using namespace kalvex;

namespace {

/// An extraction that answers the two counts a component's validity depends on.
class CountingExtraction : public Bakeworks
{
public:
    // Answers with the base's class descriptor, as this helper has none of its own and is to count
    // as a plain Bakeworks.
    const ClassDesc *RuntimeClass() const override { return Bakeworks::StaticClass(); }
    int TargetContainerCount() const override { return m_iContainers; }
    unsigned SourceCount() const override { return m_iSources; }
    int m_iContainers = 0;
    unsigned m_iSources = 0;
};

/// Stands for a target location in calls whose base bodies do not read it.
const TargetLocation &AnyLocation()
{
    static const TargetLocation s_cLocation;
    return s_cLocation;
}

/// A component that counts the change events of its attributes.
class ListeningComponent : public Component
{
public:
    // Counts the events of all attributes and passes none on to the base, so the number shows any
    // announcement at all.
    void OnNodeEvent(const Attribute &, NodeEventType) override { ++m_iEvents; }
    int m_iEvents = 0;
};

} // namespace

TEST(ExtensionPoints, ANewComponentIsDisabledUnlinkedAndDescribesPlainColour)
{
    Component c;
    EXPECT_FALSE(c.m_bEnabled.Value());
    EXPECT_EQ(c.m_pUtilizer, nullptr);
    EXPECT_EQ(c.m_pMapper, nullptr);
    EXPECT_EQ(c.m_pExtraction, nullptr);
    EXPECT_FALSE(c.m_sTargetFileName.Visible());
    EXPECT_TRUE(c.m_sTargetFileName.Value().isEmpty());

    // The word struct is needed: Component has a method of the same name, which otherwise hides
    // the type.
    const struct Component::DataInfo cInfo = c.DataInfo();
    EXPECT_EQ(cInfo.m_iRangeKind, 0);
    EXPECT_EQ(cInfo.m_fMinimum, 0.0f);
    EXPECT_EQ(cInfo.m_fMaximum, 1.0f);
    EXPECT_EQ(cInfo.m_iChannelCount, 3);
    EXPECT_EQ(cInfo.m_iDataKind, 1);
    EXPECT_TRUE(cInfo.m_sDisplayName.isEmpty());
    EXPECT_TRUE(cInfo.m_sTypeWord.isEmpty());

    EXPECT_EQ(c.Prepare(), 0);
    EXPECT_EQ(c.ConfigurationCount(), 1u);
    const Data cDefault = c.DefaultData();
    EXPECT_EQ((std::array{cDefault.r, cDefault.g, cDefault.b, cDefault.a}), (std::array{0.0f, 0.0f, 0.0f, 1.0f}));
    // Every channel of the base's value is defined, not only the first.
    const Data cValue = c.ProcessSurfacePoint(AnyLocation(), SurfacePoint());
    EXPECT_EQ((std::array{cValue.r, cValue.g, cValue.b, cValue.a}), (std::array{0.0f, 0.0f, 0.0f, 0.0f}));
    test::ExpectError([&] { c.UserInterface(); }, QStringLiteral("Pure virtual function called"),
                      "Component::UserInterface");
}

TEST(ExtensionPoints, TheClassTemplateCanSwitchANewComponentOn)
{
    QTemporaryDir cFolder;
    const QString sPrevious = QDir::currentPath();
    QDir::setCurrent(cFolder.path());
    QDir().mkdir(QStringLiteral("Templates"));
    QFile cFile(QStringLiteral("Templates/Component.xml"));
    ASSERT_TRUE(cFile.open(QIODevice::WriteOnly));
    cFile.write("<node tr=\"Component\">\n\t<attribute id=\"enabled\" name=\"Enabled\" value=\"true\"/>\n</node>\n");
    cFile.close();
    // Drops template content held from earlier, so that the component constructed below takes its
    // value from the file just written.
    Component::StaticClass()->ClassTemplate()->Clear();
    Template::SetFolderSettled(true);
    {
        ListeningComponent c;
        EXPECT_TRUE(c.m_bEnabled.Value());
    }
    // Everything is undone, or components made by later tests could start enabled. The working
    // directory is restored before cFolder goes out of scope and deletes its folder.
    Template::SetFolderSettled(false);
    Component::StaticClass()->ClassTemplate()->Clear();
    QDir::setCurrent(sPrevious);
}

TEST(ExtensionPoints, CopiesTakeEnabledAndLinksAndAssignmentStaysSilent)
{
    CountingExtraction cExtraction;
    Utilizer cUtilizer;
    ListeningComponent cSource;
    cSource.m_bEnabled.SetValue(true, Attribute::tfSilent);
    cSource.m_pExtraction = &cExtraction;
    cSource.m_pUtilizer = &cUtilizer;

    // Copying takes over the pointers themselves: both components then share one extraction and
    // one utilizer, and neither is cloned.
    const Component cCopy(cSource);
    EXPECT_TRUE(cCopy.m_bEnabled.Value());
    EXPECT_EQ(cCopy.m_pExtraction, &cExtraction);
    EXPECT_EQ(cCopy.m_pUtilizer, &cUtilizer);

    ListeningComponent cTarget;
    cTarget.m_iEvents = 0;
    // The cast selects Component's assignment. That of ListeningComponent would also copy
    // m_iEvents from the source and so overwrite the count under test.
    static_cast<Component &>(cTarget) = cSource;
    EXPECT_TRUE(cTarget.m_bEnabled.Value());
    EXPECT_EQ(cTarget.m_pExtraction, &cExtraction);
    EXPECT_EQ(cTarget.m_pUtilizer, &cUtilizer);
    EXPECT_EQ(cTarget.m_iEvents, 0);
}

TEST(ExtensionPoints, AComponentIsValidOnlyWithContainersSourcesAndAFileToWrite)
{
    for (int iCase = 0; iCase < 16; ++iCase)
    {
        // The four low bits of iCase switch the four conditions, which covers all 16 combinations.
        // Case 15 is the only valid one; case 11, for example, is 8 + 2 + 1 and lacks just the
        // file mask.
        const bool bContainer = iCase & 1, bSource = iCase & 2, bMask = iCase & 4, bUtilizer = iCase & 8;
        CountingExtraction cExtraction;
        cExtraction.m_iContainers = bContainer ? 1 : 0;
        cExtraction.m_iSources = bSource ? 1 : 0;
        Utilizer cUtilizer;
        cUtilizer.m_sFileMask.SetValue(bMask ? QStringLiteral("maps/normal.tif") : QString(), Attribute::tfSilent);
        Component c;
        c.m_pExtraction = &cExtraction;
        c.m_pUtilizer = bUtilizer ? &cUtilizer : nullptr;
        EXPECT_EQ(c.IsValid(), bContainer && bSource && bMask && bUtilizer) << "case " << iCase;
    }
    EXPECT_FALSE(Component().IsValid()) << "no extraction";
}

TEST(ExtensionPoints, LayoutLocatorAndPostProcessorBases)
{
    CountingExtraction cForeign;
    // The base layout must behave the same without an owner and with one that is a plain
    // extraction, so its bodies may not count on m_pOwner.
    for (Bakeworks *pOwner : {static_cast<Bakeworks *>(nullptr), static_cast<Bakeworks *>(&cForeign)})
    {
        Layout cLayout;
        EXPECT_EQ(cLayout.m_pOwner, nullptr);
        cLayout.m_pOwner = pOwner;
        EXPECT_EQ(cLayout.Prepare(), 0u);
        EXPECT_EQ(cLayout.UserInterface(), nullptr);
        cLayout.BeginSection();
        cLayout.ProcessSurfacePoint(AnyLocation());
        cLayout.Flush();
        cLayout.EndSection();
        test::ExpectError([&] { cLayout.ProcessSurfaces({}); },
                          QStringLiteral("Pure virtual function Layout::ProcessSurfaces is not overriden in derived class "
                                         "Layout"),
                          "Layout::ProcessSurfaces");
    }

    Locator cLocator;
    EXPECT_EQ(cLocator.m_pOwner, nullptr);
    EXPECT_EQ(cLocator.UserInterface(), nullptr);
    cLocator.Prepare();
    SurfacePoint cPoint;
    test::ExpectError([&] { cLocator.LocateSurfacePoint(cPoint, AnyLocation()); },
                      QStringLiteral("Pure virtual function called"), "Locator::LocateSurfacePoint");

    PostProcessor cPass;
    test::ExpectError([&] { cPass.Process(4, 4); }, QStringLiteral("Pure virtual function called"),
                      "PostProcessor::Process");
}

TEST(ExtensionPoints, AUtilizerPlacesARelativeMaskInTheDataFolder)
{
    Utilizer cUtilizer;
    EXPECT_TRUE(cUtilizer.m_sFileMask.Value().isEmpty());
    EXPECT_TRUE(cUtilizer.m_sSelectedFilter.Value().isEmpty());
    EXPECT_TRUE(cUtilizer.m_bActive);
    EXPECT_EQ(cUtilizer.m_pComponent, nullptr);
    EXPECT_EQ(cUtilizer.CreateLayout(), nullptr);
    EXPECT_TRUE(cUtilizer.SupportedExtensions(nullptr).isEmpty());

    const QString sData = Kernel()->DataDirectory();
    // The data folder is put in front of a mask that is neither absolute nor starts with %b, so
    // maps/normal.tif becomes the data folder followed by /maps/normal.tif. An empty mask stays
    // empty: a prefix would make it a path, and a component without a file name would then pass
    // the mask part of IsValid().
    const std::pair<QString, QString> aCases[] = {
        {QStringLiteral("maps/normal.tif"), sData + QStringLiteral("/maps/normal.tif")},
        {QStringLiteral("%b/normal.tif"), QStringLiteral("%b/normal.tif")},
        {QStringLiteral("/out/normal.tif"), QStringLiteral("/out/normal.tif")},
        {QString(), QString()},
    };
    for (const auto &[sMask, sExpected] : aCases)
    {
        cUtilizer.m_sFileMask.SetValue(sMask, Attribute::tfSilent);
        cUtilizer.Initialize(nullptr, nullptr);
        EXPECT_EQ(cUtilizer.m_sFileMask.Value(), sExpected) << sMask.toStdString();
    }
}

namespace {

/// An attribute kind whose editor factory always answers a widget.
class EditedAttribute : public AttributeInstance<int>
{
public:
    using AttributeInstance<int>::AttributeInstance;
    AttributeWidget *CreateEditorWidget(QWidget *pParent, int iWidth) override
    {
        // Recorded for the tests; a width still at 0 afterwards means that the factory was never
        // called.
        m_iWidth = iWidth;
        m_bParentless = pParent == nullptr;
        return new AttributeWidget(pParent, iWidth, this);
    }
    int m_iWidth = 0;
    bool m_bParentless = false;
};

/// An attribute kind whose editor factory answers null.
class UneditedAttribute : public AttributeInstance<int>
{
public:
    using AttributeInstance<int>::AttributeInstance;
    AttributeWidget *CreateEditorWidget(QWidget *, int) override { return nullptr; }
};

/// A utilizer with one shown and one hidden edited attribute and one without an editor.
class PanelUtilizer : public Utilizer
{
public:
    PanelUtilizer() { m_cHidden.SetVisible(false); }
    EditedAttribute m_cShown{this, QStringLiteral("shown")};
    EditedAttribute m_cHidden{this, QStringLiteral("hidden")};
    UneditedAttribute m_cPlain{this, QStringLiteral("plain")};
};

} // namespace

TEST(ExtensionPoints, AUtilizerPanelHoldsTheEditorsOfItsVisibleExtraAttributes)
{
    // Widgets need an application object, so it must exist before the first panel is made.
    test::GuiApplication();
    // The utilizer is a temporary that is gone after this statement, while the panel lives on and
    // belongs to the caller. Its empty layout shows that the base's own attributes, such as the
    // file mask, get no editor here.
    std::unique_ptr<QWidget> pEmpty(Utilizer().UserInterface());
    ASSERT_NE(pEmpty, nullptr);
    EXPECT_EQ(pEmpty->parent(), nullptr);
    ASSERT_NE(pEmpty->layout(), nullptr);
    EXPECT_EQ(pEmpty->layout()->count(), 0);

    PanelUtilizer cUtilizer;
    // Declared after the utilizer so that it is destroyed first: its editor was given a pointer to
    // one of the utilizer's attributes.
    std::unique_ptr<QWidget> pPanel(cUtilizer.UserInterface());
    // Three extra attributes give one editor: the hidden one is passed over before its factory is
    // asked, and a null from the factory adds nothing.
    ASSERT_EQ(pPanel->layout()->count(), 1);
    auto *pEditor = dynamic_cast<AttributeWidget *>(pPanel->layout()->itemAt(0)->widget());
    ASSERT_NE(pEditor, nullptr);
    EXPECT_EQ(cUtilizer.m_cShown.m_iWidth, 50);
    EXPECT_TRUE(cUtilizer.m_cShown.m_bParentless);
    EXPECT_EQ(cUtilizer.m_cHidden.m_iWidth, 0);
}

TEST(ExtensionPoints, PhaseNumbersAndTheTexelValue)
{
    // Four 4-byte channels, r, g, b and a, with no padding between or after them.
    EXPECT_EQ(sizeof(Data), 16u);
    // The values are spelled out because inserting or reordering an enumerator would shift the
    // ones behind it.
    const std::pair<PhaseEventType, int> aPhases[] = {{PhaseSectionStart, 0}, {PhaseSectionEnd, 1}, {PhaseLocateStart, 2},
                                                      {PhaseProcessStart, 3}, {PhaseProcessEnd, 4}};
    for (const auto &[ePhase, iValue] : aPhases)
        EXPECT_EQ(int(ePhase), iValue);
}
