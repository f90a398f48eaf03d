/*
 * Turns a backend text into a CPData record and loads its images. The text comes from the
 * preferences through Initialize or from the backend event; ProcessCPData checks, parses and
 * stores it, then StartImageDownloads runs one coroutine per image. Each coroutine hands over
 * bytes or null and lowers its page's counter, and a counter that reaches zero raises that page's
 * event. A backend text that arrives while a counter is above zero waits until the last download
 * ends. The instance and the backend flags are static state behind the static accessors.
 */
#include "crosspromotion/data/CPDataManager.h"

#include <memory>

#include "crosspromotion/data/CPDataPersistance.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/io/PlayerPrefs.h"
#include "framework/cache/TovBaseCacher.h"
#include "framework/core/OnCPReceiveDataEvent.h"
#include "framework/core/TovBase.h"
#include "framework/core/TovBaseEventAggregator.h"
#include "framework/core/TovLogger.h"
#include "framework/fetch/TovBaseWWWRequest.h"
#include "framework/language/TovBaseLanguage.h"
#include "framework/language/TovBaseLanguageChecker.h"

namespace Tov::CrossPromotion {

using Base::EventAggregator::OnCPReceiveDataEvent;
using Base::EventAggregator::TovBaseEventAggregator;

namespace {

constexpr const char* kTag = "CPDataManager";

// Kept outside the object so that the accessors can answer without creating a manager. The two
// flags are only ever set to true; they return to false when the whole state is reset.
struct ClassState {
    engine::Ref<CPDataManager> instance;
    bool isDataFromBackend = false;
    bool isDataFromBackendMissing = false;
    std::string savedLanguage;
};

ClassState& State() {
    static ClassState state;
    static bool resetRegistered = false;
    if (!resetRegistered) {
        // This flag sits beside the state, not in it: the reset replaces the state with a blank
        // one, and the flag must survive that so the handler is registered just once.
        resetRegistered = true;
        engine::ResetRegistry::Add([] { State() = ClassState{}; });
    }
    return state;
}

bool StartsWithNoCase(const std::string& text, const std::string& prefix) {
    if (text.size() < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i])
            return false;
    return true;
}

std::string CurrentLanguageName() {
    return Base::Language::TovBaseLanguageName(Base::Language::Services::TovBaseLanguageChecker::GetLanguage());
}

}  // namespace

// Creates the persistent object on the first call, so code that only wants to tidy up should ask
// IsPresent() first.
CPDataManager* CPDataManager::Instance() {
    auto& ref = State().instance;
    if (!ref) {
        engine::GameObject* go = engine::GameObject::Create(kTag);
        ref = go->AddComponent<CPDataManager>();
        engine::DontDestroyOnLoad(go);
    }
    return ref.Get();
}

bool CPDataManager::IsPresent() {
    return static_cast<bool>(State().instance);
}

// Null until a text has been parsed, and never creates the manager. The pointer is borrowed: a
// later accepted text replaces the record, so fetch it again rather than keep it.
const CPData* CPDataManager::Data() {
    auto& ref = State().instance;
    return ref ? ref->data.get() : nullptr;
}

bool CPDataManager::IsDataFromBackend() {
    return State().isDataFromBackend;
}

bool CPDataManager::IsDataFromBackendMissing() {
    return State().isDataFromBackendMissing;
}

// Compares the language saved along with the last stored backend text to the current one:
// "English" saved and "French" current gives true. With nothing saved there is nothing to compare,
// which counts as unchanged.
bool CPDataManager::WasCPDataLanguageChanged() {
    State().savedLanguage = engine::PlayerPrefs::GetString(LanguageKey, "");
    if (State().savedLanguage.empty())
        return false;
    return State().savedLanguage != CurrentLanguageName();
}

// May be called repeatedly. The subscription is dropped first, so the handler is not held twice,
// and an overlayMode of 1 ends with no subscription even if an earlier call had made one.
void CPDataManager::RegisterOnBackendDataReceived() {
    auto& event = TovBaseEventAggregator::GetEvent<OnCPReceiveDataEvent>();
    event.Unsubscribe(this, &CPDataManager::OnBackendDataReceived);
    subscribed = false;
    if (Base::TovBase::Instance()->RuntimeCoreData().crossPromotionInformationData.overlayMode == 1)
        return;
    event.Subscribe(this, &CPDataManager::OnBackendDataReceived);
    subscribed = true;
}

