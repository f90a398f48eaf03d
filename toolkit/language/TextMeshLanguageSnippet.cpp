/*
 * Takes the text found on an object's mesh as a lookup id and writes the matching snippet back
 * over it, once in Start and again each time the language listeners call OnLanguageLoad. The id
 * has to be read before the first write, because that write replaces it on the mesh.
 */
#include "toolkit/language/TextMeshLanguageSnippet.h"

#include "engine/core/GameObject.h"
#include "engine/sprite2d/TextMesh.h"
#include "toolkit/language/LanguageManager.h"
#include "toolkit/text/MultiFontTextMesh.h"

void TextMeshLanguageSnippet::describe(engine::ClassBuilder<TextMeshLanguageSnippet>& b) {
    b.Handler("OnLanguageLoad", &TextMeshLanguageSnippet::OnLanguageLoad);
}

void TextMeshLanguageSnippet::Start() {
    text = gameObject()->GetComponent<engine::TextMesh>();
    multiText = gameObject()->GetComponent<MultiFontTextMesh>();
    if (text)
        snippetID = text->text();
    else if (multiText)
        snippetID = multiText->text();
    LanguageManager::AddListener(this, &TextMeshLanguageSnippet::OnLanguageLoad);
    // Shows the current table's text now; the listener only covers later loads.
    OnLanguageLoad();
}

void TextMeshLanguageSnippet::OnLanguageLoad() {
    if (engine::TextMesh* mesh = text.Get()) {
        mesh->SetText(LanguageManager::GetSnippet(snippetID));
        mesh->Commit();
    } else if (MultiFontTextMesh* multi = multiText.Get()) {
        multi->SetText(LanguageManager::GetSnippet(snippetID));
        multi->Commit();
    }
}

void TextMeshLanguageSnippet::OnDestroy() {
    LanguageManager::RemoveListener(this, &TextMeshLanguageSnippet::OnLanguageLoad);
}
