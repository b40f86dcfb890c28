#pragma once

#include <cstdint>
#include <string>
#include <type_traits>

namespace kivo {

// Base of everything a Ref can point at. Each live object owns one slot of a
// process-wide table; the slot's generation changes when the object dies, so a
// Ref to it reads as none from then on, even after the slot is reused.
// Objects may be created and destroyed on any thread; Refs are read on the main thread.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    std::uint32_t SlotIndex() const { return slotIndex_; }
    std::uint32_t SlotGeneration() const { return slotGeneration_; }

    static Object* Lookup(std::uint32_t index, std::uint32_t generation);

private:
    std::uint32_t slotIndex_ = 0;
    std::uint32_t slotGeneration_ = 0;
};

// A weak handle to an Object: compare it with null, never keep the raw
// pointer across frames.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) {
        if (object != nullptr) {
            index_ = object->SlotIndex();
            generation_ = object->SlotGeneration();
        }
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.Get())) {}

    T* Get() const {
        if (index_ == 0) return nullptr;
        return static_cast<T*>(Object::Lookup(index_, generation_));
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }

    friend bool operator==(const Ref& ref, std::nullptr_t) { return ref.Get() == nullptr; }
    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& ref, const T* object) { return ref.Get() == object; }

private:
    std::uint32_t index_ = 0;
    std::uint32_t generation_ = 0;
};

}  // namespace kivo
