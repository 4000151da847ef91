// "MenuItemImage": a button of three pictures, with the selector it calls.
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "layout/kinds/KindLoader.h"

namespace engine::kinds {
namespace {

// Typed on MenuItemSprite although it makes a MenuItemImage, so the properties reach whatever node
// casts to MenuItemSprite, not just the kind made here.
class MenuItemImageLoader final : public KindLoader<MenuItemSprite> {
  public:
    Ref<Node> createNode(const Json&) override { return make<MenuItemImage>(); }

  protected:
    void applyContentTo(MenuItemSprite& item, NodeProperties& properties) override {
        // Null when the key is absent or its picture gives no frame. The setters below are then
        // skipped, so that state keeps the image it had.
        auto picture = [&](const char* key) -> Ref<Node> {
            const Json* value = properties.find(key);
            if (!value)
                return nullptr;
            auto frame = properties.readPicture(key, *value);
            return frame ? Sprite::createWithSpriteFrame(frame) : nullptr;
        };
        if (auto normal = picture("normal"))
            item.setNormalImage(normal);
        if (auto pressed = picture("pressed"))
            item.setSelectedImage(pressed);
        if (auto disabled = picture("disabled"))
            item.setDisabledImage(disabled);
    }
    bool applyPropertyTo(MenuItemSprite& item, std::string_view key, const Json& value,
                         NodeProperties& properties) override {
        if (key == "enabled") {
            bool flag = false;
            if (properties.readBool(key, value, flag))
                item.setEnabled(flag);
            // True even when the value could not be read: the key is known, and false would make
            // KindLoader offer it to applyNodeProperty.
            return true;
        }
        if (key == "selector") {
            std::string name;
            if (!properties.readString(key, value, name))
                return true;
            // The name is stored even if menuSelector finds no callback for it; in that case the
            // item's present callback stays.
            item.setSelectorName(name);
            if (MenuCallback callback = properties.menuSelector(name))
                item.setCallback(std::move(callback));
            return true;
        }
        // The target is read with the selector; the pictures are the content.
        return key == "selectorTarget" || key == "normal" || key == "pressed" || key == "disabled";
    }
};

}  // namespace

Ref<NodeLoader> menuItemImageLoader() {
    return make<MenuItemImageLoader>();
}

}  // namespace engine::kinds
