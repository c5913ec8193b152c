// The material lists of a geometry's object menu and the assignment of new and existing
// materials, with five registered fake material classes on a real scene.
#include "AttributeInstance.h"
#include "ClassDesc.h"
#include "Error.h"
#include "Layer.h"
#include "LayerContainer.h"
#include "Material.h"
#include "Texture.h"
#include "TexturePool.h"
#include "interaction/MaterialAssignment.h"
#include "objectmodel/InterfaceServices.h"
#include "scene/SceneTestSupport.h"
#include "support/TestMeshes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace kalvex::test::material_assignment {

/// Counts activations, and carries a value the per-face copy must take over.
template <int N>
class FakeMaterial : public Material
{
public:
    // Each value of N is a class of its own, so it needs its own descriptor, defined by the
    // explicit specialisations below.
    static ClassDesc s_cMyClass;
    const ClassDesc *RuntimeClass() const override { return &s_cMyClass; }
    static Node *CreateInstances(unsigned iCount) { return CreateInstancesOf<FakeMaterial<N>>(iCount); }
    // Logs one line such as "none 0 -1 1": no mesh, the box's low and high x, then the green
    // channel of the colour.
    bool Activate(const Mesh *pMesh, const AxisAlignedBoundingBox &cArea, const Color &cColor) override
    {
        Activations() << QStringLiteral("%1 %2 %3 %4").arg(pMesh ? "mesh" : "none").arg(cArea.low.x).arg(cArea.high.x).arg(cColor.g);
        return true;
    }
    void Deactivate() override { Activations() << QStringLiteral("off"); }
    static QStringList &Activations()
    {
        // A static local in a class template exists once for each N, so the calls of one fake
        // class never mix with another's. The list lives as long as the process, across tests.
        static QStringList s_aCalls;
        return s_aCalls;
    }

    AttributeInstance<float> m_fShine{this, QStringLiteral("shine")};
};

template <>
ClassDesc FakeMaterial<0>::s_cMyClass(Material::StaticClass(), nullptr, "FakeMatte", "Fake matte", &FakeMaterial<0>::CreateInstances, 1000, 0);
template <>
ClassDesc FakeMaterial<1>::s_cMyClass(Material::StaticClass(), nullptr, "FakeGloss", "Fake gloss", &FakeMaterial<1>::CreateInstances, 1000, 0);
template <>
ClassDesc FakeMaterial<2>::s_cMyClass(Material::StaticClass(), nullptr, "FakeDefault", "Fake default", &FakeMaterial<2>::CreateInstances, 1000, 0);
// The next two descriptors carry the names that NewMaterialEntries leaves out of its lists. Their
// labels do not start with "Fake", so the helpers below match them by "Ima" and "Matte".
template <>
ClassDesc FakeMaterial<3>::s_cMyClass(Material::StaticClass(), nullptr, "IBLMaterial", "Image based", &FakeMaterial<3>::CreateInstances, 1000, 0);
template <>
ClassDesc FakeMaterial<4>::s_cMyClass(Material::StaticClass(), nullptr, "Mattecoat", "Matte coat", &FakeMaterial<4>::CreateInstances, 1000, 0);

/// The class number of the fake class in the whole registry's list.
int NumberOf(const ClassDesc &cClass)
{
    // The position depends on what else is registered, so tests look it up instead of writing it
    // down. A class that is not registered gives -1.
    return int(GUI::MaterialClasses().indexOf(&cClass));
}

/// The items that stand for the fake classes, as "<name or data>=<label>", "-" for a separator.
QStringList FakeItems(const QList<GUI::MaterialMenuItem> &aItems)
{
    // An item passes by its label or because its name lacks "New". Radial entries for new
    // materials have such names, so only the fakes among them remain. Plain items have no name, so
    // they all pass, those of other registered classes included, and callers must filter again.
    // Their data is written in hexadecimal, as in "3001=Skin (ptex)".
    QStringList aTexts;
    for (const GUI::MaterialMenuItem &cItem : aItems)
        if (cItem.IsSeparator())
            aTexts << QStringLiteral("-");
        else if (cItem.m_sLabel.startsWith(QLatin1String("Fake")) || cItem.m_sLabel.startsWith(QLatin1String("Ima")) ||
                 cItem.m_sLabel.startsWith(QLatin1String("Matte")) || !cItem.m_sName.contains(QLatin1String("New")))
            aTexts << (cItem.m_sName.isEmpty() ? QString::number(cItem.m_iData, 16) : cItem.m_sName + "@" + cItem.m_sParent) +
                          "=" + cItem.m_sLabel;
    return aTexts;
}

