#pragma once

namespace vocarix {

// The translator role: an object whose texts depend on the language. UpdateTranslation sets all
// its texts anew from the current translations; the translation manager calls it after every
// change of language. Components of the screen that implement it are found by themselves; other
// objects (controls owned by a screen controller) register with SceneTranslators::Register.
class ITranslator {
public:
    virtual ~ITranslator() = default;
    virtual void UpdateTranslation() = 0;
};

}  // namespace vocarix
