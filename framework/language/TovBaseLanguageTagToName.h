/*
 * Language tags as compile-time C strings, usable without an object: a bare two-letter code, or a
 * code with a region where a variant is meant. They are plain character pointers, so compare their
 * contents and not the pointers.
 */
#pragma once
// The language tag of every TovBaseLanguage member.
namespace Tov::Base::Language {

struct TovBaseLanguageTagToName {
    static constexpr const char* ChineseSimplified = "zh-CN";
    static constexpr const char* ChineseTraditional = "zh-TW";
    static constexpr const char* Danish = "da";
    static constexpr const char* Dutch = "nl";
    static constexpr const char* English = "en";
    // The regional English entries are separate from English, the one member that
    // IsLanguageLocalizable excludes.
    static constexpr const char* EnglishAU = "en-AU";
    static constexpr const char* EnglishGB = "en-GB";
    static constexpr const char* Finnish = "fi";
    static constexpr const char* French = "fr";
    static constexpr const char* German = "de";
    static constexpr const char* Indonesian = "id";
    static constexpr const char* Italian = "it";
    static constexpr const char* Japanese = "ja";
    static constexpr const char* Korean = "ko";
    static constexpr const char* Portuguese = "pt-BR";
    static constexpr const char* Russian = "ru";
    static constexpr const char* Spanish = "es";
    static constexpr const char* Swedish = "sv";
    static constexpr const char* Turkish = "tr";
};

}  // namespace Tov::Base::Language
