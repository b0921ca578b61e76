/*
 * Computes MD5 digests with OpenSSL, either piecewise through Md5Digest or in one call that runs
 * the same three steps: construct, Update, FinishAsHex.
 */
#include "core/util/Hashing.h"

#include <openssl/evp.h>

#include <stdexcept>

namespace vocarix {

struct Md5Digest::Context {
    EVP_MD_CTX* evp = EVP_MD_CTX_new();
    ~Context() { EVP_MD_CTX_free(evp); }
};

Md5Digest::Md5Digest() : context(std::make_unique<Context>()) {
    // If this throws, the already built context member is still destroyed, which frees the OpenSSL
    // handle.
    if (context->evp == nullptr || EVP_DigestInit_ex(context->evp, EVP_md5(), nullptr) != 1) {
        throw std::runtime_error("Cannot start an MD5 digest");
    }
}

// Defined here because unique_ptr needs the complete Context to delete it.
Md5Digest::~Md5Digest() = default;

void Md5Digest::Update(std::string_view bytes) {
    if (!bytes.empty() && EVP_DigestUpdate(context->evp, bytes.data(), bytes.size()) != 1) {
        throw std::runtime_error("Cannot compute an MD5 digest");
    }
}

std::string Md5Digest::FinishAsHex() {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_DigestFinal_ex(context->evp, digest, &length) != 1) {
        throw std::runtime_error("Cannot compute an MD5 digest");
    }
    static constexpr char HexDigits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(length * 2);
    for (unsigned int i = 0; i < length; ++i) {
        // High half first: the byte 0xAF becomes "af".
        hex += HexDigits[digest[i] >> 4];
        hex += HexDigits[digest[i] & 0x0F];
    }
    return hex;
}

std::string Hashing::Md5(std::string_view input) {
    Md5Digest digest;
    digest.Update(input);
    return digest.FinishAsHex();
}

}  // namespace vocarix
