#pragma once

#include <utility>

namespace vocarix {

class MapExtensions {
public:
    // Appends newValue to the list stored under key, first storing an empty list for a missing key.
    template <class Map, class Key, class Value>
    static void AddInsideList(Map& map, const Key& key, Value&& newValue) {
        map[key].push_back(std::forward<Value>(newValue));
    }

    // The value under key; for a missing key a default-constructed value is stored first.
    template <class Map, class Key>
    static typename Map::mapped_type& GetOrInitialize(Map& dictionary, const Key& key) {
        return dictionary.try_emplace(key).first->second;
    }
};

}  // namespace vocarix
