/*
 * Checks how an extraction operation is built, configured, started and destroyed, without
 * computing a map. The tests make real Mapper objects, change them through setters or attributes,
 * and read the outcome back from their lists, their parts and the process-wide node count. That
 * count is the main ownership check: it is taken before a change and compared afterwards.
 * Operation names, registered classes, the script host and the class template are shared by the
 * whole process, so tests clean up after themselves or rely on scopes ending in time. Where a
 * start has to be observed, RecordingMapper stands in for the run.
 */
#include "Bakeworks/AmbientOcclusionBaker.h"
#include "Bakeworks/Component.h"
#include "Bakeworks/ImageLayout.h"
#include "Bakeworks/ImageUtilizer.h"
#include "Bakeworks/Mapper.h"
#include "Bakeworks/NormalMap.h"
#include "Bakeworks/RayCaster.h"
#include "Bakeworks/SubdivisionLocator.h"
#include "Bakeworks/TextureExtractionDialog.h"

#include "ClassDesc.h"
#include "Kernel.h"
#include "Template.h"
#include "gui/FloatingPanels.h"
#include "gui/GuiApplication.h"
#include "gui/dialogs/ClassMenu.h"
#include "interaction/ScriptHost.h"
#include "objectmodel/DeferredEvents.h"
#include "objectmodel/StreamTestSupport.h"
#include "scene/SceneTestSupport.h"
#include "support/ClassRegistryScope.h"
#include "support/ExpectError.h"
#include "support/TestLevels.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtGui/QAction>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using namespace kalvex;
using namespace kalvex::test;

namespace {

/// An operation whose run only records how it was started.
class RecordingMapper : public Mapper
{
public:
    bool Execute(bool bInteractive) override
    {
        // SilentMode is read during the call, because the replay flag is down again as soon as the
        // played line has been handled.
        m_aRuns.push_back({bInteractive, SilentMode()});
        return true;
    }
    struct Run
    {
        bool m_bInteractive, m_bSilent;
    };
    std::vector<Run> m_aRuns;
};

/// A layout that carries the three size attributes and nothing else.
class SizedLayout : public Layout
{
public:
    // Passing this makes each attribute join the node under its identifier. Mapper knows nothing
    // of this class, so the identifiers are its way to the sizes and have to match the ones it
    // writes to.
    AttributeEnumeration m_iResolution{this, QStringLiteral("resolution")};
    AttributeInstance<int> m_iWidth{this, QStringLiteral("width"), 2048};
    AttributeInstance<int> m_iHeight{this, QStringLiteral("height"), 2048};
};

/// A component class registered by a test, after the plug-in's own.
class LaterComponent : public Component
{
public:
    const ClassDesc *RuntimeClass() const override { return s_pClass; }
    // Null until a test points it at its own descriptor. RuntimeClass hands it out as it is, so it
    // has to be set before the first instance is made.
    static inline const ClassDesc *s_pClass = nullptr;
};

/// The attribute identifiers in the order the attributes joined the node, THIS left out.
std::vector<QString> AttributeOrder(const Node &cNode)
{
    std::vector<QString> aIDs;
    // The walk starts at the attribute that joined last, so each identifier is put in at the front
    // to restore the joining order.
    for (const Attribute *p = cNode.FirstAttribute(); p; p = p->Next())
        if (p != &cNode.ThisAttribute())
            aIDs.insert(aIDs.begin(), p->ID());
    return aIDs;
}

/// The same from the first attribute of the class on (the tree node's own come before it).
std::vector<QString> AttributeOrderFrom(const Node &cNode, const QString &sFirst)
{
    std::vector<QString> aIDs = AttributeOrder(cNode);
    // If sFirst is missing, find returns the end and the whole list is erased, so a comparison
    // with a filled expectation fails instead of passing by chance.
    aIDs.erase(aIDs.begin(), std::find(aIDs.begin(), aIDs.end(), sFirst));
    return aIDs;
}

/// The box from (0, 0, 0) to the size, six quads.
PlainMesh Box(float x, float y, float z)
{
    PlainMesh m = Cube();
    // Scaling keeps a coordinate of 0 at 0, so one corner stays at the origin and the sides become
    // x, y and z long.
    for (Vector &p : m.m_aPositions)
        p = Vector(p.x * x, p.y * y, p.z * z);
    return m;
}

} // namespace

