// Play scripts: any text parses or is rejected with the line it stopped at.
#include <string>

#include "script/PlayScript.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    script::ParseError error;
    auto parsed = script::parsePlayScript(std::string(reinterpret_cast<const char*>(data), size),
                                          &error);
    if (!parsed && error.line <= 0) __builtin_trap();  // a rejection always names its line
    return 0;
}
