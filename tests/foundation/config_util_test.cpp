/*
 * Runs the start-up fetch of the server settings against a stub server and checks which of three
 * static strings it changed. The settings are assigned in turn, address of the file store first
 * and port last, so a reply that goes wrong midway leaves the earlier ones new and the later ones
 * old. Each row queues one reply, runs the fetch and reads the statics and the console.
 */
#include "../support/stub_http_server.h"
#include "../support/test_util.h"
#include "common/config_util.h"

#include <gtest/gtest.h>

TEST(ConfigUtil, AssignsEachSettingUntilAValueOfTheWrongType)
{
    StubHttpServer server;
    ConfigUtil::fullUrl = server.origin();
    struct Case
    {
        const char *name;
        QByteArray body;
        QString oss, ws, port;
        bool errorLine;
    };
    const Case cases[] = {
        {"all three", R"({"code":0,"data":{"oss_url":"http://o/","ws_url":"ws://h","ws_port":"8791"}})", "http://o/",
         "ws://h", "8791", false},
        {"port as number", R"({"code":0,"data":{"oss_url":"http://p/","ws_url":"ws://q","ws_port":8791}})", "http://p/",
         "ws://q", "old", true},
        {"no port", R"({"code":0,"data":{"oss_url":"http://r/","ws_url":"ws://s"}})", "http://r/", "ws://s", "old",
         false},
        {"null data", R"({"code":0,"data":null})", "old", "old", "old", false},
        {"error envelope", R"({"code":3,"msg":"配置不可用"})", "old", "old", "old", true},
    };
    for (const Case &c : cases) {
        // The settings are static and outlive a row, so without this reset a value from the row
        // before could pass for a fresh one.
        ConfigUtil::ossUrl = ConfigUtil::wsUrl = ConfigUtil::wsPort = QStringLiteral("old");
        server.enqueueJson(c.body);
        ConsoleCapture console;
        run(ConfigUtil::initialize());
        EXPECT_EQ(ConfigUtil::ossUrl, c.oss) << c.name;
        EXPECT_EQ(ConfigUtil::wsUrl, c.ws) << c.name;
        EXPECT_EQ(ConfigUtil::wsPort, c.port) << c.name;
        // An absent port or null data is no error and prints nothing; a port sent as a number
        // prints the line once.
        EXPECT_EQ(console.matching(QStringLiteral("Failed to fetch ossUrl from server: ")).size(), c.errorLine ? 1 : 0)
            << c.name;
    }
    EXPECT_EQ(server.requests().first().target, "/admin/config/config/proto");
}
