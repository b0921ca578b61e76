#pragma once

#include <cstddef>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace vocarix {

namespace collection_detail {

// The text form of an item: texts as they are, everything else as a stream writes it (classic
// locale, so numbers never get digit grouping).
template <class T>
std::string ToText(const T& item) {
    if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        return std::string(std::string_view(item));
    } else {
        std::ostringstream stream;
        stream.imbue(std::locale::classic());
        stream << item;
        return stream.str();
    }
}

template <class Range>
using ItemOf = std::remove_cvref_t<decltype(*std::begin(std::declval<Range&>()))>;

template <class Collection, class Item>
concept HasPushBack = requires(Collection& collection, const Item& item) {
    collection.push_back(item);
};

}  // namespace collection_detail

// Operations on sequences, lists, sets and dictionaries. "Sequence" is anything a range-for loop can
// walk (arrays, vectors, sets, CircularBuffer, ...). Lookups that can find nothing return an empty
// optional.
class CollectionExtensions {
public:
    // Calls the action on each item in enumeration order (index order for arrays and lists, front to
    // back for a CircularBuffer).
    template <class Range, class Action>
    static void ForEach(const Range& range, Action&& action) {
        for (const auto& item : range) {
            action(item);
        }
    }

    // prefix + the items' text forms joined with separator + suffix.
    template <class Range>
    static std::string JoinWith(const Range& range, std::string_view separator, std::string_view prefix = {},
                                std::string_view suffix = {}) {
        std::string result(prefix);
        bool first = true;
        for (const auto& item : range) {
            if (!first) {
                result += separator;
            }
            first = false;
            result += collection_detail::ToText(item);
        }
        result += suffix;
        return result;
    }

    // JoinWith with the defaults "," "[" "]": the numbers 1, 2, 3 give "[1,2,3]", nothing gives "[]".
    template <class Range>
    static std::string ToCsv(const Range& range, std::string_view separator = ",", std::string_view prefix = "[",
                             std::string_view suffix = "]") {
        return JoinWith(range, separator, prefix, suffix);
    }

    // Adds the item unless the collection already contains an equal one.
    template <class Collection, class Item>
    static void AddIfNotContains(Collection& collection, const Item& item) {
        for (const auto& existing : collection) {
            if (existing == item) {
                return;
            }
        }
        if constexpr (collection_detail::HasPushBack<Collection, Item>) {
            collection.push_back(item);
        } else {
            collection.insert(item);
        }
    }

    // True for an absent collection or one without elements.
    template <class Collection>
    static bool IsNullOrEmpty(const Collection* collection) {
        return collection == nullptr || std::begin(*collection) == std::end(*collection);
    }

    // True when every item satisfies the predicate (true for nothing); stops at the first that does not.
    template <class Range, class Predicate>
    static bool AllMatch(const Range& range, Predicate&& predicate) {
        for (const auto& item : range) {
            if (!predicate(item)) {
                return false;
            }
        }
        return true;
    }

    // True when some item satisfies the predicate (false for nothing); stops at the first that does.
    template <class Range, class Predicate>
    static bool AnyMatch(const Range& range, Predicate&& predicate) {
        for (const auto& item : range) {
            if (predicate(item)) {
                return true;
            }
        }
        return false;
    }

    // The position (from 0) of the first item equal to element, or −1.
    template <class Range, class Item>
    static int IndexOf(const Range& range, const Item& element) {
        int index = 0;
        for (const auto& item : range) {
            if (item == element) {
                return index;
            }
            ++index;
        }
        return -1;
    }

    // The item after element: the first item when element is not in the list; after the last item
    // the first one with wrapAround, otherwise nothing. Nothing for an empty list.
    template <class List, class Item = collection_detail::ItemOf<List>>
    static std::optional<Item> GetElementAfter(const List& list, const Item& element, bool wrapAround) {
        const int count = static_cast<int>(std::size(list));
        if (count == 0) {
            return std::nullopt;
        }
        const int index = IndexOf(list, element);
        if (index < count - 1) {
            return *std::next(std::begin(list), index + 1);
        }
        return wrapAround ? std::optional<Item>(*std::begin(list)) : std::nullopt;
    }

    // The item before element; before the first item, and for an element not in the list, the last
    // item with wrapAround, otherwise nothing. Nothing for an empty list.
    template <class List, class Item = collection_detail::ItemOf<List>>
    static std::optional<Item> GetElementBefore(const List& list, const Item& element, bool wrapAround) {
        const int count = static_cast<int>(std::size(list));
        if (count == 0) {
            return std::nullopt;
        }
        const int index = IndexOf(list, element);
        if (index > 0) {
            return *std::next(std::begin(list), index - 1);
        }
        return wrapAround ? std::optional<Item>(*std::next(std::begin(list), count - 1)) : std::nullopt;
    }

    // The items before the first item equal to element (followed by it when inclusive); nothing when
    // no item equals element.
    template <class Range, class Item = collection_detail::ItemOf<Range>>
    static std::vector<Item> GetElementsBefore(const Range& range, const Item& element, bool inclusive) {
        std::vector<Item> before;
        for (const auto& item : range) {
            if (item == element) {
                if (inclusive) {
                    before.push_back(item);
                }
                return before;
            }
            before.push_back(item);
        }
        return {};
    }

    // The item with the smallest value; the earliest one on equal values; nothing for no items.
    template <class Range, class ValueFunction, class Item = collection_detail::ItemOf<Range>>
    static std::optional<Item> FindMinElement(const Range& range, ValueFunction&& valueFunction) {
        return FindBest(range, valueFunction, [](const auto& value, const auto& best) { return value < best; });
    }

    // The item with the largest value; the earliest one on equal values; nothing for no items.
    template <class Range, class ValueFunction, class Item = collection_detail::ItemOf<Range>>
    static std::optional<Item> FindMaxElement(const Range& range, ValueFunction&& valueFunction) {
        return FindBest(range, valueFunction, [](const auto& value, const auto& best) { return best < value; });
    }

    // A new dictionary from each value to its key; of several keys with one value, the one
    // enumerated last wins.
    template <class Dictionary>
    static auto ToInvertedDictionary(const Dictionary& source) {
        using Key = std::remove_cvref_t<decltype(std::begin(source)->first)>;
        using Value = std::remove_cvref_t<decltype(std::begin(source)->second)>;
        std::map<Value, Key> inverted;
        for (const auto& [key, value] : source) {
            inverted.insert_or_assign(value, key);
        }
        return inverted;
    }

    // Adds every item to the set.
    template <class Set, class Range>
    static void AddRange(Set& set, const Range& items) {
        for (const auto& item : items) {
            set.insert(item);
        }
    }

private:
    template <class Range, class ValueFunction, class IsBetter, class Item = collection_detail::ItemOf<Range>>
    static std::optional<Item> FindBest(const Range& range, ValueFunction& valueFunction, IsBetter isBetter) {
        std::optional<Item> best;
        std::optional<std::remove_cvref_t<decltype(valueFunction(*std::begin(range)))>> bestValue;
        for (const auto& item : range) {
            auto value = valueFunction(item);
            if (!bestValue || isBetter(value, *bestValue)) {
                best = item;
                bestValue = std::move(value);
            }
        }
        return best;
    }
};

}  // namespace vocarix
