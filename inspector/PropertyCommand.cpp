#include "inspector/PropertyCommand.h"
