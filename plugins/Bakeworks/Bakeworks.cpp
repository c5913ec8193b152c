// The interface's base bodies, which only report that an implementation is missing.
#include "Bakeworks.h"

#include "Error.h"

namespace kalvex {

Bakeworks::Bakeworks() = default;

Bakeworks::~Bakeworks() = default;

void Bakeworks::ThrowMissing(const char *pFunction, uint32_t iLine) const
{
    throw new Error(QStringLiteral("Pure virtual function %1 is not overriden in derived class %2")
                        .arg(QString::fromLatin1(pFunction), RuntimeClass()->Name()),
                    Error::ecGeneral, pFunction, "plugins/Bakeworks/Bakeworks", iLine);
}

void Bakeworks::SetTargetCount(int)
{
    ThrowMissing("Bakeworks::SetTargetCount", __LINE__);
}

void Bakeworks::SetTarget(int, SubdivisionLevel *)
{
    ThrowMissing("Bakeworks::SetTarget", __LINE__);
}

void Bakeworks::SetSourceCount(unsigned)
{
    ThrowMissing("Bakeworks::SetSourceCount", __LINE__);
}

void Bakeworks::SetSource(unsigned, SubdivisionLevel *)
{
    ThrowMissing("Bakeworks::SetSource", __LINE__);
}

Component *Bakeworks::ComponentByName(const QString &) const
{
    ThrowMissing("Bakeworks::ComponentByName", __LINE__);
}

void Bakeworks::SetSmoothing(bool, bool)
{
    ThrowMissing("Bakeworks::SetSmoothing", __LINE__);
}

void Bakeworks::SetMapWidth(int)
{
    ThrowMissing("Bakeworks::SetMapWidth", __LINE__);
}

void Bakeworks::SetMapHeight(int)
{
    ThrowMissing("Bakeworks::SetMapHeight", __LINE__);
}

void Bakeworks::SetTangentGenerator(TangentGenerator *)
{
    ThrowMissing("Bakeworks::SetTangentGenerator", __LINE__);
}

bool Bakeworks::Execute(bool)
{
    ThrowMissing("Bakeworks::Execute", __LINE__);
}

} // namespace kalvex
