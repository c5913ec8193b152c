/*
 * Runs no test by itself: RunAllTests forwards to Go, whose body is empty here.
 */
#include "UnitTest.h"

namespace kalvex {

UnitTest::UnitTest()
{
    LoadTemplate(QString(), false);
}
UnitTest::~UnitTest() = default;

void UnitTest::RunAllTests()
{
    Go(false, QString());
}

void UnitTest::Go(bool, const QString &)
{
}

} // namespace kalvex
