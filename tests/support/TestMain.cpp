#include "foundation/Interactivity.h"

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    kalvex::detail::SetNonInteractive(true);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
