#include "bridge/BridgeCommands.h"
#include "bridge/BridgeEntities.h"
#include "bridge/BridgeSensors.h"
#include "bridge/BridgeSettings.h"
#include "bridge/BrokerAddress.h"
#include "bridge/CommandQueue.h"
#include "bridge/HomeAssistantBridge.h"
#include "platform/JsonReading.h"
#include "platform/Location.h"
#include "tests/support/Dates.h"
#include "tests/support/Events.h"

#include <gtest/gtest.h>

namespace {

const BridgeIdentity Kitchen {"kitchen pc", "USB0", "homeassistant"};

BridgeEntity entityNamed(const std::vector<BridgeEntity> &entities, const std::string &objectId)
{
    for (const BridgeEntity &entity : entities)
        if (entity.objectId == objectId)
            return entity;
    ADD_FAILURE() << "no entity " << objectId;
    return {};
}

std::vector<Module> house()
{
    Module porch = module(0, 1, {clockEvent(EventOn | EventAllDays, 18, 0), clockEvent(EventAllDays, 23, 30)});
    porch.name = "Porch \"Front\" Light";
    Module pump = module(1, 5, {clockEvent(EventOn | EventAllDays, 7, 0)}, ModuleTypeAppliance);
    pump.name = "Pool Pump";
    Module twin = module(0, 1, {}, ModuleTypeAppliance);  // the same address again
    twin.name = "Porch again";
    Module everything = module(1, 18, {});
    return {porch, pump, twin, everything};
}

}  // namespace

TEST(BrokerAddress, ReadsWhatAUserWritesAndRefusesTheRest)
{
    struct Case {
        const char *text;
        std::optional<BrokerAddress> address;
    };
    const Case cases[] = {
        {"mqtt://broker.local", BrokerAddress {false, "", "broker.local", 1883}},
        {"broker.local", BrokerAddress {false, "", "broker.local", 1883}},
        {"mqtts://ha@10.0.0.2", BrokerAddress {true, "ha", "10.0.0.2", 8883}},
        {"mqtt://ha@10.0.0.2:1884/", BrokerAddress {false, "ha", "10.0.0.2", 1884}},
        {"mqtt://[::1]:1885", BrokerAddress {false, "", "::1", 1885}},
        {"mqtt://ha:secret@host", std::nullopt},  // a password on the command line
        {"http://host", std::nullopt},
        {"mqtt://", std::nullopt},
        {"mqtt://@host", std::nullopt},
        {"mqtt://host:0", std::nullopt},
        {"mqtt://host:65536", std::nullopt},
        {"mqtt://host:12a", std::nullopt},
        {"mqtt://ho st", std::nullopt},
        {"mqtt://[::1", std::nullopt},
    };
    for (const Case &c : cases) {
        std::string problem;
        EXPECT_EQ(readBrokerAddress(c.text, &problem), c.address) << c.text;
        EXPECT_EQ(problem.empty(), c.address.has_value()) << c.text << ": " << problem;
        if (c.address) {
            EXPECT_EQ(readBrokerAddress(brokerAddressText(*c.address), nullptr), c.address) << "written back: " << c.text;
        }
    }
}

TEST(BridgeSettings, ThePasswordNeedsAUserAndThePrefixMustBeATopic)
{
    std::string problem;
    EXPECT_FALSE(brokerLogin({}, &problem));
    EXPECT_TRUE(problem.empty()) << "no broker is no bridge, not a fault";
    EXPECT_FALSE(brokerLogin({"mqtt://host", "", "secret", "homeassistant"}, &problem));
    EXPECT_NE(problem.find("user"), std::string::npos) << problem;
    const auto login = brokerLogin({"mqtt://old@host", "ha", "secret", "homeassistant"}, &problem);
    ASSERT_TRUE(login) << problem;
    EXPECT_EQ(login->address.user, "ha") << "the user field wins over the address";
    for (const char *prefix : {"", "home/#", "a+b", "/ha", "ha/", "a//b", "with space"})
        EXPECT_FALSE(brokerLogin({"mqtt://host", "", "", prefix}, &problem)) << prefix;
    EXPECT_TRUE(isDiscoveryPrefix("site/homeassistant"));
}

TEST(Brightness, TheCP290sLevelsStandForHomeAssistantsScaleAndComeBack)
{
    struct Case {
        int homeAssistant;
        int level;
    };
    for (const Case &c : {Case {1, 1}, Case {16, 1}, Case {48, 2}, Case {128, 4}, Case {160, 5}, Case {191, 6},
                          Case {240, 8}, Case {254, 8}, Case {255, 9}})
        EXPECT_EQ(brightnessOfHomeAssistant(c.homeAssistant), c.level) << c.homeAssistant;
    for (int level = 1; level <= 9; ++level)
        EXPECT_EQ(brightnessOfHomeAssistant(homeAssistantBrightness(level)), level == 8 ? 9 : level)
            << "level " << level << " round trip (level 8 is full, as plain on)";
}

