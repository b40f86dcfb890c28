/*
 * Checks that an Event calls its subscribers in the order they were added, and that the list may
 * change while it is being raised. The addresses of local variables serve as the keys for Add and
 * Remove.
 */
#include "engine/core/event.h"

#include <gtest/gtest.h>

#include <utility>

namespace kivo {
namespace {

TEST(Event, RaisesToEverySubscriberInOrder) {
    Event<int> event;
    std::vector<std::pair<char, int>> calls;
    int a = 0;
    int b = 0;
    event.Add(&a, [&](int v) { calls.emplace_back('a', v); });
    event.Add(&b, [&](int v) { calls.emplace_back('b', v); });
    event.Raise(1);
    event.Remove(&a);
    event.Raise(2);
    EXPECT_EQ(calls, (std::vector<std::pair<char, int>>{{'a', 1}, {'b', 1}, {'b', 2}}));
}

TEST(Event, ToleratesChangesDuringARaise) {
    Event<> event;
    std::vector<std::string> calls;
    int first = 0;
    int second = 0;
    int late = 0;
    event.Add(&first, [&] {
        calls.push_back("first");
        // A subscriber removed during a raise is skipped in that same raise, while one added waits
        // for the next. So the first raise notes only "first".
        event.Remove(&second);
        event.Add(&late, [&] { calls.push_back("late"); });
    });
    event.Add(&second, [&] { calls.push_back("second"); });
    event.Raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
    event.Raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "first", "late"}));
}

TEST(Event, RaisingWithoutSubscribersDoesNothing) {
    Event<> event;
    event.Raise();
    EXPECT_EQ(event.subscriberCount(), 0u);
}

}  // namespace
}  // namespace kivo
