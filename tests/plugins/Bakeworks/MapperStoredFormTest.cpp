/*
 * Checks that an extraction operation survives being stored and read, in today's form and in older
 * ones. Most tests fill an OperationRecord, let WriteRecord lay it out as a VersionedStream of the
 * claimed versions, reopen the stream for reading and call Mapper::Serialize on it. The current
 * form is also compared byte by byte with what the mapper writes itself. Node counts taken around
 * a read show whether replaced parts are freed and reused ones kept. The last test works on whole
 * scene files instead and compares a text signature of all settings after each damage.
 */
#include "MapperRecords.h"

#include "Bakeworks/DisplacementMap.h"
#include "Bakeworks/ImageLayout.h"
#include "Bakeworks/ImageUtilizer.h"
#include "Bakeworks/NormalMap.h"
#include "Bakeworks/RayCaster.h"
#include "Bakeworks/SubdivisionLocator.h"
#include "Bakeworks/VectorDisplacementMap.h"

#include "objectmodel/DeferredEvents.h"
#include "objectmodel/StreamTestSupport.h"
#include "scene/SceneFileMutants.h"
#include "scene/SceneTestSupport.h"
#include "support/ExpectError.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

using namespace kalvex;
using namespace kalvex::test;

namespace {

// Compares the runtime class rather than relying on the cast alone, so that a component of a
// derived class is not returned in place of its base. Returns null if there is none; the callers
// dereference the result directly, so they expect the class to be in the list.
template <class T>
T *ComponentOf(Mapper &cMapper)
{
    for (Component *pComponent : cMapper.m_aComponents)
        if (pComponent->RuntimeClass() == T::StaticClass())
            return dynamic_cast<T *>(pComponent);
    return nullptr;
}

/// A scene of two geometries: the source geometry (two levels, the finer one active) and
/// the target geometry of one level.
struct TwoGeometries
{
    // EXPECT is used because gtest's ASSERT macros return from the function, which a constructor
    // does not allow. Making level 1 active matters to the older records: they name a geometry,
    // and the tests must tell its active level from level 0.
    TwoGeometries()
    {
        m_pSource = m_cScene.AddGeometry(Grid(2, 2), 2);
        EXPECT_TRUE(m_pSource->ChangeActiveLevel(SceneFixture::Level(*m_pSource, 1)));
        m_pTarget = m_cScene.AddGeometry(Grid(1, 1));
    }
    SubdivisionLevel *Target() const { return m_pTarget->Level(0); }
    SubdivisionLevel *Fine() const { return m_pSource->Level(1); }
    SubdivisionLevel *Coarse() const { return m_pSource->Level(0); }

    // The scene creates the geometries; the two pointers only refer to them.
    SceneFixture m_cScene;
    XGeometry *m_pSource;
    XGeometry *m_pTarget;
};

} // namespace

