/*
 * Fills a node's text fields with the translation of one key when the node starts, and offers the
 * same lookup as a static call for other code.
 */
#include "localization/translate.h"

#include "engine/log.h"
#include "engine/node.h"
#include "engine/scene.h"
#include "localization/translation_manager.h"

namespace bm {

void Translate::Start() {
    Scene& scene = GetScene();
    const TranslationObject* translation = TranslationManager::FindTranslationManager(scene).GetTranslation(id);
    if (id.empty()) scene.GetLog().Info("Empty translation at: " + GetNode().Name());
    if (translation == nullptr) return;

    // One explicitly set field turns this search off, so other TranslatableText behaviours on the
    // node then keep their text.
    if (richText == nullptr && plainText == nullptr) {
        for (TranslatableText* field : GetNode().GetBehaviors<TranslatableText>())
            field->SetTranslatedText(translation->text);
        return;
    }
    if (richText != nullptr) richText->SetTranslatedText(translation->text);
    if (plainText != nullptr) plainText->SetTranslatedText(translation->text);
}

std::string Translate::GetTranslation(Scene& scene, std::string_view id) {
    return TranslationManager::FindTranslationManager(scene).GetTranslatedText(id);
}

}  // namespace bm
