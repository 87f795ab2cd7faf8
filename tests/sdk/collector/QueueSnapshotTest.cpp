#include "sdk/collector/QueueSnapshot.h"

#include <gtest/gtest.h>

using namespace sdk;

// The page's queue comes back event for event, bodies byte for byte.
TEST(QueueSnapshotTest, EventsComeBackAsTheyWent)
{
    const std::deque<QueuedEvent> events { { 1, "9f0c-1", R"({"insert_id":"9f0c-1","event_type":"a","event_properties":{"t":"é \"q\""}})" },
        { 7, "9f0c-7", R"({"insert_id":"9f0c-7"})" } };
    auto read = readQueueSnapshot(writeQueueSnapshot(events));
    ASSERT_TRUE(read.ok()) << read.error();
    ASSERT_EQ(read->events.size(), 2u);
    for (std::size_t i = 0; i < events.size(); ++i) {
        EXPECT_EQ(read->events[i].row, events[i].row);
        EXPECT_EQ(read->events[i].insertId, events[i].insertId);
        EXPECT_EQ(read->events[i].body, events[i].body);
    }
    EXPECT_EQ(read->dropped, 0u);
}

// What the queue would never write is dropped, never sent: rows that do not count up, empty or overlong
// insert ids, bodies that are not an object's text, entries of another shape.
TEST(QueueSnapshotTest, EventsTheQueueWouldNotWriteAreDropped)
{
    const std::string text = std::string(R"({"format":"coilix-collector-queue","version":1,"events":[)")
        + R"([3,"a-3","{}"],[2,"a-2","{}"],[4,"","{}"],[5,")" + std::string(200, 'x') + R"(","{}"],[6,"a-6","[]"],)"
        + R"([7,"a-7"],"loose",[8,"a-8","{\"ok\":1}"]]})";
    auto read = readQueueSnapshot(text);
    ASSERT_TRUE(read.ok()) << read.error();
    ASSERT_EQ(read->events.size(), 2u);
    EXPECT_EQ(read->events[0].row, 3);
    EXPECT_EQ(read->events[1].row, 8);
    EXPECT_EQ(read->dropped, 6u);
}

TEST(QueueSnapshotTest, TextsThatAreNoQueueAreRefused)
{
    for (const char* text : { "", "{", "[]", R"({"format":"coilix-saves","version":1,"events":[]})",
             R"({"format":"coilix-collector-queue","version":2,"events":[]})", R"({"format":"coilix-collector-queue","version":1})",
             "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[" }) {
        auto read = readQueueSnapshot(text);
        EXPECT_FALSE(read.ok()) << text;
    }
}