// Gives the settings recognisable values, compares the bytes with a handwritten record, then
// changes the settings and reads the bytes back into the same mapper. The byte comparison catches
// a changed order or width, which a round trip alone would miss when writer and reader change
// together.
TEST(MapperStoredForm, TheCurrentRecordHoldsEveryFieldInOrderAndReadsBack)
{
    TwoGeometries cScene;
    Mapper cMapper;
    cMapper.SetName(QStringLiteral("Stored Operation"));
    // The list must have its size before entries are set by index.
    cMapper.SetTargetCount(2);
    cMapper.SetTarget(0, cScene.Target());
    cMapper.SetTarget(1, cScene.Coarse());
    cMapper.SetTargetMode(Bakeworks::MapPerTarget);
    cMapper.SetSourceCount(1);
    cMapper.SetSource(0, cScene.Fine());
    cMapper.SetSmoothing(true, false);
    cMapper.m_bSmoothUVs.SetValue(true, Attribute::tfSilent);
    cMapper.m_sReserved = QStringLiteral("kept as it is");
    cMapper.m_iLocateMethod.SetValue(0, Attribute::tfSilent);
    ComponentOf<NormalMap>(cMapper)->m_bEnabled.SetValue(true, Attribute::tfSilent);
    cMapper.GetLocator()->SetAttributeValue(QStringLiteral("rayrange"), QStringLiteral("2.5"));

    detail::MemoryStream cStream;
    cMapper.Serialize(cStream);

    // Info version 1 and Mapper version 2 make WriteRecord leave out the fields kept for Info 0
    // and add the component list, layout, locator and locate method.
    VersionedStream cExpected(Stream::s_iCurrentVersion, 1, 2);
    OperationRecord cRecord;
    cRecord.m_aTargets = {cScene.Target(), cScene.Coarse()};
    cRecord.m_iTargetMode = 1;
    cRecord.m_aSources = {cScene.Fine()};
    cRecord.m_bLow = true;
    cRecord.m_sReserved = cMapper.m_sReserved;
    // Generator and tree part are written by the mapper's own objects, so their bytes follow from
    // the same values. For &cMapper, WriteRecord calls TreeNode::Serialize by its qualified name;
    // a virtual call would write the whole operation into its own record.
    cRecord.m_pGenerator = cMapper.m_pTangentGenerator.Value();
    cRecord.m_bSmoothUVs = true;
    cRecord.m_pTreeNode = &cMapper;
    cRecord.m_aComponents.assign(cMapper.m_aComponents.begin(), cMapper.m_aComponents.end());
    cRecord.m_pLayout = cMapper.Layout();
    cRecord.m_pLocator = cMapper.GetLocator();
    cRecord.m_iLocateMethod = 0;
    WriteRecord(cExpected, cRecord);
    EXPECT_EQ(cStream.Bytes(), cExpected.Bytes());

    // Everything changed, then read back into the same operation.
    const std::vector<Component *> aComponents = cMapper.m_aComponents;
    kalvex::Layout *pLayout = cMapper.Layout();
    Locator *pLocator = cMapper.GetLocator();
    // Each setting moves away from its stored value, so a field the reader skips shows up. The
    // targets shrink from 2 to 0 and the sources grow from 1 to 3, which means reading has to both
    // lengthen and shorten a list.
    cMapper.SetName(QStringLiteral("Changed"));
    cMapper.SetTargetCount(0);
    cMapper.SetTargetMode(Bakeworks::OneMapForAllTargets);
    cMapper.SetSourceCount(3);
    cMapper.SetSmoothing(false, true);
    cMapper.m_bSmoothUVs.SetValue(false, Attribute::tfSilent);
    cMapper.m_sReserved.clear();
    cMapper.m_iLocateMethod.SetValue(1, Attribute::tfSilent);
    // Counted after the changes and right before reading, so the comparison at the end covers the
    // read alone.
    const int iNodes = NodeCount();
    cStream.Reopen(false);
    cMapper.Serialize(cStream);
    EXPECT_EQ(cMapper.Name(), QStringLiteral("Stored Operation"));
    ASSERT_EQ(cMapper.m_aTargets.Count(), 2u);
    EXPECT_EQ(cMapper.TargetMesh(0, 0), cScene.Target());
    EXPECT_EQ(cMapper.TargetMesh(0, 1), cScene.Coarse());
    EXPECT_EQ(cMapper.m_iTargetMode.Value(), 1);
    ASSERT_EQ(cMapper.SourceCount(), 1u);
    EXPECT_EQ(cMapper.Source(0), cScene.Fine());
    EXPECT_TRUE(cMapper.m_bLowLimitSurface.Value());
    EXPECT_FALSE(cMapper.m_bHighLimitSurface.Value());
    EXPECT_TRUE(cMapper.m_bSmoothUVs.Value());
    EXPECT_EQ(cMapper.m_sReserved, QStringLiteral("kept as it is"));
    EXPECT_EQ(cMapper.m_iLocateMethod.Value(), 0);
    EXPECT_EQ(cMapper.m_aComponents, aComponents);
    EXPECT_EQ(cMapper.Layout(), pLayout);
    EXPECT_EQ(cMapper.GetLocator(), pLocator);
    EXPECT_TRUE(ComponentOf<NormalMap>(cMapper)->m_bEnabled.Value());
    EXPECT_EQ(dynamic_cast<RayCaster *>(pLocator)->m_fRayRange.Value(), 2.5f);
    EXPECT_EQ(NodeCount(), iNodes) << "what the record names again is neither freed nor copied";
}