class MaterialAssignment : public testing::Test
{
protected:
    // Only the list of class 0 is cleared, as it is the only one a test compares; without this,
    // calls logged by an earlier test would still be in it.
    MaterialAssignment() { FakeMaterial<0>::Activations().clear(); }

    Material *AddMaterial(const char *pName)
    {
        auto *pMaterial = new FakeMaterial<0>();
        pMaterial->SetName(QString::fromUtf8(pName));
        m_cScene.m_pScene->AddChild(pMaterial, true);
        return pMaterial;
    }
    // The layout attribute and the canvas status both sit on the lowest level and are set
    // together: the tests use true with 2 for a geometry painted per face, and false with 0 for a
    // plain one.
    XGeometry *AddGeometry(bool bPerFaceLayout, unsigned iStatus)
    {
        XGeometry *pGeometry = m_cScene.AddGeometry(Grid(1, 1));
        pGeometry->LowestLevel()->SetAttributeValue(QStringLiteral("isptexuvlayout"), bPerFaceLayout ? "true" : "false");
        pGeometry->LowestLevel()->SetPtexcanvasStatus(iStatus);
        return pGeometry;
    }

    SceneFixture m_cScene;
};

TEST_F(MaterialAssignment, NewMaterialEntriesPutTheDefaultFirstAndHideTheHiddenClasses)
{
    const int n0 = NumberOf(FakeMaterial<0>::s_cMyClass), n1 = NumberOf(FakeMaterial<1>::s_cMyClass),
              n2 = NumberOf(FakeMaterial<2>::s_cMyClass), n4 = NumberOf(FakeMaterial<4>::s_cMyClass);
    ASSERT_GE(n0, 0);
    // Radial entries carry the class number at the end of the name: 7 gives "Geometry:Assign New
    // Material7@Geometry:Assign New Materials=Fake matte".
    const auto Radial = [](int n, const char *pLabel) {
        return QStringLiteral("Geometry:Assign New Material%1@Geometry:Assign New Materials=%2").arg(n).arg(pLabel);
    };
    // Plain entries carry the class number in their data, offset by 0x2000: number 5 reads
    // "2005=Fake matte".
    const auto Plain = [](int n, const char *pLabel) { return QStringLiteral("%1=%2").arg(0x2000 + n, 0, 16).arg(pLabel); };

    GUI::NewMaterialList cRadial = GUI::NewMaterialEntries(true, QStringLiteral("FakeDefault"));
    EXPECT_EQ(FakeItems(cRadial.m_aItems).first(), Radial(n2, "Fake default"));
    EXPECT_TRUE(FakeItems(cRadial.m_aItems).contains(Radial(n0, "Fake matte")));
    EXPECT_FALSE(cRadial.m_aClasses.contains(NumberOf(FakeMaterial<3>::s_cMyClass)));
    EXPECT_FALSE(cRadial.m_aClasses.contains(n4));
    // value() gives null for an absent key, so this checks both that the number is listed and that
    // it leads to the right class.
    EXPECT_EQ(cRadial.m_aClasses.value(n1), &FakeMaterial<1>::s_cMyClass);

    GUI::NewMaterialList cPlain = GUI::NewMaterialEntries(false, QStringLiteral("FakeDefault"));
    const QStringList aPlain = FakeItems(cPlain.m_aItems);
    ASSERT_GE(aPlain.size(), 2);
    EXPECT_EQ(aPlain.mid(0, 2), (QStringList{Plain(n2, "Fake default"), "-"}));
    // Registry order among the fake classes after the default, the hidden ones left out.
    QStringList aFakes;
    // Labels of hidden classes are picked up too, so that one slipping into the menu makes the
    // comparison below fail.
    for (const QString &s : aPlain.mid(2))
        if (s.contains(QLatin1String("=Fake")) || s.contains(QLatin1String("=Ima")) || s.contains(QLatin1String("=Matte")))
            aFakes << s;
    std::vector<std::pair<int, const char *>> aOthers{{n0, "Fake matte"}, {n1, "Fake gloss"}};
    // Sorting by class number gives registry order without assuming which fake registered first.
    // The numbers differ, so the label pointers are never compared.
    std::sort(aOthers.begin(), aOthers.end());
    QStringList aExpected;
    for (const auto &[n, pLabel] : aOthers)
        aExpected << Plain(n, pLabel);
    EXPECT_EQ(aFakes, aExpected);

    // The hidden "Mattecoat" as the default is offered first; the other hidden class still is not.
    GUI::NewMaterialList cMatte = GUI::NewMaterialEntries(false, QStringLiteral("Mattecoat"));
    EXPECT_EQ(FakeItems(cMatte.m_aItems).mid(0, 2), (QStringList{Plain(n4, "Matte coat"), "-"}));
    EXPECT_FALSE(cMatte.m_aClasses.contains(NumberOf(FakeMaterial<3>::s_cMyClass)));

    // No class of the default's name: nothing first, no separator.
    GUI::NewMaterialList cNone = GUI::NewMaterialEntries(false, QStringLiteral("NoSuchMaterial"));
    EXPECT_FALSE(FakeItems(cNone.m_aItems).contains(QStringLiteral("-")));
    EXPECT_TRUE(cNone.m_aClasses.contains(n2));
}

