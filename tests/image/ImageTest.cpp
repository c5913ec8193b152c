// The framework's Image: registration, the defaults of a plain image, the operations only a
// concrete image supplies, the proxy level rules and the extension list.
#include "Image.h"

#include "ClassDesc.h"
#include "Error.h"
#include "Kernel.h"
#include "Material.h"

#include "RowImage.h"

#include <QtGui/QImage>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace kalvex;

namespace {

// Reaches the protected proxy regeneration of the base.
class ProxyProbe : public Image
{
public:
    // Overrides nothing, so it also serves as the image whose operations are all missing.
    void CallRegenerateProxy() { regenerateProxy(); }
};

} // namespace

TEST(Image, RegisteredUnderNode)
{
    const ClassDesc *pClass = Image::StaticClass();
    EXPECT_EQ(pClass->Name(), QStringLiteral("Image"));
    EXPECT_EQ(pClass->DisplayName(), QStringLiteral("Image"));
    EXPECT_EQ(pClass->Parent(0), Node::StaticClass());
    EXPECT_EQ(pClass->Version(), 0);
    EXPECT_EQ(ClassDesc::ByName(QStringLiteral("Image")), pClass);

    // A count of 0 yields a single object, which is freed with plain delete.
    std::unique_ptr<Node> pOne(Image::CreateInstances(0));
    ASSERT_NE(dynamic_cast<Image *>(pOne.get()), nullptr);
    EXPECT_EQ(pOne->RuntimeClass(), pClass);

    // The array has to be held as an Image pointer: indexing steps by the static type's size, and
    // delete[] through a base class pointer is undefined.
    Image *pThree = dynamic_cast<Image *>(Image::CreateInstances(3));
    ASSERT_NE(pThree, nullptr);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(pThree[i].RuntimeClass(), pClass);
    delete[] pThree;
}

TEST(Image, PlainImageDefaults)
{
    // The counter is shared by all images of the process, so only the difference can be tested.
    const uint32_t iBefore = Image::ConstructedCount();
    std::unique_ptr<Image> pImage(dynamic_cast<Image *>(Image::CreateInstances(1)));
    ASSERT_NE(pImage, nullptr);
    EXPECT_EQ(Image::ConstructedCount(), iBefore + 1);
    EXPECT_EQ(pImage->getBounds(), ImgTile(0, 0, 0, 0));
    EXPECT_EQ(pImage->cSize(), 4);
    EXPECT_EQ(pImage->channelOrder(), PixelDescriptor::eRGBA);
    EXPECT_EQ(pImage->getDescriptor().pixel, PixelDescriptor(4, PixelDescriptor::eUChar, PixelDescriptor::eRGBA, 1));
    EXPECT_EQ(pImage->getType(), Image::eUnknownType);
    EXPECT_EQ(pImage->getProxyLevel(), 0);
    // At level 0 the image is its own proxy, so callers can use the result without a null test.
    // The pointer must not be deleted separately.
    EXPECT_EQ(pImage->getProxyImage(), pImage.get());
    EXPECT_EQ(pImage->SupportedExtensions(false, false, false, true, QStringLiteral(" ")), QString());
    EXPECT_EQ(Image::optimizedChannelOrder(), PixelDescriptor::eBGRA);
    // Pins the number as well as the name, so reordering the enum fails here.
    EXPECT_EQ(int(Image::optimizedChannelOrder()), 3);
    // An empty image has no pages and no proxy level to go to.
    EXPECT_EQ(pImage->getPageIterator(-10, -10, 5, 5), nullptr);
    EXPECT_EQ(pImage->lockPageSet(0, 0, 5, 5, ImgLockPageIterator::eWrite), nullptr);
    // An image without extent cannot be shifted down to any level, so the request is refused.
    EXPECT_FALSE(pImage->setProxyLevel(1));
}