TEST(BridgeEntities, OneEntityAnAddressButtonsAHouseAndTheSensors)
{
    const auto entities = bridgeEntities(house());
    std::vector<std::string> ids;
    for (const BridgeEntity &entity : entities)
        ids.push_back(std::string(componentName(entity.kind)) + ":" + entity.objectId + ":" + entity.name);
    EXPECT_EQ(ids, (std::vector<std::string> {
                       "light:a1:Porch \"Front\" Light", "switch:b5:Pool Pump",
                       "button:all_lights_a:All Lights A", "button:all_modules_a:All Modules A",
                       "button:all_lights_b:All Lights B", "button:all_modules_b:All Modules B",
                       "button:send_events:Send Events Now", "sensor:next_event:Next Event",
                       "sensor:last_download:Last Download", "sensor:records_today:Records Today",
                       "sensor:last_command:Last Command"}));
    const auto oneHouse = bridgeEntities({module(2, 3, {})});
    EXPECT_EQ(entityNamed(oneHouse, "all_lights_c").name, "All Lights") << "one house code needs no letter";
}

// What Home Assistant's discovery requires of each component, and what groups them under one
// device that another CP290 on the same broker does not share.
TEST(BridgeEntities, EveryConfigIsJsonWithTheKeysItsComponentRequires)
{
    const auto entities = bridgeEntities(house());
    for (const BridgeEntity &entity : entities) {
        std::string problem;
        const auto config = readJson(discoveryConfig(Kitchen, entity, "1.1.0"), &problem);
        ASSERT_TRUE(config) << entity.objectId << ": " << problem;
        const std::vector<const char *> required =
            entity.kind == EntityKind::Sensor ? std::vector<const char *> {"state_topic"} : std::vector<const char *> {"command_topic"};
        for (const char *key : required)
            ASSERT_TRUE(config->member(key) && config->member(key)->string()) << entity.objectId << " " << key;
        EXPECT_EQ(*config->member("unique_id")->string(), "tavorin_kitchen_pc_USB0_" + entity.objectId);
        EXPECT_EQ(*config->member("availability_topic")->string(), "tavorin/kitchen_pc/USB0/availability");
        EXPECT_EQ(*config->member("device")->member("name")->string(), "CP290 on USB0");
        EXPECT_EQ(*config->member("name")->string(), entity.name) << "names with quotes survive";
        EXPECT_TRUE(isOwnConfigTopic(Kitchen, configTopic(Kitchen, entity))) << configTopic(Kitchen, entity);
        if (entity.kind != EntityKind::Sensor) {
            EXPECT_EQ(entityOfCommandTopic(entities, Kitchen, commandTopic(Kitchen, entity)), &entity);
        }
    }
    const auto light = readJson(discoveryConfig(Kitchen, entityNamed(entities, "a1"), "1.1.0"));
    EXPECT_EQ(*light->member("schema")->string(), "json");
    BridgeIdentity attic = Kitchen;
    attic.adapter = "USB1";
    EXPECT_NE(uniqueId(attic, entities[0]), uniqueId(Kitchen, entities[0]));
    EXPECT_FALSE(isOwnConfigTopic(attic, configTopic(Kitchen, entities[0]))) << "another CP290's configs are left alone";
    for (const char *topic : {"homeassistant/light/tavorin_kitchen_pc_USB0/config", "homeassistant/light/tavorin_kitchen_pc_USB0//config",
                              "other/light/tavorin_kitchen_pc_USB0/a1/config", "homeassistant/light/x/tavorin_kitchen_pc_USB0/a1/config"})
        EXPECT_FALSE(isOwnConfigTopic(Kitchen, topic)) << topic;
    EXPECT_EQ(entityOfCommandTopic(entities, Kitchen, "tavorin/kitchen_pc/USB0/next_event/set"), nullptr) << "sensors take no command";
}