// The record names other components, another layout and another locator than the mapper was built
// with. Reading must adopt the new ones, free the old ones and leave nothing behind when the
// mapper itself goes.
TEST(MapperStoredForm, TheStoredComponentsLayoutAndLocatorReplaceTheOperationsOwn)
{
    const int iBefore = NodeCount();
    {
        Mapper cMapper;
        auto *pNormal = new NormalMap();
        pNormal->m_pUtilizer = new ImageUtilizer();
        // Component and utilizer refer to each other, and both directions have to be set by hand
        // here.
        pNormal->m_pUtilizer->m_pComponent = pNormal;
        auto *pLayout = new ImageLayout();
        auto *pLocator = new SubdivisionLocator();
        VersionedStream cStream(Stream::s_iCurrentVersion, 1, 2);
        OperationRecord cRecord;
        cRecord.m_pGenerator = cMapper.m_pTangentGenerator.Value();
        cRecord.m_pTreeNode = &cMapper;
        cRecord.m_aComponents = {pNormal};
        cRecord.m_pLayout = pLayout;
        cRecord.m_pLocator = pLocator;
        WriteRecord(cStream, cRecord);
        // At this point the mapper's original parts and the new ones exist side by side. The
        // number to be freed must also be worked out before reading, as ComponentCount() is 1
        // afterwards. A mapper with three components, for example, would lose 3 * 3 + 1 + 2 = 12
        // nodes.
        const int iHeld = NodeCount();
        // Each component with its utilizer and the utilizer's working image, the layout, and
        // the ray caster with the level mapper it holds.
        const int iReplaced = 3 * cMapper.ComponentCount() + 1 + 2;

        cStream.Reopen(false);
        cMapper.Serialize(cStream);
        EXPECT_EQ(cMapper.m_aComponents, std::vector<Component *>{pNormal});
        EXPECT_EQ(cMapper.Layout(), pLayout);
        // The record stores no owner for layout and locator, so the reader has to set the link
        // back to the mapper.
        EXPECT_EQ(pLayout->m_pOwner, &cMapper);
        EXPECT_EQ(cMapper.GetLocator(), pLocator);
        EXPECT_EQ(pLocator->m_pOwner, &cMapper);
        EXPECT_EQ(NodeCount(), iHeld - iReplaced) << "the replaced components, utilizers, layout and locator are freed";
    }
    // The test deletes none of the nodes it created with new. The count returns to its start only
    // if the mapper's destructor frees the ones it adopted.
    EXPECT_EQ(NodeCount(), iBefore) << "the operation frees what it read";
}