// Without a record, the stored text is processed and marked as not from the backend. With one,
// nothing is read or loaded again; the three events are raised so that the pages fill themselves
// from the record already held.
void CPDataManager::Initialize() {
    if (!data) {
        ProcessCPData(CPDataPersistance::ReadCPDataFromCache(), false);
        return;
    }
    OnNewsBackendImagesLoaded.Raise();
    OnPromoBackendImagesLoaded.Raise();
    OnAboutUsBackendImagesLoaded.Raise();
}

// A text that arrives during a batch is kept for later, and a newer one overwrites it: if B and C
// arrive while the images of A load, only C is processed afterwards.
void CPDataManager::OnBackendDataReceived(const std::string& json) {
    if (IsAProcessOnGoing()) {
        cpJsonDataToProcess = json;
        reprocessCPData = true;
        return;
    }
    ProcessCPData(json, true);
}

// The record is replaced only after the new text has parsed, so an empty, oversized or malformed
// text leaves the earlier record, its images and the stored copy in place.
void CPDataManager::ProcessCPData(const std::string& json, bool isFromBackend) {
    if (json.empty()) {
        TovLogger::LogWarning(kTag, "JSON string is null or empty");
        return;
    }
    if (json == cpJsonData) {
        // The backend has confirmed the text already held, for example the one read from the
        // preferences. No download starts, so no image event will follow from here; the
        // notification tells listeners that the same record now counts as backend data.
        if (isFromBackend) {
            State().isDataFromBackend = true;
            if (!OnBackendDataReceivedNotification.Empty())
                OnBackendDataReceivedNotification.Raise();
        }
        return;
    }
    // Outside input: a text too large to keep is not taken at all, so what is shown always
    // matches what the next start reads back.
    if (json.size() > CPDataPersistance::MaxStoredSize) {
        TovLogger::LogError(kTag, "Can't deserialize CPData: the text is larger than " +
                                      std::to_string(CPDataPersistance::MaxStoredSize) + " bytes");
        return;
    }
    auto record = std::make_shared<CPData>();
    std::string error;
    if (!CPData::FromJson(json, *record, &error)) {
        TovLogger::LogError("", "Can't deserialize CPData: " + error);
        return;
    }
    // These two change together: cpJsonData must be the text that data was built from, or the
    // equality test above would skip a text that is not on show.
    cpJsonData = json;
    data = record;
    if (isFromBackend) {
        // The language is saved only when the text was, so that both preferences describe the same
        // answer. If storing fails, the record is still used for this run.
        if (CPDataPersistance::WriteCPDataFromBackend(json)) {
            engine::PlayerPrefs::SetString(LanguageKey, CurrentLanguageName());
            engine::PlayerPrefs::Save();
        }
        State().isDataFromBackend = true;
    }
    // Comes last because a download may end at once and raise a page event, whose listeners read
    // Data() and the backend flag; both must already belong to the new text.
    StartImageDownloads(record);
}