TEST(BridgeCommands, EachEntityTakesItsSchemaAndNothingElse)
{
    const auto entities = bridgeEntities(house());
    const BridgeEntity light = entityNamed(entities, "a1");
    const BridgeEntity pump = entityNamed(entities, "b5");
    const BridgeEntity allOff = entityNamed(entities, "all_modules_a");
    struct Case {
        BridgeEntity entity;
        const char *payload;
        std::optional<SwitchingCommand> sent;  // nothing: refused
    };
    const Case cases[] = {
        {light, R"({"state": "ON", "brightness": 128})", SwitchingCommand {0, 1, 0x85}},
        {light, R"({"state":"ON"})", SwitchingCommand {0, 1, 0x02}},
        {light, R"({"state":"ON","brightness":255,"transition":2})", SwitchingCommand {0, 1, 0x02}},
        {light, R"({"state":"ON","brightness":1})", SwitchingCommand {0, 1, 0xE5}},
        {light, R"({"state":"OFF","brightness":900})", SwitchingCommand {0, 1, 0x03}},
        {light, R"({"state":"ON","brightness":0})", std::nullopt},
        {light, R"({"state":"ON","brightness":256})", std::nullopt},
        {light, R"({"state":"ON","brightness":12.5})", std::nullopt},
        {light, R"({"state":"ON","brightness":"128"})", std::nullopt},
        {light, R"({"state":"on"})", std::nullopt},
        {light, "ON", std::nullopt},
        {light, R"([{"state":"ON"}])", std::nullopt},
        {pump, "ON", SwitchingCommand {1, 5, 0x02}},
        {pump, "OFF", SwitchingCommand {1, 5, 0x03}},
        {pump, R"({"state":"ON"})", std::nullopt},
        {pump, "", std::nullopt},
        {allOff, "PRESS", SwitchingCommand {0, 18, 0x03}},
        {allOff, "press", std::nullopt},
        {entityNamed(entities, "all_lights_b"), "PRESS", SwitchingCommand {1, 17, 0x02}},
    };
    for (const Case &c : cases) {
        std::string problem;
        const auto command = readEntityCommand(c.entity, c.payload, &problem);
        ASSERT_EQ(command.has_value(), c.sent.has_value()) << c.entity.objectId << " " << c.payload << ": " << problem;
        if (!command)
            continue;
        const auto sent = switchingCommand(*command);
        ASSERT_TRUE(sent);
        EXPECT_EQ(std::tie(sent->houseIndex, sent->unit, sent->functionAndLevel),
                  std::tie(c.sent->houseIndex, c.sent->unit, c.sent->functionAndLevel))
            << c.entity.objectId << " " << c.payload;
    }
    const auto press = readEntityCommand(entityNamed(entities, "send_events"), "PRESS", nullptr);
    ASSERT_TRUE(press);
    EXPECT_FALSE(switchingCommand(*press)) << "the download switches nothing at once";
}

TEST(BridgeCommands, TheAllButtonsSetTheStatesOfTheirHouseOnly)
{
    std::vector<Module> modules = house();
    modules.push_back(module(0, 2, {}, ModuleTypeAppliance));  // A2, an appliance
    modules.push_back(module(1, 6, {}));                          // B6, a light of another house
    const auto entities = bridgeEntities(modules);
    const auto statesOf = [&entities](const char *objectId, const char *payload) {
        std::vector<std::string> states;
        for (const auto &[entity, state] : statesAfter(entities, *readEntityCommand(entityNamed(entities, objectId), payload, nullptr)))
            states.push_back(entity.objectId + "=" + state);
        return states;
    };
    EXPECT_EQ(statesOf("all_lights_a", "PRESS"),
              (std::vector<std::string> {R"(a1={"state": "ON", "brightness": 255, "color_mode": "brightness"})"}));
    EXPECT_EQ(statesOf("all_modules_a", "PRESS"), (std::vector<std::string> {R"(a1={"state": "OFF"})", "a2=OFF"}));
    EXPECT_EQ(statesOf("a1", R"({"state":"ON","brightness":64})"),
              (std::vector<std::string> {R"(a1={"state": "ON", "brightness": 64, "color_mode": "brightness"})"}));
    EXPECT_TRUE(statesOf("send_events", "PRESS").empty());
}

// A burst keeps one command an entity, the last, and the entities in the order of their last
// commands: every module ends as the commands in their order would have left it.
TEST(CommandQueue, TheLastCommandOfEachEntityWinsInTheOrderOfTheLastOnes)
{
    const auto entities = bridgeEntities(house());
    const auto command = [&entities](const char *objectId, const char *payload) {
        return *readEntityCommand(entityNamed(entities, objectId), payload, nullptr);
    };
    CommandQueue queue;
    EXPECT_FALSE(queue.push(command("b5", "ON")));
    EXPECT_FALSE(queue.push(command("all_modules_b", "PRESS")));
    EXPECT_FALSE(queue.push(command("a1", R"({"state":"ON"})")));
    EXPECT_TRUE(queue.push(command("b5", "OFF")));
    EXPECT_TRUE(queue.push(command("a1", R"({"state":"OFF"})")));
    EXPECT_EQ(queue.size(), 3u);
    std::vector<std::string> order;
    while (const auto next = queue.next(std::chrono::milliseconds(0)))
        order.push_back(commandText(*next));
    EXPECT_EQ(order, (std::vector<std::string> {"All Modules B", "Pool Pump off", "Porch \"Front\" Light off"}));
    queue.wake();
    EXPECT_FALSE(queue.next(std::chrono::seconds(5))) << "a wake ends the wait at once";
}