TEST(MapperStoredForm, OlderRecordsAreReadIntoTheCurrentSettings)
{
    TwoGeometries cScene;
    // One stored form: V, CI and CM are the stream version and the class versions of Info and
    // Mapper, with -1 for a class the file lacks. The first function fills the record before it is
    // written, the second checks the mapper after reading.
    struct Case
    {
        const char *m_pWhat;
        int V, CI, CM;
        std::function<void(OperationRecord &)> m_fRecord;
        std::function<void(Mapper &)> m_fCheck;
    };
    // These two nodes live outside the table because its functions refer to them and run later, in
    // the loop; they must stay alive until the last case is done.
    auto pStoredTree = std::make_unique<TreeNode>();
    pStoredTree->SetName(QStringLiteral("From The Tree Part"));
    auto pStoredNormal = std::make_unique<NormalMap>();
    pStoredNormal->m_bEnabled.SetValue(true, Attribute::tfSilent);
    const std::vector<Case> aCases = {
        {"299: the name from a text, one target in mode 0, ints for the switches, the old settings", 299, -1, -1,
         [&](OperationRecord &r) {
             r.m_sOldName = QStringLiteral("Old Name");
             r.m_aTargets = {cScene.Target()};
             // The old integer counts as a switch: 7 turns the low limit surface on, while the
             // high integer, left at 0, turns its switch off.
             r.m_iLowInteger = 7;
             r.m_pOldSource = cScene.m_pSource;
             // Equal sides are turned into a resolution entry, here 1024 into number 2. The next
             // case stores 512 by 1024, for which no single entry fits, and expects 0.
             r.w = r.h = 1024;
             r.r = 2.5f;
             r.c = 1;
             r.p = false;
             r.a = true;
             r.na = QStringLiteral("maps/normal.tif");
             // Filter numbers are translated to names per component: 1 gives "16 bit Integer" for
             // the normal map, and 2 below gives "16 bit Integer, Black & White" for the
             // displacement map.
             r.f = 1;
             r.nb = QStringLiteral("maps/disp.tif");
             r.g = 2;
             r.s = false;
             r.t = 2;
         },
         [&](Mapper &m) {
             EXPECT_EQ(m.Name(), QStringLiteral("Old Name"));
             EXPECT_EQ(m.m_aTargets.Count(), 1u);
             EXPECT_EQ(m.TargetMesh(0, 0), cScene.Target());
             EXPECT_EQ(m.m_iTargetMode.Value(), 0);
             EXPECT_TRUE(m.m_bLowLimitSurface.Value());
             EXPECT_FALSE(m.m_bHighLimitSurface.Value());
             ASSERT_EQ(m.SourceCount(), 1u);
             EXPECT_EQ(m.Source(0), cScene.Fine()) << "the geometry's active level";
             EXPECT_EQ(m.Layout()->AttributeValue(QStringLiteral("resolution")), QStringLiteral("2"));
             auto *pCaster = dynamic_cast<RayCaster *>(m.GetLocator());
             EXPECT_EQ(pCaster->m_fRayRange.Value(), 2.5f);
             EXPECT_EQ(pCaster->m_iRayCenter.Value(), 1);
             EXPECT_FALSE(pCaster->m_bPickBothSides.Value());
             NormalMap *pNormal = ComponentOf<NormalMap>(m);
             EXPECT_TRUE(pNormal->m_bEnabled.Value());
             EXPECT_FALSE(pNormal->m_bSmoothNormals);
             EXPECT_EQ(pNormal->m_iCoordinateSpace, 2) << "world space";
             EXPECT_EQ(pNormal->m_pUtilizer->m_sFileMask.Value(), QStringLiteral("maps/normal.tif"));
             EXPECT_EQ(pNormal->m_pUtilizer->m_sSelectedFilter.Value(), QStringLiteral("16 bit Integer"));
             Component *pDisplacement = ComponentOf<DisplacementMap>(m);
             EXPECT_FALSE(pDisplacement->m_bEnabled.Value());
             EXPECT_EQ(pDisplacement->m_pUtilizer->m_sFileMask.Value(), QStringLiteral("maps/disp.tif"));
             EXPECT_EQ(pDisplacement->m_pUtilizer->m_sSelectedFilter.Value(),
                       QStringLiteral("16 bit Integer, Black & White"));
             Component *pVector = ComponentOf<VectorDisplacementMap>(m);
             EXPECT_TRUE(pVector->m_pUtilizer->m_sFileMask.Value().isEmpty()) << "only the exact class";
         }},
        {"317: the switches from ints; filter numbers out of range leave the filters", 317, -1, -1,
         [&](OperationRecord &r) {
             // Version 317 is the last with integers for the switches. Only the high one is set,
             // the reverse of the case before, so swapped fields would be noticed.
             r.m_aTargets = {cScene.Target()};
             r.m_iHighInteger = 5;
             r.w = 512;
             r.h = 1024;
             r.f = 3;
             r.g = 9;
             r.b = true;
         },
         [&](Mapper &m) {
             EXPECT_FALSE(m.m_bLowLimitSurface.Value());
             EXPECT_TRUE(m.m_bHighLimitSurface.Value());
             EXPECT_EQ(m.Layout()->AttributeValue(QStringLiteral("resolution")), QStringLiteral("0")) << "w ≠ h";
             EXPECT_TRUE(ComponentOf<NormalMap>(m)->m_pUtilizer->m_sSelectedFilter.Value().isEmpty());
             EXPECT_TRUE(ComponentOf<DisplacementMap>(m)->m_pUtilizer->m_sSelectedFilter.Value().isEmpty());
             EXPECT_TRUE(ComponentOf<DisplacementMap>(m)->m_bEnabled.Value());
         }},
        {"208: the source is a level", 208, -1, -1,
         [&](OperationRecord &r) {
             r.m_aTargets = {cScene.Target()};
             // Before 209 the pointer names a level directly. The coarse level is used because
             // looking up the geometry's active level would give the fine one.
             r.m_pOldSource = cScene.Coarse();
         },
         [&](Mapper &m) {
             ASSERT_EQ(m.SourceCount(), 1u);
             EXPECT_EQ(m.Source(0), cScene.Coarse());
         }},
        {"300: no name text, the source geometry's active level", 300, -1, -1,
         [&](OperationRecord &r) {
             // Set although WriteRecord skips it from 300 on; the check makes sure the text does
             // not turn up as the name.
             r.m_sOldName = QStringLiteral("not stored any more");
             r.m_aTargets = {cScene.Target()};
             r.m_pOldSource = cScene.m_pSource;
         },
         [&](Mapper &m) {
             EXPECT_NE(m.Name(), QStringLiteral("not stored any more"));
             ASSERT_EQ(m.SourceCount(), 1u);
             EXPECT_EQ(m.Source(0), cScene.Fine());
         }},
        {"354: a source count of 0 keeps the single source", 354, -1, -1,
         [&](OperationRecord &r) {
             // The source list stays empty, so from 354 on a count of 0 is written after the
             // single source. A reader that applied it as it stands would lose that source.
             r.m_aTargets = {cScene.Target()};
             r.m_pOldSource = cScene.m_pSource;
         },
         [&](Mapper &m) {
             ASSERT_EQ(m.SourceCount(), 1u);
             EXPECT_EQ(m.Source(0), cScene.Fine());
         }},
        {"354: a source count replaces the single source", 354, -1, -1,
         [&](OperationRecord &r) {
             r.m_aTargets = {cScene.Target()};
             r.m_pOldSource = cScene.m_pSource;
             // With two entries the list wins, and the old single source, the fine level, must not
             // appear in it.
             r.m_aSources = {cScene.Coarse(), cScene.Target()};
         },
         [&](Mapper &m) {
             ASSERT_EQ(m.SourceCount(), 2u);
             EXPECT_EQ(m.Source(0), cScene.Coarse());
             EXPECT_EQ(m.Source(1), cScene.Target());
         }},
        {"377 with Info 0: the tree part names it, the locate method switches later", 377, 0, -1,
         [&](OperationRecord &r) {
             r.m_aTargets = {cScene.Target()};
             r.m_pTreeNode = pStoredTree.get();
             // Locate method 1 stands in the fields written for Info 0 after version 347, and is
             // read as "Subdivision".
             r.l = 1;
             r.d = false;
         },
         [&](Mapper &m) {
             EXPECT_EQ(m.Name(), QStringLiteral("From The Tree Part"));
             EXPECT_EQ(m.m_iLocateMethod.Item(unsigned(m.m_iLocateMethod.Value())), QStringLiteral("Subdivision"));
             // Reading sets the method at once but leaves the ray caster in place; the exchange
             // waits for a deferred event. The event is delivered by hand here, and GetLocator()
             // has to be asked again afterwards.
             EXPECT_NE(dynamic_cast<RayCaster *>(m.GetLocator()), nullptr) << "until the deferred event";
             detail::DeliverDeferredEvents();
             EXPECT_NE(dynamic_cast<SubdivisionLocator *>(m.GetLocator()), nullptr);
             EXPECT_FALSE(ComponentOf<DisplacementMap>(m)->m_bNormalizeToSearchDistance.Value());
         }},
        {"390 with Mapper 0: named component records", 390, 1, 0,
         [&](OperationRecord &r) {
             r.m_aTargets = {cScene.Target()};
             r.m_aSources = {cScene.Fine()};
             r.m_pTreeNode = pStoredTree.get();
             // The stored component names a utilizer, which the operation takes over.
             pStoredNormal->m_pUtilizer = new ImageUtilizer();
             // After 377 with Mapper 0, each component is stored as its class name followed by its
             // record, and an empty name ends the list. Components that are not named keep their
             // own state, as the displacement map shows.
             r.m_aNamedComponents = {{QStringLiteral("NormalMap"), pStoredNormal.get()}};
         },
         [&](Mapper &m) {
             EXPECT_TRUE(ComponentOf<NormalMap>(m)->m_bEnabled.Value());
             // Comparing the pointers shows that the utilizer named in the record is taken over
             // rather than copied.
             EXPECT_EQ(ComponentOf<NormalMap>(m)->m_pUtilizer, pStoredNormal->m_pUtilizer);
             EXPECT_FALSE(ComponentOf<DisplacementMap>(m)->m_bEnabled.Value());
             EXPECT_EQ(m.Source(0), cScene.Fine());
         }},
    };
    for (const Case &c : aCases)
    {
        SCOPED_TRACE(c.m_pWhat);
        Mapper cMapper;
        VersionedStream cStream(c.V, c.CI, c.CM);
        OperationRecord cRecord;
        // From version 127 on a record holds a generator, and WriteRecord leaves its bytes out
        // when this pointer is null, so it is set for all cases. The case's own function runs
        // afterwards and could replace it.
        cRecord.m_pGenerator = cMapper.m_pTangentGenerator.Value();
        c.m_fRecord(cRecord);
        WriteRecord(cStream, cRecord);
        cStream.Reopen(false);
        cMapper.Serialize(cStream);
        // Checked before the settings: a field left unread, or one read too many, moves the end
        // position even if the values happen to look right.
        EXPECT_EQ(cStream.CurrentPosition(), uint64_t(cStream.Bytes().size())) << "every stored byte is read";
        c.m_fCheck(cMapper);
    }
}

