/*
 * Hands a message to JsonConverter with the interface JsonSerializable as its declared type.
 */
#include "core/json/JsonSerializableExtensions.h"

#include "core/json/JsonConverter.h"

namespace vocarix {

std::string JsonSerializableExtensions::ToJson(const JsonSerializable& message) {
    return JsonConverter::ToJson<JsonSerializable>(message);
}

}  // namespace vocarix