TEST(BusyPort, ACommandWaitsForAPortAnotherProgramHoldsButNotForOtherFailures)
{
    struct Case {
        int busyTries;   // attempts that find the port held
        bool failsOtherwise;
        bool sent;
        int attempts;
    };
    for (const Case &c : {Case {0, false, true, 1}, Case {3, false, true, 4}, Case {30, false, false, 30}, Case {0, true, false, 1}}) {
        int attempts = 0, pauses = 0;
        const bool sent = retryWhileBusy([&] { return ++attempts > c.busyTries && !c.failsOtherwise; },
                                         [&] { return attempts <= c.busyTries; }, HomeAssistantBridge::BusyPortTries, [&] { ++pauses; });
        EXPECT_EQ(sent, c.sent) << c.busyTries;
        EXPECT_EQ(attempts, c.attempts) << c.busyTries;
        EXPECT_EQ(pauses, attempts - 1);
    }
}

TEST(JsonReading, StrictTextIsReadAndHostileTextRefused)
{
    const auto value = readJson(R"( {"a": [1, -2.5e3, true, null], "b": "\u00e9\ud83d\ude00\n\"", "a2": {}} )");
    ASSERT_TRUE(value);
    EXPECT_EQ(*value->member("b")->string(), "\xC3\xA9\xF0\x9F\x98\x80\n\"");
    EXPECT_EQ(*std::get<std::vector<JsonValue>>(value->member("a")->value)[1].number(), -2500);
    for (const char *bad : {"", "{", "{\"a\":1,}", "[1,]", "01", "1.", "-", "1e", "\"\\x\"", "\"\\ud800\"", "\"\\udc00\"",
                            "\"a\nb\"", "{\"a\" 1}", "tru", "1 2", "{1:2}", "1e400", "\"\\u12\""}) {
        std::string problem;
        EXPECT_FALSE(readJson(bad, &problem)) << bad;
        EXPECT_FALSE(problem.empty()) << bad;
    }
    EXPECT_TRUE(readJson(std::string(JsonDepthLimit, '[') + std::string(JsonDepthLimit, ']')));
    EXPECT_FALSE(readJson(std::string(JsonDepthLimit + 1, '[') + std::string(JsonDepthLimit + 1, ']')));
    EXPECT_FALSE(readJson(std::string(100000, '['))) << "a deep hostile text ends at the limit";
}

TEST(BridgeSensors, TheNextEventIsTheDaysNextMarkOrTomorrowsFirst)
{
    setLocationOverride(Location {41, -74, -18000});
    Module porch = module(0, 1, {clockEvent(EventOn | EventAllDays, 18, 0), clockEvent(EventAllDays, 23, 30, 9)});
    porch.name = "Porch";
    Module lamp = module(0, 2, {clockEvent(EventOn | EventAllDays, 6, 45, 4)});
    lamp.name = "Lamp";
    const std::vector<Module> modules {porch, lamp};
    struct Case {
        uint32_t now;
        const char *next;
    };
    for (const Case &c : {Case {secondsAt(2026, 12, 7, 5, 0), "Lamp: Turn On 50.0% @ 06:45 AM"},
                          Case {secondsAt(2026, 12, 7, 18, 0, 30), "Porch: Turn Off @ 11:30 PM"},
                          Case {secondsAt(2026, 12, 7, 23, 45), "Lamp: Turn On 50.0% @ 06:45 AM"}}) {
        const SensorReadings readings = sensorReadings(modules, {}, c.now, std::nullopt);
        EXPECT_EQ(readings.nextEvent, c.next);
        EXPECT_EQ(readings.recordsToday, "3");
        EXPECT_EQ(readings.lastDownload, "None");
        EXPECT_TRUE(readJson(readings.nextEventAttributes));
    }
    EXPECT_EQ(sensorReadings(modules, {}, secondsAt(2026, 12, 7, 23, 45), std::nullopt).nextEventAttributes.find("2026-12-08T06:45:00"), 2u + 6u)
        << "tomorrow's time";
    EXPECT_EQ(sensorReadings({}, {}, secondsAt(2026, 12, 7), std::nullopt).nextEvent, "None");
    setLocationOverride(std::nullopt);
}
