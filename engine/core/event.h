#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace kivo {

// A multicast event. Subscribers are identified by a key (usually `this`) so
// they can remove themselves. A raise goes over the subscribers present when
// it began; one removed during the raise is no longer called.
template <class... Args>
class Event {
public:
    void Add(const void* subscriber, std::function<void(Args...)> handler) {
        entries_.push_back(std::make_shared<Entry>(Entry{subscriber, std::move(handler), true}));
    }

    void Remove(const void* subscriber) {
        std::erase_if(entries_, [&](const std::shared_ptr<Entry>& entry) {
            if (entry->subscriber != subscriber) return false;
            entry->alive = false;
            return true;
        });
    }

    void Raise(Args... args) {
        if (entries_.empty()) return;
        const std::vector<std::shared_ptr<Entry>> snapshot = entries_;
        for (const auto& entry : snapshot) {
            if (entry->alive) entry->handler(args...);
        }
    }

    std::size_t subscriberCount() const { return entries_.size(); }
    void Clear() {
        for (auto& entry : entries_) entry->alive = false;
        entries_.clear();
    }

private:
    struct Entry {
        const void* subscriber;
        std::function<void(Args...)> handler;
        bool alive;
    };
    std::vector<std::shared_ptr<Entry>> entries_;
};

}  // namespace kivo
