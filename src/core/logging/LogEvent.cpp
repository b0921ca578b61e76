/*
 * Looks up and stores an event's properties and turns exceptions into text. DescribeException
 * hands an empty string to AppendDescription, which adds one exception and calls itself for the
 * nested one, taking each type name from DemangledTypeName. The property methods search the map by
 * string_view, which its std::less<> comparator allows without building a std::string first.
 */
#include "core/logging/LogEvent.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string_view>
#include <typeinfo>

namespace vocarix {

namespace {

std::string DemangledTypeName(const std::exception& exception) {
    // std::exception is polymorphic, so typeid gives the type of the object actually thrown, even
    // through this base reference.
    const char* mangled = typeid(exception).name();
    int status = 0;
    // __cxa_demangle allocates its result with malloc, hence std::free as the deleter. If it
    // fails, the mangled name is used instead.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                     std::free);
    std::string name = status == 0 && demangled ? std::string(demangled.get()) : std::string(mangled);
    // std::throw_with_nested wraps the thrown type; the wrapper's name says nothing to a reader.
    constexpr std::string_view NestedWrapper = "std::_Nested_exception<";
    // For example, "std::_Nested_exception<std::runtime_error>" becomes "std::runtime_error"; the
    // extra 1 removes the closing bracket.
    if (name.starts_with(NestedWrapper) && name.ends_with('>')) {
        name = name.substr(NestedWrapper.size(), name.size() - NestedWrapper.size() - 1);
    }
    return name;
}

void AppendDescription(std::string& text, const std::exception& exception) {
    text += DemangledTypeName(exception);
    text += ": ";
    text += exception.what();
    try {
        // A nested exception can only be reached by rethrowing it, so the recursion runs inside
        // the handler, where inner is still alive. Without a nested exception this call simply
        // returns and the text is complete.
        std::rethrow_if_nested(exception);
    } catch (const std::exception& inner) {
        text += "\n ---> ";
        AppendDescription(text, inner);
    } catch (...) {
        // Something other than a std::exception has no what() and cannot be asked for further
        // nesting, so the chain ends here.
        text += "\n ---> (unknown exception)";
    }
}

}  // namespace

bool LogEvent::HasProperty(std::string_view name) const {
    return properties.find(name) != properties.end();
}

const LogPropertyValue* LogEvent::FindProperty(std::string_view name) const {
    const auto it = properties.find(name);
    return it == properties.end() ? nullptr : &it->second;
}

void LogEvent::AddPropertyIfAbsent(std::string_view name, LogPropertyValue value) {
    if (!HasProperty(name)) {
        properties.emplace(std::string(name), std::move(value));
    }
}

void LogEvent::AddOrUpdateProperty(std::string_view name, LogPropertyValue value) {
    const auto it = properties.find(name);
    if (it == properties.end()) {
        properties.emplace(std::string(name), std::move(value));
    } else {
        it->second = std::move(value);
    }
}

std::string LogEvent::DescribeException(const std::exception& exception) {
    std::string text;
    AppendDescription(text, exception);
    return text;
}

}  // namespace vocarix
