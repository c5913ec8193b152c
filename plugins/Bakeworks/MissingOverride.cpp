/*
 * Builds errors on the heap and throws the pointer, so a handler has to catch `Error *`; one for
 * `Error &` would not match.
 */
#include "MissingOverride.h"

#include "ClassDesc.h"
#include "Error.h"

namespace kalvex {

void RaiseNotOverridden(const char *pFunction, const Node &cObject, const char *pFile, uint32_t iLine)
{
    Error *pError = new Error(QString(), Error::ecGeneral, pFunction, pFile, iLine);
    // Both values go into one `arg` call, so a `%2` inside the function name is not replaced.
    pError->Format(QStringLiteral("Pure virtual function %1 is not overriden in derived class %2")
                       .arg(QString::fromLatin1(pFunction), cObject.RuntimeClass()->Name()));
    throw pError;
}

void RaisePureVirtualCalled(const char *pFunction, const char *pFile, uint32_t iLine)
{
    throw new Error(QStringLiteral("Pure virtual function called"), Error::ecGeneral, pFunction, pFile, iLine);
}

} // namespace kalvex