// The number in an entry is the material's place in the whole scene list, not in the shown one:
// "Skin" is the second line for the plain geometry but keeps 2, because "Skin (ptex)" at 1 is
// skipped. A per-face geometry sees the copy in place of "Skin", yet still sees "Bone", which has
// no copy.
TEST_F(MaterialAssignment, ExistingMaterialsFollowThePerFaceLayout)
{
    AddMaterial("Skin");
    AddMaterial("Skin (ptex)");
    AddMaterial("Bone");
    // Newest first: "Bone" 0, "Skin (ptex)" 1, "Skin" 2.
    XGeometry *pPerFace = AddGeometry(true, 2);
    XGeometry *pPlain = AddGeometry(false, 0);
    EXPECT_EQ(FakeItems(GUI::ExistingMaterialEntries(pPerFace, false)), (QStringList{"3000=Bone", "3001=Skin (ptex)"}));
    EXPECT_EQ(FakeItems(GUI::ExistingMaterialEntries(pPlain, false)), (QStringList{"3000=Bone", "3002=Skin"}));
    EXPECT_EQ(FakeItems(GUI::ExistingMaterialEntries(pPlain, true)),
              (QStringList{"Geometry:Assign Existing Material0@Geometry:Assign Existing Materials=Bone",
                           "Geometry:Assign Existing Material2@Geometry:Assign Existing Materials=Skin"}));
}

TEST_F(MaterialAssignment, AnExistingMaterialGetsItsPerFaceCopyOnce)
{
    Material *pSkin = AddMaterial("Skin");
    dynamic_cast<FakeMaterial<0> *>(pSkin)->m_fShine.SetValue(0.25f, 0);
    XGeometry *pGeometry = AddGeometry(true, 2);
    Material *pCopy = GUI::AssignExistingMaterial(pGeometry, 0);
    ASSERT_NE(pCopy, nullptr);
    EXPECT_EQ(pCopy->Name(), "Skin (ptex)");
    EXPECT_EQ(pCopy->RuntimeClass(), pSkin->RuntimeClass());
    EXPECT_EQ(dynamic_cast<FakeMaterial<0> *>(pCopy)->m_fShine.Value(), 0.25f);
    EXPECT_EQ(pGeometry->Material(), pCopy);
    // The copy is the newest material, so it now holds index 0 and "Skin" has moved to 1, where
    // its copy hides it. The same index 0 therefore means the copy in the next call.
    EXPECT_EQ(FakeItems(GUI::ExistingMaterialEntries(pGeometry, false)), QStringList{"3000=Skin (ptex)"});
    // Choosing the copy assigns it as it is.
    EXPECT_EQ(GUI::AssignExistingMaterial(pGeometry, 0), pCopy);
    // The original and one copy: the second assignment added nothing.
    EXPECT_EQ(m_cScene.m_pScene->MaterialCount(), 2u);
    EXPECT_EQ(GUI::PtexMaterialCopy(pCopy), nullptr);
}