// Two ways a record can be unreadable, tried on the same mapper. Both must end in an error, and
// the second must leave the existing target list as it was.
TEST(MapperStoredForm, AnUnknownComponentOrAnImpossibleCountStopsTheReading)
{
    Mapper cMapper;
    VersionedStream cStream(390, 1, 0);
    OperationRecord cRecord;
    cRecord.m_pGenerator = cMapper.m_pTangentGenerator.Value();
    // The record itself is a valid normal map; only the name in front of it is unknown, so the
    // name alone must cause the error.
    auto pStranger = std::make_unique<NormalMap>();
    cRecord.m_aNamedComponents = {{QStringLiteral("MultiLayersTransfer"), pStranger.get()}};
    WriteRecord(cStream, cRecord);
    cStream.Reopen(false);
    ExpectError([&] { cMapper.Serialize(cStream); },
                QStringLiteral("Unknown map component MultiLayersTransfer in the scene file"), "Mapper::Serialize");

    // A billion targets announced in a file of a few bytes: corruption, before any entry is made.
    cMapper.SetTargetCount(2);
    // From version 401 on the target count is the first field of the record, so the billion is met
    // right away, with only four more bytes behind it.
    OpenFixture cFile(DataFixture(ByteWriter().I32(1000000000).I32(0).Data()));
    try
    {
        cMapper.Serialize(cFile.m_cStream);
        ADD_FAILURE() << "no corruption reported";
    }
    catch (Error *pError)
    {
        EXPECT_TRUE(pError->Message().startsWith(QStringLiteral("Corrupt stream file"))) << pError->Message().toStdString();
        // The error is caught by pointer and has to be released by hand, after its message has
        // been read.
        pError->Discard();
    }
    // Still the two entries set before the read, so the count was rejected before the list was
    // resized.
    EXPECT_EQ(cMapper.m_aTargets.Count(), 2u);
}

