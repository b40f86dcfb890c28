#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace kivo {

// The listeners of a UI control's event (a click, a value change). Invoking
// allocates nothing, so a value tweened every frame stays free. Listeners
// added during an invoke wait for the next one; removed ones are not called.
template <class... Args>
class UiEvent {
public:
    using ListenerId = std::uint64_t;

    ListenerId AddListener(std::function<void(Args...)> listener) {
        const ListenerId id = nextId_++;
        listeners_.push_back(std::make_shared<Listener>(Listener{id, invokeSerial_, false, std::move(listener)}));
        return id;
    }

    void RemoveListener(ListenerId id) {
        for (auto& listener : listeners_) {
            if (listener->id == id) listener->removed = true;
        }
        Compact();
    }

    void RemoveAllListeners() {
        for (auto& listener : listeners_) listener->removed = true;
        Compact();
    }

    int listenerCount() const {
        int count = 0;
        for (const auto& listener : listeners_) count += listener->removed ? 0 : 1;
        return count;
    }

    void Invoke(Args... args) {
        const std::uint64_t serial = ++invokeSerial_;
        ++invoking_;
        for (std::size_t i = 0; i < listeners_.size(); ++i) {
            // A copy keeps the listener alive even if it removes itself or the list grows.
            const std::shared_ptr<Listener> listener = listeners_[i];
            if (!listener->removed && listener->addedAt < serial) listener->call(args...);
        }
        --invoking_;
        Compact();
    }

private:
    struct Listener {
        ListenerId id;
        std::uint64_t addedAt;
        bool removed;
        std::function<void(Args...)> call;
    };

    void Compact() {
        if (invoking_ == 0) std::erase_if(listeners_, [](const auto& listener) { return listener->removed; });
    }

    std::vector<std::shared_ptr<Listener>> listeners_;
    std::uint64_t invokeSerial_ = 0;
    ListenerId nextId_ = 1;
    int invoking_ = 0;
};

}  // namespace kivo
