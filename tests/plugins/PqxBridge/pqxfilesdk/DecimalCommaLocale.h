#pragma once
// A decimal-comma locale for tests of number texts that must not follow the process locale.
#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace pqxsdk_2012_0::test {

/// A locale whose decimal point is a comma, made with localedef in a temporary folder and
/// used for LC_NUMERIC while the object lives.
class DecimalCommaLocale
{
public:
    DecimalCommaLocale()
    {
        namespace fs = std::filesystem;
        mFolder = fs::temp_directory_path() / ("pqx_comma_locale_" + std::to_string(::getpid()));
        fs::create_directories(mFolder);
        {
            std::ofstream lDefinition(mFolder / "comma.def");
            lDefinition << "LC_CTYPE\ncopy \"POSIX\"\nEND LC_CTYPE\nLC_COLLATE\ncopy \"POSIX\"\nEND LC_COLLATE\n"
                           "LC_MONETARY\ncopy \"POSIX\"\nEND LC_MONETARY\nLC_NUMERIC\ndecimal_point \",\"\n"
                           "thousands_sep \"\"\ngrouping -1\nEND LC_NUMERIC\nLC_TIME\ncopy \"POSIX\"\nEND LC_TIME\n"
                           "LC_MESSAGES\ncopy \"POSIX\"\nEND LC_MESSAGES\n";
        }
        const std::string lCommand = "localedef -c -i '" + (mFolder / "comma.def").string() +
                                     "' -f ANSI_X3.4-1968 '" + (mFolder / "comma").string() + "' >/dev/null 2>&1";
        [[maybe_unused]] const int lStatus = std::system(lCommand.c_str());
        setenv("LOCPATH", mFolder.c_str(), 1);
        mActive = std::setlocale(LC_NUMERIC, "comma") != nullptr;
    }
    ~DecimalCommaLocale()
    {
        std::setlocale(LC_NUMERIC, "C");
        unsetenv("LOCPATH");
        std::error_code lError;
        std::filesystem::remove_all(mFolder, lError);
    }
    bool IsActive() const { return mActive; }

private:
    std::filesystem::path mFolder;
    bool mActive = false;
};

} // namespace pqxsdk_2012_0::test
