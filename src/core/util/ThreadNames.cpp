/*
 * Labels the calling thread through pthreads, shortening the name to what the system accepts.
 */
#include "core/util/ThreadNames.h"

#include <pthread.h>

#include <algorithm>

namespace vocarix {

void ThreadNames::SetCurrentThreadName(const std::string& name) {
    std::string fullName = std::string(Prefix) + name;
    // A longer name would be refused as a whole; after "vocarix-" 7 characters remain.
    fullName.resize(std::min<std::size_t>(fullName.size(), 15));
    pthread_setname_np(pthread_self(), fullName.c_str());
}

}  // namespace vocarix
