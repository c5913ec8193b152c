// The operations of the image interface that only the concrete image can supply: each
// raises "Pure virtual function %1 is not overriden in derived class %2" and changes nothing.
#include "Image.h"

namespace kalvex {

// The enum keyword is needed because the method Format hides the enumeration of the same name.
// Like the other methods here that return a value, the body has no return statement. It therefore
// relies on ThrowNotOverridden never coming back, since running off the end would be undefined
// behaviour.
enum Image::Format Image::Format()
{
    ThrowNotOverridden("kalvex::Image::Format");
}

void Image::regenerateProxy()
{
    ThrowNotOverridden("kalvex::Image::regenerateProxy");
}

void Image::GenerateProxy(Image *, int)
{
    ThrowNotOverridden("kalvex::Image::GenerateProxy");
}

bool Image::isAllocated() const
{
    ThrowNotOverridden("kalvex::Image::isAllocated");
}

// This three-argument form is the one that does the filling: Clear calls it directly, and the form
// with a tile to leave out calls it once per remaining piece. A concrete image that lacks it
// therefore fails in both of those as well.
void Image::fillTile(const ImgTile &, const void *, const PixelDescriptor *)
{
    ThrowNotOverridden("kalvex::Image::fillTile");
}

void Image::getPageSize(int &, int &)
{
    ThrowNotOverridden("kalvex::Image::getPageSize");
}

void Image::Create(unsigned, unsigned, unsigned, enum Format, bool, PixelDescriptor::MemoryChannelOrder)
{
    ThrowNotOverridden("kalvex::Image::Create");
}

void Image::Load(const QString &, int)
{
    ThrowNotOverridden("kalvex::Image::Load");
}

void Image::LoadChannel(const QString &, unsigned, int)
{
    ThrowNotOverridden("kalvex::Image::LoadChannel");
}

bool Image::GetPSDLayerMeta(void *, int, QString &, int &, float &, bool &, bool &, bool &)
{
    ThrowNotOverridden("kalvex::Image::GetPSDLayerMeta");
}

bool Image::LoadPSDLayer(void *, int, bool, bool)
{
    ThrowNotOverridden("kalvex::Image::LoadPSDLayer");
}

Image *Image::ComputeDifferenceMask(Image *, int, int, bool &)
{
    ThrowNotOverridden("kalvex::Image::ComputeDifferenceMask");
}

bool Image::SavePSDLayerMeta(void *, int, const QString &, float, bool, bool, int, int, int)
{
    ThrowNotOverridden("kalvex::Image::SavePSDLayerMeta");
}

bool Image::SavePSDLayer(void *, int, const QString &, float, bool, bool, bool, int, int)
{
    ThrowNotOverridden("kalvex::Image::SavePSDLayer");
}

void *Image::OpenPSDFile(const QString &, bool)
{
    ThrowNotOverridden("kalvex::Image::OpenPSDFile");
}

bool Image::GetPSDFileInfo(void *, int *, int *, int *, int *, int *, int *)
{
    ThrowNotOverridden("kalvex::Image::GetPSDFileInfo");
}

bool Image::SetPSDFileInfo(void *, int, int, int, int, int, int)
{
    ThrowNotOverridden("kalvex::Image::SetPSDFileInfo");
}

bool Image::ClosePSDFile(void *)
{
    ThrowNotOverridden("kalvex::Image::ClosePSDFile");
}

void Image::Save(const QString &, bool, Material *, float, float, bool)
{
    ThrowNotOverridden("kalvex::Image::Save");
}

// ConvertToQImage asks for the width before it allocates anything, so an image without this
// override raises there with no picture to release.
unsigned Image::Width() const
{
    ThrowNotOverridden("kalvex::Image::Width");
}

unsigned Image::Height() const
{
    ThrowNotOverridden("kalvex::Image::Height");
}

// ColorAt and SetColorAt ask for the count before they touch a channel, and use it to decide which
// channels to read or write.
unsigned Image::ChannelCount() const
{
    ThrowNotOverridden("kalvex::Image::ChannelCount");
}

unsigned Image::BytesPerPixel() const
{
    ThrowNotOverridden("kalvex::Image::BytesPerPixel");
}

unsigned Image::TotalBytes() const
{
    ThrowNotOverridden("kalvex::Image::TotalBytes");
}

// SetColorAt reaches this once per channel, from the highest index down to 0, so an override must
// accept single-channel writes in that order.
void Image::SetValueAt(unsigned, unsigned, unsigned, float)
{
    ThrowNotOverridden("kalvex::Image::SetValueAt");
}

// The overload with float coordinates makes four calls to this one and blends them. Overriding
// just one ValueAt in a derived class hides the other from callers using the derived type, unless
// a using declaration brings it back.
float Image::ValueAt(unsigned, unsigned, unsigned) const
{
    ThrowNotOverridden("kalvex::Image::ValueAt");
}

void Image::ConvertFromQImage(QImage &)
{
    ThrowNotOverridden("kalvex::Image::ConvertFromQImage");
}

// The answer sets the page height of the row walker: one row per page when true, up to 128 rows
// when false.
bool Image::Fragmented() const
{
    ThrowNotOverridden("kalvex::Image::Fragmented");
}

bool Image::Tiled() const
{
    ThrowNotOverridden("kalvex::Image::Tiled");
}

bool Image::NewVersion()
{
    ThrowNotOverridden("kalvex::Image::NewVersion");
}

bool Image::PrevVersion()
{
    ThrowNotOverridden("kalvex::Image::PrevVersion");
}

bool Image::NextVersion()
{
    ThrowNotOverridden("kalvex::Image::NextVersion");
}

int Image::NumVersions()
{
    ThrowNotOverridden("kalvex::Image::NumVersions");
}

bool Image::MergeOldestVersions()
{
    ThrowNotOverridden("kalvex::Image::MergeOldestVersions");
}

bool Image::PurgeNewerVersions()
{
    ThrowNotOverridden("kalvex::Image::PurgeNewerVersions");
}

bool Image::PurgeAllButCurrentVersion()
{
    ThrowNotOverridden("kalvex::Image::PurgeAllButCurrentVersion");
}

// The row walker calls this const overload for reading and the non-const one for writing. An image
// walked in both modes needs both overrides, and since both raise under the same name, the message
// does not tell which one is absent.
const void *Image::Data(int, bool) const
{
    ThrowNotOverridden("kalvex::Image::Data");
}

void *Image::Data(int, bool)
{
    ThrowNotOverridden("kalvex::Image::Data");
}

void Image::DrawUVs(Material *, float, float, bool)
{
    ThrowNotOverridden("kalvex::Image::DrawUVs");
}

void Image::scaleTileBilinear_4Chan_uchar(float, float, float, float, unsigned *, int, int, int, int, float, float) const
{
    ThrowNotOverridden("kalvex::Image::scaleTileBilinear_4Chan_uchar");
}

void Image::GenerateUpscaled(Image *, int)
{
    ThrowNotOverridden("kalvex::Image::GenerateUpscaled");
}

bool Image::isDirty() const
{
    ThrowNotOverridden("kalvex::Image::isDirty");
}

// setSubTile, copyTile and setFillColor call this before they store anything, so without an
// override they raise while the pixels and the fill colour are still unchanged.
void Image::setDirty()
{
    ThrowNotOverridden("kalvex::Image::setDirty");
}

void Image::setClean()
{
    ThrowNotOverridden("kalvex::Image::setClean");
}

void Image::VerticalFlip()
{
    ThrowNotOverridden("kalvex::Image::VerticalFlip");
}

} // namespace kalvex
