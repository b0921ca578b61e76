#include "app/common/VocarixException.h"