// Pins the state straight after construction. The attribute list follows the order in which the
// members join the node, so moving a member inside the class changes it.
TEST(ExtractionOperation, ANewOperationBuildsItsMembersInOrder)
{
    Mapper cMapper;
    const std::vector<QString> aExpected = {
        "Start",  "Cancel",        "Target Mode", "lowlimitsurface", "Smooth UVs", "highlimitsurface", "locatemethod",
        "Tangent&Binormal Settings", "",          "",                "",           "nextcommand"};
    EXPECT_EQ(AttributeOrderFrom(cMapper, QStringLiteral("Start")), aExpected);
    // Number 1 is free only if no operation of an earlier test is still alive.
    EXPECT_EQ(cMapper.Name(), QStringLiteral("My Extraction Operation 1"));

    ASSERT_NE(cMapper.m_pTangentGenerator.Value(), nullptr);
    EXPECT_EQ(cMapper.m_pTangentGenerator->RuntimeClass(), PreferredDescendant(TangentGenerator::StaticClass()));
    EXPECT_TRUE(cMapper.m_bInteractive);
    EXPECT_FALSE(cMapper.m_bReplay);
    EXPECT_FALSE(cMapper.SilentMode());
    EXPECT_TRUE(cMapper.m_sReserved.isEmpty());
    EXPECT_EQ(cMapper.m_iTargetMode.Value(), 0);

    // The locator, the layout and the subdivision locator each need a link back to the operation
    // that made them. The link is checked per part, since a missing one would not show in the
    // types.
    auto *pCaster = dynamic_cast<RayCaster *>(cMapper.GetLocator());
    ASSERT_NE(pCaster, nullptr);
    EXPECT_EQ(pCaster->m_pOwner, &cMapper);
    auto *pLayout = dynamic_cast<ImageLayout *>(cMapper.Layout());
    ASSERT_NE(pLayout, nullptr);
    EXPECT_EQ(pLayout->m_pOwner, &cMapper);
    ASSERT_NE(cMapper.m_pSubdivisionLocator, nullptr);
    EXPECT_EQ(cMapper.m_pSubdivisionLocator->m_pOwner, &cMapper);

    // The attribute is hidden from the user and fed from the kernel's attribute of the same name.
    EXPECT_FALSE(cMapper.m_sNextCommand.Visible());
    EXPECT_EQ(cMapper.m_sNextCommand.Source(), &Kernel()->m_sNextCommand);

    ASSERT_EQ(cMapper.m_iLocateMethod.ItemCount(), 2u);
    EXPECT_EQ(cMapper.m_iLocateMethod.Item(0), QStringLiteral("Subdivision"));
    EXPECT_EQ(cMapper.m_iLocateMethod.Item(1), QStringLiteral("Ray Casting"));
    // Item 1 is "Ray Casting", which agrees with the RayCaster found above; the selection and the
    // installed locator have to tell the same story.
    EXPECT_EQ(cMapper.m_iLocateMethod.Value(), 1);
    EXPECT_EQ(cMapper.LocationCount(), 0u);
}

TEST(ExtractionOperation, EveryRegisteredComponentClassGetsOneComponentWithItsOwnUtilizer)
{
    ClassRegistryScope cScope;
    // Declared before the operation, so that it is destroyed after it: the components of the
    // operation still refer to this descriptor. The registry scope comes first for the same
    // reason.
    ClassDesc cLater(Component::StaticClass(), Component::StaticClass(), QStringLiteral("LaterComponent"),
                     QStringLiteral("later"), &CreateInstancesOf<LaterComponent>, 0, 0);
    // The constructor of Mapper creates the components, so the class pointer has to be in place
    // before the next line.
    LaterComponent::s_pClass = &cLater;
    Mapper cMapper;
    std::vector<QString> aClasses;
    for (int i = 0; i < cMapper.ComponentCount(); ++i)
    {
        Component *pComponent = cMapper.ComponentByIndex(i);
        aClasses.push_back(pComponent->RuntimeClass()->Name());
        EXPECT_EQ(pComponent->m_pMapper, &cMapper);
        EXPECT_EQ(pComponent->m_pExtraction, &cMapper);
        auto *pUtilizer = dynamic_cast<ImageUtilizer *>(pComponent->m_pUtilizer);
        ASSERT_NE(pUtilizer, nullptr);
        EXPECT_EQ(pUtilizer->m_pComponent, pComponent);
    }
    // The class registered last comes first: the test's own class leads and the plug-in's three
    // follow.
    EXPECT_EQ(aClasses, (std::vector<QString>{"LaterComponent", "VectorDisplacementMap", "DisplacementMap", "NormalMap"}));
    // Two components sharing one utilizer would mix their output, hence the check that the
    // utilizers differ.
    EXPECT_NE(cMapper.ComponentByIndex(0)->m_pUtilizer, cMapper.ComponentByIndex(1)->m_pUtilizer);
    // Four components occupy the indices 0 to 3, so 4 is the first one past the end. It and the
    // negative index give null instead of an error.
    EXPECT_EQ(cMapper.ComponentByIndex(4), nullptr);
    EXPECT_EQ(cMapper.ComponentByIndex(-1), nullptr);
}