// Names are taken in sequence, so the order of the calls matters. "Material" and "Material_1" are
// in use, which makes the first new name "Material_2"; each later expectation builds on what the
// calls before it left in the scene.
TEST_F(MaterialAssignment, NewMaterialsAreNamedUniquelyAndPerFaceGeometriesGetCopies)
{
    AddMaterial("Material");
    AddMaterial("Material_1");
    const GUI::NewMaterialList cList = GUI::NewMaterialEntries(false, QStringLiteral("FakeMatte"));
    const int n0 = NumberOf(FakeMaterial<0>::s_cMyClass);

    XGeometry *pPerFace = AddGeometry(true, 2);
    Material *pRadial = GUI::AssignNewMaterial(pPerFace, cList, n0, true);
    ASSERT_NE(pRadial, nullptr);
    EXPECT_EQ(pRadial->Name(), "Material_2 (ptex)");
    // The radial form leaves the plain material in the scene next to the per-face copy that the
    // geometry receives.
    EXPECT_NE(XScene::MaterialByName(QStringLiteral("Material_2")), nullptr);
    EXPECT_EQ(pPerFace->Material(), pRadial);
    // The whole list is compared, so exactly one activation without a mesh, followed by one
    // deactivation, may happen although two materials now exist.
    EXPECT_EQ(FakeMaterial<0>::Activations(), (QStringList{"none 0 -1 1", "off"}));
    EXPECT_EQ(m_cScene.m_cServices.m_cInterface.m_aShownProperties, std::vector<Node *>{pRadial});

    // The plain form adds no twin; a geometry not painted per face gets the plain name.
    Material *pPlainForm = GUI::AssignNewMaterial(AddGeometry(true, 2), cList, n0, false);
    EXPECT_EQ(pPlainForm->Name(), "Material_3 (ptex)");
    EXPECT_EQ(XScene::MaterialByName(QStringLiteral("Material_3")), nullptr);
    // "Material_3" is still free because the previous call left only "Material_3 (ptex)" behind.
    EXPECT_EQ(GUI::AssignNewMaterial(AddGeometry(false, 0), cList, n0, false)->Name(), "Material_3");
    // A number that is not in the list gives null, and the geometry keeps the material it had.
    EXPECT_EQ(GUI::AssignNewMaterial(pPerFace, cList, 9999, false), nullptr);
    EXPECT_EQ(pPerFace->Material(), pRadial);
}

TEST_F(MaterialAssignment, UniqueNameRunsOutAtItsLimit)
{
    AddMaterial("Material");
    AddMaterial("Material_1");
    // The limit outlives this test, so the old value is kept and put back below. With 2, the two
    // names already in the scene use up all the tries.
    const int iPrevious = detail::SetUniqueNameLimit(2);
    EXPECT_EQ(iPrevious, 9999999);
    try
    {
        detail::InterfaceServices::Current().UniqueName(Material::StaticClass(), QString());
        // Records the failure without leaving the test, so the limit is still restored.
        ADD_FAILURE() << "no error";
    }
    catch (Error *pError)
    {
        EXPECT_EQ(pError->Message(), "Cannot create material");
        EXPECT_EQ(pError->Code(), Error::ecGeneral);
        EXPECT_STREQ(pError->Function(), "GUI::Interface::UniqueName");
        pError->Discard();
    }
    detail::SetUniqueNameLimit(iPrevious);
    // With the old limit back, the same request succeeds with the next free number.
    EXPECT_EQ(detail::InterfaceServices::Current().UniqueName(Material::StaticClass(), QString()), "Material_2");
    EXPECT_EQ(detail::InterfaceServices::Current().UniqueName(nullptr, QStringLiteral("Nobody")), "Nobody");
}

