/*
 * Feeds JSON records to the cross-promotion data manager and checks what it keeps, downloads,
 * caches and announces. The images come from a small HTTP server on the loopback address, which
 * counts the requests for each path, so a test can tell a download from a cache hit. Processing
 * goes on over several frames and on worker threads: a test hands over a text, pumps frames until
 * no process is running, and only then reads the record, the event counters and the log. The
 * server and the worker threads have to be finished before the next test begins.
 */
#include "crosspromotion/data/CPDataManager.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <cstdio>
#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <thread>

#include "crosspromotion/data/CPDataPersistance.h"
#include "engine/core/Log.h"
#include "engine/io/ImageDecode.h"
#include "engine/io/PlayerPrefs.h"
#include "framework/cache/TovBaseCacher.h"
#include "framework/core/TovBaseThreadManager.h"
#include "tests/testing/WorldFixture.h"

using Tov::CrossPromotion::CPData;
using Tov::CrossPromotion::CPDataManager;
using Tov::CrossPromotion::CPDataPageKind;
using Tov::CrossPromotion::CPDataPersistance;

namespace {

// A 2x2 image of four bytes per pixel, with every channel set to the same value. It is a real PNG,
// so decoding it succeeds.
std::vector<std::uint8_t> Png(std::uint8_t shade) {
    std::vector<std::uint8_t> px(2 * 2 * 4, shade);
    return engine::ImageDecode::EncodePNG(px.data(), 2, 2);
}

// Loopback image server: "/img/<name>" answers a small PNG, "/gone/<name>" 404; counts hits.
class ImageServer {
public:
    // The handlers run on the server's own threads while the test reads the counts, hence the
    // mutex around hits_.
    ImageServer() {
        server_.Get(R"(/img/(.+))", [this](const httplib::Request& req, httplib::Response& res) {
            Hit(req.path);
            auto png = Png(static_cast<std::uint8_t>(req.path.size()));
            res.set_content(std::string(png.begin(), png.end()), "image/png");
        });
        server_.Get(R"(/gone/(.+))", [this](const httplib::Request& req, httplib::Response& res) {
            Hit(req.path);
            res.status = 404;
        });
        // One request per connection, so no worker sits waiting on an idle connection when the
        // server is stopped.
        server_.set_keep_alive_max_count(1);
        // Bound before the thread starts, so Url() knows the port from the beginning. The system
        // picks a free one, which keeps parallel runs apart.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // Stopping a server that is not yet listening has no effect, and the join in the
        // destructor would then hang. The wait is limited to about 5 s.
        for (int i = 0; i < 5000 && !server_.is_running(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~ImageServer() {
        // Ends the listening loop, without which the join would never return.
        server_.stop();
        thread_.join();
    }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
    int Hits(const std::string& path) {
        std::lock_guard lock(mutex_);
        // Looking up a path that was never requested adds it with 0, which leaves the total
        // unchanged.
        return hits_[path];
    }
    int TotalHits() {
        std::lock_guard lock(mutex_);
        int n = 0;
        for (auto& [_, c] : hits_)
            n += c;
        return n;
    }

private:
    void Hit(const std::string& path) {
        std::lock_guard lock(mutex_);
        hits_[path]++;
    }
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    std::mutex mutex_;
    std::map<std::string, int> hits_;
};

// A JSON string literal of any text (control characters escaped).
std::string Quoted(const std::string& text) {
    std::string out = "\"";
    // Read as unsigned, so the bytes of UTF-8 text are not taken as negative and escaped by the
    // test for values below 0x20.
    for (unsigned char ch : text) {
        if (ch == '"' || ch == '\\') {
            out += '\\';
            out += static_cast<char>(ch);
        } else if (ch < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", ch);
            out += buf;
        } else {
            out += static_cast<char>(ch);
        }
    }
    return out + "\"";
}

// Counts messages, not occurrences: a message that contains the text twice counts once.
int CountLog(const std::string& text) {
    int n = 0;
    for (auto& e : engine::Debug::Captured())
        if (e.message.find(text) != std::string::npos)
            n++;
    return n;
}

// Keeps one counter per page event and one for the notification, so tests can check that an event
// came exactly once and not just that it came.
class CPDataManagerTest : public WorldTest {
protected:
    CPDataManagerTest() {
        manager = CPDataManager::Instance();
        manager->OnNewsBackendImagesLoaded.Add(this, "news", [this] { news++; });
        manager->OnPromoBackendImagesLoaded.Add(this, "promo", [this] { promo++; });
        manager->OnAboutUsBackendImagesLoaded.Add(this, "about", [this] { about++; });
        manager->OnBackendDataReceivedNotification.Add(this, "note", [this] { notes++; });
    }
    ~CPDataManagerTest() override {
        // The server goes first so that downloads still under way come to an end. Then the worker
        // threads get up to about 5 s to finish, so none runs on into the next test.
        server.reset();
        for (int i = 0; i < 5000 && Tov::Base::TovBaseThreadManager::NumThreads() > 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // The condition is tested before each frame, so one that already holds costs no frame, and
    // once more after the last. The sleep gives the download threads real time while the frames
    // advance the game by only 1 ms each.
    template <class Pred>
    bool PumpUntil(Pred pred) {
        for (int i = 0; i < 5000; ++i) {
            if (pred())
                return true;
            Step(1, 0.001f);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return pred();
    }
    // Also true at once when nothing was started, so a refused text settles immediately.
    bool Settle() {
        return PumpUntil([this] { return !manager->IsAProcessOnGoing(); });
    }
    // A full record whose images come from the server.
    std::string FullJson(const std::string& tag = "a") {
        auto img = [&](const std::string& n) { return "\"" + server->Url("/img/" + tag + n + ".png") + "\""; };
        return R"({"newsPage": {"newsPageImageUrl": )" + img("news") + R"(, "popUpMsg": {"image": )" + img("newspop") +
               R"(}}, "promoPage": {"promoImageUrl": )" + img("promo") + R"(, "popUpMsg": {"image": )" +
               img("promopop") + R"(}}, "aboutUs": {"headerImage": )" + img("head") + R"(, "socialLinks": [{"socialImage": )" +
               img("s1") + R"(}, {"socialImage": )" + img("s2") + R"(}], "newsletterBlock": {"frontImage": )" + img("nf") +
               R"(, "bgImage": )" + img("nb") + R"(}, "rateUsBlock": {"frontImage": )" + img("rf") + R"(, "bgImage": )" +
               img("rb") + R"(}}, "crosspromotionModules": ["newsModule", "promotionModule"]})";
    }

    // Held by pointer so that the destructor can end it before it waits for the threads.
    std::unique_ptr<ImageServer> server = std::make_unique<ImageServer>();
    CPDataManager* manager = nullptr;
    int news = 0, promo = 0, about = 0, notes = 0;
};

TEST_F(CPDataManagerTest, BackendTextIsStoredAndEveryImageDownloadedOnceWithOneEventPerPage) {
    manager->ProcessCPData(FullJson(), true);
    ASSERT_TRUE(Settle());
    const CPData* d = CPDataManager::Data();
    ASSERT_NE(d, nullptr);
    EXPECT_FALSE(d->newsPage.newsPageSprite.empty());
    EXPECT_FALSE(d->promoPage.popUpMsg.imageSprite.empty());
    EXPECT_FALSE(d->aboutUs.socialLinks[1].socialImageSprite.empty());
    EXPECT_FALSE(d->aboutUs.rateUsBlock.bgSprite.empty());
    EXPECT_EQ(news, 1);
    EXPECT_EQ(promo, 1);
    EXPECT_EQ(about, 1);
    // One request for each of the eleven images in the record.
    EXPECT_EQ(server->TotalHits(), 11);
    EXPECT_TRUE(CPDataManager::IsDataFromBackend());
    EXPECT_FALSE(CPDataManager::IsDataFromBackendMissing());
    // The text is stored exactly as it was received, not written anew from the record.
    EXPECT_EQ(CPDataPersistance::ReadCPDataFromCache(), FullJson());
    EXPECT_FALSE(engine::PlayerPrefs::GetString(CPDataManager::LanguageKey).empty());
    EXPECT_FALSE(CPDataManager::WasCPDataLanguageChanged());
    // The cache entry is named after the last part of the address.
    EXPECT_TRUE(Tov::Base::Caching::TovBaseCacher::Instance()->IsCached("TovCrosspromotion", "anews.png"));
}

TEST_F(CPDataManagerTest, TheSameTextAgainParsesNothingDownloadsNothingAndNotifies) {
    manager->ProcessCPData(FullJson(), false);
    ASSERT_TRUE(Settle());
    EXPECT_FALSE(CPDataManager::IsDataFromBackend());
    const CPData* before = CPDataManager::Data();
    const int hits = server->TotalHits();
    manager->OnBackendDataReceived(FullJson());
    Step(3);
    // The same pointer means the record was neither parsed again nor replaced.
    EXPECT_EQ(CPDataManager::Data(), before);
    EXPECT_EQ(server->TotalHits(), hits);
    // The first pass was marked as not coming from the backend. Receiving an identical text still
    // changes this mark and sends the notification, while the page events stay at one each.
    EXPECT_TRUE(CPDataManager::IsDataFromBackend());
    EXPECT_EQ(notes, 1);
    EXPECT_EQ(news, 1);
}

TEST_F(CPDataManagerTest, ATextArrivingDuringDownloadsWaitsAndOnlyTheLastIsProcessed) {
    manager->OnBackendDataReceived(FullJson("a"));
    // No frame has run yet, so the downloads of the first text cannot be complete and the next two
    // texts have to wait.
    ASSERT_TRUE(manager->IsAProcessOnGoing());
    manager->OnBackendDataReceived(FullJson("b"));
    manager->OnBackendDataReceived(FullJson("c"));
    EXPECT_EQ(manager->CpJsonData(), FullJson("a"));
    // Both conditions are needed: the manager may be idle between two texts, and the new text is
    // in place before its images are. Only one text can wait, so "c" pushes out "b", whose images
    // are never requested.
    ASSERT_TRUE(PumpUntil([&] { return manager->CpJsonData() == FullJson("c") && !manager->IsAProcessOnGoing(); }));
    EXPECT_EQ(server->Hits("/img/bnews.png"), 0);
    EXPECT_EQ(server->Hits("/img/cnews.png"), 1);
    // One event for "a" and one for "c".
    EXPECT_EQ(news, 2);
}

TEST_F(CPDataManagerTest, InvalidJsonKeepsTheRecordInUse) {
    manager->ProcessCPData(R"({"crosspromotionModules": ["newsModule"]})", true);
    ASSERT_TRUE(Settle());
    // Both texts are passed as coming from the backend, so they would have replaced the stored one
    // had they been accepted. Each fails at a different check and leaves its own message.
    manager->ProcessCPData("{broken", true);
    manager->ProcessCPData("", true);
    ASSERT_NE(CPDataManager::Data(), nullptr);
    EXPECT_TRUE(CPDataManager::Data()->HasModule("newsModule"));
    EXPECT_EQ(CountLog("Can't deserialize CPData: "), 1);
    EXPECT_EQ(CountLog("JSON string is null or empty"), 1);
    EXPECT_EQ(CPDataPersistance::ReadCPDataFromCache(), R"({"crosspromotionModules": ["newsModule"]})");
}

TEST_F(CPDataManagerTest, MissingPagesEndAtOnceFlagTheGapAndRaiseEachEventOnce) {
    manager->ProcessCPData(R"({"promoPage": {"promoImageUrl": ")" + server->Url("/img/p.png") + R"("}})", true);
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(CPDataManager::IsDataFromBackendMissing());
    // A page missing from the record has nothing to download, but its event is still raised, so
    // whoever waits for it is not left hanging.
    EXPECT_EQ(news, 1);
    EXPECT_EQ(promo, 1);
    EXPECT_EQ(about, 1);
    EXPECT_GE(CountLog(" is empty or NULL, please check the backend configuration!"), 1);
    EXPECT_FALSE(CPDataManager::Data()->promoPage.promoSprite.empty());
}

// The cache knows an image by its file name alone. Both addresses end in same.png, so the second
// is answered from the cache and its own path is never requested. Different pictures therefore
// need different names.
TEST_F(CPDataManagerTest, AddressesEndingInTheSameNameShareOneCacheEntry) {
    const std::string a = server->Url("/img/x/same.png"), b = server->Url("/img/y/same.png");
    manager->ProcessCPData(R"({"newsPage": {"newsPageImageUrl": ")" + a + R"("}})", true);
    ASSERT_TRUE(Settle());
    manager->ProcessCPData(R"({"promoPage": {"promoImageUrl": ")" + b + R"("}})", true);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(server->Hits("/img/x/same.png"), 1);
    EXPECT_EQ(server->Hits("/img/y/same.png"), 0);
    EXPECT_FALSE(CPDataManager::Data()->promoPage.promoSprite.empty());
}

// The server answers 404. Processing still comes to an end, and because no entry is cached, the
// failed image is not mistaken for a stored one later.
TEST_F(CPDataManagerTest, AFailedDownloadLeavesTheFieldEmptyAndIsNotCached) {
    manager->ProcessCPData(R"({"newsPage": {"newsPageImageUrl": ")" + server->Url("/gone/n.png") + R"("}})", true);
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(CPDataManager::Data()->newsPage.newsPageSprite.empty());
    EXPECT_EQ(CountLog("CPDataManager was not able to download image: "), 1);
    EXPECT_FALSE(Tov::Base::Caching::TovBaseCacher::Instance()->IsCached("TovCrosspromotion", "n.png"));
}

struct NameCase {
    const char* label;
    std::string address;
    bool accepted;
};

class CPDataManagerNameTest : public CPDataManagerTest, public ::testing::WithParamInterface<NameCase> {};

TEST_P(CPDataManagerNameTest, HostileNamesAndSchemesAreRefusedBeforeTheCacheBuildsAPath) {
    const NameCase& c = GetParam();
    std::string reason;
    // An empty result means the address is refused, and the reason is then filled in.
    EXPECT_EQ(!CPDataManager::CacheFileName(c.address, &reason).empty(), c.accepted) << reason;
    if (!c.accepted) {
        // Quoted is needed here: the raw backslash or control character would make the JSON
        // invalid, and the address would never reach the check.
        manager->ProcessCPData(R"({"newsPage": {"newsPageImageUrl": )" + Quoted(c.address) + "}}", true);
        ASSERT_TRUE(Settle());
        EXPECT_EQ(server->TotalHits(), 0);
        EXPECT_EQ(CountLog("Refused the address of News page sprite"), 1);
        // A refused address counts as finished, so the page still gets its event.
        EXPECT_EQ(news, 1);
    }
}

// The scheme is compared without regard to case and must be http or https. The name after the last
// slash must not be empty, a dot or two dots, nor contain a backslash or a control character.
INSTANTIATE_TEST_SUITE_P(
    Names, CPDataManagerNameTest,
    ::testing::Values(NameCase{"PlainHttp", "http://127.0.0.1:1/a.png", true},
                      NameCase{"UpperHttps", "HTTPS://example.invalid/b.png", true},
                      NameCase{"FileScheme", "file:///etc/passwd", false},
                      NameCase{"NoScheme", "a.png", false},
                      NameCase{"EmptyName", "http://127.0.0.1:1/img/", false},
                      NameCase{"DotDot", "http://127.0.0.1:1/img/..", false},
                      NameCase{"Dot", "http://127.0.0.1:1/.", false},
                      NameCase{"Backslash", "http://127.0.0.1:1/a\\..\\b.png", false},
                      NameCase{"ControlChar", std::string("http://127.0.0.1:1/a\x01.png"), false}),
    [](const ::testing::TestParamInfo<NameCase>& info) { return std::string(info.param.label); });

TEST_F(CPDataManagerTest, AnOversizedTextIsNeitherTakenNorStored) {
    // The filler alone is as long as the limit, so the JSON around it takes the text past it.
    std::string big = R"({"newsPage": {"buttonText": ")" + std::string(CPDataPersistance::MaxStoredSize, 'x') + "\"}}";
    manager->ProcessCPData(big, true);
    EXPECT_EQ(CPDataManager::Data(), nullptr);
    EXPECT_TRUE(CPDataPersistance::ReadCPDataFromCache().empty());
    EXPECT_FALSE(CPDataPersistance::WriteCPDataFromBackend(big));
}

TEST_F(CPDataManagerTest, InitializeReadsTheStoredTextOnceThenReannouncesTheHeldRecord) {
    // Written straight to the preferences, as an earlier session would have left it.
    engine::PlayerPrefs::SetString("CPDataCache", R"({"crosspromotionModules": ["promotionModule"]})");
    manager->Initialize();
    ASSERT_TRUE(Settle());
    ASSERT_NE(CPDataManager::Data(), nullptr);
    // A record read from storage does not count as coming from the backend.
    EXPECT_FALSE(CPDataManager::IsDataFromBackend());
    const int before = news;
    manager->Initialize();
    // The second call finds a record and raises each page event again, from 1 to 2, within the
    // call itself and without a frame in between.
    EXPECT_EQ(news, before + 1);
    EXPECT_EQ(promo, 2);
    EXPECT_EQ(about, 2);
}

}  // namespace
