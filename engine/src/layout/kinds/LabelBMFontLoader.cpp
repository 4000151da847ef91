// "LabelBMFont": text in a bitmap font.
#include "engine/scene/Label.h"
#include "layout/kinds/KindLoader.h"

namespace engine::kinds {
namespace {

class LabelBMFontLoader final : public KindLoader<LabelBMFont> {
  protected:
    // The font first: the text is laid out in it.
    void applyContentTo(LabelBMFont& label, NodeProperties& properties) override {
        std::string text;
        if (const Json* font = properties.find("font");
            font && properties.readString("font", *font, text)) {
            label.setFontFile(text);
        }
        if (const Json* value = properties.find("text");
            value && properties.readString("text", *value, text)) {
            label.setString(text);
        }
    }
    bool applyPropertyTo(LabelBMFont&, std::string_view key, const Json&,
                         NodeProperties&) override {
        return key == "font" || key == "text";  // the content
    }
};

}  // namespace

Ref<NodeLoader> labelBMFontLoader() {
    return make<LabelBMFontLoader>();
}

}  // namespace engine::kinds
