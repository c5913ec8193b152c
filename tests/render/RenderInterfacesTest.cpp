/*
 * Exercises what the plain render interface classes do when no plug-in has overridden them. The
 * bare objects come from the classes' registered factories, so the tests also depend on class
 * registration working. One test runs a table of calls and expects an error naming the slot and
 * the class; the others check the members that do answer in the base class, copying and
 * assignment, lookup by class name, and how a texture's dirty tile grows. The last test copies
 * into a texture that refuses to become a render target. No OpenGL context is made, so the calls
 * tested here must finish or fail before they need one.
 */
#include "AxisAlignedBoundingBox.h"
#include "ClassDesc.h"
#include "Color.h"
#include "EnvironmentMap.h"
#include "ImageFilter.h"
#include "RenderTarget.h"
#include "Texture.h"
#include "TextureMixer.h"
#include "TexturePool.h"
#include "Vector.h"

#include "support/ExpectError.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace kalvex;

namespace {

// Owns a bare object made by its class's registered factory.
template <class T>
std::unique_ptr<T> MakeBare()
{
    // The factory returns a pointer to a more general type, so the cast down to T is checked at
    // run time. If the object were not a T the result would be an empty pointer, and the tests
    // dereference it without looking.
    return std::unique_ptr<T>(dynamic_cast<T *>(T::CreateInstances(1)));
}

// A texture whose render-target binding is refused, to see that the copy stops first.
class RefusingTexture : public Texture
{
public:
    // The override is needed because the plain Texture raises its not-overridden error from this
    // slot. Returning false instead lets the caller reach its own handling of a refused binding.
    bool SetAsRenderTarget() override { return false; }
};

// An image filter that sets its three members, to see that copies keep them.
class NamedFilter : public ImageFilter
{
public:
    NamedFilter()
    {
        // The three values differ from the starting values of a bare filter (0, 1 and
        // __INVALID_FILTER__). A copy that fell back to the defaults would therefore show up in
        // the checks.
        m_eType = FilterType(5);
        m_eLocationSupported = Location(2);
        m_sName = QStringLiteral("Blur");
    }
    // Passes the work to the base copy constructor and adds nothing, so what arrives in the copy
    // is what ImageFilter itself copies. The using declaration below makes the base assignment
    // callable too, with a bare ImageFilter on the right-hand side.
    NamedFilter(const NamedFilter &cOther) : ImageFilter(cOther) {}
    using ImageFilter::operator=;
};

} // namespace