TEST(ExtractionOperation, ANewOperationTakesTheSmallestFreeNumber)
{
    const QString s1 = QStringLiteral("My Extraction Operation 1"), s2 = QStringLiteral("My Extraction Operation 2"),
                  s3 = QStringLiteral("My Extraction Operation 3");
    {
        auto p1 = std::make_unique<Mapper>();
        auto p2 = std::make_unique<Mapper>();
        auto p3 = std::make_unique<Mapper>();
        EXPECT_EQ(p3->Name(), s3);
        // Frees number 2 while 1 and 3 stay in use. The temporary on the next line then fills the
        // gap instead of taking 4.
        p2.reset();
        EXPECT_EQ(Mapper().Name(), s2) << "1 and 3 taken";
    }
    {
        // The operations of the block above are gone, so these two start again at 1 and 2 and the
        // temporary gets 3.
        Mapper c1, c2;
        EXPECT_EQ(Mapper().Name(), s3) << "1 and 2 taken";
    }
    {
        // Carries the text of the first operation name without being an operation. The baker
        // therefore still gets number 1, and the Mapper after it has to move on to 2.
        TreeNode cStranger;
        cStranger.SetName(s1);
        AmbientOcclusionBaker cOld;
        EXPECT_EQ(cOld.Name(), s1) << "a node that is no operation does not count";
        EXPECT_EQ(Mapper().Name(), s2) << "a derived operation counts";
    }
}

// With exactly one geometry in the scene the choice is clear: its lowest level becomes the target
// and its active level the source. With two geometries both lists stay empty.
TEST(ExtractionOperation, ASceneOfOneGeometryFillsBothListsAndTheSearchDistance)
{
    SceneFixture cScene;
    XGeometry *pGeometry = cScene.AddGeometry(Box(2.0f, 4.0f, 1.0f), 2);
    // Level 1 is made active so that source and target differ; with level 0 active, a mix-up of
    // the two would go unnoticed.
    ASSERT_TRUE(pGeometry->ChangeActiveLevel(SceneFixture::Level(*pGeometry, 1)));
    {
        Mapper cMapper;
        ASSERT_EQ(cMapper.m_aTargets.Count(), 1u);
        EXPECT_EQ(cMapper.TargetMesh(0, 0), pGeometry->Level(0));
        ASSERT_EQ(cMapper.SourceCount(), 1u);
        EXPECT_EQ(cMapper.Source(0), pGeometry->ActiveLevel());
        EXPECT_NE(cMapper.Source(0), cMapper.TargetMesh(0, 0));
        EXPECT_EQ(cMapper.m_iTargetMode.Value(), 0);
        auto *pCaster = dynamic_cast<RayCaster *>(cMapper.GetLocator());
        ASSERT_NE(pCaster, nullptr);
        // The box measures 2 by 4 by 1, so the largest side is 4 and the search distance 0.4.
        EXPECT_EQ(pCaster->m_fRayRange.Value(), 0.4f) << "a tenth of the box's largest side";
        EXPECT_EQ(cMapper.m_aTargets.Entry(0)->Owner(), &cMapper);
    }
    cScene.AddGeometry(Box(1.0f, 1.0f, 1.0f));
    Mapper cMapper;
    EXPECT_EQ(cMapper.m_aTargets.Count(), 0u);
    EXPECT_EQ(cMapper.SourceCount(), 0u);
}