namespace {

/// The node's class and the text of every attribute that is no link to another node.
QString SettingsText(const Node *pNode)
{
    // A missing node gets a text of its own, so a lost utilizer, layout or locator changes the
    // signature instead of dropping out of it.
    if (!pNode)
        return QStringLiteral("none\n");
    QString sText = pNode->RuntimeClass()->Name();
    for (unsigned i = 0; i < pNode->AttributeCount(); ++i)
        if (const Attribute *pAttribute = pNode->AttributeByIndex(int(i));
            pAttribute && pAttribute->Type() != Attribute::atPointer && pAttribute->Type() != Attribute::atWatch)
            sText += QStringLiteral(" %1=%2").arg(pAttribute->ID(), pAttribute->AsString());
    // The newline closes one node's settings, which keeps the values of neighbouring nodes apart
    // in the signature.
    return sText + QLatin1Char('\n');
}

/// The scene's tree, then per extraction operation below it its settings, its components'
/// with their utilizers', its layout's and its locator's.
QString BakeSettingsSignature(const Node &cRoot)
{
    // The function runs for each tree node and adds text for mappers alone. The const_cast is
    // there to call the mapper's accessors; nothing is changed through it. Components follow in
    // list order, so a changed order alters the signature too.
    return SceneSignatureWith(cRoot, [](const TreeNode &cNode, QString &sText) {
        auto *pMapper = const_cast<Mapper *>(dynamic_cast<const Mapper *>(&cNode));
        if (!pMapper)
            return;
        sText += SettingsText(pMapper);
        for (const Component *pComponent : pMapper->m_aComponents)
            sText += QStringLiteral(" component ") + SettingsText(pComponent) + QStringLiteral("  utilizer ") +
                     SettingsText(pComponent->m_pUtilizer);
        sText += QStringLiteral(" layout ") + SettingsText(pMapper->Layout());
        sText += QStringLiteral(" locator ") + SettingsText(pMapper->GetLocator());
    });
}

} // namespace

