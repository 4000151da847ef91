// Play scripts: any text parses or is rejected with the line it stopped at.
#include <string>

#include "Mutations.h"
#include "script/PlayScript.h"

// More lines, and times and coordinates at the limits.
extern "C" size_t LLVMFuzzerCustomMutator(std::uint8_t* data, size_t size, size_t maxSize,
                                          unsigned seed) {
    return fuzz::mutateText(data, size, maxSize, seed,
                            {{"\nwait 0.1", ""}, {"\ntap @m_menu/#1", ""}});
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    script::ParseError error;
    auto parsed =
        script::parsePlayScript(std::string(reinterpret_cast<const char*>(data), size), &error);
    if (!parsed && error.line <= 0)
        __builtin_trap();  // a rejection always names its line
    return 0;
}
