// Fuzzes the script parser: any line is a command, nothing, or an error that names its line.
#include "automation/ScriptDriver.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view line(reinterpret_cast<const char*>(data), size);
    auto parsed = mightmaze::app::ParseScriptLine(line, 7);
    if (!parsed && parsed.error().rfind("line 7: ", 0) != 0) {
        __builtin_trap();
    }
    return 0;
}
