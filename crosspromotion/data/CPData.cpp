/*
 * Turns JSON text into a CPData. FromJson parses the text and walks it with nested Readers, each
 * bound to one object and its path; the Read helpers map keys to fields. A missing key leaves its
 * field at the default, while a value of the wrong type throws and ends the whole read. FromJson
 * catches that and hands the result over only when everything was read, so the caller gets all or
 * nothing.
 */
#include "crosspromotion/data/CPData.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace Tov::CrossPromotion {

namespace {

using nlohmann::json;

// A wrong type is reported with the key's path, since the JSON library's messages do not
// name the field. A null counts as a missing key.
class Reader {
public:
    // Keeps a reference to the node, so the parsed document must outlive the Reader. The path is
    // empty at the root and otherwise ends in a dot, ready for a key to be appended.
    Reader(const json& node, std::string path) : node_(node), path_(std::move(path)) {}

    void Text(const char* key, std::string& out) const {
        if (const json* v = Find(key)) {
            if (!v->is_string())
                Fail(key, "a string");
            out = v->get<std::string>();
        }
    }
    void Flag(const char* key, bool& out) const {
        if (const json* v = Find(key)) {
            if (!v->is_boolean())
                Fail(key, "true or false");
            out = v->get<bool>();
        }
    }
    void TextList(const char* key, std::vector<std::string>& out) const {
        if (const json* v = Find(key)) {
            if (!v->is_array())
                Fail(key, "an array");
            // Cleared only when the key is present: an empty array empties the list, a missing key
            // leaves it alone.
            out.clear();
            for (const json& item : *v) {
                if (!item.is_string())
                    Fail(key, "an array of strings");
                out.push_back(item.get<std::string>());
            }
        }
    }
    // Channels are read one by one, so a colour that gives just r and g keeps the b and a it had.
    void Color(const char* key, CPDataColor& out) const {
        Record(key, [&](const Reader& r) {
            r.Channel("r", out.r);
            r.Channel("g", out.g);
            r.Channel("b", out.b);
            r.Channel("a", out.a);
        });
    }
    // The callback is skipped when the key is missing, which leaves the fields of that record
    // untouched. Paths grow on the way down: the footer record inside aboutUs is read with the
    // path "aboutUs.footer.", closing dot included.
    template <class F>
    void Record(const char* key, F&& read) const {
        if (const json* v = Find(key)) {
            if (!v->is_object())
                Fail(key, "an object");
            read(Reader(*v, path_ + key + "."));
        }
    }
    template <class T, class F>
    void RecordList(const char* key, std::vector<T>& out, F&& read) const {
        if (const json* v = Find(key)) {
            if (!v->is_array())
                Fail(key, "an array");
            out.clear();
            for (const json& item : *v) {
                if (!item.is_object())
                    Fail(key, "an array of objects");
                // A fresh record per item, so keys missing in one item are not filled from the one
                // before. The path carries [] and no index: a bad url is reported as
                // aboutUs.socialLinks[].url.
                T record;
                read(Reader(item, path_ + key + "[]."), record);
                out.push_back(std::move(record));
            }
        }
    }

private:
    void Channel(const char* key, int& out) const {
        if (const json* v = Find(key)) {
            if (!v->is_number())
                Fail(key, "a number");
            // Clamped: a channel outside 0-255 would wrap when the pages cast it to a byte.
            double d = v->get<double>();
            // The limits are tested before the cast because converting a double beyond the range
            // of int is undefined. 300 becomes 255, -5 becomes 0 and 127.9 is cut to 127.
            out = d <= 0.0 ? 0 : d >= 255.0 ? 255 : static_cast<int>(d);
        }
    }
    // The pointer leads into the parsed document and is valid as long as that lives. A null result
    // tells the readers to leave their output as it is.
    const json* Find(const char* key) const {
        auto it = node_.find(key);
        if (it == node_.end() || it->is_null())
            return nullptr;
        return &*it;
    }
    // Does not return, so the readers can use the value right after their type check without an
    // else. A number in hide gives: "promoPage.popUpMsg.hide" must be true or false.
    [[noreturn]] void Fail(const char* key, const char* expected) const {
        throw std::runtime_error("\"" + path_ + key + "\" must be " + expected);
    }