// Table-driven: a row holds the expected names and a call, and one loop at the end runs them. A
// new slot that has no base behaviour needs just another row.
TEST(RenderInterfaces, EveryNotOverriddenSlotNamesItselfAndTheClass)
{
    auto pTexture = MakeBare<Texture>();
    auto pPool = MakeBare<TexturePool>();
    // A second pool serves as the right-hand side of the operator = row, so that the assignment is
    // between two distinct objects.
    auto pOtherPool = MakeBare<TexturePool>();
    auto pTarget = MakeBare<RenderTarget>();
    auto pMixer = MakeBare<TextureMixer>();
    auto pMap = MakeBare<EnvironmentMap>();
    auto pFilter = MakeBare<ImageFilter>();
    // Short names keep the table rows on one line. The lambdas capture these references and the
    // locals below by reference, so the owners above have to stay alive until the loop has run.
    Texture &t = *pTexture;
    TexturePool &p = *pPool;
    RenderTarget &r = *pTarget;
    TextureMixer &m = *pMixer;
    EnvironmentMap &e = *pMap;
    ImageFilter &f = *pFilter;
    QString s;
    // The area and the colour also select overloads: cArea picks the Tile that takes a box, and
    // cColor the Create with five arguments.
    const AxisAlignedBoundingBox cArea;
    const Color cColor;

    struct Case
    {
        // The qualified name expected in the error. Overloads share one name, so Create and
        // ProcessFilter have two rows and Tile has three, one for each signature called.
        const char *m_pOperation;
        const char *m_pClass;
        // Every lambda has a type of its own; std::function gives them a common one so that they
        // fit in one array.
        std::function<void()> m_fCall;
    };
    // Usage, Mixer, IsDirty and SetDirty of TexturePool have no row because the base class answers
    // them; the next test covers them. Many rows pass null pointers, which relies on the base slot
    // raising its error before it touches an argument. The two ProcessFilter rows cast their null
    // pointers because a plain nullptr would fit both the Texture and the Image overload.
    const Case aCases[] = {
        {"kalvex::Texture::Create", "Texture", [&] { t.Create(4, 4, 4, Image::e8integer); }},
        {"kalvex::Texture::Create", "Texture", [&] { t.Create(4, 4, 4, Image::e8integer, cColor); }},
        {"kalvex::Texture::CreateFromFile", "Texture", [&] { t.CreateFromFile(s); }},
        {"kalvex::Texture::AsImage", "Texture", [&] { t.AsImage(); }},
        {"kalvex::Texture::CopyTo", "Texture", [&] { t.CopyTo(nullptr, true, nullptr, PixelDescriptor::eRGBA); }},
        {"kalvex::Texture::Width", "Texture", [&] { t.Width(); }},
        {"kalvex::Texture::Height", "Texture", [&] { t.Height(); }},
        {"kalvex::Texture::BitDepth", "Texture", [&] { t.BitDepth(); }},
        {"kalvex::Texture::Format", "Texture", [&] { t.Format(); }},
        {"kalvex::Texture::Activate", "Texture", [&] { t.Activate(); }},
        {"kalvex::Texture::Deactivate", "Texture", [&] { t.Deactivate(); }},
        {"kalvex::Texture::OpenGLName", "Texture", [&] { t.OpenGLName(); }},
        {"kalvex::Texture::SetAsRenderTarget", "Texture", [&] { t.SetAsRenderTarget(); }},
        {"kalvex::Texture::RestoreRenderTarget", "Texture", [&] { t.RestoreRenderTarget(); }},
        {"kalvex::Texture::getFilteringPref", "Texture", [&] { t.getFilteringPref(); }},
        {"kalvex::Texture::CopyFrom", "Texture", [&] { t.CopyFrom(nullptr); }},
        {"kalvex::Texture::ReplaceWith", "Texture", [&] { t.ReplaceWith(nullptr); }},
        {"kalvex::Texture::SetLocation", "Texture", [&] { t.SetLocation(1); }},
        {"kalvex::Texture::Location", "Texture", [&] { t.Location(); }},
        {"kalvex::Texture::TotalMemoryUsage", "Texture", [&] { t.TotalMemoryUsage(); }},
        {"kalvex::Texture::GPUMemoryUsageInBytes", "Texture", [&] { t.GPUMemoryUsageInBytes(); }},
        {"kalvex::Texture::SetLive", "Texture", [&] { t.SetLive(true); }},
        {"kalvex::Texture::IsLive", "Texture", [&] { t.IsLive(); }},
        {"kalvex::Texture::NewVersion", "Texture", [&] { t.NewVersion(); }},
        {"kalvex::Texture::PrevVersion", "Texture", [&] { t.PrevVersion(); }},
        {"kalvex::Texture::NextVersion", "Texture", [&] { t.NextVersion(); }},
        {"kalvex::Texture::NumVersions", "Texture", [&] { t.NumVersions(); }},
        {"kalvex::Texture::MergeOldestVersions", "Texture", [&] { t.MergeOldestVersions(); }},
        {"kalvex::Texture::PurgeNewerVersions", "Texture", [&] { t.PurgeNewerVersions(); }},
        {"kalvex::Texture::PurgeAllButCurrentVersion", "Texture", [&] { t.PurgeAllButCurrentVersion(); }},
        {"kalvex::Texture::BeginUndoableOperation", "Texture", [&] { t.BeginUndoableOperation(); }},
        {"kalvex::Texture::EndUndoableOperation", "Texture", [&] { t.EndUndoableOperation(); }},
        {"kalvex::Texture::SetFiltered", "Texture", [&] { t.SetFiltered(true); }},
        {"kalvex::Texture::SetConvert32To16bitFloat", "Texture", [&] { t.SetConvert32To16bitFloat(true); }},
        {"kalvex::Texture::setProxyLevel", "Texture", [&] { t.setProxyLevel(1); }},
        {"kalvex::Texture::getProxyLevel", "Texture", [&] { t.getProxyLevel(); }},
        {"kalvex::Texture::IsDirty", "Texture", [&] { t.IsDirty(); }},
        {"kalvex::Texture::SetDirty", "Texture", [&] { t.SetDirty(true); }},

        {"kalvex::TexturePool::RenderMode", "TexturePool", [&] { p.RenderMode(); }},
        {"kalvex::TexturePool::Location", "TexturePool", [&] { p.Location(); }},
        {"kalvex::TexturePool::SetUsage", "TexturePool", [&] { p.SetUsage(TexturePool::usDefault); }},
        {"kalvex::TexturePool::Name", "TexturePool", [&] { p.Name(); }},
        {"kalvex::TexturePool::SetRenderMode", "TexturePool", [&] { p.SetRenderMode(0); }},
        {"kalvex::TexturePool::SetLocation", "TexturePool", [&] { p.SetLocation(1); }},
        {"kalvex::TexturePool::operator =", "TexturePool", [&] { p = *pOtherPool; }},
        {"kalvex::TexturePool::Width", "TexturePool", [&] { p.Width(); }},
        {"kalvex::TexturePool::SetWidth", "TexturePool", [&] { p.SetWidth(1); }},
        {"kalvex::TexturePool::SetFileName", "TexturePool", [&] { p.SetFileName(s); }},
        {"kalvex::TexturePool::FileName", "TexturePool", [&] { p.FileName(); }},
        {"kalvex::TexturePool::Save", "TexturePool", [&] { p.Save(s, s, nullptr, false); }},
        {"kalvex::TexturePool::Export", "TexturePool", [&] { p.Export(s, s, nullptr); }},
        {"kalvex::TexturePool::AddToDirtyArea", "TexturePool", [&] { p.AddToDirtyArea(Vector()); }},
        {"kalvex::TexturePool::SetTilesDirty", "TexturePool", [&] { p.SetTilesDirty(); }},
        {"kalvex::TexturePool::Reload", "TexturePool", [&] { p.Reload(); }},
        {"kalvex::TexturePool::SetContentChanged", "TexturePool", [&] { p.SetContentChanged(); }},
        {"kalvex::TexturePool::IsContentChanged", "TexturePool", [&] { p.IsContentChanged(); }},
        {"kalvex::TexturePool::TileCount", "TexturePool", [&] { p.TileCount(); }},
        {"kalvex::TexturePool::Tile", "TexturePool", [&] { p.Tile(0.5f, 0.5f, true); }},
        {"kalvex::TexturePool::Tile", "TexturePool", [&] { p.Tile(cArea, true); }},
        {"kalvex::TexturePool::Tile", "TexturePool", [&] { p.Tile(0u); }},
        {"kalvex::TexturePool::TileArea", "TexturePool", [&] { p.TileArea(0); }},
        {"kalvex::TexturePool::BlendMode", "TexturePool", [&] { p.BlendMode(); }},
        {"kalvex::TexturePool::SetBlendMode", "TexturePool", [&] { p.SetBlendMode(0); }},
        {"kalvex::TexturePool::SetMaterial", "TexturePool", [&] { p.SetMaterial(nullptr); }},
        {"kalvex::TexturePool::GetMaterial", "TexturePool", [&] { p.GetMaterial(); }},
        {"kalvex::TexturePool::Buffer", "TexturePool", [&] { p.Buffer(); }},
        {"kalvex::TexturePool::GPUMemoryUsageInBytes", "TexturePool", [&] { p.GPUMemoryUsageInBytes(); }},
        {"kalvex::TexturePool::SetName", "TexturePool", [&] { p.SetName(s); }},

        {"kalvex::RenderTarget::DrawTexture", "RenderTarget", [&] { r.DrawTexture(nullptr); }},
        {"kalvex::RenderTarget::Attach", "RenderTarget", [&] { r.Attach(nullptr, RenderTarget::slColor0); }},
        {"kalvex::RenderTarget::Detach", "RenderTarget", [&] { r.Detach(RenderTarget::slDepth); }},
        {"kalvex::RenderTarget::Texture", "RenderTarget", [&] { r.Texture(RenderTarget::slColor0); }},
        {"kalvex::RenderTarget::Width", "RenderTarget", [&] { r.Width(); }},
        {"kalvex::RenderTarget::Height", "RenderTarget", [&] { r.Height(); }},
        {"kalvex::RenderTarget::SetSize", "RenderTarget", [&] { r.SetSize(1, 1); }},
        {"kalvex::RenderTarget::Activate", "RenderTarget", [&] { r.Activate(); }},
        {"kalvex::RenderTarget::Restore", "RenderTarget", [&] { r.Restore(); }},
        {"kalvex::RenderTarget::SetMultisampling", "RenderTarget", [&] { r.SetMultisampling(true); }},

        {"kalvex::TextureMixer::BlendModeCount", "TextureMixer", [&] { m.BlendModeCount(); }},
        {"kalvex::TextureMixer::BlendModeDisplayName", "TextureMixer", [&] { m.BlendModeDisplayName(0); }},
        {"kalvex::TextureMixer::BlendModeName", "TextureMixer", [&] { m.BlendModeName(0); }},
        {"kalvex::TextureMixer::SetBlendMode", "TextureMixer", [&] { m.SetBlendMode(0); }},
        {"kalvex::TextureMixer::SetLayerCount", "TextureMixer", [&] { m.SetLayerCount(2); }},
        {"kalvex::TextureMixer::SetLayerData", "TextureMixer", [&] { m.SetLayerData(0, 1, 1.0f, 0, 1.0f); }},
        {"kalvex::TextureMixer::Mix", "TextureMixer", [&] { m.Mix(nullptr, 4, 4, Image::e8integer); }},

        {"kalvex::EnvironmentMap::Load", "EnvironmentMap", [&] { e.Load(s); }},
        {"kalvex::EnvironmentMap::ConvertToOpenGLTexture", "EnvironmentMap", [&] { e.ConvertToOpenGLTexture(); }},

        {"kalvex::ImageFilter::setParameterBlock", "ImageFilter", [&] { f.setParameterBlock(nullptr, 4); }},
        {"kalvex::ImageFilter::getParameterBlockSize", "ImageFilter", [&] { f.getParameterBlockSize(); }},
        {"kalvex::ImageFilter::getParameterBlockPtr", "ImageFilter", [&] { f.getParameterBlockPtr(); }},
        {"kalvex::ImageFilter::ProcessFilter", "ImageFilter",
         [&] { f.ProcessFilter(static_cast<Texture *>(nullptr), static_cast<Texture *>(nullptr)); }},
        {"kalvex::ImageFilter::ProcessFilter", "ImageFilter",
         [&] { f.ProcessFilter(static_cast<Image *>(nullptr), static_cast<Image *>(nullptr)); }},
    };
    // The call is handed over unexecuted, so that the helper can run it and examine the error it
    // raises.
    for (const Case &cCase : aCases)
        test::ExpectNotOverridden(cCase.m_fCall, QString::fromLatin1(cCase.m_pOperation), QString::fromLatin1(cCase.m_pClass));
}

