/*
 * Tests the abstract extraction interface from the outside: what its unimplemented operations do,
 * which class is created in its place, how the class registry picks a preferred descendant, and
 * how a caller can set up a run with little more than the base class. ProbeExtraction serves the
 * first of these by inheriting the base behaviour unchanged. Registration happens when a ClassDesc
 * is constructed, so the descriptors here alter what later lookups return, and their preferences
 * and lifetimes matter.
 */
#include "Bakeworks/AmbientOcclusionBaker.h"
#include "Bakeworks/Bakeworks.h"
#include "Bakeworks/Locator.h"
#include "Bakeworks/Mapper.h"
#include "Bakeworks/VectorDisplacementMap.h"

#include "ClassDesc.h"
#include "Error.h"
#include "SurfacePoint.h"
#include "support/ClassRegistryScope.h"
#include "support/ExpectError.h"
#include "support/LogCapture.h"
#include "support/TestLevels.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace kalvex;

namespace {

/// An extraction that overrides nothing; registered with a preference below every real class
/// so that it never becomes a preferred descendant.
class ProbeExtraction : public Bakeworks
{
    KALVEX_DECLARE_CLASS(ProbeExtraction)
};

} // namespace

// A static descriptor registers the probe before any test starts, so the class is present in the
// registry for the other tests too, not only for the one that uses it.
ClassDesc ProbeExtraction::s_cMyClass(Bakeworks::StaticClass(), Bakeworks::StaticClass(),
                                      QStringLiteral("ProbeExtraction"), QStringLiteral("probe"),
                                      &ProbeExtraction::CreateInstances, -1, 0);

TEST(ExtractionInterface, EveryBaseOperationNamesItselfAndTheClassThatLacksIt)
{
    ProbeExtraction cProbe;
    cProbe.SetName(QStringLiteral("probe node"));
    Bakeworks &b = cProbe;
    // May stay null, because the call is expected to throw before it delivers a location.
    kalvex::TargetLocation *pLocation = nullptr;
    SurfacePoint cPoint;
    // The calls are wrapped in functions so that each runs inside the try block below and one
    // table covers differing signatures.
    const std::pair<const char *, std::function<void()>> aCases[] = {
        {"SetTargetCount", [&] { b.SetTargetCount(2); }},
        {"SetTarget", [&] { b.SetTarget(0, nullptr); }},
        {"SetTargetMode", [&] { b.SetTargetMode(Bakeworks::MapPerTarget); }},
        {"TargetContainerCount", [&] { b.TargetContainerCount(); }},
        {"TargetMeshCountInContainer", [&] { b.TargetMeshCountInContainer(0); }},
        {"TargetMesh", [&] { b.TargetMesh(0, 0); }},
        {"CurrentContainer", [&] { b.CurrentContainer(); }},
        {"SourceCount", [&] { b.SourceCount(); }},
        {"Source", [&] { b.Source(0); }},
        {"SetSourceCount", [&] { b.SetSourceCount(1); }},
        {"SetSource", [&] { b.SetSource(0, nullptr); }},
        {"ComponentCount", [&] { b.ComponentCount(); }},
        {"ComponentByIndex", [&] { b.ComponentByIndex(0); }},
        {"ComponentByName", [&] { b.ComponentByName(QStringLiteral("Normal Map")); }},
        {"ComponentByClassName", [&] { b.ComponentByClassName(QStringLiteral("NormalMap")); }},
        {"LocationCount", [&] { b.LocationCount(); }},
        {"TargetLocation", [&] { b.TargetLocation(0, pLocation); }},
        {"SourceLocation", [&] { b.SourceLocation(0, &cPoint); }},
        {"SetSmoothing", [&] { b.SetSmoothing(true, false); }},
        {"AddProgress", [&] { b.AddProgress(3); }},
        {"SetMapWidth", [&] { b.SetMapWidth(512); }},
        {"SetMapHeight", [&] { b.SetMapHeight(512); }},
        {"Layout", [&] { b.Layout(); }},
        {"GetLocator", [&] { b.GetLocator(); }},
        {"SetTangentGenerator", [&] { b.SetTangentGenerator(nullptr); }},
        {"SetUtilizerType", [&] { b.SetUtilizerType(Locator::StaticClass()); }},
        {"SetLocatorType", [&] { b.SetLocatorType(Locator::StaticClass()); }},
        {"Execute", [&] { b.Execute(false); }},
        {"SilentMode", [&] { b.SilentMode(); }},
    };
    // Pins the size of the table, so that a row dropped by accident does not silently reduce the
    // coverage.
    ASSERT_EQ(std::size(aCases), 29u);
    for (const auto &[pOperation, fCall] : aCases)
    {
        // The row "SetTarget" must be reported as "Bakeworks::SetTarget", both as the error's
        // function and inside its message.
        const QString sFunction = QStringLiteral("Bakeworks::") + QLatin1String(pOperation);
        try
        {
            fCall();
            ADD_FAILURE() << pOperation << " returned";
        }
        catch (Error *pError)
        {
            EXPECT_EQ(pError->Code(), 4) << pOperation;
            EXPECT_EQ(QString::fromLatin1(pError->Function()), sFunction);
            EXPECT_EQ(pError->Message(), QStringLiteral("Pure virtual function %1 is not overriden in derived class "
                                                        "ProbeExtraction")
                                             .arg(sFunction));
            // Errors are thrown as pointers, so the handler has to dispose of the object; Discard
            // does that here.
            pError->Discard();
        }
        // The probe's name and its lack of children serve as a sample of its state: a refused call
        // must not have changed them.
        EXPECT_EQ(cProbe.Name(nullptr), QStringLiteral("probe node")) << pOperation;
        EXPECT_EQ(cProbe.FirstChild(), nullptr) << pOperation;
    }
}

