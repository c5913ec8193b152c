// The interface's base bodies, which only report that an implementation is missing.
#include "Bakeworks.h"

#include "MissingOverride.h"

namespace kalvex {

// TreeNode is a virtual base, so the most derived class constructs it; when Bakeworks is built as
// part of such a class, this constructor leaves TreeNode alone.
Bakeworks::Bakeworks() = default;

Bakeworks::~Bakeworks() = default;

// Const, so that const and non-const operations alike can call it. It is declared [[noreturn]],
// which is why operations with a result end on the call without a return statement; if it ever
// came back, they would run off their end, which is undefined behaviour.
void Bakeworks::ThrowMissing(const char *pFunction, uint32_t iLine) const
{
    // The object itself is passed along so the error can name its class. The file name is fixed
    // here, while the line must come from the caller, because __LINE__ written here would give
    // this same line for every operation.
    RaiseNotOverridden(pFunction, *this, "plugins/Bakeworks/Bakeworks", iLine);
}

// Parameters stay unnamed in the operations below since none is read: the error is raised whatever
// the argument, a negative count included.
void Bakeworks::SetTargetCount(int)
{
    ThrowMissing("Bakeworks::SetTargetCount", __LINE__);
}

void Bakeworks::SetTarget(int, SubdivisionLevel *)
{
    ThrowMissing("Bakeworks::SetTarget", __LINE__);
}

void Bakeworks::SetTargetMode(TargetMode)
{
    ThrowMissing("Bakeworks::SetTargetMode", __LINE__);
}

int Bakeworks::TargetContainerCount() const
{
    ThrowMissing("Bakeworks::TargetContainerCount", __LINE__);
}

int Bakeworks::TargetMeshCountInContainer(int) const
{
    ThrowMissing("Bakeworks::TargetMeshCountInContainer", __LINE__);
}

SubdivisionLevel *Bakeworks::TargetMesh(int, int) const
{
    ThrowMissing("Bakeworks::TargetMesh", __LINE__);
}

int Bakeworks::CurrentContainer() const
{
    ThrowMissing("Bakeworks::CurrentContainer", __LINE__);
}

unsigned Bakeworks::SourceCount() const
{
    ThrowMissing("Bakeworks::SourceCount", __LINE__);
}

SubdivisionLevel *Bakeworks::Source(unsigned) const
{
    ThrowMissing("Bakeworks::Source", __LINE__);
}

void Bakeworks::SetSourceCount(unsigned)
{
    ThrowMissing("Bakeworks::SetSourceCount", __LINE__);
}

void Bakeworks::SetSource(unsigned, SubdivisionLevel *)
{
    ThrowMissing("Bakeworks::SetSource", __LINE__);
}

int Bakeworks::ComponentCount() const
{
    ThrowMissing("Bakeworks::ComponentCount", __LINE__);
}

Component *Bakeworks::ComponentByIndex(int) const
{
    ThrowMissing("Bakeworks::ComponentByIndex", __LINE__);
}

Component *Bakeworks::ComponentByName(const QString &) const
{
    ThrowMissing("Bakeworks::ComponentByName", __LINE__);
}

Component *Bakeworks::ComponentByClassName(const QString &) const
{
    ThrowMissing("Bakeworks::ComponentByClassName", __LINE__);
}

unsigned Bakeworks::LocationCount() const
{
    ThrowMissing("Bakeworks::LocationCount", __LINE__);
}

// Inside the parameter list the plain name TargetLocation would find this method rather than the
// class, hence the kalvex:: qualifier.
void Bakeworks::TargetLocation(unsigned, kalvex::TargetLocation *) const
{
    ThrowMissing("Bakeworks::TargetLocation", __LINE__);
}

void Bakeworks::SourceLocation(unsigned, SurfacePoint *) const
{
    ThrowMissing("Bakeworks::SourceLocation", __LINE__);
}

void Bakeworks::SetSmoothing(bool, bool)
{
    ThrowMissing("Bakeworks::SetSmoothing", __LINE__);
}

void Bakeworks::AddProgress(int)
{
    ThrowMissing("Bakeworks::AddProgress", __LINE__);
}

void Bakeworks::SetMapWidth(int)
{
    ThrowMissing("Bakeworks::SetMapWidth", __LINE__);
}

void Bakeworks::SetMapHeight(int)
{
    ThrowMissing("Bakeworks::SetMapHeight", __LINE__);
}

kalvex::Layout *Bakeworks::Layout()
{
    ThrowMissing("Bakeworks::Layout", __LINE__);
}

Locator *Bakeworks::GetLocator()
{
    ThrowMissing("Bakeworks::GetLocator", __LINE__);
}

// The error is raised before the pointer is looked at, so no ownership passes here: the caller
// still holds the generator afterwards.
void Bakeworks::SetTangentGenerator(TangentGenerator *)
{
    ThrowMissing("Bakeworks::SetTangentGenerator", __LINE__);
}

void Bakeworks::SetUtilizerType(const ClassDesc *)
{
    ThrowMissing("Bakeworks::SetUtilizerType", __LINE__);
}

void Bakeworks::SetLocatorType(const ClassDesc *)
{
    ThrowMissing("Bakeworks::SetLocatorType", __LINE__);
}

bool Bakeworks::Execute(bool)
{
    ThrowMissing("Bakeworks::Execute", __LINE__);
}

bool Bakeworks::SilentMode() const
{
    ThrowMissing("Bakeworks::SilentMode", __LINE__);
}

} // namespace kalvex
