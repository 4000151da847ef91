// "LabelTTF": text in a system font, laid out once from its font, size and box.
#include "engine/scene/Label.h"
#include "layout/LayoutJson.h"
#include "layout/kinds/KindLoader.h"

namespace engine::kinds {
namespace {

TextAlignment alignmentOf(const std::string& name) {
    if (name == "left")
        return TextAlignment::Left;
    if (name == "right")
        return TextAlignment::Right;
    return TextAlignment::Center;
}

class LabelTTFLoader final : public KindLoader<LabelTTF> {
  public:
    // The label needs its font, size and box to be made.
    Ref<Node> createNode(const Json& description) override {
        using namespace layoutjson;
        return LabelTTF::create(
            stringOr(description, "text", ""), stringOr(description, "font", ""),
            numberOr(description, "fontSize", 24), sizeOr(description, "dimensions"),
            alignmentOf(stringOr(description, "alignment", "center")));
    }

  protected:
    void applyContentTo(LabelTTF& label, NodeProperties& properties) override {
        std::string text;
        if (const Json* value = properties.find("text");
            value && properties.readString("text", *value, text)) {
            label.setString(text);
        }
    }
    // The loader has used these; a wrong value is still worth a line.
    bool applyPropertyTo(LabelTTF&, std::string_view key, const Json& value,
                         NodeProperties& properties) override {
        std::string text;
        float number = 0;
        Vec2 pair;
        if (key == "font") {
            properties.readString(key, value, text);
        } else if (key == "fontSize") {
            properties.readNumber(key, value, number);
        } else if (key == "dimensions") {
            properties.readVec2(key, value, pair);
        } else if (key == "alignment") {
            if (properties.readString(key, value, text) && text != "left" && text != "center" &&
                text != "right") {
                properties.error(
                    key, "alignment is \"left\", \"center\" or \"right\", not \"" + text + "\"");
            }
        } else {
            return key == "text";  // the content
        }
        return true;
    }
};

}  // namespace

Ref<NodeLoader> labelTTFLoader() {
    return make<LabelTTFLoader>();
}

}  // namespace engine::kinds
