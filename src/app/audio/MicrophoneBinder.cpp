/*
 * Takes ownership of a microphone, refuses a null one with an exception, and binds a raw pointer
 * that is valid only while the binder lives.
 */
#include "app/audio/MicrophoneBinder.h"

#include <stdexcept>
#include <utility>

namespace vocarix {

MicrophoneBinder::MicrophoneBinder(std::unique_ptr<IMicrophone> microphone) : microphone(std::move(microphone)) {
    if (!this->microphone) {
        throw std::invalid_argument("MicrophoneBinder needs a microphone");
    }
}

std::vector<Binding> MicrophoneBinder::GetBindings() {
    return {Binding::As<IMicrophone>(microphone.get())};
}

}  // namespace vocarix
