#include "views/PropertyCommand.h"