TEST(Image, OperationsOfTheConcreteImageRaiseAndChangeNothing)
{
    ProxyProbe cImage;
    unsigned char aBytes[64] = {};
    QString sName;
    int iInt = 0;
    float fFloat = 0.0f;
    bool bFlag = false;
    QImage cQImage(2, 2, QImage::Format_ARGB32);
    // Needed to reach the const overload of Data; the table lists both overloads.
    const Image &cConst = cImage;
    struct Case
    {
        // The method name expected in the message, which for the last two cases is not the method
        // that was called.
        const char *m_pOperation;
        std::function<void()> m_fCall;
    };
    // Null handles and dummy arguments are enough, because each call must raise instead of using
    // them. The last two rows call curWidth and Versioned, which fail inside Width and Tiled and
    // must let that error through unchanged.
    const Case aCases[] = {
        {"Format", [&] { cImage.Format(); }},
        {"regenerateProxy", [&] { cImage.CallRegenerateProxy(); }},
        {"GenerateProxy", [&] { cImage.GenerateProxy(nullptr, 1); }},
        {"isAllocated", [&] { cImage.isAllocated(); }},
        {"fillTile", [&] { cImage.fillTile(ImgTile(0, 0, 1, 1), aBytes, nullptr); }},
        {"getPageSize", [&] { cImage.getPageSize(iInt, iInt); }},
        {"Create", [&] { cImage.Create(4, 4, 4, Image::e8integer, false, PixelDescriptor::eRGBA); }},
        {"Load", [&] { cImage.Load(QStringLiteral("a.png"), 0); }},
        {"LoadChannel", [&] { cImage.LoadChannel(QStringLiteral("a.png"), 0, 0); }},
        {"GetPSDLayerMeta", [&] { cImage.GetPSDLayerMeta(nullptr, 0, sName, iInt, fFloat, bFlag, bFlag, bFlag); }},
        {"LoadPSDLayer", [&] { cImage.LoadPSDLayer(nullptr, 0, false, false); }},
        {"ComputeDifferenceMask", [&] { cImage.ComputeDifferenceMask(&cImage, 1, 0, bFlag); }},
        {"SavePSDLayerMeta", [&] { cImage.SavePSDLayerMeta(nullptr, 0, sName, 1.0f, false, false, 0, 0, 0); }},
        {"SavePSDLayer", [&] { cImage.SavePSDLayer(nullptr, 0, sName, 1.0f, false, false, false, 0, 0); }},
        {"OpenPSDFile", [&] { cImage.OpenPSDFile(QStringLiteral("a.psd"), false); }},
        {"GetPSDFileInfo", [&] { cImage.GetPSDFileInfo(nullptr, &iInt, &iInt, &iInt, &iInt, &iInt, &iInt); }},
        {"SetPSDFileInfo", [&] { cImage.SetPSDFileInfo(nullptr, 1, 1, 4, 8, 1, 0); }},
        {"ClosePSDFile", [&] { cImage.ClosePSDFile(nullptr); }},
        {"Save", [&] { cImage.Save(QStringLiteral("a.png"), true, nullptr, 0.0f, 0.0f, false); }},
        {"Width", [&] { cImage.Width(); }},
        {"Height", [&] { cImage.Height(); }},
        {"ChannelCount", [&] { cImage.ChannelCount(); }},
        {"BytesPerPixel", [&] { cImage.BytesPerPixel(); }},
        {"TotalBytes", [&] { cImage.TotalBytes(); }},
        {"SetValueAt", [&] { cImage.SetValueAt(0u, 0u, 0u, 1.0f); }},
        {"ValueAt", [&] { cImage.ValueAt(0u, 0u, 0u); }},
        {"ConvertFromQImage", [&] { cImage.ConvertFromQImage(cQImage); }},
        {"Fragmented", [&] { cImage.Fragmented(); }},
        {"Tiled", [&] { cImage.Tiled(); }},
        {"NewVersion", [&] { cImage.NewVersion(); }},
        {"PrevVersion", [&] { cImage.PrevVersion(); }},
        {"NextVersion", [&] { cImage.NextVersion(); }},
        {"NumVersions", [&] { cImage.NumVersions(); }},
        {"MergeOldestVersions", [&] { cImage.MergeOldestVersions(); }},
        {"PurgeNewerVersions", [&] { cImage.PurgeNewerVersions(); }},
        {"PurgeAllButCurrentVersion", [&] { cImage.PurgeAllButCurrentVersion(); }},
        {"Data", [&] { cConst.Data(0, true); }},
        {"Data", [&] { cImage.Data(0, true); }},
        {"DrawUVs", [&] { cImage.DrawUVs(nullptr, 0.0f, 0.0f, false); }},
        {"scaleTileBilinear_4Chan_uchar",
         [&] { cImage.scaleTileBilinear_4Chan_uchar(0, 0, 1, 1, reinterpret_cast<unsigned *>(aBytes), 1, 1, 1, 0, 0, 0); }},
        {"GenerateUpscaled", [&] { cImage.GenerateUpscaled(nullptr, 1); }},
        {"isDirty", [&] { cImage.isDirty(); }},
        {"setDirty", [&] { cImage.setDirty(); }},
        {"setClean", [&] { cImage.setClean(); }},
        {"VerticalFlip", [&] { cImage.VerticalFlip(); }},
        // Base operations built on the missing ones pass their error on.
        {"Width", [&] { cImage.curWidth(); }},
        {"Tiled", [&] { cImage.Versioned(); }},
    };
    for (const Case &c : aCases)
    {
        // Names the row in a failure report, since all rows share the same checks.
        SCOPED_TRACE(c.m_pOperation);
        try
        {
            c.m_fCall();
            ADD_FAILURE() << "no error";
        }
        catch (Error *pError)
        {
            // The text ends in Image although the object is a ProxyProbe, which registers no class
            // of its own.
            EXPECT_EQ(pError->Message(), QStringLiteral("Pure virtual function kalvex::Image::%1 is not overriden in derived class Image")
                                             .arg(QLatin1String(c.m_pOperation)));
            EXPECT_EQ(pError->Code(), Error::ecGeneral);
            // Unlike the errors of CopyLuminance or ColorAt, this one carries no origin: function
            // and file are null and the line is 0. Code that prints them must allow for null.
            EXPECT_EQ(pError->Function(), nullptr);
            EXPECT_EQ(pError->File(), nullptr);
            EXPECT_EQ(pError->Line(), 0u);
            pError->Discard();
        }
    }
    // None of the failed calls, Create and Load among them, may leave a partial change in the
    // bounds, the layout or the proxy level.
    EXPECT_EQ(cImage.getBounds(), ImgTile());
    EXPECT_EQ(cImage.getDescriptor().pixel, PixelDescriptor());
    EXPECT_EQ(cImage.getProxyLevel(), 0);
}

