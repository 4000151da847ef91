// Text on screen: bitmap-font labels (.fnt files) and system-font labels (TrueType).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/media/Font.h"
#include "engine/scene/Node.h"
#include "engine/scene/Renderer.h"

namespace engine {

/// A label whose text can change; the engine's label observer hears of every change (Hooks).
class Label : public Node {
  public:
    void setString(const std::string& text);
    const std::string& getString() const { return text_; }

  protected:
    /// Lays out the new text (glyph quads, content size).
    virtual void textChanged() {}

  private:
    std::string text_;
};

class BitmapFont;

/// Text drawn from a bitmap font: a .fnt description and its page pictures.
class LabelBMFont : public Label {
  public:
    static Ref<LabelBMFont> create(const std::string& text, const std::string& fntPath);
    LabelBMFont();
    ~LabelBMFont() override;
    std::string_view typeName() const override { return "LabelBMFont"; }
    const std::string& getFontFile() const { return fontFile_; }
    void setFontFile(const std::string& fntPath);
    /// Number of character quads laid out for the current text.
    size_t glyphCount() const;
    void draw(Renderer& renderer, const AffineTransform& world, Color4B color) override;

  protected:
    void textChanged() override;

  private:
    struct Glyph;
    std::string fontFile_;
    std::shared_ptr<const BitmapFont> font_;
    std::vector<Glyph> glyphs_;
};

/// Text rendered with a TrueType face into a texture (the platform's default font when the
/// font name is empty).
class LabelTTF : public Label {
  public:
    /// `box` of zero size means one line as wide as the text.
    static Ref<LabelTTF> create(const std::string& text, const std::string& fontName,
                                float fontSize, Size box = {},
                                TextAlignment alignment = TextAlignment::Center);
    LabelTTF();
    ~LabelTTF() override;
    std::string_view typeName() const override { return "LabelTTF"; }

    const std::string& getFontName() const { return fontName_; }
    float getFontSize() const { return fontSize_; }
    Size getDimensions() const { return box_; }
    TextAlignment getAlignment() const { return alignment_; }
    /// The texture the text was rendered into (null when no font could be found).
    const Texture2D* renderedTexture() const { return rendered_.get(); }
    void draw(Renderer& renderer, const AffineTransform& world, Color4B color) override;

  protected:
    void textChanged() override;

  private:
    std::string fontName_;
    float fontSize_ = 24;
    Size box_;
    TextAlignment alignment_ = TextAlignment::Center;
    Ref<Texture2D> rendered_;
    std::string renderedText_;
    float renderedScale_ = 0;  // the picture scale the text was rendered at
};

}  // namespace engine
