/*
 * Checks the order in which listeners are called and what happens when the list changes, including
 * from inside a call.
 */
#include "engine/ui/ui_event.h"

#include <vector>

#include <gtest/gtest.h>

namespace kivo {
namespace {

TEST(UiEvent, CallsListenersInOrderUntilRemoved) {
    UiEvent<int> event;
    std::vector<int> heard;
    event.AddListener([&](int v) { heard.push_back(v); });
    const auto second = event.AddListener([&](int v) { heard.push_back(v * 10); });
    event.Invoke(1);
    event.RemoveListener(second);
    event.Invoke(2);
    event.RemoveAllListeners();
    event.Invoke(3);
    EXPECT_EQ(heard, (std::vector<int>{1, 10, 2}));
    EXPECT_EQ(event.listenerCount(), 0);
}

// A listener that replaces every listener, as a button's handler rebinding its own button does.
TEST(UiEvent, ChangesDuringAnInvokeTakeEffectFromTheNextOne) {
    UiEvent<> event;
    std::vector<char> heard;
    // This listener removes itself while running. The removal also silences 'b' within the same
    // invoke, but the added listener waits for the next one, so the two invokes give 'a' and then
    // 'n'.
    event.AddListener([&] {
        heard.push_back('a');
        event.RemoveAllListeners();
        event.AddListener([&] { heard.push_back('n'); });
    });
    event.AddListener([&] { heard.push_back('b'); });
    event.Invoke();
    event.Invoke();
    EXPECT_EQ(heard, (std::vector<char>{'a', 'n'}));
}

}  // namespace
}  // namespace kivo