/// A tile that logs what is done to it; width 0 means no pixels yet.
class LoggingTile : public Texture
{
public:
    // The log is held by reference and must outlive the tile.
    LoggingTile(QString sName, unsigned iSize, QStringList &aLog) : m_sName(std::move(sName)), m_iSize(iSize), m_aLog(aLog) {}
    using Texture::CopyTo;
    using Texture::Create;
    unsigned Width() const override { return m_iSize; }
    unsigned Height() const override { return m_iSize; }
    // The enum needs its elaborated form because a function of the same name hides it. A tile
    // without pixels reports another format than one with pixels, so a format copied from the
    // wrong tile would show in the log.
    enum Image::Format Format() override { return m_iSize ? Image::e16integer : static_cast<enum Image::Format>(8); }
    // Only the width is kept, as the size of both sides. From here on the tile counts as having
    // pixels.
    void Create(unsigned iWidth, unsigned, unsigned iChannels, enum Image::Format eFormat, const Color &cColor) override
    {
        m_iSize = iWidth;
        m_aLog << QStringLiteral("%1 create %2 %3 %4 a%5").arg(m_sName).arg(iWidth).arg(iChannels).arg(int(eFormat)).arg(cColor.a);
    }
    void SetLocation(unsigned iLocation) override { m_aLog << QStringLiteral("%1 at %2").arg(m_sName).arg(iLocation); }
    void SetDirty(bool) override { m_aLog << m_sName + " dirty"; }
    void CopyTo(Image *, bool, const ImgTile *, PixelDescriptor::MemoryChannelOrder) override {}

    QString m_sName;
    unsigned m_iSize;
    QStringList &m_aLog;
};

/// A paint layer whose tiles sit at whole UV positions; asking for a tile that is not there
/// gives a new tile without pixels, as a tiled texture does.
class TiledLayer : public Layer, public TexturePool
{
public:
    TiledLayer(const char *pName, QStringList &aLog) : m_sName(QString::fromLatin1(pName)), m_aLog(aLog) {}
    void SetName(const QString &sName) override { m_sName = sName; }
    const ClassDesc *RuntimeClass() const override { return Layer::StaticClass(); }
    using TexturePool::Tile;
    void AddTile(int u, int v, unsigned iSize) { Make(u, v, iSize); }
    unsigned TileCount() const override { return unsigned(m_aOrder.size()); }
    Texture *Tile(unsigned iIndex) override { return iIndex < m_aOrder.size() ? m_aOrder[iIndex] : nullptr; }
    // The low corner, cut to whole numbers, is the key: a box starting at (2, 0) finds tile (2,
    // 0). A miss adds a tile of size 0, so merely asking makes TileCount() grow; a caller that
    // walks the tiles by index must allow for that.
    Texture *Tile(const AxisAlignedBoundingBox &cArea, bool bLive) override
    {
        EXPECT_FALSE(bLive);
        const auto cKey = std::make_pair(int(cArea.low.x), int(cArea.low.y));
        const auto pFound = m_aTiles.find(cKey);
        return pFound != m_aTiles.end() ? pFound->second.get() : Make(cKey.first, cKey.second, 0);
    }

private:
    // Each position may be made only once: the map owns the tile, and m_aOrder keeps a bare
    // pointer to it that a replacement would leave behind. Tile() calls this only after a miss.
    LoggingTile *Make(int u, int v, unsigned iSize)
    {
        auto &pTile = m_aTiles[{u, v}];
        pTile = std::make_unique<LoggingTile>(QStringLiteral("%1(%2,%3)").arg(m_sName).arg(u).arg(v), iSize, m_aLog);
        m_aOrder.push_back(pTile.get());
        return pTile.get();
    }

    QString m_sName;
    QStringList &m_aLog;
    std::map<std::pair<int, int>, std::unique_ptr<LoggingTile>> m_aTiles;
    // Tiles in the order they were made, which is the order of their index; the first one made is
    // index 0.
    std::vector<LoggingTile *> m_aOrder;
};

/// A texture channel that is a layer stack of the given layers.
class LayerStack : public TexturePool, public LayerContainer
{
public:
    void SetName(const QString &) override {}
    const ClassDesc *RuntimeClass() const override { return TexturePool::StaticClass(); }
    unsigned LayerCount() const override { return unsigned(m_aLayers.size()); }
    // The type is qualified because the function hides the class name inside this scope.
    kalvex::Layer *Layer(unsigned iIndex) const override { return iIndex < m_aLayers.size() ? m_aLayers[iIndex] : nullptr; }
    std::vector<kalvex::Layer *> m_aLayers;
};

class LayeredMaterial : public Material
{
public:
    // Without a stack the material has no textures, so CreateMissingTiles finds no layer to fill.
    unsigned TextureCount() const override { return m_pStack ? 1 : 0; }
    TexturePool *Texture(unsigned) const override { return m_pStack; }
    LayerStack *m_pStack = nullptr;
};