TEST(ExtractionOperation, TargetAndSourceListsContainersAndLookUps)
{
    // Declared before the operation, so the levels outlive the lists that refer to them.
    auto pA = MakeLevel(Grid(1, 1)), pB = MakeLevel(Grid(2, 1)), pC = MakeLevel(Grid(1, 2));
    Mapper cMapper;
    cMapper.SetTargetCount(2);
    cMapper.SetTarget(0, pA.get());
    cMapper.SetTarget(1, pB.get());
    cMapper.SetTargetCount(3);
    cMapper.SetTarget(2, pC.get());
    // Index 7 lies outside the list of three. The call has to leave entries 0 to 2 and their owner
    // alone.
    cMapper.SetTarget(7, pC.get());
    for (uint32_t i = 0; i < 3; ++i)
        EXPECT_EQ(cMapper.m_aTargets.Entry(i)->Owner(), &cMapper) << i;
    EXPECT_EQ(cMapper.m_aTargets.Level(0), pA.get()) << "growing keeps the entries";

    // Mode 0 puts all targets into one container, mode 1 gives each target its own. With three
    // targets this makes 1 container of 3, or 3 containers of 1. Without targets there is no
    // container, yet mode 1 still answers 1 for the size of a container.
    const struct
    {
        int m_iTargets;
        int m_iMode;
        int m_iContainers;
        int m_iPerContainer;
    } aCases[] = {{0, 0, 0, 0}, {0, 1, 0, 1}, {3, 0, 1, 3}, {3, 1, 3, 1}};
    for (const auto &c : aCases)
    {
        cMapper.SetTargetCount(c.m_iTargets);
        // The cases before this one shrank the list to nothing, so the levels have to be set again
        // after it grows back to three.
        if (c.m_iTargets == 3)
            for (int i = 0; i < 3; ++i)
                cMapper.SetTarget(i, std::vector{pA.get(), pB.get(), pC.get()}[size_t(i)]);
        cMapper.SetTargetMode(Bakeworks::TargetMode(c.m_iMode));
        EXPECT_EQ(cMapper.TargetContainerCount(), c.m_iContainers) << c.m_iTargets << " targets, mode " << c.m_iMode;
        EXPECT_EQ(cMapper.TargetMeshCountInContainer(0), c.m_iPerContainer);
    }
    // Mode 1 is still set from the last case. The answers follow the sum of both indices: 1 + 0
    // gives the second target, 1 + 1 the third, and 2 + 1 runs past the list and gives null.
    EXPECT_EQ(cMapper.TargetMesh(1, 0), pB.get());
    EXPECT_EQ(cMapper.TargetMesh(1, 1), pC.get());
    EXPECT_EQ(cMapper.TargetMesh(2, 1), nullptr);

    cMapper.SetSourceCount(2);
    // Entry 0 is left unset on purpose: a grown list holds empty entries that answer null until a
    // level is set.
    cMapper.SetSource(1, pC.get());
    EXPECT_EQ(cMapper.SourceCount(), 2u);
    EXPECT_EQ(cMapper.Source(0), nullptr);
    EXPECT_EQ(cMapper.Source(1), pC.get());

    EXPECT_EQ(cMapper.ComponentByName(QStringLiteral("Vector Displacement Map"))->RuntimeClass()->Name(),
              QStringLiteral("VectorDisplacementMap"));
    // The lookup by name is exact; another case or a trailing blank finds nothing.
    EXPECT_EQ(cMapper.ComponentByName(QStringLiteral("vector displacement map")), nullptr);
    EXPECT_EQ(cMapper.ComponentByName(QStringLiteral("Vector Displacement Map ")), nullptr);
    EXPECT_EQ(cMapper.ComponentByClassName(QStringLiteral("NormalMap"))->RuntimeClass(), NormalMap::StaticClass());
    EXPECT_EQ(cMapper.ComponentByClassName(QStringLiteral("normalmap")), nullptr);
    // The base class is registered too, but no component has it as its own class, so the name
    // finds nothing.
    EXPECT_EQ(cMapper.ComponentByClassName(QStringLiteral("Component")), nullptr);
}

TEST(ExtractionOperation, SmoothingIsSetSilentlyAndAHandedGeneratorReplacesTheOldOne)
{
    struct Listening : RecordingMapper
    {
        void OnNodeEvent(const Attribute &cAttribute, NodeEventType eType) override
        {
            if (eType == etValueChanged)
                ++m_iChanges;
            // Passed on after counting, so that the operation still reacts to its attributes as it
            // would without the counter.
            RecordingMapper::OnNodeEvent(cAttribute, eType);
        }
        int m_iChanges = 0;
    } cMapper;
    cMapper.SetSmoothing(true, false);
    EXPECT_TRUE(cMapper.m_bLowLimitSurface.Value());
    EXPECT_FALSE(cMapper.m_bHighLimitSurface.Value());
    // The second call swaps both values. A setter that could only switch on, or that mixed up its
    // two arguments, would be caught by one of the two calls.
    cMapper.SetSmoothing(false, true);
    EXPECT_FALSE(cMapper.m_bLowLimitSurface.Value());
    EXPECT_TRUE(cMapper.m_bHighLimitSurface.Value());
    EXPECT_EQ(cMapper.m_iChanges, 0);

    // Counted before the new generator exists. One node is added and one freed, so the total has
    // to come out unchanged; a leaked generator would raise it by one.
    const int iNodes = NodeCount();
    auto *pGenerator = dynamic_cast<TangentGenerator *>(CreateClassInstance(TangentGenerator::StaticClass()));
    cMapper.SetTangentGenerator(pGenerator);
    EXPECT_EQ(cMapper.m_pTangentGenerator.Value(), pGenerator);
    EXPECT_EQ(NodeCount(), iNodes) << "the previous generator is freed";
}