TEST(ExtractionInterface, CreatingThroughTheInterfaceGivesInitialisedMappers)
{
    // A count of 0 is treated like 1 and gives a single object, not an array and not null. That is
    // why a unique_ptr, which uses plain delete, may own the result.
    for (unsigned iCount : {0u, 1u})
    {
        std::unique_ptr<Node> pNode(Bakeworks::CreateInstances(iCount));
        auto *pMapper = dynamic_cast<Mapper *>(pNode.get());
        ASSERT_NE(pMapper, nullptr) << iCount;
        EXPECT_EQ(pNode->RuntimeClass()->Name(), QStringLiteral("Mapper"));
        EXPECT_NE(pMapper->ComponentByName(QStringLiteral("Vector Displacement Map")), nullptr);
    }
    Node *pFirst = Bakeworks::CreateInstances(3);
    // Indexing and delete[] both need the real element type. Through a Node pointer the step would
    // be the size of a Node, not that of a Mapper.
    auto *pArray = dynamic_cast<Mapper *>(pFirst);
    ASSERT_NE(pArray, nullptr);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(pArray[i].RuntimeClass(), Mapper::StaticClass());
    delete[] pArray;

    // Pins the numeric values, so that reordering the enumerators is noticed.
    EXPECT_EQ(int(Bakeworks::OneMapForAllTargets), 0);
    EXPECT_EQ(int(Bakeworks::MapPerTarget), 1);
}

TEST(ExtractionInterface, TheNewestLocatorOfEqualPreferenceIsPreferred)
{
    EXPECT_EQ(PreferredDescendant(Bakeworks::StaticClass()), AmbientOcclusionBaker::StaticClass());
    // The starting point before the probe is registered: Locator is its own preferred class.
    EXPECT_EQ(PreferredDescendant(Locator::StaticClass()), Locator::StaticClass());
    struct ProbeLocator : Locator
    {
    };
    test::ClassRegistryScope cScope;
    // Has preference 0 and is registered last. Constructing the descriptor is enough to make it
    // the preferred class on the next line.
    ClassDesc cProbeLocator(Locator::StaticClass(), Locator::StaticClass(), QStringLiteral("ProbeLocator"),
                            QStringLiteral("probe locator"), &CreateInstancesOf<ProbeLocator>, 0, 0);
    EXPECT_EQ(PreferredDescendant(Locator::StaticClass()), &cProbeLocator);
    // Creation follows the same preference, so asking for a Locator yields a ProbeLocator.
    std::unique_ptr<Node> pLocator(CreateClassInstance(Locator::StaticClass()));
    EXPECT_NE(dynamic_cast<ProbeLocator *>(pLocator.get()), nullptr);
}

TEST(ExtractionInterface, AHandedOverFileNameReachesTheVectorDisplacementComponent)
{
    // Driven as the vector displacement map creator drives it.
    std::unique_ptr<Node> pNode(Bakeworks::CreateInstances(1));
    auto *pExtraction = dynamic_cast<Bakeworks *>(pNode.get());
    ASSERT_NE(pExtraction, nullptr);
    auto pPlateLevel = test::MakeLevel(test::Grid(1, 1)), pSourceLevel = test::MakeLevel(test::Grid(2, 2));
    SubdivisionLevel *pPlate = pPlateLevel.get(), *pSource = pSourceLevel.get();
    pExtraction->SetTargetCount(1);
    pExtraction->SetTarget(0, pPlate);
    pExtraction->SetSourceCount(1);
    pExtraction->SetSource(0, pSource);
    // Looked up by its display name, with spaces, not by its class name as ComponentByClassName
    // would need.
    Component *pComponent = pExtraction->ComponentByName(QStringLiteral("Vector Displacement Map"));
    ASSERT_NE(dynamic_cast<VectorDisplacementMap *>(pComponent), nullptr);
    EXPECT_EQ(pComponent->m_pExtraction, pExtraction);
    pComponent->m_bEnabled.SetValue(true, 0);
    // Set by attribute ID, as text, and read back below through m_sTargetFileName, which shows
    // that both refer to the same setting.
    pComponent->SetAttributeValue(QStringLiteral("targetfilename"), QStringLiteral("/out/relief.exr"));

    // The values were written through the base interface and are read back through the concrete
    // class, which shows that they reached the Mapper.
    auto *pMapper = dynamic_cast<Mapper *>(pExtraction);
    EXPECT_EQ(pMapper->TargetContainerCount(), 1);
    EXPECT_EQ(pMapper->TargetMesh(0, 0), pPlate);
    EXPECT_EQ(pMapper->SourceCount(), 1u);
    EXPECT_EQ(pMapper->Source(0), pSource);
    EXPECT_TRUE(pComponent->m_bEnabled.Value());
    EXPECT_EQ(pComponent->m_sTargetFileName.Value(), QStringLiteral("/out/relief.exr"));

    // The enabled component takes part, so a run without targets stops at their check.
    pExtraction->SetTargetCount(0);
    // Capturing starts before the run because the parameters are logged ahead of the target check;
    // the opening line is therefore present even though the run ends in an error.
    test::LogCapture cLog;
    test::ExpectError([&] { pExtraction->Execute(false); }, QStringLiteral("No target models were specified."),
                      "Info::Init");
    EXPECT_TRUE(cLog.Text().startsWith(QStringLiteral("Starting texture extraction with the following parameters:\n")));
}
