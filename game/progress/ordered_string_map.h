#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kivo {

// A string-keyed map that keeps its entries in the order they were first
// added, as the progress record is written. Keys compare ordinally.
template <typename T>
class OrderedStringMap {
public:
    using Entry = std::pair<std::string, T>;

    bool ContainsKey(std::string_view key) const { return index_.find(key) != index_.end(); }

    T* Find(std::string_view key) {
        const auto found = index_.find(key);
        return found == index_.end() ? nullptr : &entries_[found->second].second;
    }
    const T* Find(std::string_view key) const { return const_cast<OrderedStringMap*>(this)->Find(key); }

    // Adds an entry at the end; a key that is present keeps its entry and false is returned.
    bool Add(std::string key, T value) {
        if (ContainsKey(key)) {
            return false;
        }
        index_.emplace(key, entries_.size());
        entries_.emplace_back(std::move(key), std::move(value));
        return true;
    }

    std::size_t Count() const { return entries_.size(); }
    bool Empty() const { return entries_.empty(); }

    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }

private:
    std::vector<Entry> entries_;
    std::map<std::string, std::size_t, std::less<>> index_;
};

}  // namespace kivo