// Info implements the setters, the target check in Init and little else; the other operations
// raise an error that names the missing function.
TEST(ExtractionOperation, AnInfoAnswersOnlyTheTargetOperations)
{
    Info cInfo;
    cInfo.SetTargetCount(1);
    cInfo.SetTargetMode(Bakeworks::MapPerTarget);
    EXPECT_EQ(cInfo.m_iTargetMode.Value(), 1);
    ExpectError([&] { cInfo.TargetContainerCount(); },
                QStringLiteral("Pure virtual function Bakeworks::TargetContainerCount is not overriden in derived class Info"),
                "Bakeworks::TargetContainerCount");
    ExpectError([&] { cInfo.SilentMode(); },
                QStringLiteral("Pure virtual function Bakeworks::SilentMode is not overriden in derived class Info"));
    // One target entry is enough for Init, even though no level was put into it. With the count
    // back at 0 the same call raises.
    cInfo.Init();
    cInfo.SetTargetCount(0);
    ExpectError([&] { cInfo.Init(); }, QStringLiteral("No target models were specified."), "Info::Init");
}

TEST(ExtractionOperation, TheLocatorIsReplacedOnlyByAnotherLocatorClass)
{
    Mapper cMapper;
    Locator *pCaster = cMapper.GetLocator();
    const int iNodes = NodeCount();
    cMapper.SetLocatorType(RayCaster::StaticClass());
    EXPECT_EQ(cMapper.GetLocator(), pCaster) << "the current class changes nothing";

    // ImageLayout can be created but is no locator, so the mistake shows only after the object
    // exists. It has to be deleted again and the old locator kept.
    ExpectError([&] { cMapper.SetLocatorType(ImageLayout::StaticClass()); },
                QStringLiteral("Wrong locator type specified."), "Mapper::SetLocatorType");
    EXPECT_EQ(cMapper.GetLocator(), pCaster);
    EXPECT_EQ(NodeCount(), iNodes) << "the object made is deleted";

    cMapper.SetLocatorType(SubdivisionLocator::StaticClass());
    auto *pNew = dynamic_cast<SubdivisionLocator *>(cMapper.GetLocator());
    ASSERT_NE(pNew, nullptr);
    EXPECT_EQ(pNew->m_pOwner, &cMapper);
    // Setting the type in code also moves the selection of the locate method, so the user sees the
    // locator that is in use.
    EXPECT_EQ(cMapper.m_iLocateMethod.Item(unsigned(cMapper.m_iLocateMethod.Value())), QStringLiteral("Subdivision"));
    // The ray caster and its level mapper go, which is two nodes less, and one new locator comes:
    // a difference of minus one.
    EXPECT_EQ(NodeCount(), iNodes - 1) << "the old locator is freed with the level mapper it holds";
}

TEST(ExtractionOperation, UtilizersAreReplacedTogetherWithTheLayoutOrNotAtAll)
{
    Mapper cMapper;
    std::vector<Utilizer *> aOld;
    for (Component *pComponent : cMapper.m_aComponents)
        aOld.push_back(pComponent->m_pUtilizer);
    // Qualified because Layout is also a member function of Mapper and the plain name is used for
    // both.
    kalvex::Layout *pOldLayout = cMapper.Layout();
    const int iNodes = NodeCount();

    // A class that is no utilizer has to fail as a whole: a half-done change would leave some
    // components with new utilizers and a layout that does not belong to them.
    ExpectError([&] { cMapper.SetUtilizerType(RayCaster::StaticClass()); },
                QStringLiteral("Wrong utilizer type specified."), "Mapper::SetUtilizerType");
    for (size_t i = 0; i < aOld.size(); ++i)
        EXPECT_EQ(cMapper.m_aComponents[i]->m_pUtilizer, aOld[i]) << i;
    EXPECT_EQ(cMapper.Layout(), pOldLayout);
    EXPECT_EQ(NodeCount(), iNodes);

    cMapper.SetUtilizerType(ImageUtilizer::StaticClass());
    for (size_t i = 0; i < aOld.size(); ++i)
    {
        // Checked by class and back link. Comparing with the old addresses would prove nothing, as
        // a freed address may be handed out again.
        Utilizer *pNew = cMapper.m_aComponents[i]->m_pUtilizer;
        EXPECT_NE(dynamic_cast<ImageUtilizer *>(pNew), nullptr) << i;
        EXPECT_EQ(pNew->m_pComponent, cMapper.m_aComponents[i]);
    }
    EXPECT_NE(dynamic_cast<ImageLayout *>(cMapper.Layout()), nullptr);
    EXPECT_EQ(cMapper.Layout()->m_pOwner, &cMapper);
    EXPECT_EQ(NodeCount(), iNodes) << "the old utilizers and layout are freed";
}

