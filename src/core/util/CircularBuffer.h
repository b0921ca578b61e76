#pragma once

#include <cstddef>
#include <iterator>
#include <stdexcept>
#include <utility>
#include <vector>

namespace vocarix {

// A ring of fixed capacity. Index 0 is the front. PushBack appends at the back and, when the ring is
// full, drops the front (oldest) element; PushFront inserts at the front and, when full, drops the
// back element. The storage is allocated once in the constructor; pushing never allocates.
// T must be default-constructible and assignable (free slots hold default values).
template <class T>
class CircularBuffer {
public:
    class ConstIterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using pointer = const T*;
        using reference = const T&;

        ConstIterator() = default;
        ConstIterator(const CircularBuffer* buffer, std::size_t index) : buffer(buffer), index(index) {}

        reference operator*() const { return (*buffer)[index]; }
        pointer operator->() const { return &(*buffer)[index]; }
        ConstIterator& operator++() {
            ++index;
            return *this;
        }
        ConstIterator operator++(int) {
            ConstIterator previous = *this;
            ++index;
            return previous;
        }
        bool operator==(const ConstIterator& other) const = default;

    private:
        const CircularBuffer* buffer = nullptr;
        std::size_t index = 0;
    };

    explicit CircularBuffer(std::size_t capacity) : items(capacity) {
        if (capacity == 0) {
            throw std::invalid_argument("CircularBuffer capacity must be positive");
        }
    }

    std::size_t Capacity() const { return items.size(); }
    std::size_t Count() const { return count; }
    bool IsEmpty() const { return count == 0; }
    bool IsFull() const { return count == items.size(); }

    void PushBack(T item) {
        if (IsFull()) {
            items[frontSlot] = std::move(item);
            frontSlot = Next(frontSlot);
            return;
        }
        items[SlotOf(count)] = std::move(item);
        ++count;
    }

    void PushFront(T item) {
        frontSlot = Previous(frontSlot);
        items[frontSlot] = std::move(item);
        if (count < items.size()) {
            ++count;
        }
    }

    // Removes and returns the front element. The ring must not be empty.
    T PopFront() {
        RequireNotEmpty();
        T item = std::exchange(items[frontSlot], T{});
        frontSlot = Next(frontSlot);
        --count;
        return item;
    }

    // Removes and returns the back element. The ring must not be empty.
    T PopBack() {
        RequireNotEmpty();
        T item = std::exchange(items[SlotOf(count - 1)], T{});
        --count;
        return item;
    }

    const T& Front() const {
        RequireNotEmpty();
        return items[frontSlot];
    }
    const T& Back() const {
        RequireNotEmpty();
        return items[SlotOf(count - 1)];
    }

    const T& operator[](std::size_t index) const { return items[SlotOf(index)]; }
    T& operator[](std::size_t index) { return items[SlotOf(index)]; }

    // Bounds-checked access; index 0 is the front.
    const T& At(std::size_t index) const {
        if (index >= count) {
            throw std::out_of_range("CircularBuffer index out of range");
        }
        return items[SlotOf(index)];
    }

    // Empties the ring and releases what the elements held.
    void Clear() {
        for (T& item : items) {
            item = T{};
        }
        frontSlot = 0;
        count = 0;
    }

    ConstIterator begin() const { return ConstIterator(this, 0); }
    ConstIterator end() const { return ConstIterator(this, count); }

private:
    std::size_t SlotOf(std::size_t index) const { return (frontSlot + index) % items.size(); }
    std::size_t Next(std::size_t slot) const { return (slot + 1) % items.size(); }
    std::size_t Previous(std::size_t slot) const { return (slot + items.size() - 1) % items.size(); }
    void RequireNotEmpty() const {
        if (count == 0) {
            throw std::out_of_range("CircularBuffer is empty");
        }
    }

    std::vector<T> items;
    std::size_t frontSlot = 0;
    std::size_t count = 0;
};

}  // namespace vocarix