// The counterpart of the table above: members that answer without being overridden, then the
// copying of filters, then the registration of the six classes.
TEST(RenderInterfaces, NeutralAnswersCopiesAndRegistrations)
{
    auto pPool = MakeBare<TexturePool>();
    EXPECT_EQ(pPool->Usage(), 3);
    EXPECT_EQ(pPool->Mixer(), nullptr);
    EXPECT_FALSE(pPool->IsDirty());
    // A bare pool accepts the flag but does not keep it, so IsDirty stays false. Texture differs
    // here: its SetDirty and IsDirty raise the not-overridden error.
    pPool->SetDirty(true);
    EXPECT_FALSE(pPool->IsDirty());

    auto pFilter = MakeBare<ImageFilter>();
    EXPECT_EQ(pFilter->getType(), 0);
    EXPECT_EQ(pFilter->getLocationSupported(), 1);
    EXPECT_EQ(pFilter->getName(), QStringLiteral("__INVALID_FILTER__"));
    const NamedFilter cNamed;
    const NamedFilter cCopy(cNamed);
    // Starts out as 5, 2 and Blur, so finding 0, 1 and __INVALID_FILTER__ after the assignment
    // proves that all three members were overwritten.
    NamedFilter cAssigned;
    // The argument is a bare ImageFilter, so this resolves to the base operator that NamedFilter
    // brings in with its using declaration.
    cAssigned.operator=(*pFilter);
    EXPECT_EQ(cCopy.getType(), 5);
    EXPECT_EQ(cCopy.getLocationSupported(), 2);
    EXPECT_EQ(cCopy.getName(), QStringLiteral("Blur"));
    // Assigning a bare filter brings back all three starting values.
    EXPECT_EQ(cAssigned.getType(), 0);
    EXPECT_EQ(cAssigned.getLocationSupported(), 1);
    EXPECT_EQ(cAssigned.getName(), QStringLiteral("__INVALID_FILTER__"));
    // The ID belongs to the object and is not copied along with the other members; otherwise two
    // live filters would share one.
    EXPECT_NE(cCopy.ID(), cNamed.ID());

    struct Registered
    {
        // The key for the lookup by name. The display name is kept apart because the two can
        // differ: TexturePool is shown as Texture Pool, while ImageFilter is shown unchanged.
        const char *m_pName;
        const char *m_pDisplayName;
        const ClassDesc *m_pClass;
    };
    // The rows spell out their type because a range-for over a braced list must deduce it from the
    // elements.
    for (const Registered &cRow : {Registered{"Texture", "Texture", Texture::StaticClass()},
                                   Registered{"TexturePool", "Texture Pool", TexturePool::StaticClass()},
                                   Registered{"RenderTarget", "Render Target", RenderTarget::StaticClass()},
                                   Registered{"TextureMixer", "Texture Mixer", TextureMixer::StaticClass()},
                                   Registered{"EnvironmentMap", "Environment Map", EnvironmentMap::StaticClass()},
                                   Registered{"ImageFilter", "ImageFilter", ImageFilter::StaticClass()}})
    {
        const ClassDesc *pFound = ClassDesc::ByName(QString::fromLatin1(cRow.m_pName));
        // Compares addresses: the lookup must return the very descriptor that StaticClass gives,
        // not an equal one. It is an ASSERT because the next lines dereference the result, and the
        // streamed name tells which row failed.
        ASSERT_EQ(pFound, cRow.m_pClass) << cRow.m_pName;
        EXPECT_EQ(pFound->DisplayName(), QString::fromLatin1(cRow.m_pDisplayName));
        EXPECT_TRUE(pFound->IsDerivedFrom(Node::StaticClass()));
    }
}