void CPDataManager::StartImageDownloads(const std::shared_ptr<CPData>& record) {
    // Each callback holds the record it fills, so a later record never receives its bytes.
    auto fill = [record](ImageBytes* field) {
        // The pointer leads into the record, so the captured shared_ptr has to stay although the
        // body never names it: it keeps that memory alive until the download reports.
        return [record, field](const ImageBytes* bytes) {
            if (bytes)
                *field = *bytes;
            else
                field->clear();
        };
    };
    struct Pending {
        CPDataPageKind kind;
        std::string name;
        std::string address;
        ImageCallback callback;
    };
    std::vector<Pending> batch;
    auto add = [&batch](CPDataPageKind kind, std::string name, std::string address, ImageCallback callback) {
        batch.push_back({kind, std::move(name), std::move(address), std::move(callback)});
    };
    // Empty addresses are added to the batch too. Their requests end with null, so the page's
    // counter goes up and down by the same amount and its event is still raised.
    CPData& d = *record;
    add(CPDataPageKind::NewsPage, "News page sprite", d.newsPage.newsPageImageUrl,
                            fill(&d.newsPage.newsPageSprite));
    add(CPDataPageKind::NewsPage, "News page popup sprite", d.newsPage.popUpMsg.image,
                            fill(&d.newsPage.popUpMsg.imageSprite));
    add(CPDataPageKind::PromoPage, "Promo page sprite", d.promoPage.promoImageUrl,
                            fill(&d.promoPage.promoSprite));
    add(CPDataPageKind::PromoPage, "Promo page popup sprite", d.promoPage.popUpMsg.image,
                            fill(&d.promoPage.popUpMsg.imageSprite));
    // The loop variable must be a reference: fill keeps the address of a field in the element, and
    // the address of a copy would be dead after the iteration.
    for (CPDataSocialLink& link : d.aboutUs.socialLinks)
        add(CPDataPageKind::AboutUs, "AboutUs SocialLinks sprites", link.socialImage,
                                fill(&link.socialImageSprite));
    add(CPDataPageKind::AboutUs, "AboutUs header sprite", d.aboutUs.headerImage,
                            fill(&d.aboutUs.headerSprite));
    add(CPDataPageKind::AboutUs, "AboutUs Newsletter Front sprite",
                            d.aboutUs.newsletterBlock.frontImage, fill(&d.aboutUs.newsletterBlock.frontSprite));
    add(CPDataPageKind::AboutUs, "AboutUs Newsletter Background sprite",
                            d.aboutUs.newsletterBlock.bgImage, fill(&d.aboutUs.newsletterBlock.bgSprite));
    add(CPDataPageKind::AboutUs, "AboutUs RateUs Front sprite", d.aboutUs.rateUsBlock.frontImage,
                            fill(&d.aboutUs.rateUsBlock.frontSprite));
    add(CPDataPageKind::AboutUs, "AboutUs RateUs Background sprite",
                            d.aboutUs.rateUsBlock.bgImage, fill(&d.aboutUs.rateUsBlock.bgSprite));
    // The whole batch is counted before any download starts, so a download that ends at
    // once cannot drop a page's counter to zero (and raise its event) before the rest begin.
    for (const Pending& p : batch)
        Counter(p.kind)++;
    // Not const, because each callback is moved out; the batch is not used afterwards.
    for (Pending& p : batch)
        StartDownload(p.kind, p.name, p.address, std::move(p.callback));
}

bool CPDataManager::IsAProcessOnGoing() const {
    return newsPageRunningProcessCount + promoPageRunningProcessCount + aboutUsRunningProcessCount > 0;
}

// The cast only lets this const method reuse the switch in Counter; the value is copied out and
// the counter is not changed.
int CPDataManager::RunningCount(CPDataPageKind kind) const {
    return const_cast<CPDataManager*>(this)->Counter(kind);
}

int& CPDataManager::Counter(CPDataPageKind kind) {
    switch (kind) {
    case CPDataPageKind::NewsPage: return newsPageRunningProcessCount;
    case CPDataPageKind::PromoPage: return promoPageRunningProcessCount;
    default: return aboutUsRunningProcessCount;
    }
}

// For a single download outside a batch. StartDownload leaves the counting to its caller while
// each finish takes one off, so the counter has to be raised here first.
void CPDataManager::LaunchSpriteLoadProcess(CPDataPageKind kind, const std::string& name,
                                            const std::string& address, ImageCallback callback) {
    Counter(kind)++;
    StartDownload(kind, name, address, std::move(callback));
}

void CPDataManager::StartDownload(CPDataPageKind kind, const std::string& name, const std::string& address,
                                  ImageCallback callback) {
    // The manager may be gone when the request reports, so it is held by a Ref that is tested
    // before the counter is touched.
    engine::Ref<CPDataManager> self(this);
    StartCoroutine(ProcessRequest(name, address, [self, kind, callback](const ImageBytes* bytes) {
        // The bytes are delivered before the counter is lowered, because lowering it may raise the
        // page's event and listeners then expect the image in the record.
        if (callback)
            callback(bytes);
        if (self)
            self->SpriteLoadProcessFinish(kind);
    }));
}

// Returns what follows the last slash, so an address ending in "/img/logo.png" gives "logo.png",
// while one ending in a slash gives an empty name and is refused. The reason pointer may be null
// and is written only on refusal.
std::string CPDataManager::CacheFileName(const std::string& address, std::string* reason) {
    auto refuse = [&](const std::string& why) {
        if (reason)
            *reason = why;
        return std::string();
    };
    if (!StartsWithNoCase(address, "http://") && !StartsWithNoCase(address, "https://"))
        return refuse("only http and https addresses are downloaded");
    const std::size_t slash = address.rfind('/');
    std::string name = slash == std::string::npos ? address : address.substr(slash + 1);
    if (name.empty() || name == "." || name == "..")
        return refuse("the file name is empty, \".\" or \"..\"");
    // Read as unsigned so that bytes from 0x80 up, as in UTF-8 names, are not negative and
    // mistaken for control characters.
    for (unsigned char c : name)
        if (c < 0x20 || c == 0x7f || c == '\\')
            return refuse("the file name holds a backslash or a control character");
    return name;
}

