#pragma once

#include <algorithm>
#include <vector>

#include "core/util/EnumNames.h"

namespace vocarix {

class EnumUtils {
public:
    // Every member of the enumeration (as its EnumNames lists them), in ascending order of value.
    template <HasEnumNames E>
    static std::vector<E> GetValuesAsList() {
        std::vector<E> values;
        for (const auto& entry : EnumNames<E>::Entries) {
            values.push_back(entry.value);
        }
        std::sort(values.begin(), values.end());
        return values;
    }
};

}  // namespace vocarix