// A scene holding an extraction operation with changed settings: every damage to the file's
// structure fails with a message, freeing each component, utilizer, layout and locator once,
// or reads the same settings.
TEST(MapperStoredForm, EveryStructuralMutationOfASceneWithBakeSettingsFailsOrReadsTheSameSettings)
{
    // Only settings moved away from their defaults can reveal a loss, since a mutant that dropped
    // them would otherwise read the same values a new mapper has.
    TwoGeometries cScene;
    auto *pMapper = new Mapper();
    pMapper->SetName(QStringLiteral("Stored Operation"));
    pMapper->SetSmoothing(true, false);
    pMapper->m_bSmoothUVs.SetValue(true, Attribute::tfSilent);
    ComponentOf<NormalMap>(*pMapper)->m_bEnabled.SetValue(true, Attribute::tfSilent);
    pMapper->GetLocator()->SetAttributeValue(QStringLiteral("rayrange"), QStringLiteral("2.5"));
    // The mapper becomes part of the scene's tree, which puts it into the saved file and within
    // reach of the signature; the test does not delete it.
    cScene.m_cScene.m_pScene->AddChild(pMapper);
    const QByteArray aSound =
        SavedSceneBytes(*cScene.m_cScene.m_pScene, QDir(cScene.m_cScene.m_cTemp.path()).filePath(QStringLiteral("baked.kvx")));
    ASSERT_FALSE(aSound.isEmpty());
    // Makes sure the signature really reaches the locator's settings. If it did not, damage to
    // them would go unnoticed and the comparison below would prove little.
    ASSERT_TRUE(BakeSettingsSignature(*cScene.m_cScene.m_pScene).contains(QStringLiteral("rayrange=2.5")));
    // The result must be above 0, so a run in which the helper counts nothing does not pass as a
    // success.
    EXPECT_GT(ExpectEveryMutantFailsOrReadsTheSame(aSound, BakeSettingsSignature), 0);
}