// The strings are taken by value because the coroutine lives on after the call that started it,
// when references to the caller's strings could dangle. Each way out calls the callback exactly
// once, which keeps the page counters right.
engine::Routine CPDataManager::ProcessRequest(std::string name, std::string address, ImageCallback callback) {
    if (address.empty()) {
        // Not cleared by a later complete record; only the state reset does that.
        State().isDataFromBackendMissing = true;
        TovLogger::LogError(kTag, std::string(kTag) + ": URL of " + name +
                                      " is empty or NULL, please check the backend configuration!");
        callback(nullptr);
        co_return;
    }
    std::string reason;
    const std::string fileName = CacheFileName(address, &reason);
    if (fileName.empty()) {
        TovLogger::LogError(kTag, "Refused the address of " + name + " (" + reason + "): " + address);
        callback(nullptr);
        co_return;
    }
    auto* cacher = Base::Caching::TovBaseCacher::Instance();
    if (cacher->IsCached(CacheKey, fileName)) {
        bool done = false;
        ImageBytes read;
        bool ok = false;
        cacher->ReadFromCache(CacheKey, fileName, [&done, &read, &ok](const std::vector<std::uint8_t>* bytes) {
            if (bytes) {
                // Copied because the routine uses the bytes only after this callback has returned.
                read = *bytes;
                ok = true;
            }
            done = true;
        });
        // The cache reads in a later frame; the locals live in this routine's frame.
        while (!done)
            co_await engine::NextFrame{};
        // The same limit as for a download: 4 * 1024 * 1024 = 4194304 bytes, and an image of
        // exactly that size still passes.
        if (ok && read.size() > MaxImageBytes) {
            TovLogger::LogWarning(kTag, "Cached image " + fileName + " is too large; ignored");
            ok = false;
        }
        callback(ok ? &read : nullptr);
        co_return;
    }
    auto request = std::make_unique<Base::WWWSupport::TovBaseWWWRequest>(address, true);
    bool finished = false;
    request->OnRequestDone.Add(this, "CPDataManager.Request." + name + address, [&finished] { finished = true; });
    while (!finished)
        co_await engine::NextFrame{};
    engine::HttpRequest* www = request->RequestWWW();
    // The order of the tests matters: www is checked for null before its bytes are read.
    const bool failed = !request->IsCompleted() || request->HasError() || !www || www->bytes().empty() ||
                        www->bytes().size() > MaxImageBytes;
    if (failed) {
        TovLogger::LogWarning(kTag, "CPDataManager was not able to download image: " + address);
        callback(nullptr);
        co_return;
    }
    ImageBytes bytes = www->bytes();
    request.reset();
    callback(&bytes);
    // Reached only by bytes that passed the checks above, so a failed or oversized answer is not
    // written to the cache.
    Base::Caching::TovBaseCacher::Instance()->WriteToCache(CacheKey, fileName, bytes);
}

// Failed images count like loaded ones. The news page starts a batch at 2; the first finish leaves
// 1 and raises nothing, the second reaches 0 and raises its event once.
void CPDataManager::SpriteLoadProcessFinish(CPDataPageKind kind) {
    int& counter = Counter(kind);
    if (counter > 0) {
        counter--;
        if (counter == 0) {
            switch (kind) {
            case CPDataPageKind::NewsPage: OnNewsBackendImagesLoaded.Raise(); break;
            case CPDataPageKind::PromoPage: OnPromoBackendImagesLoaded.Raise(); break;
            case CPDataPageKind::AboutUs: OnAboutUsBackendImagesLoaded.Raise(); break;
            }
        }
    }
    // Runs after the page's event, so listeners see the old record complete before the waiting
    // text can replace it.
    if (!IsAProcessOnGoing() && reprocessCPData) {
        // Flag and text are taken out before processing, because new downloads may end at once and
        // lead back here; a flag still set would process the text a second time.
        reprocessCPData = false;
        std::string json = std::move(cpJsonDataToProcess);
        cpJsonDataToProcess.clear();
        ProcessCPData(json, true);
    }
}

// Keeps the event from calling into a destroyed manager.
void CPDataManager::OnDestroy() {
    if (subscribed)
        TovBaseEventAggregator::GetEvent<OnCPReceiveDataEvent>().Unsubscribe(this, &CPDataManager::OnBackendDataReceived);
}

}  // namespace Tov::CrossPromotion
