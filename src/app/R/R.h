#pragma once

// The app's tables of names: layout element names, style classes, style classes collected as groups,
// translation keys and input-action names. Code refers to these constants, never to string literals.
#include "engine/input/InputActions.h"
#include "app/R/Messages.h"
#include "app/R/UssClassGroups.h"
#include "app/R/UssClasses.h"
#include "app/R/UxmlNames.h"
