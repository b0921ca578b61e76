#pragma once

#include <string>

#include "core/json/JsonSerializable.h"

namespace vocarix {

class JsonSerializableExtensions {
public:
    // The compact JSON of a message record written through JsonSerializable, so it ends with
    // "$type" naming the record's class.
    static std::string ToJson(const JsonSerializable& message);
};

}  // namespace vocarix
