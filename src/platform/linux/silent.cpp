#include "platform/linux/silent.h"