TEST(ExtractionOperation, TheMapSizeGoesToTheLayoutWithinItsRange)
{
    // Expects a layout whose resolution is 3 on entry, and runs the same steps on the test's
    // layout and on the real one.
    auto Check = [](Mapper &cMapper, const char *pWhat) {
        kalvex::Layout *pLayout = cMapper.Layout();
        cMapper.SetMapWidth(512);
        EXPECT_EQ(pLayout->AttributeValue(QStringLiteral("width")), QStringLiteral("512")) << pWhat;
        // The width is now 512 but the height is not, so no square item fits and the resolution
        // keeps its 3. Once the height follows, 512 by 512 selects item 1.
        EXPECT_EQ(pLayout->AttributeValue(QStringLiteral("resolution")), QStringLiteral("3")) << "w ≠ h: " << pWhat;
        cMapper.SetMapHeight(512);
        EXPECT_EQ(pLayout->AttributeValue(QStringLiteral("height")), QStringLiteral("512")) << pWhat;
        EXPECT_EQ(pLayout->AttributeValue(QStringLiteral("resolution")), QStringLiteral("1")) << pWhat;
        // One value just below the range, one above it and a negative one. Each has to raise and
        // leave the 512 set before untouched.
        for (int iSize : {0, 20000, -4})
        {
            ExpectError([&] { cMapper.SetMapWidth(iSize); }, QStringLiteral("Map size must be between 1 and 16384"),
                        "Mapper::SetMapWidth");
            ExpectError([&] { cMapper.SetMapHeight(iSize); }, QStringLiteral("Map size must be between 1 and 16384"),
                        "Mapper::SetMapHeight");
        }
        EXPECT_EQ(pLayout->AttributeValue(QStringLiteral("width")), QStringLiteral("512")) << pWhat;
        EXPECT_EQ(pLayout->AttributeValue(QStringLiteral("height")), QStringLiteral("512")) << pWhat;
        // The upper limit itself is accepted. No item stands for this size, so the resolution
        // stays at 1 from the step before.
        cMapper.SetMapWidth(16384);
        cMapper.SetMapHeight(16384);
        EXPECT_EQ(pLayout->AttributeValue(QStringLiteral("resolution")), QStringLiteral("1")) << "no item fits: " << pWhat;
    };
    struct SizedMapper : Mapper
    {
        SizedMapper()
        {
            // Fetched before InstallLayout replaces it, because afterwards the operation no longer
            // leads to it. The deletion is left to the caller.
            kalvex::Layout *pOld = Layout();
            auto *pSized = new SizedLayout();
            // Silent, so that presetting the selection sends no change event.
            pSized->m_iResolution.SetValue(3, Attribute::tfSilent);
            InstallLayout(pSized);
            delete pOld;
        }
    } cSized;
    Check(cSized, "test layout");
    Mapper cMapper;
    // Gives the real layout the same starting selection as the test layout, which the first
    // resolution check relies on.
    cMapper.Layout()->SetAttributeValue(QStringLiteral("resolution"), QStringLiteral("3"));
    Check(cMapper, "image layout");
}

TEST(ExtractionOperation, StartRunsTheOperationAndCancelDoesNothing)
{
    RecordingMapper cMapper;
    // Cancel comes first, so that the count of one after Start also shows that Cancel added
    // nothing later.
    cMapper.m_eCancel.Trigger();
    EXPECT_TRUE(cMapper.m_aRuns.empty());
    cMapper.m_eStart.Trigger();
    ASSERT_EQ(cMapper.m_aRuns.size(), 1u);
    EXPECT_TRUE(cMapper.m_aRuns[0].m_bInteractive);
    EXPECT_FALSE(cMapper.m_aRuns[0].m_bSilent);
}