    const json& node_;
    std::string path_;
};

void ReadPopUp(const Reader& r, CPDataPopUpMsg& p) {
    r.Text("image", p.image);
    r.Flag("hide", p.hide);
    r.Text("text", p.text);
}

// Fields common to the rate-us and newsletter blocks; the caller reads the rest from the same
// object.
void ReadBlock(const Reader& r, CPDataAboutUsBlock& b) {
    r.Text("buttonText", b.buttonText);
    r.Text("frontImage", b.frontImage);
    r.Color("buttonColor", b.buttonColor);
    r.Text("bgImage", b.bgImage);
}

void ReadAboutUs(const Reader& r, CPDataAboutUs& a) {
    r.Text("headerImageTitle", a.headerImageTitle);
    r.Color("headerBackgroundColor", a.headerBackgroundColor);
    r.TextList("aboutUsBlocks", a.aboutUsBlocks);
    r.RecordList("socialLinks", a.socialLinks, [](const Reader& s, CPDataSocialLink& link) {
        s.Text("socialImage", link.socialImage);
        s.Text("url", link.url);
    });
    r.Record("footer", [&](const Reader& f) {
        f.Text("footerText", a.footer.footerText);
        f.Color("footerBGColor", a.footer.footerBGColor);
    });
    r.Record("learnMoreAboutBlock", [&](const Reader& l) {
        l.Text("learnMoreAboutUsURL", a.learnMoreAboutBlock.learnMoreAboutUsURL);
        l.Text("learnMoreAboutUsDescription", a.learnMoreAboutBlock.learnMoreAboutUsDescription);
        l.Text("learnMoreAboutUsButtonText", a.learnMoreAboutBlock.learnMoreAboutUsButtonText);
        l.Text("learnMoreAboutUsTitle", a.learnMoreAboutBlock.learnMoreAboutUsTitle);
    });
    r.Record("privacyPolicy", [&](const Reader& p) {
        p.Text("buttonText", a.privacyPolicy.buttonText);
        p.Text("url", a.privacyPolicy.url);
    });
    r.Record("rateUsBlock", [&](const Reader& b) {
        ReadBlock(b, a.rateUsBlock);
        b.Text("urlRateUs", a.rateUsBlock.urlRateUs);
        b.Text("rateUsDescription", a.rateUsBlock.rateUsDescription);
        b.Text("rateUsTitle", a.rateUsBlock.rateUsTitle);
    });
    r.Text("aboutUsUrl", a.aboutUsUrl);
    r.Text("connectWithTovikTitle", a.connectWithTovikTitle);
    r.Text("headerImage", a.headerImage);
    r.Record("information", [&](const Reader& i) { i.Text("informationText", a.information.informationText); });
    r.Record("newsletterBlock", [&](const Reader& b) {
        ReadBlock(b, a.newsletterBlock);
        b.Text("newsletterTitle", a.newsletterBlock.newsletterTitle);
        b.Text("urlNewsletter", a.newsletterBlock.urlNewsletter);
        b.Text("newsletterDescription", a.newsletterBlock.newsletterDescription);
    });
    r.Text("connectWithTovikDescription", a.connectWithTovikDescription);
    r.Record("support", [&](const Reader& s) {
        s.Text("buttonText", a.support.buttonText);
        s.Text("url", a.support.url);
    });
}

}  // namespace

bool CPData::HasModule(const std::string& name) const {
    // Exact, case-sensitive match; false for an empty list.
    return std::find(crosspromotionModules.begin(), crosspromotionModules.end(), name) !=
           crosspromotionModules.end();
}

bool CPData::FromJson(const std::string& text, CPData& out, std::string* error) {
    try {
        // The library's parse errors derive from std::exception, so malformed text ends in the
        // same catch as a wrong type.
        json root = json::parse(text);
        if (!root.is_object())
            throw std::runtime_error("the value must be an object");
        CPData data;
        Reader r(root, "");
        r.Record("aboutUs", [&](const Reader& a) { ReadAboutUs(a, data.aboutUs); });
        r.Record("promoPage", [&](const Reader& p) {
            p.Text("promoPageUrl", data.promoPage.promoPageUrl);
            p.Record("popUpMsg", [&](const Reader& m) { ReadPopUp(m, data.promoPage.popUpMsg); });
            p.Text("promoImageUrl", data.promoPage.promoImageUrl);
        });
        r.Record("newsPage", [&](const Reader& n) {
            n.Record("popUpMsg", [&](const Reader& m) { ReadPopUp(m, data.newsPage.popUpMsg); });
            n.Text("newsPageURL", data.newsPage.newsPageURL);
            n.Text("newsPageImageUrl", data.newsPage.newsPageImageUrl);
            n.Text("buttonText", data.newsPage.buttonText);
        });
        r.TextList("crosspromotionModules", data.crosspromotionModules);
        r.TextList("settingsModules", data.settingsModules);
        // Nothing before this line touches out, so a failed read leaves the caller's earlier data
        // whole.
        out = std::move(data);
        return true;
    } catch (const std::exception& e) {
        // error may be null; it is left untouched on success.
        if (error)
            *error = e.what();
        return false;
    }
}

}  // namespace Tov::CrossPromotion
