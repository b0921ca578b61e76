#pragma once

namespace vocarix {

// Facts fixed when the app is built for a platform.
class PlatformUtils {
public:
#if defined(__ANDROID__)
    static constexpr bool IsAndroid = true;
    static constexpr bool IsStandalone = false;
#else
    static constexpr bool IsAndroid = false;
    static constexpr bool IsStandalone = true;
#endif
};

}  // namespace vocarix