TEST(ExtractionOperation, APlayedLineRunsTheNamedOperationOnlyAndSilently)
{
    // A line played before the operation existed does not run it when it connects.
    GUI::ScriptHost::Current().NextCommand(QStringLiteral("mapextraction \"My Extraction Operation 2\""));
    RecordingMapper c1, c2;
    ASSERT_EQ(c2.Name(), QStringLiteral("My Extraction Operation 2"));
    EXPECT_TRUE(c2.m_aRuns.empty());

    // Near misses that have to be ignored: a number nobody has, another command, a longer command
    // word and a shortened name. Matching by prefix would let the last two through.
    for (const char *pLine : {"mapextraction \"My Extraction Operation 3\"", "aobaking \"My Extraction Operation 2\"",
                              "mapextractions \"My Extraction Operation 2\"", "mapextraction \"My Extraction\""})
        GUI::ScriptHost::Current().NextCommand(QString::fromUtf8(pLine));
    EXPECT_TRUE(c1.m_aRuns.empty());
    EXPECT_TRUE(c2.m_aRuns.empty());

    // The same text as the line played before the operations existed; this time c2 is connected
    // and runs.
    GUI::ScriptHost::Current().NextCommand(QStringLiteral("mapextraction \"My Extraction Operation 2\""));
    EXPECT_TRUE(c1.m_aRuns.empty());
    ASSERT_EQ(c2.m_aRuns.size(), 1u);
    EXPECT_TRUE(c2.m_aRuns[0].m_bInteractive);
    // Interactive and silent together mark a replayed run: started as by the user, but without
    // questions or messages.
    EXPECT_TRUE(c2.m_aRuns[0].m_bSilent);
    EXPECT_FALSE(c2.SilentMode()) << "the replay flag lasts for the replayed run only";
    // The script host outlives this test. The empty line replaces the last command, so operations
    // made later do not find it there.
    GUI::ScriptHost::Current().NextCommand(QString());
}

TEST(ExtractionOperation, ChoosingALocateMethodSwitchesTheLocatorOnTheDeferredEvent)
{
    Mapper cMapper;
    Locator *pCaster = cMapper.GetLocator();
    // Without the silent flag the change is announced, and the deferred event has to find that
    // item 1 is already in use.
    cMapper.m_iLocateMethod.SetValue(1, 0);
    detail::DeliverDeferredEvents();
    EXPECT_EQ(cMapper.GetLocator(), pCaster) << "the current item changes nothing";

    // Choosing the item only schedules the change. The locator is swapped when the event is
    // delivered, which keeps it alive for code still working with it.
    cMapper.m_iLocateMethod.SetValue(0, 0);
    EXPECT_EQ(cMapper.GetLocator(), pCaster) << "not before the deferred event";
    detail::DeliverDeferredEvents();
    EXPECT_NE(dynamic_cast<SubdivisionLocator *>(cMapper.GetLocator()), nullptr);
    EXPECT_EQ(cMapper.m_iLocateMethod.Value(), 0);
}

TEST(ExtractionOperation, ADestroyedLevelLeavesItsListAndTheLaterEntriesMoveDown)
{
    SceneFixture cScene;
    XGeometry *pA = cScene.AddGeometry(Grid(1, 1));
    XGeometry *pB = cScene.AddGeometry(Grid(1, 1), 2);
    XGeometry *pC = cScene.AddGeometry(Grid(2, 1));
    // Level 1 of the second geometry is about to be removed, so the lower level is made the active
    // one beforehand.
    ASSERT_TRUE(pB->ChangeActiveLevel(SceneFixture::Level(*pB, 0)));
    Mapper cMapper;
    cMapper.SetTargetCount(3);
    cMapper.SetSourceCount(3);
    const std::vector<SubdivisionLevel *> aLevels = {pA->Level(0), pB->Level(1), pC->Level(0)};
    for (int i = 0; i < 3; ++i)
    {
        cMapper.SetTarget(i, aLevels[size_t(i)]);
        cMapper.SetSource(unsigned(i), aLevels[size_t(i)]);
    }
    // Destroys the middle entry of both lists. From A, B, C they have to become A, C, with C now
    // at index 1 and no empty place between.
    ASSERT_TRUE(pB->RemoveHighestLevel());
    for (const LevelList *pList : {&cMapper.m_aTargets, &cMapper.m_aSources})
    {
        ASSERT_EQ(pList->Count(), 2u);
        EXPECT_EQ(pList->Level(0), aLevels[0]);
        EXPECT_EQ(pList->Level(1), aLevels[2]);
        for (uint32_t i = 0; i < 2; ++i)
            EXPECT_EQ(pList->Entry(i)->Owner(), &cMapper);
    }
    // Shrinking after the removal shows that the count and the entries still agree.
    cMapper.SetTargetCount(1);
    EXPECT_EQ(cMapper.TargetMesh(0, 0), aLevels[0]);
}

