#pragma once

#include "engine/behavior.h"

#include <string>
#include <string_view>

namespace bm {

class Scene;

// A text field a Translate component can write to. Text widgets implement it.
class TranslatableText {
public:
    virtual ~TranslatableText() = default;
    virtual void SetTranslatedText(const std::string& text) = 0;
};

// Translates the text element it sits on when the element first runs. The element's rich and
// plain text fields are either set explicitly or, when neither is, every behaviour of the node
// that is a TranslatableText. A key missing in every language leaves the template text alone.
class Translate final : public Behavior {
public:
    explicit Translate(std::string key = {}) : id(std::move(key)) {}

    void Start() override;

    // The text for id through the scene's translation manager (the key itself when missing).
    static std::string GetTranslation(Scene& scene, std::string_view id);

    std::string id;
    TranslatableText* richText = nullptr;
    TranslatableText* plainText = nullptr;
};

}  // namespace bm
