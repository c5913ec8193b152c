// The build's shader scrambler: reads a shader source and writes it as the ".bin" file that
// CgFile reads, keyed by the output's file name. Usage: ShaderScrambler <source> <output>.
// A host program without Qt, so that it runs before anything else of the build exists.
#include "render/CgCode.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

int main(int argc, char **argv)
{
    if (argc != 3)
    {
        std::fprintf(stderr, "usage: %s <source> <output>\n", argv[0]);
        return 2;
    }
    std::ifstream cInput(argv[1], std::ios::binary);
    if (!cInput)
    {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    std::string sText((std::istreambuf_iterator<char>(cInput)), std::istreambuf_iterator<char>());
    kalvex::detail::CgCode(kalvex::detail::CgKeyName(argv[2]), sText.data(), sText.size());

    std::ofstream cOutput(argv[2], std::ios::binary | std::ios::trunc);
    cOutput.write(sText.data(), std::streamsize(sText.size()));
    cOutput.close();
    if (!cOutput)
    {
        std::fprintf(stderr, "cannot write %s\n", argv[2]);
        std::remove(argv[2]);
        return 1;
    }
    return 0;
}
