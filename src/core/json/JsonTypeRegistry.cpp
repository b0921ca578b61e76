/*
 * Keeps one process-wide map from each record name to the name of its base, and decides whether
 * one record descends from another by following those names. Registering and looking up take the
 * same mutex.
 */
#include "core/json/JsonTypeRegistry.h"

#include <map>
#include <mutex>
#include <string>

namespace vocarix {

namespace {

struct Registry {
    std::mutex mutex;
    // The transparent comparison std::less<> lets find take a std::string_view without building a
    // string.
    std::map<std::string, std::string, std::less<>> baseTypeNames;
};

// Built on first use, so records may register during static initialisation of any translation unit.
Registry& GetRegistry() {
    static Registry registry;
    return registry;
}

}  // namespace

bool JsonTypeRegistry::Register(std::string_view typeName, std::string_view baseTypeName) {
    Registry& registry = GetRegistry();
    std::lock_guard lock(registry.mutex);
    // Registering a name again replaces its base name.
    registry.baseTypeNames.insert_or_assign(std::string(typeName), std::string(baseTypeName));
    // The result lets a static bool's initialiser make the call.
    return true;
}

bool JsonTypeRegistry::IsRegistered(std::string_view typeName) {
    Registry& registry = GetRegistry();
    std::lock_guard lock(registry.mutex);
    return registry.baseTypeNames.find(typeName) != registry.baseTypeNames.end();
}

EJsonTypeMatch JsonTypeRegistry::Match(std::string_view typeName, std::string_view expectedTypeName) {
    if (typeName == expectedTypeName) {
        // Equal names match without a lookup, even if the name was never registered.
        return EJsonTypeMatch::Same;
    }
    Registry& registry = GetRegistry();
    std::lock_guard lock(registry.mutex);
    auto entry = registry.baseTypeNames.find(typeName);
    if (entry == registry.baseTypeNames.end()) {
        return EJsonTypeMatch::Unknown;
    }
    // Bounded by the number of records, so a (mistaken) cycle cannot hang the reader.
    for (std::size_t step = 0; step < registry.baseTypeNames.size() && !entry->second.empty(); ++step) {
        // With C based on B and B on A, matching C against A compares B, moves to B's entry and
        // then finds A.
        if (entry->second == expectedTypeName) {
            return EJsonTypeMatch::Derived;
        }
        entry = registry.baseTypeNames.find(entry->second);
        if (entry == registry.baseTypeNames.end()) {
            break;
        }
    }
    return EJsonTypeMatch::NotCompatible;
}

}  // namespace vocarix
