#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace vocarix {

class Hashing {
public:
    // The MD5 digest of the bytes as 32 lower-case hexadecimal digits.
    static std::string Md5(std::string_view input);
};

// An MD5 digest fed piece by piece (for texts that are never held in one piece).
class Md5Digest {
public:
    Md5Digest();
    ~Md5Digest();
    Md5Digest(const Md5Digest&) = delete;
    Md5Digest& operator=(const Md5Digest&) = delete;

    void Update(std::string_view bytes);
    // 32 lower-case hexadecimal digits; the digest cannot be fed afterwards.
    std::string FinishAsHex();

private:
    struct Context;
    std::unique_ptr<Context> context;
};

}  // namespace vocarix
