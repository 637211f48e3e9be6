// The helper as Home Assistant's bridge, against a real mosquitto broker on a free loopback port,
// with the emulated CP290 and the helper's own loop running in this process on a clock of the
// test's.
#include "bridge/BridgeCommands.h"
#include "bridge/BridgeEntities.h"
#include "bridge/MqttConnection.h"
#include "document/DocumentFile.h"
#include "document/DownloadedModules.h"
#include "document/EventDownload.h"
#include "driver/CommandExchange.h"
#include "driver/DeviceOperations.h"
#include "driver/TimerDownload.h"
#include "platform/DateTime.h"
#include "platform/FileContents.h"
#include "platform/JsonReading.h"
#include "platform/Location.h"
#include "platform/UserDefaultsFile.h"
#include "tests/support/Dates.h"
#include "tests/support/RecordBytes.h"
#include "tests/support/TestHome.h"
#include "tools/emulator/CP290Emulator.h"
#include "tools/helper/HelperBridge.h"

#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iostream>
#include <map>
#include <netinet/in.h>
#include <pwd.h>
#include <random>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace std::chrono;

namespace {

int freeLoopbackPort()
{
    const int probe = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(probe, reinterpret_cast<sockaddr *>(&address), sizeof address);
    socklen_t length = sizeof address;
    getsockname(probe, reinterpret_cast<sockaddr *>(&address), &length);
    close(probe);
    return ntohs(address.sin_port);
}

bool portAnswers(int port)
{
    const int probe = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool answers = connect(probe, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
    close(probe);
    return answers;
}

template <typename Condition>
bool eventually(Condition condition, seconds limit = seconds(20))
{
    for (const auto start = steady_clock::now(); steady_clock::now() - start < limit; std::this_thread::sleep_for(milliseconds(5)))
        if (condition())
            return true;
    return condition();
}

// A mosquitto of the test's own, started on `port` and stopped by its process number.
class Broker {
public:
    // With `passwords`, a mosquitto_passwd file, only those users may log in.
    Broker(const fs::path &folder, int brokerPort, const fs::path &passwords = {})
        : config(folder / "mosquitto.conf"), port(brokerPort)
    {
        std::ofstream file(config);
        // As whoever runs the test: mosquitto started by root would drop to a user of its own.
        file << "user " << getpwuid(getuid())->pw_name << "\nlistener " << port << " 127.0.0.1\n";
        if (passwords.empty())
            file << "allow_anonymous true\n";
        else
            file << "allow_anonymous false\npassword_file " << passwords.string() << "\n";
    }
    ~Broker() { stop(); }
    bool start()
    {
        pid = fork();
        if (pid == 0) {
            const int quiet = open("/dev/null", O_WRONLY);
            dup2(quiet, 1);
            dup2(quiet, 2);
            execl("/usr/sbin/mosquitto", "mosquitto", "-c", config.c_str(), static_cast<char *>(nullptr));
            execlp("mosquitto", "mosquitto", "-c", config.c_str(), static_cast<char *>(nullptr));
            _exit(127);
        }
        return eventually([this] { return portAnswers(port); }, seconds(10));
    }
    void stop()
    {
        if (pid <= 0)
            return;
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
        pid = -1;
    }

private:
    fs::path config;
    int port;
    pid_t pid = -1;
};

// What a Home Assistant would see: every message on the broker, and the last payload of each topic.
class Listener {
public:
    explicit Listener(int port)
    {
        MqttConnection::Handlers handlers;
        handlers.connected = [this] { connection->subscribe("#"); };
        handlers.message = [this](const std::string &topic, const std::string &payload, bool) {
            const std::lock_guard<std::mutex> hold(lock);
            last[topic] = payload;
            ++counts[topic];
        };
        connection = std::make_unique<MqttConnection>("test-listener", BrokerLogin {{false, "", "127.0.0.1", port}, ""},
                                                      "test/listener", handlers);
        std::string problem;
        connection->start(&problem);
    }
    ~Listener() { connection->stop(); }  // before the maps its thread writes go
    std::optional<std::string> payload(const std::string &topic) const
    {
        const std::lock_guard<std::mutex> hold(lock);
        const auto found = last.find(topic);
        return found == last.end() ? std::nullopt : std::optional(found->second);
    }
    int count(const std::string &topic) const
    {
        const std::lock_guard<std::mutex> hold(lock);
        const auto found = counts.find(topic);
        return found == counts.end() ? 0 : found->second;
    }
    bool says(const std::string &topic, const std::string &payload) const { return this->payload(topic) == payload; }
    void publish(const std::string &topic, const std::string &payload) { connection->publish(topic, payload, false); }

    std::unique_ptr<MqttConnection> connection;

private:
    mutable std::mutex lock;
    std::map<std::string, std::string> last;
    std::map<std::string, int> counts;
};

std::atomic<uint32_t> testNow {0};

class Bridge : public ::testing::Test {
protected:
    void SetUp() override
    {
        scratch = std::make_unique<TestHome>("bridge");
        home = scratch->path;
        testNow = secondsAt(2026, 12, 7, 17, 0);
        setDateTimeSource([] { return testNow.load(); });

        box = scratch->startEmulator();
        ASSERT_TRUE(box);

        const DocumentReadResult sample = readDocumentFile(TAVORIN_SAMPLE_DOCUMENT);
        ASSERT_TRUE(sample.content) << sample.error;
        document = *sample.content;
        ASSERT_TRUE(rememberDownloadedModules(document.modules, document.eventRepeat));

        port = freeLoopbackPort();
        broker = std::make_unique<Broker>(home, port);
        ASSERT_TRUE(broker->start()) << "mosquitto did not start on port " << port;
        listener = std::make_unique<Listener>(port);
        ASSERT_TRUE(eventually([this] { return listener->connection->isConnected(); }));

        char host[256] = "";
        gethostname(host, sizeof host - 1);
        identity = {host, "CP290", "homeassistant"};
        entities = bridgeEntities(document.modules);
    }
    void TearDown() override
    {
        stopHelper();
        listener.reset();
        broker.reset();
        box.reset();
        setDateTimeSource({});
        scratch.reset();
    }

    // The helper as its main runs it: the nightly loop on this thread's clock, and the bridge.
    void startHelper()
    {
        service = std::make_unique<HelperService>();
        bridge = startHelperBridge(BrokerLogin {{false, "", "127.0.0.1", port}, ""}, *service);
        ASSERT_TRUE(bridge);
        stopping = false;
        loop = std::thread([this] {
            service->runUntilStopped([this](uint32_t) {
                std::this_thread::sleep_for(milliseconds(5));
                return !stopping.load();
            });
        });
    }
    void stopHelper()
    {
        stopping = true;
        if (loop.joinable())
            loop.join();
        if (bridge)
            bridge->stop();
        bridge.reset();
        service.reset();
    }

    BridgeEntity entity(const std::string &objectId) const
    {
        for (const BridgeEntity &each : entities)
            if (each.objectId == objectId)
                return each;
        ADD_FAILURE() << "no entity " << objectId;
        return {};
    }
    std::string commandOf(const std::string &objectId) const { return commandTopic(identity, entity(objectId)); }
    std::string stateOf(const std::string &objectId) const { return stateTopic(identity, entity(objectId)); }

    // The payloads of the direct commands the box received: function, house, units 9-16, units 1-8.
    std::vector<std::vector<uint8_t>> directCommands() const
    {
        std::vector<std::vector<uint8_t>> commands;
        for (const auto &frame : box->receivedFrames()) {
            std::size_t at = 0;
            while (at < frame.size() && frame[at] == 0xFF)
                ++at;
            if (at + 5 <= frame.size() && frame[at] == 0x01)
                commands.emplace_back(frame.begin() + static_cast<long>(at) + 1, frame.begin() + static_cast<long>(at) + 5);
        }
        return commands;
    }
    std::vector<std::vector<uint8_t>> storedRecords() const { return storedRecordBytes(*box); }
    // What the download computes for the test's moment, as stored bytes: what `tavorin-cli plan` prints.
    std::vector<std::vector<uint8_t>> plan() const
    {
        // The driver's buffer is shared with the helper's threads.
        std::unique_lock<std::mutex> hold;
        if (service)
            hold = std::unique_lock<std::mutex>(service->driverInUse());
        bool anyEvent = false;
        encodeDocumentEvents(document.modules, document.eventRepeat, &anyEvent);
        return encodedRecordBytes();
    }
    std::string log() const { return readFileContents((home / "data" / "Logs" / "TavorinHelper.log").string()).value_or(""); }
    static int occurrences(const std::string &text, const std::string &part)
    {
        int count = 0;
        for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
            ++count;
        return count;
    }

    std::unique_ptr<TestHome> scratch;
    fs::path home;
    int port = 0;
    DocumentFileContent document;
    std::unique_ptr<CP290Emulator> box;
    std::unique_ptr<Broker> broker;
    std::unique_ptr<Listener> listener;
    BridgeIdentity identity;
    std::vector<BridgeEntity> entities;
    std::unique_ptr<HelperService> service;
    std::unique_ptr<HomeAssistantBridge> bridge;
    std::thread loop;
    std::atomic<bool> stopping {false};
};

}  // namespace

TEST_F(Bridge, TheSampleIsAnnouncedAndItsLightsAndSwitchesReachTheBox)
{
    startHelper();
    for (const Module &module : document.modules) {
        if (module.unit > 16)
            continue;
        const BridgeEntity each = entity(std::string(1, static_cast<char>('a' + module.houseCode)) + std::to_string(module.unit));
        ASSERT_TRUE(eventually([&] { return listener->payload(configTopic(identity, each)).has_value(); })) << module.name;
        const auto config = readJson(*listener->payload(configTopic(identity, each)));
        ASSERT_TRUE(config) << module.name;
        EXPECT_EQ(*config->member("name")->string(), module.name);
        EXPECT_EQ(configTopic(identity, each).find(module.type == ModuleTypeLight ? "/light/" : "/switch/"), std::string("homeassistant").size());
        EXPECT_TRUE(config->member("command_topic") && config->member("state_topic") && config->member("unique_id") &&
                    config->member("device") && config->member("availability_topic"));
    }
    EXPECT_TRUE(eventually([&] { return listener->says(identity.availabilityTopic(), "online"); }));
    ASSERT_TRUE(eventually([&] { return listener->payload(stateTopic(identity, entity("records_today"))).has_value(); }));

    const BridgeEntity light = entity("a1");
    const uint8_t house = CP290HouseCodeBytes[light.houseIndex];
    const std::size_t before = directCommands().size();
    listener->publish(commandOf("a1"), R"({"state": "ON", "brightness": 128})");
    ASSERT_TRUE(eventually([&] { return directCommands().size() == before + 1; }));
    EXPECT_EQ(directCommands().back(), (std::vector<uint8_t> {0x85, house, 0x00, 0x80})) << "level 4 of 8, A1";
    EXPECT_TRUE(eventually([&] { return listener->says(stateOf("a1"), R"({"state": "ON", "brightness": 128, "color_mode": "brightness"})"); }));
    listener->publish(commandOf("a1"), R"({"state": "OFF"})");
    ASSERT_TRUE(eventually([&] { return directCommands().size() == before + 2; }));
    EXPECT_EQ(directCommands().back(), (std::vector<uint8_t> {0x03, house, 0x00, 0x80}));
    EXPECT_TRUE(eventually([&] { return listener->says(stateOf("a1"), R"({"state": "OFF"})"); }));

    // Bad payloads, each twice: logged once each, and nothing sent; a good command after them is.
    const std::string base = identity.baseTopic();
    for (int twice = 0; twice < 2; ++twice) {
        listener->publish(commandOf("a1"), "ON");
        listener->publish(commandOf("a1"), R"({"state": "ON", "brightness": 300})");
        listener->publish(base + "/z9/set", "ON");
        listener->publish(base + "/next_event/set", "ON");
        listener->publish(commandOf("all_modules_a"), "{}");
    }
    listener->publish(commandOf("all_modules_a"), "PRESS");
    ASSERT_TRUE(eventually([&] { return directCommands().size() == before + 3; }));
    EXPECT_EQ(directCommands().back(), (std::vector<uint8_t> {0x00, house, 0x00, 0x00})) << "all units off";
    const std::string lines = log();
    EXPECT_EQ(occurrences(lines, "Ignored a command on "), 5) << lines;
    EXPECT_EQ(occurrences(lines, "Ignored a command on " + base + "/z9/set"), 1) << lines;
    EXPECT_NE(lines.find("not JSON"), std::string::npos) << lines;
}

TEST_F(Bridge, SendEventsNowDownloadsWhatThePlanSays)
{
    // Today's download already happened: only the button sends.
    writeApplicationDefaults({{"Last Download", std::to_string(midnightOf(testNow))}}, HelperDomain);
    startHelper();
    const std::string done = "Send Events Now: done";
    ASSERT_TRUE(eventually([&] { return listener->payload(identity.availabilityTopic()) == "online"; }));
    EXPECT_EQ(box->storedRecordCount(), 0);
    listener->publish(commandOf("send_events"), "PRESS");
    ASSERT_TRUE(eventually([&] { return listener->says(identity.outcomeTopic(), done); }));
    EXPECT_EQ(storedRecords(), plan());
    EXPECT_GT(box->storedRecordCount(), 0);
    EXPECT_TRUE(eventually([&] { return listener->says(stateOf("last_download"), isoTimestamp(testNow)); }));
    EXPECT_TRUE(listener->says(stateOf("records_today"), std::to_string(box->storedRecordCount())));
}

// The broker goes away for a night: the download a minute past midnight happens on time, and the
// bridge comes back when the broker does, announcing again and with the new day's figures.
TEST_F(Bridge, TheNightlyDownloadDoesNotWaitForTheBrokerAndTheBridgeComesBack)
{
    startHelper();
    ASSERT_TRUE(eventually([&] { return listener->says(identity.availabilityTopic(), "online"); }));
    ASSERT_TRUE(eventually([&] { return readApplicationDefault("Last Download", HelperDomain).has_value(); }));
    broker->stop();
    ASSERT_TRUE(eventually([&] { return !listener->connection->isConnected(); }));

    testNow = secondsAt(2026, 12, 8, 0, 1, 5);
    ASSERT_TRUE(eventually([&] { return readApplicationDefault("Last Download", HelperDomain) == std::to_string(midnightOf(testNow)); }))
        << log();
    EXPECT_EQ(storedRecords(), plan()) << "the new day's records, sent while the broker was away";

    ASSERT_TRUE(broker->start());
    ASSERT_TRUE(eventually([&] { return listener->connection->isConnected(); }));
    EXPECT_TRUE(eventually([&] { return listener->says(identity.availabilityTopic(), "online"); }));
    EXPECT_TRUE(eventually([&] { return listener->says(stateOf("last_download"), isoTimestamp(testNow)); }));
    EXPECT_TRUE(eventually([&] { return listener->payload(configTopic(identity, entity("a1"))).has_value(); }))
        << "announced again to a broker that forgot";
    const std::string lines = log();
    EXPECT_EQ(occurrences(lines, "Connected to the MQTT broker"), 2) << lines;
    EXPECT_EQ(occurrences(lines, "Lost the MQTT broker"), 1) << lines;
    EXPECT_LE(occurrences(lines, "cannot be reached"), 1) << "state changes are logged, not every retry:\n" << lines;
}

// Commands that come while the nightly download runs wait for it: no direct command lands between
// the download's frames, and the last one still goes out after it.
TEST_F(Bridge, CommandsWaitForTheNightlyDownload)
{
    startHelper();
    ASSERT_TRUE(eventually([&] { return readApplicationDefault("Last Download", HelperDomain).has_value(); }));
    ASSERT_TRUE(eventually([&] { return listener->says(identity.availabilityTopic(), "online"); }));
    const std::size_t framesBefore = box->receivedFrames().size();
    testNow = secondsAt(2026, 12, 8, 0, 1, 5);
    ASSERT_TRUE(eventually([&] { return box->receivedFrames().size() > framesBefore; }));
    for (int n = 0; n < 20; ++n)
        listener->publish(commandOf("a1"), n % 2 ? R"({"state": "OFF"})" : R"({"state": "ON"})");
    ASSERT_TRUE(eventually([&] { return readApplicationDefault("Last Download", HelperDomain) == std::to_string(midnightOf(testNow)); }));
    ASSERT_TRUE(eventually([&] { return listener->says(stateOf("a1"), R"({"state": "OFF"})"); }));
    const auto frames = box->receivedFrames();
    const auto isDirect = [](const std::vector<uint8_t> &frame) {
        const auto command = std::find_if(frame.begin(), frame.end(), [](uint8_t byte) { return byte != 0xFF; });
        return command != frame.end() && *command == 0x01;
    };
    std::size_t lastDownloadFrame = framesBefore;
    for (std::size_t n = framesBefore; n < frames.size(); ++n)
        if (!isDirect(frames[n]))
            lastDownloadFrame = n;
    for (std::size_t n = framesBefore; n < lastDownloadFrame; ++n)
        EXPECT_FALSE(isDirect(frames[n])) << "a direct command in the middle of the download, frame " << n;
    EXPECT_TRUE(isDirect(frames.back()));
    EXPECT_EQ(storedRecords(), plan());
}

TEST_F(Bridge, AModuleGoneFromTheRememberedDocumentLosesItsEntity)
{
    startHelper();
    const std::string last = configTopic(identity, entity("a1"));
    ASSERT_TRUE(eventually([&] { return listener->payload(last).has_value() && !listener->payload(last)->empty(); }));
    std::vector<Module> fewer;
    for (const Module &module : document.modules)
        if (!(module.houseCode == 0 && module.unit == 1))
            fewer.push_back(module);
    ASSERT_LT(fewer.size(), document.modules.size());
    ASSERT_TRUE(rememberDownloadedModules(fewer, document.eventRepeat));
    EXPECT_TRUE(eventually([&] { return listener->says(last, ""); })) << "an empty retained config removes the entity";

    // A module gone while the helper was not running: its retained config is found and cleared.
    stopHelper();
    const std::string pump = configTopic(identity, entity("b5"));
    ASSERT_TRUE(listener->payload(pump) && !listener->payload(pump)->empty());
    fewer.erase(std::remove_if(fewer.begin(), fewer.end(), [](const Module &m) { return m.houseCode == 1 && m.unit == 5; }), fewer.end());
    ASSERT_TRUE(rememberDownloadedModules(fewer, document.eventRepeat));
    startHelper();
    EXPECT_TRUE(eventually([&] { return listener->says(pump, ""); }));
}

// A burst of a thousand commands: each module ends as the last command for it left it, the box
// receives at most one command an entity waiting at a time, and nothing is lost or reordered.
TEST_F(Bridge, AThousandCommandsInABurstEndAsTheLastOnes)
{
    writeApplicationDefaults({{"Last Download", std::to_string(midnightOf(testNow))}}, HelperDomain);
    startHelper();
    ASSERT_TRUE(eventually([&] { return listener->says(identity.availabilityTopic(), "online"); }));
    std::vector<BridgeEntity> switched;
    for (const BridgeEntity &each : entities)
        if (each.role == EntityRole::Module)
            switched.push_back(each);
    std::mt19937 random(290);
    std::map<std::string, std::string> lastPayload;
    std::map<std::string, std::string> expectedState;
    const std::size_t before = directCommands().size();
    const auto start = steady_clock::now();
    for (int n = 0; n < 1000; ++n) {
        const BridgeEntity &each = switched[random() % switched.size()];
        const bool on = random() % 2;
        const int brightness = homeAssistantBrightness(static_cast<int>(1 + random() % 7));  // levels 1 to 7
        std::string payload = each.kind == EntityKind::Switch ? (on ? "ON" : "OFF")
                              : on ? R"({"state": "ON", "brightness": )" + std::to_string(brightness) + "}"
                                   : R"({"state": "OFF"})";
        listener->publish(commandTopic(identity, each), payload);
        lastPayload[each.objectId] = payload;
        expectedState[each.objectId] = each.kind == EntityKind::Switch ? payload
                                       : on ? R"({"state": "ON", "brightness": )" + std::to_string(brightness) +
                                                  R"(, "color_mode": "brightness"})"
                                            : R"({"state": "OFF"})";
    }
    ASSERT_TRUE(eventually([&] {
        for (const auto &[objectId, state] : expectedState)
            if (!listener->says(stateOf(objectId), state))
                return false;
        return true;
    }, seconds(60)));
    const auto took = duration_cast<milliseconds>(steady_clock::now() - start).count();
    const std::size_t executed = directCommands().size() - before;
    // Each module's last direct command is the one its last payload asks for.
    for (const BridgeEntity &each : switched) {
        const uint8_t unitBit = static_cast<uint8_t>(each.unit <= 8 ? 1 << (8 - each.unit) : 1 << (16 - each.unit));
        const auto commands = directCommands();
        const auto lastFor = std::find_if(commands.rbegin(), commands.rend(), [&](const std::vector<uint8_t> &c) {
            return c[1] == CP290HouseCodeBytes[each.houseIndex] && (each.unit <= 8 ? c[3] : c[2]) == unitBit;
        });
        ASSERT_NE(lastFor, commands.rend()) << each.objectId;
        const bool off = lastPayload[each.objectId].find("OFF") != std::string::npos;
        EXPECT_EQ((*lastFor)[0] == 0x03, off) << each.objectId << " " << lastPayload[each.objectId];
    }
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    std::cout << "1000 commands over " << switched.size() << " modules: " << executed << " sent to the box after coalescing, "
              << took << " ms until every state was published, peak " << usage.ru_maxrss / 1024 << " MB for the whole test process\n";
    RecordProperty("burst_ms", static_cast<int>(took));
    RecordProperty("burst_sent", static_cast<int>(executed));
    EXPECT_LE(executed, 1000u);
    EXPECT_GE(executed, switched.size());
    EXPECT_LT(usage.ru_maxrss, 200 * 1024);
}

// The helper as the command line starts it: the broker from --mqtt, the password from a file. A
// refused login is logged once however often the bridge tries again, and it does not hold back
// the download at start; the right password logs in.
TEST_F(Bridge, TheHelperLogsInWithItsPasswordFileAndARefusalIsLoggedOnce)
{
    listener.reset();
    broker.reset();
    const fs::path passwords = home / "passwords";
    ASSERT_EQ(std::system(("mosquitto_passwd -c -b '" + passwords.string() + "' tavorin secret").c_str()), 0);
    broker = std::make_unique<Broker>(home, port, passwords);
    ASSERT_TRUE(broker->start());
    setDateTimeSource({});  // a process of its own runs on the real clock

    const auto runHelper = [this](const std::string &password, const std::string &until) {
        std::ofstream(home / "password") << password << "\n";
        const std::string address = "mqtt://tavorin@127.0.0.1:" + std::to_string(port);
        const pid_t helper = fork();
        if (helper == 0) {
            execl(TAVORIN_HELPER_PATH, "tavorin-helper", "--mqtt", address.c_str(), "--mqtt-password-file",
                  (home / "password").c_str(), static_cast<char *>(nullptr));
            _exit(127);
        }
        const bool seen = eventually([&] { return log().find(until) != std::string::npos; });
        if (seen)
            std::this_thread::sleep_for(milliseconds(1500));  // room for the retries that must not be logged
        kill(helper, SIGTERM);
        int status = 0;
        waitpid(helper, &status, 0);
        return seen && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    };
    const std::string refused = "The MQTT broker mqtt://tavorin@127.0.0.1:" + std::to_string(port) + " refused the connection: not authorised.";
    ASSERT_TRUE(runHelper("wrong", refused)) << log();
    EXPECT_EQ(occurrences(log(), refused), 1) << log();
    EXPECT_NE(log().find("-- Events sent."), std::string::npos) << "the download at start went ahead:\n" << log();
    EXPECT_EQ(log().find("wrong"), std::string::npos) << "the password is in the log";
    ASSERT_TRUE(runHelper("secret", "Connected to the MQTT broker mqtt://tavorin@127.0.0.1:" + std::to_string(port) + ".")) << log();

    const auto exitStatusFor = [](const char *address) {
        const pid_t helper = fork();
        if (helper == 0) {
            execl(TAVORIN_HELPER_PATH, "tavorin-helper", "--mqtt", address, static_cast<char *>(nullptr));
            _exit(127);
        }
        int status = 0;
        waitpid(helper, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    EXPECT_EQ(exitStatusFor("mqtt://tavorin:secret@127.0.0.1"), 2) << "a password on the command line is refused";
    EXPECT_EQ(exitStatusFor("ftp://host"), 2);
}