TEST(Image, ExtensionsOfOnlyTheFrameworkImageAreEmpty)
{
    EXPECT_EQ(Image::AllSupportedExtensions(false, false, false, true, QStringLiteral(" ")), QString());
    // Asking the kernel for an Image gives an instance of exactly that class here; the caller owns
    // it.
    std::unique_ptr<Node> pPreferred(Kernel()->CreateClassInstance(Image::StaticClass()));
    EXPECT_EQ(pPreferred->RuntimeClass(), Image::StaticClass());
}

TEST(Image, ProxyLevelFollowsTheBounds)
{
    test::RowImage cImage(64, 64, PixelDescriptor(1, PixelDescriptor::eUChar));
    // The call succeeds although the level asked for is not the one reached: 64 >> 5 is 2, so the
    // request is valid, but the level is held at 3. Callers should read getProxyLevel afterwards.
    EXPECT_TRUE(cImage.setProxyLevel(5));
    EXPECT_EQ(cImage.getProxyLevel(), 3);
    EXPECT_FALSE(cImage.setProxyLevel(7)); // 64 >> 7 is 0: nothing changes
    EXPECT_EQ(cImage.getProxyLevel(), 3);
    // The current size follows the level: 64 >> 3 = 8. The bytes per pixel stay those of one byte
    // channel.
    EXPECT_EQ(cImage.curWidth(), 8);
    EXPECT_EQ(cImage.curBytesPerPixel(), 1u);
    // Going back to level 0 is allowed from any level reached here and makes the image its own
    // proxy again.
    EXPECT_TRUE(cImage.setProxyLevel(0));
    EXPECT_EQ(cImage.getProxyImage(), &cImage);
}

// Its editor, the image box, is a widget: the GUI tests make it (guiboxes.AttributeImagebox).
TEST(Image, AnImagePointerAttributeAimsAtImages)
{
    // The target class comes from the template argument, so it is known even with a null first
    // argument and no image assigned.
    AttributePointer<Image> cAttribute(nullptr, QStringLiteral("picture"));
    EXPECT_EQ(cAttribute.TargetType(), Image::StaticClass());
}
