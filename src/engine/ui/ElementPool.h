#pragma once

#include <QWidget>

#include "core/util/ObjectPool.h"
#include "engine/ui/ElementExtensions.h"

namespace vocarix {

// A pool of layout elements: a freed element is hidden by display, a used one shown.
template <class W = QWidget>
class ElementPool : public ObjectPool<W*> {
public:
    ElementPool()
        : ObjectPool<W*>([](W*& element) { ElementExtensions::HideByDisplay(*element); },
                         [](W*& element) { ElementExtensions::ShowByDisplay(*element); }) {}
};

}  // namespace vocarix
