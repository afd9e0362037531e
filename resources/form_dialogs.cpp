#include "platform/resource.h"
#include "resources/resources.h"

void RegisterFormDialogs() {}
