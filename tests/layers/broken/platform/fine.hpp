// Stays inside its layer.
#include "platform/math.hpp"