TEST(ExtractionOperation, DestroyingAnOperationFreesEverythingItHolds)
{
    const int iNodes = NodeCount();
    {
        Mapper cMapper;
        // Replaces the locator, utilizers, layout and generator first, so the final count covers
        // the discarded originals as well as the parts held at the end.
        cMapper.SetLocatorType(SubdivisionLocator::StaticClass());
        cMapper.SetUtilizerType(ImageUtilizer::StaticClass());
        cMapper.SetTangentGenerator(
            dynamic_cast<TangentGenerator *>(CreateClassInstance(TangentGenerator::StaticClass())));
        EXPECT_GT(NodeCount(), iNodes);
    }
    EXPECT_EQ(NodeCount(), iNodes);
}

TEST(ExtractionOperation, TheClassTemplateNamesTheSwitchesAndStartsThemOff)
{
    QTemporaryDir cFolder;
    // Templates are looked up relative to the current directory, so the test moves into a
    // temporary one and has to remember the way back.
    const QString sPrevious = QDir::currentPath();
    QDir::setCurrent(cFolder.path());
    // QFile::copy creates no directories, so the folder has to exist first.
    QDir().mkdir(QStringLiteral("Templates"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(KALVEX_MAPPER_TEMPLATE), QStringLiteral("Templates/Mapper.xml")));
    // Drops whatever an earlier test loaded, otherwise the copied template would not be read.
    Mapper::StaticClass()->ClassTemplate()->Clear();
    Template::SetFolderSettled(true);
    {
        Mapper cMapper;
        // The identifiers speak of low and high, the names shown to the user of target and source.
        // The pairs fix which belongs to which.
        const std::pair<const Attribute *, const char *> aNames[] = {
            {&cMapper.m_bLowLimitSurface, "Smooth Target Models"},
            {&cMapper.m_bSmoothUVs, "Smooth Target UVs"},
            {&cMapper.m_bHighLimitSurface, "Smooth Source Models"},
            {&cMapper.m_iLocateMethod, "Locate Method"}};
        for (const auto &[pAttribute, pName] : aNames)
            EXPECT_EQ(pAttribute->Name(), QString::fromUtf8(pName));
        EXPECT_FALSE(cMapper.m_bLowLimitSurface.Value());
        EXPECT_FALSE(cMapper.m_bSmoothUVs.Value());
        EXPECT_FALSE(cMapper.m_bHighLimitSurface.Value());
        EXPECT_EQ(cMapper.m_iLocateMethod.ItemCount(), 2u) << "the items come from the registry";
    }
    Template::SetFolderSettled(false);
    // The names loaded here must not reach later tests, and the directory has to be left before
    // the temporary folder is deleted.
    Mapper::StaticClass()->ClassTemplate()->Clear();
    QDir::setCurrent(sPrevious);
}

TEST(ExtractionOperation, TheMapsSubMenuListsOperationsAndMakesNewOnes)
{
    // The menu is a widget, and Qt needs the application object before the first widget is made.
    test::GuiApplication();
    SceneFixture cScene;
    Mapper cFirst;
    AmbientOcclusionBaker cOld;
    GUI::ClassMenu cMenu(Mapper::StaticClass(), QStringLiteral("Extract Texture Maps"),
                         QStringLiteral("New Operation..."), true);
    // The menu builds its entries when it is about to show, so the signal is sent by hand instead
    // of opening it.
    emit cMenu.aboutToShow();
    QStringList aTexts;
    for (const QAction *pAction : cMenu.actions())
        aTexts << (pAction->isSeparator() ? QStringLiteral("-") : pAction->text());
    // Newest first, and the baker counts as an operation because its class derives from Mapper.
    EXPECT_EQ(aTexts, QStringList({cOld.Name(), cFirst.Name(), "-", "New Operation..."}));

    // The new operation opens in its extraction dialog.
    emit cMenu.triggered(cMenu.actions().last());
    EXPECT_TRUE(test::TakeFloatingPanels().empty());
    TextureExtractionDialog *pDialog = nullptr;
    // The menu hands back no pointer to the dialog, so the list of all nodes is searched for it.
    for (Node *p = Node::First(); p && !pDialog; p = p->Next())
        pDialog = dynamic_cast<TextureExtractionDialog *>(p);
    ASSERT_NE(pDialog, nullptr);
    // The operation is taken out before the dialog is deleted; it outlives the dialog and belongs
    // to the test from here on.
    std::unique_ptr<Node> pNew(pDialog->Operation());
    delete pDialog;
    ASSERT_NE(pNew, nullptr);
    EXPECT_EQ(pNew->Name(), QStringLiteral("My Extraction Operation 3"));
}