// An ImgTile is written as left, top, width, height. The steps below build on one another, so
// their order matters.
TEST(RenderInterfaces, DirtyTileGrowsByPixelsAndTilesAndIsCopied)
{
    auto pTexture = MakeBare<Texture>();
    EXPECT_EQ(pTexture->DirtyTile(), ImgTile(0, 0, 0, 0));
    // The first pixel replaces the empty tile and is not joined to the corner at (0, 0); joining
    // would have given (0, 0, 6, 8).
    pTexture->AddToDirtyTile(5, 7);
    EXPECT_EQ(pTexture->DirtyTile(), ImgTile(5, 7, 1, 1));
    pTexture->AddToDirtyTile(6, 7);
    EXPECT_EQ(pTexture->DirtyTile(), ImgTile(5, 7, 2, 1));
    // Grows the tile to the left and downwards at once. Columns 3 to 6 make a width of 4 and rows
    // 7 to 9 a height of 3, so the top stays at 7 although the new pixel lies in row 9.
    pTexture->AddToDirtyTile(3, 9);
    EXPECT_EQ(pTexture->DirtyTile(), ImgTile(3, 7, 4, 3));

    // A copy keeps the dirty tile; so does an assignment.
    const Texture cCopy(*pTexture);
    EXPECT_EQ(cCopy.DirtyTile(), ImgTile(3, 7, 4, 3));
    // Emptying the original first makes the assignment below provable: the tile it ends up with
    // can only have come from the copy.
    pTexture->ResetDirtyTile();
    EXPECT_EQ(pTexture->DirtyTile(), ImgTile(0, 0, 0, 0));
    *pTexture = cCopy;
    EXPECT_EQ(pTexture->DirtyTile(), ImgTile(3, 7, 4, 3));

    // The tile's far corner is the first pixel past it: one column and one row of overhang.
    pTexture->ResetDirtyTile();
    // Worked through: the corners (0, 0) and (10, 10) both count as covered pixels, so columns 0
    // to 10 are dirty, which is 11, and likewise 11 rows.
    pTexture->AddToDirtyTile(ImgTile(0, 0, 10, 10));
    EXPECT_EQ(pTexture->DirtyTile(), ImgTile(0, 0, 11, 11));
}

TEST(RenderInterfaces, CopyToATargetThatCannotBeDrawnIntoStopsFirst)
{
    // No OpenGL context exists here: the refusal must come before any OpenGL call.
    auto pSource = MakeBare<Texture>();
    // A bare Texture would not do as the target, because its SetAsRenderTarget raises the
    // not-overridden error and that would hide the message expected here.
    RefusingTexture cTarget;
    // This is the CopyTo that takes a target texture by reference. It has an implementation in the
    // base class, unlike the overload with four arguments in the table of the first test.
    test::ExpectError([&] { pSource->CopyTo(cTarget); },
                      QStringLiteral("kalvex::Texture::CopyTo: target texture cant be rendered to"));
}
