// Bitmap-font descriptions (.fnt) and the labels laid out with them.
#include "FuzzSupport.h"
#include "Mutations.h"
#include "engine/scene/Label.h"

// More characters, kerning pairs and pages, and ids and counts at the limits.
extern "C" size_t LLVMFuzzerCustomMutator(std::uint8_t* data, size_t size, size_t maxSize,
                                          unsigned seed) {
    return fuzz::mutateText(
        data, size, maxSize, seed,
        {{"\nchar id=70000 x=0 y=0 width=1 height=1 xoffset=0 yoffset=0 xadvance=1", ""},
         {"\nkerning first=65 second=66 amount=1", ""},
         {"\npage id=15 file=\"over.png\"", ""}});
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    fuzz::quietEngine();
    // A fresh name each time: fonts are cached per file.
    static unsigned serial = 0;
    const std::string path =
        fuzz::writeInput("font" + std::to_string(serial++ % 64) + ".fnt", data, size);
    auto label = engine::LabelBMFont::create("Level Completed!\nx3", path);
    label->setString("Lv20 \xe6\x98\x9f");
    return 0;
}
