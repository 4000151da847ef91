// Bitmap-font descriptions (.fnt) and the labels laid out with them.
#include "FuzzSupport.h"
#include "engine/scene/Label.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    fuzz::quietEngine();
    // A fresh name each time: fonts are cached per file.
    static unsigned serial = 0;
    const std::string path = fuzz::writeInput("font" + std::to_string(serial++ % 64) + ".fnt", data, size);
    auto label = engine::LabelBMFont::create("Level Completed!\nx3", path);
    label->setString("Lv20 \xe6\x98\x9f");
    return 0;
}