// The box runs from 0.2 to 2.5 in u and from 0 to 1 in v, which covers u 0, 1 and 2 in the single
// row v 0, as the upper bound 1 adds no second row. The bottom layer lacks one tile, the upper
// layer two and its child two, five in all. The layer without tiles has no shape to copy and gets
// none.
TEST_F(MaterialAssignment, MissingTilesAreCreatedRowByRowInTheShapeOfEachLayer)
{
    QStringList aLog;
    TiledLayer cBottom("bottom", aLog), cUpper("upper", aLog), cEmpty("empty", aLog);
    auto *pChild = new TiledLayer("child", aLog);
    cBottom.AddTile(0, 0, 64);
    cBottom.AddTile(1, 0, 32); // has pixels: left alone
    cUpper.AddTile(0, 0, 16);
    cUpper.AddChild(pChild, false);
    pChild->AddTile(2, 0, 8);
    LayerStack cStack;
    cStack.m_aLayers = {&cBottom, &cUpper, &cEmpty};
    LayeredMaterial cMaterial;
    cMaterial.m_pStack = &cStack;

    EXPECT_EQ(GUI::CreateMissingTiles(&cMaterial, AxisAlignedBoundingBox(Vector(0.2f, 0, 0), Vector(2.5f, 1, 0))), 5);
    // New tiles take the size of the layer's first tile, 64 and not 32 at the bottom. The child's
    // take 16 from its parent layer, not 8 from its own tile. Only the upper layer and the child
    // have their first tile sent to location 2, marked dirty and sent back to 1, after their new
    // tiles exist.
    EXPECT_EQ(aLog, (QStringList{"bottom(2,0) create 64 4 1 a0", //
                                 "upper(1,0) create 16 4 1 a0", "upper(2,0) create 16 4 1 a0", "upper(0,0) at 2",
                                 "upper(0,0) dirty", "upper(0,0) at 1", //
                                 "child(0,0) create 16 4 1 a0", "child(1,0) create 16 4 1 a0", "child(2,0) at 2",
                                 "child(2,0) dirty", "child(2,0) at 1"}));
    // The child is taken out before it is deleted, so the upper layer does not still refer to it
    // when it is destroyed.
    cUpper.RemoveChild(pChild);
    delete pChild;
}

// The material has no stack, so the result is 0 whether a box is accepted or not; the status
// message is what tells a refusal apart.
TEST_F(MaterialAssignment, BoxesWithTooManyTilesOrNoFiniteBoundsCreateNone)
{
    LayeredMaterial cMaterial;
    const float fInfinity = std::numeric_limits<float>::infinity();
    // The limit is on the number of tiles, not on the length of a side: 100 by 100 makes 10000 and
    // passes, 100 by 101 makes 10100 and does not, while 2000 by 1 passes although it is far
    // wider. Infinite and NaN bounds are refused as well.
    const std::pair<AxisAlignedBoundingBox, bool> aCases[] = {
        {AxisAlignedBoundingBox(Vector(0, 0, 0), Vector(100, 100, 0)), true},
        {AxisAlignedBoundingBox(Vector(0, 0, 0), Vector(100, 101, 0)), false},
        {AxisAlignedBoundingBox(Vector(-1000, 0, 0), Vector(1000, 0.5f, 0)), true},
        {AxisAlignedBoundingBox(Vector(0, 0, 0), Vector(fInfinity, 1, 0)), false},
        {AxisAlignedBoundingBox(Vector(std::nanf(""), 0, 0), Vector(1, 1, 0)), false},
    };
    for (const auto &[cBox, bAllowed] : aCases)
    {
        auto &aStatus = m_cScene.m_cServices.m_cApplication.m_aStatus;
        aStatus.clear();
        EXPECT_EQ(GUI::CreateMissingTiles(&cMaterial, cBox), 0);
        // This must stop the test on a mismatch, since the first message is read just below.
        ASSERT_EQ(aStatus.size(), bAllowed ? 0u : 1u) << cBox.high.y;
        if (!bAllowed)
        {
            EXPECT_EQ(aStatus[0].m_iType, int(Kernel::stError));
        }
    }
}

} // namespace kalvex::test::material_assignment
